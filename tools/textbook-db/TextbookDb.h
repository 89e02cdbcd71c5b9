#pragma once
// The database tool of the textbook. URL is a file path (an SQLite db.mdb) or a
// PostgreSQL URI (postgresql://user:password@host:port/name).
//   init URL [--demo] [--student-role NAME]
//       creates the six tables in an empty database (a missing file is created),
//       with --demo the demo content, and with --student-role grants the existing
//       server role NAME what a student's machine needs and nothing more;
//   copy FROM TO
//       copies every table's rows, value for value, into an empty TO (between
//       servers with the secret of the login tokens and the hand-in keys);
//   upgrade URL
//       brings a database made by an older version to the current one (a
//       server: the functions results are stored with, the student roles'
//       rights; a file: its collations); running it again changes nothing.
// Exit status: 0 done, 1 refused or failed (the reason on err, in Russian; a file
// the tool created is removed again), 2 wrong usage.
#include <iosfwd>
#include <string>
#include <vector>

int RunTextbookDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
