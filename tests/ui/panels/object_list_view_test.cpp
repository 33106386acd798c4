// The object list on a 64 x 64 document whose active layer is a vector layer, shown 200 x 400 with the
// host's scroll bar. Objects are named by their index: row 0 shows the topmost object.
#include <gtest/gtest.h>

#include <string>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/text/engine_strings.h"
#include "engine/undo/undo.h"
#include "tests/ui/panels/panel_host.h"
#include "ui/panels/object_list_view.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"
#include "view/view.h"

namespace vuvo::panel_test {
namespace {

class ObjectWorld {
public:
    explicit ObjectWorld(int objects) {
        doc.Initialize(64, 64, kLayerVector);
        doc.SetActive(0);
        cview.Initialize(&doc);
        undo.Bind(&doc);
        for (int i = 0; i < objects; ++i) {
            CVectorEntry* e = Layer()->vectors.add();
            auto* v = dynamic_cast<CDidudVector*>(e->object.get());
            v->prop.type = kVectorRect;
            v->prop.name = u"o" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        }
        Layer()->vectors.current = 0;
        for (int i = 0; i < objects; ++i) *Layer()->vectors.flags.items[i] = i == 0;
        list.Initialize(host.bar);
        list.OnResize(host.Window(), &cview, 200, 400);
    }
    CDidudLayer* Layer() { return doc.LayerAt(0); }
    CDidudViewObject::TObjectList& Objects() { return Layer()->vectors; }
    CDidudVector* At(int i) { return dynamic_cast<CDidudVector*>(Objects().items[i]->object.get()); }
    std::u16string Order() {
        std::u16string s;
        for (int i = 0; i < Objects().count; ++i) s += At(i)->prop.name.substr(1);
        return s;
    }
    std::string Visible() {
        std::string s;
        for (int i = 0; i < Objects().count; ++i) s += At(i)->prop.visible ? '1' : '0';
        return s;
    }
    std::string Selected() {
        std::string s;
        for (int i = 0; i < Objects().count; ++i) s += Objects().selected(i) ? '1' : '0';
        return s;
    }
    int Move(int x, int y) { return list.OnMouseMove(host.Window(), &cview, x, y); }
    int Press(int x, int y) {
        Move(x, y);
        return list.OnMouseDown(host.Window(), &cview, x, y);
    }
    int Release(int x, int y) { return list.OnMouseUp(host.Window(), &cview, &undo, x, y); }
    // The centre of row r.
    static int RowY(int r) { return r * kObjectRowH + kObjectRowH / 2; }

    PanelHost host;
    ScopedVectorServices services{&TheVectorObjectServices()};
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView cview;
    CDidudUndo undo;
    CDidudViewObject list;
};

TEST(ObjectListTest, RowsAndHitTests) {
    ObjectWorld w(3);
    EXPECT_EQ(w.list.mode, 1);
    // Row 0 shows the topmost object; y 85 (row 2) is object 0.
    struct Case {
        int y, scroll, object;
    } const cases[] = {{5, 0, 2}, {45, 0, 1}, {85, 0, 0}, {125, 0, -1}, {-1, 0, -1}, {400, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        w.Move(100, c.y);
        EXPECT_EQ(w.list.CurrentPos(&w.Objects()), c.object);
        EXPECT_EQ(w.list.hoverIndex, c.object);
    }
    // A press picks what the last move pointed at.
    w.Move(100, 85);
    EXPECT_EQ(w.list.OnMouseDown(w.host.Window(), &w.cview, 100, 5), 0x8100);
    EXPECT_EQ(w.Objects().current, 0);
    w.Release(100, 5);
    // The list is shown at the window's origin.
    EXPECT_EQ(w.host.recorder.lastY, 0);
}

TEST(ObjectListTest, KindTexts) {
    ObjectWorld w(1);
    SetSLocale(1);
    CDidudVector& v = *w.At(0);
    v.vertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}};
    v.prop.lineWidth = 3;
    struct Case {
        TVectorType kind;
        bool round, aa;
        const char16_t* text;
    } const cases[] = {
        {kVectorRect, false, false, u"Rect"},
        {kVectorRect, true, false, u"Rect (Round)"},
        {kVectorPolygon, false, false, u"Polygon [5 Vertex]"},
        {kVectorFrame, false, false, u"Frame [Width 3 px 5 Vertex]"},
        {kVectorFrameRect, false, false, u"Frame Rect [Width 3 px ]"},
        {kVectorText, false, true, u"Text (AA)"},
        {kVectorText, false, false, u"Text"},
        {kVectorNone, false, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        v.prop.type = c.kind;
        v.prop.round = c.round;
        v.prop.aa = c.aa;
        EXPECT_EQ(CDidudViewObject::KindText(*w.Objects().items[0]), std::u16string(c.text));
    }
    SetSLocale(0);
}

TEST(ObjectListTest, SelectionMasks) {
    struct Case {
        bool ctrl, shift;
        int pressRow;
        const char* selectedBefore;
        int currentBefore;
        const char* selectedAfter;
        int current;
        int flags;
        bool armed;
    } const cases[] = {
        // Plain press on another object: it alone is selected, and a drag is armed.
        {false, false, 1, "1000", 0, "0010", 2, 0x8100, true},
        // On the current object while it is the only selected one: kept.
        {false, false, 3, "1000", 0, "1000", 0, 0x8100, true},
        // On the current object among several selected: it alone stays.
        {false, false, 3, "1101", 0, "1000", 0, 0x8100, true},
        // Ctrl toggles one flag; a newly set one becomes current.
        {true, false, 0, "1000", 0, "1001", 3, 0x100, false},
        {true, false, 3, "1001", 3, "0001", 3, 0x100, false},
        // Shift selects the range from the current object.
        {false, true, 0, "0100", 1, "0111", 3, 0x100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selectedBefore) + " row " + std::to_string(c.pressRow));
        ObjectWorld w(4);
        for (int i = 0; i < 4; ++i) *w.Objects().flags.items[i] = c.selectedBefore[i] == '1';
        w.Objects().current = w.Objects().flags.current = c.currentBefore;
        w.host.HoldKeys(c.shift, c.ctrl, false);
        EXPECT_EQ(w.Press(100, ObjectWorld::RowY(c.pressRow)), c.flags);
        EXPECT_EQ(w.Selected(), c.selectedAfter);
        EXPECT_EQ(w.Objects().current, c.current);
        EXPECT_EQ(w.list.dragSource != -1, c.armed);
        w.host.HoldKeys(false, false, false);
        w.Release(100, ObjectWorld::RowY(c.pressRow));
    }
}

TEST(ObjectListTest, DragsDropsAndUndoLabel) {
    struct Case {
        int pressY, releaseY;
        bool locked;
        const char16_t* order;  // bottom to top
        int flags;
    } const cases[] = {
        // Object 3 (row 0) dragged past the middle of row 2 lands at index 1.
        {ObjectWorld::RowY(0), ObjectWorld::RowY(2) + 1, false, u"0312", 0x9A0},
        // Object 0 (row 3) dragged up to row 1.
        {ObjectWorld::RowY(3), ObjectWorld::RowY(1) - 1, false, u"1203", 0x9A0},
        // Under 20 pixels from the press: never a move.
        {ObjectWorld::RowY(1), ObjectWorld::RowY(1) + 19, false, u"0123", 0},
        // 20 pixels on, still over its own row.
        {41, 70, false, u"0123", 0},
        // A locked layer's objects are selected but not dragged.
        {ObjectWorld::RowY(0), ObjectWorld::RowY(2) + 1, true, u"0123", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressY * 1000 + c.releaseY);
        ObjectWorld w(4);
        w.Layer()->locked = c.locked;
        const int before = w.undo.Count();
        const int pressed = 3 - c.pressY / kObjectRowH;
        w.Press(100, c.pressY);
        EXPECT_EQ(w.Objects().current, pressed);
        w.Move(100, c.releaseY);
        EXPECT_EQ(w.Release(100, c.releaseY), c.flags);
        EXPECT_EQ(w.Order(), c.order);
        EXPECT_EQ(w.undo.Count() - before, c.flags != 0 ? 1 : 0);
        if (c.flags != 0) {
            ASSERT_NE(w.undo.NextUndo(), nullptr);
            EXPECT_EQ(w.undo.NextUndo()->label, "Vector (Insert)");
            // The moved object stays current and selected at its new place.
            EXPECT_EQ(w.At(w.Objects().current)->prop.name.substr(1),
                      std::u16string(1, static_cast<char16_t>(u'0' + pressed)));
            EXPECT_TRUE(w.Objects().selected(w.Objects().current));
            EXPECT_TRUE(w.undo.PopUndo(w.doc));
            EXPECT_EQ(w.Order(), u"0123");
        }
        EXPECT_EQ(w.list.dragSource, -1);
        EXPECT_FALSE(w.list.dragging);
    }
}

// The drag preview: the dragged row floats at the pointer and the rows it passes shift by 10 pixels.
TEST(ObjectListTest, DragPreviewShiftsRows) {
    ObjectWorld w(4);
    w.Press(100, ObjectWorld::RowY(0));
    w.Move(100, ObjectWorld::RowY(2) + 1);
    EXPECT_EQ(w.list.DragPos(&w.Objects()), 1);
    // Dragged down, the rows from the drop place to the source move up by 10: row 1's top line lies at 30.
    const CImage32& v = w.list.view;
    EXPECT_EQ(v.PixelGet(30, 40 - 10).c, 0xFF202020u);
    EXPECT_NE(v.PixelGet(30, 40).c, 0xFF202020u);
    // Row 3 (object 0) lies beyond the drop place and stays.
    EXPECT_EQ(v.PixelGet(30, 120).c, 0xFF202020u);
    w.Release(100, ObjectWorld::RowY(2) + 1);
}

TEST(ObjectListTest, VisibilityColumn) {
    {
        // Shift flips every other object, whatever its state.
        ObjectWorld w(4);
        w.At(1)->prop.visible = false;
        w.host.HoldKeys(true, false, false);
        EXPECT_EQ(w.Press(5, ObjectWorld::RowY(0)), 0x110);
        w.host.HoldKeys(false, false, false);
        w.Release(5, ObjectWorld::RowY(0));
        EXPECT_EQ(w.Visible(), "0101");
        EXPECT_TRUE(w.doc.edited);
    }
    {
        // A drag down the column gives every passed row the opposite of its state at the press, once.
        ObjectWorld w(4);
        w.At(2)->prop.visible = false;
        EXPECT_EQ(w.Press(5, ObjectWorld::RowY(0)), 0x110);
        EXPECT_EQ(w.Visible(), "1100");
        EXPECT_EQ(w.Move(5, ObjectWorld::RowY(1)), 0x120);
        EXPECT_EQ(w.Move(5, ObjectWorld::RowY(1) + 5), 0);
        w.Move(5, ObjectWorld::RowY(2));
        w.Move(5, ObjectWorld::RowY(0));
        EXPECT_EQ(w.Visible(), "1010");
        w.Release(5, ObjectWorld::RowY(0));
        w.Move(5, ObjectWorld::RowY(3));
        EXPECT_EQ(w.Visible(), "1010");
    }
}

// A change in the object count during a visibility drag ends it: the states recorded at the press would
// name other objects.
TEST(ObjectListTest, CountChangeEndsVisibilityDrag) {
    ObjectWorld w(3);
    w.Press(5, ObjectWorld::RowY(0));
    EXPECT_EQ(w.Visible(), "110");
    w.Layer()->vectors.add();
    w.At(3)->prop.name = u"o3";
    EXPECT_EQ(w.Move(5, ObjectWorld::RowY(1)), 0);
    EXPECT_FALSE(w.list.visibilityDrag);
    EXPECT_EQ(w.Visible(), "1101");
    w.Release(5, ObjectWorld::RowY(1));
}

// Likewise a row drag whose list changed under it drops nothing: its source index names another object.
TEST(ObjectListTest, CountChangeCancelsRowDrag) {
    ObjectWorld w(3);
    const int before = w.undo.Count();
    w.Press(100, ObjectWorld::RowY(0));
    w.Layer()->vectors.add();
    w.At(3)->prop.name = u"o3";
    w.Move(100, ObjectWorld::RowY(2) + 1);
    EXPECT_EQ(w.Release(100, ObjectWorld::RowY(2) + 1), 0);
    EXPECT_EQ(w.Order(), u"0123");
    EXPECT_EQ(w.undo.Count(), before);
}

// A release clears the drag first, also when the active layer has no object list any more: the next press
// on a vector layer must not find a drag armed.
TEST(ObjectListTest, ReleaseClearsDragFirst) {
    ObjectWorld w(3);
    w.Press(100, ObjectWorld::RowY(0));
    ASSERT_EQ(w.list.dragSource, 2);
    int index = 0;
    w.doc.AddLayer32(&index, false);
    w.doc.SetActive(index);
    EXPECT_EQ(w.Release(100, ObjectWorld::RowY(2)), 0);
    EXPECT_EQ(w.list.dragSource, -1);
    EXPECT_FALSE(w.list.dragging);
    EXPECT_FALSE(w.list.visibilityDrag);
    // Back on the vector layer a release past the middle of another row moves nothing.
    w.doc.SetActive(0);
    w.Move(100, ObjectWorld::RowY(2) + 1);
    EXPECT_EQ(w.Release(100, ObjectWorld::RowY(2) + 1), 0);
    EXPECT_EQ(w.Order(), u"012");
}

TEST(ObjectListTest, DoubleClickAndCutMark) {
    ObjectWorld w(3);
    w.Move(100, ObjectWorld::RowY(1));
    EXPECT_EQ(w.list.OnDoubleClick(w.host.Window(), &w.cview), 1);
    // The press delivered after the double click is swallowed.
    EXPECT_EQ(w.list.OnMouseDown(w.host.Window(), &w.cview, 100, ObjectWorld::RowY(1)), 0);
    EXPECT_FALSE(w.list.pressed);
    w.Release(100, ObjectWorld::RowY(1));
    // In the visibility column each click of the double click toggles.
    w.Move(5, ObjectWorld::RowY(1));
    EXPECT_EQ(w.list.OnDoubleClick(w.host.Window(), &w.cview), -1);
    EXPECT_FALSE(w.list.swallowPress);
    EXPECT_EQ(w.list.OnMouseDown(w.host.Window(), &w.cview, 5, ObjectWorld::RowY(1)), 0x110);
    EXPECT_EQ(w.Visible(), "101");
    w.Release(5, ObjectWorld::RowY(1));
    // A cut object's row is drawn faded: its frame line is lighter than an uncut row's.
    const uint32_t plain = w.list.view.PixelGet(150, 40).c;
    w.At(1)->SetCutMark(true);
    w.list.UpdateView(w.host.Window(), &w.cview);
    EXPECT_NE(w.list.view.PixelGet(150, 40).c, plain);
    // Not a vector layer: the information panel's mode, and the mouse changes nothing.
    int index = 0;
    w.doc.AddLayer32(&index, false);
    w.doc.SetActive(index);
    w.list.UpdateView(w.host.Window(), &w.cview);
    EXPECT_EQ(w.list.mode, 0);
    EXPECT_EQ(w.Press(100, 5), 0);
}

}  // namespace
}  // namespace vuvo::panel_test
