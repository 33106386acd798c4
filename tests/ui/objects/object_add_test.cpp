// Adding objects from the object window's Add menu: a picture's place, name and resolution, its place in
// the stack, one undo step; cancelled dialogs, unreadable pictures, full layers and other layer kinds
// add nothing and record nothing; which Add items the menu offers.
#include <cmath>
#include <fstream>

#include "engine/text/engine_strings.h"
#include "fileformats/png_codec.h"
#include "ui/languages/message_tables.h"
#include "tests/ui/objects/object_fixture.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/label.h"
#include "toolkit/trackbar.h"
#include "ui/objects/dialogs/object_add_form.h"
#include "ui/objects/dialogs/object_add_polygon_form.h"

namespace vuvo::main_test {
namespace {

// Adds objects through the object window's menu items, or by direct call, and checks the layer,
// the undo list and the message boxes afterwards. Answers for the open dialog or steps for a modal
// form are registered first; then the menu item is chosen and the messages are run while those
// helpers are still in scope. The fixture supplies the window, the documents and short readers
// such as Names, At and LastLabel. The tests without the fixture work on the add dialogs alone,
// for their units, limits and preview.
class ObjectAdd : public ObjectWindowTest {
protected:
    std::u16string Path(const char* name) const { return utf8_to_unicode(root + "/" + name); }
    // A w x h picture whose top-left pixel is red and the rest blue.
    std::u16string Picture(const char* name, int w, int h) {
        CImage32 image;
        image.Resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.PixelSet(x, y, TBpp32{x == 0 && y == 0 ? 0xFFFF0000u : 0xFF0000FFu});
        const std::u16string path = Path(name);
        EXPECT_TRUE(SavePng32(path, image, nullptr));
        return path;
    }
    // The Add > Picture item chosen, the open dialog answering with path (empty: cancelled).
    void ChoosePicture(const std::u16string& path) {
        // The expectation must stand before the item is chosen, because the picture dialog is
        // answered from it; it goes away with this method, after the messages have been run.
        driver::FileDialogs files;
        files.Expect([&](const TFileDialogRequest& r) {
            EXPECT_EQ(r.kind, TFileDialogRequest::Open);
            EXPECT_GT(r.filters.size(), 1u) << "every importable picture format";
            return path.empty() ? TFileDialogAnswer{} : driver::Chosen({path});
        });
        driver::Session session;
        win->ObjectItemClick();
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectAddImageItem));
        driver::ProcessMessages();
    }
};

TEST_F(ObjectAdd, APictureLandsAtTheCornerAboveTheSelectionAsOneStep) {
    struct Case {
        const char* what;
        // In 1010, a and c are selected and c, at index 2, is current, so the picture goes in at 3
        // and gives abcpd.
        const char* selected;  // the flags before, bottom to top; the last '1' is current
        const char* names;     // afterwards, the picture as 'p'
    } const cases[] = {
        {"above the current object", "0100", "abpcd"},
        {"above the highest of several selected", "1010", "abcpd"},
        {"on top", "0001", "abcdp"},
    };
    const std::u16string path = Picture("p.png", 30, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = VectorDocument(4);
        Select(child, c.selected);
        ChoosePicture(path);
        std::string names;
        int at = -1;
        for (int i = 0; i < Layer(child).vectors.count; ++i) {
            const bool picture = At(child, i)->prop.type == kVectorImageObject;
            names += picture ? "p" : unicode_to_utf8(At(child, i)->prop.name);
            if (picture) at = i;
        }
        EXPECT_EQ(names, c.names);
        ASSERT_GE(at, 0);
        const CDidudVector* p = At(child, at);
        EXPECT_EQ(p->prop.name, u"p.png") << "the file name without its folder";
        // The resolution stored is the document's; the size stays the picture's own 30 x 20
        // pixels.
        EXPECT_EQ(p->prop.dpi, child.Engine()->Dpi());
        EXPECT_EQ(p->rect.x, 0);
        EXPECT_EQ(p->rect.y, 0);
        EXPECT_EQ(p->rect.w, 30);
        EXPECT_EQ(p->rect.h, 20);
        EXPECT_EQ(Layer(child).vectors.current, at);
        EXPECT_EQ(Selected(child)[static_cast<size_t>(at)], '1');
        EXPECT_EQ(child.Undo.Count(), 1);
        EXPECT_EQ(LastLabel(child), "Vector (Add)");
        EXPECT_TRUE(child.Engine()->edited);
        UndoIn(child);
        EXPECT_EQ(Names(child), "abcd");
    }
}

TEST_F(ObjectAdd, NothingIsAddedOrRecordedWhenThePictureCannotBeAdded) {
    const std::u16string good = Picture("good.png", 8, 8);
    const std::u16string broken = Path("broken.png");
    // The file exists but holds plain text, so the failure comes from its content; a missing file
    // fails for another reason, yet both give the same warning.
    std::ofstream(unicode_to_utf8(broken), std::ios::binary) << "not a picture";
    struct Case {
        const char* what;
        std::u16string path;  // empty: cancelled
        // A layer with 1024 objects is full. That case uses a good picture, so it is the count
        // that refuses it, and without a warning.
        int objects;
        bool warned;
    } const cases[] = {
        {"cancelled", u"", 2, false},
        {"unreadable", broken, 2, true},
        {"missing", Path("none.png"), 2, true},
        {"full layer", good, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = VectorDocument(c.objects);
        // The list of shown messages runs on over the cases, so the difference is checked and not
        // the length.
        const size_t shown = dialogs.Shown().size();
        ChoosePicture(c.path);
        EXPECT_EQ(Layer(child).vectors.count, c.objects);
        EXPECT_EQ(child.Undo.Count(), 0);
        ASSERT_EQ(dialogs.Shown().size(), shown + (c.warned ? 1 : 0));
        if (c.warned) {
            EXPECT_EQ(dialogs.Shown().back().text, ObjectStr(5) + u"\n\n" + c.path);
        }
    }
    // A raster layer takes no object, even when the command is reached past the menu.
    TMDIChild& raster = NewDocument(50, 50, kLayer32);
    EXPECT_FALSE(win->AddImage(good));
    EXPECT_EQ(raster.Undo.Count(), 0);
}

TEST_F(ObjectAdd, TheMenuOffersAddingOnUnlockedVectorLayers) {
    struct Case {
        const char* what;
        int32_t type;
        bool locked;
        bool add;
    } const cases[] = {
        {"vector", kLayerVector, false, true},
        {"locked vector", kLayerVector, true, false},
        {"raster", kLayer32, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = NewDocument(50, 50, c.type);
        // The click on the Object menu has to follow the lock, as the state of the items is read
        // after it.
        Layer(child).locked = c.locked;
        win->FormResize();
        win->ObjectItemClick();
        EXPECT_EQ(win->ObjectAddItem->Enabled(), c.add);
        // The items below Add are checked one way only: enabled where adding is allowed. Under a
        // disabled Add their own state does not matter.
        for (TMenuItem* m : {win->ObjectAddRectItem, win->ObjectAddEllipseItem, win->ObjectAddFrameItem,
                             win->ObjectAddFrameRectItem, win->ObjectAddImageItem})
            EXPECT_TRUE(m->Enabled() || !c.add) << unicode_to_utf8(m->Name());
    }
}


// One way to place a shape. The item is a pointer to a member of the window, resolved by
// win->*c.item when the menu is driven. In place, 0 is a typed position, 1 the view's centre and 2
// the canvas centre; the x and y texts count only for 0. The expected rectangle is in canvas
// pixels.
struct ShapeCase {
    const char* what;
    TMenuItem* TFormObject::*item;
    int place;
    const char16_t* x;
    const char16_t* y;
    const char16_t* w;
    const char16_t* h;
    const char* label;
    const char16_t* tab;
    int32_t type;
    NRECT expected;
};

TEST_F(ObjectAdd, ShapesArePlacedAsChosenAndRecordedByTheirKind) {
    // The view centre (500.6, 300.2) and a size of 100 give 450 and 250, the fraction dropped and
    // not rounded up to 451. On the 1000 x 700 canvas, 101 x 51 starts at 500 - 50 = 450 and 350 -
    // 25 = 325, as with halves cut to whole pixels.
    const ShapeCase cases[] = {
        {"rectangle at the view centre", &TFormObject::ObjectAddRectItem, 1, u"0", u"0", u"100", u"100",
         "Add (Rect)", u"Rect", kVectorRect, {450, 250, 100, 100}},
        {"odd sizes at the canvas centre", &TFormObject::ObjectAddRectItem, 2, u"0", u"0", u"101", u"51",
         "Add (Rect)", u"Rect", kVectorRect, {450, 325, 101, 51}},
        {"ellipse at a typed place", &TFormObject::ObjectAddEllipseItem, 0, u"30", u"40", u"50", u"60",
         "Add (Ellipse)", u"Ellipse", kVectorEllipse, {30, 40, 50, 60}},
        {"frame rectangle", &TFormObject::ObjectAddFrameRectItem, 0, u"5", u"6", u"70", u"80", "Add (RectFrame)",
         u"Frame Rect", kVectorFrameRect, {5, 6, 70, 80}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = NewDocument(1000, 700, kLayerVector);
        child.View.SetViewCenter(500.6, 300.2);
        double cx = 0, cy = 0;
        child.View.GetViewCenter(&cx, &cy);
        // Confirms that the view took the fractions as given, since the first case depends on
        // them.
        ASSERT_NEAR(cx, 500.6, 1e-6);
        ASSERT_NEAR(cy, 300.2, 1e-6);
        win->FormResize();
        std::u16string tab;
        {
            driver::Session session;
            driver::ExpectModal(u"FormObjectAdd", [&](TForm& f) {
                auto& d = dynamic_cast<TFormObjectAdd&>(f);
                tab = d.TabSheet->Caption();
                driver::Select(*d.ComboBoxPos, c.place);
                for (auto [edit, text] : {std::pair{d.EditX, c.x}, {d.EditY, c.y}, {d.EditW, c.w}, {d.EditH, c.h}}) {
                    // Places 1 and 2 disable X and Y, so there is nothing to type there.
                    if (!edit->Enabled()) continue;
                    edit->SetText(u"");
                    driver::TypeText(*edit, text);
                }
                driver::Click(*d.BitBtnOk);
            });
            win->ObjectItemClick();
            ASSERT_TRUE(driver::ChooseMenu(*(win->*c.item)));
            driver::ProcessMessages();
        }
        // The tab's caption follows the kind: text 11 for a rectangle, 13 for an ellipse, and 20
        // otherwise, here only the frame rectangle.
        EXPECT_EQ(tab, S(c.type == kVectorRect ? 11 : c.type == kVectorEllipse ? 13 : 20));
        ASSERT_EQ(Layer(child).vectors.count, 1);
        const CDidudVector* v = At(child, 0);
        EXPECT_EQ(v->prop.type, c.type);
        EXPECT_EQ(v->rect.x, c.expected.x);
        EXPECT_EQ(v->rect.y, c.expected.y);
        EXPECT_EQ(v->rect.w, c.expected.w);
        EXPECT_EQ(v->rect.h, c.expected.h);
        EXPECT_EQ(child.Undo.Count(), 1);
        EXPECT_EQ(LastLabel(child), c.label);
    }
}

TEST_F(ObjectAdd, AFrameHasItsFourCornersInOrderAndCancelAddsNothing) {
    TMDIChild& child = NewDocument(1000, 700, kLayerVector);
    win->FormResize();
    {
        driver::Session session;
        driver::ExpectModal(u"FormObjectAdd", [&](TForm& f) {
            auto& d = dynamic_cast<TFormObjectAdd&>(f);
            driver::Select(*d.ComboBoxPos, 0);
            for (auto [edit, text] : {std::pair{d.EditX, u"10"}, {d.EditY, u"20"}, {d.EditW, u"200"}, {d.EditH, u"100"}}) {
                edit->SetText(u"");
                driver::TypeText(*edit, text);
            }
            driver::Click(*d.BitBtnOk);
        });
        win->ObjectItemClick();
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectAddFrameItem));
        driver::ProcessMessages();
    }
    ASSERT_EQ(Layer(child).vectors.count, 1);
    const CDidudVector* v = At(child, 0);
    EXPECT_EQ(v->prop.type, kVectorFrame);
    // The corners run clockwise on screen from the top left: x = 10 and width 200 give 210, y = 20
    // and height 100 give 120.
    const std::vector<std::pair<double, double>> corners = {{10, 20}, {210, 20}, {210, 120}, {10, 120}};
    // Asserted because the loop indexes the first four; further vertices would be accepted.
    ASSERT_GE(v->vertices.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_EQ(v->vertices[i].x, corners[i].first) << i;
        EXPECT_EQ(v->vertices[i].y, corners[i].second) << i;
    }
    EXPECT_EQ(LastLabel(child), "Add (Frame)");
    driver::Session session;
    driver::ExpectModal(u"FormObjectAdd", [](TForm& f) { driver::Click(*dynamic_cast<TFormObjectAdd&>(f).BitBtnCancel); });
    EXPECT_FALSE(win->AddShape(kObjectAddRect));
    EXPECT_EQ(Layer(child).vectors.count, 1);
    EXPECT_EQ(child.Undo.Count(), 1);
}

// The add dialog keeps pixels: other units show them converted, the pixel unit shows them again, a new
// resolution changes nothing stored; the position's fields take part only for a typed place.
TEST(ObjectAddDialog, UnitsResolutionAndPositionControls) {
    TFormObjectAdd d(nullptr);
    d.Initialize(300);
    EXPECT_EQ(d.EditW->Text(), u"100");
    driver::Select(*d.ComboBoxW, 2);  // inch
    // 100 pixels at 300 per inch are 0.333 inch; only the first digits are compared.
    EXPECT_EQ(d.EditW->Text().substr(0, 4), u"0.33");
    driver::Select(*d.ComboBoxW, 0);
    // The exact 100 comes back because the pixels are stored and not worked out from the rounded
    // text of the inch field.
    EXPECT_EQ(d.EditW->Text(), u"100");
    d.EditH->SetText(u"");
    driver::TypeText(*d.EditH, u"abc");
    EXPECT_EQ(d.Choice().h, 100.0) << "text that is not a number is ignored";
    driver::Select(*d.ComboBoxH, 2);
    d.EditH->SetText(u"");
    driver::TypeText(*d.EditH, u"2");
    EXPECT_EQ(d.Choice().h, 600.0);
    d.Initialize(600);
    EXPECT_EQ(d.Choice().h, 600.0) << "a new resolution keeps the pixels";
    // The unit is still inch, so the same 600 pixels now read as 600 / 600 = 1.
    EXPECT_EQ(d.EditH->Text(), u"1");
    d.Initialize(0);
    EXPECT_EQ(d.Dpi(), 600) << "a resolution below 1 keeps the last";
    struct Case {
        int place;
        bool typed;
    } const cases[] = {{0, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        driver::Select(*d.ComboBoxPos, c.place);
        EXPECT_EQ(d.EditX->Enabled(), c.typed) << c.place;
        EXPECT_EQ(d.EditY->Enabled(), c.typed) << c.place;
        EXPECT_EQ(d.ComboBoxX->Enabled(), c.typed) << c.place;
        EXPECT_EQ(d.ComboBoxY->Enabled(), c.typed) << c.place;
    }
}


// The gear dialog's preview and values; the gear added at the middle of the document window, inside the
// canvas, and nothing when its count of points cannot be read.
TEST(ObjectAddPolygonDialog, PreviewAndValues) {
    TFormObjectAddPolygon d(nullptr);
    const TBpp32 ink{0xFF102030u};
    struct Case {
        const char* what;
        int track;
        const char16_t* count;
        bool inkAtRight;  // (80, 50): inside a regular decagon, outside a thin star
        bool readable;
    } const cases[] = {
        {"ratio 1: a regular decagon", 100, u"5", true, true},
        {"ratio 0.01: a thin star", 1, u"5", false, true},
        {"an unreadable count: the checkerboard alone", 100, u"x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The slider holds percent: position 100 is ratio 1, position 1 is 0.01. The ratio is the
        // inner radius against the outer, so at 1 the ten corners of a five-pointed shape lie on
        // one circle.
        d.TrackBar->SetPosition(c.track);
        d.EditNum->SetText(c.count);
        CImage32 image;
        double radius = 0, ratio = 0;
        int corners = 0;
        const bool read = d.GetGear(&radius, &ratio, &corners);
        EXPECT_EQ(read, c.readable);
        // The ratio is returned even when the count cannot be read and GetGear answers false.
        EXPECT_DOUBLE_EQ(ratio, c.track / 100.0);
        // With 0 corners only the board is drawn, so an unreadable count passes 0 and not whatever
        // is left in corners.
        DrawGearPreview(image, ratio, read ? corners : 0, ink, false);
        EXPECT_EQ(image.PixelGet(80, 50).c == ink.c, c.inkAtRight);
        EXPECT_EQ(image.PixelGet(50, 50).c == ink.c, c.readable) << "the centre is filled";
        EXPECT_EQ(image.PixelGet(1, 1).c, 0xFFFFFFFFu) << "the top-left cell is white";
        EXPECT_EQ(image.PixelGet(5, 1).c, 0xFFE8E8E8u);
        EXPECT_EQ(image.PixelGet(5, 5).c, 0xFFFFFFFFu);
    }
    EXPECT_EQ(d.LabelPer->Caption(), u"100%");
    // 3 cm at 600 dpi.
    d.SetDpi(600);
    driver::Select(*d.ComboBox, 1);
    d.EditR->SetText(u"");
    driver::TypeText(*d.EditR, u"3");
    // Above the limit on purpose: the count is brought down to kGearMaxCorners and GetGear still
    // succeeds.
    d.EditNum->SetText(u"250");
    double radius = 0, ratio = 0;
    int corners = 0;
    ASSERT_TRUE(d.GetGear(&radius, &ratio, &corners));
    // The field is a diameter: 3 / 2.54 x 600 = 708.66 pixels, and half of that is 354.33.
    EXPECT_NEAR(radius, 354.33, 0.01);
    EXPECT_EQ(corners, kGearMaxCorners) << "the count stays within its range";
}

TEST_F(ObjectAdd, AGearIsAddedAtTheMiddleOfTheDocumentWindowInsideTheCanvas) {
    struct Case {
        const char* what;
        const char16_t* count;
        bool scrolledLeft;
        bool added;
    } const cases[] = {
        {"five points", u"5", false, true},
        {"scrolled far left: the centre is held at the canvas edge", u"3", true, true},
        {"an unreadable count", u"x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = NewDocument(400, 300, kLayerVector);
        // Puts the view's centre far left of the 400 pixel wide canvas, so the gear's centre has
        // to be held at x = 0. Only the centre is held: part of the gear still lies beyond the
        // edge.
        if (c.scrolledLeft) child.View.SetViewCenter(-5000, 150);
        win->FormResize();
        {
            driver::Session session;
            driver::ExpectModal(u"FormObjectAddPolygon", [&](TForm& f) {
                auto& d = dynamic_cast<TFormObjectAddPolygon&>(f);
                EXPECT_EQ(d.Caption(), S(14));
                driver::Select(*d.ComboBox, 0);
                d.EditR->SetText(u"");
                driver::TypeText(*d.EditR, u"100");
                d.EditNum->SetText(c.count);
                d.TrackBar->SetPosition(50);
                driver::Click(*d.BitBtnOk);
            });
            win->ObjectItemClick();
            ASSERT_TRUE(driver::ChooseMenu(*win->ObjectAddPolygonItem));
            driver::ProcessMessages();
        }
        if (!c.added) {
            EXPECT_EQ(Layer(child).vectors.count, 0);
            EXPECT_EQ(child.Undo.Count(), 0);
            // OK was pressed all the same, so the unreadable count alone prevents the add; there
            // are no vertices to check.
            continue;
        }
        ASSERT_EQ(Layer(child).vectors.count, 1);
        const CDidudVector* v = At(child, 0);
        EXPECT_EQ(v->prop.type, kVectorPolygon);
        EXPECT_EQ(LastLabel(child), "Add (Polygon)");
        // The expected centre comes from the program's own function, so only the scrolled case
        // pins it to a fixed number.
        const TPoint centre = ObjectAddViewCentre(child);
        if (c.scrolledLeft) {
            EXPECT_EQ(centre.x, 0);
        }
        const int n = c.count[0] - u'0';
        // Outer and inner points alternate, two for each point of the gear: a count of 5 gives 10
        // vertices.
        ASSERT_EQ(v->vertices.size(), static_cast<size_t>(2 * n));
        EXPECT_NEAR(v->vertices[0].x, centre.x, 1e-9) << "the first point straight up";
        EXPECT_NEAR(v->vertices[0].y, centre.y - 50, 1e-9);
        // The typed 100 is the diameter, so the outer radius is 50, and the slider at 50 makes the
        // inner one 50 x 0.5 = 25.
        EXPECT_NEAR(std::hypot(v->vertices[1].x - centre.x, v->vertices[1].y - centre.y), 25, 1e-9);
    }
}

}  // namespace
}  // namespace vuvo::main_test
