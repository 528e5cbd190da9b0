/*
 * Wraps the SQLite C interface and turns every failing call into an Error. Database owns one
 * connection and produces messages through fail from the connection's current error text.
 * Statement prepares one SQL text, binds by position, steps through rows and reads columns, and
 * keeps a pointer to its Database, so the Database must outlive it. ReadTransaction and
 * Transaction put BEGIN and COMMIT or ROLLBACK around a Database's statements for the length of a
 * scope.
 */
#include "server/storage/Sqlite.h"

#include <sqlite3.h>

namespace zelvan::server::sqlite {

Database::Database(const std::string& path)
{
    // Without its own mutex the connection must be used by one thread at a time. When opening
    // fails, SQLite may still hand back a handle that must be closed; a null handle means memory
    // ran out.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error("opening database " + path + ": " + message);
    }
    // Waits up to 10 seconds for another connection's lock before reporting busy; extended result
    // codes give more specific errors.
    sqlite3_busy_timeout(db_, 10000);
    sqlite3_extended_result_codes(db_, 1);
    // Write-ahead logging lets readers go on while a writer commits. Foreign key checks are a
    // per-connection setting, so every connection opened here turns them on.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
}

Database::~Database()
{
    sqlite3_close_v2(db_);
}

// Must run right after the failing call, before another call replaces the connection's error
// message.
void Database::fail(std::string_view what) const
{
    throw Error(std::string(what) + ": " + sqlite3_errmsg(db_));
}

void Database::exec(std::string_view sql)
{
    char* message = nullptr;
    const std::string text(sql);
    // The copy gives the view a terminator. sqlite3_exec runs every statement in the text, and its
    // error text must be freed with sqlite3_free.
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string error = message ? message : "unknown error";
        sqlite3_free(message);
        throw Error("executing SQL: " + error);
    }
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const
{
    return sqlite3_changes(db_);
}

Statement::Statement(Database& db, std::string_view sql) : db_(&db)
{
    // The explicit length means the view needs no terminator; error messages quote at most the
    // first 80 characters of the SQL.
    if (sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr)
        != SQLITE_OK)
        db.fail("preparing \"" + std::string(sql.substr(0, 80)) + "\"");
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    // A moved-from statement holds null, and finalizing null does nothing, so its destructor is
    // harmless.
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        db_->fail("binding");
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK)
        db_->fail("binding");
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    // A null data pointer would bind NULL; an empty text must stay an empty text.
    const char* data = value.data() ? value.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away after
    // binding.
    if (sqlite3_bind_text64(stmt_, index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        db_->fail("binding");
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes)
{
    if (sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        db_->fail("binding");
    return *this;
}

Statement& Statement::bindNull(int index)
{
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        db_->fail("binding");
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any result other than a row or done throws; fail never returns.
    db_->fail("running \"" + std::string(sqlite3_sql(stmt_)).substr(0, 80) + "\"");
}

void Statement::run()
{
    while (step()) {
    }
}

// Clearing bindings sets every parameter to NULL, so values from the previous run do not carry
// over.
void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

std::string_view Statement::columnName(int col) const
{
    return sqlite3_column_name(stmt_, col);
}

bool Statement::isNull(int col) const
{
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

std::int64_t Statement::integer(int col) const
{
    return sqlite3_column_int64(stmt_, col);
}

double Statement::real(int col) const
{
    return sqlite3_column_double(stmt_, col);
}

std::string_view Statement::text(int col) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    // sqlite3_column_text comes before sqlite3_column_bytes so the length is that of the converted
    // text; SQL NULL gives an empty view.
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string_view();
}

std::string_view Statement::blob(int col) const
{
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
    // A zero-length blob also returns a null pointer and so also gives an empty view.
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string_view();
}

ReadTransaction::ReadTransaction(Database& db) : db_(db)
{
    db_.exec("BEGIN");
}

ReadTransaction::~ReadTransaction()
{
    try {
        // A destructor must not throw, so a failing COMMIT is swallowed.
        db_.exec("COMMIT");
    } catch (...) {
        // A read transaction has nothing to lose; the next BEGIN starts afresh.
    }
}

Transaction::Transaction(Database& db) : db_(db)
{
    // IMMEDIATE takes the write lock at BEGIN, so any wait for other writers happens here rather
    // than partway through the statements.
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    // done_ is set only after COMMIT succeeds, so a failed commit is still rolled back here.
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
            // The connection rolls back by itself when it cannot; nothing more to do here.
        }
    }
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    done_ = true;
}

} // namespace zelvan::server::sqlite
