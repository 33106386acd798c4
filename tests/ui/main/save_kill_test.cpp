// A save killed at any moment never loses the old file: a child process saves two versions of a document
// over the same file through the window's save road, again and again, and is killed with SIGKILL after a
// random delay; every time, the file left behind opens whole and is one of the two versions.
//
// The child is this test binary again, run with the child test's filter and the target in its environment.
// It appends a byte to a count file beside its ready file after each finished save, so the parent learns
// the child's own save time (a loaded machine saves several times slower than a quiet one) and draws its
// kill moments until it has seen a kill after a finished save and one half-way through a save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "fileformats/pmp/pmp_document.h"
#include "core/files/file_name.h"
#include "tests/ui/kill_child.h"
#include "tests/ui/main/save_road_fixture.h"

namespace vuvo::main_test {
namespace {

constexpr const char* kSaveKillTarget = "PIMOLA_SAVE_KILL_TARGET";
constexpr const char* kSaveKillReady = "PIMOLA_SAVE_KILL_READY";

// Version v (0 or 1) has 3 + v layers of seeded noise; layer i carries the marker 0xFF0000A0 + 16 v + i at
// (7, 7), so an opened file tells which version it is and whether its layers belong together.
uint32_t SaveKillMarker(int version, int layer) { return 0xFF0000A0u + 16u * static_cast<uint32_t>(version) + static_cast<uint32_t>(layer); }

void SaveKillBuild(CDidudEngine& doc, int version) {
    while (doc.layers.count < 3 + version) {
        int index = 0;
        doc.AddLayer32(&index, false);
    }
    std::mt19937 noise(1234u + static_cast<unsigned>(version));
    for (int i = 0; i < doc.layers.count; ++i) {
        CImageTile32& img = doc.LayerAt(i)->image32;
        for (int r = 0; r < img.TilesY(); ++r) {
            for (int c = 0; c < img.TilesX(); ++c) {
                CImage32* tile = img.TileAlloc(c, r);
                for (int y = 0; y < 128; ++y) {
                    TBpp32* row = tile->PixelAddressNC(0, y);
                    for (int x = 0; x < 128; ++x) row[x].c = noise() | 0xFF000000u;
                }
            }
        }
        img.TileAlloc(0, 0)->PixelSet(7, 7, Bpp32(SaveKillMarker(version, i)));
    }
}

// -1 when the file does not open or its layers do not belong to one version.
int SaveKillVersionOf(const std::u16string& path, const CDidudEngine& like) {
    CDidudEngine back(like.align, like.system);
    CPMIOpenInfo info;
    bool opened = false;
    if (GetFileExt(path) == u".pmi") {
        const std::u16string bin = ChangeFileExt(path, u".pmibin");
        std::error_code error;
        const auto size = std::filesystem::file_size(unicode_to_utf8(bin), error);
        opened = !error && OpenPMIProject(&back, path, bin, 0, static_cast<int64_t>(size), nullptr, &info, nullptr);
    } else {
        opened = OpenPMPProject(&back, path, nullptr, &info, nullptr);
    }
    if (!opened) return -1;
    const int version = back.layers.count - 3;
    if (version != 0 && version != 1) return -1;
    for (int i = 0; i < back.layers.count; ++i) {
        if (back.LayerAt(i)->image32.PixelGet(7, 7).c != SaveKillMarker(version, i)) return -1;
    }
    return version;
}

class SaveKill : public SaveRoadTest {};

std::string SaveKillCountPath(const std::string& ready) { return ready + ".saves"; }

// The saves the child finished (0 when it finished none or never got to open its count).
long SaveKillFinished(const std::string& ready) {
    std::error_code error;
    const auto size = std::filesystem::file_size(SaveKillCountPath(ready), error);
    return error ? 0 : static_cast<long>(size);
}

// The child's side: both versions saved in turn until the process is killed.
TEST_F(SaveKill, ChildSavesUntilKilled) {
    const char* target = std::getenv(kSaveKillTarget);
    const char* ready = std::getenv(kSaveKillReady);
    if (!target || !ready) GTEST_SKIP() << "run by SaveKill.OldFileSurvivesASaveKilledAtAnyMoment";
    TMDIChild* windows[2] = {&Document(1024, 1024, kLayer32, true), &Document(1024, 1024, kLayer32, true)};
    for (int v = 0; v < 2; ++v) SaveKillBuild(*windows[v]->Engine(), v);
    const std::u16string path = utf8_to_unicode(target);
    // One byte a finished save: a write of one byte in append mode is whole or absent when the kill comes.
    const int saves = open(SaveKillCountPath(ready).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(saves, 0);
    std::ofstream(ready) << "ready";
    for (int k = 1;; ++k) {
        TMDIChild& window = *windows[k % 2];
        window.Engine()->name = path;
        NoteDiskState(window);  // the other window wrote the file: this one knows it
        bool cancelled = false;
        ASSERT_TRUE(TChildSave(window).SaveProjectExt(path, GetFileExt(path), &cancelled, false));
        ASSERT_EQ(write(saves, "s", 1), 1);
    }
}

TEST_F(SaveKill, OldFileSurvivesASaveKilledAtAnyMoment) {
    if (std::getenv(kSaveKillTarget)) GTEST_SKIP() << "inside the child";
    TMDIChild& first = Document(1024, 1024, kLayer32, true);
    SaveKillBuild(*first.Engine(), 0);
    const unsigned seed = static_cast<unsigned>(std::random_device{}());
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (const char* name : {"kill.pmp", "kill.pmi"}) {
        SCOPED_TRACE(name);
        const std::u16string path = Doc(name);
        bool cancelled = false;
        const auto t0 = std::chrono::steady_clock::now();
        first.Engine()->name = path;
        NoteDiskState(first);
        ASSERT_TRUE(TChildSave(first).SaveProjectExt(path, GetFileExt(path), &cancelled, false));
        const long parentSaveMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        ASSERT_EQ(SaveKillVersionOf(path, *first.Engine()), 0);
        // Kills spread from the start of the first save to a few saves later: three of the child's own saves
        // once it finished one; until then three of the parent's, doubled after each kill that met no
        // finished save. Only a save road that never finishes or never leaves a temporary reaches the limit.
        long saveMs = std::max<long>(7, parentSaveMs);
        bool childTimed = false;
        int afterASave = 0, halfWay = 0, round = 0;
        const int minRounds = std::string(name) == "kill.pmp" ? 8 : 5;
        constexpr int kRoundLimit = 200;
        for (; round < kRoundLimit && (round < minRounds || afterASave == 0 || halfWay == 0); ++round) {
            const std::string ready = docs + "ready" + std::to_string(round);
            const long delay = std::uniform_int_distribution<long>(0, 3 * saveMs)(rng);
            const kill_test::TKilledChild child = kill_test::RunAndKillChild(
                "SaveKill.ChildSavesUntilKilled",
                {std::string(kSaveKillTarget) + "=" + unicode_to_utf8(path), std::string(kSaveKillReady) + "=" + ready},
                ready, std::chrono::milliseconds(delay));
            ASSERT_TRUE(child.spawned);
            ASSERT_TRUE(child.started) << "round " << round << ": the child did not write its ready file within five minutes"
                                       << (child.endedEarly ? " (it ended, status " + std::to_string(child.status) + ")" : "");
            ASSERT_TRUE(child.signalled) << "round " << round << ": the child ended on its own, status " << child.status;
            const long aliveMs = child.aliveMs;
            const long finished = SaveKillFinished(ready);
            const int version = SaveKillVersionOf(path, *first.Engine());
            ASSERT_NE(version, -1) << "round " << round << ", killed after " << delay << " ms, " << finished
                                   << " saves finished";
            if (finished > 0) {
                ++afterASave;
                // The child's time per save, as far as this kill shows it.
                saveMs = std::max<long>(7, aliveMs / finished);
                childTimed = true;
            } else if (!childTimed) {
                saveMs *= 2;
            }
            // A temporary beside the file: this kill hit a save half-way.
            for (const auto& e : std::filesystem::directory_iterator(docs)) {
                const std::string file = e.path().filename().string();
                if (file.rfind("kill.", 0) == 0 && file != "kill.pmp" && file != "kill.pmi" && file != "kill.pmibin") {
                    ++halfWay;
                    break;
                }
            }
            std::filesystem::remove(ready);
            std::filesystem::remove(SaveKillCountPath(ready));
        }
        EXPECT_GT(afterASave, 0) << "no kill came after a finished save in " << round << " rounds (last save time "
                                 << saveMs << " ms)";
        EXPECT_GT(halfWay, 0) << "no kill met a save half-way in " << round << " rounds";
        RecordProperty(std::string(name) + "_rounds", round);
        RecordProperty(std::string(name) + "_killed_half_way", halfWay);
        RecordProperty(std::string(name) + "_killed_after_a_save", afterASave);
    }
}

}  // namespace
}  // namespace vuvo::main_test
