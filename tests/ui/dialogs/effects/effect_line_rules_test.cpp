// The effect-line dialogs' rules: the line record from the control positions, the width label, the centre
// they open on, the quick mode and settle rule, and the commit per layer kind with its seed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "core/pixel/pixel.h"
#include "engine/undo/undo.h"
#include "platform/random.h"
#include "platform/threads.h"
#include "tests/support/small_doc.h"
#include "toolkit/testing/driver.h"
#include "ui/dialogs/effects/effect_line_rules.h"

namespace vuvo {
namespace {

// Feeds tables of control positions, texts and times to the plain rule functions, then commits
// real lines to a small document. Integer positions become a line record through EffectLineRecord,
// the record rasterises into 8-bit coverage, and EffectLinesCommit carries that coverage to the
// layer and the undo list. The commit tests share one document, undo list and set of positions,
// and each adds its layer and binds the undo list before committing. Random lines depend on a
// seed, so byte comparisons hold only between runs with equal seeds.
TEST(EffectLineRules, RecordFromThePositions) {
    TEffectLinePositions p;
    p.length = 100;
    p.width = 4;
    p.density = 1;
    p.lengthRandom = 0;
    p.densityRandom = 100;
    p.widthRandom = 50;
    p.waveNum = 1024;
    p.wavePower = 50;
    p.wavePhase = 25;
    p.antiAlias = false;
    p.aspect = -100;
    p.outside = false;
    p.center = 0;
    p.offsetRandom = 100;
    CFilterLine line;
    EffectLineRecord(p, &line);
    EXPECT_DOUBLE_EQ(line.length, 1.0);
    EXPECT_DOUBLE_EQ(line.width, 1.0) << "a quarter of the position";
    // Percent positions are divided by 100, so 1 gives 0.01 and the signed aspect of -100 gives
    // -1.0. The wave count is a plain number and passes unscaled.
    EXPECT_DOUBLE_EQ(line.density, 0.01);
    EXPECT_DOUBLE_EQ(line.lengthRandom, 0.0);
    EXPECT_DOUBLE_EQ(line.densityRandom, 1.0);
    EXPECT_DOUBLE_EQ(line.widthRandom, 0.5);
    EXPECT_EQ(line.waveCount, 1024);
    EXPECT_DOUBLE_EQ(line.wavePower, 0.5);
    EXPECT_DOUBLE_EQ(line.wavePhase, 0.25);
    EXPECT_FALSE(line.antiAlias);
    EXPECT_DOUBLE_EQ(line.aspect, -1.0);
    CFilterUni uni;
    EffectLineRecord(p, &uni);
    EXPECT_DOUBLE_EQ(uni.width, 1.0);
    EXPECT_FALSE(uni.outside);
    // The single outside position sets two opposite flags in this record, so false must also turn
    // inside on.
    EXPECT_TRUE(uni.inside);
    EXPECT_DOUBLE_EQ(uni.center, 0.0);
    EXPECT_DOUBLE_EQ(uni.offsetRandom, 1.0);
    // The designed positions give the generators' own defaults where they share them.
    CFilterLine defaults;
    EffectLineRecord(TEffectLinePositions{}, &defaults);
    EXPECT_DOUBLE_EQ(defaults.length, 0.5);
    // The quarter rule again: 8.25 comes from a default width position of 33.
    EXPECT_DOUBLE_EQ(defaults.width, 8.25);
    EXPECT_DOUBLE_EQ(defaults.wavePower, 0.1);
    EXPECT_DOUBLE_EQ(defaults.aspect, 0.0);
}

TEST(EffectLineRules, SpeedLinesAngleNeedleAndPresets) {
    struct Angle {
        const char16_t* text;
        double degrees;
    };
    // Blanks around the number are accepted and 400 is not wrapped into one turn. A fraction,
    // letters, an empty text or a number too large for a 32-bit int gives 0.
    for (const Angle& c : {Angle{u"90", 90}, Angle{u"-135", -135}, Angle{u" 45 ", 45}, Angle{u"400", 400},
                           Angle{u"12.5", 0}, Angle{u"abc", 0}, Angle{u"", 0}, Angle{u"99999999999", 0}}) {
        EXPECT_DOUBLE_EQ(EffectRyusenAngle(c.text), Rad(c.degrees)) << driver::Utf8(c.text);
    }
    struct Needle {
        int x, y, degrees;
    };
    // The 200 x 293 box's centre is (100, 146); y points down.
    for (const Needle& c : {Needle{150, 146, 0}, Needle{100, 200, 90}, Needle{100, 100, -90}, Needle{10, 146, 180},
                            Needle{150, 196, 45}}) {
        // The angle is that of the offset from the centre: (150, 196) is 50 right and 50 down, so
        // 45. Straight left must come out as 180, not -180.
        EXPECT_EQ(EffectNeedleDegrees(c.x, c.y, 200, 293), c.degrees) << c.x << "," << c.y;
    }
    const TEffectRyusenPreset line = EffectRyusenPreset(1);
    EXPECT_EQ(line.positions.length, 100);
    EXPECT_EQ(line.positions.width, 25);
    EXPECT_EQ(line.positions.lengthRandom, 0);
    EXPECT_EQ(line.positions.densityRandom, 0);
    EXPECT_FALSE(line.positions.taper);
    EXPECT_EQ(std::u16string(line.angle), u"0");
    const TEffectRyusenPreset standard = EffectRyusenPreset(0);
    EXPECT_EQ(standard.positions.length, 75);
    EXPECT_EQ(standard.positions.lengthRandom, 20);
    EXPECT_TRUE(standard.positions.taper);
    EXPECT_EQ(std::u16string(standard.angle), u"90");
    // The speed lines carry no waves whatever the positions say.
    TEffectLinePositions waved;
    // Seven waves are asked for so that the zero count below can't come from the positions.
    waved.waveNum = 7;
    waved.taper = false;
    CFilterRyusen record;
    EffectLineRecord(waved, 0.5, &record);
    EXPECT_EQ(record.waveCount, 0);
    // Only the count is dropped; the wave power still follows its default position.
    EXPECT_DOUBLE_EQ(record.wavePower, 0.1);
    EXPECT_FALSE(record.taper);
    // The angle argument goes into the record as given, without a conversion from degrees.
    EXPECT_DOUBLE_EQ(record.angle, 0.5);
}

TEST(EffectLineRules, WidthLabelInPixelsAndMillimetres) {
    struct Case {
        int position, dpi;
        const char16_t* text;
    };
    // Pixels are half the position and millimetres are pixels * 25.4 / dpi: 33 gives 16.50 px, and
    // 16.5 * 25.4 / 600 = 0.6985 shows as 0.70. A dpi of 0 gives the same text as 600 instead of
    // dividing by zero.
    for (const Case& c : {Case{33, 600, u"16.50 px / 0.70 mm"}, Case{33, 0, u"16.50 px / 0.70 mm"},
                          Case{100, 300, u"50.00 px / 4.23 mm"}, Case{4, 72, u"2.00 px / 0.71 mm"}}) {
        EXPECT_EQ(EffectLineWidthText(c.position, c.dpi), c.text) << c.position << " at " << c.dpi;
    }
}

TEST(EffectLineRules, CentreOfTheSelectionOrTheCanvas) {
    // Odd sizes show the rounding: 101 / 2 and 51 / 2 drop the half and give 50 and 25.
    fixture::CSmallDoc doc(101, 51);
    double cx = -1, cy = -1;
    EffectLineCentre(doc.doc, &cx, &cy);
    EXPECT_EQ(cx, 50);
    EXPECT_EQ(cy, 25);
    CDidudSelect* s = doc.doc.ActiveSelect();
    ASSERT_NE(s, nullptr);
    // A mask whose tiles are all unallocated is no selection.
    s->mask.Fill(Bpp8(0));
    EffectLineCentre(doc.doc, &cx, &cy);
    EXPECT_EQ(cx, 50);
    // Both end columns are painted, so 10 to 29 is 20 pixels wide, and rows 40 to 49 make 10.
    for (int y = 40; y < 50; ++y) s->mask.DrawXLine(10, 29, y, Bpp8(255), 255);
    NRECT bounds;
    ASSERT_TRUE(EffectSelectionBounds(doc.doc, &bounds));
    EXPECT_EQ(bounds, NRECT(10, 40, 20, 10));
    EffectLineCentre(doc.doc, &cx, &cy);
    // The centre is the corner plus half the size: 10 + 20 / 2 = 20 and 40 + 10 / 2 = 45.
    EXPECT_EQ(cx, 20);
    EXPECT_EQ(cy, 45);
}

TEST(EffectLineRules, QuickModeAndSettling) {
    // The limit itself is not quick; the mode starts one above 150.
    EXPECT_FALSE(EffectQuickMode(true, 150));
    EXPECT_TRUE(EffectQuickMode(true, 151));
    EXPECT_FALSE(EffectQuickMode(false, 900)) << "a full preview is never quick";
    struct Settle {
        bool changed;
        uint32_t now, last;
        bool due;
    };
    // A change is due once more than 800 ticks have passed: 1800 - 1000 is exactly 800 and still
    // waits. The last row crosses the wrap of the 32-bit counter, where unsigned subtraction gives
    // 500 + 512 = 1012.
    for (const Settle& c : {Settle{true, 1800, 1000, false}, Settle{true, 1801, 1000, true},
                            Settle{false, 9000, 1000, false}, Settle{true, 500, 0xFFFFFE00u, true}}) {
        EXPECT_EQ(EffectSettleDue(c.changed, c.now, c.last), c.due) << c.now << " after " << c.last;
    }
    EXPECT_FALSE(EffectWaveControlsEnabled(0));
    EXPECT_TRUE(EffectWaveControlsEnabled(1));
}

class EffectLineCommit : public testing::Test {
protected:
    // The default radial lines about the canvas centre.
    TEffectRasterise Lines() {
        // Captures the fixture, so positions are read when the lines are drawn, not when the
        // function is made. The result must not outlive the test.
        return [this](CImageTile8& coverage, NRECT* rect) {
            CFilterLine line;
            EffectLineRecord(positions, &line);
            line.Rasterlize(coverage, rect, 1.0, 100, 75, Bpp8(255));
        };
    }
    CDidudLayer* Layer(int32_t type) {
        CDidudLayer* layer = doc.Add(type);
        // EffectLinesCommit is given no layer, so the new one has to be made the current one
        // first.
        doc.doc.layers.current = doc.doc.layers.count - 1;
        return layer;
    }
    // Flattens the pixels row by row, a 32-bit pixel as four bytes with the lowest first. Every
    // type other than 32 and 8 bit is read from image1, so a vector layer must not be passed.
    static std::vector<uint8_t> Bytes(const CDidudLayer& layer, int w, int h) {
        std::vector<uint8_t> out;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (layer.type == kLayer32) {
                    const uint32_t c = layer.image32.PixelGet(x, y).c;
                    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(c >> (8 * i)));
                } else if (layer.type == kLayer8) {
                    out.push_back(layer.image8.PixelGet(x, y).c);
                } else {
                    out.push_back(layer.image1.PixelGet(x, y).c);
                }
            }
        }
        return out;
    }
    // The size belongs with the centre (100, 75) in Lines() and the 200 x 150 that the tests read
    // back.
    fixture::CSmallDoc doc{200, 150};
    CDidudUndo undo;
    TEffectLinePositions positions;
};

TEST_F(EffectLineCommit, EachRasterLayerKindTakesTheLinesWithOneStep) {
    struct Case {
        int32_t type;
        bool drawn;
    };
    for (const Case& c : {Case{kLayer32, true}, Case{kLayer8, true}, Case{kLayer1, true}, Case{kLayerVector, false}}) {
        SCOPED_TRACE(c.type);
        CDidudLayer* layer = Layer(c.type);
        undo.Bind(&doc.doc);
        // Counted after the layer is added and the list bound, so the difference is the commit's
        // own step.
        const int steps = undo.Count();
        const NRECT changed =
            EffectLinesCommit(doc.doc, undo, nullptr, TBpp32{0xFF000000u}, 1234, "Filter (Line)", Lines());
        EXPECT_EQ(!changed.IsNull(), c.drawn);
        EXPECT_EQ(undo.Count(), steps + (c.drawn ? 1 : 0));
        // A vector layer gets a null rectangle and no undo step, so there is no label or raster to
        // look at.
        if (!c.drawn) continue;
        EXPECT_EQ(undo.NextUndo()->label, "Filter (Line)");
        const std::vector<uint8_t> bytes = Bytes(*layer, 200, 150);
        const std::vector<uint8_t> blank(bytes.size(), 0);
        EXPECT_NE(bytes, blank) << "the lines reached the layer";
    }
}

// One seed gives the same lines, whichever thread rasterises; another seed gives others.
TEST_F(EffectLineCommit, TheSeedDecidesTheLinesOnAnyThread) {
    CDidudLayer* layer = Layer(kLayer8);
    undo.Bind(&doc.doc);
    const auto commit = [&](uint32_t seed) {
        // Without clearing, the lines of the previous seed would stay under the new ones and the
        // comparison would mix both.
        layer->image8.Clear();
        EffectLinesCommit(doc.doc, undo, nullptr, TBpp32{0xFF000000u}, seed, "Filter (Line)", Lines());
        return Bytes(*layer, 200, 150);
    };
    const std::vector<uint8_t> first = commit(77);
    srand(5);  // whatever the thread's generator held before
    EXPECT_EQ(commit(77), first);
    EXPECT_NE(commit(78), first) << "new random numbers draw other lines";
    // The preview's coverage made on a worker of the pool with the same seed matches the commit's.
    CImageTile8 pooled, here;
    ASSERT_TRUE(pooled.Resize(200, 150));
    ASSERT_TRUE(here.Resize(200, 150));
    RunWorkers(2, [&](int index) {
        // One worker does the drawing, so pooled has a single writer.
        if (index != 1) return;
        // The seed is set on the thread that draws, directly before drawing; rasterising does not
        // seed by itself here, unlike the commit.
        srand(77);
        NRECT rect(0, 0, 200, 150);
        Lines()(pooled, &rect);
    });
    srand(77);
    NRECT rect(0, 0, 200, 150);
    Lines()(here, &rect);
    bool same = true;
    // Stops at the first difference and reports once, instead of up to 30,000 times.
    for (int y = 0; y < 150 && same; ++y)
        for (int x = 0; x < 200 && same; ++x) same = pooled.PixelGet(x, y).c == here.PixelGet(x, y).c;
    EXPECT_TRUE(same);
}

}  // namespace
}  // namespace vuvo
