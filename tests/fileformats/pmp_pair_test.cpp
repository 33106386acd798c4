// The ".pmi"/".pmibin" pair and the auto-save are switched with one rename: every state a stopped save can
// leave (built here by hand, or made by a preloaded library that fails or ends the process at each call
// that changes a file) opens as the old document or the new one, and saves keep the mode and owner of
// the files they replace.
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/undo/undo.h"
#include "fileformats/autosave/auto_save.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/pmp/pmp_pair.h"
#include "fileformats/png_codec.h"
#include "fileformats/psd/psd_writer.h"
#include "fileformats/tiff_codec.h"
#include "platform/random.h"
#include "pmp_fixture.h"

extern char** environ;

namespace vuvo::pmptest {
namespace {

namespace fs = std::filesystem;
using PairBytes = std::vector<uint8_t>;

// Generation g of the test document: layer 0 named after it and a rectangle of its own colour.
void PairApplyGeneration(CDidudEngine& doc, int g) {
    FillRect(doc.LayerAt(g % 2)->image32, Bpp32(0xFF000000u | static_cast<uint32_t>(g) * 0x10305u), 7 * g, 3 * g, 60, 40);
    doc.LayerAt(0)->name = u"generation " + ToUnicodeString(std::to_string(g));
}

int PairGenerationOf(CDidudEngine& doc) {
    const std::u16string& name = doc.LayerAt(0)->name;
    return name.size() > 11 ? name.back() - u'0' : 0;
}

enum TPairKind { kPairKindPmi, kPairKindAuto, kPairKindPmp };
const char* const kPairKindNames[] = {"pmi", "auto", "pmp"};

class PmpPairTest : public PmpTest {
protected:
    std::unique_ptr<CDidudEngine> Generation(int g) {
        auto doc = NewDoc();
        doc->Initialize(300, 160);
        for (int i = 0; i < 2; ++i) Add(*doc, kLayer32);
        for (int k = 1; k <= g; ++k) PairApplyGeneration(*doc, k);
        return doc;
    }

    // Saves generation g the way kind does; false when the save reported a failure.
    bool SaveGeneration(TPairKind kind, int g) {
        auto doc = Generation(g);
        CPMISaveInfo options;
        switch (kind) {
            case kPairKindPmi: return SavePMIProject(doc.get(), Path("p"), options);
            case kPairKindPmp: return SavePMPProject(doc.get(), Path("d.pmp"), options);
            case kPairKindAuto: {
                CDidudAutoSave autoSave;
                CDidudUndo undo;
                undo.PushUndoLayerMove(0, 1, 1, "move");
                doc->edited = true;
                for (int step = 0; step < 10; ++step) {
                    const int r = autoSave.Process(doc.get(), &undo, Path("auto_save.pmi"), Path("auto_save.pmibin"), true);
                    if (r == kAutoSaveFailed) return false;
                    if (r == kAutoSaveFinished) return autoSave.MergePMP(Path("auto_save.pmi"), Path("auto_save.pmibin"),
                                                                         Path("auto_save.pmp"));
                }
                return false;
            }
        }
        return false;
    }

    // A document of about 16 MB that compression cannot shrink.
    std::unique_ptr<CDidudEngine> NoisyDocument(uint32_t seed) {
        auto doc = NewDoc();
        doc->Initialize(2048, 2048);
        CDidudLayer* layer = Add(*doc, kLayer32);
        CRandom random(seed);
        for (int r = 0; r < layer->image32.TilesY(); ++r)
            for (int c = 0; c < layer->image32.TilesX(); ++c) {
                CImage32* tile = layer->image32.TileAlloc(c, r);
                for (int y = 0; tile && y < tile->height; ++y)
                    for (int x = 0; x < tile->width; ++x)
                        tile->PixelSetNC(x, y, Bpp32(random.Next() * 2654435761u | 0xFF000000u));
            }
        return doc;
    }

    // Opens what kind left after recovery, checks it is generation old or fresh exactly, and answers it.
    int OpenedGeneration(TPairKind kind, int old, int fresh) {
        auto back = NewDoc();
        CPMIOpenInfo info;
        if (kind == kPairKindPmp) {
            EXPECT_TRUE(OpenPMPProject(back.get(), Path("d.pmp"), nullptr, &info, nullptr)) << info.message;
        } else {
            const std::string base = kind == kPairKindPmi ? "p" : "auto_save";
            const std::u16string pmi = Path(base + ".pmi"), bin = Path(base + ".pmibin");
            EXPECT_TRUE(RecoverPMIPair(pmi, bin));
            EXPECT_TRUE(OpenPMIProject(back.get(), pmi, bin, 0, static_cast<int64_t>(fs::file_size(dir_ / (base + ".pmibin"))),
                                       nullptr, &info, nullptr))
                << info.message;
        }
        if (back->layers.count != 2) return -1;
        const int g = PairGenerationOf(*back);
        EXPECT_TRUE(g == old || g == fresh) << "generation " << g;
        auto expected = Generation(g);
        back->SetActive(expected->ActiveIndex());
        ExpectSameDocument(*expected, *back);
        if (kind == kPairKindAuto && fs::exists(dir_ / "auto_save.pmp")) {
            auto packed = NewDoc();
            EXPECT_TRUE(OpenPMPProject(packed.get(), Path("auto_save.pmp"), nullptr, &info, nullptr)) << info.message;
            const int p = packed->layers.count == 2 ? PairGenerationOf(*packed) : -1;
            EXPECT_TRUE(p == old || p == fresh) << "auto_save.pmp holds generation " << p;
        }
        return g;
    }
};

// Every state between two pair saves, made by hand from the files of both: which pair recovery finds.
TEST_F(PmpPairTest, RecoveryFindsTheNewestCompletePair) {
    CPMISaveInfo options;
    auto one = Generation(1), two = Generation(2);
    ASSERT_TRUE(SavePMIProject(one.get(), Path("old"), options));
    ASSERT_TRUE(SavePMIProject(two.get(), Path("new"), options));
    std::string oldId, newId;
    uint64_t length = 0;
    ASSERT_TRUE(ReadPMIPairId(Path("old.pmi"), &oldId, &length));
    ASSERT_TRUE(ReadPMIPairId(Path("new.pmi"), &newId, &length));
    const std::string oldPiece = "p.pmi.~" + oldId, newBlocks = "p.pmibin.~" + newId;
    struct TCase {
        const char* state;
        std::vector<std::pair<std::string, std::string>> files;  // name in the folder, from
        int generation;                                          // 0: nothing to recover
    };
    const TCase cases[] = {
        {"settled", {{"p.pmi", "old.pmi"}, {"p.pmibin", "old.pmibin"}}, 1},
        {"new blocks written", {{"p.pmi", "old.pmi"}, {"p.pmibin", "old.pmibin"}, {newBlocks, "new.pmibin"}}, 1},
        {"old description kept",
         {{"p.pmi", "old.pmi"}, {oldPiece, "old.pmi"}, {"p.pmibin", "old.pmibin"}, {newBlocks, "new.pmibin"}},
         1},
        {"switched", {{"p.pmi", "new.pmi"}, {oldPiece, "old.pmi"}, {"p.pmibin", "old.pmibin"}, {newBlocks, "new.pmibin"}},
         2},
        {"switched, blocks lost", {{"p.pmi", "new.pmi"}, {oldPiece, "old.pmi"}, {"p.pmibin", "old.pmibin"}}, 1},
        {"description damaged", {{"p.pmi", "new.pmi:cut"}, {oldPiece, "old.pmi"}, {"p.pmibin", "old.pmibin"}}, 1},
        {"blocks cut short", {{"p.pmi", "new.pmi"}, {oldPiece, "old.pmi"}, {"p.pmibin", "old.pmibin"}, {newBlocks, "new.pmibin:cut"}},
         1},
        {"new settled, old piece left", {{"p.pmi", "new.pmi"}, {oldPiece, "old.pmi"}, {"p.pmibin", "new.pmibin"}}, 2},
        {"mixed, nothing kept", {{"p.pmi", "new.pmi"}, {"p.pmibin", "old.pmibin"}}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.state);
        for (const char* name : {"p.pmi", "p.pmibin"}) fs::remove(dir_ / name);
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind("p.pmi", 0) == 0) fs::remove(entry.path());
        for (const auto& [name, from] : c.files) {
            const size_t colon = from.find(':');
            PairBytes bytes = ReadBytes(dir_ / from.substr(0, colon));
            if (colon != std::string::npos) bytes.resize(bytes.size() / 2);
            WriteBytes(dir_ / name, bytes);
        }
        TPMIPair pair;
        ASSERT_EQ(FindPMIPair(Path("p.pmi"), Path("p.pmibin"), &pair), c.generation != 0);
        if (c.generation == 0) continue;
        EXPECT_EQ(OpenedGeneration(kPairKindPmi, c.generation, c.generation), c.generation);
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_TRUE(entry.path().filename().string().find(".~") == std::string::npos) << entry.path() << " left";
    }
}

// A second auto-save pass that is stopped half-way never touches the finished pass's pair; the earlier
// writer deleted its block file when the next pass began.
TEST_F(PmpPairTest, AutoSavePassLeavesTheFinishedPairAlone) {
    ASSERT_TRUE(SaveGeneration(kPairKindAuto, 1));
    const PairBytes pmi = ReadBytes(dir_ / "auto_save.pmi"), bin = ReadBytes(dir_ / "auto_save.pmibin");
    {
        auto doc = Generation(2);
        CDidudAutoSave autoSave;
        CDidudUndo undo;
        undo.PushUndoLayerMove(0, 1, 1, "move");
        doc->edited = true;
        ASSERT_EQ(autoSave.Process(doc.get(), &undo, Path("auto_save.pmi"), Path("auto_save.pmibin"), true),
                  kAutoSavePassOpened);
        ASSERT_EQ(autoSave.Process(doc.get(), &undo, Path("auto_save.pmi"), Path("auto_save.pmibin"), true),
                  kAutoSaveLayerWritten);
        EXPECT_TRUE(ReadBytes(dir_ / "auto_save.pmi") == pmi && ReadBytes(dir_ / "auto_save.pmibin") == bin);
    }  // the window closes mid-pass
    EXPECT_EQ(OpenedGeneration(kPairKindAuto, 1, 1), 1);
    ASSERT_TRUE(SaveGeneration(kPairKindAuto, 2));
    EXPECT_EQ(OpenedGeneration(kPairKindAuto, 2, 2), 2);
}

struct TPairWriter {
    const char* file;
    std::function<bool(const std::u16string&)> save;
};

// Every writer of this folder, each saving one file; pmi is where "a.pmi" goes.
std::vector<TPairWriter> PairWriters(CDidudEngine* doc, const CImage32& image, CPMISaveInfo& options,
                                     const std::u16string& pmi) {
    return {
        {"a.png", [&image](const std::u16string& p) { return SavePng32(p, image, nullptr); }},
        {"a.bmp", [&image](const std::u16string& p) { return SaveBitmap24(image, p, 72, nullptr); }},
        {"a.jpg", [&image](const std::u16string& p) { return SaveJpeg(image, p, 90); }},
        {"a.tif", [&image](const std::u16string& p) { return SaveTiff24(image, 72, p, nullptr); }},
        {"a.psd", [doc](const std::u16string& p) { return SavePSD(p, doc, CSavePSDInfo(), nullptr, nullptr, nullptr); }},
        {"a.pmp", [doc, &options](const std::u16string& p) { return SavePMPProject(doc, p, options); }},
        {"a.pmi", [doc, &options](const std::u16string& p) { return SavePMIProject(doc, p, options); }},
        {"a.pmibin", [doc, &options, pmi](const std::u16string&) { return SavePMIProject(doc, pmi, options); }},
    };
}

// Every writer keeps the permission bits of the file it replaces, and its owner and group where the
// process may give them (as the superuser, any).
TEST_F(PmpPairTest, SavesKeepModeAndOwner) {
    auto doc = Generation(1);
    CImage32 image;
    ASSERT_TRUE(image.Resize(20, 10));
    CPMISaveInfo options;
    const bool root = ::geteuid() == 0;
    for (const TPairWriter& w : PairWriters(doc.get(), image, options, Path("a.pmi"))) {
        SCOPED_TRACE(w.file);
        ASSERT_TRUE(w.save(Path(w.file)));
        const std::string native = (dir_ / w.file).string();
        ASSERT_EQ(::chmod(native.c_str(), 0640), 0);
        if (root) {
            ASSERT_EQ(::chown(native.c_str(), 4321, 4322), 0);
        }
        ASSERT_TRUE(w.save(Path(w.file)));
        struct stat st;
        ASSERT_EQ(::stat(native.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(st.st_uid, 4321u);
            EXPECT_EQ(st.st_gid, 4322u);
        }
    }
}

// ---- The preloaded failures ----------------------------------------------------------------------------

constexpr const char* kPairChildDir = "PIMOLA_PAIR_DIR";
using TShimArm = void (*)(long, int, double);
using TShimDisarm = long (*)();

struct TPairShim {
    TShimArm arm = reinterpret_cast<TShimArm>(dlsym(RTLD_DEFAULT, "pimola_shim_arm"));
    TShimDisarm disarm = reinterpret_cast<TShimDisarm>(dlsym(RTLD_DEFAULT, "pimola_shim_disarm"));
};

std::string PairEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

class PairKillChild : public PmpPairTest {
protected:
    void SetUp() override {
        if (PairEnv(kPairChildDir).empty()) GTEST_SKIP() << "run by PmpPairKillTest";
        dir_ = PairEnv(kPairChildDir);
    }
    void TearDown() override {}
};

// The child, with the shim preloaded. "count": how many calls the new save makes; "fail": each of them
// fails in turn, and the files are checked here; "abort": the process ends in call `at`.
TEST_F(PairKillChild, Run) {
    TPairShim shim;
    ASSERT_TRUE(shim.arm && shim.disarm) << "the shim is not preloaded";
    const TPairKind kind = static_cast<TPairKind>(std::atoi(PairEnv("PIMOLA_PAIR_KIND").c_str()));
    const std::string mode = PairEnv("PIMOLA_PAIR_MODE");
    if (mode == "abort") {
        shim.arm(std::atol(PairEnv("PIMOLA_PAIR_AT").c_str()), 1, std::atof(PairEnv("PIMOLA_PAIR_PARTIAL").c_str()));
        SaveGeneration(kind, 2);
        shim.disarm();
        return;
    }
    if (mode == "order") {
        const auto log = reinterpret_cast<const char* (*)()>(dlsym(RTLD_DEFAULT, "pimola_shim_log"));
        auto doc = Generation(1);
        CImage32 image;
        ASSERT_TRUE(image.Resize(20, 10));
        CPMISaveInfo options;
        std::ofstream out(dir_ / "order");
        for (const TPairWriter& w : PairWriters(doc.get(), image, options, Path("a.pmi"))) {
            shim.arm(0, 0, 0.0);
            const bool saved = w.save(Path(w.file));
            shim.disarm();
            out << w.file << " " << (saved ? log() : "failed") << "\n";
        }
        return;
    }
    if (mode == "space") {
        auto doc = NoisyDocument(2);
        CPMISaveInfo options;
        shim.arm(0, 0, 0.0);
        ASSERT_TRUE(SavePMPProject(doc.get(), Path("d.pmp"), options));
        shim.disarm();
        const auto peak = reinterpret_cast<long long (*)()>(dlsym(RTLD_DEFAULT, "pimola_shim_peak_bytes"));
        std::ofstream(dir_ / "peak") << peak();
        return;
    }
    shim.arm(0, 0, 0.0);
    ASSERT_TRUE(SaveGeneration(kind, 2));
    const long calls = shim.disarm();
    std::ofstream(dir_ / "calls") << calls;
    if (mode != "fail") return;
    int outcomes[2] = {0, 0};
    for (long at = 1; at <= calls; ++at) {
        SCOPED_TRACE("failing call " + std::to_string(at));
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename() != "calls") fs::remove_all(entry.path());
        ASSERT_TRUE(SaveGeneration(kind, 1));
        shim.arm(at, 0, 0.0);
        const bool saved = SaveGeneration(kind, 2);
        shim.disarm();
        const int g = OpenedGeneration(kind, 1, 2);
        if (saved) {
            EXPECT_EQ(g, 2) << "a save that reported success left the old document";
        }
        if (HasFailure()) return;
        ++outcomes[g == 2 ? 1 : 0];
        // The next save goes through and leaves no pieces.
        ASSERT_TRUE(SaveGeneration(kind, 2));
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_TRUE(entry.path().filename().string().find(".~") == std::string::npos) << entry.path() << " left";
    }
    std::ofstream(dir_ / "outcomes") << outcomes[0] << " " << outcomes[1];
}

class PmpPairKillTest : public PmpPairTest {
protected:
    // Runs the child test in a process of its own with the shim preloaded; its exit status.
    int RunChild(TPairKind kind, const std::string& mode, long at = 0, double partial = 0.0) {
        char self[] = "/proc/self/exe";
        char exe[4096] = {};
        const ssize_t n = ::readlink(self, exe, sizeof(exe) - 1);
        EXPECT_GT(n, 0);
        const std::string shim = (fs::path(std::string(exe, static_cast<size_t>(std::max<ssize_t>(n, 0)))).parent_path() /
                                  "libpimola_fail_shim.so")
                                     .string();
        EXPECT_TRUE(fs::exists(shim)) << shim;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("LD_PRELOAD=" + shim);
        env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
        env.push_back(std::string(kPairChildDir) + "=" + dir_.string());
        env.push_back("PIMOLA_PAIR_KIND=" + std::to_string(static_cast<int>(kind)));
        env.push_back("PIMOLA_PAIR_MODE=" + mode);
        env.push_back("PIMOLA_PAIR_AT=" + std::to_string(at));
        env.push_back("PIMOLA_PAIR_PARTIAL=" + std::to_string(partial));
        env.push_back("PIMOLA_SHIM_WATCH=" + dir_.string());
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string filter = "--gtest_filter=PairKillChild.Run";
        char* argv[] = {self, filter.data(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        if (mode != "fail") posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, self, &quiet, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    long Calls() {
        long calls = 0;
        std::ifstream(dir_ / "calls") >> calls;
        return calls;
    }
};

// Each call of each save fails in turn: the save reports it, and the files hold the old or the new
// document (the new one only once its description is in place).
TEST_F(PmpPairKillTest, EveryFailedCallLeavesTheOldOrTheNewDocument) {
    for (TPairKind kind : {kPairKindPmi, kPairKindAuto, kPairKindPmp}) {
        SCOPED_TRACE(kPairKindNames[kind]);
        ASSERT_EQ(RunChild(kind, "fail"), 0);
        int outcomes[2] = {-1, -1};
        std::ifstream(dir_ / "outcomes") >> outcomes[0] >> outcomes[1];
        std::printf("%s: %ld calls failed in turn: %d left the old document, %d the new one\n", kPairKindNames[kind],
                    Calls(), outcomes[0], outcomes[1]);
        EXPECT_GT(outcomes[0], 0);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    }
}

// Every save flushes its new file before the rename that puts it in place, and the folder after it; no
// rename puts an unflushed file in place.
TEST_F(PmpPairKillTest, SavesFlushTheFileBeforeTheRenameAndTheFolderAfter) {
    ASSERT_EQ(RunChild(kPairKindPmi, "order"), 0);
    std::ifstream in(dir_ / "order");
    std::string file, log;
    int writers = 0;
    while (in >> file >> log) {
        SCOPED_TRACE(file + " " + log);
        ++writers;
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log.substr(log.size() - 3), "SRD");
        bool flushed = false;
        for (char c : log) {
            if (c == 'W') flushed = false;
            if (c == 'S') flushed = true;
            if (c == 'R') {
                EXPECT_TRUE(flushed) << "a rename of an unflushed file";
            }
        }
    }
    EXPECT_EQ(writers, 8);
}

// A packed save needs about the new file's size of free space: the pieces it joins are given back to the
// file system as they are copied.
TEST_F(PmpPairKillTest, PackedSaveNeedsAboutOneFileOfSpace) {
    auto old = NoisyDocument(1);
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(old.get(), Path("d.pmp"), options));
    struct stat st;
    ASSERT_EQ(::stat((dir_ / "d.pmp").c_str(), &st), 0);
    const long long oldBytes = static_cast<long long>(st.st_blocks) * 512;
    ASSERT_EQ(RunChild(kPairKindPmp, "space"), 0);
    long long peak = 0;
    std::ifstream(dir_ / "peak") >> peak;
    ASSERT_EQ(::stat((dir_ / "d.pmp").c_str(), &st), 0);
    const long long newBytes = static_cast<long long>(st.st_blocks) * 512;
    std::printf("old file %lld bytes, new %lld, most the folder held during the save %lld\n", oldBytes, newBytes, peak);
    EXPECT_GT(newBytes, 12ll << 20);
    // The old file, the new one, and a few MiB in flight (the copy buffer, the description).
    EXPECT_LT(peak - oldBytes, newBytes + (4ll << 20));
}

// The process ends inside a call that changes a file (a write cut part-way): the calls of a save in
// turn (spread over at most `sampled` of them in the test command), then random moments.
// PIMOLA_PAIR_KILL_FULL=1 ends it in every call and at 200 random moments per kind.
TEST_F(PmpPairKillTest, KilledInAnyCallOpensAsTheOldOrTheNewDocument) {
    const bool full = !PairEnv("PIMOLA_PAIR_KILL_FULL").empty();
    const long sampled = full ? 1 << 20 : 8;
    const int randomMoments = full ? 200 : 4;
    CRandom random(0x5AFEu);
    for (TPairKind kind : {kPairKindPmi, kPairKindAuto, kPairKindPmp}) {
        SCOPED_TRACE(kPairKindNames[kind]);
        ASSERT_TRUE(SaveGeneration(kind, 1));
        ASSERT_EQ(RunChild(kind, "count"), 0);
        const long calls = Calls();
        ASSERT_GT(calls, 3);
        std::vector<std::pair<long, double>> moments;
        const long stride = std::max<long>(1, calls / sampled);
        for (long at = 1; at <= calls; at += stride) moments.emplace_back(at, 0.5);
        moments.emplace_back(calls, 0.5);
        for (int k = 0; k < randomMoments; ++k)
            moments.emplace_back(1 + static_cast<long>(random.Next() % static_cast<uint32_t>(calls)),
                                 static_cast<double>(random.Next() % 1000) / 1000.0);
        int outcomes[2] = {0, 0};
        for (const auto& [at, partial] : moments) {
            SCOPED_TRACE("ended in call " + std::to_string(at) + " of " + std::to_string(calls));
            for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
            ASSERT_TRUE(SaveGeneration(kind, 1));
            EXPECT_EQ(RunChild(kind, "abort", at, partial), 77);
            const int g = OpenedGeneration(kind, 1, 2);
            if (HasFailure()) return;
            ++outcomes[g == 2 ? 1 : 0];
        }
        std::printf("%s: ended %zu times over its %ld calls: %d opened as the old document, %d as the new one\n",
                    kPairKindNames[kind], moments.size(), calls, outcomes[0], outcomes[1]);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    }
}

}  // namespace
}  // namespace vuvo::pmptest
