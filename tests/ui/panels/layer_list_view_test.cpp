// The layer list's data and geometry: which rows it shows and how far each is indented, the parts of a
// row, the row texts, the drop positions and drop rules of a row drag, and what a rendering shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pixel/ui_colors.h"
#include "engine/material/material.h"
#include "tests/ui/panels/layer_list_fixture.h"

namespace vuvo::panel_test {
namespace {

TEST_F(LayerListTest, RowsAreTopmostFirstAndIndentedByDepthAndClipping) {
    for (double mag : {1.0, 2.0}) {
        SetUIMag(mag);
        LayerListWorld w(900);
        const int m20 = static_cast<int>(20 * mag), m16 = static_cast<int>(16 * mag);
        const int m10 = static_cast<int>(10 * mag), m41 = static_cast<int>(41 * mag);
        EXPECT_EQ(w.Names(), (std::vector<std::u16string>{u"T", u"F1", u"e", u"F2", u"d", u"c", u"B"}));
        struct Case {
            int row;
            int left;
            bool folder;
        } cases[] = {
            {0, 0, false}, {1, 0, true}, {2, m20, false}, {3, m20, true},
            {4, 2 * m20, false}, {5, 2 * m20 + m10, false}, {6, 0, false},
        };
        for (const Case& c : cases) {
            const int y = LayerListWorld::RowY(c.row, 1);
            auto region = [&](int x) {
                w.list.OnMouseMove(&w.cview, x, y, TShiftState());
                return w.list.CurrentRegion(&w.cview);
            };
            if (c.left > 0) {
                EXPECT_EQ(region(c.left - 1), kRegionIndent) << mag << " row " << c.row;
            }
            EXPECT_EQ(region(c.left), kRegionVisible) << mag << " row " << c.row;
            EXPECT_EQ(region(c.left + m20 - 1), kRegionVisible) << mag << " row " << c.row;
            EXPECT_EQ(region(c.left + m20), kRegionLink) << mag << " row " << c.row;
            EXPECT_EQ(region(c.left + m20 + m16), c.folder ? kRegionFolder : kRegionBody) << mag << " row " << c.row;
            EXPECT_EQ(region(c.left + m20 + m16 + m41), kRegionBody) << mag << " row " << c.row;
        }
        // Past the last row, and above and below the list image.
        w.list.OnMouseMove(&w.cview, 100, LayerListWorld::RowY(7, 1), TShiftState());
        EXPECT_EQ(w.list.CurrentPos(&w.cview), -1);
        EXPECT_EQ(w.list.CurrentRegion(&w.cview), kRegionNone);
        w.list.OnMouseMove(&w.cview, 100, -1, TShiftState());
        EXPECT_EQ(w.list.CurrentPos(&w.cview), -1);
    }
}

TEST_F(LayerListTest, ClosedFoldersHideTheirMembersAndPositionsFollow) {
    LayerListWorld w;
    w.At(kF2)->SetOpenFolder(false);
    EXPECT_EQ(w.Names(), (std::vector<std::u16string>{u"T", u"F1", u"e", u"F2", u"B"}));
    std::vector<TLayerListRow> rows;
    CDidudViewLayer::LayerRows(&w.cview, &rows);
    // Positions from the bottom: B 0, F2 1, e 2, F1 3, T 4; past the end the layer count.
    struct Case {
        int pos;
        int slot;
    } abs[] = {{-1, 0}, {0, kB}, {1, kF2}, {4, kT}, {5, 7}, {9, 7}};
    for (const Case& c : abs) EXPECT_EQ(CDidudViewLayer::AbsIndex(&w.cview, rows, c.pos), c.slot) << c.pos;
    struct Back {
        int slot;
        int pos;
    } back[] = {{kB, 0}, {kF2, 1}, {kT, 4}, {kD, 5}, {-1, -1}};
    for (const Back& c : back) EXPECT_EQ(CDidudViewLayer::UIIndex(rows, c.slot), c.pos) << c.slot;
    EXPECT_EQ(CDidudViewLayer::UIIndex({}, kB), -1);
    // A closed outer folder hides the open inner one as well.
    w.At(kF2)->SetOpenFolder(true);
    w.At(kF1)->SetOpenFolder(false);
    EXPECT_EQ(w.Names(), (std::vector<std::u16string>{u"T", u"F1", u"B"}));
    // Without a document everything is empty.
    EXPECT_EQ(CDidudViewLayer::AbsIndex(nullptr, rows, 2), 0);
    w.list.OnMouseMove(nullptr, 100, 10, TShiftState());
    EXPECT_EQ(w.list.CurrentPos(nullptr), -1);
}

TEST_F(LayerListTest, RowTextsShowOpacityHalftoneMaskKindAndMemory) {
    SetSLocale(1);
    struct Case {
        const char* what;
        int32_t type;
        int alpha;
        int halftoneLines;  // 0: no screen
        int mask;           // -1 none, else the mask kind
        int32_t mode;
        int tiles;
        int materials;
        std::u16string name, detail, simple;
    } cases[] = {
        {"plain", kLayer32, 255, 0, -1, kModeNormal, 0, 0, u"L", u"Normal 0 kB", u"L (32bpp)"},
        {"254 is 99 percent", kLayer32, 254, 0, -1, 2, 0, 0, u"L [99%]", u"Multiply 0 kB", u"L (32bpp)"},
        {"screen", kLayer8, 255, 60, -1, kModeNormal, 0, 0, u"L [60L]", u"Normal 0 kB", u"L (8bpp/60L)"},
        {"screen and opacity", kLayer8, 128, 85, -1, kModeNormal, 0, 0, u"L [50% 85L]", u"Normal 0 kB",
         u"L (8bpp/85L)"},
        {"stencil", kLayer1, 255, 0, 1, kModeNormal, 1, 0, u"L", u"Stencil1: 2 kB", u"L (Stencil)"},
        {"vector mask", kLayerVector, 255, 0, 0, kModeNormal, 0, 0, u"L", u"MaskV:", u"L (Mask)"},
        {"text", kLayerText, 255, 0, -1, kModeNormal, 0, 0, u"L", u"Normal", u"L"},
        {"folder", kLayerFolder, 255, 0, -1, 0, 0, 0, u"L", u"Through", u"L"},
        {"below 10000 kB", kLayer32, 255, 0, -1, kModeNormal, 156, 0, u"L", u"Normal 9984 kB", u"L (32bpp)"},
        {"10000 kB and more", kLayer32, 255, 0, -1, kModeNormal, 160, 0, u"L", u"Normal 10.2 MB", u"L (32bpp)"},
        {"materials", kLayerFolder, 255, 0, -1, 0, 0, 2, u"L @2", u"Through", u"L @2"},
    };
    for (const Case& c : cases) {
        CDidudLayer l;
        l.Initialize(2048, 1280);
        l.type = c.type;
        l.name = u"L";
        l.alpha = static_cast<uint8_t>(c.alpha);
        l.mode = c.mode;
        if (c.halftoneLines > 0) {
            l.halftoneType = 1;
            l.halftoneLine = c.halftoneLines;
        }
        l.masking = c.mask >= 0;
        l.maskingType = c.mask >= 0 ? c.mask : 0;
        for (int k = 0; k < c.tiles; ++k) {
            if (c.type == kLayer32) l.image32.TileAlloc(k % 16, k / 16);
            if (c.type == kLayer1) l.image1.TileAlloc(k % 16, k / 16);
        }
        if (c.materials > 0) {
            l.materials = std::make_unique<CDidudLayerOverlay>();
            for (int k = 0; k < c.materials; ++k)
                l.materials->AddFrame(CDidudLayerOverlayProp{}, true, false);
        }
        const TLayerRowTexts detail = LayerRowTexts(l, true);
        EXPECT_EQ(detail.name, c.name) << c.what;
        EXPECT_EQ(detail.detail, c.detail) << c.what;
        const TLayerRowTexts simple = LayerRowTexts(l, false);
        EXPECT_EQ(simple.name, c.simple) << c.what;
        EXPECT_EQ(simple.detail, u"") << c.what;
    }
}

// Row drags: the drop position under the pointer and whether a drop is allowed there. Rows have 40 pixels;
// thirds are 13 pixels (0-12 upper, 13-26 middle, 27-39 lower).
TEST_F(LayerListTest, DropPositionsAndRules) {
    struct Case {
        const char* what;
        int pressRow;
        int pressY;
        int moveY;
        int pos;
        bool into;
        bool allowed;
    } cases[] = {
        {"layer over itself", 4, 180, 181, 2, false, false},
        {"above the top row", 4, 180, 1, 7, false, true},
        {"lower third of the row above: its own place", 4, 180, 158, 3, false, false},
        {"middle of the folder above: into it at its own place", 4, 180, 140, 3, true, true},
        {"the same but less than half a row from the press", 4, 161, 146, 3, true, false},
        {"upper third of the strip below the last row", 4, 180, 282, 0, false, true},
        {"middle of that strip", 4, 180, 295, -1, false, false},
        {"below the strip", 4, 180, 330, -1, false, false},
        {"the middle of a layer row drops below it", 4, 180, 100, 4, false, true},
        {"folder over a member", 1, 60, 118, 4, false, false},
        {"folder into its own sub-folder", 1, 60, 140, 3, true, false},
        {"folder over the bottom row's upper third: its member c lies below", 1, 60, 241, 1, false, false},
        {"folder below the bottom row", 1, 60, 278, 0, false, true},
        {"folder above the top row", 1, 60, 2, 7, false, true},
    };
    for (const Case& c : cases) {
        LayerListWorld w;
        w.Press(200, c.pressY);
        ASSERT_EQ(w.list.dragSource, 6 - c.pressRow) << c.what;
        w.Move(200, c.moveY);
        bool into = true;
        const int pos = w.list.InsertPos(&w.cview, &into);
        EXPECT_EQ(pos, c.pos) << c.what;
        EXPECT_EQ(into, c.into) << c.what;
        if (pos >= 0) {
            bool forbidden = false;
            const bool insertable =
                w.list.CanInsert(&w.cview, w.list.AbsIndex(&w.cview, pos), w.list.dragSource, &forbidden);
            EXPECT_EQ((into || insertable) && !forbidden, c.allowed) << c.what;
        }
        // The rendering shows the marker exactly where a drop is allowed.
        EXPECT_EQ(w.list.dropShown, c.allowed) << c.what;
    }
    // No drag, no drop position.
    LayerListWorld idle;
    idle.list.OnMouseMove(&idle.cview, 200, 20, TShiftState());
    bool into = true;
    EXPECT_EQ(idle.list.InsertPos(&idle.cview, &into), -1);
    EXPECT_FALSE(into);
}

TEST_F(LayerListTest, CanInsertRulesInOrder) {
    LayerListWorld w;
    w.Press(200, LayerListWorld::RowY(1, 1));  // F1
    w.Move(200, LayerListWorld::RowY(5, 1));
    struct Case {
        const char* what;
        int target, source;
        bool result, forbidden;
    } cases[] = {
        {"onto itself", kF1, kF1, false, true},
        {"own place", kT, kF1, false, false},
        {"a layer anywhere", kF1, kB, true, false},
        {"folder onto a nested member", kC, kF1, false, true},
        {"folder onto a root layer", kB, kF1, true, false},
        {"folder on top", 7, kF1, true, false},
        {"inner folder directly below the outer folder", kF1, kF2, true, false},
    };
    for (const Case& c : cases) {
        bool forbidden = !c.forbidden;
        EXPECT_EQ(w.list.CanInsert(&w.cview, c.target, c.source, &forbidden), c.result) << c.what;
        EXPECT_EQ(forbidden, c.forbidden) << c.what;
    }
}

TEST_F(LayerListTest, RenderingOfAnEmptyDocumentAndOfRows) {
    {
        // No layers: grey only, shown under the control panel, the bar disabled.
        LayerListWorld w;
        while (w.doc.layers.count > 0) w.doc.EraseLayerAt(0);
        w.list.OnResize(w.host.Window(), &w.cview, 120, 100);
        w.list.UpdateView(w.host.Window(), &w.cview);
        for (int y = 0; y < 100; y += 7)
            for (int x = 0; x < 120; x += 7) ASSERT_EQ(w.list.view.PixelGet(x, y), Bpp32(0xFF808080)) << x << "," << y;
        EXPECT_EQ(w.host.recorder.lastX, 0);
        EXPECT_EQ(w.host.recorder.lastY, LayerListWorld::kTop);
        EXPECT_FALSE(w.host.bar->Enabled());
    }
    LayerListWorld w(200);
    // Seven rows of 40 pixels do not fit in 200: the bar scrolls by pixels.
    EXPECT_TRUE(w.host.bar->Enabled());
    EXPECT_EQ(w.host.bar->Max(), 7 * 40);
    w.At(kT)->visible = false;
    w.list.UpdateView(w.host.Window(), &w.cview);
    // The visibility dot darkens the middle of the first column of a shown layer only.
    const TBpp32 hiddenDot = w.list.view.PixelGet(10, 20);
    const TBpp32 shownDot = w.list.view.PixelGet(10, 60);
    EXPECT_EQ(hiddenDot, Bpp32(0xFFFFFFFF));
    EXPECT_LT(shownDot.R(), 0xF0);
    // T's name is drawn in its text column (from x 86, its first line from y 6).
    int ink = 0;
    for (int y = 6; y < 20; ++y)
        for (int x = 86; x < 110; ++x) ink += w.list.view.PixelGet(x, y).R() < 100;
    EXPECT_GT(ink, 5);
    // Scrolled by one row, F1 is shown at the top.
    w.host.bar->SetPosition(40);
    w.list.UpdateView(w.host.Window(), &w.cview);
    EXPECT_EQ(w.list.view.PixelGet(10, 20), shownDot);
    // The recorder holds what was presented.
    EXPECT_EQ(w.host.recorder.surface.PixelGet(10, LayerListWorld::kTop + 20), shownDot);
}

TEST_F(LayerListTest, CopiedIconsFollowTheMagnification) {
    CImageViewWin32 icon(11, 10);
    icon.Fill(Bpp32(0xFF0000FF));
    struct Case {
        double mag;
        int w, h;
    } cases[] = {{1.0, 11, 10}, {1.5, 16, 15}, {2.0, 22, 20}};
    for (const Case& c : cases) {
        SetUIMag(c.mag);
        CDidudViewLayer list;
        list.SetDraftIcon(&icon);
        list.SetFolderIcon(&icon, 1);
        ASSERT_NE(list.draftIcon, nullptr);
        EXPECT_EQ(list.draftIcon->width, c.w) << c.mag;
        EXPECT_EQ(list.draftIcon->height, c.h) << c.mag;
        EXPECT_EQ(list.folderIcons[1]->width, c.w) << c.mag;
        EXPECT_EQ(list.draftIcon->PixelGet(c.w / 2, c.h / 2), Bpp32(0xFF0000FF)) << c.mag;
        EXPECT_EQ(list.folderIcons[0], nullptr);
        // The copies are the view's own; the kept pointers are not.
        CImageViewWin32 pin(16, 40);
        list.SetPinIcon(&pin, 0);
        EXPECT_EQ(list.pinIcons[0], &pin);
        list.SetPinIcon(&pin, 2);
        EXPECT_EQ(list.pinIcons[1], nullptr);
    }
    EXPECT_EQ(icon.width, 11);
}

TEST_F(LayerListTest, DropMarkerLineAndFolderFrame) {
    // The marker colour (0xFF3399FF) at 162 or more over white, grey or a frame line; nothing else in these
    // rows is that much bluer than red.
    ASSERT_EQ(UIColorHighlight3(), Bpp32(0xFF3399FF));
    auto bluish = [](TBpp32 p) { return p.B() - p.R() > 80; };
    {
        // Row drag of B over the lower third of T: the line sits on the boundary between rows 0 and 1.
        LayerListWorld w;
        w.Press(200, LayerListWorld::RowY(6, 1));
        w.Move(200, LayerListWorld::RowY(0, 2));
        ASSERT_TRUE(w.list.dropShown);
        EXPECT_TRUE(bluish(w.list.view.PixelGet(150, 40))) << w.list.view.PixelGet(150, 40).c;
        EXPECT_TRUE(bluish(w.list.view.PixelGet(150, 38)));
        EXPECT_FALSE(bluish(w.list.view.PixelGet(150, 20)));
    }
    {
        // Into F2: a frame around its row (row 3, y 120 .. 159), nothing across the middle.
        LayerListWorld w;
        w.Press(200, LayerListWorld::RowY(0, 1));
        w.Move(200, LayerListWorld::RowY(3, 1));
        ASSERT_TRUE(w.list.dropShown);
        EXPECT_TRUE(bluish(w.list.view.PixelGet(150, 120)));
        EXPECT_TRUE(bluish(w.list.view.PixelGet(1, 140)));
        EXPECT_TRUE(bluish(w.list.view.PixelGet(LayerListWorld::kWidth - 2, 140)));
        EXPECT_FALSE(bluish(w.list.view.PixelGet(250, 140)));
    }
}

}  // namespace
}  // namespace vuvo::panel_test
