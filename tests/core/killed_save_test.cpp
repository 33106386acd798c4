// Saves that are killed, fail half-way or leave temporaries: the file on disk is always a whole old or new
// version, a failed save leaves nothing of its own behind, and the leftovers of killed saves are cleared
// by the next save of the same file.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/files/config_file.h"
#include "core/files/file_system.h"
#include "core/files/packer.h"
#include "platform/random.h"
#include "temp_folder.h"

namespace vuvo {
namespace {

std::string Name(const char* prefix, long i) { return std::string(prefix).append(std::to_string(i)); }

// A container whose every record depends on version: a small stamp and a large body.
std::string Body(int version) {
    CRandom r(static_cast<uint32_t>(version) * 7919u + 1u);
    std::string body(100000, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 64 < 32 ? 'a' + r.Next() % 4 : r.Next());
    return body;
}

bool SaveContainer(const std::u16string& path, int version) {
    CPackerEncode w;
    if (!w.Open(path)) return false;
    const std::string body = Body(version);
    w.AddData(&version, sizeof version, "version", kPackerRaw);
    w.AddData(body.data(), static_cast<int>(body.size()), "body", kPackerZlib);
    return w.Save();
}

// The version the container at path holds whole, or -1.
int ContainerVersion(const std::u16string& path) {
    CPackerDecode r;
    if (!r.Open(path)) return -1;
    void* stamp = nullptr;
    void* body = nullptr;
    TPackerHeader h{};
    int version = -1;
    if (r.Get("version", &h, &stamp) && h.rawSize == sizeof version) std::memcpy(&version, stamp, sizeof version);
    if (version >= 0 && !(r.Get("body", &h, &body) && Body(version) == std::string(static_cast<char*>(body), h.rawSize)))
        version = -1;
    std::free(stamp);
    std::free(body);
    return version;
}

bool SaveSettings(const std::u16string& path, int version) {
    CConfigFile store;
    for (int i = 0; i < 2000; ++i) ConfigSetNum(store, Name("F", i % 50), Name("K", i), version);
    return store.Save(path);
}

int SettingsVersion(const std::u16string& path) {
    CConfigFile store;
    int version = -1;
    if (!store.Open(path) || !ConfigGetNum(store, "F0", "K0", version)) return -1;
    for (int i = 0; i < 2000; ++i) {
        int v = -2;
        if (!ConfigGetNum(store, Name("F", i % 50), Name("K", i), v) || v != version) return -1;
    }
    return version;
}

struct Format {
    const char* name;
    std::function<bool(const std::u16string&, int)> save;
    std::function<int(const std::u16string&)> version;
};

const Format kFormats[] = {{"container", SaveContainer, ContainerVersion}, {"settings", SaveSettings, SettingsVersion}};

class KilledSaveTest : public TempFolderTest {
protected:
    // The names in the folder that start with prefix.
    std::vector<std::string> Leftovers(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }
};

// A child saves new versions in a loop and is killed at seeded random moments; after every kill the file
// holds one whole version, never older than the last one seen. Every other kill waits first until the
// child reports a finished save, so that new versions are seen however slow the machine is.
TEST_F(KilledSaveTest, FileIsAlwaysAWholeVersion) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string name = std::string(format.name) + ".bin";
        const std::u16string path = Wide(name);
        ASSERT_TRUE(format.save(path, 0));
        CRandom random(20261217);
        int last = 0, newer = 0;
        for (int kill = 0; kill < 30; ++kill) {
            int done[2];
            ASSERT_EQ(::pipe(done), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(done[0]);
                for (int version = last + 1;; ++version)
                    if (format.save(path, version) && ::write(done[1], "s", 1) != 1) ::_exit(1);
            }
            ::close(done[1]);
            const bool waited = kill % 2 == 0;
            if (waited) {
                pollfd p{done[0], POLLIN, 0};
                // Minutes: a loaded machine may leave the child waiting for a processor that long.
                ASSERT_EQ(::poll(&p, 1, 300000), 1) << "kill " << kill << ": the child finished no save in five minutes";
            }
            ::usleep(static_cast<useconds_t>(random.Next() % (waited ? 20000 : 80000)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            ::close(done[0]);
            const int version = format.version(path);
            ASSERT_GE(version, last) << "kill " << kill << ": the file is damaged or went back";
            if (waited) {
                EXPECT_GT(version, last) << "kill " << kill << ": a finished save is not in the file";
            }
            if (version > last) ++newer;
            last = version;
        }
        EXPECT_GE(newer, 15);

        // Whatever the kills left beside the file, the next save clears.
        ASSERT_TRUE(format.save(path, last + 1));
        EXPECT_EQ(format.version(path), last + 1);
        EXPECT_EQ(Leftovers(name + ".tmp"), std::vector<std::string>{});
    }
}

// A pid that no process has: a child that has been waited for.
pid_t DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(KilledSaveTest, StaleTemporariesAreRemovedLiveOnesKept) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string name = std::string(format.name) + ".bin";
        const std::string dead = name + ".tmp" + std::to_string(DeadPid()) + "-3";
        const std::string live = name + ".tmp" + std::to_string(::getppid()) + "-1";  // a save of a running process
        const std::string oldLive = name + ".tmp" + std::to_string(::getppid()) + "-2";
        const std::string other = "other.bin.tmp" + std::to_string(DeadPid()) + "-1";  // another file's
        const std::string unlike = name + ".tmp12x-1";
        for (const std::string& n : {dead, live, oldLive, other, unlike}) WriteBytes(n, "partial");
        const struct timeval twoHoursAgo[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
        ASSERT_EQ(::utimes(Native(oldLive).c_str(), twoHoursAgo), 0);

        ASSERT_TRUE(format.save(Wide(name), 1));
        auto left = Leftovers(name + ".tmp");
        std::sort(left.begin(), left.end());
        std::vector<std::string> kept{unlike, live};  // their order depends on the parent's pid
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(left, kept);
        EXPECT_EQ(Leftovers("other.bin"), std::vector<std::string>{other});
        for (const std::string& n : {live, other, unlike}) std::filesystem::remove(Native(n));
    }
}

// Writes that fail part-way (the file size limit here) answer false, keep the old file and remove the
// temporary file.
TEST_F(KilledSaveTest, FailedWritesKeepTheOldFile) {
    struct sigaction ignore {}, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string name = std::string(format.name) + ".bin";
        ASSERT_TRUE(format.save(Wide(name), 1));
        const std::string before = ReadBytes(name);
        struct rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit small = saved;
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const bool saved2 = format.save(Wide(name), 2);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_FALSE(saved2);
        EXPECT_TRUE(ReadBytes(name) == before) << "the old file changed";
        EXPECT_EQ(Leftovers(name + ".tmp"), std::vector<std::string>{});
    }
    ::sigaction(SIGXFSZ, &previous, nullptr);

    // An encoder dropped without Save leaves nothing either.
    {
        CPackerEncode w;
        ASSERT_TRUE(w.Open(Wide("dropped.bin")));
        w.AddData("abc", 3, "a", kPackerRaw);
    }
    EXPECT_EQ(Leftovers("dropped.bin"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vuvo
