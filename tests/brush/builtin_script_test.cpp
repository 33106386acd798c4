// The built-in scripts: each declares what its brush lists and draws a stroke that follows its description.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/brush/script_fixture.h"

namespace vuvo::test {
namespace {

// One row holds what a script must leave behind: the brush fields after SetParam, and the mode the
// engine reports after InitLua. The drawing test reuses the rows only for their file names.
struct Declared {
    const char* file;
    int count;
    double size;
    double ratio;
    bool useBase;
    int mode;
};

// The row count is compared with BuiltinBrushScripts().size(), so adding a built-in script also
// needs a row here.
const Declared kBuiltins[] = {
    {"bichu.bs", 1, 50, 1.0, false, 1},     {"fluffy.bs", 1, 20, 0.2, false, 1},
    {"kakeami.bs", 0, 50, 0.8, false, 1},   {"marker.bs", 2, 10, 0.0, false, 1},
    {"osage.bs", 1, 20, 0.5, false, 0},     {"polka-dot.bs", 2, 10, 0.0, false, 0},
    {"symm_rot.bs", 2, 10, 0.0, true, 1},   {"symm_rot2.bs", 2, 10, 0.0, true, 1},
    {"symm_x.bs", 1, 10, 0.0, true, 1},     {"thorn.bs", 3, 50, 0.5, false, 0},
};

TEST(BuiltinScripts, AllTenAreCarriedAndDeclareTheirBrushes) {
    ASSERT_EQ(BuiltinBrushScripts().size(), std::size(kBuiltins));
    ScriptFolder folder;
    for (const Declared& d : kBuiltins) {
        // A fresh brush per row keeps one script's declarations from showing up in the next row's
        // checks.
        CBrushInfo b;
        b.SetType(btProgram);
        b.scriptFile = DecodeUtf8(d.file, false);
        EXPECT_EQ(CBrushScript::SetParam(&b, true), "") << d.file;
        EXPECT_EQ(b.prop.count, d.count) << d.file;
        EXPECT_EQ(b.size, d.size) << d.file;
        // The doubles are compared exactly, with no tolerance, so 0.2 must arrive as the same
        // double as the literal.
        EXPECT_EQ(b.minR, d.ratio) << d.file;
        EXPECT_EQ(b.useBase, d.useBase) << d.file;
        CDidudBrush engine;
        CBrushStroke stroke;
        stroke.SetInfo(&b);
        EXPECT_TRUE(engine.ScriptHost().CheckProgram(&stroke)) << d.file << engine.ScriptHost().Error();
        engine.ScriptHost().InitLua(&stroke);
        // The mode is read last, once CheckProgram and InitLua have run for this stroke on this
        // engine.
        EXPECT_EQ(engine.BrushScriptMode(), d.mode) << d.file;
    }
}

TEST(BuiltinScripts, EveryScriptDrawsAlongTheStroke) {
    ScriptFolder folder;
    for (const Declared& d : kBuiltins) {
        BrushDoc doc(400, 200);
        doc.brush.SetType(btProgram);
        doc.brush.scriptFile = DecodeUtf8(d.file, false);
        CBrushScript::SetParam(&doc.brush, true);
        // Set after SetParam, which writes the script's own size into the brush, 50 for bichu.bs
        // for example.
        doc.brush.size = 30;
        doc.brush.pressWidth = false;
        doc.engine.ScriptHost().SetBase(-1, -1);
        // Thirty points over 280 pixels lie about 9.7 apart.
        doc.Stroke(btProgram, 30, Line({60, 60}, {340, 60}, 30));
        NRECT box;
        const int n = CountOpaque(doc.layer32, &box);
        EXPECT_GT(n, 100) << d.file;
        EXPECT_TRUE(doc.engine.ScriptHost().Error().empty()) << d.file << doc.engine.ScriptHost().Error();
        // The marks follow the stroke from its start to its end.
        EXPECT_LT(box.x, 80) << d.file;
        // Both bounds are one-sided: marks may start up to 20 pixels late and stop 60 short of x =
        // 340, and scatter beyond either end passes.
        EXPECT_GT(box.x + box.w, 280) << d.file;
    }
}

TEST(BuiltinScripts, SymmetryMirrorsAboutTheBasePoint) {
    ScriptFolder folder;
    BrushDoc doc(200, 120);
    doc.brush.SetType(btProgram);
    doc.brush.scriptFile = u"symm_x.bs";
    CBrushScript::SetParam(&doc.brush, true);
    doc.engine.ScriptHost().SetBase(100, 0);
    doc.Stroke(btProgram, 8, Line({20, 30}, {60, 90}, 10));
    int pairs = 0, single = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 100; ++x) {
            // Pixel x has its centre at x + 0.5, which mirrors about 100 to 199.5 - x, the centre
            // of pixel 199 - x. Scanning only the left half visits each pair once.
            const bool a = doc.layer32.PixelGet(x, y).A() > 128, b = doc.layer32.PixelGet(199 - x, y).A() > 128;
            pairs += a && b;
            single += a != b;
        }
    EXPECT_GT(pairs, 50);
    // Some mismatch is allowed at the edges. The division is integral: with 51 pairs the limit is
    // 10, so at most 9 unmatched pixels pass.
    EXPECT_LT(single, pairs / 5);
}

TEST(BuiltinScripts, RotationalSymmetryRepeatsTheDiscNTimes) {
    ScriptFolder folder;
    BrushDoc doc(200, 200);
    doc.brush.SetType(btProgram);
    doc.brush.scriptFile = u"symm_rot.bs";
    CBrushScript::SetParam(&doc.brush, true);
    doc.brush.prop.value[0] = 4;
    doc.engine.ScriptHost().SetBase(100, 100);
    // The four points span one pixel, so each copy is practically a single disc.
    doc.Stroke(btProgram, 6, Line({150, 100}, {150, 101}, 4));
    // One disc at (150, 100) and three copies turned by quarter turns about (100, 100).
    for (auto [x, y] : {std::pair{150, 100}, {100, 150}, {50, 100}, {100, 50}})
        EXPECT_EQ(doc.layer32.PixelGet(x, y).A(), 255) << x << "," << y;
    // The discs lie 50 pixels from the base point, so an empty centre shows that the copies turn
    // about it and none is drawn on it.
    EXPECT_EQ(doc.layer32.PixelGet(100, 100).A(), 0);
}

TEST(BuiltinScripts, PolkaDotDrawsAStaggeredColumnOfDots) {
    ScriptFolder folder;
    BrushDoc doc(300, 300);
    doc.brush.SetType(btProgram);
    doc.brush.scriptFile = u"polka-dot.bs";
    CBrushScript::SetParam(&doc.brush, true);  // interval 36, 8 dots
    doc.brush.size = 4;
    doc.Stroke(btProgram, 4, Line({20, 20}, {21, 20}, 3));
    // m = 4 x 36 / 10 = 14.4; dots every 7.2 pixels down, odd ones 7.2 to the left.
    int dots = 0;
    for (int i = 0; i < 8; ++i) {
        // For i = 1 this samples (13, 27), from 12.8 and 27.2; for i = 2 it samples (20, 34).
        const int x = static_cast<int>(std::lround(20 - (i % 2) * 7.2));
        const int y = static_cast<int>(std::lround(20 + i * 7.2));
        dots += doc.layer32.PixelGet(x, y).A() > 128;
    }
    EXPECT_EQ(dots, 8);
    // A ninth dot would be centred at (20, 77.6); the sample at y = 78 shows the column ends after
    // eight.
    EXPECT_EQ(doc.layer32.PixelGet(20, static_cast<int>(20 + 8 * 7.2 + 1)).A(), 0);
}

TEST(BuiltinScripts, KakeamiStampsAreSpacedByFourPointTwoWidths) {
    ScriptFolder folder;
    BrushDoc doc(600, 120);
    doc.brush.SetType(btProgram);
    doc.brush.scriptFile = u"kakeami.bs";
    CBrushScript::SetParam(&doc.brush, true);
    doc.brush.size = 40;  // w = 10, spacing 42
    doc.brush.pressWidth = false;
    int stamps = 0;
    // The observer must be in place before Stroke, which makes all the stamps.
    doc.engine.SetStampObserver([&](const CDidudBrushParam&, double) { ++stamps; });
    doc.Stroke(btProgram, 40, Line({50, 60}, {550, 60}, 50));
    // Count the hatch centres: columns where the cross stroke runs from top to bottom of the hatch.
    int crossings = 0;
    bool inside = false;
    for (int x = 0; x < 600; ++x) {
        // Row 35 lies 25 pixels above the stroke. A run of touching painted columns counts once,
        // so spindles that merge there lower the count.
        const bool on = doc.layer32.PixelGet(x, 60 - 25).A() > 0;
        if (on && !inside) ++crossings;
        inside = on;
    }
    EXPECT_GT(stamps, 20);
    // 500 pixels / 42 gives 12 or 13 hatches; each hatch's seven cross spindles lie within 3.6w.
    EXPECT_GE(crossings, 11);
    // The upper bound allows one hatch more than expected: 14 x 7 = 98 crossings.
    EXPECT_LE(crossings, 14 * 7);
}

}  // namespace
}  // namespace vuvo::test
