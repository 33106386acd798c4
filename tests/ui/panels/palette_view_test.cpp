// The palette view under a 10-pixel control panel, swatch i named by its index and coloured 0xFF0000ii.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings/ui_helpers.h"
#include "tests/ui/panels/panel_host.h"
#include "ui/panels/palette_view.h"

namespace vuvo::panel_test {
namespace {

constexpr int kPaletteTestTop = 10;

class PaletteWorld {
public:
    PaletteWorld(int count, int width, int height = 200) {
        for (int i = 0; i < count; ++i)
            swatches.push_back(
                {Bpp32(0xFF000000u | static_cast<uint32_t>(i)), std::u16string(1, static_cast<char16_t>(u'a' + i))});
        grid.Initialize(host.bar, kPaletteTestTop, &swatches);
        grid.OnResize(width, height);
        grid.UpdateView(host.Window());
    }
    std::u16string Names() const {
        std::u16string s;
        for (const auto& e : swatches) s += e.name;
        return s;
    }
    // The centre of cell (column, row) in window coordinates.
    int X(int column) const { return column * CDidudPaletteView::W() + CDidudPaletteView::W() / 2; }
    int Y(int row) const { return kPaletteTestTop + row * CDidudPaletteView::W() + CDidudPaletteView::W() / 2; }

    PanelHost host;
    std::vector<CDidudPalette> swatches;
    CDidudPaletteView grid;
};

TEST(PaletteViewTest, GridPerWidthAndMagnification) {
    struct Case {
        double mag;
        int count, width, columns, rows;
    } const cases[] = {
        {1.0, 8, 56, 3, 3},  {1.0, 8, 57, 4, 2},  {1.0, 9, 57, 4, 3},  {1.0, 3, 10, 1, 3}, {1.0, 2, 200, 2, 1},
        {1.0, 0, 100, 0, 1}, {2.0, 8, 113, 4, 2}, {2.0, 8, 112, 3, 3}, {1.5, 5, 43, 2, 3},  // s = 21
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mag * 1000 + c.width);
        SetUIMag(c.mag);
        PaletteWorld w(c.count, c.width);
        EXPECT_EQ(w.grid.columns, c.columns);
        EXPECT_EQ(w.grid.rows, c.rows);
        // The last swatch is hit at its cell, nothing beyond it.
        if (c.count > 0) {
            const int last = c.count - 1;
            EXPECT_EQ(w.grid.OnIndex(w.X(last % c.columns), w.Y(last / c.columns)), last);
        }
        EXPECT_EQ(w.grid.OnIndex(w.X(0), w.Y(c.rows)), -1);
        EXPECT_EQ(w.grid.DeleteEnabled(), false);
    }
    SetUIMag(1.0);
}

// Points left of or above the grid hit nothing; they used to count as column or row 0.
TEST(PaletteViewTest, HitTestOutsideTheGrid) {
    PaletteWorld w(8, 57);
    struct Case {
        int x, y, index;
    } const cases[] = {
        {-1, w.Y(1), -1},
        {-13, w.Y(1), -1},
        {0, w.Y(1), 4},
        {w.X(0), kPaletteTestTop - 1, -1},
        {w.X(0), kPaletteTestTop, 0},
        {4 * 14, w.Y(0), -1},
        {w.X(3), w.Y(1), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        EXPECT_EQ(w.grid.OnIndex(c.x, c.y), c.index);
    }
    // A release left of the grid after a press on swatch 5 moves nothing.
    w.grid.OnMouseDown(w.X(1), w.Y(1), 1);
    w.grid.OnMouseMove(-5, w.Y(0), 1);
    EXPECT_EQ(w.grid.OnMouseUp(-5, w.Y(0), 1).kind, kPaletteNothing);
    EXPECT_EQ(w.Names(), u"abcdefgh");
}

TEST(PaletteViewTest, PicksAndDrags) {
    struct Case {
        int button;
        bool locked;
        int from, to;
        int kind, index, backIndex;
        const char16_t* names;
    } const cases[] = {
        {1, false, 2, 2, kPalettePick, 2, 0, u"abcdefgh"},      // a click picks, the list unchanged
        {2, false, 2, 2, kPalettePickBack, 0, 2, u"abcdefgh"},  // a right click: the background colour
        {2, true, 2, 2, kPalettePickBack, 0, 2, u"abcdefgh"},   // also while locked
        {1, false, 5, 2, kPalettePick, 2, 0, u"abfcdegh"},      // 5 onto 2
        {1, false, 2, 5, kPalettePick, 5, 0, u"abdefcgh"},      // 2 onto 5
        {2, false, 5, 2, kPalettePick, 2, 0, u"abfcdegh"},      // a right drag moves and picks too
        {1, true, 5, 2, kPalettePick, 2, 0, u"abcdefgh"},       // locked: the press picks, the release nothing
        {4, false, 5, 2, kPaletteNothing, 0, 0, u"abcdefgh"},   // the middle button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button * 100 + c.from * 10 + c.to + (c.locked ? 1000 : 0));
        PaletteWorld w(8, 57);
        w.grid.locked = c.locked;
        const CPaletteUpdate down = w.grid.OnMouseDown(w.X(c.from % 4), w.Y(c.from / 4), c.button);
        EXPECT_EQ(down.kind, c.button == 1 ? kPalettePick : kPaletteNothing);
        EXPECT_EQ(w.grid.button, c.button);
        w.grid.OnMouseMove(w.X(c.to % 4), w.Y(c.to / 4), c.button);
        const CPaletteUpdate up = w.grid.OnMouseUp(0, 0, c.button);
        if (c.locked && c.from != c.to) {
            EXPECT_EQ(up.kind, kPaletteNothing);
        } else {
            EXPECT_EQ(up.kind, c.kind);
            EXPECT_EQ(up.index, c.index);
            EXPECT_EQ(up.backIndex, c.backIndex);
        }
        EXPECT_EQ(w.Names(), c.names);
        // Colours travel with their names.
        for (const auto& e : w.swatches) EXPECT_EQ(e.color.c & 0xFF, static_cast<uint32_t>(e.name[0] - u'a'));
        EXPECT_FALSE(w.grid.pressed);
    }
}

TEST(PaletteViewTest, DragPreviewAndDoubleClick) {
    PaletteWorld w(8, 57);
    w.grid.OnMouseDown(w.X(1), w.Y(0), 1);
    w.grid.OnMouseMove(w.X(2), w.Y(1), 1);
    w.grid.UpdateView(w.host.Window());
    // The dragged swatch, blue-framed, at the cell under the pointer (6); the grid veiled white.
    EXPECT_EQ(w.grid.view.PixelGet(2 * 14, 14).c, 0xFF0000FFu);
    EXPECT_EQ(w.grid.view.PixelGet(2 * 14 + 5, 14 + 5).c, 0xFF000001u);
    const TBpp32 veiled = w.grid.view.PixelGet(0 * 14 + 5, 5);  // swatch 0, black veiled white
    EXPECT_GT(veiled.R(), 0x50);
    // Locked: no preview.
    w.grid.locked = true;
    w.grid.UpdateView(w.host.Window());
    EXPECT_EQ(w.grid.view.PixelGet(2 * 14 + 5, 14 + 5).c, 0xFF000006u);
    w.grid.OnMouseUp(0, 0, 1);
    // The press after a double click is swallowed, and its release finds no press.
    w.grid.locked = false;
    w.grid.OnDoubleClick();
    EXPECT_EQ(w.grid.OnMouseDown(w.X(1), w.Y(0), 1).kind, kPaletteNothing);
    w.grid.OnMouseMove(w.X(3), w.Y(0), 1);
    EXPECT_EQ(w.grid.OnMouseUp(0, 0, 1).kind, kPaletteNothing);
    EXPECT_EQ(w.Names(), u"abcdefgh");
}

TEST(PaletteViewTest, ActiveSwatchDuplicatesAndErase) {
    PaletteWorld w(5, 100);
    w.swatches[3].color = w.swatches[1].color;
    // Two equal swatches: the first is made active; a colour nobody has leaves it.
    w.grid.SetColor(w.swatches[1].color);
    EXPECT_EQ(w.grid.activeIndex, 1);
    w.grid.SetColor(Bpp32(0xFF123456u));
    EXPECT_EQ(w.grid.activeIndex, 1);
    // Alpha counts.
    w.grid.SetColor(Bpp32(0x00000002u));
    EXPECT_EQ(w.grid.activeIndex, 1);
    w.grid.SetActiveIndex(9);
    EXPECT_EQ(w.grid.activeIndex, 1);
    w.grid.SetOnIndex(7);
    EXPECT_EQ(w.grid.hoverIndex, -1);
    ASSERT_TRUE(w.grid.DeleteEnabled());
    EXPECT_EQ(w.grid.ActivePalette()->name, u"b");
    w.grid.EraseActive();
    EXPECT_EQ(w.Names(), u"acde");
    EXPECT_EQ(w.grid.activeIndex, -1);
    EXPECT_FALSE(w.grid.DeleteEnabled());
    w.grid.EraseActive();
    EXPECT_EQ(w.Names(), u"acde");
    // The active swatch's double red frame.
    w.grid.SetActiveIndex(0);
    w.grid.UpdateView(w.host.Window());
    const TBpp32 outer = w.grid.view.PixelGet(0, 5), inner = w.grid.view.PixelGet(1, 5);
    EXPECT_GT(outer.R(), 0xB0);
    EXPECT_GT(inner.R(), 0xB0);
    EXPECT_EQ(w.host.recorder.lastY, kPaletteTestTop);
}

}  // namespace
}  // namespace vuvo::panel_test
