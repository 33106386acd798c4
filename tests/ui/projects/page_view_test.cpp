// The project's page view: rows of spreads either side of the centre line, labels and marks, hit tests on
// the rectangles of the last drawing, page drags, the double click and scrolling. Drawn headless into the
// view image; labels come from the fixed text back end (every character a box of 8 x 8 in a 10-pixel cell).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_fixed_backend.h"
#include "tests/ui/panels/panel_host.h"
#include "ui/projects/project_view.h"

namespace vuvo::panel_test {
namespace {

constexpr int kPageViewW = 260;  // centre line at 130
constexpr int kPageViewH = 400;
constexpr int kPageViewRowH = 70;     // thumbnails of blank 1024 x 1024 pages are 64 x 64
constexpr int kPageViewRightX = 134;
constexpr int kPageViewLeftX = 63;

class PageViewWorld {
public:
    explicit PageViewWorld(int count, int begin = 1, int dir = 0, int h = kPageViewH) {
        project.SetPageNum(count);
        project.SetPageBegin(begin);
        project.SetPageDir(dir);
        project.Initialize(host.bar, 0);
        project.OnResize(host.Window(), kPageViewW, h);
    }
    // Page i gets a document whose thumbnail is one colour.
    void Colour(int i, uint32_t colour) {
        CImage32 image(64, 64);
        image.Fill(TBpp32{colour});
        project.pages[static_cast<size_t>(i)].fileName = u"p" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        project.SetThumbnail(&project.pages[static_cast<size_t>(i)], &image);
    }
    void Draw() { project.UpdateView(host.Window()); }
    uint32_t At(int x, int y) const { return project.view.PixelGet(x, y).c; }
    // Centre of page i as drawn last.
    std::pair<int, int> Centre(int i) const {
        const NRECT& r = project.pages[static_cast<size_t>(i)].viewRect;
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void MoveTo(int i) {
        const auto [x, y] = Centre(i);
        project.OnMouseMove(x, y);
        Draw();
    }
    std::vector<int> Order() const {
        std::vector<int> out;
        for (const CDidudPage& p : project.pages) out.push_back(p.nombreAdjustX);
        return out;
    }

    FixedTextBackend text;
    ScopedTextBackend scopedText{&text};
    PanelHost host;
    CDidudProjectView project;
};

TEST(PageViewTest, RowsAndSides) {
    struct Case {
        int begin, dir;
        std::vector<NRECT> rects;
        bool secondRowEnds;  // ends with an odd number: binding marks
    } const cases[] = {
        // 1 left alone; 2 right, 3 left.
        {1, 0, {{kPageViewLeftX, 3, 64, 64}, {kPageViewRightX, 73, 64, 64}, {kPageViewLeftX, 73, 64, 64}}, true},
        {1, 1, {{kPageViewRightX, 3, 64, 64}, {kPageViewLeftX, 73, 64, 64}, {kPageViewRightX, 73, 64, 64}}, true},
        // 2 right, 3 left; 4 right alone.
        {2, 0, {{kPageViewRightX, 3, 64, 64}, {kPageViewLeftX, 3, 64, 64}, {kPageViewRightX, 73, 64, 64}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "begin " << c.begin << " dir " << c.dir);
        PageViewWorld w(3, c.begin, c.dir);
        for (size_t i = 0; i < c.rects.size(); ++i) EXPECT_EQ(w.project.pages[i].viewRect, c.rects[i]) << i;
        // The rows' bands and outlines; grey below the last row.
        EXPECT_EQ(w.At(5, 30), 0xFFE0E0E0u);
        EXPECT_EQ(w.At(0, 30), 0xFF000000u);
        EXPECT_EQ(w.At(kPageViewW - 1, 100), 0xFF000000u);
        EXPECT_EQ(w.At(20, 69), 0xFF000000u);
        EXPECT_EQ(w.At(20, 70), 0xFF000000u) << "the second row's top";
        EXPECT_EQ(w.At(5, 150), 0xFF808080u);
        // The sheet and its frame.
        const NRECT& r = w.project.pages[0].viewRect;
        EXPECT_EQ(w.At(r.x, r.y + 5), 0xFF000000u);
        EXPECT_EQ(w.At(r.x + 1, r.y + 1), 0xFFFFFFFFu);
        // Binding marks where a row ends: on the centre line at the row's middle and 0.35 thumbnails from it.
        for (const int y : {35, 35 - 22, 35 + 22, 105}) {
            const TBpp32 p{w.At(kPageViewW / 2, y)};
            if (y == 105 && !c.secondRowEnds) {
                EXPECT_EQ(p.c, 0xFFE0E0E0u);
                continue;
            }
            EXPECT_LT(p.R(), 0xE0) << y;
            EXPECT_EQ(p.R(), p.G()) << y;
        }
        EXPECT_EQ(w.At(kPageViewW / 2, 35 + 30), 0xFFE0E0E0u);
    }
}

bool PageViewGlyph(const PageViewWorld& w, int x, int y, uint32_t colour) { return w.At(x, y) == colour; }

TEST(PageViewTest, Labels) {
    {
        PageViewWorld w(3);
        // Number 1 left of its sheet: x - 10; number 2 right of its sheet: x + L + 5; text at y + T - 10.
        EXPECT_TRUE(PageViewGlyph(w, kPageViewLeftX - 10 + 4, 3 + 54 + 4, 0xFF000000u));
        EXPECT_TRUE(PageViewGlyph(w, kPageViewRightX + 64 + 5 + 4, 73 + 54 + 4, 0xFF000000u));
        EXPECT_FALSE(PageViewGlyph(w, kPageViewRightX + 64 + 5 + 14, 73 + 54 + 4, 0xFF000000u)) << "one digit";
    }
    {
        // A spread flag on number 2: "3/2" beside it; number 3 darkened, crossed out and unlabelled.
        PageViewWorld w(3);
        w.project.pages[1].spread = true;
        w.Draw();
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(PageViewGlyph(w, kPageViewRightX + 64 + 5 + 10 * k + 4, 127 + 4, 0xFF000000u)) << k;
        EXPECT_FALSE(PageViewGlyph(w, kPageViewLeftX - 10 + 4, 127 + 4, 0xFF000000u));
        const TBpp32 dark{w.At(kPageViewLeftX + 20, 73 + 5)};
        EXPECT_LT(dark.R(), 0xF0);
        EXPECT_GT(dark.R(), 0xC0);
        for (const int k : {0, 10, 30, 60}) EXPECT_EQ(w.At(kPageViewLeftX + 1 + k, 74 + k), 0xFFFF0000u) << k;
        EXPECT_EQ(w.At(kPageViewLeftX + 62 - 30, 74 + 30), 0xFFFF0000u) << "the other diagonal";
    }
    // A left-hand label starts 10, 14 or 18 pixels out by the number's digits.
    for (const auto& [begin, e] : std::vector<std::pair<int, int>>{{9, 10}, {99, 14}, {999, 18}, {-5, 10}}) {
        PageViewWorld w(1, begin);
        EXPECT_TRUE(PageViewGlyph(w, kPageViewLeftX - e + 1, 3 + 54 + 4, 0xFF000000u)) << begin;
        EXPECT_FALSE(PageViewGlyph(w, kPageViewLeftX - e, 3 + 54 + 4, 0xFF000000u)) << begin;
    }
    {
        // Binding on the left: 2 is the left-hand page; carrying the flag, its label starts twice as far out.
        PageViewWorld w(3, 1, 1);
        w.project.pages[1].spread = true;
        w.Draw();
        EXPECT_TRUE(PageViewGlyph(w, kPageViewLeftX - 20 + 4, 127 + 4, 0xFF000000u));
        EXPECT_FALSE(PageViewGlyph(w, kPageViewLeftX - 10 + 4 - 20, 127 + 4, 0xFF000000u));
    }
}

TEST(PageViewTest, LabelTexts) {
    struct Case {
        int begin, dir, flagged, page;
        const char16_t* text;
    } const cases[] = {
        {1, 0, -1, 1, u"2"},  {1, 0, 1, 1, u"3/2"}, {1, 0, 2, 1, u"3/2"}, {1, 0, 2, 2, u"3/2"},
        {1, 1, 1, 1, u"2/3"}, {1, 1, 2, 2, u"2/3"}, {2, 0, 0, 0, u"3/2"},  {2, 1, 1, 0, u"2/3"},
        {1, 0, 0, 0, u"1"},   // a flag on a page that stands alone
        {10, 0, 0, 1, u"11/10"},
    };
    for (const Case& c : cases) {
        CDidudProjectView p;
        p.SetPageNum(4);
        p.SetPageBegin(c.begin);
        p.SetPageDir(c.dir);
        if (c.flagged >= 0) p.pages[static_cast<size_t>(c.flagged)].spread = true;
        EXPECT_EQ(p.PageLabel(c.page), c.text) << c.begin << " " << c.dir << " " << c.flagged << " " << c.page;
    }
}

TEST(PageViewTest, LabelColours) {
    struct Case {
        const char* what;
        bool document, nombre, hasTemplate;
        int position;
        bool disabled;
        uint32_t colour;
    } const cases[] = {
        {"not created", false, true, false, -1, false, 0xFF000000u},
        {"no template to place the number on", true, true, false, -1, false, 0xFFFF0000u},
        {"with a template", true, true, true, -1, false, 0xFF000000u},
        {"numbers off", true, false, false, -1, false, 0xFF000000u},
        {"hidden", false, false, false, 3, false, 0xFFFF0000u},
        {"disabled wins", true, true, false, 3, true, 0xFFA0A0A0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageViewWorld w(2);
        if (c.document) w.Colour(1, 0xFF4080C0u);
        w.project.SetNombre(c.nombre);
        CDidudPage& page = w.project.pages[1];
        page.hasComicTemplate = c.hasTemplate;
        page.nombrePos = c.position;
        page.nombreDisabled = c.disabled;
        w.Draw();
        EXPECT_EQ(w.At(kPageViewRightX + 64 + 5 + 4, 127 + 4), c.colour);
    }
}

TEST(PageViewTest, CurrentAndHoverMarks) {
    PageViewWorld w(3);
    w.MoveTo(1);
    w.project.OnMouseDown(w.host.Window(), 0, 0, 1);
    w.project.OnMouseUp(w.host.Window(), 0, 0, 1, nullptr);
    EXPECT_EQ(w.project.currentPage, 1);
    w.MoveTo(2);
    for (const int dx : {1, 2}) {
        const TBpp32 frame{w.At(kPageViewRightX - dx, 73 + 20)};
        EXPECT_GT(frame.R(), 0xE0) << dx;
        EXPECT_LT(frame.G(), 0x60) << dx;
    }
    EXPECT_EQ(w.At(kPageViewRightX - 3, 73 + 20), 0xFFE0E0E0u);
    // The page under the pointer is tinted red; the others are not.
    const TBpp32 tinted{w.At(kPageViewLeftX + 1, 74)};
    EXPECT_EQ(tinted.R(), 0xFF);
    EXPECT_LT(tinted.G(), 0xF0);
    EXPECT_EQ(w.At(kPageViewRightX + 1, 74), 0xFFFFFFFFu) << "the current page is framed, not tinted";
    EXPECT_EQ(w.At(kPageViewLeftX + 1, 4), 0xFFFFFFFFu);
    // The red frames come to page 0 with a press on it.
    w.MoveTo(0);
    w.project.OnMouseDown(w.host.Window(), 0, 0, 1);
    EXPECT_EQ(w.project.currentPage, 0);
    EXPECT_EQ(w.At(kPageViewRightX - 1, 73 + 20), 0xFFE0E0E0u);
    EXPECT_EQ(w.host.recorder.presents > 0, true) << "drawn onto the window";
}

TEST(PageViewTest, HitTests) {
    PageViewWorld w(3);
    struct Case {
        int x, y, page;
    } const cases[] = {
        {kPageViewLeftX, 3, 0},        {kPageViewLeftX + 63, 66, 0}, {kPageViewLeftX + 64, 30, -1}, {kPageViewLeftX, 67, -1},
        {kPageViewLeftX - 1, 30, -1},  {kPageViewRightX, 73, 1},     {kPageViewLeftX + 10, 80, 2},  {kPageViewW / 2, 80, -1},
        {kPageViewLeftX + 10, 70, -1}, {5, 300, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.project.PageAt(c.x, c.y), c.page) << c.x << "," << c.y;
        w.project.OnMouseMove(c.x, c.y);
        EXPECT_EQ(w.project.hover, c.page);
        EXPECT_EQ(w.project.OnDoubleClick(w.host.Window()), c.page);
        EXPECT_TRUE(w.project.doubleClicked);
    }
}

// Rows outside the image are not drawn: their pages have null rectangles and cannot be hovered or clicked.
TEST(PageViewTest, ScrolledOutPagesCannotBeHit) {
    PageViewWorld w(20, 1, 0, 140);  // 11 rows of 70 in 140 pixels
    EXPECT_TRUE(w.host.bar->Enabled());
    EXPECT_EQ(w.host.bar->Max(), 11 * kPageViewRowH);
    EXPECT_EQ(w.host.bar->PageSize(), 141);
    EXPECT_EQ(w.host.bar->SmallChange(), 23);
    EXPECT_EQ(w.host.bar->LargeChange(), 70);
    EXPECT_TRUE(w.project.pages[3].viewRect.IsNull());
    EXPECT_FALSE(w.project.pages[2].viewRect.IsNull());
    w.host.bar->SetPosition(140);
    w.Draw();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.project.pages[static_cast<size_t>(i)].viewRect.IsNull()) << i;
    EXPECT_EQ(w.project.pages[3].viewRect, NRECT(kPageViewRightX, 3, 64, 64));
    w.project.OnMouseMove(kPageViewRightX + 5, 10);
    EXPECT_EQ(w.project.hover, 3);
    w.project.OnMouseMove(kPageViewLeftX + 5, -60);  // where page 0 would be
    EXPECT_EQ(w.project.hover, -1);
    w.project.OnMouseDown(w.host.Window(), kPageViewLeftX + 5, -60, 1);
    EXPECT_EQ(w.project.currentPage, -1);
}

TEST(PageViewTest, WheelScrolling) {
    PageViewWorld w(10, 1, 0, 140);  // 6 rows: Max 420, page 141
    HWND win = w.host.Window();
    w.project.OnMouseWheel(win, -1);
    EXPECT_EQ(w.host.bar->Position(), 0) << "up at the top stays";
    w.project.OnMouseWheel(win, 2);
    EXPECT_EQ(w.host.bar->Position(), 34);
    EXPECT_EQ(w.project.pages[0].viewRect.y, 3 - 34) << "redrawn at the new position";
    w.project.OnMouseWheel(win, 100);
    EXPECT_EQ(w.host.bar->Position(), 420 - 141);
    w.project.OnMouseWheel(win, -1);
    EXPECT_EQ(w.host.bar->Position(), 420 - 141 - 17);
    // Everything fits: the bar is off and the wheel leaves it at 0.
    PageViewWorld fits(3, 1, 0, 140);
    EXPECT_FALSE(fits.host.bar->Enabled());
    fits.project.OnMouseWheel(fits.host.Window(), 3);
    EXPECT_EQ(fits.host.bar->Position(), 0);
    // A shorter list after a resize keeps the position inside the new range.
    w.project.SetPageNum(6);
    w.project.OnResize(win, kPageViewW, 140);
    EXPECT_EQ(w.host.bar->Max(), 4 * kPageViewRowH);
    EXPECT_LE(w.host.bar->Position(), 4 * kPageViewRowH - 141);
}

TEST(PageViewTest, DraggingPages) {
    struct Case {
        const char* what;
        int from, to;  // to -1: released over the gap between rows; -2: over the page itself
        std::vector<int> order;
        bool moved;
        int current;
    } const cases[] = {
        {"the first onto the third", 0, 2, {1, 2, 0, 3}, true, 2},
        {"the fourth onto the first", 3, 0, {3, 0, 1, 2}, true, 0},
        {"over the gap", 0, -1, {0, 1, 2, 3}, false, 0},
        {"back onto itself", 1, -2, {0, 1, 2, 3}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageViewWorld w(4);
        HWND win = w.host.Window();
        for (int i = 0; i < 4; ++i) w.project.pages[static_cast<size_t>(i)].nombreAdjustX = i;
        w.MoveTo(c.from);
        w.project.OnMouseDown(win, 0, 0, 1);
        EXPECT_EQ(w.project.dragSource, c.from);
        EXPECT_FALSE(w.project.dragging) << "still over the pressed page";
        if (c.to >= 0) {
            w.MoveTo(c.to);
        } else {
            w.project.OnMouseMove(kPageViewW / 2, 70);
            if (c.to == -2) w.MoveTo(c.from);
        }
        EXPECT_TRUE(w.project.dragging) << "the pointer left the pressed page";
        bool moved = !c.moved;
        EXPECT_EQ(w.project.OnMouseUp(win, 0, 0, 1, &moved), 0);
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(w.Order(), c.order);
        EXPECT_EQ(w.project.currentPage, c.current);
        EXPECT_EQ(w.project.dragSource, -1);
        EXPECT_FALSE(w.project.dragging);
        EXPECT_FALSE(w.project.mousePressed);
    }
}

TEST(PageViewTest, DraggedPageFollowsThePointer) {
    PageViewWorld w(3);
    w.Colour(0, 0xFF0000C0u);
    w.Colour(1, 0xFF00C000u);
    w.Colour(2, 0xFFC00000u);
    w.Draw();
    w.MoveTo(0);
    w.project.OnMouseDown(w.host.Window(), 0, 0, 1);
    // Over another page: a shadow, then the dragged thumbnail opaque; the page below shows at 96.
    w.project.OnMouseMove(kPageViewRightX + 20, 73 + 20);
    w.Draw();
    EXPECT_EQ(w.At(kPageViewRightX + 20, 73 + 20), 0xFF0000C0u);
    const TBpp32 below{w.At(kPageViewRightX + 60, 73 + 60)};  // beyond the dragged image and its shadow
    EXPECT_LT(below.R(), 0xA0);
    EXPECT_GT(below.G(), below.R());
    EXPECT_NE(below.c, 0xFF00C000u);
    const TBpp32 shadow{w.At(187, 71)};  // the image spans 122 .. 185 x 61 .. 124, its shadow 3 further
    EXPECT_EQ(shadow.R(), shadow.G());
    EXPECT_LT(shadow.R(), 0xA0);
    EXPECT_EQ(w.At(190, 71), 0xFFE0E0E0u);
    // Over empty space: the dragged thumbnail at half opacity over the background.
    w.project.OnMouseMove(20, 200);
    w.Draw();
    const TBpp32 ghost{w.At(20, 200)};
    EXPECT_GT(ghost.B(), 0x80);
    EXPECT_LT(ghost.B(), 0xC0);
    EXPECT_EQ(ghost.R(), ghost.G());
    // The source itself is drawn faded while dragged.
    const TBpp32 source{w.At(kPageViewLeftX + 30, 30)};
    EXPECT_NE(source.c, 0xFF0000C0u);
    EXPECT_GT(source.B(), source.R());
}

// The second press of a double click starts a drag; the next move forgets it.
TEST(PageViewTest, DoubleClickCancelsTheDragItBegins) {
    PageViewWorld w(4);
    HWND win = w.host.Window();
    w.MoveTo(1);
    w.project.OnMouseDown(win, 0, 0, 1);
    w.project.OnMouseUp(win, 0, 0, 1, nullptr);
    EXPECT_EQ(w.project.OnDoubleClick(win), 1);
    w.project.OnMouseDown(win, 0, 0, 1);
    EXPECT_EQ(w.project.dragSource, 1);
    w.MoveTo(2);
    EXPECT_FALSE(w.project.doubleClicked);
    EXPECT_FALSE(w.project.dragging);
    EXPECT_EQ(w.project.dragSource, -1);
    bool moved = true;
    w.project.OnMouseUp(win, 0, 0, 1, &moved);
    EXPECT_FALSE(moved);
    EXPECT_EQ(w.project.pages.size(), 4u);
    w.project.OnMouseMove(5, 300);
    EXPECT_EQ(w.project.OnDoubleClick(win), -1) << "over no page";
}

// A hover left from a longer list must not become the current page.
TEST(PageViewTest, StaleHoverIsNoPage) {
    PageViewWorld w(5);
    w.MoveTo(4);
    EXPECT_EQ(w.project.hover, 4);
    w.project.SetPageNum(2);
    w.project.OnMouseDown(w.host.Window(), 0, 0, 1);
    EXPECT_EQ(w.project.currentPage, -1);
    EXPECT_EQ(w.project.OnDoubleClick(w.host.Window()), -1);
}

}  // namespace
}  // namespace vuvo::panel_test
