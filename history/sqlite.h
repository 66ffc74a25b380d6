// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thin owner of an SQLite connection and its prepared statements. Values go in through bound
// parameters only; SQL text is always a constant of this library.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace marovel::history {

class SqliteError : public std::runtime_error {
  public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; } // the extended result code
    int primaryCode() const { return code_ & 0xff; }

  private:
    int code_;
};

class Connection {
  public:
    // ReadOnlyImmutable: for a file in a folder this user cannot write, where SQLite cannot make
    // the shared-memory file a WAL reader needs; the file must not change while it is read.
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly, ReadOnlyImmutable };
    // `busyMs`: how long a statement waits for another connection's lock before it fails.
    Connection(const std::string& path, Mode mode, int busyMs = 5000);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const char* sql);
    std::int64_t pragmaInt(const char* sql); // "PRAGMA x" or a SELECT whose answer is one number
    bool inTransaction() const;
    // Closing leaves the WAL as it is, rather than copying it into the file (a file moved aside
    // as it was found, a file that is no longer the one at the path).
    void keepWalOnClose(bool keep = true);
    [[noreturn]] void fail(int code) const;
    sqlite3* handle() const { return db_; }
    // A WholeTransaction is open: a Transaction within it is a savepoint of it.
    bool holdsWhole() const { return whole_; }

  private:
    friend class WholeTransaction;
    sqlite3* db_ = nullptr;
    bool whole_ = false;
};

class Statement {
  public:
    Statement(Connection& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    void bind(int i, std::int64_t v);
    void bind(int i, std::string_view text); // empty text binds NULL
    void bindNull(int i);
    bool step(); // true: a row is ready; false: done
    void reset();

    // Columns count from 0.
    int columns() const;
    std::string_view columnName(int col) const;
    bool isNull(int col) const;
    std::int64_t integer(int col) const;
    std::string text(int col) const;
    sqlite3_stmt* handle() const { return stmt_; }

  private:
    Connection& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One read snapshot over several statements (BEGIN .. COMMIT), so no commit of another
// connection falls between them; inside a transaction of the caller's, that transaction is the
// snapshot.
class ReadSnapshot {
  public:
    explicit ReadSnapshot(Connection& db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

  private:
    Connection& db_;
    bool own_;
};

// BEGIN IMMEDIATE .. COMMIT, rolled back when left without commit(); within a WholeTransaction,
// a savepoint of it (and within any other transaction an error, as ever).
class Transaction {
  public:
    explicit Transaction(Connection& db);
    ~Transaction();
    // A copy would commit, or roll back, a second time.
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Connection& db_;
    bool nested_;
    bool open_ = true;
};

// A writer's work that must be kept whole or not at all however the process ends (a run of the
// simulator's games): one transaction, whose Transactions are savepoints of it.
class WholeTransaction {
  public:
    explicit WholeTransaction(Connection& db);
    ~WholeTransaction();
    WholeTransaction(const WholeTransaction&) = delete;
    WholeTransaction& operator=(const WholeTransaction&) = delete;
    void commit();

  private:
    Connection& db_;
    bool open_ = true;
};

} // namespace marovel::history
