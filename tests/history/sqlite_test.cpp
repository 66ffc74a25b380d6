// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The thin layer over SQLite that every part of the history stands on: a failing statement is
// an error with SQLite's extended code and its message (the store tells a damaged, a locked and
// a full file apart by them), a statement that failed can be used again, a lock held by another
// connection waits as long as asked and then fails as busy, a connection closed keeps or folds
// its WAL as told, values go in and come out whole, and a file's name never becomes a
// parameter of its own.

#include "history/sqlite.h"
#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <string>

namespace marovel::history {
namespace {

using marovel::testing::ScratchDir;

// The code and the message of what `f` throws; code 0 when it throws nothing.
template <class F> std::pair<int, std::string> failureOf(F f) {
    try {
        f();
    } catch (const SqliteError& e) {
        return {e.code(), e.what()};
    }
    return {0, ""};
}

TEST(Sqlite, AStatementThatCannotBePreparedSaysWhy) {
    ScratchDir dir;
    Connection db(dir.file("h.sqlite"), Connection::Mode::ReadWriteCreate);
    const auto [code, what] = failureOf([&] { Statement s(db, "SELECT * FROM nope"); });
    EXPECT_EQ(code, SQLITE_ERROR);
    EXPECT_EQ(what, "no such table: nope");
    const auto [execCode, execWhat] = failureOf([&] { db.exec("SELEKT 1"); });
    EXPECT_EQ(execCode, SQLITE_ERROR);
    EXPECT_EQ(execWhat, "near \"SELEKT\": syntax error");
}

// A step that fails gives the extended code, and the statement is ready to run again.
TEST(Sqlite, AFailedStepGivesTheExtendedCodeAndTheStatementRunsAgain) {
    ScratchDir dir;
    Connection db(dir.file("h.sqlite"), Connection::Mode::ReadWriteCreate);
    db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    Statement insert(db, "INSERT INTO t VALUES(?, ?)");
    insert.bind(1, std::int64_t{1});
    insert.bind(2, std::string_view("one"));
    EXPECT_FALSE(insert.step());
    insert.reset();
    const struct {
        std::int64_t id;
        const char* name; // "": NULL
        int code;
    } cases[] = {
        {1, "again", SQLITE_CONSTRAINT_PRIMARYKEY},
        {2, "", SQLITE_CONSTRAINT_NOTNULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        insert.bind(1, c.id);
        insert.bind(2, std::string_view(c.name));
        const auto [code, what] = failureOf([&] { insert.step(); });
        EXPECT_EQ(code, c.code) << what;
        insert.reset();
    }
    insert.bind(1, std::int64_t{2});
    insert.bind(2, std::string_view("two"));
    EXPECT_FALSE(insert.step());
    EXPECT_EQ(db.pragmaInt("SELECT count(*) FROM t"), 2);
}

// The busy timeout is the one asked for (5 s unless told), so a window waits for another's
// commit; with none, a second writer fails at once as busy, which the store tells the user as a
// lock held by another program.
TEST(Sqlite, ALockHeldElsewhereWaitsAsLongAsAskedThenFailsAsBusy) {
    ScratchDir dir;
    const std::string path = dir.file("h.sqlite");
    Connection holder(path, Connection::Mode::ReadWriteCreate);
    holder.exec("PRAGMA journal_mode=WAL");
    holder.exec("CREATE TABLE t(x)");
    EXPECT_EQ(holder.pragmaInt("PRAGMA busy_timeout"), 5000);
    EXPECT_EQ(Connection(path, Connection::Mode::ReadWrite, 1234).pragmaInt("PRAGMA busy_timeout"),
              1234);

    Transaction held(holder);
    holder.exec("INSERT INTO t VALUES(1)");
    Connection other(path, Connection::Mode::ReadWrite, 0);
    const auto [code, what] = failureOf([&] { Transaction t(other); });
    EXPECT_EQ(code & 0xff, SQLITE_BUSY) << what;
    EXPECT_FALSE(other.inTransaction());
    // A reader is not held up by the writer, and sees only what was committed.
    Connection reader(path, Connection::Mode::ReadOnly, 0);
    EXPECT_EQ(reader.pragmaInt("SELECT count(*) FROM t"), 0);
    held.commit();
    EXPECT_EQ(reader.pragmaInt("SELECT count(*) FROM t"), 1);
    Transaction now(other); // free again
    now.commit();
}

// A transaction left without commit() is rolled back; one whose connection already ended it
// (SQLite rolls back by itself on some errors) is left alone.
TEST(Sqlite, ATransactionLeftWithoutCommitIsRolledBack) {
    ScratchDir dir;
    Connection db(dir.file("h.sqlite"), Connection::Mode::ReadWriteCreate);
    db.exec("CREATE TABLE t(x)");
    {
        Transaction t(db);
        db.exec("INSERT INTO t VALUES(1)");
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.pragmaInt("SELECT count(*) FROM t"), 0);
    {
        Transaction t(db);
        db.exec("INSERT INTO t VALUES(2)");
        db.exec("ROLLBACK");
    }
    {
        Transaction t(db);
        db.exec("INSERT INTO t VALUES(3)");
        t.commit();
    }
    EXPECT_EQ(db.pragmaInt("SELECT sum(x) FROM t"), 3);
    // A read snapshot inside a transaction is that transaction: it ends nothing.
    Transaction t(db);
    { ReadSnapshot snapshot(db); }
    EXPECT_TRUE(db.inTransaction());
}

// Closed, a connection folds its WAL into the file, or leaves it as it is when told to (a file
// moved aside keeps what it had).
TEST(Sqlite, AClosedConnectionKeepsItsWalOnlyWhenTold) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        ScratchDir dir;
        const std::string path = dir.file("h.sqlite");
        {
            Connection db(path, Connection::Mode::ReadWriteCreate);
            db.exec("PRAGMA journal_mode=WAL");
            db.exec("CREATE TABLE t(x)");
            db.exec("INSERT INTO t VALUES(7)");
            if (keep) db.keepWalOnClose();
        }
        std::error_code ec;
        const auto wal = std::filesystem::file_size(path + "-wal", ec);
        if (keep)
            EXPECT_GT(wal, 0u) << ec.message();
        else
            EXPECT_TRUE(ec || wal == 0) << wal;
        Connection db(path, Connection::Mode::ReadOnly);
        EXPECT_EQ(db.pragmaInt("SELECT x FROM t"), 7);
    }
}

TEST(Sqlite, AFileThatCannotBeOpenedAsAskedFails) {
    ScratchDir dir;
    const std::string missing = dir.file("missing.sqlite");
    EXPECT_EQ(failureOf([&] { Connection db(missing, Connection::Mode::ReadWrite); }).first & 0xff,
              SQLITE_CANTOPEN);
    EXPECT_FALSE(std::filesystem::exists(missing)) << "opened for writing, and made";
    Connection(dir.file("h.sqlite"), Connection::Mode::ReadWriteCreate).exec("CREATE TABLE t(x)");
    Connection reader(dir.file("h.sqlite"), Connection::Mode::ReadOnly);
    EXPECT_EQ(failureOf([&] { reader.exec("INSERT INTO t VALUES(1)"); }).first & 0xff,
              SQLITE_READONLY);
    // A file that is no database: the first read says so.
    const std::string text = dir.write("text.sqlite", std::string(4096, 'x'));
    Connection foreign(text, Connection::Mode::ReadOnly);
    EXPECT_EQ(failureOf([&] { foreign.pragmaInt("PRAGMA user_version"); }).first & 0xff,
              SQLITE_NOTADB);
}

// Values go in and come out whole: the ends of 64 bits, text with a zero byte or in UTF-8;
// empty text is NULL, and reset() clears what was bound.
TEST(Sqlite, BoundValuesComeBackWhole) {
    ScratchDir dir;
    Connection db(dir.file("h.sqlite"), Connection::Mode::ReadWriteCreate);
    Statement echo(db, "SELECT ?, typeof(?1)");
    const std::int64_t numbers[] = {std::numeric_limits<std::int64_t>::min(), -1, 0,
                                    std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t n : numbers) {
        echo.bind(1, n);
        ASSERT_TRUE(echo.step());
        EXPECT_EQ(echo.integer(0), n);
        EXPECT_EQ(echo.text(1), "integer");
        echo.reset();
    }
    using namespace std::string_literals;
    for (const std::string& text : {"a\0b"s, "日本語 パチンコ"s, std::string(100'000, 'q')}) {
        echo.bind(1, std::string_view(text));
        ASSERT_TRUE(echo.step());
        EXPECT_EQ(echo.text(0), text);
        EXPECT_FALSE(echo.isNull(0));
        echo.reset();
    }
    echo.bind(1, std::string_view(""));
    ASSERT_TRUE(echo.step());
    EXPECT_TRUE(echo.isNull(0));
    EXPECT_EQ(echo.text(0), "");
    echo.reset();
    echo.bind(1, std::int64_t{5});
    echo.reset();
    ASSERT_TRUE(echo.step());
    EXPECT_TRUE(echo.isNull(0)) << "a value bound before reset() was kept";
    echo.reset();
    EXPECT_EQ(echo.columns(), 2);
    EXPECT_EQ(db.pragmaInt("SELECT 1 WHERE 0"), 0);
}

TEST(Sqlite, AParameterOutsideTheStatementIsAnError) {
    ScratchDir dir;
    Connection db(dir.file("h.sqlite"), Connection::Mode::ReadWriteCreate);
    Statement s(db, "SELECT ?, ?");
    for (const int i : {0, 3, -1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(failureOf([&] { s.bind(i, std::int64_t{1}); }).first, SQLITE_RANGE);
        EXPECT_EQ(failureOf([&] { s.bind(i, std::string_view("x")); }).first, SQLITE_RANGE);
        EXPECT_EQ(failureOf([&] { s.bindNull(i); }).first, SQLITE_RANGE);
    }
}

// Opened immutable (a folder this user cannot write), a file's name is only a name: '?', '#',
// '%' and spaces in it neither open another file nor add a parameter.
TEST(Sqlite, AFileNameOpenedImmutableIsOnlyAName) {
    ScratchDir dir;
    for (const char* name : {"plain.sqlite", "a b.sqlite", "h?mode=rwc", "h#x", "100%.sqlite",
                             "h?immutable=0&mode=memory"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        {
            Connection db(path, Connection::Mode::ReadWriteCreate);
            db.exec("CREATE TABLE t(x)");
            db.exec("INSERT INTO t VALUES(42)");
        }
        Connection db(path, Connection::Mode::ReadOnlyImmutable);
        EXPECT_EQ(db.pragmaInt("SELECT x FROM t"), 42);
        EXPECT_EQ(failureOf([&] { db.exec("INSERT INTO t VALUES(1)"); }).first & 0xff,
                  SQLITE_READONLY);
    }
    const std::string missing = dir.file("none?mode=rwc");
    EXPECT_NE(failureOf([&] { Connection db(missing, Connection::Mode::ReadOnlyImmutable); }).first,
              0);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
}

} // namespace
} // namespace marovel::history
