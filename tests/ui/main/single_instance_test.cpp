// The hand-over between two real processes: a second start (a forked child here) reaches the first over
// the socket; what it sends arrives whole, and what is malformed never does.
#include "ui/main/startup/single_instance.h"

#include "core/text/text_encoding.h"
#include "ui/main/startup/startup.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vuvo {
namespace {

// Gives each test its own folder under /tmp. The test process holds the running instance and reads
// it with Poll, while forked children play the later starts and the peers.
class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pimola-instance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // Only named here, not created: Acquire has to make the folder itself.
        folder = root + "/run";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Runs body in a child process and answers its exit code.
    static int InChild(const std::function<int()>& body) {
        const pid_t pid = fork();
        // _exit ends the child without running destructors for the objects copied from the parent,
        // among them the running instance, and without going on into the rest of the test run.
        // Checks made in the child would not reach the parent's results, so body reports through
        // its exit code.
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, which no body returns.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Polls until something arrives, for minutes: the sender has ended, but a loaded machine may take long
    // to run the receiving side.
    static std::vector<HandOver> Receive(CSingleInstance& first) {
        std::vector<HandOver> got;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        // Stops at the first batch that is not empty and returns it whole, so callers check its
        // size. An empty result means the time ran out.
        while (got.empty() && std::chrono::steady_clock::now() < giveUp) {
            got = first.Poll();
            if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return got;
    }

    // Sends raw bytes as a peer would.
    int SendRaw(const std::vector<uint8_t>& bytes) const {
        const std::string socketPath = folder + "/pimola_app.socket";
        return InChild([&] {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The path is 49 bytes long here, within the 108 that sun_path holds on Linux.
            std::strcpy(address.sun_path, socketPath.c_str());
            // The codes tell the steps apart: 2 for no connection, 3 for a write that did not take
            // all the bytes.
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 2;
            const bool sent = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
            close(fd);
            return sent ? 0 : 3;
        });
    }

    std::string root;
    std::string folder;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsPathOverWhole) {
    CSingleInstance first(folder);
    ASSERT_TRUE(first.Acquire());
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits; 0700 leaves the folder to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    struct Case {
        const char* name;
        std::u16string path;
        std::u16string arrives;
    };
    // Five units short of the limit, because "/tmp/" in front brings it to exactly
    // kHandOverMaxUnits.
    std::u16string longest(kHandOverMaxUnits - 5, u'a');
    longest = u"/tmp/" + longest;  // 259 units
    // A path over the limit is not cut: SendToRunning still succeeds and one hand-over arrives,
    // with an empty path.
    const Case cases[] = {
        {"a path", u"/home/a/ページ 1.pmp", u"/home/a/ページ 1.pmp"},
        {"259 units", longest, longest},
        {"260 units: only to the front", longest + u"b", u""},
        {"no path: only to the front", u"", u""},
    };
    for (const Case& c : cases) {
        const int code = InChild([&] {
            CSingleInstance second(folder);
            // The parent holds the lock, so Acquire must fail here. Code 10 means it was wrongly
            // granted, 11 that the sending failed.
            if (second.Acquire()) return 10;  // it must find the first one running
            return second.SendToRunning(c.path) ? 0 : 11;
        });
        EXPECT_EQ(code, 0) << c.name;
        const std::vector<HandOver> got = Receive(first);
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].path, c.arrives) << c.name;
    }
}

TEST_F(SingleInstanceTest, MalformedPayloadsAreDropped) {
    CSingleInstance first(folder);
    ASSERT_TRUE(first.Acquire());
    std::vector<uint8_t> good = EncodeHandOver(u"/a.png");
    std::vector<uint8_t> otherId = good;
    // Turns the first byte from 0x06 into 0x07, so the leading four bytes no longer match.
    otherId[0] ^= 1;
    std::vector<uint8_t> odd = good;
    // Makes 17 bytes out of 16: after the four leading bytes, 13 cannot be whole UTF-16 units.
    odd.push_back(0x41);
    std::vector<uint8_t> tooLong = EncodeHandOver(std::u16string(kHandOverMaxUnits + 1, u'x'));
    std::vector<uint8_t> huge = EncodeHandOver(std::u16string(100000, u'x'));
    // The last payload is two bytes, shorter than the four that have to lead a message.
    for (const auto& bytes : {otherId, odd, tooLong, huge, std::vector<uint8_t>{0x06, 0x48}}) {
        EXPECT_EQ(SendRaw(bytes), 0);
        // Gives a wrongly accepted message time to show up before the poll that must find nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(first.Poll().empty()) << bytes.size();
    }
    // A good message still gets through after the bad ones, and the count of one shows that none
    // of those turned up late.
    EXPECT_EQ(SendRaw(good), 0);
    const std::vector<HandOver> got = Receive(first);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, u"/a.png");
}

// Peers that connect and stay silent, or send a byte now and then, never hold the window (each poll
// returns at once) and never keep a real second start out; the slow message is given up whole.
TEST_F(SingleInstanceTest, StalledPeersNeitherHoldThePollNorKeepAStartOut) {
    CSingleInstance first(folder);
    ASSERT_TRUE(first.Acquire());
    const std::string socketPath = first.SocketPath();
    // A plain fork instead of InChild, which would wait for the child: the parent has to poll
    // while these peers are connected.
    const pid_t flood = fork();
    if (flood == 0) {
        const auto connectOne = [&] {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, socketPath.c_str());
            return connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? fd : -1;
        };
        // The descriptors are dropped but not closed, so the connections stay open and silent for
        // as long as the child lives.
        for (int i = 0; i < 60; ++i) connectOne();
        const int slow = connectOne();
        const std::vector<uint8_t> message = EncodeHandOver(u"/slow.png");
        for (size_t i = 0; i < message.size(); ++i) {
            // Once the receiver has closed its end, the write fails or SIGPIPE ends the child; the
            // parent copes with both.
            if (write(slow, &message[i], 1) != 1) break;
            usleep(200000);
        }
        close(slow);
        // Keeps the silent connections open until the parent kills the child.
        pause();
        _exit(0);
    }
    ASSERT_GT(flood, 0);
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    Clock::duration longest{};
    std::vector<std::u16string> got;
    bool sent = false;
    // Until the slow peer has sent its last byte (22 bytes, one each 200 ms) and a little beyond.
    while (Clock::now() - begin < std::chrono::seconds(6)) {
        const auto before = Clock::now();
        for (const HandOver& h : first.Poll()) got.push_back(h.path);
        // Times Poll alone; the sending child and the sleep below stay out of the measure.
        longest = std::max(longest, Clock::now() - before);
        // The wait gives the silent peers time to connect and puts the real start in the middle of
        // the slow message, which takes 22 times 200 ms, about 4.4 seconds.
        if (!sent && Clock::now() - begin > std::chrono::milliseconds(300)) {
            sent = true;
            EXPECT_EQ(InChild([&] { return CSingleInstance(folder).SendToRunning(u"/a.png") ? 0 : 1; }), 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(flood, SIGKILL);
    waitpid(flood, nullptr, 0);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 1000);
    // The loop outlasts the slow message, so its absence here means it was given up, not that it
    // was still on its way.
    EXPECT_EQ(got, std::vector<std::u16string>{u"/a.png"});
}

// A peer of another user is refused even when the folder's bits would let it in.
TEST_F(SingleInstanceTest, APeerOfAnotherUserIsRefused) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to speak as another user";
    CSingleInstance first(folder);
    ASSERT_TRUE(first.Acquire());
    // Connecting needs search permission on both folders and write permission on the socket.
    // Without these three calls the child would fail at connect and the check of the peer's user
    // would not be reached.
    chmod(root.c_str(), 0755);
    chmod(folder.c_str(), 0755);
    chmod(first.SocketPath().c_str(), 0666);
    const std::vector<uint8_t> good = EncodeHandOver(u"/a.png");
    const std::string socketPath = first.SocketPath();
    const int code = InChild([&] {
        // The group goes first: once the process has given up root it may no longer change it.
        if (setgid(65534) != 0 || setuid(65534) != 0) return 4;
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 2;
        const bool sent = write(fd, good.data(), good.size()) == static_cast<ssize_t>(good.size());
        close(fd);
        return sent ? 0 : 3;
    });
    // Code 0 says that the connection and the write worked, so the refusal lies with the receiving
    // side.
    ASSERT_EQ(code, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(first.Poll().empty());
}

TEST_F(SingleInstanceTest, TheLockEndsWithItsHolder) {
    {
        CSingleInstance first(folder);
        ASSERT_TRUE(first.Acquire());
        // Both objects live in one process, so the lock must keep out another object and not just
        // another process.
        CSingleInstance second(folder);
        EXPECT_FALSE(second.Acquire());
    }
    // The block's end destroyed both objects, which frees the lock. This one lives to the end of
    // the test, so the later Acquire on the same folder has to fail.
    CSingleInstance next(folder);
    EXPECT_TRUE(next.Acquire());
    // A folder another user could enter is made private again; a file in its place is refused.
    chmod(folder.c_str(), 0755);
    CSingleInstance again(folder);
    EXPECT_FALSE(again.Acquire());  // the lock is held
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The mode is repaired even by a start that does not get the lock.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string file = root + "/plain";
    FILE* f = fopen(file.c_str(), "w");
    fclose(f);
    CSingleInstance onFile(file);
    EXPECT_FALSE(onFile.Acquire());
}

// A second start in another folder names its file relative to its own folder: the running instance, started
// elsewhere, gets the whole path.
TEST_F(SingleInstanceTest, ASecondStartInAnotherFolderHandsOverItsAbsolutePath) {
    const std::string runtime = root + "/xdg";
    const std::string first = root + "/A", second = root + "/B";
    for (const std::string& f : {runtime, first, second}) std::filesystem::create_directories(f);
    const char* saved = getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string savedValue = saved ? saved : "";
    // Has to come before InstanceFolder is called; the forked children inherit the value and so
    // look for the instance in the same place.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    CSingleInstance running(InstanceFolder());
    ASSERT_TRUE(running.Acquire());
    struct Case {
        const char* arg;
        std::string arrives;
    };
    // "." parts drop out of the path, but ".." stays as written: "../A/page.pmp" arrives as B's
    // folder followed by "/../A/page.pmp".
    const Case cases[] = {
        {"page.pmp", second + "/page.pmp"},
        {"./sub/./page.pmp", second + "/sub/page.pmp"},
        {"../A/page.pmp", second + "/../A/page.pmp"},
        {"/abs/page.pmp", "/abs/page.pmp"},
    };
    for (const Case& c : cases) {
        const int code = InChild([&] {
            // The change of folder stays in the child, so the running instance keeps its own
            // working folder.
            if (chdir(second.c_str()) != 0) return 20;
            char name[] = "pimola";
            std::string arg = c.arg;
            char* argv[] = {name, arg.data(), nullptr};
            return RunPimola(2, argv);
        });
        EXPECT_EQ(code, 0) << c.arg;
        const std::vector<HandOver> got = Receive(running);
        ASSERT_EQ(got.size(), 1u) << c.arg;
        EXPECT_EQ(unicode_to_utf8(got[0].path), c.arrives) << c.arg;
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    if (saved) {
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

// The program itself when its single-instance folder cannot be had: with a file in its place it starts on
// its own and says so; in another user's folder it says why it stops and shows no main window.
TEST_F(SingleInstanceTest, TheProgramRunsAloneWithoutItsFolderAndStopsInAnotherUsersOne) {
    std::string exe(4096, '\0');
    // readlink adds no terminator and returns the length, or -1 on failure, which the max turns
    // into an empty path.
    exe.resize(static_cast<size_t>(std::max<ssize_t>(0, readlink("/proc/self/exe", exe.data(), exe.size()))));
    // The first step drops the file name and the next two climb two folders: /b/ui/main/t leads to
    // /b/app/pimola.
    const std::filesystem::path program = std::filesystem::path(exe).parent_path().parent_path().parent_path() / "app/pimola";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
    struct Case {
        const char* name;
        bool foreign;
        const char* says;
        bool window;
    };
    const Case cases[] = {
        {"a file in its place", false, "This start runs on its own.", true},
        {"another user's folder", true, "belongs to another user", false},
    };
    for (const Case& c : cases) {
        if (c.foreign && geteuid() != 0) continue;  // needs root to make a folder of another user
        // c refers into the array, so the difference is the case's index; each case gets its own
        // folders, xdg-0 and xdg-1.
        const std::string runtime = root + "/xdg-" + std::to_string(&c - cases);
        const std::string config = runtime + "-config/";
        const std::string place = runtime + "/pimola++";
        std::filesystem::create_directories(runtime);
        if (c.foreign) {
            std::filesystem::create_directories(place);
            ASSERT_EQ(chown(place.c_str(), 65534, 65534), 0);
        } else {
            FILE* f = fopen(place.c_str(), "w");
            fclose(f);
        }
        const std::string errors = runtime + "-stderr";
        const pid_t pid = fork();
        if (pid == 0) {
            // The child's error output goes to a file that the parent can search while the program
            // is still running.
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 2);
            // execve passes on this list and nothing of the test's own environment. The offscreen
            // platform needs no display, and the English locale goes with the English texts looked
            // for.
            const std::string env[] = {"XDG_RUNTIME_DIR=" + runtime, "PIMOLA_CONFIG_DIR=" + config,
                                       "QT_QPA_PLATFORM=offscreen", "LANG=en_US.UTF-8", "HOME=" + root};
            std::vector<char*> envp;
            for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execve(program.c_str(), argv, envp.data());
            // Reached only when execve fails.
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Reads the file anew on each call, since the program may still be writing to it.
        const auto said = [&] {
            std::ifstream in(errors);
            std::stringstream text;
            text << in.rdbuf();
            return text.str().find(c.says) != std::string::npos;
        };
        // Until it has said its word and (when it runs) built its windows; a process that ends first fails.
        bool ended = false;
        int status = 0;
        // At most 1200 rounds of 50 ms, about a minute.
        for (int i = 0; i < 1200; ++i) {
            if (said() && (!c.window || std::filesystem::exists(config + "autosave"))) break;
            // WNOHANG returns 0 while the program runs. Once it returns the pid the process is
            // reaped, and ended keeps the code below from signalling or waiting for it again.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(said()) << c.name;
        if (c.window) {
            EXPECT_FALSE(ended) << c.name << ": ended with " << status;
            EXPECT_TRUE(std::filesystem::exists(config + "autosave")) << c.name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(config + "autosave")) << c.name;
            // The loop may stop between the message and the exit, so the status is checked only
            // when the end was seen.
            if (ended) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.name;
            }
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
}

TEST(HandOverPayload, DecodeChecksEveryField) {
    const std::vector<uint8_t> good = EncodeHandOver(u"é/x");
    // Three UTF-16 units make six bytes, behind the four that lead every message.
    ASSERT_EQ(good.size(), 4u + 6u);
    EXPECT_EQ(good[0], 0x06);
    EXPECT_EQ(good[3], 0x48);
    auto h = DecodeHandOver(good.data(), good.size());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->path, u"é/x");
    EXPECT_FALSE(DecodeHandOver(good.data(), 3));
    // Nine bytes leave five after the leading four, half a unit too many.
    EXPECT_FALSE(DecodeHandOver(good.data(), good.size() - 1));
    const std::vector<uint8_t> longest = EncodeHandOver(std::u16string(kHandOverMaxUnits, u'x'));
    EXPECT_TRUE(DecodeHandOver(longest.data(), longest.size()));
    // The limit itself still decodes; one unit more is refused, although EncodeHandOver builds it.
    const std::vector<uint8_t> tooLong = EncodeHandOver(std::u16string(kHandOverMaxUnits + 1, u'x'));
    EXPECT_FALSE(DecodeHandOver(tooLong.data(), tooLong.size()));
}

}  // namespace
}  // namespace vuvo
