// The 3D editor's object list at (5, 10) in its window: objects named by a letter each, the last at the top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "threed/scene.h"
#include "tests/ui/panels/panel_host.h"
#include "toolkit/scrollbar.h"
#include "ui/objects/scene3d/list_view_3d.h"

namespace vuvo {
namespace {

using panel_test::kVkCtrl;
using panel_test::PanelHost;

constexpr int kList3DTestLeft = 5;
constexpr int kList3DTestTop = 10;
constexpr int kList3DTestWidth = 180;

// 'b' box, 'p' plane, 's' stage, 'c' camera, 'd' default camera, 'r' roof, 't' stairway; object i is named
// by the letter 'A' + i.
class List3DWorld {
public:
    explicit List3DWorld(const std::string& kinds, int height = 300) {
        for (char k : kinds) Add(k);
        scene.Initialize(&list);
        view.Initialize(host.bar, kList3DTestTop);
        view.objects = &list;
        view.scene = &scene;
        view.left = kList3DTestLeft;
        view.OnResize(kList3DTestWidth, height);
    }
    void Add(char k) {
        CObject3D* o = list.Add(nullptr);
        o->name = std::u16string(1, static_cast<char16_t>(u'A' + list.count - 1));
        o->color = TBpp32{0xFF102030u};
        switch (k) {
            case 'b': o->SetBox(100, 100, 100); break;
            case 'p': o->SetPlaneXZ(200, 200, 1, 1); break;
            case 's':
                o->SetPlaneXZ(364, 273, 1, 1);
                o->stage = true;
                break;
            case 'r': o->SetRoof(100, 20, 30, 0.5); break;
            case 't': o->SetStairway(100, 20, 20, 5); break;
            case 'c':
            case 'd': {
                CCamera3D c;
                c.angle = 40 + list.count;
                c.distance = 300 + list.count;
                o->SetCamera(&c);
                o->camera.defaultCamera = k == 'd';
                break;
            }
        }
    }
    // Window coordinates of row r: its text part and its visibility cell.
    static int RowY(int r, int dy = 20) { return kList3DTestTop + r * CDidudViewList3D::kRowHeight + dy; }
    static int TextX() { return kList3DTestLeft + 60; }
    static int CellX() { return kList3DTestLeft + 10; }
    void Click(int x, int y, int button = 1) {
        view.OnMouseMove(x, y);
        view.OnMouseDown(x, y, button);
        view.OnMouseUp(x, y, button);
    }
    void Drag(int x, int y0, int y1) {
        view.OnMouseMove(x, y0);
        view.OnMouseDown(x, y0, 1);
        view.OnMouseMove(x, y1);
        view.OnMouseUp(x, y1, 1);
    }
    std::u16string Names() const {
        std::u16string s;
        for (int i = 0; i < list.count; ++i) s += list.get(i)->name;
        return s;
    }
    std::string Visible() const {
        std::string s;
        for (int i = 0; i < list.count; ++i) s += list.get(i)->visible ? '1' : '0';
        return s;
    }
    std::u16string ActiveName() const { return list.Current() != nullptr ? list.Current()->name : u""; }
    int SelectedCount() const {
        int n = 0;
        for (int i = 0; i < list.count; ++i) n += list.selected(i) ? 1 : 0;
        return n;
    }

    PanelHost host;
    CObjects3DList list;
    CScene3D scene;
    CDidudViewList3D view;
};

TEST(List3DView, RowsShowTheLastObjectFirstAndHitTestsFollowTheScrollOffset) {
    struct Case {
        const char* kinds;
        int scroll;
        int y;  // relative to the list's top
        int object;
    } const cases[] = {
        {"sb", 0, 0, 1},     {"sb", 0, 39, 1},    {"sb", 0, 40, 0},  {"sb", 0, 79, 0},  {"sb", 0, 80, -1},
        {"sb", 0, -1, -1},   {"bbbbbbbbbb", 0, 299, 2}, {"bbbbbbbbbb", 0, 300, -1},
        {"bbbbbbbbbb", 45, 0, 8}, {"bbbbbbbbbb", 100, 199, 2}, {"", 0, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " " + std::to_string(c.scroll) + " " + std::to_string(c.y));
        List3DWorld w(c.kinds);
        w.host.bar->SetPosition(c.scroll);
        ASSERT_EQ(w.view.BarPos(), c.scroll);
        EXPECT_EQ(w.view.ObjectAt(c.y), c.object);
        w.view.OnMouseMove(kList3DTestLeft + 50, kList3DTestTop + c.y);
        EXPECT_EQ(w.view.CurrentPos(), c.object);
        EXPECT_EQ(w.view.hoverIndex, c.object);
    }
}

TEST(List3DView, ScrollBarFitsTheRows) {
    struct Case {
        int count, height;
        bool enabled;
        int max;
    } const cases[] = {{20, 300, true, 800}, {5, 300, false, -1}, {8, 320, false, -1}, {9, 320, true, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        List3DWorld w(std::string(static_cast<size_t>(c.count), 'b'), c.height);
        EXPECT_EQ(w.host.bar->Enabled(), c.enabled);
        if (c.enabled) {
            EXPECT_EQ(w.host.bar->Max(), c.max);
            EXPECT_EQ(w.host.bar->LargeChange(), 40);
            // A position past the end comes back when the list grows shorter.
            w.host.bar->SetPosition(c.max);
            w.list.DeleteActive();
            w.view.OnResize(kList3DTestWidth, c.height);
            EXPECT_LE(w.host.bar->Position(), std::max(0, w.host.bar->Max() - w.host.bar->PageSize()));
        } else {
            EXPECT_EQ(w.host.bar->Position(), 0);
        }
    }
}

TEST(List3DView, VisibilityCellTogglesOneObjectOrWithCtrlAllOthersButCameras) {
    struct Case {
        const char* kinds;
        int row;
        bool ctrl;
        const char* visible;
    } const cases[] = {
        {"sbc", 1, false, "101"},   // Box B
        {"sbc", 0, false, "111"},   // the camera keeps its state
        {"sbcb", 0, true, "0011"},  // Ctrl on D: every other but the camera
        {"sbcb", 1, true, "0010"},  // Ctrl on the camera row: the others
        {"sb", 2, false, "11"},     // below the rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " " + std::to_string(c.row) + (c.ctrl ? " ctrl" : ""));
        List3DWorld w(c.kinds);
        const std::u16string active = w.ActiveName();
        w.host.keys.SetKeyDown(kVkCtrl, c.ctrl);
        w.Click(List3DWorld::CellX(), List3DWorld::RowY(c.row));
        EXPECT_EQ(w.Visible(), c.visible);
        // The cell never selects and never starts a drag.
        EXPECT_EQ(w.ActiveName(), active);
        EXPECT_EQ(w.view.draggedIndex, -1);
    }
}

TEST(List3DView, PressOnTheTextSelectsAloneAndACameraRowHandsOverItsCamera) {
    List3DWorld w("sbcb");
    ASSERT_EQ(w.ActiveName(), u"D");
    w.list.select_to(0, true);  // several selected
    w.Click(List3DWorld::TextX(), List3DWorld::RowY(2));
    EXPECT_EQ(w.ActiveName(), u"B");
    EXPECT_EQ(w.SelectedCount(), 1);
    EXPECT_TRUE(w.list.selected(1));

    // The camera row: selected, and the view camera takes what it stored.
    EXPECT_NE(w.scene.angle, w.list.get(2)->camera.angle);
    w.Click(List3DWorld::TextX(), List3DWorld::RowY(1));
    EXPECT_EQ(w.ActiveName(), u"C");
    EXPECT_TRUE(w.scene.IsSame(w.list.get(2)->camera));

    // The right button, a press left of the list and a press below the rows change nothing.
    w.Click(List3DWorld::TextX(), List3DWorld::RowY(0), 2);
    w.Click(kList3DTestLeft - 1, List3DWorld::RowY(0));
    w.Click(List3DWorld::TextX(), List3DWorld::RowY(6));
    EXPECT_EQ(w.ActiveName(), u"C");
    EXPECT_FALSE(w.view.dragging);
}

TEST(List3DView, DragMovesTheObjectOnlyPastTheThresholdAndMakesItActive) {
    struct Case {
        int fromRow, pressDy, dy;
        const char16_t* names;
        const char16_t* active;
    } const cases[] = {
        {0, 20, 19, u"ABCDE", u"E"},    // under the threshold
        {0, 20, 20, u"ABCDE", u"E"},    // 20 down lands on its own row again
        {0, 20, 40, u"ABCED", u"E"},    // one row down
        {0, 20, 80, u"ABECD", u"E"},    // two rows down: two places toward the start
        {4, 20, -80, u"BACDE", u"A"},   // up, the shift toward the press takes a row off
        {4, 20, -100, u"BCADE", u"A"},
        {1, 20, -40, u"ABCDE", u"D"},   // up to E's row but not past its middle
        {1, 20, -41, u"ABCED", u"D"},
        {0, 5, 300, u"ABCDE", u"E"},    // below the list
        {4, 20, 40, u"ABCDE", u"A"},    // past the last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromRow) + " " + std::to_string(c.dy));
        List3DWorld w("bbbbb");
        const int x = List3DWorld::TextX(), y0 = List3DWorld::RowY(c.fromRow, c.pressDy);
        w.Drag(x, y0, y0 + c.dy);
        EXPECT_EQ(w.Names(), c.names);
        EXPECT_EQ(w.ActiveName(), c.active);
        EXPECT_EQ(w.SelectedCount(), 1);
        EXPECT_EQ(w.view.draggedIndex, -1);
        EXPECT_FALSE(w.view.dragging);
        EXPECT_FALSE(w.view.mouseDown);
    }
}

TEST(List3DView, DropTargetIsShiftedTowardThePressAndIgnoresTheDraggedRow) {
    List3DWorld w("bbbbb");
    const int x = List3DWorld::TextX();
    w.view.OnMouseMove(x, List3DWorld::RowY(1));
    w.view.OnMouseDown(x, List3DWorld::RowY(1), 1);
    ASSERT_EQ(w.view.draggedIndex, 3);
    struct Step {
        int y, target;
    } const steps[] = {
        {List3DWorld::RowY(1, 39), -1},  // own row
        {List3DWorld::RowY(2, 19), 3},   // 39 down: 19 after the shift, the dragged row's own place
        {List3DWorld::RowY(3, 0), 2},    // 60 down
        {List3DWorld::RowY(0, 0), 4},    // 60 up
        {List3DWorld::RowY(1, 1), -1},   // 19 up
        {kList3DTestTop - 1, -1},        // above the list
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y);
        w.view.OnMouseMove(x, s.y);
        EXPECT_EQ(w.view.DragPos(), s.target);
    }
}

TEST(List3DView, DoubleClickOpensTheRowWithoutDragAndTogglesTheCellTwice) {
    // On the text: press, release, the double click, press (swallowed), release.
    {
        List3DWorld w("sbb");
        const int x = List3DWorld::TextX(), y = List3DWorld::RowY(1);
        w.Click(x, y);
        EXPECT_EQ(w.ActiveName(), u"B");
        EXPECT_EQ(w.view.OnDoubleClick(), 1);
        w.view.OnMouseDown(x, y, 1);
        EXPECT_FALSE(w.view.dragging);
        EXPECT_FALSE(w.view.mouseDown);
        EXPECT_FALSE(w.view.doubleClickMark);
        w.view.OnMouseMove(x, y + 80);
        w.view.OnMouseUp(x, y + 80, 1);
        EXPECT_EQ(w.Names(), u"ABC");
        // The press after the swallowed one works again.
        w.Click(x, List3DWorld::RowY(0));
        EXPECT_EQ(w.ActiveName(), u"C");
    }
    // On the visibility cell: each of the two presses toggles.
    {
        List3DWorld w("sbb");
        const int x = List3DWorld::CellX(), y = List3DWorld::RowY(1);
        w.Click(x, y);
        EXPECT_EQ(w.Visible(), "101");
        EXPECT_EQ(w.view.OnDoubleClick(), -1);
        EXPECT_FALSE(w.view.doubleClickMark);
        w.view.OnMouseDown(x, y, 1);
        w.view.OnMouseUp(x, y, 1);
        EXPECT_EQ(w.Visible(), "111");
    }
    // Below the rows: nothing to open.
    {
        List3DWorld w("sb");
        w.view.OnMouseMove(List3DWorld::TextX(), List3DWorld::RowY(4));
        EXPECT_EQ(w.view.OnDoubleClick(), -1);
    }
}

TEST(List3DView, RowTextsNameTheKindWithItsSizes) {
    struct Case {
        char kind;
        const char16_t* kindLine;
        const char16_t* nameLine;
    } const cases[] = {
        {'b', u"Box [100 x 100 x 100 cm]", u"A"},      {'p', u"Plane [200 x 200 cm]", u"A"},
        {'s', u"Plane [364 x 273 cm]", u"A"},          {'r', u"Roof [100 x 20 x 30 cm]", u"A"},
        {'t', u"Stairway [100 x 20 x 20 cm]", u"A"}, {'c', u"Camera [41 deg]", u"A"},
        {'d', u"*Camera [41 deg]", u"*A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        List3DWorld w(std::string(1, c.kind));
        EXPECT_EQ(CDidudViewList3D::KindLine(*w.list.get(0)), c.kindLine);
        EXPECT_EQ(CDidudViewList3D::NameLine(*w.list.get(0)), c.nameLine);
    }
    CObject3D o;
    o.SetBox(12.5, 0.25, 0.333);
    EXPECT_EQ(CDidudViewList3D::KindLine(o), u"Box [12.5 x 0.25 x 0.33 cm]");
    CVertices3D v;
    v.Add(0, 0, 0);
    v.Add(1, 2, 3);
    v.Add(1, 0, 3);
    CMesh3D m;
    m.Add(0, 1, 2);
    o.SetObj(&v, &m, 10, 30, 10);
    EXPECT_EQ(CDidudViewList3D::KindLine(o), u"Obj [3 vertices]");
}

TEST(List3DView, DrawingShowsRowsFramesSwatchesAndTheActiveHighlight) {
    List3DWorld w("sbc");
    w.list.get(1)->visible = false;
    w.list.SelectOnly(1);
    w.view.UpdateView(w.host.Window());
    EXPECT_EQ(w.host.recorder.lastX, kList3DTestLeft);
    EXPECT_EQ(w.host.recorder.lastY, kList3DTestTop);
    const CImage32& im = w.view.image;
    const auto at = [&](int x, int y) { return im.PixelGet(x, y).c; };
    const int W = kList3DTestWidth;
    // Rows: the camera (C) on top, then B (active), then the stage; grey below the last row.
    EXPECT_EQ(at(W / 2, 130), 0xFF808080u);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(at(W - 1, 40 * r + 10), 0xFF000000u);  // the row's frame
        EXPECT_EQ(at(100, 40 * r), 0xFF000000u);
    }
    // Swatches on B and the stage, none on the camera.
    EXPECT_EQ(at(W - 16, 40 + 24), 0xFF808080u);
    EXPECT_EQ(at(W - 10, 40 + 30), 0xFF102030u);
    EXPECT_EQ(at(W - 10, 80 + 30), 0xFF102030u);
    EXPECT_NE(at(W - 10, 30), 0xFF102030u);
    // The active row is tinted right of the cell, the others white there.
    EXPECT_NE(at(W - 30, 40 + 37), 0xFFFFFFFFu);
    EXPECT_EQ(at(W - 30, 80 + 37), 0xFFFFFFFFu);
    // The visibility dot: B hidden, the stage shown.
    EXPECT_EQ(at(14, 40 + 20), 0xFFFFFFFFu);
    EXPECT_NE(at(14, 80 + 20), 0xFFFFFFFFu);
}

TEST(List3DView, DragPreviewFloatsTheRowAndShiftsTheRowsBetween) {
    List3DWorld w("bbbbb");
    const int x = List3DWorld::TextX();
    CImage32 before;
    w.view.Draw();
    before.Copy(w.view.image);
    w.view.OnMouseMove(x, List3DWorld::RowY(0));
    w.view.OnMouseDown(x, List3DWorld::RowY(0), 1);
    w.view.OnMouseMove(x, List3DWorld::RowY(2));
    ASSERT_EQ(w.view.DragPos(), 2);
    w.view.Draw();
    const CImage32& im = w.view.image;
    const auto black = [](const CImage32& i, int px, int py) { return i.PixelGet(px, py).c == 0xFF000000u; };
    // E goes to C's place: D and C step 10 up toward E's row, B keeps its place.
    EXPECT_TRUE(black(im, 100, 30));
    EXPECT_FALSE(black(before, 100, 30));
    EXPECT_TRUE(black(im, 100, 70));
    EXPECT_FALSE(black(before, 100, 70));
    EXPECT_TRUE(black(im, 100, 120));
    // The floating copy at (pointer x - press x + 50, pointer y - 20): its left edge at x 50 from y 80.
    EXPECT_TRUE(black(im, 50, 100));
    EXPECT_FALSE(black(before, 50, 100));
    w.view.OnMouseUp(x, List3DWorld::RowY(2), 1);
    EXPECT_EQ(w.Names(), u"ABECD");
    EXPECT_EQ(w.ActiveName(), u"E");
}

}  // namespace
}  // namespace vuvo
