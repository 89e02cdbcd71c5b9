#pragma once
// Which database the textbook opens, first found wins: the command line's
// "--database URL", the environment's TEXTBOOK_DATABASE, a line "database = URL"
// in textbook.conf in the workspace, else db.mdb in the workspace. URL is a file
// path (SQLite) or a PostgreSQL URI ("postgresql://user:password@host:port/name").
#include <filesystem>
#include <optional>
#include <string>

namespace DatabaseChoice {
inline constexpr const char* kEnvironmentVariable = "TEXTBOOK_DATABASE";
inline constexpr const char* kSettingsFile = "textbook.conf";

// The data source chosen; fromCommandLine is the value of --database when given.
// A settings file that cannot be read, or has no "database" line, is passed over.
std::string Choose(const std::optional<std::string>& fromCommandLine, const std::filesystem::path& workspace);
// The value of "database = URL" in a settings file's text, if any: lines are
// "key = value", blanks around both ignored, "#" or ";" starting a comment line.
std::optional<std::string> FromSettings(const std::string& text);

// True for a PostgreSQL URI, false for a file path.
bool IsServer(const std::string& source);
// The URI with its password, if any, replaced by "ПАРОЛЬ" (for messages).
std::string WithoutPassword(const std::string& source);
// The connection string of the main window's connection for a data source.
std::string ConnectionStringFor(const std::string& source);
// The data source the main window opens: set once at start-up, before the windows
// are created; db.mdb when nobody set it.
void SetChosen(std::string source);
const std::string& Chosen();
}  // namespace DatabaseChoice
