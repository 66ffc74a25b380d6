// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file writes: a file goes where its name leads, appears only when whole, and leaves no
// hidden file behind.
#include "io/same_file.h"
#include "io/whole_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace marovel::io {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
class Folder {
  public:
    // mkdtemp fills in the X's of the string it is given, so the pattern must be a writable buffer
    // and holds the real name afterwards. If it fails, the constructor throws and the destructor
    // never runs, so nothing is removed.
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "marovel-io-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // remove_all deletes a link itself and not what it leads to.
    ~Folder() { fs::remove_all(path_); }
    // An empty name gives the folder's own path with a separator at its end, which is how a test
    // below names a folder as the target.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Files whose name marks them as a write's hidden file, anywhere under the folder.
    int hiddenFiles() const {
        // The search goes into subfolders because a write through a link may put its hidden file
        // beside the link's target, as with out/link.svg and real/t.svg.
        int n = 0;
        for (const auto& e : fs::recursive_directory_iterator(path_))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
        return n;
    }

  private:
    fs::path path_;
};

// A name that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the expected text. On a pipe this blocks until a writer opens it, then reads until the
// writing end is closed.
std::string read(const std::string& name) {
    std::ifstream in(name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the caller goes on.
void put(const std::string& name, const std::string& text) {
    std::ofstream(name) << text;
}

// The target comes first, as in symlink(2). A relative target is resolved from the folder the link
// is in, not from the working directory.
void link(const std::string& text, const std::string& name) {
    if (::symlink(text.c_str(), name.c_str()) != 0) throw std::runtime_error("symlink failed");
}

// lstat looks at the name itself; stat would follow the link and report its target. A missing name
// gives false.
bool isLink(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void write(const std::string& name, const std::string& text) {
    WholeFile out(name);
    out.stream() << text;
    out.commit();
}

TEST(WholeFile, aFileGoesWhereItsNameLeadsAndEveryLinkStaysALink) {
    struct Case {
        const char* what;
        std::function<void(const Folder&)> make; // the names before the write
        const char* written;                     // the name written to
        const char* lands;                       // where its bytes must be
        std::vector<const char*> links;          // names that must still be links
    };
    const std::vector<Case> cases{
        {"a plain file", [](const Folder& f) { put(f / "t.svg", "old"); }, "t.svg", "t.svg", {}},
        {"a new file", [](const Folder&) {}, "t.svg", "t.svg", {}},
        {"a link to a plain file",
         [](const Folder& f) {
             put(f / "real.svg", "old");
             link("real.svg", f / "link.svg");
         },
         "link.svg",
         "real.svg",
         {"link.svg"}},
        {"a relative link into another folder",
         [](const Folder& f) {
             fs::create_directories(f / "real");
             fs::create_directories(f / "out");
             put(f / "real/t.svg", "old");
             link("../real/t.svg", f / "out/link.svg");
         },
         "out/link.svg",
         "real/t.svg",
         {"out/link.svg"}},
        {"a link to a link",
         [](const Folder& f) {
             put(f / "real.jsonl", "old");
             link("real.jsonl", f / "middle.jsonl");
             // This link holds an absolute path and the middle one a relative path, so the chain
             // crosses both kinds before it reaches real.jsonl.
             link(f / "middle.jsonl", f / "first.jsonl");
         },
         "first.jsonl",
         "real.jsonl",
         {"first.jsonl", "middle.jsonl"}},
        {"a link that leads nowhere yet",
         [](const Folder& f) { link("later.json", f / "dangling.json"); },
         "dangling.json",
         "later.json",
         {"dangling.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that no name left by one can satisfy the next.
        const Folder f;
        c.make(f);
        // The text carries the case's name and so differs from "old": a target left untouched
        // fails the comparison.
        write(f / c.written, std::string("new through ") + c.what);
        EXPECT_EQ(read(f / c.lands), std::string("new through ") + c.what);
        for (const char* link : c.links)
            EXPECT_TRUE(isLink(f / link)) << link;
        EXPECT_EQ(f.hiddenFiles(), 0);
    }
}

TEST(WholeFile, aPipeIsWrittenInPlaceAndAFolderIsRefused) {
    const Folder f;
    ASSERT_EQ(::mkfifo((f / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe", (f / "to-pipe").c_str()), 0);
    for (const char* name : {"pipe", "to-pipe"}) {
        // Opening a pipe for writing blocks until a reader has it open, so the reader needs a
        // thread of its own. Without std::launch::async it could be deferred until get(), which
        // comes after the write, and the test would hang.
        auto reader = std::async(std::launch::async, [&] { return read(f / "pipe"); });
        write(f / name, std::string("down ") + name);
        EXPECT_EQ(reader.get(), std::string("down ") + name);
    }
    struct stat st {};
    // Had the write put a new file under the name, lstat would find a regular file here.
    ASSERT_EQ(::lstat((f / "pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
    EXPECT_TRUE(isLink(f / "to-pipe"));
    write("/dev/null", "into the device");
    EXPECT_THROW(WholeFile{f / ""}, WriteError) << "a folder is refused";
    EXPECT_EQ(f.hiddenFiles(), 0);
}

TEST(WholeFile, aWriteNotCommittedLeavesTheOldFileAndNoHiddenFile) {
    const Folder f;
    put(f / "state.json", "old");
    // The mode is set explicitly so that the last check compares with a known value, not with
    // whatever the umask gave.
    ASSERT_EQ(::chmod((f / "state.json").c_str(), 0640), 0);
    {
        WholeFile out(f / "state.json");
        out.stream() << "half";
        EXPECT_EQ(f.hiddenFiles(), 1) << "written beside the target";
    }
    {
        WholeFile out(f / "state.json");
        out.stream() << "whole but not named";
        // finish() alone does not put the file under its name: without a commit the old text stays
        // and the hidden file goes with the object.
        out.finish();
    }
    EXPECT_EQ(read(f / "state.json"), "old");
    EXPECT_EQ(f.hiddenFiles(), 0);
    write(f / "state.json", "new");
    struct stat st {};
    ASSERT_EQ(::stat((f / "state.json").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its permissions";
}

TEST(WholeFile, commitNoReplaceNeverWritesOverATakenName) {
    const Folder f;
    put(f / "taken", "first");
    WholeFile out(f / "spill");
    out.stream() << "second";
    // A refusal does not use up the write: the same object still holds its text and can take
    // another name on the next line.
    EXPECT_FALSE(out.commitNoReplace(f / "taken"));
    EXPECT_TRUE(out.commitNoReplace(f / "free"));
    EXPECT_EQ(read(f / "taken"), "first");
    EXPECT_EQ(read(f / "free"), "second");
    // The object is still alive here, so it is the successful commit, not the destructor, that
    // leaves no hidden file.
    EXPECT_EQ(f.hiddenFiles(), 0);
}

TEST(SameFile, namesOfOneFileThroughLinksAndDotsAreOneFile) {
    const Folder f;
    put(f / "a", "x");
    ASSERT_EQ(::symlink("a", (f / "b").c_str()), 0);
    EXPECT_TRUE(sameFile(f / "a", f / "b"));
    EXPECT_TRUE(sameFile(f / "a", f / "./a"));
    // Neither name exists yet, so the answer has to come from where the names lead and not from
    // comparing two existing files.
    EXPECT_TRUE(sameFile(f / "new", f / "./new")) << "the same place for a file to be";
    EXPECT_FALSE(sameFile(f / "a", f / "new"));
}

} // namespace
} // namespace marovel::io
