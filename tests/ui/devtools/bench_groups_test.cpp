// The bench's groups without the window: the start-up lines, the line format, each group's labels in order,
// what the production and bench variants drew against each other, the stroke routines and the stroke
// group, and the view groups' refusals and the switches they put back.
#include "ui/devtools/bench_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

// Qt's slots keyword (the windows' precompiled header) would eat the merged image's member of that name.
#pragma push_macro("slots")
#undef slots
#include "engine/composite/merged.h"
#pragma pop_macro("slots")
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/bench.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "ui/devtools/bench_timing.h"
#include "ui/devtools/mobile.h"
#include "view/view.h"

namespace vuvo {
namespace {

// What a group handed out: its entries, the labels of its drawn steps with their digests, and the pumps.
struct BenchRecord {
    std::vector<std::string> lines;
    // Keyed by label, so a label drawn twice keeps only its latest digest.
    std::map<std::string, uint64_t> drawn;
    int pumps = 0;
    // The callbacks hold this record's address: the record must stay in place and outlive the
    // sink, which declaring it first ensures.
    TDevBenchSink Sink() {
        TDevBenchSink sink;
        sink.line = [this](const std::string& s) { lines.push_back(s); };
        sink.pump = [this] { ++pumps; };
        sink.drawn = [this](const std::string& label, uint64_t digest) { drawn[label] = digest; };
        return sink;
    }
    // The entries with each result line's milliseconds cut off; a line not in the format stays whole.
    std::vector<std::string> Labels() const {
        // The minus sign is optional because times print as signed 32-bit numbers; "Rot: -1 ms" is
        // cut to its label, with the colon and space kept.
        static const std::regex result("^(.*: )-?[0-9]+ ms$");
        std::vector<std::string> labels;
        std::smatch m;
        for (const std::string& line : lines) labels.push_back(std::regex_match(line, m, result) ? m[1].str() : line);
        return labels;
    }
};

TEST(BenchGroups, StartUpLinesWithAndWithoutTheMemoryStatus) {
    TMemoryStatus memory;
    memory.totalPhys = uint64_t{16} << 30;
    // Half a MiB on top of 3 GiB: 3072.5 must print as 3072, since the figures are cut to whole
    // MiB.
    memory.availPhys = (uint64_t{3} << 30) + (uint64_t{1} << 19);
    memory.totalVirtual = uint64_t{20} << 30;
    memory.availVirtual = uint64_t{5} << 20;
    EXPECT_EQ(DevBenchStartLines(15, 96, &memory),
              (std::vector<std::string>{"15 Processor(s)", "96 ppi", "", "TotalPhys: 16384 MB", "AvailPhys: 3072 MB",
                                        "TotalVirtual: 20480 MB", "AvailVirtual: 5 MB"}));
    // A null status ends the list after the blank line.
    EXPECT_EQ(DevBenchStartLines(1, 120, nullptr), (std::vector<std::string>{"1 Processor(s)", "120 ppi", ""}));
}

TEST(BenchGroups, ResultLineIsLabelSignedLowMillisecondsAndMs) {
    // Only the low 32 bits count, read as signed: 2^32 + 7 prints 7, all ones prints -1 and
    // 0x80000000 prints the lowest int.
    const struct {
        uint64_t ms;
        const char* line;
    } cases[] = {{0, "Rot: 0 ms"}, {1234, "Rot: 1234 ms"}, {0xFFFFFFFFull, "Rot: -1 ms"},
                 {(uint64_t{1} << 32) + 7, "Rot: 7 ms"}, {0x80000000ull, "Rot: -2147483648 ms"}};
    for (const auto& c : cases) EXPECT_EQ(DevBenchLine("Rot: ", c.ms), c.line);
}

TEST(BenchGroups, EachGroupPrintsItsLabelsInOrder) {
    // DevBenchLine is both the line formatter and the Line group. std::function cannot choose
    // between overloads, so that entry casts to the group's signature.
    const struct {
        const char* name;
        std::function<void(TDevBenchSink&, const TDevBenchSize&)> run;
        std::vector<std::string> labels;
    } cases[] = {
        {"Fill 1", DevBenchFill1, {"Fill Once: ", "Fill Pixels: "}},
        {"Fill 8", DevBenchFill8, {"Fill Once: ", "Fill Pixels: "}},
        {"Mipmap", DevBenchMipmap,
         {"Mipmap 32: ", "Mipmap 32 (Bst): ", "Mipmap 8: ", "Mipmap 32 (Part): ", "Mipmap 8 (Part): "}},
        {"Circle", DevBenchCircle,
         {"Circle 32 (AA): ", "Circle 32 (NA): ", "Circle 32 (AB): ", "Circle 32 (AB/MT): ", "AB Tbl: ",
          "Circle 32 (Fast): ", "", "Circle 8: ", "Circle 8 (MT): ", "Circle 8 (Test): ", "Circle 8 (Abo): ",
          "Circle 8 (Test/Abo): ", "Circle 8 (Test Fade): ", "Circle 8 (Fast Abo): ", "Circle 8 (Fast): ", "",
          "Circle 1: ", "Circle 1 (Fast): ", "Circle 1 (MT): "}},
        {"Rot", DevBenchRot, {"Rot (NA): ", "Rot: ", "Rot MT: "}},
        {"Alloc", DevBenchAlloc, {"Alloc T: ", "Alloc T (NC): ", "Alloc P (Pixel): ", "Alloc P (Fill): "}},
        {"Line", static_cast<void (*)(TDevBenchSink&, const TDevBenchSize&)>(DevBenchLine),
         {"Line T: ", "Line P: ", "Line T (A): ", "Line P (A): "}},
    };
    for (const auto& c : cases) {
        BenchRecord record;
        TDevBenchSink sink = record.Sink();
        c.run(sink, TDevBenchSize::Quick());
        EXPECT_EQ(record.Labels(), c.labels) << c.name;
        EXPECT_EQ(record.pumps, 0) << c.name << " adds its lines without letting the window paint";
    }
}

TEST(BenchGroups, ProductionAndBenchVariantsDrawTheSamePixels) {
    BenchRecord circle, rot, line, fill, alloc;
    // The pair's second member is a plain function pointer, and its type alone picks the group
    // overload of DevBenchLine. Each group runs once and its digests are compared afterwards.
    for (auto [record, run] : std::vector<std::pair<BenchRecord*, void (*)(TDevBenchSink&, const TDevBenchSize&)>>{
             {&circle, DevBenchCircle}, {&rot, DevBenchRot}, {&line, DevBenchLine}, {&fill, DevBenchFill8},
             {&alloc, DevBenchAlloc}}) {
        TDevBenchSink sink = record->Sink();
        run(sink, TDevBenchSize::Quick());
    }
    // The rows expected to differ guard the ones expected to match: a digest that ignored the
    // pixels, or steps that drew nothing, would pass every equal row but fail these.
    const struct {
        BenchRecord* record;
        const char* a;
        const char* b;
        bool equal;
    } pairs[] = {
        {&circle, "Circle 8: ", "Circle 8 (Test): ", true},
        {&circle, "Circle 8: ", "Circle 8 (MT): ", true},
        {&circle, "Circle 8 (Abo): ", "Circle 8 (Test/Abo): ", true},
        {&circle, "Circle 32 (AB): ", "Circle 32 (AB/MT): ", true},
        {&circle, "Circle 1: ", "Circle 1 (MT): ", true},
        {&circle, "Circle 8: ", "Circle 8 (Abo): ", false},
        {&circle, "Circle 32 (AA): ", "Circle 32 (NA): ", false},
        {&rot, "Rot: ", "Rot MT: ", true},
        {&rot, "Rot: ", "Rot (NA): ", false},
        {&line, "Line T: ", "Line P: ", true},
        {&fill, "Fill Once: ", "Fill Pixels: ", true},
        {&alloc, "Alloc T: ", "Alloc T (NC): ", true},
    };
    for (const auto& p : pairs) {
        // operator[] on a map inserts 0 for a missing label, so two missing labels would compare
        // as equal. The count check stops the test before that.
        ASSERT_TRUE(p.record->drawn.count(p.a) && p.record->drawn.count(p.b)) << p.a << p.b;
        EXPECT_EQ(p.record->drawn[p.a] == p.record->drawn[p.b], p.equal) << p.a << " against " << p.b;
    }
}

TEST(BenchGroups, SetStrokeRunsThreeQuartersOfACircle) {
    // Starts with a point in the list, so a count of 0 or below has to empty it and not merely add
    // nothing.
    CPointList points{CVector2<double>(1.0, 2.0)};
    DevBenchSetStroke(&points, 0);
    EXPECT_TRUE(points.empty());
    DevBenchSetStroke(&points, -3);
    EXPECT_TRUE(points.empty());
    DevBenchSetStroke(&points, 4);
    ASSERT_EQ(points.size(), 4u);
    // Three quarters of a turn is 3 pi / 2, split into 4 steps of 3 pi / 8. The last point stands
    // at 9 pi / 8, one step short of the end.
    const double angles[] = {0.0, 3 * std::numbers::pi / 8, 3 * std::numbers::pi / 4, 9 * std::numbers::pi / 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(points[i].x, 1500 + 1200 * std::sin(angles[i]), 1e-9);
        EXPECT_NEAR(points[i].y, 1500 + 1200 * std::cos(angles[i]), 1e-9);
    }
    // sin goes to x and cos to y, so the path starts at (1500, 2700), straight below the centre.
    EXPECT_NEAR(points[0].y, 2700.0, 1e-9);
}

TEST(BenchGroups, DrawStrokeZeroesTheBrushCountersAndReplaysOneDrag) {
    // The tool is shared by the whole program, so a setting left by another test would change what
    // the drag does.
    DidudTool() = CDidudTool{};
    CDidudMobile m;
    m.OnResize(600, 600);
    m.CanvasNew(3000, 3000, 600);
    m.View()->SetViewCenter(1500.0, 1500.0);
    // Non-zero counters make the reset visible. The stroke with no points must still clear them,
    // while leaving no undo step.
    DidudBench().total[0] = 77;
    DidudBench().total[2] = 5;
    const uint64_t blank = DevBenchDigest(m.Engine()->LayerAt(0)->image32);
    DevBenchDrawStroke(nullptr, m, {});
    EXPECT_EQ(DidudBench().Ms(0), 0);
    EXPECT_EQ(DidudBench().Ms(2), 0);
    EXPECT_FALSE(m.CanUndo());

    CPointList points;
    DevBenchSetStroke(&points, 5);
    DevBenchDrawStroke(nullptr, m, points);
    // Five points form a single drag, hence one undo entry. The assertion also guards the
    // dereference below.
    ASSERT_EQ(m.History()->Count(), 1);
    EXPECT_EQ(m.History()->NextUndo()->label, "Brush");
    EXPECT_NE(DevBenchDigest(m.Engine()->LayerAt(0)->image32), blank);

    DevBenchDrawStroke(nullptr, m, {CVector2<double>(700.0, 700.0)});  // a press and a release in one place
    EXPECT_EQ(m.History()->Count(), 2);
}

TEST(BenchGroups, StrokeGroupPaintsEveryTestAndShowsEachLineAtOnce) {
    DidudTool() = CDidudTool{};
    BenchRecord record;
    TDevBenchSink sink = record.Sink();
    DevBenchStroke(sink, nullptr, TDevBenchSize::Quick());
    std::vector<std::string> labels = record.Labels();
    // The three numbers of a stage line can vary from run to run and are not in the ms format, so
    // Labels leaves them whole and they are replaced by a fixed word here.
    const std::regex stage("^[0-9]+,[0-9]+,[0-9]+$");
    for (std::string& label : labels)
        if (std::regex_match(label, stage)) label = "stage";
    EXPECT_EQ(labels, (std::vector<std::string>{"Stroke (Pen): ", "Stroke (Pen/NC): ", "Stroke (Air): ", "",
                                                "UI Stroke (R 500): ", "stage", "UI Stroke (R 100): ",
                                                "UI Stroke (R 500 / 50%): ", "stage", "UI Stroke (R 500 / 33%): ",
                                                "stage", "", "UI Stroke (1bpp / 33%): ",
                                                "UI Stroke (1bpp / 33% / S): "}));
    // One pump for each line, the blank and stage lines included.
    EXPECT_EQ(record.pumps, static_cast<int>(record.lines.size()));
    // A step that draws nothing gives the digest of an empty image. The one-bit tests need a blank
    // of their own type, picked by 1bpp in the label.
    CImageTile32 blank32;
    blank32.Resize(3000, 3000);
    CImageTile1 blank1;
    blank1.Resize(3000, 3000);
    for (const auto& [label, digest] : record.drawn) {
        const bool oneBit = label.find("1bpp") != std::string::npos;
        EXPECT_NE(digest, oneBit ? DevBenchDigest(blank1) : DevBenchDigest(blank32)) << label << " drew nothing";
    }
    // Of the 14 lines, 2 are blank and 3 are stage lines, which leaves 9 with a drawing.
    EXPECT_EQ(record.drawn.size(), 9u);
}

TEST(BenchGroups, ViewGroupsWithoutADocumentSayNoActiveChild) {
    for (auto group : {DevBenchUpdateViewM, DevBenchUpdateViewSC, DevBenchUV}) {
        BenchRecord record;
        TDevBenchSink sink = record.Sink();
        group(sink, TDevBenchDocument{});
        // DevBenchUV returns without a word, where the other two report the lack of a document.
        if (group == DevBenchUV)
            EXPECT_TRUE(record.lines.empty());
        else
            EXPECT_EQ(record.lines, std::vector<std::string>{"No Active Child"});
    }
}

TEST(BenchGroups, UpdateViewScRefusesVectorObjects) {
    CDidudMobile m;
    m.OnResize(200, 200);
    int index = -1;
    CDidudLayer* layer = m.Engine()->AddLayerVector(&index, false);
    ASSERT_NE(m.Engine()->AddVector(layer, 0), nullptr);
    // Checked first, so that the refusal below can be put down to a visible vector object.
    ASSERT_GT(m.Engine()->VisibleVectorObjectNum(), 0);
    BenchRecord record;
    TDevBenchSink sink = record.Sink();
    DevBenchUpdateViewSC(sink, {m.Engine(), m.View(), nullptr});
    EXPECT_EQ(record.lines, std::vector<std::string>{"Bad Test Data"});
}

TEST(BenchGroups, ViewGroupsPrintTheirRedrawsAndPutTheSwitchesBack) {
    // All four combinations are tried, since a group that put back a fixed true or false would
    // pass with some of them.
    for (const bool multiThread : {false, true}) {
        for (const bool scrollCache : {false, true}) {
            CDidudMobile m;
            m.OnResize(320, 240);
            m.CanvasNew(400, 300, 600);
            CDidudSystem& system = *m.System();
            system.multiThread = multiThread;
            // The setting lives in two places, the system's viewCache and the view's
            // scrollCacheEnabled; both start equal and both are checked after the run.
            system.viewCache = scrollCache;
            m.View()->scrollCacheEnabled = scrollCache;
            const TDevBenchDocument doc{m.Engine(), m.View(), nullptr};

            BenchRecord sc;
            TDevBenchSink scSink = sc.Sink();
            DevBenchUpdateViewSC(scSink, doc);
            // The same four redraws are expected twice, first under the single-thread heading and
            // then, after a blank line, under the multi-thread one.
            const std::vector<std::string> uv = {"No SC: ", "SC: ", "SC: ", "SC Disabled: "};
            std::vector<std::string> expected = {"Single Thread"};
            expected.insert(expected.end(), uv.begin(), uv.end());
            expected.push_back("");
            expected.push_back("Multi Thread");
            expected.insert(expected.end(), uv.begin(), uv.end());
            EXPECT_EQ(sc.Labels(), expected);
            EXPECT_EQ(system.multiThread, multiThread);
            // The user's scroll-cache setting comes back as it was, also when it was off.
            EXPECT_EQ(system.viewCache, scrollCache);
            EXPECT_EQ(m.View()->scrollCacheEnabled, scrollCache);

            BenchRecord mm;
            TDevBenchSink mSink = mm.Sink();
            // Switched off beforehand, so a group that simply left the merged image enabled at the
            // end would be caught.
            m.Engine()->Merged()->enabled = false;
            DevBenchUpdateViewM(mSink, doc);
            EXPECT_EQ(mm.Labels(), (std::vector<std::string>{"merged: ", "no cache: ", "cached: ", "no cache (MT): ",
                                                             "cached (MT): "}));
            EXPECT_EQ(system.multiThread, multiThread);
            EXPECT_FALSE(m.Engine()->Merged()->enabled);
            EXPECT_EQ(mm.pumps + sc.pumps, 0);
        }
    }
}

}  // namespace
}  // namespace vuvo
