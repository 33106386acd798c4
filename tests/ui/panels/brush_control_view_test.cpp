// The brush option panel: the rows each brush type gets and the values presses and drags write, the
// sliders' writes, the preview disc, and labels translated on screen only.
#include <gtest/gtest.h>

#include <vector>

#include "core/pixel/ui_colors.h"
#include "engine/brush_info/brush_info.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "tests/ui/panels/panel_host.h"
#include "ui/panels/brush_control_view.h"
#include "ui/panels/panel_draw.h"
#include "ui/panels/panel_text.h"

namespace vuvo {
namespace {

class BrushPanel : public testing::Test {
protected:
    void SetUp() override {
        unticked.Fill(TBpp32{0xFFFFFFFFu});
        ticked.Fill(TBpp32{0xFF00A000u});
        settings.stroke.SetInfo(&brush);
    }
    // Binds the panel as the window does on a brush change.
    void Bind() {
        panel.Initialize(&icon, &icon, &icon, &unticked, &ticked, &settings);
        panel.sizeBar.SetMinValue(CBrushInfo::MinR());
        panel.sizeBar.SetValue(brush.size);
        panel.minWidthBar.SetMinOp(CBrushInfo::MinRMin());
        panel.minWidthBar.SetPos(0, brush.minR);
        panel.opacityBar.SetPos(0, brush.alpha);
        panel.OnResize(240, 64 + 16 * brush.prop.count + 1);
    }
    void Click(int x, int y) {
        panel.OnMouseDown(x, y, 1);
        panel.OnMouseUp(x, y, 1);
    }
    static int RowY(int i) { return 65 + 16 * i; }

    panel_test::PanelHost host;
    CDidudControl settings;
    CBrushInfo brush;
    CImageViewWin32 icon{12, 12};
    CImageViewWin32 unticked{12, 12};
    CImageViewWin32 ticked{12, 12};
    CDidudBrushControlView panel;
};

TEST_F(BrushPanel, RowsPerBrushType) {
    struct Case {
        TBrushType type;
        std::vector<int> kinds;
    } cases[] = {
        {btPen, {}},
        {btWC, {kOptionBar, kOptionBar}},
        {btEdge, {kOptionBar}},
        {btPattern, {kOptionCheck}},
        {btBitmap, {kOptionBar, kOptionCheck, kOptionBar, kOptionBar, kOptionCheck, kOptionBar, kOptionBar}},
        {btScatter, {kOptionBar, kOptionBar, kOptionBar, kOptionCheck, kOptionBar, kOptionBar, kOptionCheck,
                     kOptionBar, kOptionBar}},
        {btScatterWC, {kOptionBar, kOptionBar, kOptionBar, kOptionCheck, kOptionBar, kOptionBar, kOptionBar,
                       kOptionBar}},
        {btBitmapWC, {kOptionBar, kOptionCheck, kOptionBar, kOptionBar, kOptionBar, kOptionBar}},
    };
    for (const Case& c : cases) {
        CBrushInfo b;
        b.SetType(c.type);
        ASSERT_EQ(CDidudBrushControlView::OptionCount(&b), static_cast<int>(c.kinds.size())) << c.type;
        for (int i = 0; i < static_cast<int>(c.kinds.size()); ++i)
            EXPECT_EQ(CDidudBrushControlView::OptionType(&b, i), c.kinds[i]) << c.type << " row " << i;
    }
    CBrushInfo script;
    script.SetType(btProgram);
    script.prop.count = 3;
    script.prop.Init(0, 0, 10, 0);   // ten cells
    script.prop.Init(1, 0, 11, 0);   // a bar from eleven units
    script.prop.Init(2, 3, 3, 3);    // no cells at all
    EXPECT_EQ(CDidudBrushControlView::OptionType(&script, 0), kOptionCells);
    EXPECT_EQ(CDidudBrushControlView::OptionType(&script, 1), kOptionBar);
    EXPECT_EQ(CDidudBrushControlView::OptionType(&script, 2), kOptionCells);
    script.prop.count = 40;  // a damaged count keeps to the block
    EXPECT_EQ(CDidudBrushControlView::OptionCount(&script), 10);
}

TEST_F(BrushPanel, SizeSliderWritesClampedSizes) {
    brush.SetPen();
    brush.size = 30;
    Bind();
    panel.OnMouseDown(83 + 60, 10, 1);
    EXPECT_DOUBLE_EQ(brush.size, 25.0);
    panel.OnMouseMove(83 + 180, 300, 1);
    EXPECT_DOUBLE_EQ(brush.size, 500.0);
    panel.OnMouseMove(83, 10, 1);
    EXPECT_DOUBLE_EQ(brush.size, 1.0);  // 0 on the table, clamped by SetR
    panel.OnMouseUp(83, 10, 1);
    EXPECT_FALSE(panel.pressed);
    panel.OnMouseMove(83 + 100, 10, 1);
    EXPECT_DOUBLE_EQ(brush.size, 1.0);

    panel.OnMouseDown(83 + 60, 24 + 5, 1);  // the minimum-width bar: half of its range
    EXPECT_DOUBLE_EQ(brush.minR, 0.5);
    panel.OnMouseUp(0, 0, 1);
    panel.OnMouseDown(83 + 30, 44 + 5, 1);
    panel.OnMouseMove(83 + 500, 44 + 5, 1);
    EXPECT_DOUBLE_EQ(brush.alpha, 1.0);
    panel.OnMouseUp(0, 0, 1);
}

// Set-up gives the size slider the brush's size before the window sets the slider's lower bound: the
// bound that applies until then must let the size through.
TEST_F(BrushPanel, SizeSliderShowsTheBrushSizeFromSetUp) {
    struct Case {
        double size;
        double knobX;
    } cases[] = {{30, 66}, {300, 150}, {1, 120 * 0.5 / 25}};
    for (const Case& c : cases) {
        brush.SetPen();
        brush.size = c.size;
        CDidudBrushControlView fresh;
        fresh.Initialize(&icon, &icon, &icon, &unticked, &ticked, &settings);
        EXPECT_DOUBLE_EQ(fresh.sizeBar.GetValue(), c.size) << c.size;
        EXPECT_NEAR(fresh.sizeBar.knobX, c.knobX, 1e-9) << c.size;
    }
}

TEST_F(BrushPanel, DependentRowsWaitForTheirCheckBox) {
    brush.SetBitmap();
    Bind();
    Click(83 + 2, RowY(4) + 2);  // "Fore Color" off
    ASSERT_EQ(brush.prop.value[4], 0);
    Click(83 + 40, RowY(5) + 5);  // "Color Jitter": not usable now
    EXPECT_EQ(brush.prop.value[5], 0);
    EXPECT_FALSE(panel.optionDragging);
    panel.UpdateView(host.Window(), 1.0);
    EXPECT_EQ(panel.view.PixelGet(83 + 50, RowY(5) + 5).c, 0xFF808080u);  // no bar

    Click(83 + 2, RowY(4) + 2);  // on again; a press flips once
    EXPECT_EQ(brush.prop.value[4], 1);
    panel.OnMouseDown(83 + 40, RowY(5) + 5, 1);
    EXPECT_TRUE(panel.optionDragging);
    EXPECT_EQ(brush.prop.value[5], 40);
    panel.OnMouseMove(83 + 300, RowY(9), 1);  // follows the pointer off its row, clamped
    EXPECT_EQ(brush.prop.value[5], 100);
    panel.OnMouseUp(0, 0, 1);
    panel.UpdateView(host.Window(), 1.0);
    EXPECT_EQ(panel.view.PixelGet(83 + 50, RowY(5) + 5), PanelGradColour(50 * 255 / 100));

    brush.prop.value[4] = 7;  // any value but 0 turns off
    Click(83 + 2, RowY(4) + 2);
    EXPECT_EQ(brush.prop.value[4], 0);
}

TEST_F(BrushPanel, BarAndCellRowsStoreWhatThePointerShows) {
    brush.SetBitmap();
    Bind();
    // "Rotate Angle": value 50 with the display offset -50.
    EXPECT_EQ(brush.prop.value[2] + brush.prop.offset[2], 0);
    Click(83, RowY(2) + 3);
    EXPECT_EQ(brush.prop.value[2] + brush.prop.offset[2], -50);
    panel.OnMouseDown(120, RowY(2) + 3, 1);
    panel.OnMouseMove(183, RowY(2) + 3, 1);  // dragged onto the right frame line
    panel.OnMouseUp(183, RowY(2) + 3, 1);
    EXPECT_EQ(brush.prop.value[2] + brush.prop.offset[2], 50);
    Click(183, RowY(2) + 3);  // a press there is outside the bar
    EXPECT_EQ(brush.prop.value[2] + brush.prop.offset[2], 50);

    // "Brush Spacing" has the minimum 5: the left edge stores 5 and the bar fills columns 0 to 5.
    Click(83, RowY(0) + 3);
    EXPECT_EQ(brush.prop.value[0], 5);
    panel.UpdateView(host.Window(), 1.0);
    EXPECT_EQ(panel.view.PixelGet(83 + 5, RowY(0) + 3), UIColorHighlight3());
    EXPECT_EQ(panel.view.PixelGet(83 + 2, RowY(0) + 3), PanelGradColour(2 * 255 / 100));
    EXPECT_EQ(panel.view.PixelGet(83 + 6, RowY(0) + 3).c, 0xFFFFFFFFu);
    EXPECT_EQ(host.recorder.presents, 1);
    EXPECT_EQ(host.recorder.surface.PixelGet(83 + 5, RowY(0) + 3), UIColorHighlight3());

    CBrushInfo script;
    script.SetType(btProgram);
    script.prop.count = 1;
    script.prop.Init(0, 0, 5, 0);
    script.prop.name[0] = u"cells";
    settings.stroke.SetInfo(&script);
    Click(83 + 25, RowY(0) + 3);  // the third cell
    EXPECT_EQ(script.prop.value[0], 2);
    panel.UpdateView(host.Window(), 1.0);
    const TBpp32 on = PanelGradColour(128);
    EXPECT_EQ(panel.view.PixelGet(83 + 3, RowY(0) + 3), on);
    EXPECT_EQ(panel.view.PixelGet(83 + 13, RowY(0) + 3), on);
    EXPECT_EQ(panel.view.PixelGet(83 + 23, RowY(0) + 3).c, 0xFFFFFFFFu);
    EXPECT_EQ(panel.view.PixelGet(83 + 43, RowY(0) + 3).c, 0xFFFFFFFFu);  // five cells
    EXPECT_EQ(panel.view.PixelGet(83 + 53, RowY(0) + 3).c, 0xFF808080u);
}

TEST_F(BrushPanel, PreviewShowsSizeAtZoom) {
    brush.SetPen();
    brush.size = 300;
    brush.storedSize = 300;
    Bind();
    panel.UpdateView(host.Window(), 0.5);  // radius 75: all grey
    EXPECT_EQ(panel.view.PixelGet(60, 5).c, 0xFF808080u);
    EXPECT_EQ(panel.view.PixelGet(32, 32).c, 0xFF808080u);

    brush.size = 20;
    brush.minR = 0.5;
    panel.UpdateView(host.Window(), 1.0);  // grey disc radius 10, black radius 5
    EXPECT_EQ(panel.view.PixelGet(32, 32).c, 0xFF000000u);
    EXPECT_EQ(panel.view.PixelGet(32 + 8, 32).c, 0xFF808080u);
    EXPECT_EQ(panel.view.PixelGet(32 + 14, 32).c, 0xFFFFFFFFu);
}

TEST_F(BrushPanel, LabelsTranslateOnScreenOnly) {
    brush.SetScatter();
    Bind();
    const std::u16string japanese = brush.prop.name[0];
    auto labelOf = [](std::u16string_view text) {
        CImage32 label(80, 14);
        label.Fill(TBpp32{0xFFF0F0F0u});
        PanelText(&label, text, 3, 1, 12, TBpp32{0xFF000000u});
        return label;
    };
    auto shownLabel = [&] {
        CImage32 shown(80, 14);
        shown.Blt(0, 0, &panel.view, 1, RowY(0), 80, 14);
        return shown;
    };
    SetSLocale(1);
    panel.UpdateView(host.Window(), 1.0);
    panel.UpdateView(host.Window(), 1.0);
    SetSLocale(0);
    EXPECT_EQ(brush.prop.name[0], japanese);  // the shared record keeps its own labels
    CImage32 english = labelOf(u"Strength");
    EXPECT_TRUE(shownLabel().IsSame(&english));
    panel.UpdateView(host.Window(), 1.0);
    CImage32 own = labelOf(japanese);
    EXPECT_TRUE(shownLabel().IsSame(&own));
}

}  // namespace
}  // namespace vuvo
