// The 3D object property dialog: loading per kind, the live colour into the editor's current object, the
// name rule of OK, and the position read back.
#include <gtest/gtest.h>

#include <optional>

#include "core/text/text_encoding.h"
#include "threed/object3d.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "ui/objects/dialogs/object_3d_property_form.h"

namespace vuvo {
namespace {

// Tests the 3D object property dialog in two ways: alone, loaded by GetProperty and read through
// its controls, and through EditObject3DProperty, which runs it over a list and stores or reverts
// the result. The helper here builds a sample by kind letter, 'c' a camera, 's' a stage plane and
// anything else a box, on top of one shared name, colour and position. Modal tests register their
// steps with ExpectModal first; the steps run while the dialog is shown and work on locals
// captured by reference.
CObject3D Object3DOfKind(char kind) {
    CObject3D o;
    o.name = u"Thing";
    o.color = TBpp32{0xFF102030u};
    o.px = 12.345;
    o.py = 100;
    o.pz = -3.5;
    switch (kind) {
        case 'c': {
            CCamera3D c;
            o.SetCamera(&c);
            break;
        }
        case 's':
            o.SetPlaneXZ(364, 273, 1, 1);
            o.stage = true;
            break;
        default: o.SetBox(100, 100, 100); break;
    }
    return o;
}

TEST(Object3DPropertyDialog, LoadsNameColourAndPositionPerKind) {
    struct Case {
        char kind;
        bool colour, movable;
    } const cases[] = {{'b', true, true}, {'s', true, false}, {'c', false, false}};
    // One dialog serves all the cases, so each load has to undo what the kind before it left, such
    // as the position fields that the box left enabled.
    TFormObject3DProperty d(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const CObject3D o = Object3DOfKind(c.kind);
        d.GetProperty(&o);
        EXPECT_EQ(d.EditName->Text(), u"Thing");
        // The position is shown to one decimal: 12.345 becomes 12.3, while 100 gets no trailing
        // zero.
        EXPECT_EQ(d.EditBoxX->Text(), u"12.3");
        EXPECT_EQ(d.EditBoxY->Text(), u"100");
        EXPECT_EQ(d.EditBoxZ->Text(), u"-3.5");
        EXPECT_EQ(d.LabelColor->Enabled(), c.colour);
        EXPECT_EQ(d.EditBoxX->Enabled(), c.movable);
        EXPECT_EQ(d.EditBoxZ->Enabled(), c.movable);
        EXPECT_EQ(d.LabelR->Enabled(), c.colour);
        // Color still gives the object's own colour for a camera, though the labels and the swatch
        // hide it.
        EXPECT_EQ(d.Color(), o.color);
        const CImage32& swatch = d.PaintBox->Surface();
        const CImage32& grad = d.PaintBoxGrad->Surface();
        const NRECT sq = d.picker.squareRect, hue = d.picker.hueRect;
        if (c.colour) {
            // The colour 0x102030 splits into the bytes 0x10, 0x20 and 0x30, which are 16, 32 and
            // 48.
            EXPECT_EQ(d.LabelR->Caption(), u"R : 16");
            EXPECT_EQ(d.LabelG->Caption(), u"G : 32");
            EXPECT_EQ(d.LabelB->Caption(), u"B : 48");
            // Two red rings round the colour.
            for (const auto& [x, y] : {std::pair{0, 0}, {31, 31}, {1, 1}, {30, 2}, {0, 16}})
                EXPECT_EQ(swatch.PixelGet(x, y).c, 0xFFFF0000u) << x << "," << y;
            // The rings take pixels 0 and 1 on each side, so (2, 2) is the first pixel of the
            // colour itself.
            EXPECT_EQ(swatch.PixelGet(2, 2).c, 0xFF102030u);
            EXPECT_EQ(swatch.PixelGet(16, 16).c, 0xFF102030u);
            // The picker shows its gradient: the square's top-left corner is white, the bottom black.
            EXPECT_NE(grad.PixelGet(sq.x + 4, sq.y + sq.h - 2).c, grad.PixelGet(sq.x + 4, sq.y + 4).c);
        } else {
            EXPECT_EQ(d.LabelR->Caption(), u"R : ---");
            EXPECT_EQ(d.LabelG->Caption(), u"G : ---");
            EXPECT_EQ(d.LabelB->Caption(), u"B : ---");
            EXPECT_EQ(swatch.PixelGet(0, 0).c, 0xFFFFFFFFu);
            // With no colour to show, the swatch is a checkerboard of white and grey: one step of
            // 4 pixels changes the shade, and a step both ways brings white back.
            EXPECT_EQ(swatch.PixelGet(4, 0).c, 0xFFE0E0E0u);
            EXPECT_EQ(swatch.PixelGet(4, 4).c, 0xFFFFFFFFu);
            EXPECT_EQ(grad.PixelGet(sq.x, sq.y).c, 0xFFFFFFFFu);
            // The same board covers both the square and the hue bar, grey at 4 pixels from each
            // one's corner.
            EXPECT_EQ(grad.PixelGet(sq.x + 4, sq.y).c, 0xFFE0E0E0u);
            EXPECT_EQ(grad.PixelGet(hue.x + 4, hue.y).c, 0xFFE0E0E0u);
        }
    }
    // The gradients come back for the next object with a colour.
    const CObject3D box = Object3DOfKind('b');
    d.GetProperty(&box);
    const NRECT sq = d.picker.squareRect;
    // The pixel must be neither shade of the checkerboard, which the camera before had left there.
    EXPECT_NE(d.PaintBoxGrad->Surface().PixelGet(sq.x + 4, sq.y + sq.h - 2).c, 0xFFE0E0E0u);
    EXPECT_NE(d.PaintBoxGrad->Surface().PixelGet(sq.x + 4, sq.y + sq.h - 2).c, 0xFFFFFFFFu);
}

TEST(Object3DPropertyDialog, PositionIsReadOnlyWhenAllThreeAreFiniteNumbers) {
    // One bad field discards all three. The texts inf and nan may parse as numbers but are not
    // finite, 1e999 is beyond a double's range, and the spaces round 30 do no harm.
    struct Case {
        const char16_t *x, *y, *z;
        bool read;
    } const cases[] = {
        {u"1.5", u"-2", u" 30 ", true}, {u"abc", u"0", u"0", false}, {u"0", u"", u"0", false},
        {u"0", u"0", u"inf", false},    {u"nan", u"0", u"0", false}, {u"1e999", u"0", u"0", false},
    };
    TFormObject3DProperty d(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(unicode_to_utf8(c.x) + " " + unicode_to_utf8(c.y) + " " + unicode_to_utf8(c.z));
        d.EditBoxX->SetText(c.x);
        d.EditBoxY->SetText(c.y);
        d.EditBoxZ->SetText(c.z);
        const std::optional<TObject3DPosition> p = d.Position();
        ASSERT_EQ(p.has_value(), c.read);
        if (c.read) {
            EXPECT_DOUBLE_EQ(p->x, 1.5);
            EXPECT_DOUBLE_EQ(p->y, -2);
            EXPECT_DOUBLE_EQ(p->z, 30);
        }
    }
}

TEST(Object3DPropertyDialog, PickedColourGoesLiveIntoTheCurrentObjectAndTheNameRulesOk) {
    CObject3D current = Object3DOfKind('b');
    TFormObject3DProperty d(nullptr);
    int redraws = 0;
    d.CurrentObject = [&current] { return &current; };
    d.OnEditorRedraw = [&redraws] { ++redraws; };
    d.GetProperty(&current);
    driver::Session session;
    TBpp32 picked{0};
    driver::ExpectModal(u"FormObject3DProperty", [&](TForm& form) {
        auto& f = static_cast<TFormObject3DProperty&>(form);
        const NRECT sq = f.picker.squareRect;
        driver::MouseDown(*f.PaintBoxGrad, mbLeft, TShiftState(), sq.x + sq.w - 3, sq.y + 3);
        EXPECT_NE(current.color.c, 0xFF102030u) << "the press already shows";
        driver::MouseMove(*f.PaintBoxGrad, TShiftState() << ssLeft, sq.x + sq.w / 2, sq.y + sq.h / 2);
        const TBpp32 moving = current.color;
        EXPECT_EQ(moving, f.Color());
        EXPECT_EQ(redraws, 0) << "the editor's scene waits for the release";
        driver::MouseUp(*f.PaintBoxGrad, mbLeft, TShiftState(), sq.x + sq.w / 2, sq.y + sq.h / 2);
        EXPECT_EQ(redraws, 1);
        picked = current.color;
        // The top byte is the alpha: a picked colour is opaque.
        EXPECT_EQ(picked.c >> 24, 0xFFu);
        EXPECT_EQ(f.PaintBox->Surface().PixelGet(16, 16), picked);
        EXPECT_EQ(f.LabelG->Caption(), u"G : " + utf8_to_unicode(std::to_string((picked.c >> 8) & 0xFF)));
        // A move without a drag takes nothing.
        driver::MouseMove(*f.PaintBoxGrad, TShiftState(), sq.x + 2, sq.y + sq.h - 2);
        EXPECT_EQ(current.color, picked);
        // The name rule of OK.
        f.EditName->SetText(u"");
        // Emptying the name through SetText counts like typing: OK is disabled at once and comes
        // back with the first letter.
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        driver::TypeText(*f.EditName, u"B");
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        EXPECT_EQ(f.Name(), u"B");
        driver::Click(*f.BitBtnCancel);
    });
    EXPECT_EQ(d.ShowModal(), mrCancel);
    // ShowModal itself does not take the pick back on Cancel: the dialog still reports it, and
    // restoring the old colour is the work of EditObject3DProperty.
    EXPECT_EQ(d.Color(), picked);
}

TEST(Object3DPropertyDialog, ACameraKeepsItsColourWhateverIsPicked) {
    CObject3D camera = Object3DOfKind('c');
    camera.color = TBpp32{0xFF0000FFu};
    TFormObject3DProperty d(nullptr);
    d.CurrentObject = [&camera] { return &camera; };
    d.GetProperty(&camera);
    driver::Session session;
    driver::ExpectModal(u"FormObject3DProperty", [&](TForm& form) {
        auto& f = static_cast<TFormObject3DProperty&>(form);
        const NRECT sq = f.picker.squareRect;
        driver::MouseDown(*f.PaintBoxGrad, mbLeft, TShiftState(), sq.x + 5, sq.y + 5);
        driver::MouseMove(*f.PaintBoxGrad, TShiftState() << ssLeft, sq.x + sq.w / 2, sq.y + sq.h / 2);
        driver::MouseUp(*f.PaintBoxGrad, mbLeft, TShiftState(), sq.x + sq.w / 2, sq.y + sq.h / 2);
        // Called directly as well, so the camera is refused by the method itself and not just by
        // the picker's mouse handling.
        f.SetActiveColor();
        EXPECT_EQ(camera.color.c, 0xFF0000FFu);
        EXPECT_EQ(f.LabelR->Caption(), u"R : ---");
        driver::Click(*f.BitBtnOk);
    });
    EXPECT_EQ(d.ShowModal(), mrOk);
    EXPECT_EQ(camera.color.c, 0xFF0000FFu);
    // Without a current object a pick changes only the dialog.
    CObject3D box = Object3DOfKind('b');
    d.CurrentObject = [] { return static_cast<CObject3D*>(nullptr); };
    d.GetProperty(&box);
    d.picker.OnSpoit(TBpp32{0xFFFF0000u});
    d.SetActiveColor();
    EXPECT_EQ(box.color.c, 0xFF102030u);
    EXPECT_NE(d.Color().c, 0xFF102030u);
}

// The property command over a list of the stage, a box and a camera.
TEST(Object3DPropertyDialog, CommandTakesNamePositionAndColourOnOkAndPutsThemBackOnCancel) {
    struct Case {
        int index;
        bool ok, pick;
        const char16_t* x;  // typed into X, or null
        const char16_t* y;
        double px, py, pz;  // afterwards
        bool colourPicked;
    } const cases[] = {
        {1, true, true, u"50", nullptr, 50, 100, 12.345, true},          // Y and Z left: exact
        {1, true, false, nullptr, u"abc", 1.25, 100, 12.345, false},     // a bad number keeps the place
        {1, false, true, u"50", u"7", 1.25, 100, 12.345, false},         // Cancel
        {0, true, true, nullptr, nullptr, 1.25, 100, 12.345, true},      // the stage: colour only
        {2, true, true, nullptr, nullptr, 1.25, 100, 12.345, false},     // a camera: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.ok ? " ok" : " cancel"));
        CObjects3DList list;
        for (char kind : {'s', 'b', 'c'}) {
            CObject3D* o = list.Add(nullptr);
            *o = Object3DOfKind(kind);
            // An alpha of 0x80 marks an untouched colour: a pick and the restore after Cancel both
            // write 0xFF there.
            o->color = TBpp32{0x80102030u};
            // Z has more decimals than the dialog shows. It would come back as 12.3 if an unedited
            // field were read again, so the exact 12.345 afterwards shows that it was left alone.
            o->px = 1.25, o->py = 100, o->pz = 12.345;
        }
        list.SelectOnly(c.index);
        TFormObject3DProperty d(nullptr);
        // A colour found nowhere else in the test, so that any write to it shows; after Cancel it
        // must still be there.
        TBpp32 newColour{0xFF40FF40u};
        int redraws = 0;
        TBpp32 picked{0};
        driver::Session session;
        driver::ExpectModal(u"FormObject3DProperty", [&](TForm& form) {
            auto& f = static_cast<TFormObject3DProperty&>(form);
            EXPECT_TRUE(f.BitBtnOk->Enabled());
            if (c.pick) {
                const NRECT sq = f.picker.squareRect;
                // Press and release at one point make a full pick; the release is what asks for
                // the redraw counted below.
                driver::MouseDown(*f.PaintBoxGrad, mbLeft, TShiftState(), sq.x + sq.w - 4, sq.y + 10);
                driver::MouseUp(*f.PaintBoxGrad, mbLeft, TShiftState(), sq.x + sq.w - 4, sq.y + 10);
                picked = f.Color();
            }
            if (c.x) f.EditBoxX->SetText(c.x);
            if (c.y) f.EditBoxY->SetText(c.y);
            f.EditName->SetText(u"Renamed");
            driver::Click(c.ok ? *f.BitBtnOk : *f.BitBtnCancel);
        });
        // The steps registered above run inside this call. It returns true for OK, even where a
        // bad number or a camera means that only the name changes.
        EXPECT_EQ(EditObject3DProperty(d, &list, c.index, &newColour, [&redraws] { ++redraws; }), c.ok);
        const CObject3D& o = *list.get(c.index);
        EXPECT_EQ(o.name, c.ok ? u"Renamed" : u"Thing");
        EXPECT_DOUBLE_EQ(o.px, c.px);
        EXPECT_DOUBLE_EQ(o.py, c.py);
        EXPECT_DOUBLE_EQ(o.pz, c.pz);
        // Each pick redraws once, at its release, even on a camera. Cancel puts the colour back
        // without another redraw.
        EXPECT_EQ(redraws, c.pick ? 1 : 0);
        if (c.colourPicked) {
            EXPECT_NE(picked.c, 0xFF102030u);
            EXPECT_EQ(o.color, picked);
            EXPECT_EQ(newColour, picked);
        } else {
            // Cancel puts the colour back opaque; OK on a camera or without a pick keeps it as it was.
            EXPECT_EQ(o.color.c, c.ok ? 0x80102030u : 0xFF102030u);
            // After OK the caller's colour is the object's, picked or not, alpha included; after
            // Cancel it keeps the value passed in.
            EXPECT_EQ(newColour.c, c.ok ? 0x80102030u : 0xFF40FF40u);
        }
        // The other objects are untouched.
        for (int i = 0; i < 3; ++i)
            if (i != c.index) {
                EXPECT_EQ(list.get(i)->color.c, 0x80102030u) << i;
            }
    }
    // No object at the index: no dialog.
    CObjects3DList list;
    TFormObject3DProperty d(nullptr);
    TBpp32 colour{0xFF40FF40u};
    // No steps are registered here: an index beyond the empty list and a null list both return
    // false without a dialog, and leave the colour alone.
    EXPECT_FALSE(EditObject3DProperty(d, &list, 0, &colour));
    EXPECT_FALSE(EditObject3DProperty(d, nullptr, 0, &colour));
    EXPECT_EQ(colour.c, 0xFF40FF40u);
}

}  // namespace
}  // namespace vuvo
