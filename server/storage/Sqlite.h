#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zelvan::server::sqlite {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& what) : std::runtime_error(what) {}
};

class Database;

// One prepared statement. Values are always bound, never spliced into the SQL text.
class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    // Binding by position from 1; returns *this for chaining.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindNull(int index);
    // Binds the values in order from position 1.
    template <class... V>
    Statement& bindAll(const V&... values)
    {
        int i = 0;
        (bind(++i, values), ...);
        return *this;
    }

    // Advances to the next row; false when done.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    int columnCount() const;
    std::string_view columnName(int col) const;
    bool isNull(int col) const;
    std::int64_t integer(int col) const;
    double real(int col) const;
    std::string_view text(int col) const; // valid until the next step
    std::string_view blob(int col) const;

private:
    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One connection to the database file; used by one thread at a time.
class Database {
public:
    // Opens (creating when missing) with write-ahead logging, foreign keys and a busy time-out.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(std::string_view sql); // statements without parameters only (schema, pragmas)
    std::int64_t lastInsertId() const;
    int changes() const;
    sqlite3* handle() const noexcept { return db_; }
    [[noreturn]] void fail(std::string_view what) const;

    // Single value of a one-row query, or nothing.
    template <class... V>
    std::optional<std::int64_t> queryInteger(std::string_view sql, const V&... values)
    {
        Statement s(*this, sql);
        s.bindAll(values...);
        if (!s.step() || s.isNull(0))
            return std::nullopt;
        return s.integer(0);
    }

private:
    sqlite3* db_ = nullptr;
};

// BEGIN (deferred) ... COMMIT around the statements of one read operation, so that they see one
// consistent snapshot; ended when it goes out of scope.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();

private:
    Database& db_;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left without commit().
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

} // namespace zelvan::server::sqlite
