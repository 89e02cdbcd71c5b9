#include "data/TPgEngine.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <vector>

#include "data/TPgStatement.h"
#include "platform/base/Exception.h"

namespace {
using TClock = std::chrono::steady_clock;

// libpq's messages end in a line break and may span lines: one line for a box.
std::string OneLine(const char* text) {
  std::string out = text ? text : "";
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  for (char& c : out)
    if (c == '\n') c = ' ';
  return out;
}

// How long the socket is watched between two calls of the wait handler.
constexpr long kWaitSliceMs = 40;

// Waits until the socket is readable (or writable) or the deadline passes,
// letting the windows paint meanwhile.
bool WaitSocket(int socket, bool forWrite, TClock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    if (left <= 0) return false;
    pollfd fd{socket, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
    const int ready = poll(&fd, 1, static_cast<int>(std::min(left, kWaitSliceMs)));
    if (ready > 0) return true;
    if (ready == 0) TDbEngine::WhileWaiting();
  }
}

std::string Seconds(int milliseconds) { return std::to_string((milliseconds + 999) / 1000); }
}  // namespace

bool TPgEngine::IsServerUri(std::string_view text) {
  return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

std::string TPgEngine::WithoutPassword(std::string_view uri) {
  // scheme://user:password@host… → scheme://user@host…
  const size_t scheme = uri.find("://");
  if (scheme == std::string_view::npos) return std::string(uri);
  const size_t from = scheme + 3;
  const size_t at = uri.find('@', from);
  const size_t slash = uri.find('/', from);
  if (at == std::string_view::npos || (slash != std::string_view::npos && slash < at)) return std::string(uri);
  const size_t colon = uri.find(':', from);
  if (colon == std::string_view::npos || colon > at) return std::string(uri);
  return std::string(uri.substr(0, colon)) + std::string(uri.substr(at));
}

TPgEngine::TPgEngine(std::string uri, int answerTimeoutMs)
    : Uri_(std::move(uri)), Location_(WithoutPassword(Uri_)), AnswerTimeoutMs_(answerTimeoutMs) {
  Connect();
}

TPgEngine::~TPgEngine() { Drop(); }

void TPgEngine::Drop() {
  if (Conn_) PQfinish(Conn_);
  Conn_ = nullptr;
  FoldingColumns_.reset();
}

bool TPgEngine::FoldingColumn(unsigned tableId, int column) {
  if (!FoldingColumns_) {
    std::set<std::pair<unsigned, int>> found;
    const auto statement =
        Prepare("select attrelid::oid::bigint, attnum from pg_attribute where atttypid = to_regtype('tb_text')");
    while (statement->Step())
      found.emplace(static_cast<unsigned>(statement->ColumnValue(0).AsInteger()),
                    static_cast<int>(statement->ColumnValue(1).AsInteger()));
    FoldingColumns_ = std::move(found);
  }
  return FoldingColumns_->count({tableId, column}) != 0;
}

void TPgEngine::Connect() {
  Drop();
  // Our defaults come first so that the URI may override them; the encoding last,
  // because the program speaks UTF-8 whatever the URI says. Keep-alives notice a
  // cut network while the connection sits idle.
  const char* keys[] = {"connect_timeout", "keepalives", "keepalives_idle", "keepalives_interval",
                        "keepalives_count", "application_name", "dbname", "client_encoding", nullptr};
  const std::string timeout = Seconds(AnswerTimeoutMs_ < 2000 ? 2000 : AnswerTimeoutMs_);
  const char* values[] = {timeout.c_str(), "1", "10", "3", "3", "textbook", Uri_.c_str(), "UTF8", nullptr};
  PGconn* conn = PQconnectStartParams(keys, values, 1);
  if (!conn) throw EDatabaseConnectionError("Не удалось подключиться к серверу базы данных " + Location_ + ": не хватает памяти");
  const auto deadline = TClock::now() + std::chrono::milliseconds(AnswerTimeoutMs_ < 1000 ? 1000 : AnswerTimeoutMs_);
  PostgresPollingStatusType state = PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
  while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
    Waiting_ = true;
    const bool ready = WaitSocket(PQsocket(conn), state == PGRES_POLLING_WRITING, deadline);
    Waiting_ = false;
    if (!ready) {
      PQfinish(conn);
      throw EDatabaseConnectionError("Сервер базы данных " + Location_ + " не ответил за " + Seconds(AnswerTimeoutMs_) +
                                     " с; подключиться не удалось.");
    }
    state = PQconnectPoll(conn);
  }
  if (state == PGRES_POLLING_FAILED) {
    const std::string reason = OneLine(PQerrorMessage(conn));
    PQfinish(conn);
    throw EDatabaseConnectionError("Не удалось подключиться к серверу базы данных " + Location_ + ": " + reason);
  }
  Conn_ = conn;
}

PGconn* TPgEngine::Live() {
  if (Waiting_)
    throw EDatabaseError("Сервер базы данных ещё не ответил на предыдущее действие; это действие не выполнено.");
  if (Conn_ && PQstatus(Conn_) == CONNECTION_OK) return Conn_;
  auto connect = [this] {
    try {
      Connect();
    } catch (const EDatabaseError& e) {
      throw EDatabaseConnectionError("Нет соединения с сервером базы данных. " + e.Message());
    }
  };
  connect();
  if (OnReconnect_ && !Reconnecting_) {
    // Statements of the handler find the connection live and do not come here again.
    Reconnecting_ = true;
    try {
      OnReconnect_();
    } catch (...) {
    }
    Reconnecting_ = false;
    if (!Conn_ || PQstatus(Conn_) != CONNECTION_OK) connect();  // lost again meanwhile
  }
  return Conn_;
}

void TPgEngine::Lost(const std::string& reason) {
  Drop();
  throw EDatabaseConnectionError("Соединение с сервером базы данных " + Location_ + " потеряно: " + reason);
}

PGresult* TPgEngine::Await() {
  const auto deadline = TClock::now() + std::chrono::milliseconds(AnswerTimeoutMs_);
  while (PQisBusy(Conn_)) {
    Waiting_ = true;
    const bool ready = WaitSocket(PQsocket(Conn_), false, deadline);
    Waiting_ = false;
    if (!ready) {
      // Ask the server to stop, but do not wait for it: the connection is given up.
      if (PGcancel* cancel = PQgetCancel(Conn_)) {
        char buffer[256];
        PQcancel(cancel, buffer, sizeof buffer);
        PQfreeCancel(cancel);
      }
      Drop();
      throw EDatabaseConnectionError("Сервер базы данных " + Location_ + " не ответил за " +
                                     Seconds(AnswerTimeoutMs_) + " с; действие прервано.");
    }
    if (!PQconsumeInput(Conn_)) Lost(OneLine(PQerrorMessage(Conn_)));
  }
  return PQgetResult(Conn_);
}

void TPgEngine::Fail(PGresult* result) {
  const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string message = OneLine(primary ? primary : PQerrorMessage(Conn_));
  const std::string code = state ? state : "";
  PQclear(result);
  if (!Conn_ || PQstatus(Conn_) != CONNECTION_OK || code.starts_with("08") || code == "57P01")
    Lost(message);
  // Drain what follows, so that the connection is ready for the next statement.
  while (PGresult* rest = Await()) PQclear(rest);
  if (code == "42501")
    throw EDatabaseError("Недостаточно прав для этого действия на этом компьютере; база данных не изменена. (" +
                         message + ")");
  if (code == "23505") throw EDatabaseDuplicateError("Сервер базы данных отклонил действие: " + message);
  throw EDatabaseError("Сервер базы данных отклонил действие: " + message);
}

std::unique_ptr<TDbStatement> TPgEngine::Prepare(std::string_view text) {
  return std::make_unique<TPgStatement>(*this, text);
}

void TPgEngine::ExecuteDirect(const std::string& sql) {
  PGconn* conn = Live();
  if (!PQsendQuery(conn, sql.c_str())) Lost(OneLine(PQerrorMessage(conn)));
  while (PGresult* result = Await()) {
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) Fail(result);
    PQclear(result);
  }
}

std::string TPgEngine::SameValue(std::string_view quotedColumn) const {
  return std::string(quotedColumn) + "::text is not distinct from ?::text";
}

bool TPgEngine::InTransaction() const {
  return Conn_ && PQtransactionStatus(Conn_) != PQTRANS_IDLE && PQtransactionStatus(Conn_) != PQTRANS_UNKNOWN;
}
