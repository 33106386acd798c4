// A save killed at any moment never costs the previous file: a child process saves the reference page in a
// loop, one small change per save, and is killed with SIGKILL at seeded random moments. After each kill the
// file must open and equal the document of the last finished save or of the one in progress.
//
// The test command runs a small page and a few kills; PIMOLA_PMP_KILL_FULL=1 runs the full page with 200
// (PIMOLA_PMP_KILL_FULL=0.25: 200 kills on a page of that scale).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/random.h"
#include "pmp_fixture.h"
#include "tests/support/b4_page.h"

extern char** environ;

namespace vuvo::pmptest {
namespace {

constexpr const char* kChildDir = "PIMOLA_PMP_KILL_DIR";
constexpr const char* kChildStart = "PIMOLA_PMP_KILL_START";
constexpr const char* kChildScale = "PIMOLA_PMP_KILL_SCALE";

// The change of generation g: a rectangle of one value in one raster layer, and the generation in the
// bottom layer's name so that a reader can tell which document it holds.
void ApplyGeneration(CDidudEngine& doc, int g) {
    std::vector<CDidudLayer*> raster;
    for (int i = 0; i < doc.layers.count; ++i)
        if (doc.LayerAt(i)->TypeBitmap()) raster.push_back(doc.LayerAt(i));
    CDidudLayer* l = raster[static_cast<size_t>(g) % raster.size()];
    const int x = (g * 97) % std::max(1, doc.width - 40), y = (g * 61) % std::max(1, doc.height - 40);
    switch (l->type) {
        case kLayer32: FillRect(l->image32, Bpp32(0xFF000000u | static_cast<uint32_t>(g * 2654435761u >> 8)), x, y, 40, 40); break;
        case kLayer8: FillRect(l->image8, Bpp8(static_cast<uint8_t>(g * 37 + 1)), x, y, 40, 40); break;
        default: FillRect(l->image1, Bpp1(static_cast<uint8_t>(g & 1)), x, y, 40, 40); break;
    }
    doc.LayerAt(0)->name = u"generation " + ToUnicodeString(std::to_string(g));
}

int GenerationOf(const CDidudEngine& doc) {
    const std::u16string& name = doc.LayerAt(0)->name;
    const std::u16string prefix = u"generation ";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    int g = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) g = g * 10 + (name[i] - u'0');
    return g;
}

// The child: saves generation after generation until it is killed.
TEST(PmpKillChild, SaveLoop) {
    const char* dir = std::getenv(kChildDir);
    if (!dir) GTEST_SKIP() << "run by PmpKillTest";
    ScopedVectorServices services{&TheVectorObjectServices()};
    fixture::TB4PageOptions options;
    options.scale = std::atof(std::getenv(kChildScale));
    fixture::CB4Page page(options);
    const int start = std::atoi(std::getenv(kChildStart));
    for (int g = 1; g < start; ++g) ApplyGeneration(page.Doc(), g);
    const std::string folder = dir;
    WriteBytes(folder + "/ready", {});
    for (int g = start;; ++g) {
        ApplyGeneration(page.Doc(), g);
        CPMISaveInfo save;
        ASSERT_TRUE(SavePMPProject(&page.Doc(), ToUnicodeString(folder + "/page.pmp"), save));
    }
}

class PmpKillTest : public PmpTest {
protected:
    // Starts the child on generation start; answers its pid once it is ready to save.
    pid_t StartChild(int start, double scale) {
        std::filesystem::remove(dir_ / "ready");
        // The running binary itself, even if a build has replaced the file since.
        char self[] = "/proc/self/exe";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kChildDir) + "=" + dir_.string());
        env.push_back(std::string(kChildStart) + "=" + std::to_string(start));
        env.push_back(std::string(kChildScale) + "=" + std::to_string(scale));
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string filter = "--gtest_filter=PmpKillChild.SaveLoop";
        char* argv[] = {self, filter.data(), nullptr};
        pid_t pid = 0;
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        EXPECT_EQ(posix_spawn(&pid, self, &quiet, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&quiet);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!std::filesystem::exists(dir_ / "ready")) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ADD_FAILURE() << "the child ended before it was ready, status " << status;
                return -1;
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the child did not write its ready file within five minutes";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pid;
    }

    void Run(double scale, int kills, uint32_t seed) {
        fixture::TB4PageOptions options;
        options.scale = scale;
        fixture::CB4Page expected(options);
        // How long one save takes here: the kills are spread over about two saves.
        const auto t0 = std::chrono::steady_clock::now();
        CPMISaveInfo save;
        ASSERT_TRUE(SavePMPProject(&expected.Doc(), Path("probe.pmp"), save));
        const int saveMs = std::max<int>(
            5, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count()));
        std::filesystem::remove(dir_ / "probe.pmp");
        CRandom random(seed);
        int generation = 0;  // of the expected document and the file
        int outcomes[2] = {0, 0};
        for (int k = 0; k < kills; ++k) {
            SCOPED_TRACE("kill " + std::to_string(k));
            const pid_t pid = StartChild(generation + 1, scale);
            ASSERT_GT(pid, 0);
            const int delay = static_cast<int>(static_cast<int64_t>(random.Next()) * (saveMs * 5 / 2) / kRandMax);
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            if (!std::filesystem::exists(dir_ / "page.pmp")) {
                ASSERT_EQ(generation, 0) << "the file disappeared";
                continue;
            }
            auto back = NewDoc();
            CPMIOpenInfo info;
            ASSERT_TRUE(OpenPMPProject(back.get(), Path("page.pmp"), nullptr, &info, nullptr)) << info.message;
            const int g = GenerationOf(*back);
            // Either the save before the kill's, or a newer one the child finished.
            ASSERT_GE(g, generation);
            outcomes[g == generation ? 0 : 1]++;
            for (int step = generation + 1; step <= g; ++step) ApplyGeneration(expected.Doc(), step);
            generation = g;
            back->SetActive(expected.Doc().ActiveIndex());
            ExpectSameDocument(expected.Doc(), *back);
            if (HasFatalFailure()) return;
            if ((k + 1) % 20 == 0) std::printf("%d kills, generation %d\n", k + 1, generation);
        }
        std::printf("%d kills: %d left the previous file, %d a newer one; last generation %d, save %d ms\n", kills,
                    outcomes[0], outcomes[1], generation, saveMs);
    }
};

TEST_F(PmpKillTest, KilledSavesLeaveAWholeFile) { Run(0.08, 6, 0x4B111u); }

TEST_F(PmpKillTest, FullPageTwoHundredKills) {
    const char* full = std::getenv("PIMOLA_PMP_KILL_FULL");
    if (!full) GTEST_SKIP() << "set PIMOLA_PMP_KILL_FULL=1 for the full run (or a page scale below 1)";
    double scale = std::atof(full);
    if (scale <= 0.0 || scale > 1.0) scale = 1.0;
    Run(scale, 200, 0xB4600u);
}

}  // namespace
}  // namespace vuvo::pmptest
