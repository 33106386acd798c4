// The rotation and grid dialogs: the angle from text and "Clockwise", from a drag, the degrees shown, the
// preview's turn; the grid's loading, its pages (a third kind shows none), the resets and the emphasis unit.
#include <gtest/gtest.h>

#include <numbers>

#include "core/image/image_view.h"
#include "tests/ui/dialogs/retype.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/edit.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/updown.h"
#include "ui/dialogs/grid_form.h"
#include "ui/dialogs/rot_form.h"

namespace vuvo {
namespace {

using dialogs_test::Retype;
constexpr double kPi = std::numbers::pi;

TEST(RotDialogRules, AngleTextAndDrag) {
    struct Text {
        const char16_t* degrees;
        bool clockwise;
        std::optional<double> angle;
    };
    for (const Text& c : {Text{u"90", true, -kPi / 2}, Text{u"90", false, kPi / 2}, Text{u" -45 ", false, -kPi / 4},
                          Text{u"720", true, -4 * kPi}, Text{u"9x", true, std::nullopt}, Text{u"", false, std::nullopt}}) {
        const std::optional<double> angle = RotAngleFromText(c.degrees, c.clockwise);
        ASSERT_EQ(angle.has_value(), c.angle.has_value()) << driver::Utf8(c.degrees);
        if (c.angle) {
            EXPECT_NEAR(*angle, *c.angle, 1e-12) << driver::Utf8(c.degrees);
        }
    }
    EXPECT_EQ(RotDegreesText(-kPi / 2, true), u"90.0");
    EXPECT_EQ(RotDegreesText(-kPi / 2, false), u"-90.0");
    EXPECT_EQ(RotDegreesText(0.0, true), u"0.0") << "no negative zero";
    EXPECT_EQ(RotDegreesText(kPi / 7, false), u"25.7");
    // From the right of the centre to below it (y downwards): a quarter turn clockwise on screen.
    EXPECT_NEAR(RotDragAngle(0.0, 150, 150, 250, 150, 150, 250), -kPi / 2, 1e-12);
    EXPECT_NEAR(RotDragAngle(0.3, 150, 150, 160, 150, 250, 150), 0.3, 1e-12) << "along a radius nothing turns";
}

// A red bar along the source's x axis: where it shows tells the turn.
CImage32 RotBar() {
    CImage32 bar(100, 20);
    bar.Fill(TBpp32{0});
    bar.Fill(0, 0, 100, 20, TBpp32{0xFFFF0000u});
    return bar;
}

bool RotRedAt(TFormRot& f, int x, int y) { return f.PaintBox->Surface().PixelGet(x, y).c == 0xFFFF0000u; }

TEST(RotDialog, TypedDegreesTurnThePreviewInTheSenseOfClockwise) {
    TFormRot dialog(nullptr);
    driver::Session session;
    const CImage32 bar = RotBar();
    TRotateChoice choice;
    driver::ExpectModal(u"FormRot", [](TForm& form) {
        auto& f = static_cast<TFormRot&>(form);
        EXPECT_TRUE(RotRedAt(f, 190, 150)) << "unturned: the bar lies along x";
        EXPECT_FALSE(RotRedAt(f, 150, 190));
        EXPECT_EQ(f.PaintBox->Surface().PixelGet(2, 2).c, 0xFFF0F0F0u);
        EXPECT_EQ(f.PaintBox->Surface().PixelGet(18, 2).c, 0xFFE0E0E0u);
        Retype(*f.EditDeg, u"90");
        EXPECT_NEAR(f.Angle(), -kPi / 2, 1e-12);
        EXPECT_TRUE(RotRedAt(f, 150, 190));
        EXPECT_FALSE(RotRedAt(f, 190, 150));
        driver::Click(*f.CheckBoxClock);  // counter-clockwise now: the same text turns the other way
        EXPECT_NEAR(f.Angle(), kPi / 2, 1e-12);
        EXPECT_TRUE(RotRedAt(f, 150, 110));
        Retype(*f.EditDeg, u"abc");
        EXPECT_NEAR(f.Angle(), kPi / 2, 1e-12) << "no number: the angle stays";
        driver::Click(*f.CheckBoxAA);
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(bar, &choice));
    EXPECT_NEAR(choice.angle, kPi / 2, 1e-12);
    EXPECT_FALSE(choice.highQuality);
    // The next use starts at 0 with the boxes as left.
    driver::ExpectModal(u"FormRot", [](TForm& form) {
        auto& f = static_cast<TFormRot&>(form);
        EXPECT_EQ(f.EditDeg->Text(), u"0");
        EXPECT_EQ(f.Angle(), 0.0);
        EXPECT_FALSE(f.CheckBoxClock->Checked());
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(bar, &choice));
    EXPECT_EQ(choice.angle, 0.0) << "the caller then records nothing";
}

TEST(RotDialog, DragTurnsWithThePointerAndAKeyKeepsIt) {
    TFormRot dialog(nullptr);
    driver::Session session;
    TRotateChoice choice;
    for (const bool clockwise : {true, false}) {
        driver::ExpectModal(u"FormRot", [clockwise](TForm& form) {
            auto& f = static_cast<TFormRot&>(form);
            f.CheckBoxClock->SetChecked(clockwise);
            f.EditDeg->SetText(u"0");
            driver::Drag(*f.PaintBox, {250, 150}, {150, 250}, mbLeft, 8);
            EXPECT_EQ(f.EditDeg->Text(), clockwise ? u"90.0" : u"-90.0");
            EXPECT_TRUE(RotRedAt(f, 150, 190));
            f.EditDeg->SetFocus();
            driver::KeyUp(f, 0x23);  // End in the edit: the text read again keeps the turn
            EXPECT_NEAR(f.Angle(), -kPi / 2, 1e-9);
            // A move without a button only follows the pointer.
            driver::MouseMove(*f.PaintBox, TShiftState(), 40, 40);
            EXPECT_NEAR(f.Angle(), -kPi / 2, 1e-9);
            driver::Click(*f.BitBtnOk);
        });
        ASSERT_TRUE(dialog.Ask(RotBar(), &choice));
        EXPECT_NEAR(choice.angle, -kPi / 2, 1e-9) << clockwise;
    }
}

TEST(GridDialog, PagesTextsResetsAndTheEmphasisUnit) {
    TFormGridSet dialog(nullptr);
    driver::Session session;
    TGridFields fields{1, u"40", u"60", u"0.50", u"2.25", 16};
    driver::ExpectModal(u"FormGridSet", [](TForm& form) {
        auto& f = static_cast<TFormGridSet&>(form);
        EXPECT_EQ(f.PageControl->ActivePage(), f.TabSheetCm);
        EXPECT_TRUE(f.PageControl->Visible());
        EXPECT_EQ(f.EditWidthPixel->Text(), u"40");
        EXPECT_EQ(f.EditHeightCm->Text(), u"2.25");
        EXPECT_EQ(f.EditZoom->Text(), u"16");
        driver::Click(*f.ButtonResetCm);
        EXPECT_EQ(f.EditWidthCm->Text(), u"1.0");
        EXPECT_EQ(f.EditWidthPixel->Text(), u"40") << "each reset keeps to its page";
        driver::ClickTab(*f.PageControl, 0);
        Retype(*f.EditWidthPixel, u"abc");
        driver::Step(*f.UpDownZoom, 1);
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(&fields));
    EXPECT_EQ(fields.page, 0);
    EXPECT_EQ(fields.widthPixel, u"abc") << "as typed: the caller leaves the grid then";
    EXPECT_EQ(fields.heightCm, u"1.0");
    EXPECT_EQ(fields.zoom, 17);
    // Out of its range the emphasis unit is held to 2 .. 256, typed or loaded.
    fields.zoom = 999;
    driver::ExpectModal(u"FormGridSet", [](TForm& form) {
        auto& f = static_cast<TFormGridSet&>(form);
        EXPECT_EQ(f.EditZoom->Text(), u"256");
        Retype(*f.EditZoom, u"1");
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(&fields));
    EXPECT_EQ(fields.zoom, 2);
    // A third kind of grid opens with no page, and OK keeps the kind.
    fields.page = 2;
    driver::ExpectModal(u"FormGridSet", [](TForm& form) {
        auto& f = static_cast<TFormGridSet&>(form);
        EXPECT_FALSE(f.PageControl->Visible());
        driver::Click(*f.BitBtnOk);
    });
    ASSERT_TRUE(dialog.Ask(&fields));
    EXPECT_EQ(fields.page, 2);
    driver::ExpectModal(u"FormGridSet", [](TForm& form) { driver::Click(*static_cast<TFormGridSet&>(form).BitBtnCancel); });
    fields.zoom = 30;
    EXPECT_FALSE(dialog.Ask(&fields));
    EXPECT_EQ(fields.zoom, 30);
}

}  // namespace
}  // namespace vuvo
