// The ink of the newest segment, which the stroke model places only at the next sample: the view shows it up to
// the pointer meanwhile, the layer never holds it, and the real segment replaces it without a trace.
#include "tests/input/input_fixture.h"

#include <cmath>

namespace vuvo::input_test {
namespace {

using S = TStep;

class PendingInkTest : public InputTest {
public:
    void SetUp() override {
        InputTest::SetUp();
        doc.checkerBG = false;
        view.AddDirty();
        view.UpdateView(nullptr);
    }
    uint32_t Shown(int x, int y) const { return view.Window()->PixelGet(x, y).c; }
    std::vector<uint32_t> ShownAll() const {
        std::vector<uint32_t> out;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) out.push_back(Shown(x, y));
        return out;
    }
    // What a redraw of the whole window from scratch shows.
    std::vector<uint32_t> Redrawn() {
        view.AddDirty();
        view.UpdateView(nullptr);
        return ShownAll();
    }
    static bool Dark(uint32_t c) { return (c & 0xFF) < 64 && ((c >> 8) & 0xFF) < 64 && ((c >> 16) & 0xFF) < 64; }
};

TEST_F(PendingInkTest, RestingPenShowsInkUpToThePointerOnTheViewOnly) {
    Run({{S::Down, 20, 100}, {S::Move, 60, 100}, {S::Move, 100, 100}, {S::Move, 140, 100}});
    const TPendingInk& ink = view.PendingInk();
    ASSERT_TRUE(ink.on) << "the model placed the newest segment at once; nothing is pending";
    EXPECT_DOUBLE_EQ(ink.x1, 140.0);
    EXPECT_DOUBLE_EQ(ink.y1, 100.0);
    // The layer ends short of the pointer; the window shows ink all the way.
    const int end = static_cast<int>(std::ceil(event.brush.engine.LastX())) + 6;
    ASSERT_LT(end, 140);
    for (int x = end; x <= 140; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Pixel(x, 100), 0u);
        EXPECT_TRUE(Dark(Shown(x, 100)));
    }
    EXPECT_FALSE(Dark(Shown(150, 100)));
    EXPECT_FALSE(Dark(Shown(140, 110)));
}

TEST_F(PendingInkTest, EveryStepLeavesTheWindowAsAFullRedrawShowsIt) {
    struct Case {
        const char* name;
        std::vector<TStep> script;
        bool pending;  // the pending ink is still shown after the script
    };
    const Case cases[] = {
        {"resting", {{S::Down, 20, 100}, {S::Move, 60, 100}, {S::Move, 100, 120}}, true},
        {"next sample", {{S::Down, 20, 100}, {S::Move, 60, 100}, {S::Move, 100, 120}, {S::Move, 60, 160}}, true},
        {"release", {{S::Down, 20, 100}, {S::Move, 60, 100}, {S::Move, 100, 120}, {S::Up, 100, 120}}, false},
        {"escape",
         {{S::Down, 20, 100}, {S::Move, 60, 100}, {S::Move, 100, 120}, {S::KeyDown, 0, 0, 1.0, kVkEscape}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kLayer32);
        doc.checkerBG = false;
        view.AddDirty();
        view.UpdateView(nullptr);
        Run(c.script);
        EXPECT_EQ(view.PendingInk().on, c.pending);
        const std::vector<uint32_t> shown = ShownAll();
        EXPECT_EQ(shown, Redrawn());
        keys.SetKeyDown(kVkEscape, false);
        event.OnKeyUp(nullptr, kVkEscape);
    }
    // After the release the ink reaches the pointer on the layer itself.
    Start(kLayer32);
    Run({{S::Down, 20, 100}, {S::Move, 60, 100}, {S::Move, 100, 120}, {S::Up, 100, 120}});
    EXPECT_EQ(Pixel(100, 120), 0xFF000000u);
}

TEST_F(PendingInkTest, NoPendingInkWhereTheViewCouldNotShowItAsTheLayerWill) {
    struct Case {
        const char* name;
        void (*arrange)(PendingInkTest&);
    };
    const Case cases[] = {
        {"eraser", [](PendingInkTest&) { DidudTool().SetBrushEraser(); }},
        {"protected alpha", [](PendingInkTest& t) { t.doc.ActiveLayer()->protectAlpha = true; }},
        {"multiply layer", [](PendingInkTest& t) { t.doc.ActiveLayer()->mode = kModeMultiply; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kLayer32);
        c.arrange(*this);
        Run({{S::Down, 20, 100}, {S::Move, 60, 100}, {S::Move, 100, 100}, {S::Move, 140, 100}});
        EXPECT_TRUE(event.brush.Drawing());
        EXPECT_FALSE(view.PendingInk().on);
        Run({{S::Up, 140, 100}});
        DidudTool() = CDidudTool{};
    }
}

}  // namespace
}  // namespace vuvo::input_test
