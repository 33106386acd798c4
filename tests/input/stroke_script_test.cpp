// A script brush through the stroke road: the base point set with Ctrl reaches the script.
#include "tests/brush/script_fixture.h"
#include "tests/input/input_fixture.h"

namespace vuvo::input_test {
namespace {

using S = TStep;

class StrokeScriptTest : public InputTest {};

TEST_F(StrokeScriptTest, SymmetryScriptMirrorsAboutTheBasePointOfTheCtrlClick) {
    test::ScriptFolder folder;
    CBrushInfo& b = *control.BrushNormal();
    b.SetType(btProgram);
    b.scriptFile = u"symm_x.bs";
    // SetParam is called once the type and script file are in place. The check on useBase follows
    // because mirroring about a base point means nothing for a script that takes none.
    CBrushScript::SetParam(&b, true);
    ASSERT_TRUE(b.useBase);
    b.size = 8;
    b.pressWidth = false;
    Run({{S::KeyDown, 0, 0, 1.0, kVkControl}, {S::Down, 100, 10}, {S::Up, 100, 10}, {S::KeyUp, 0, 0, 1.0, kVkControl}});
    ASSERT_EQ(align.marks[0].x, 100.0);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(Run({{S::Down, 30, 60}, {S::Move, 45, 80}, {S::Move, 60, 100}, {S::Up, 60, 100}}), 0x11);
    ASSERT_EQ(undo.Count(), 1);
    EXPECT_EQ(LastLabel(), "Brush");
    int left = 0, mirrored = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            if (Pixel(x, y) >> 24 != 0) {
                ++left;
                // Mirroring about x 100 may pair x 30 with 169 or with 170, depending on whether
                // the axis is a pixel edge or a pixel, so either counts.
                if (Pixel(199 - x, y) >> 24 != 0 || Pixel(200 - x, y) >> 24 != 0) ++mirrored;
            }
    EXPECT_GT(left, 50);
    // One pixel in ten may lack a partner; the minimum on left keeps an empty canvas from passing.
    EXPECT_GE(mirrored, left * 9 / 10);
    EXPECT_TRUE(CopyMatchesLayer());
    EXPECT_TRUE(event.brush.engine.ScriptHost().Error().empty()) << event.brush.engine.ScriptHost().Error();
}

}  // namespace
}  // namespace vuvo::input_test
