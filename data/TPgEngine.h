#pragma once
// The PostgreSQL engine: one connection to a server, named by a URI as libpq
// takes it (postgresql://user:password@host:port/name). Every wait for the server
// is bounded: a server that does not answer in time is given up, the connection
// is dropped and the next statement connects again; meanwhile the wait handler
// (TDbEngine::SetWaitHandler) keeps the windows painting. Failures reach the user as
// Russian messages: a refused connection, a lost connection, a silent server, and
// the server's own reason for a refused statement.
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "data/TDbEngine.h"

struct pg_conn;
struct pg_result;

class TPgEngine : public TDbEngine {
public:
  // Connects at once; a refused connection raises EDatabaseError.
  TPgEngine(std::string uri, int answerTimeoutMs);
  ~TPgEngine() override;

  TDbEngineKind Kind() const override { return TDbEngineKind::Postgres; }
  std::unique_ptr<TDbStatement> Prepare(std::string_view text) override;
  void ExecuteDirect(const std::string& sql) override;
  std::string_view RowIdColumn() const override { return "ctid"; }
  std::string RowIdMatch() const override { return "ctid = ?::tid"; }
  std::string SameValue(std::string_view quotedColumn) const override;
  void SetBusyTimeout(int milliseconds) override { AnswerTimeoutMs_ = milliseconds; }
  bool InTransaction() const override;
  std::string Location() const override { return Location_; }

  // True for "postgresql://…" and "postgres://…".
  static bool IsServerUri(std::string_view text);
  // The URI without its password, for messages.
  static std::string WithoutPassword(std::string_view uri);

  // Used by statements: the live connection (reconnecting after a loss), and one
  // result awaited within the answer timeout. A null result means the statement
  // is done; a failed one raises (and releases it).
  pg_conn* Live();
  pg_result* Await();
  // Raises the message for a result that failed; releases the result.
  [[noreturn]] void Fail(pg_result* result);
  // True when column `column` (from 1) of the table with this id folds letter
  // case (the domain tb_text); read once per connection.
  bool FoldingColumn(unsigned tableId, int column);

private:
  void Connect();
  void Drop();
  [[noreturn]] void Lost(const std::string& reason);

  std::string Uri_;
  std::string Location_;
  pg_conn* Conn_ = nullptr;
  int AnswerTimeoutMs_;
  bool Reconnecting_ = false;
  bool Waiting_ = false;  // inside a wait for the server (the wait handler runs)
  std::optional<std::set<std::pair<unsigned, int>>> FoldingColumns_;
};
