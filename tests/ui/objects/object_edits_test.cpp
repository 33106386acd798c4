// The object window's edits and conversions on a vector layer: what each records and under which label,
// the objects and the selection afterwards, and what each refuses.
#include <array>

#include "engine/tool/didud_control.h"
#include "tests/ui/objects/object_fixture.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/languages/message_tables.h"
#include "ui/objects/vector_clipboard.h"

namespace vuvo::main_test {
namespace {

class ObjectEdits : public ObjectWindowTest {
protected:
    // The stretch dialog answers with the two texts, or is cancelled.
    void ExpectZoom(const char16_t* x, const char16_t* y, bool ok = true, std::u16string* caption = nullptr) {
        // Everything is captured by value because the lambda runs after ExpectZoom has returned.
        // The caption is a pointer, so the string behind it has to live until the dialog has been
        // answered.
        driver::ExpectModal(u"FormZoom", [=](TForm& f) {
            auto& zoom = dynamic_cast<TFormZoom&>(f);
            if (caption) *caption = zoom.Caption();
            // The texts are entered even when Cancel follows, so a cancelled case shows that
            // usable numbers are ignored too.
            zoom.EditX->SetText(x);
            zoom.EditY->SetText(y);
            driver::Click(ok ? *zoom.BitBtnOk : *zoom.BitBtnCancel);
        });
    }
};

// Blanks around the number and a leading plus are accepted. Text after the number, full-width
// digits, zero, negative values and 1e400, which a double cannot hold, are refused.
TEST(ObjectStretchPercentTest, OnlyFiniteNumbersAboveZero) {
    struct Case {
        const char16_t* text;
        bool ok;
        double value;
    } const cases[] = {{u"200", true, 200}, {u" 50.5 ", true, 50.5}, {u"+7", true, 7},   {u"abc", false, 0},
                       {u"", false, 0},     {u"0", false, 0},        {u"-50", false, 0}, {u"inf", false, 0},
                       {u"nan", false, 0},  {u"1e400", false, 0},    {u"10x", false, 0}, {u"１０", false, 0}};
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(ObjectStretchPercent(c.text, &v), c.ok) << driver::Utf8(c.text);
        // Nothing is expected of v after a refusal, so a caller has to go by the answer and not by
        // the value.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
}

// The object d at index 3 is selected, so its copy goes to index 4 and becomes both selected and
// current. It keeps the x of d, 30, with no offset.
TEST_F(ObjectEdits, DuplicateInsertsAboveTheCurrentObject) {
    TMDIChild& child = VectorDocument(5);
    Select(child, "00010");
    win->ObjectCopyItemClick();
    EXPECT_EQ(Names(child), "abcdde");
    EXPECT_EQ(Selected(child), "000010");
    EXPECT_EQ(Layer(child).vectors.current, 4);
    EXPECT_EQ(At(child, 4)->rect.x, 30);
    EXPECT_EQ(LastLabel(child), "Vector (Copy)");
    UndoIn(child);
    EXPECT_EQ(Names(child), "abcde");
    // A full layer and a locked one refuse.
    for (int i = 5; i < kLayerMaxVectors; ++i) AddRect(child, u"f", 0, 0, 1, 1);
    // Counted after the layer has been filled, so that this one number serves both refusals below.
    const int steps = child.Undo.Count();
    win->ObjectCopyItemClick();
    EXPECT_EQ(Layer(child).VectorNum(), kLayerMaxVectors);
    Layer(child).locked = true;
    // Makes room again, so that the lock is the only reason left to refuse. The object and its
    // flags are taken out at the same index because the two lists run in parallel.
    Layer(child).vectors.erase(0);
    Layer(child).vectors.flags.erase(0);
    win->ObjectCopyItemClick();
    EXPECT_EQ(child.Undo.Count(), steps);
}

// The label tells the two cases apart: Vector (Delete) for one object and Vector (Deletes) for
// several.
TEST_F(ObjectEdits, DeleteOneOrSeveral) {
    TMDIChild& child = VectorDocument(4);
    Select(child, "0100");
    win->ObjectDeleteItemClick();
    EXPECT_EQ(Names(child), "acd");
    EXPECT_EQ(LastLabel(child), "Vector (Delete)");
    UndoIn(child);
    EXPECT_EQ(Names(child), "abcd") << "back at its index";
    Select(child, "1010");
    win->ObjectDeleteItemClick();
    EXPECT_EQ(Names(child), "bd");
    EXPECT_EQ(LastLabel(child), "Vector (Deletes)");
    // Two objects are left by now, so two digits cover the whole layer.
    Select(child, "00");
    win->ObjectDeleteItemClick();
    EXPECT_EQ(Names(child), "bd") << "none selected deletes nothing";
    EXPECT_EQ(LastLabel(child), "Vector (Deletes)");
    // A bitmap layer: nothing, no record.
    TMDIChild& bitmap = NewDocument(20, 20, kLayer32);
    win->ObjectDeleteItemClick();
    EXPECT_EQ(bitmap.Undo.Count(), 0);
}

// At 200 and 50 percent the rectangle 10, 10, 100, 100 becomes 200 wide and 50 high. About the
// origin its position scales as well, to 20, 5; in place it stays at 10, 10. One unusable number
// is enough to refuse both axes.
TEST_F(ObjectEdits, StretchScalesAboutTheOriginOrInPlace) {
    struct Case {
        const char* name;
        bool fixed;
        const char16_t *x, *y;
        bool ok;
        NRECT expect;
        bool recorded;
    } const cases[] = {
        {"about the origin", false, u"200", u"50", true, {20, 5, 200, 50}, true},
        {"fixed position", true, u"200", u"50", true, {10, 10, 200, 50}, true},
        {"not a number", false, u"abc", u"50", true, {10, 10, 100, 100}, false},
        {"zero", false, u"0", u"50", true, {10, 10, 100, 100}, false},
        {"negative", true, u"100", u"-50", true, {10, 10, 100, 100}, false},
        {"cancelled", false, u"200", u"200", false, {10, 10, 100, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& child = NewDocument(400, 400, kLayerVector);
        AddRect(child, u"r", 10, 10, 100, 100);
        win->FormResize();
        driver::Session session;
        std::u16string caption;
        ExpectZoom(c.x, c.y, c.ok, &caption);
        driver::ChooseMenu(c.fixed ? *win->ObjectStretchFixedItem : *win->ObjectStretchItem);
        driver::ProcessMessages();
        // The two menu items share one dialog and differ in its caption, so this also shows that
        // the right item was run.
        EXPECT_EQ(caption, ObjectStr(c.fixed ? 4 : 3));
        const NRECT r = At(child, 0)->rect;
        // The rectangles are compared as arrays, so that one check covers all four numbers.
        EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), (std::array<int, 4>{c.expect.x, c.expect.y, c.expect.w, c.expect.h}));
        EXPECT_EQ(child.Undo.Count(), c.recorded ? 1 : 0);
        // A refused stretch leaves the new document without a step, so there is no label to
        // compare.
        if (c.recorded) {
            EXPECT_EQ(LastLabel(child), "Transform Vector");
        }
        // Each case has its own document, closed here. The reference child must not be used after
        // this.
        delete &child;
    }
}

TEST_F(ObjectEdits, MoveCentreAndFlips) {
    TMDIChild& child = NewDocument(200, 100, kLayerVector);
    AddRect(child, u"r", 10, 10, 20, 20);
    win->FormResize();
    {
        driver::Session session;
        driver::ExpectModal(u"FormMove", [](TForm& f) {
            auto& move = dynamic_cast<TFormMove&>(f);
            // Emptied first, so that the typed digits are the whole number.
            move.EditX->SetText(u"");
            driver::TypeText(*move.EditX, u"15");
            move.EditY->SetText(u"");
            driver::TypeText(*move.EditY, u"5");
            driver::Click(*move.BitBtnOk);
        });
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectMoveItem));
        driver::ProcessMessages();
    }
    // The dialog takes a distance, not a position: 10 + 15 gives 25 and 10 + 5 gives 15.
    EXPECT_EQ(At(child, 0)->rect.x, 25);
    EXPECT_EQ(At(child, 0)->rect.y, 15);
    EXPECT_EQ(LastLabel(child), "Move Vector");
    win->ObjectCenterItemClick();
    // On the 200 by 100 canvas a 20 by 20 object is centred at (200 - 20) / 2 = 90 and (100 - 20)
    // / 2 = 40.
    EXPECT_EQ(At(child, 0)->rect.x, 90);
    EXPECT_EQ(At(child, 0)->rect.y, 40);
    EXPECT_EQ(LastLabel(child), "Vector Centering");
    win->ObjectMirrorItemClick();
    EXPECT_EQ(LastLabel(child), "Vector Mirror");
    // The first object is centred, so a flip within the canvas would not move it. This one at the
    // top edge does move: 100 - 0 - 10 = 90.
    AddRect(child, u"s", 0, 0, 10, 10);
    Select(child, "01");
    win->ObjectUpsideItemClick();
    EXPECT_EQ(LastLabel(child), "Vector UpsideDown");
    EXPECT_EQ(At(child, 1)->rect.y, 90) << "the selected object flips within the canvas";
    EXPECT_EQ(At(child, 0)->rect.y, 40) << "the others stay";
    // The move dialog cancelled: nothing.
    const int steps = child.Undo.Count();
    driver::Session session;
    driver::ExpectModal(u"FormMove", [](TForm& f) { driver::Click(*dynamic_cast<TFormMove&>(f).BitBtnCancel); });
    win->ObjectMoveItemClick();
    EXPECT_EQ(child.Undo.Count(), steps);
}

// The shape is converted in place: v and r are read again after the conversions and show the new
// type. Each conversion that goes through is a step of its own.
TEST_F(ObjectEdits, Conversions) {
    TMDIChild& child = NewDocument(300, 300, kLayerVector);
    CDidudVector* v = AddRect(child, u"p", 0, 0, 1, 1);
    // A polygon becomes a frame of the tool options' line width.
    v->SetPolygon({{0, 0}, {50, 0}, {25, 40}}, true, 2.0);
    // Unlike any width set on the object, so the 10 found in the frame can only come from the tool
    // options.
    form->DidudControl->fillWidth = 10.0;
    win->ObjectConvertFrameItemClick();
    EXPECT_EQ(v->prop.type, kVectorFrame);
    EXPECT_EQ(v->prop.lineWidth, 10);
    EXPECT_EQ(v->vertices.size(), 3u);
    EXPECT_EQ(LastLabel(child), "Vector Convert");
    // A frame back to a polygon keeps the vertices, rounding off at rate 1.
    win->ObjectConvertPolygonItemClick();
    EXPECT_EQ(v->prop.type, kVectorPolygon);
    EXPECT_FALSE(v->prop.round);
    EXPECT_DOUBLE_EQ(v->prop.roundRate, 1.0);
    EXPECT_EQ(v->vertices[2].y, 40);
    UndoIn(child);
    EXPECT_EQ(At(child, 0)->prop.type, kVectorFrame) << "one step per conversion";
    // A frame rectangle of width 3 becomes a frame of width 3 with its corners.
    CDidudVector* r = AddRect(child, u"r", 0, 0, 1, 1);
    r->SetFrameRect(10, 20, 200, 100, 3);
    // Only r is selected, since a conversion works on a single object.
    Select(child, "01");
    win->ObjectConvertFrameItemClick();
    EXPECT_EQ(r->prop.type, kVectorFrame);
    // A frame rectangle brings its own width of 3; the 10 from the tool options is not used here.
    EXPECT_EQ(r->prop.lineWidth, 3);
    ASSERT_EQ(r->vertices.size(), 4u);
    // The corner at index 2 is on the right side: 10 + 200 = 210.
    EXPECT_EQ(r->vertices[2].x, 210);
    // And back to the frame rectangle (10, 20, 200, 100).
    win->ObjectConvertFrameRectItemClick();
    EXPECT_EQ(r->prop.type, kVectorFrameRect);
    EXPECT_EQ((std::array<int, 4>{r->rect.x, r->rect.y, r->rect.w, r->rect.h}), (std::array<int, 4>{10, 20, 200, 100}));
    // A slanted frame refuses, with no record; so does a conversion with two selected.
    r->SetFrame({{10, 20}, {210, 25}, {210, 120}, {10, 120}}, 3);
    const int steps = child.Undo.Count();
    win->ObjectConvertFrameRectItemClick();
    EXPECT_EQ(r->prop.type, kVectorFrame);
    Select(child, "11");
    win->ObjectConvertPolygonItemClick();
    EXPECT_EQ(r->prop.type, kVectorFrame);
    EXPECT_EQ(child.Undo.Count(), steps);
}

TEST_F(ObjectEdits, CopyToClipboardReplacesTheVectorReference) {
    TMDIChild& child = VectorDocument(2);
    Select(child, "11");
    // Puts a reference to both objects on the clipboard, which the bitmap copied later has to
    // displace.
    win->SetClipboardCut();
    EXPECT_TRUE(win->ClipboardIsVector());
    CDidudVector* image = At(child, 1);
    CImage8 pixels;
    pixels.Resize(8, 8);
    // Turns b into an image object, the kind that can be copied as a bitmap.
    ASSERT_TRUE(image->SetImg8(&pixels, kVectorImageObject));
    win->ObjectConvertImageItemClick();
    EXPECT_TRUE(win->ClipboardIsVector()) << "two selected: nothing";
    Select(child, "01");
    win->ObjectConvertImageItemClick();
    EXPECT_FALSE(win->ClipboardIsVector());
    EXPECT_TRUE(IsLocalClippedBitmap());
    // The cut marks go together with the vector reference they belonged to.
    EXPECT_EQ(Cut(child), "00");
    // Copying to the clipboard leaves the document alone, so no step is recorded.
    EXPECT_EQ(child.Undo.Count(), 0);
}

}  // namespace
}  // namespace vuvo::main_test
