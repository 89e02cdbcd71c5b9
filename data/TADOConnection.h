#pragma once
// The one connection to the textbook database, named by the connection string's
// "Data Source": an SQLite file (relative names resolved against the working
// directory), opened shared so that other processes may use it at the same time,
// a locked file waited for up to BusyTimeout and then reported; or a PostgreSQL
// server given as "postgresql://user:password@host:port/name", a silent server
// given up after BusyTimeout. A file replaced on disk while open (a new file moved
// over the old name) is opened again before the next statement. The datasets
// reach the engine through Engine() only.
#include <memory>
#include <string>
#include <string_view>

#include "data/TDbEngine.h"

struct sqlite3;

class TADOConnection {
public:
  TADOConnection() = default;
  explicit TADOConnection(std::string connectionString) : ConnectionString_(std::move(connectionString)) {}
  ~TADOConnection();
  TADOConnection(const TADOConnection&) = delete;
  TADOConnection& operator=(const TADOConnection&) = delete;

  const std::string& ConnectionString() const { return ConnectionString_; }
  void SetConnectionString(std::string text);
  // One value of the connection string ("" when absent); keys ignore letter case.
  static std::string ConnectionValue(std::string_view connectionString, std::string_view key);

  // Opens the file, which must exist: it is never created here.
  void Open();
  void Close();
  bool Connected() const { return Engine_ != nullptr; }
  void SetConnected(bool value) { value ? Open() : Close(); }

  int BusyTimeout() const { return BusyTimeoutMs_; }
  void SetBusyTimeout(int milliseconds);
  // The full path of the open file (a server's address without its password).
  std::string DatabasePath() const { return Engine_ ? Engine_->Location() : std::string(); }
  // What runs when a server's connection is made again after a loss (kept
  // across Close and Open; see TDbEngine::SetOnReconnect).
  void SetOnReconnect(std::function<void()> handler);
  // Runs statements that take no parameters (schema set-up, pragmas).
  void ExecuteDirect(const std::string& sql);

  // Creates an empty database file (used by the workspace generator and tests only).
  static void CreateDatabaseFile(const std::string& path);

  // The open engine; "Operation is not allowed when the object is closed." otherwise.
  TDbEngine& Engine() const;
  // The SQLite handle of an open file (benchmarks and file-level checks only).
  sqlite3* Handle() const;

private:
  std::string ConnectionString_;
  std::unique_ptr<TDbEngine> Engine_;
  int BusyTimeoutMs_ = 5000;
  std::function<void()> OnReconnect_;
};
