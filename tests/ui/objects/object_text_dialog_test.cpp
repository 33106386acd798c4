// The text dialog: the style read from a text object and written back, the replace flag, numbers that are
// not numbers, the up-down steps, the size warning, the OK rule and the edge panel, the deferred preview
// into the document, the recent-font menu, the swatches and the settings.
#include <QColorDialog>

#include <cmath>

#include "core/files/config_file.h"
#include "platform/clock.h"
#include "tests/toolkit/qt_input.h"
#include "tests/ui/objects/object_fixture.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/keys.h"
#include "toolkit/edit.h"
#include "toolkit/memo.h"
#include "toolkit/menu.h"
#include "toolkit/panel.h"
#include "toolkit/paintbox.h"
#include "toolkit/speedbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/timer.h"
#include "toolkit/updown.h"
#include "ui/main/main_form.h"
#include "ui/main/window_table.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "ui/objects/dialogs/object_text_rules.h"
#include "vector/text/font_list.h"

namespace vuvo::main_test {
namespace {

// Tests the text dialog in three settings: alone, over a document, and across a restart of the
// main window. The first tests load a bare object with GetStyle, change controls, and read the
// result back through SetStyle into another object. The ObjectTextPreview tests run scripts inside
// the modal dialog, and where time matters they set gTick and fire the timer by hand. The list
// built here serves both groups, and its order fixes the combo indexes: Alpha 0, Beta 1, @Beta 2.
// The dialog holds only a pointer to the list, so the list has to outlive it.
CFontList ThreeFonts() {
    CFontList fonts;
    fonts.AddFont(u"Alpha", {u"Alpha", kCharsetAnsi});
    fonts.AddFont(u"Beta", {u"Beta", kCharsetShiftJis});
    fonts.AddFont(u"@Beta", {u"@Beta", kCharsetShiftJis});
    return fonts;
}

// SetText gives the object its name from the first line, and the assignment after it stores all
// the lines. An empty list passes an empty string, since front() on an empty vector is undefined.
// The picture is not rebuilt here; TextDocument calls UpdateText itself for that.
void TextObject(CDidudVector& v, const std::vector<std::u16string>& lines) {
    v.SetText(lines.empty() ? u"" : lines.front());
    v.balloon.lines = lines;
}

// Reads each object into the dialog and writes it into a fresh one, so a field that is lost on
// either way shows up as a difference.
TEST(ObjectTextDialog, StylesReadAndWrittenBackUnchanged) {
    const CFontList fonts = ThreeFonts();
    TFormObjectText d(nullptr);
    d.fontsForTesting = &fonts;
    d.UpdateFontList();
    ASSERT_EQ(d.ComboBoxFont->Items()->Count(), 3);
    struct Case {
        const char* what;
        double size, charMargin, lineMargin;
        const char16_t* sizeShown;
        const char16_t* charShown;
        int unit, align, edge;
        double rotDeg;
        int rotShown;
        bool styles;
        const char16_t* font;
        int fontShown;  // the font choice after reading
    } const cases[] = {
        {"whole numbers", 12, 1, 2, u"12", u"1", 0, 0, 0, 0, 0, false, u"Beta", 1},
        {"two decimals at most", 10.5, -0.25, 1.25, u"10.5", u"-0.25", 1, 2, 3, 45, 45, true, u"Alpha", 0},
        {"a turn that is not whole reads as the nearest degree", 48, 0, 0, u"48", u"0", 1, 1, 64, 89.6, 90, true,
         u"Alpha", 0},
        {"a font that is not installed keeps the choice", 9, 0, 0, u"9", u"0", 0, 1, 1, -180, -180, false,
         u"Gone", 0},
        {"13 degrees", 9, 0, 0, u"9", u"0", 0, 1, 1, 13, 13, false, u"@Beta", 2},
    };
    // One dialog serves all the cases, so their order matters: the font "Gone" keeps index 0
    // because the case before it chose Alpha.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDidudVector v;
        TextObject(v, {u"first", u"", u"third"});
        CTextBalloon& b = v.balloon;
        b.charSize = c.size;
        b.charMargin = c.charMargin;
        b.lineMargin = c.lineMargin;
        b.unit = c.unit;
        b.align = c.align;
        b.edgePixel = c.edge;
        b.rotRad = c.rotDeg * M_PI / 180.0;
        // The two groups of styles are set opposite to each other, so a bold box filled from the
        // italic flag would be noticed.
        b.bold = b.strike = b.column = c.styles;
        b.italic = b.under = !c.styles;
        b.edgeColor = TBpp32{0xFF102030u};
        b.SetFont(c.font, 0);
        v.prop.color = TBpp32{0xFF405060u};
        v.prop.aa = c.styles;
        d.GetStyle(&v);
        EXPECT_EQ(d.ComboBoxSize->Text(), c.sizeShown);
        EXPECT_EQ(d.ComboBoxCharMargin->Text(), c.charShown);
        EXPECT_EQ(d.ComboBoxUnit->ItemIndex(), c.unit);
        EXPECT_EQ(d.ComboBoxAlign->ItemIndex(), c.align);
        EXPECT_EQ(d.CheckBoxEdge->Checked(), c.edge != 0);
        // An edge of 0 is carried by the unticked box alone. The up-down shows 1, yet 0 is what
        // gets written back below.
        EXPECT_EQ(d.UpDownEdge->Position(), c.edge != 0 ? c.edge : 1) << "no edge shows a width of 1";
        EXPECT_EQ(d.UpDownRot->Position(), c.rotShown);
        EXPECT_EQ(d.CheckBoxBold->Checked(), c.styles);
        EXPECT_EQ(d.CheckBoxUnder->Checked(), !c.styles);
        EXPECT_EQ(d.CheckBoxAA->Checked(), c.styles);
        EXPECT_EQ(d.ComboBoxFont->ItemIndex(), c.fontShown);
        EXPECT_EQ(d.textColor.c, 0xFF405060u);
        EXPECT_EQ(d.edgeColor.c, 0xFF102030u);
        EXPECT_EQ(d.Memo->Lines()->Count(), 3);
        // The third line is still at index 2, so the empty line between the two texts was not
        // dropped.
        EXPECT_EQ(d.Memo->Lines()->Strings(2), u"third");
        EXPECT_FALSE(d.ChangePending()) << "reading is no change";

        CDidudVector back;
        back.SetText(u"old");
        // With the replace flag the memo's lines take the place of "old", and the name follows the
        // first line.
        d.SetStyle(&back, true);
        const CTextBalloon& w = back.balloon;
        EXPECT_EQ(w.lines, b.lines);
        EXPECT_EQ(back.prop.name, u"first");
        EXPECT_DOUBLE_EQ(w.charSize, c.size);
        EXPECT_DOUBLE_EQ(w.charMargin, c.charMargin);
        EXPECT_DOUBLE_EQ(w.lineMargin, c.lineMargin);
        EXPECT_EQ(w.unit, c.unit);
        EXPECT_EQ(w.align, c.align);
        EXPECT_EQ(w.edgePixel, c.edge);
        // Compared with the angle shown, not the one read: 89.6 degrees shows as 90 and is written
        // back as 90.
        EXPECT_NEAR(w.rotRad, c.rotShown * M_PI / 180.0, 1e-12);
        EXPECT_EQ(w.bold, c.styles);
        EXPECT_EQ(w.italic, !c.styles);
        EXPECT_EQ(back.prop.aa, c.styles);
        EXPECT_EQ(back.prop.color.c, 0xFF405060u);
        EXPECT_EQ(w.edgeColor.c, 0xFF102030u);
        const std::u16string written = d.ComboBoxFont->Text();
        EXPECT_EQ(w.font, written);
        // The source font was set with charset 0, so the expected value comes from the dialog's
        // font list, looked up by the name that was written. For "Gone" that name is Alpha.
        EXPECT_EQ(w.charset, fonts.Charset(written));
    }
    // Every whole angle reads back as itself, so opening and confirming never turns the text.
    for (int deg = -180; deg <= 180; ++deg) {
        CDidudVector v;
        TextObject(v, {u"a"});
        v.balloon.rotRad = ObjectTextRadians(deg);
        d.GetStyle(&v);
        CDidudVector back;
        d.SetStyle(&back, true);
        // Exact equality is intended here, without the tolerance used above. It holds only while
        // the dialog converts whole degrees to the same double as ObjectTextRadians, so a
        // different formula on either side can fail in the last bit.
        ASSERT_EQ(back.balloon.rotRad, v.balloon.rotRad) << deg;
    }
    // Unticking the edge writes no edge, whatever the width shows.
    d.UpDownEdge->SetPosition(7);
    d.CheckBoxEdge->SetChecked(false);
    CDidudVector none;
    d.SetStyle(&none, false);
    EXPECT_EQ(none.balloon.edgePixel, 0);
}

// Checks what SetStyle leaves alone: the text and name without the replace flag, everything when
// the memo is empty, and the numbers that cannot be read.
TEST(ObjectTextDialog, TheReplaceFlagAndTextsThatAreNotNumbers) {
    TFormObjectText d(nullptr);
    CDidudVector source;
    TextObject(source, {u"new", u"lines"});
    source.balloon.bold = true;
    d.GetStyle(&source);

    CDidudVector v;
    TextObject(v, {u"kept"});
    v.balloon.charSize = 20;
    d.SetStyle(&v, false);
    EXPECT_EQ(v.balloon.lines, std::vector<std::u16string>{u"kept"}) << "restyling leaves the text";
    EXPECT_EQ(v.prop.name, u"kept");
    EXPECT_TRUE(v.balloon.bold);
    // The 10 comes from source, whose size was left at its default, and it replaces the 20 set
    // above.
    EXPECT_DOUBLE_EQ(v.balloon.charSize, 10.0);

    // An empty memo with the replace flag changes nothing at all.
    d.Memo->Lines()->Clear();
    // Italic is ticked so that a style written by mistake would make the balloon differ from its
    // copy.
    d.CheckBoxItalic->SetChecked(true);
    CDidudVector untouched;
    TextObject(untouched, {u"same"});
    const CTextBalloon before = untouched.balloon;
    d.SetStyle(&untouched, true);
    EXPECT_EQ(untouched.balloon, before);
    EXPECT_EQ(untouched.prop.name, u"same");

    struct Case {
        const char* what;
        const char16_t* size;
        const char16_t* charMargin;
        const char16_t* lineMargin;
        // The values 5, 6 and 7 are what the object holds beforehand, so seeing one of them again
        // means that the field was not written. The fields are taken in the order size, character
        // margin, line margin, and the first one that is no number also stops those after it. With
        // "11", "" and "2" the result is 11, 6, 7, although the "2" could be read.
        double sizeBack, charBack, lineBack;
    } const cases[] = {
        {"all numbers", u"11", u"1.5", u"2", 11, 1.5, 2},
        {"a size that is no number keeps all three", u"big", u"1.5", u"2", 5, 6, 7},
        {"a character margin that is no number keeps it and the line margin", u"11", u"", u"2", 11, 6, 7},
        {"a line margin that is no number keeps only itself", u"11", u"1.5", u"2x", 11, 1.5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The memo needs some text, because SetStyle with the replace flag writes nothing from an
        // empty one.
        d.Memo->SetText(u"t");
        d.ComboBoxSize->SetText(c.size);
        d.ComboBoxCharMargin->SetText(c.charMargin);
        d.ComboBoxLineMargin->SetText(c.lineMargin);
        // With no items left the combo has no font name, which lets the last check tell a written
        // empty name from the "x" it started with.
        d.ComboBoxFont->Items()->Clear();
        CDidudVector o;
        o.balloon.charSize = 5;
        o.balloon.charMargin = 6;
        o.balloon.lineMargin = 7;
        o.balloon.font = u"x";
        d.SetStyle(&o, true);
        EXPECT_DOUBLE_EQ(o.balloon.charSize, c.sizeBack);
        EXPECT_DOUBLE_EQ(o.balloon.charMargin, c.charBack);
        EXPECT_DOUBLE_EQ(o.balloon.lineMargin, c.lineBack);
        EXPECT_EQ(o.balloon.font, u"") << "the font is written all the same";
    }
}

// The step works on the number typed in the combo box: it is read, moved by 0.5 and written back
// as text.
TEST(ObjectTextDialog, TheUpDownsStepTheTypedValuesByAHalf) {
    struct Case {
        const char* what;
        TComboBox* TFormObjectText::*combo;
        TUpDown* TFormObjectText::*upDown;
        const char16_t* from;
        int direction;
        // The texts are compared exactly, and the two kinds of field are formatted differently:
        // the size keeps a decimal (10.5 to 11.0), while a margin drops it (1.5 to 2). Only the
        // size has a floor: 0.7 less 0.5 would be 0.2 and becomes 0.5, whereas kerning goes from 0
        // to -0.5.
        const char16_t* to;
    } const cases[] = {
        {"size up", &TFormObjectText::ComboBoxSize, &TFormObjectText::UpDownSize, u"10", +1, u"10.5"},
        {"size up to a whole number", &TFormObjectText::ComboBoxSize, &TFormObjectText::UpDownSize, u"10.5", +1, u"11.0"},
        {"size down stops at a half", &TFormObjectText::ComboBoxSize, &TFormObjectText::UpDownSize, u"0.7", -1, u"0.5"},
        {"and stays there", &TFormObjectText::ComboBoxSize, &TFormObjectText::UpDownSize, u"0.5", -1, u"0.5"},
        {"no number does nothing", &TFormObjectText::ComboBoxSize, &TFormObjectText::UpDownSize, u"ab", +1, u"ab"},
        {"kerning below zero", &TFormObjectText::ComboBoxCharMargin, &TFormObjectText::UpDownCM, u"0", -1, u"-0.5"},
        {"kerning up", &TFormObjectText::ComboBoxCharMargin, &TFormObjectText::UpDownCM, u"1", +1, u"1.5"},
        {"leading to a whole number", &TFormObjectText::ComboBoxLineMargin, &TFormObjectText::UpDownLM, u"1.5", +1, u"2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so that a pending change can only come from this step.
        TFormObjectText d(nullptr);
        TComboBox& combo = *(d.*c.combo);
        TUpDown& upDown = *(d.*c.upDown);
        combo.SetText(c.from);
        const int position = upDown.Position();
        driver::Step(upDown, c.direction);
        EXPECT_EQ(combo.Text(), c.to);
        EXPECT_EQ(upDown.Position(), position) << "the up-down's own position plays no part";
        // A step that is held at 0.5 still counts as a change, although the text stays the same.
        // The strings are built to compare characters instead of pointers.
        EXPECT_EQ(d.ChangePending(), std::u16string(c.from) != u"ab") << "every step of a number is a change";
    }
    // A step of the size runs the size check.
    TFormObjectText d(nullptr);
    d.ComboBoxSize->SetText(u"600");
    driver::Select(*d.ComboBoxUnit, 1);
    EXPECT_EQ(d.StatusBar->SimpleText(), kObjectTextSizeWarning);
    d.ComboBoxSize->SetText(u"512");
    // The step takes 512 to 511.5 pixels, below the limit, so the warning left by 600 has to
    // disappear.
    driver::Step(*d.UpDownSize, -1);
    EXPECT_EQ(d.StatusBar->SimpleText(), u"");
}

TEST(ObjectTextDialog, FontStepsAndVerticalNames) {
    const CFontList fonts = ThreeFonts();
    TFormObjectText d(nullptr);
    d.fontsForTesting = &fonts;
    d.UpdateFontList();
    EXPECT_EQ(d.ComboBoxFont->ItemIndex(), 0);
    // The direction is reversed against the list: +1 moves towards the first font and -1 towards
    // the last.
    driver::Step(*d.UpDownFont, +1);
    EXPECT_EQ(d.ComboBoxFont->ItemIndex(), 0) << "not before the first";
    driver::Step(*d.UpDownFont, -1);
    EXPECT_EQ(d.ComboBoxFont->Text(), u"Beta");
    EXPECT_EQ(d.Memo->FontName(), u"Beta") << "the text shows in the chosen face";
    EXPECT_FALSE(d.CheckBoxColumn->Checked());
    driver::Step(*d.UpDownFont, -1);
    EXPECT_EQ(d.ComboBoxFont->Text(), u"@Beta");
    EXPECT_TRUE(d.CheckBoxColumn->Checked()) << "a turned face writes vertically";
    EXPECT_EQ(d.lastFontIndex, 2);
    driver::Step(*d.UpDownFont, -1);
    EXPECT_EQ(d.ComboBoxFont->ItemIndex(), 2) << "not past the last";
    // The step is one-way: choosing @Beta ticks the column box, but going back to Beta does not
    // untick it.
    driver::Select(*d.ComboBoxFont, 1);
    EXPECT_TRUE(d.CheckBoxColumn->Checked()) << "a horizontal face leaves the box as it was";
    EXPECT_EQ(d.lastFontIndex, 1);
    // Later calls leave the list alone.
    d.UpdateFontList();
    EXPECT_EQ(d.ComboBoxFont->Items()->Count(), 3);
}

TEST(ObjectTextDialog, SwatchesAreTheColourInsideTwoRedFrames) {
    // At 24 the inside runs from 2 to 21 on both axes. At 5 the frames take columns 0, 1, 3 and 4,
    // which leaves the single pixel (2,2) for the colour.
    for (const int size : {24, 5}) {
        SCOPED_TRACE(size);
        CImage32 swatch;
        swatch.Resize(size, size);
        DrawObjectTextSwatch(swatch, TBpp32{0xFF123456u});
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const bool frame = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
                ASSERT_EQ(swatch.PixelGet(x, y).c, frame ? kObjectTextFrameColour : 0xFF123456u) << x << "," << y;
            }
    }
    // A click on the text swatch asks the chooser; its colour comes back opaque.
    TFormObjectText d(nullptr);
    d.textColor = TBpp32{0xFF112233u};
    d.Show();
    QColor shown;
    // Registered before the click, because the chooser is modal and the click does not return
    // until it is closed.
    testing_qt::OnNextModal<QColorDialog>([&](QColorDialog* dialog) {
        shown = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x44, 0x55, 0x66));
        dialog->accept();
    });
    driver::Click(*d.PaintBoxColor);
    // The chooser has to open on the present text colour, not on a default one.
    EXPECT_EQ(shown, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(d.textColor.c, 0xFF445566u);
    EXPECT_EQ(d.ColorSwatch().PixelGet(10, 10).c, 0xFF445566u);
    // The edge colour keeps its initial white, so the click reached only the text swatch.
    EXPECT_EQ(d.edgeColor.c, 0xFFFFFFFFu);
    d.Hide();
}

// The stored width acts as the gate for the whole section: without it the height, font index and
// unit in the file are ignored too, and the dialog keeps its own width of 523.
TEST(ObjectTextDialog, SettingsNeedTheWidthToBeRead) {
    struct Case {
        const char* what;
        bool width;
        int font, unit;
        // With a width present, each value is still checked on its own: font -4 becomes 0 while
        // unit 1 is kept, and unit 7 becomes 0 while font 2 is kept.
        int fontRead, unitRead;
    } const cases[] = {
        {"all four", true, 3, 1, 3, 1},
        {"no width: the defaults", false, 3, 1, 0, 0},
        {"a negative font index reads as the first", true, -4, 1, 0, 1},
        {"a unit past the list keeps points", true, 2, 7, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CConfigFile config;
        if (c.width) ConfigSetNum(config, "ObjectTextWindow", "ClientWidth", 600);
        ConfigSetNum(config, "ObjectTextWindow", "ClientHeight", 400);
        ConfigSetNum(config, "ObjectTextWindow", "LastFontIndex", c.font);
        ConfigSetNum(config, "ObjectTextWindow", "LastUnitIndex", c.unit);
        TFormObjectText d(nullptr);
        d.LoadConfig(config);
        EXPECT_EQ(d.lastFontIndex, c.fontRead);
        EXPECT_EQ(d.ComboBoxUnit->ItemIndex(), c.unitRead);
        EXPECT_EQ(d.ClientWidth(), c.width ? 600 : 523);
        CConfigFile saved;
        // The unit is changed before saving, so the 1 found below comes from the control and not
        // from the settings that were loaded.
        driver::Select(*d.ComboBoxUnit, 1);
        d.SaveConfig(saved);
        int v = 0;
        EXPECT_TRUE(ConfigGetNum(saved, "ObjectTextWindow", "ClientWidth", v));
        EXPECT_EQ(v, d.ClientWidth());
        EXPECT_TRUE(ConfigGetNum(saved, "ObjectTextWindow", "LastFontIndex", v));
        EXPECT_EQ(v, c.fontRead);
        EXPECT_TRUE(ConfigGetNum(saved, "ObjectTextWindow", "LastUnitIndex", v));
        EXPECT_EQ(v, 1);
    }
}

// ---- With the main window and a document ----

uint64_t gTick = 0;
// A plain function over a global, because its address is what gets installed as the tick source.
uint64_t ScriptedTick() { return gTick; }

// Puts the dialog over a real document with a clock that moves only when a test sets gTick, which
// makes the half-second rule exact to the tick.
class ObjectTextPreview : public ObjectWindowTest {
protected:
    void SetUp() override {
        ObjectWindowTest::SetUp();
        fonts = ThreeFonts();
        dialog = new TFormObjectText(Application);
        dialog->fontsForTesting = &fonts;
        dialog->UpdateFontList();
        gTick = 1000;
        SetTickSourceForTesting(&ScriptedTick);
    }
    void TearDown() override {
        // Taken out first, so that the scripted clock does not stay installed for later tests.
        SetTickSourceForTesting(nullptr);
        delete dialog;
        ObjectWindowTest::TearDown();
    }
    // A document whose current and only selected object is a text object.
    CDidudVector& TextDocument(int dpi = 300) {
        TMDIChild& child = VectorDocument(2);
        child.Engine()->SetDpi(dpi);
        CDidudVector* v = At(child, 1);
        TextObject(*v, {u"before"});
        v->UpdateText();
        // Kept for tests that select objects or delete the document; each call points it at the
        // newest one.
        doc = &child;
        return *v;
    }
    // The dialog shown modally, script running inside it.
    void Shown(const std::function<void(TFormObjectText&)>& script) {
        // Runs the script inside the modal loop and then clicks Cancel, which ends ShowModal.
        // Checks on a previewed object therefore belong inside the script. The dialog outlives the
        // call, so control values can carry over into the next one.
        driver::Session session;
        driver::ExpectModal(u"FormObjectText", [&](TForm&) {
            script(*dialog);
            driver::Click(*dialog->BitBtnCancel);
        });
        // Closing the dialog stops the timer, so it has to be switched on again for each showing.
        dialog->Timer->SetEnabled(true);
        dialog->ShowModal();
    }
    CFontList fonts;
    TFormObjectText* dialog = nullptr;
    TMDIChild* doc = nullptr;
};

TEST_F(ObjectTextPreview, TypingIsPreviewedOnceItRestsForMoreThanHalfASecond) {
    CDidudVector& v = TextDocument();
    Shown([&](TFormObjectText& d) {
        d.GetStyle(&v);
        EXPECT_FALSE(d.ChangePending());
        gTick = 2000;
        d.Memo->SetText(u"");
        driver::TypeText(*d.Memo, u"ab");
        EXPECT_TRUE(d.ChangePending());
        // The text is typed at 2000. At 2400 only 400 have passed, and the key at 2500 restarts
        // the wait. At 3000 exactly 500 have passed, which is not yet enough; at 3001 the preview
        // is written. At 3600 nothing is pending any more.
        struct Step {
            uint64_t at;
            bool typed;  // a key pressed first: typing postpones the preview
            const char16_t* lines;
        } const steps[] = {
            {2400, false, u"before"}, {2500, true, u"before"}, {3000, false, u"before"},
            {3001, false, u"ab"}, {3600, false, u"ab"},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.at);
            gTick = s.at;
            // Shift adds no character, yet it postpones the preview like any other key.
            if (s.typed) driver::KeyDown(d, vk::Shift);
            driver::FireTimer(*d.Timer);
            EXPECT_EQ(v.balloon.JoinedText(u""), s.lines);
        }
        EXPECT_FALSE(d.ChangePending());
        EXPECT_EQ(v.prop.name, u"ab");
    });
}

// A click on a style box is applied without waiting for the timer, but only if the preview is on,
// one object is selected and the current object is a text. Each failing case breaks just one of
// these conditions.
TEST_F(ObjectTextPreview, ImmediateChangesNeedAPreviewAndOneTextObject) {
    CDidudVector& v = TextDocument();
    struct Case {
        const char* what;
        bool preview;
        const char* selection;
        bool textObject;
        bool applied;
    } const cases[] = {
        {"one text object", true, "01", true, true},
        {"preview off", false, "01", true, false},
        {"two selected", true, "11", true, false},
        {"the current object is no text", true, "01", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        v.balloon.bold = false;
        if (!c.textObject) v.prop.type = kVectorRect;
        Select(*doc, c.selection);
        Shown([&](TFormObjectText& d) {
            // The memo gets text because an empty one would block the write and make the negative
            // cases pass for the wrong reason.
            d.Memo->SetText(u"x");
            // The box keeps its state between cases, so it is cleared here to make sure that the
            // click ticks it.
            d.CheckBoxBold->SetChecked(false);
            d.CheckBoxPreview->SetChecked(c.preview);
            driver::Click(*d.CheckBoxBold);
            EXPECT_EQ(v.balloon.bold, c.applied);
        });
        // The object and the dialog are shared by all the cases, so the type and the preview box
        // are put back for the next one.
        v.prop.type = kVectorText;
        dialog->CheckBoxPreview->SetChecked(true);
    }
}

TEST_F(ObjectTextPreview, OkNeedsTextWhileTheMemoShowsAndTheEdgePanelFollowsItsBox) {
    TextDocument();
    struct Case {
        const char* what;
        bool memoShown;
        const char16_t* text;
        bool ok;
    } const cases[] = {
        {"no lines", true, u"", false},
        {"empty lines only", true, u"\n\n", false},
        {"one character", true, u"\nx", true},
        {"several objects restyled", false, u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A hidden memo is how the dialog looks when several objects are restyled, and then an
        // empty text must not block OK.
        dialog->Memo->SetVisible(c.memoShown);
        Shown([&](TFormObjectText& d) {
            d.Memo->SetText(c.text);
            // The OK button is updated by the timer, so without this tick the check would see the
            // state from before the text was set.
            driver::FireTimer(*d.Timer);
            EXPECT_EQ(d.BitBtnOk->Enabled(), c.ok);
        });
    }
    dialog->Memo->SetVisible(true);
    Shown([&](TFormObjectText& d) {
        EXPECT_FALSE(d.PanelEdge->Visible());
        driver::Click(*d.CheckBoxEdge);
        // The panel also follows its box on a timer tick and not on the click itself.
        driver::FireTimer(*d.Timer);
        EXPECT_TRUE(d.PanelEdge->Visible());
        driver::Click(*d.CheckBoxEdge);
        driver::FireTimer(*d.Timer);
        EXPECT_FALSE(d.PanelEdge->Visible());
    });
    EXPECT_FALSE(dialog->Timer->Enabled()) << "closing stops the timer";
}

// Points become pixels as size * dpi / 72: 10 * 350 / 72 is 48.6, and 150 * 300 / 72 is 625. The
// limit of 512 is inclusive. Text that is no number counts as 10 points, about 83 pixels at 600
// dpi, so it gives no warning.
TEST_F(ObjectTextPreview, TheSizeWarningReadsTheDocumentsResolution) {
    struct Case {
        const char* what;
        int dpi;
        const char16_t* size;
        int unit;
        bool warned;
    } const cases[] = {
        {"10 pt at 350 dpi is 48.6 px", 350, u"10", 0, false},
        {"150 pt at 300 dpi is 625 px", 300, u"150", 0, true},
        {"512 px is allowed", 300, u"512", 1, false},
        {"512.5 px is not", 300, u"512.5", 1, true},
        {"no number counts as 10 pt", 600, u"x", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextDocument(c.dpi);
        dialog->ComboBoxSize->SetText(c.size);
        // Choosing the unit is what runs the check here, so the size has to be in the box
        // beforehand.
        driver::Select(*dialog->ComboBoxUnit, c.unit);
        EXPECT_EQ(dialog->StatusBar->SimpleText(), c.warned ? kObjectTextSizeWarning : u"");
        Shown([&](TFormObjectText& d) { EXPECT_EQ(d.StatusBar->SimpleText(), u"") << "no warning as it opens"; });
        // Each case makes a document with its own resolution. After this line doc must not be used
        // until TextDocument sets it again.
        delete doc;
    }
}

TEST_F(ObjectTextPreview, TheRecentFontMenuOffersTheNamesSetAndChoosesInstalledOnes) {
    TextDocument();
    // A reference to the array in the main window's settings, so the names written here are the
    // ones the dialog reads. They are cleared again at the end, so that none are left behind.
    std::u16string (&recent)[10] = MainForm->mainConfig.recentFonts;
    for (auto& name : recent) name.clear();
    EXPECT_FALSE(TFormObjectText::EnabledRecentFont());
    recent[0] = u"Beta";
    recent[1] = u"Gone";
    recent[3] = u"Alpha";
    EXPECT_TRUE(TFormObjectText::EnabledRecentFont());
    dialog->ComboBoxFont->SetItemIndex(0);
    // Called after the names and the current font are set, because both decide how the items look.
    // The empty slot 2 is hidden, and slot 3 is greyed since Alpha is already chosen. "Gone" is
    // still offered; its absence only matters once it is picked.
    dialog->PrepareRecentMenu();
    const struct {
        int item;
        bool visible, enabled;
    } items[] = {{0, true, true}, {1, true, true}, {2, false, true}, {3, true, false}};
    for (const auto& row : items) {
        SCOPED_TRACE(row.item);
        TMenuItem* item = dialog->RecentFontItems[static_cast<size_t>(row.item)];
        EXPECT_EQ(item->Visible(), row.visible);
        EXPECT_EQ(item->Enabled(), row.enabled) << "the current font is not offered";
        EXPECT_EQ(item->Caption(), recent[row.item]);
    }
    Shown([&](TFormObjectText& d) {
        // The expected choice is registered before the click that opens the menu.
        driver::ExpectPopup(u"PopupMenu", u"RecentFontItem1");
        driver::Click(*d.SpeedButton);
        driver::ProcessMessages();
        EXPECT_EQ(d.ComboBoxFont->Text(), u"Alpha") << "a font no longer installed changes nothing";
        driver::ExpectPopup(u"PopupMenu", u"RecentFontItem0");
        driver::Click(*d.SpeedButton);
        driver::ProcessMessages();
        EXPECT_EQ(d.ComboBoxFont->Text(), u"Beta");
        EXPECT_EQ(d.lastFontIndex, 1);
    });
    // Indexes on either side of the ten slots, 0 to 9, have to be ignored and leave Beta chosen.
    dialog->SelectRecentFont(10);
    dialog->SelectRecentFont(-1);
    EXPECT_EQ(dialog->ComboBoxFont->Text(), u"Beta");
    for (auto& name : recent) name.clear();
}

}  // namespace
}  // namespace vuvo::main_test

namespace vuvo::main_test {
namespace {

// The dialog is among the windows whose settings the main window writes as it closes; the next start
// reads them as it makes the dialog.
std::unique_ptr<TForm> MakeTextDialogAsStartUpDoes() {
    // Finds the dialog's row by form name and makes the window from it, so the test follows the
    // table and not a constructor call of its own. Without such a row the result is null, and the
    // assertions in the test stop it.
    for (const WindowRow& row : kWindowRows)
        if (row.formName == u"FormObjectText") return std::unique_ptr<TForm>(MakeWindow(row, Application));
    return nullptr;
}

TEST_F(MainWindowTest, TheTextDialogsSettingsLastFromOneStartToTheNext) {
    {
        Open();
        std::unique_ptr<TForm> dialog = MakeTextDialogAsStartUpDoes();
        ASSERT_NE(FormObjectText, nullptr);
        ASSERT_EQ(FormObjectText, dialog.get());
        // The values differ from the defaults of 0, 0 and 523 (font, unit, width), so reading them
        // back cannot succeed by chance.
        FormObjectText->lastFontIndex = 4;
        FormObjectText->ComboBoxUnit->SetItemIndex(1);
        FormObjectText->SetClientWidth(640);
        // Closing writes the settings, so it has to happen while the dialog still exists; the
        // dialog itself is destroyed at the end of this block.
        CloseAndForget();
    }
    // With the first dialog gone, the values checked below can only come from the saved settings.
    ASSERT_EQ(FormObjectText, nullptr);
    Open();
    std::unique_ptr<TForm> dialog = MakeTextDialogAsStartUpDoes();
    ASSERT_NE(FormObjectText, nullptr);
    EXPECT_EQ(FormObjectText->lastFontIndex, 4);
    EXPECT_EQ(FormObjectText->ComboBoxUnit->ItemIndex(), 1);
    EXPECT_EQ(FormObjectText->ClientWidth(), 640);
}

}  // namespace
}  // namespace vuvo::main_test
