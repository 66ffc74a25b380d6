// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/sqlite.h"

#include "history/guarded_vfs.h"

#include <cctype>
#include <sqlite3.h>

namespace marovel::history {
namespace {

// A file name as a URI, every byte but the unreserved ones and '/' escaped, so no name can add a
// parameter of its own.
std::string fileUri(const std::string& path, const char* parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : path) {
        // Unsigned first: a negative char is undefined for isalnum and would index kHex below 0.
        // The two UTF-8 bytes of "é", 0xC3 0xA9, become "%C3%A9", and a '?' (0x3F) becomes "%3F".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + parameters;
}

} // namespace

Connection::Connection(const std::string& path, Mode mode, int busyMs) {
    // NOMUTEX drops SQLite's own lock on the connection, so two threads must not use one
    // Connection at the same time.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    switch (mode) {
    case Mode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadOnlyImmutable:
        // Only this mode passes SQLITE_OPEN_URI, so only here is the path escaped; the others hand
        // it over as it is.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = fileUri(path, "?immutable=1");
        break;
    }
    // A connection that may write opens through the VFS that guards the writer's copies of its
    // WAL into the file (see guarded_vfs.h); a reader writes nothing into it.
    const bool writes = mode == Mode::ReadWrite || mode == Mode::ReadWriteCreate;
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, writes ? guardedVfs() : nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it owns the message:
        // text and code are copied before the close. The destructor does not run for a constructor
        // that throws, so the handle is closed here.
        const std::string what = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(code, what);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another window may hold the write lock for a moment; wait for it rather than fail.
    sqlite3_busy_timeout(db_, busyMs);
}

Connection::~Connection() {
    sqlite3_close_v2(db_);
}

// Reads the connection's latest error, so call it before anything else is done on the connection;
// `code` serves only when SQLite has none recorded.
void Connection::fail(int code) const {
    throw SqliteError(sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : code,
                      sqlite3_errmsg(db_));
}

void Connection::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
}

std::int64_t Connection::pragmaInt(const char* pragma) {
    Statement s(*this, pragma);
    // No row, or a NULL in it, gives 0.
    return s.step() ? s.integer(0) : 0;
}

void Connection::keepWalOnClose(bool keep) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

// Asks SQLite rather than a flag kept here, since some errors (a full disk, for one) can make it
// roll the transaction back by itself.
bool Connection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

Statement::Statement(Connection& db, const char* sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) db.fail(rc);
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int i, std::int64_t v) {
    const int rc = sqlite3_bind_int64(stmt_, i, v);
    if (rc != SQLITE_OK) db_.fail(rc);
}

void Statement::bind(int i, std::string_view text) {
    if (text.empty()) return bindNull(i);
    const int rc =
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) db_.fail(rc);
}

void Statement::bindNull(int i) {
    const int rc = sqlite3_bind_null(stmt_, i);
    if (rc != SQLITE_OK) db_.fail(rc);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The reset ends the failed statement, so it holds no lock while the exception travels; it
    // reports the same error again, which fail() then reads.
    sqlite3_reset(stmt_);
    db_.fail(rc);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps the old bindings; cleared, a parameter not bound again is NULL.
    sqlite3_clear_bindings(stmt_);
}

int Statement::columns() const {
    return sqlite3_column_count(stmt_);
}

std::string_view Statement::columnName(int col) const {
    return sqlite3_column_name(stmt_, col);
}

bool Statement::isNull(int col) const {
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

std::int64_t Statement::integer(int col) const {
    return sqlite3_column_int64(stmt_, col);
}

std::string Statement::text(int col) const {
    const auto* p = sqlite3_column_text(stmt_, col);
    if (!p) return {};
    // The length is asked after sqlite3_column_text, which may convert the value; with it, zero
    // bytes inside the text survive.
    return {reinterpret_cast<const char*>(p),
            static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))};
}

ReadSnapshot::ReadSnapshot(Connection& db) : db_(db), own_(!db.inTransaction()) {
    // A plain BEGIN takes no lock yet: the snapshot dates from the first read after it.
    if (own_) db_.exec("BEGIN");
}

ReadSnapshot::~ReadSnapshot() {
    if (!own_ || !db_.inTransaction()) return;
    try {
        db_.exec("COMMIT");
    } catch (const SqliteError&) {
    }
}

// Inside a WholeTransaction, a savepoint: committed with the transaction around it, or taken
// back alone.
Transaction::Transaction(Connection& db) : db_(db), nested_(db.holdsWhole()) {
    // IMMEDIATE takes the write lock at once, so any wait for another writer comes before the
    // work.
    db_.exec(nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!open_ || !db_.inTransaction()) return;
    if (nested_) {
        sqlite3_exec(db_.handle(), "ROLLBACK TO nested", nullptr, nullptr, nullptr);
        // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes it.
        sqlite3_exec(db_.handle(), "RELEASE nested", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    db_.exec(nested_ ? "RELEASE nested" : "COMMIT");
    // Reached only when the commit succeeded; after a failed one the destructor still rolls back.
    open_ = false;
}

WholeTransaction::WholeTransaction(Connection& db) : db_(db) {
    db_.exec("BEGIN IMMEDIATE");
    // Set only once BEGIN has succeeded: if it throws, no destructor would clear the flag, and
    // later Transactions would open savepoints with no transaction around them.
    db_.whole_ = true;
}

WholeTransaction::~WholeTransaction() {
    db_.whole_ = false;
    if (open_ && db_.inTransaction())
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void WholeTransaction::commit() {
    db_.exec("COMMIT");
    open_ = false;
    // From here a Transaction begins one of its own again, even while this object lives.
    db_.whole_ = false;
}

} // namespace marovel::history
