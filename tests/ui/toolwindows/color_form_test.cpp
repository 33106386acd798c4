// The colour window inside the real main window: the colour codes and labels, the swatch presses, picker
// drags, the copy menu with the clipboard, swap refused during a stroke, resizes that keep the colour, and
// Color > Bar and Wheel.
#include "engine/tool/didud_control.h"
#include "platform/clipboard.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "ui/main/commands/command_routines.h"
#include "ui/toolwindows/color_form.h"

namespace vuvo::main_test {
namespace {

// Plays mouse input into the colour window and checks what arrives in the drawing control, which
// holds the foreground, the background and the transparent flag. The text rules come first and
// need no window. The fixture then opens the main window, binds a new colour window to it and
// borrows the form's control. Colours go from swatch, picker or menu into that control; a test
// that sets the control directly calls UpdateCaption or OnSpoit before it looks at the labels or
// the picker.
TEST(ColorWindowRules, CodesAndDensity) {
    EXPECT_EQ(RGBStr(TBpp32{0xFFFF0000u}), "FF0000");
    EXPECT_EQ(RGBStr(TBpp32{0x120A0B0Cu}), "0A0B0C") << "no alpha in the code";
    struct Code {
        const char16_t* text;
        std::optional<uint32_t> value;
    };
    // One leading # or X is skipped and six hex digits of either case must follow, with nothing
    // after them: "00FF8" is too short, and the line break in "#00FF80\r\n" is enough to refuse
    // it.
    for (const Code& c : {Code{u"#00FF80", 0x00FF80u}, Code{u"X00FF80", 0x00FF80u}, Code{u"00ff80", 0x00FF80u},
                          Code{u"00FF8", std::nullopt}, Code{u"#00FF80\r\n", std::nullopt}, Code{u"GG0000", std::nullopt},
                          Code{u"", std::nullopt}, Code{u"#00FF8G", std::nullopt}}) {
        EXPECT_EQ(ColorCodeFromText(c.text), c.value) << driver::Utf8(c.text);
    }
    // Grey 128 lies (255 - 128) / 255 = 49.8 % of the way from white to black; the text says 49,
    // so the value is cut, not rounded.
    EXPECT_EQ(ColorDensityText(TBpp32{0xFF808080u}), u"[ 49 % ]");
    EXPECT_EQ(ColorDensityText(TBpp32{0xFF000000u}), u"[ 100 % ]");
    EXPECT_EQ(ColorDensityText(TBpp32{0xFFFFFFFFu}), u"[ 0 % ]");
    // Blue is 0x81 against 0x80 in red and green; one step off grey already leaves the density
    // empty.
    EXPECT_EQ(ColorDensityText(TBpp32{0xFF808081u}), u"");
}

class ColorWindow : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // Shown, as a user sees it: the tool windows show with the main window.
        OpenFrame().Show();
        window = BindWindow(new TFormColor(Application));
        control = form->DidudControl.get();
    }
    void TearDown() override {
        // Deleted before the base tears down what the window was bound to. control is not deleted
        // here, as the form's smart pointer owns it.
        delete window;
        ActionsTest::TearDown();
    }
    void Press(int x, int y) {
        driver::MouseDown(*window, mbLeft, TShiftState() << ssLeft, x, y);
        // The release carries no ssLeft, since the button is no longer down at that moment.
        driver::MouseUp(*window, mbLeft, TShiftState(), x, y);
    }
    // A point of the picker's square, in the window's client pixels.
    TPoint InSquare(double fx, double fy) const {
        const NRECT& r = window->Picker.squareRect;
        // squareRect is relative to the paint box, hence the added Left and Top. Scaling by the
        // size less one keeps fraction 1 on the last pixel: in a square 101 wide, 0.5 gives offset
        // 50.
        return {window->PaintBox->Left() + r.x + int(fx * (r.w - 1)), window->PaintBox->Top() + r.y + int(fy * (r.h - 1))};
    }
    void PutOnClipboard(const std::u16string& text) {
        // A failed ASSERT leaves this helper only; the calling test runs on with the old
        // clipboard.
        ASSERT_TRUE(clip.Open());
        clip.Empty();
        clip.SetText(text);
        clip.Close();
    }
    std::u16string ClipboardText() {
        std::u16string text;
        if (clip.Open()) {
            clip.GetText(&text);
            clip.Close();
        }
        return text;
    }
    TFormColor* window = nullptr;
    CDidudControl* control = nullptr;
};

TEST_F(ColorWindow, StartsBlackOnWhiteWithItsLabels) {
    EXPECT_EQ(control->Color().c, 0xFF000000u);
    EXPECT_EQ(control->ColorBG().c, 0xFFFFFFFFu);
    control->SetColor(TBpp32{0xFF808080u});
    window->UpdateCaption();
    EXPECT_EQ(window->LabelR->Caption(), u"R : 128");
    EXPECT_EQ(window->LabelB->Caption(), u"B : 128");
    EXPECT_EQ(window->LabelRGB->Caption(), u"#808080");
    EXPECT_EQ(window->LabelDensity->Caption(), u"[ 49 % ]");
}

TEST_F(ColorWindow, SwatchPressesSwapAndChooseTheTransparentColour) {
    control->SetColor(TBpp32{0xFFFF0000u});
    Press(20, 20);  // the swatch pair
    EXPECT_EQ(control->Color().c, 0xFFFFFFFFu);
    EXPECT_EQ(control->ColorBG().c, 0xFFFF0000u);
    Press(20, 50);  // the transparent swatch
    EXPECT_TRUE(control->transparentColor);
    Press(20, 20);
    EXPECT_FALSE(control->transparentColor) << "the first press only makes the foreground active again";
    EXPECT_EQ(control->Color().c, 0xFFFFFFFFu) << "nothing swapped";
    Press(20, 20);
    EXPECT_EQ(control->Color().c, 0xFFFF0000u);

    // A stroke open in the document: no swap, no reset.
    TMDIChild& child = NewDocument(200, 200);
    child.Zoom(1.0);
    double x, y;
    child.View.ImageToClient(100, 100, &x, &y);
    child.FormMouseDown(mbLeft, {}, int(x), int(y));
    // Without an open stroke the two refusals below would prove nothing.
    ASSERT_TRUE(StrokeInProgress());
    Press(20, 20);
    window->Init();
    EXPECT_EQ(control->Color().c, 0xFFFF0000u);
    child.FormMouseUp(mbLeft, {}, int(x), int(y));
}

TEST_F(ColorWindow, PickerDragsSetTheForegroundAndResizesKeepIt) {
    for (const char16_t* action : {u"ActionColorBar", u"ActionColorWheel"}) {
        ASSERT_TRUE(Run(action)) << driver::Utf8(action);
        const TPoint a = InSquare(0.9, 0.1), b = InSquare(0.5, 0.5);
        driver::MouseDown(*window, mbLeft, TShiftState() << ssLeft, a.x, a.y);
        // Read between press and move, so that the colour of the press can be told from the colour
        // of the drag.
        const uint32_t pressed = control->Color().c;
        driver::MouseMove(*window, TShiftState() << ssLeft, b.x, b.y);
        driver::MouseUp(*window, mbLeft, TShiftState(), b.x, b.y);
        EXPECT_NE(pressed, 0xFF000000u) << driver::Utf8(action) << ": the press picks a colour";
        EXPECT_EQ(control->Color().c, window->Picker.GetColor().c) << driver::Utf8(action);
        EXPECT_NE(control->Color().c, pressed) << driver::Utf8(action) << ": the drag follows";
        // An eyedropper colour need not lie under the markers; a resize keeps it.
        control->SetColor(TBpp32{0xFF3A7B21u});
        window->OnSpoit();
        window->SetBounds(window->Left(), window->Top(), window->Width() + 40, window->Height() + 30);
        EXPECT_EQ(control->Color().c, 0xFF3A7B21u) << driver::Utf8(action);
    }
    EXPECT_EQ(window->PickerType(), 1);
    EXPECT_EQ(window->Picker.Type(), 1);
    ASSERT_TRUE(Run(u"ActionColorBar"));
    EXPECT_EQ(window->Picker.Type(), 0);
    EXPECT_EQ(control->Color().c, 0xFF3A7B21u) << "the picker commands keep the colours";
    // The markers stand on the square's nearest pixel.
    const uint32_t shown = window->Picker.GetColor().c;
    // Blue, green and red are compared in turn, each within 2: red is 0x3A = 58, so 56 to 60
    // passes. An exact match cannot be asked of a marker that stands on whole pixels.
    for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(int((shown >> shift) & 0xFF), int((0xFF3A7B21u >> shift) & 0xFF), 2) << "the new picker shows it";
    }
}

TEST_F(ColorWindow, CopyMenuCopiesAndSetsColourCodes) {
    control->SetColor(TBpp32{0xFFFF0000u});
    struct Case {
        const char16_t* clipboard;
        const char16_t* choose;
        const char16_t* setCaption;
        std::u16string copied;
        uint32_t colour;
    };
    for (const Case& c : {
             // The rows run in order on one window and build on each other: the second sets
             // 112233, which the third and fourth then copy. Setting a colour leaves the clipboard
             // text as it was, X included.
             Case{u"#00FF80", u"SetItem", u"Set (#00FF80)", u"#00FF80", 0xFF00FF80u},
             Case{u"X112233", u"SetItem", u"Set (#112233)", u"X112233", 0xFF112233u},
             Case{u"GG0000", u"CopyItem", u"Set", u"112233", 0xFF112233u},
             Case{u"#00FF80\r\n", u"CopySharpItem", u"Set", u"#112233", 0xFF112233u},
         }) {
        PutOnClipboard(c.clipboard);
        driver::Session session;
        // The choice is scripted before the mouse release that opens the menu.
        driver::ExpectPopup(u"PopupMenu", c.choose);
        driver::MouseUp(*window->LabelRGB, mbLeft, TShiftState(), 2, 2);
        driver::ProcessMessages();
        EXPECT_EQ(window->SetItem->Caption(), c.setCaption) << driver::Utf8(c.clipboard);
        // The conversion to a string makes this compare text; two char16_t pointers would be
        // compared by address.
        EXPECT_EQ(window->SetItem->Enabled(), std::u16string(c.setCaption) != u"Set") << driver::Utf8(c.clipboard);
        EXPECT_EQ(ClipboardText(), c.copied) << driver::Utf8(c.clipboard);
        EXPECT_EQ(control->Color().c, c.colour) << driver::Utf8(c.clipboard);
    }
    EXPECT_EQ(window->CopyItem->Caption(), u"Copy (112233)");
    EXPECT_EQ(window->CopySharpItem->Caption(), u"Copy (#112233)");
    EXPECT_EQ(window->LabelRGB->Caption(), u"#112233") << "the set colour reached the labels";
}

TEST_F(ColorWindow, SettingsKeepThePickerTypeWithAPlaceOnly) {
    CConfigFile config;
    ConfigSetNum(config, "ColorWindow", "Type", 1);
    const TToolWindowScreen screen = ToolWindowScreen(*form);
    TFormColor fresh(nullptr);
    fresh.RestoreSettings(config, screen, nullptr);
    EXPECT_EQ(fresh.PickerType(), 0) << "no Left: the default place, and no type read";
    EXPECT_EQ((NRECT{fresh.Left(), fresh.Top(), fresh.Width(), fresh.Height()}),
              ToolWindowDefaultPlace(TToolWindowKind::Color, 0, 0, screen, nullptr));
    ConfigSetNum(config, "ColorWindow", "Left", 40);
    ConfigSetNum(config, "ColorWindow", "Type", 7);
    fresh.RestoreSettings(config, screen, nullptr);
    EXPECT_EQ(fresh.PickerType(), 1) << "clamped";
    CConfigFile saved;
    fresh.SaveConfig(saved);
    int type = 0;
    // Saved into a second config, because the first still holds the 7 that was read; the 1 found
    // here can come only from SaveConfig.
    EXPECT_TRUE(ConfigGetNum(saved, "ColorWindow", "Type", type) && type == 1);
}

}  // namespace
}  // namespace vuvo::main_test
