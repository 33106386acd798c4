// A ".pmps" save killed at any moment never loses the old file: a child process saves two versions of a
// project over the same file, again and again, and is killed with SIGKILL after a random delay; every
// time, the file left behind opens and is one whole version.
//
// The child is this test binary again, run with the child test's filter and the target in its environment.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/ui/kill_child.h"
#include "tests/ui/projects/project_fixture.h"

namespace vuvo::project_test {
namespace {

constexpr const char* kProjectKillTarget = "PIMOLA_PROJECT_KILL_TARGET";
constexpr const char* kProjectKillReady = "PIMOLA_PROJECT_KILL_READY";

// Version v has 300 + v pages, the first number 100 + v, and v as every page's upward adjustment. Long
// file names make the file large (about a megabyte), so that writing and flushing it, while the temporary
// stands beside the target, take a good share of each save.
void ProjectKillBuild(CDidudProjectView& p, int version) {
    p.SetPageNum(300 + version);
    p.SetPageBegin(100 + version);
    for (CDidudPage& page : p.pages) {
        page.nombreAdjustY = version;
        page.fileName = std::u16string(3000, u'a');
    }
}

// -1 when the file does not open or mixes the versions.
int ProjectKillVersionOf(const std::u16string& path) {
    CDidudProjectView p;
    if (!p.Open(path, nullptr)) return -1;
    const int version = p.pageBegin - 100;
    if ((version != 0 && version != 1) || p.PageNum() != 300 + version) return -1;
    for (const CDidudPage& page : p.pages)
        if (page.nombreAdjustY != version) return -1;
    return version;
}

class ProjectSaveKill : public ProjectTest {};

TEST_F(ProjectSaveKill, ChildSavesUntilKilled) {
    const char* target = std::getenv(kProjectKillTarget);
    const char* ready = std::getenv(kProjectKillReady);
    if (!target || !ready) GTEST_SKIP() << "run by ProjectSaveKill.OldFileSurvivesASaveKilledAtAnyMoment";
    CDidudProjectView versions[2];
    for (int v = 0; v < 2; ++v) {
        ProjectKillBuild(versions[v], v);
        versions[v].projectPath = utf8_to_unicode(target);
    }
    std::ofstream(ready) << "ready";
    for (int k = 1;; ++k) ASSERT_TRUE(versions[k % 2].Save());
}

TEST_F(ProjectSaveKill, OldFileSurvivesASaveKilledAtAnyMoment) {
    if (std::getenv(kProjectKillTarget)) GTEST_SKIP() << "inside the child";
    const std::u16string path = Path("kill.pmps");
    CDidudProjectView first;
    ProjectKillBuild(first, 0);
    first.projectPath = path;
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(first.Save());
    const auto saveMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(ProjectKillVersionOf(path), 0);
    const unsigned seed = static_cast<unsigned>(std::random_device{}());
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int versionsSeen[2] = {0, 0};
    int killedHalfWay = 0;
    const std::string folder = dir_.string() + "/";
    // At least 20 rounds, then on until a kill has fallen after a finished save and one half-way: a loaded
    // machine slows the child's saves past the parent's first one, so the reach of the delays grows with the
    // rounds. Only a broken save reaches the round limit.
    for (int round = 0; round < 20 || ((versionsSeen[1] == 0 || killedHalfWay == 0) && round < 200); ++round) {
        const std::string ready = folder + "ready" + std::to_string(round);
        // Anywhere from the start of a save to a few saves later.
        const long reach = std::max<long>(20, 3 * saveMs) * (1 + round / 20);
        const auto delay = std::uniform_int_distribution<long>(0, reach)(rng);
        const kill_test::TKilledChild child = kill_test::RunAndKillChild(
            "ProjectSaveKill.ChildSavesUntilKilled",
            {std::string(kProjectKillTarget) + "=" + unicode_to_utf8(path), std::string(kProjectKillReady) + "=" + ready},
            ready, std::chrono::milliseconds(delay));
        ASSERT_TRUE(child.spawned);
        ASSERT_TRUE(child.started) << "the child never got ready";
        ASSERT_TRUE(child.signalled) << "the child ended on its own, status " << child.status;
        const int version = ProjectKillVersionOf(path);
        ASSERT_NE(version, -1) << "round " << round << ", killed after " << delay << " ms";
        ++versionsSeen[version];
        // A temporary beside the file: this kill met a save half-way.
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            const std::string file = e.path().filename().string();
            if (file.rfind("kill.pmps", 0) == 0 && file != "kill.pmps") {
                ++killedHalfWay;
                break;
            }
        }
        std::filesystem::remove(ready);
    }
    EXPECT_GT(versionsSeen[1], 0) << "no child finished a save: the delays never reached past one";
    EXPECT_GT(killedHalfWay, 0) << "no kill met a save half-way";
    RecordProperty("killed_half_way", killedHalfWay);
}

}  // namespace
}  // namespace vuvo::project_test
