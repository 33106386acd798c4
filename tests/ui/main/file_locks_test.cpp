/*
 * Runs CLockInfo against real files in a temporary directory, to pin down when a document's lock
 * file and the list naming it, lock.xml, are written, kept and deleted. LockAdd writes the user's
 * name as UTF-16 into a file beside the document and lists it; LockRelease and LockReleaseAll work
 * from that list and the file's contents. State passes between calls through the disk, so the
 * tests plant or damage files between calls and look at what is left. The last test drives the
 * same paths through the main window's start and close.
 */
#include "ui/main/files/file_locks.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/text_encoding.h"
#include "main_window_fixture.h"

namespace vuvo {
namespace {

class FileLocksTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/pimola-locks-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // The trailing slash is part of the value: tests form the list's path as folder +
        // "lock.xml" with no separator of their own.
        folder = utf8_to_unicode(root + "/config/");
        std::filesystem::create_directories(root + "/config");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Builds a path only. Most tests never create the document itself, since a lock needs just its
    // name.
    std::u16string Doc(const std::string& name) const { return utf8_to_unicode(root + "/" + name); }
    // A file that cannot be opened reads as an empty string, so a test that must tell missing from
    // empty checks Exists as well.
    static std::string Bytes(const std::u16string& path) {
        std::ifstream in(unicode_to_utf8(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the next call reads it.
    static void Write(const std::u16string& path, const std::string& bytes) {
        std::ofstream(unicode_to_utf8(path), std::ios::binary) << bytes;
    }
    // This follows links: a link to a missing file counts as absent. The link test uses lstat for
    // that reason.
    static bool Exists(const std::u16string& path) { return std::filesystem::exists(unicode_to_utf8(path)); }
    // Writes the low byte first whatever the host's order, with no mark or terminator: u"me"
    // becomes 6D 00 65 00.
    static std::string Utf16(const std::u16string& s) {
        std::string b;
        for (char16_t c : s) {
            b.push_back(static_cast<char>(c & 0xFF));
            b.push_back(static_cast<char>(c >> 8));
        }
        return b;
    }
    // Reads the list from disk on each call, so it shows what was really stored and not what some
    // object remembers.
    std::vector<std::u16string> List() const {
        std::vector<std::u16string> list;
        CLockInfo::GetLockList(folder, list);
        return list;
    }

    std::string root;
    std::u16string folder;
};

TEST_F(FileLocksTest, TakeAndGiveUpFollowTheSwitchAndTheUntitledName) {
    const std::u16string doc = Doc("page.pmp");
    struct Case {
        bool on;
        std::u16string path;
        bool locked;
    } cases[] = {{true, doc, true}, {false, doc, false}, {true, u"Untitled", false}};
    // Only the first row has both locking on and a real path. The others must end with neither a
    // lock file nor a list.
    for (const Case& c : cases) {
        const CLockInfo locks(c.on, u"山田 hanako");
        locks.LockAdd(folder, c.path);
        EXPECT_EQ(Exists(doc + u".lock"), c.locked);
        EXPECT_EQ(Exists(folder + u"lock.xml"), c.locked) << "the switch off leaves lock.xml alone";
        if (c.locked) {
            EXPECT_EQ(Bytes(doc + u".lock"), Utf16(u"山田 hanako"));
            EXPECT_EQ(List(), std::vector<std::u16string>{doc + u".lock"});
        }
        // Release also runs in the rows that took no lock, where it has to do nothing.
        locks.LockRelease(folder, c.path);
        EXPECT_FALSE(Exists(doc + u".lock"));
        EXPECT_TRUE(List().empty());
        // A list left by one row would upset the next row's check that none was written. Removing
        // a missing file is no error.
        std::filesystem::remove(unicode_to_utf8(folder + u"lock.xml"));
    }
}

// The lock is taken under page.pmibin and given up under page.pmi. Both names have to lead to
// page.pmi.lock, or the release would miss the file.
TEST_F(FileLocksTest, BothFilesOfThePairShareTheLockOfTheDescription) {
    const CLockInfo locks(true, u"me");
    locks.LockAdd(folder, Doc("page.pmibin"));
    EXPECT_TRUE(Exists(Doc("page.pmi.lock")));
    EXPECT_FALSE(Exists(Doc("page.pmibin.lock")));
    std::u16string holder;
    EXPECT_TRUE(CLockInfo::ReadLockHolder(CLockInfo::LockFileOf(Doc("page.pmi")), &holder));
    EXPECT_EQ(holder, u"me");
    locks.LockRelease(folder, Doc("page.pmi"));
    EXPECT_FALSE(Exists(Doc("page.pmi.lock")));
}

// Only a listed name that ends in ".lock" and still holds this user's name is deleted; the rest stays.
TEST_F(FileLocksTest, ReleaseDeletesOnlyThisUsersLockFiles) {
    struct Case {
        std::string name;
        std::string contents;
        bool deleted;
    } cases[] = {
        {"mine.pmp.lock", Utf16(u"me"), true},
        {"taken.pmp.lock", Utf16(u"someone else"), false},  // another user took the lock over
        {"longer.pmp.lock", Utf16(u"me2"), false},
        {"page.pmp", Utf16(u"me"), false},                   // planted entry: a document, not a lock
        {"notes.lock.txt", Utf16(u"me"), false},             // contains ".lock" but does not end with it
        {"empty.pmp.lock", "", false},
    };
    // Two passes with the same files: one LockRelease per name, then a single LockReleaseAll. The
    // files are written again each time because the first pass deletes one.
    for (const bool all : {false, true}) {
        std::vector<std::u16string> list;
        for (const Case& c : cases) {
            Write(Doc(c.name), c.contents);
            list.push_back(Doc(c.name));
        }
        // A directory has the right ending but can hold no user name, so it has to survive both
        // kinds of release.
        list.push_back(Doc("folder.lock"));
        std::filesystem::create_directories(root + "/folder.lock");
        // Writing the list directly allows entries that LockAdd would not make, such as a plain
        // document.
        ASSERT_TRUE(CLockInfo::SaveLockList(folder, list));
        const CLockInfo locks(true, u"me");
        if (all) {
            locks.LockReleaseAll(folder);
            EXPECT_FALSE(Exists(folder + u"lock.xml"));
        } else {
            for (const Case& c : cases) {
                std::u16string path = Doc(c.name);
                // LockRelease takes the document's path, so the five characters of ".lock" come
                // off: mine.pmp.lock is released as mine.pmp. The other names are passed
                // unchanged.
                if (path.ends_with(u".lock")) path.resize(path.size() - 5);
                locks.LockRelease(folder, path);
            }
        }
        for (const Case& c : cases) EXPECT_EQ(Exists(Doc(c.name)), !c.deleted) << c.name << (all ? " all" : " one");
        EXPECT_TRUE(Exists(Doc("folder.lock")));
        std::filesystem::remove(unicode_to_utf8(folder + u"lock.xml"));
    }
}

// 512 bytes are 256 code units, so the 100000-byte row gives 256 times 0x4141. The "bob" row has 7
// bytes: three units and one byte that is dropped.
TEST_F(FileLocksTest, TheHolderIsReadFromTheFirst512BytesAtMost) {
    struct Case {
        std::string contents;
        std::u16string holder;
    } cases[] = {
        {Utf16(u"alice"), u"alice"},
        {Utf16(u"bob") + "x", u"bob"},  // a last odd byte is not a code unit
        {"", u""},
        {std::string(100000, 'A'), std::u16string(256, u'\x4141')},
    };
    for (const Case& c : cases) {
        Write(Doc("a.pmp.lock"), c.contents);
        // The old text shows that the call replaces the holder and does not append to it or leave
        // it as it was.
        std::u16string holder = u"stale";
        EXPECT_TRUE(CLockInfo::ReadLockHolder(Doc("a.pmp.lock"), &holder));
        EXPECT_EQ(holder, c.holder);
    }
    std::u16string holder;
    EXPECT_FALSE(CLockInfo::ReadLockHolder(Doc("none.pmp.lock"), &holder));
}

// 1000 characters need 2000 bytes, more than a lock file may hold. The release has to compare
// against the name as it was cut, or the user's own lock would look like another's.
TEST_F(FileLocksTest, ALongUserNameIsStoredCutAndStillReleased) {
    const CLockInfo locks(true, std::u16string(1000, u'n'));
    locks.LockAdd(folder, Doc("a.pmp"));
    EXPECT_EQ(Bytes(Doc("a.pmp.lock")).size(), kLockFileMaxBytes);
    locks.LockRelease(folder, Doc("a.pmp"));
    EXPECT_FALSE(Exists(Doc("a.pmp.lock")));
}

TEST_F(FileLocksTest, AListedLockIsNotRewrittenAndAnUnlistedOneIsTakenOver) {
    Write(Doc("a.pmp.lock"), Utf16(u"other"));
    const CLockInfo locks(true, u"me");
    locks.LockAdd(folder, Doc("a.pmp"));
    // The file was there but not in the list, so it is replaced and listed.
    EXPECT_EQ(Bytes(Doc("a.pmp.lock")), Utf16(u"me"));
    Write(Doc("a.pmp.lock"), Utf16(u"other"));
    locks.LockAdd(folder, Doc("a.pmp"));
    // Now the lock is listed, so a second LockAdd leaves the other user's name in place and adds
    // no second entry.
    EXPECT_EQ(Bytes(Doc("a.pmp.lock")), Utf16(u"other"));
    EXPECT_EQ(List().size(), 1u);
}

TEST_F(FileLocksTest, ADamagedListCountsAsEmpty) {
    for (const std::string bad : {"<Files><File name=\"x\"", "<Other><File name=\"/tmp/x.lock\"/></Other>", ""}) {
        Write(folder + u"lock.xml", bad);
        EXPECT_TRUE(List().empty()) << bad;
        // b.pmp.lock is still there from the round before, but the damaged list no longer names
        // it, so LockAdd has to list it again.
        CLockInfo(true, u"me").LockAdd(folder, Doc("b.pmp"));
        EXPECT_EQ(List(), std::vector<std::u16string>{Doc("b.pmp.lock")});
    }
}

// A link planted at a lock file's name is left alone, whatever it names (a file of another owner with the
// set-uid bit, a missing file): nothing is written through it, nothing takes its target's owner or mode,
// and nothing is listed. A plain file there is replaced by a new one of this user.
TEST_F(FileLocksTest, APlantedLinkIsRefusedAndALockIsAlwaysANewFile) {
    // Hides the member of the same name, hence this->root below. Only the superuser can give files
    // away; for other users the target keeps its owner and the mode is what gets tested.
    const bool root = geteuid() == 0;
    const std::string target = this->root + "/victim";
    Write(utf8_to_unicode(target), "secret");
    if (root) {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    // The mode is set after chown because a change of owner may clear the set-uid bit.
    chmod(target.c_str(), 04755);
    const CLockInfo locks(true, u"me");
    for (const std::string& to : {target, this->root + "/missing"}) {
        ASSERT_EQ(symlink(to.c_str(), unicode_to_utf8(Doc("a.pmp.lock")).c_str()), 0);
        EXPECT_FALSE(locks.LockAdd(folder, Doc("a.pmp"))) << to;
        std::u16string holder = u"?";
        CLockInfo::ReadLockHolder(Doc("a.pmp.lock"), &holder);
        EXPECT_EQ(holder, u"") << to << ": what a link names is never shown";
        struct stat st {};
        // lstat examines the link itself; stat would report its target, or fail for the missing
        // one.
        ASSERT_EQ(lstat(unicode_to_utf8(Doc("a.pmp.lock")).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << to;
        EXPECT_TRUE(List().empty()) << to;
        EXPECT_FALSE(Exists(utf8_to_unicode(this->root + "/missing"))) << to;
        // Removes the link and not its target. The next symlink call would fail if the name were
        // still taken.
        unlink(unicode_to_utf8(Doc("a.pmp.lock")).c_str());
    }
    EXPECT_EQ(Bytes(utf8_to_unicode(target)), "secret");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 04755u);
    // A plain file of another owner, set-uid, is replaced: the lock is this user's, without the bit.
    Write(Doc("b.pmp.lock"), Utf16(u"other"));
    if (root) {
        ASSERT_EQ(chown(unicode_to_utf8(Doc("b.pmp.lock")).c_str(), 65534, 65534), 0);
    }
    // This mode would permit writing into the old file in place; the checks below expect a
    // replacement instead.
    chmod(unicode_to_utf8(Doc("b.pmp.lock")).c_str(), 04777);
    EXPECT_TRUE(locks.LockAdd(folder, Doc("b.pmp")));
    EXPECT_EQ(Bytes(Doc("b.pmp.lock")), Utf16(u"me"));
    ASSERT_EQ(lstat(unicode_to_utf8(Doc("b.pmp.lock")).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // 07000 covers the set-uid, set-gid and sticky bits.
    EXPECT_EQ(st.st_mode & 07000, 0u);
    EXPECT_EQ(st.st_uid, geteuid());
}

// A run killed at any moment of taking locks leaves no lock of its user that the list does not name, so
// the next start releases every one. The kills land at spread moments of a child taking lock after lock.
TEST_F(FileLocksTest, AKilledRunLeavesNoUnlistedLock) {
    const std::string docs = root + "/docs";
    std::filesystem::create_directories(docs);
    const std::string list = unicode_to_utf8(folder) + "lock.xml";
    for (int round = 0; round < 24; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            const CLockInfo locks(true, u"me");
            // The loop has no exit, so the child never returns into the test framework or runs
            // TearDown on the shared directory. Each name is new, so each turn takes another lock.
            for (int i = 0;; ++i) locks.LockAdd(folder, utf8_to_unicode(docs + "/" + std::to_string(round) + "-" + std::to_string(i) + ".pmp"));
        }
        // Has to come before the kill: a failed fork gives -1, and kill(-1) would signal every
        // process this user may signal.
        ASSERT_GT(pid, 0);
        // The child has begun once the list exists; then it is killed a little later each round.
        for (int i = 0; i < 20000 && !std::filesystem::exists(list); ++i) usleep(500);
        // The delay grows from 0 in round 0 to 16.1 ms in round 23.
        usleep(static_cast<useconds_t>(round * 700));
        kill(pid, SIGKILL);
        // Waits until the child is gone, so nothing changes the files while they are compared with
        // the list.
        waitpid(pid, nullptr, 0);
        // The check goes one way: a listed lock that does not exist is accepted, an existing one
        // that is not listed fails.
        const std::vector<std::u16string> listed = List();
        for (const auto& entry : std::filesystem::directory_iterator(docs)) {
            const std::u16string name = utf8_to_unicode(entry.path().string());
            if (entry.path().extension() != ".lock") continue;
            EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end())
                << "round " << round << ": " << entry.path() << " is not listed";
        }
        // The next start.
        CLockInfo(true, u"me").LockReleaseAll(folder);
        // A lock caught between creation and writing would be empty, and a release leaves empty
        // ones alone. The size in the message shows that case.
        for (const auto& entry : std::filesystem::directory_iterator(docs)) {
            EXPECT_NE(entry.path().extension(), ".lock") << "round " << round << ": " << entry.path() << " stays, size " << std::filesystem::file_size(entry.path());
        }
        // The next round waits for lock.xml to appear, so it also relies on LockReleaseAll having
        // deleted the list.
        std::filesystem::remove_all(docs);
        std::filesystem::create_directories(docs);
    }
}

// Start-up and shut-down give up the locks a previous run left, with locking on or off.
using FileLocksMainTest = main_test::MainWindowTest;

TEST_F(FileLocksMainTest, StartAndEndReleaseLeftLocks) {
    for (const bool on : {false, true}) {
        const std::u16string lockFile = utf8_to_unicode(root + "/left.pmp.lock");
        WriteFile("config.xml", std::string("<Config><MainWindow><FileLock type=\"bool\" value=\"") +
                                    (on ? "true" : "false") +
                                    "\" /><FileLockUser type=\"str\" value=\"me\" /></MainWindow></Config>");
        // The length is given because the literal holds zero bytes; without it the string would
        // stop after "m".
        std::ofstream(unicode_to_utf8(lockFile), std::ios::binary) << std::string("m\0e\0", 4);
        // The list has to be in place before Open, since the release under test happens during
        // start-up.
        ASSERT_TRUE(CLockInfo::SaveLockList(utf8_to_unicode(folder), {lockFile}));
        TMainForm& f = Open();
        EXPECT_FALSE(std::filesystem::exists(unicode_to_utf8(lockFile))) << on;
        EXPECT_FALSE(std::filesystem::exists(FilePath("lock.xml")));
        // Switched on here in both rounds, so that LockAdd takes a lock for the shut-down half
        // even where the file had locking off.
        f.files->FileLock = true;
        f.files->FileLockUser = u"me";
        f.files->LockAdd(lockFile.substr(0, lockFile.size() - 5));
        EXPECT_TRUE(std::filesystem::exists(unicode_to_utf8(lockFile)));
        CloseAndForget();
        EXPECT_FALSE(std::filesystem::exists(unicode_to_utf8(lockFile)));
        EXPECT_FALSE(std::filesystem::exists(FilePath("lock.xml")));
    }
}

}  // namespace
}  // namespace vuvo
