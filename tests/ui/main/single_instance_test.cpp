// The hand-over between two real processes: a second start (a forked child here) reaches the first over
// the socket; what it sends arrives whole, and what is malformed never does.
#include "ui/main/startup/single_instance.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace vuvo {
namespace {

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pimola-instance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        folder = root + "/run";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Runs body in a child process and answers its exit code.
    static int InChild(const std::function<int()>& body) {
        const pid_t pid = fork();
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Polls until something arrives, for minutes: the sender has ended, but a loaded machine may take long
    // to run the receiving side.
    static std::vector<HandOver> Receive(CSingleInstance& first) {
        std::vector<HandOver> got;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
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
            std::strcpy(address.sun_path, socketPath.c_str());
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
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    struct Case {
        const char* name;
        std::u16string path;
        std::u16string arrives;
    };
    std::u16string longest(kHandOverMaxUnits - 5, u'a');
    longest = u"/tmp/" + longest;  // 259 units
    const Case cases[] = {
        {"a path", u"/home/a/ページ 1.pmp", u"/home/a/ページ 1.pmp"},
        {"259 units", longest, longest},
        {"260 units: only to the front", longest + u"b", u""},
        {"no path: only to the front", u"", u""},
    };
    for (const Case& c : cases) {
        const int code = InChild([&] {
            CSingleInstance second(folder);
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
    otherId[0] ^= 1;
    std::vector<uint8_t> odd = good;
    odd.push_back(0x41);
    std::vector<uint8_t> tooLong = EncodeHandOver(std::u16string(kHandOverMaxUnits + 1, u'x'));
    std::vector<uint8_t> huge = EncodeHandOver(std::u16string(100000, u'x'));
    for (const auto& bytes : {otherId, odd, tooLong, huge, std::vector<uint8_t>{0x06, 0x48}}) {
        EXPECT_EQ(SendRaw(bytes), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(first.Poll().empty()) << bytes.size();
    }
    EXPECT_EQ(SendRaw(good), 0);
    const std::vector<HandOver> got = Receive(first);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, u"/a.png");
}

// A peer of another user is refused even when the folder's bits would let it in.
TEST_F(SingleInstanceTest, APeerOfAnotherUserIsRefused) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to speak as another user";
    CSingleInstance first(folder);
    ASSERT_TRUE(first.Acquire());
    chmod(root.c_str(), 0755);
    chmod(folder.c_str(), 0755);
    chmod(first.SocketPath().c_str(), 0666);
    const std::vector<uint8_t> good = EncodeHandOver(u"/a.png");
    const std::string socketPath = first.SocketPath();
    const int code = InChild([&] {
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
    ASSERT_EQ(code, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(first.Poll().empty());
}

TEST_F(SingleInstanceTest, TheLockEndsWithItsHolder) {
    {
        CSingleInstance first(folder);
        ASSERT_TRUE(first.Acquire());
        CSingleInstance second(folder);
        EXPECT_FALSE(second.Acquire());
    }
    CSingleInstance next(folder);
    EXPECT_TRUE(next.Acquire());
    // A folder another user could enter is made private again; a file in its place is refused.
    chmod(folder.c_str(), 0755);
    CSingleInstance again(folder);
    EXPECT_FALSE(again.Acquire());  // the lock is held
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string file = root + "/plain";
    FILE* f = fopen(file.c_str(), "w");
    fclose(f);
    CSingleInstance onFile(file);
    EXPECT_FALSE(onFile.Acquire());
}

TEST(HandOverPayload, DecodeChecksEveryField) {
    const std::vector<uint8_t> good = EncodeHandOver(u"é/x");
    ASSERT_EQ(good.size(), 4u + 6u);
    EXPECT_EQ(good[0], 0x06);
    EXPECT_EQ(good[3], 0x48);
    auto h = DecodeHandOver(good.data(), good.size());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->path, u"é/x");
    EXPECT_FALSE(DecodeHandOver(good.data(), 3));
    EXPECT_FALSE(DecodeHandOver(good.data(), good.size() - 1));
    const std::vector<uint8_t> longest = EncodeHandOver(std::u16string(kHandOverMaxUnits, u'x'));
    EXPECT_TRUE(DecodeHandOver(longest.data(), longest.size()));
    const std::vector<uint8_t> tooLong = EncodeHandOver(std::u16string(kHandOverMaxUnits + 1, u'x'));
    EXPECT_FALSE(DecodeHandOver(tooLong.data(), tooLong.size()));
}

}  // namespace
}  // namespace vuvo
