// The layer information panel of the object window, 200 pixels wide, for the active layer of a 64 x 64
// document.
#include <gtest/gtest.h>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "tests/ui/panels/panel_host.h"
#include "ui/panels/object_list_view.h"
#include "view/view.h"

namespace vuvo::panel_test {
namespace {

class InfoWorld {
public:
    explicit InfoWorld(int32_t type) {
        doc.Initialize(64, 64, type);
        doc.SetActive(0);
        cview.Initialize(&doc);
        panel.Initialize(host.bar);
        panel.OnResize(host.Window(), &cview, 200, 400);
    }
    CDidudLayer* Layer() { return doc.LayerAt(0); }
    TBpp32 At(int x, int y) const { return panel.view.PixelGet(x, y); }

    PanelHost host;
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView cview;
    CDidudViewObject panel;
};

TEST(LayerInfoPanelTest, ThumbnailLevels) {
    struct Case {
        int w, h, width, level;
    } const cases[] = {
        {400, 600, 200, 0},  // at most twice as wide and three times the width high: the base
        {400, 601, 200, 1},  // higher than three times the width
        {402, 600, 200, 1},  // just over twice as wide: the first reduced level
        {800, 100, 200, 1},   {801, 100, 200, 2}, {200, 1300, 200, 2},  // height decides
        {25600, 10, 200, 6},                                            // 128 times as wide: the last level
        {25602, 10, 200, -1},                                           // beyond it: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w * 10000 + c.h);
        EXPECT_EQ(CDidudViewObject::InfoThumbLevel(c.w, c.h, c.width), c.level);
    }
}

TEST(LayerInfoPanelTest, HoverRows) {
    struct Case {
        int32_t type;
        int x, y, row32, row8, row1;
    } const cases[] = {
        {kLayer32, 10, 69, 0, -1, -1},
        {kLayer32, 10, 70, 1, -1, -1},
        {kLayer32, 10, 140, -1, -1, -1},
        {kLayer8, 199, 100, -1, 1, -1},
        {kLayer8, 200, 10, -1, -1, -1},
        {kLayer8, -1, 10, -1, -1, -1},
        // A 1-bit layer has one row only.
        {kLayer1, 10, 10, -1, -1, 0},
        {kLayer1, 10, 80, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 1000 + c.y);
        InfoWorld w(c.type);
        w.panel.OnMouseMove(w.host.Window(), &w.cview, c.x, c.y);
        EXPECT_EQ(w.panel.hoverRow32, c.row32);
        EXPECT_EQ(w.panel.hoverRow8, c.row8);
        EXPECT_EQ(w.panel.hoverRow1, c.row1);
        EXPECT_EQ(w.panel.mode, 0);
        // The hovered row gets its red frame at the right edge.
        const int hovered = std::max({c.row32, c.row8, c.row1});
        if (hovered >= 0) {
            const TBpp32 edge = w.At(198, hovered * 70 + 35);
            EXPECT_GT(edge.R(), edge.G() + 40);
        }
    }
}

TEST(LayerInfoPanelTest, HalftoneRows) {
    // Without a halftone: a plain ramp, white at the left to black at the right, with no white band.
    InfoWorld plain(kLayer8);
    EXPECT_GT(plain.At(5, 110).R(), 240);
    EXPECT_LT(plain.At(194, 110).R(), 15);
    EXPECT_LT(plain.At(190, 78).R(), 40);
    // With a screen: black and white pixels only, under a white band for the text.
    InfoWorld screened(kLayer8);
    screened.Layer()->SetHalftone(1, 60, true);
    screened.panel.UpdateView(screened.host.Window(), &screened.cview);
    int black = 0, white = 0, other = 0;
    for (int y = 90; y < 138; ++y)
        for (int x = 2; x < 198; ++x) {
            const uint32_t c = screened.At(x, y).c;
            (c == 0xFF000000u ? black : c == 0xFFFFFFFFu ? white : other) += 1;
        }
    EXPECT_GT(black, 500);
    EXPECT_GT(white, 500);
    EXPECT_EQ(other, 0);
    EXPECT_GT(screened.At(190, 72).R(), 180);
    // The dialog's preview runs diagonally: the top-left corner white, the bottom-right black.
    CImage32 dialog(100, 100);
    CDidudViewObject::DrawHalftonePreview(&dialog, 0, 0, 100, 100, nullptr);
    EXPECT_EQ(dialog.PixelGet(0, 0).c, 0xFFFFFFFFu);
    EXPECT_EQ(dialog.PixelGet(99, 99).R(), 3);
    EXPECT_EQ(dialog.PixelGet(99, 0).c, dialog.PixelGet(0, 99).c);
}

TEST(LayerInfoPanelTest, PanelsByLayerType) {
    // Histogram rows, then the layer's thumbnail over a checkerboard from y 145 (75 for a 1-bit layer).
    struct Case {
        int32_t type;
        int thumbY;
    } const cases[] = {{kLayer32, 145}, {kLayer8, 145}, {kLayer1, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        InfoWorld w(c.type);
        EXPECT_EQ(w.At(100, c.thumbY - 2).c, 0xFF808080u);
        const uint32_t t = w.At(3, c.thumbY + 3).c;
        EXPECT_TRUE(t == 0xFFF8F8F8u || t == 0xFFE8E8E8u) << std::hex << t;
        // The 64 x 64 layer scaled to the panel's width: 200 rows of thumbnail, then grey.
        EXPECT_EQ(w.At(3, c.thumbY + 200).c, 0xFF808080u);
    }
    // A folder leaves the panel grey.
    InfoWorld w(kLayer32);
    int index = 0;
    w.doc.AddLayerFolder(&index, false);
    w.doc.SetActive(index);
    w.panel.UpdateView(w.host.Window(), &w.cview);
    EXPECT_EQ(w.At(100, 35).c, 0xFF808080u);
    EXPECT_EQ(w.At(100, 200).c, 0xFF808080u);
}

}  // namespace
}  // namespace vuvo::panel_test
