// Adding a text object through the text dialog: the placeholder it previews into, what Cancel leaves, the
// one step OK records above the selection, the recent fonts, and the layers that take no text.
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "tests/ui/objects/object_fixture.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/keys.h"
#include "toolkit/memo.h"
#include "toolkit/speedbutton.h"
#include "toolkit/timer.h"
#include "toolkit/string_list.h"
#include "ui/main/main_form.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "vector/text/font_list.h"

namespace vuvo::main_test {
namespace {

// Gives each test one dialog, reached through the global FormObjectText, and a list of just two
// fonts. The dialog holds the address of that list rather than a copy, so fonts has to live as
// long as dialog does.
class ObjectAddText : public ObjectWindowTest {
protected:
    void SetUp() override {
        ObjectWindowTest::SetUp();
        fonts.AddFont(u"Alpha", {u"Alpha", kCharsetAnsi});
        fonts.AddFont(u"Beta", {u"Beta", kCharsetShiftJis});
        dialog = new TFormObjectText(Application);
        dialog->fontsForTesting = &fonts;
        FormObjectText = dialog;
        // Every recent slot starts blank, so a name found there later was put in by the test
        // itself or by the dialog.
        for (auto& name : MainForm->mainConfig.recentFonts) name.clear();
    }
    // The global is cleared before the dialog it points to is deleted, and the base fixture goes
    // last. The member fonts is still alive at that point.
    void TearDown() override {
        FormObjectText = nullptr;
        delete dialog;
        ObjectWindowTest::TearDown();
    }
    // Alpha is at index 0 and Beta at index 1. Their charsets differ, so a text made with the
    // wrong entry shows up in its charset too.
    CFontList fonts;
    TFormObjectText* dialog = nullptr;
};

// Objects b and c are selected and b is current. The highest selected is c at index 2, so the
// placeholder lands at index 3, and Cancel has to bring back both the selection and the current
// index 1.
TEST_F(ObjectAddText, CancelTakesThePlaceholderAwayAndLeavesTheSelectionAsItWas) {
    TMDIChild& child = VectorDocument(3);
    Select(child, "011");
    Layer(child).vectors.current = 1;
    // Two different colours, so that swapping them would be noticed: the control's colour is
    // expected as the text colour and its background colour as the edge colour.
    child.Event.Control()->SetColor(TBpp32{0xFF102030u});
    child.Event.Control()->SetColorBG(TBpp32{0xFF405060u});
    dialog->Memo->SetText(u"left over");
    driver::Session session;
    // This only prepares the answer. The lambda runs inside AddText further down, while the dialog
    // is open, so it sees the layer with the placeholder still in it.
    driver::ExpectModal(u"FormObjectText", [&](TForm& f) {
        auto& d = dynamic_cast<TFormObjectText&>(f);
        EXPECT_EQ(d.Caption(), S(94));
        EXPECT_TRUE(d.Memo->Visible());
        EXPECT_EQ(d.Memo->Text(), u"") << "the memo starts empty";
        EXPECT_TRUE(d.Timer->Enabled());
        EXPECT_EQ(d.textColor.c, 0xFF102030u);
        EXPECT_EQ(d.edgeColor.c, 0xFF405060u);
        EXPECT_EQ(d.ComboBoxFont->Items()->Count(), 2) << "the font list is filled";
        // The placeholder is the current object, above the highest selected one, where the preview writes.
        ASSERT_EQ(Layer(child).vectors.count, 4);
        EXPECT_EQ(Names(child), "abc" + unicode_to_utf8(S(2)));
        const CDidudVector* temp = At(child, Layer(child).vectors.current);
        EXPECT_EQ(temp->prop.type, kVectorText);
        EXPECT_EQ(temp->OfsX(), 30);
        EXPECT_EQ(temp->OfsY(), 40);
        EXPECT_EQ(d.spare.prop.name, S(2)) << "the caller's copy";
        d.Memo->SetText(u"previewed");
        // Set to unticked first, so that the click below is a real change whatever state the box
        // was in. The click is what brings the memo text into the placeholder, whose name then
        // follows it.
        d.CheckBoxBold->SetChecked(false);
        driver::Click(*d.CheckBoxBold);
        EXPECT_EQ(Names(child), "abcpreviewed") << "the preview went into the placeholder";
        driver::Click(*d.BitBtnCancel);
    });
    EXPECT_FALSE(win->AddText(30, 40));
    EXPECT_EQ(Names(child), "abc");
    EXPECT_EQ(Selected(child), "011") << "both stay selected, not the current one alone";
    EXPECT_EQ(Layer(child).vectors.current, 1) << "the old current object, below the highest selected";
    // The placeholder came and went without a step of its own, so the history is as empty as
    // before.
    EXPECT_EQ(child.Undo.Count(), 0);
    EXPECT_EQ(MainForm->mainConfig.recentFonts[0], u"");
}

// With a and b selected the new text goes to index 2, between b and c, and becomes the only
// selected object.
TEST_F(ObjectAddText, OkAddsOneTextAboveTheSelectionAsOneStep) {
    TMDIChild& child = VectorDocument(3);
    Select(child, "110");
    // Alpha is ahead of Beta here. Choosing Beta has to move it to the front without listing it
    // twice: Beta, Alpha, then a blank.
    MainForm->mainConfig.recentFonts[0] = u"Alpha";
    MainForm->mainConfig.recentFonts[1] = u"Beta";
    driver::Session session;
    driver::ExpectModal(u"FormObjectText", [&](TForm& f) {
        auto& d = dynamic_cast<TFormObjectText&>(f);
        EXPECT_TRUE(d.SpeedButton->Enabled()) << "recent fonts are offered";
        driver::Select(*d.ComboBoxFont, 1);
        driver::TypeText(*d.Memo, u"pimola");
        // Return is sent to the form and not to the memo, yet it has to end the line and leave the
        // dialog open: the text comes out as two lines.
        driver::PressKey(d, vk::Return);
        driver::TypeText(*d.Memo, u"second");
        // The timer is fired by hand, so the test does not depend on real time passing before Ok
        // is checked and clicked.
        driver::FireTimer(*d.Timer);
        ASSERT_TRUE(d.BitBtnOk->Enabled());
        driver::Click(*d.BitBtnOk);
    });
    ASSERT_TRUE(win->AddText(12, 34));
    // Only the first line, pimola, serves as the name; the second line appears in balloon.lines
    // alone.
    ASSERT_EQ(Names(child), "abpimolac") << "above the highest selected object, the placeholder gone";
    const CDidudVector* v = At(child, 2);
    EXPECT_EQ(v->prop.type, kVectorText);
    EXPECT_EQ(v->balloon.lines, (std::vector<std::u16string>{u"pimola", u"second"}));
    EXPECT_EQ(v->balloon.font, u"Beta");
    // The charset comes with the chosen font: it is the one Beta was listed with in SetUp.
    EXPECT_EQ(v->balloon.charset, kCharsetShiftJis);
    EXPECT_EQ(v->OfsX(), 12);
    EXPECT_EQ(v->OfsY(), 34);
    EXPECT_GT(v->rect.w, 0) << "rendered";
    EXPECT_EQ(Selected(child), "0010");
    EXPECT_EQ(child.Undo.Count(), 1);
    EXPECT_EQ(LastLabel(child), "Vector (Add Text)");
    EXPECT_EQ(MainForm->mainConfig.recentFonts[0], u"Beta");
    EXPECT_EQ(MainForm->mainConfig.recentFonts[1], u"Alpha");
    EXPECT_EQ(MainForm->mainConfig.recentFonts[2], u"");
    UndoIn(child);
    EXPECT_EQ(Names(child), "abc");
}

// Without any font listed there is no name to remember: a blank one would push a real one out.
TEST_F(ObjectAddText, NoFontListedLeavesTheRecentFontsAlone) {
    const CFontList none;
    // Replaces the two fonts from SetUp before the dialog is shown, so its font box has nothing to
    // offer.
    dialog->fontsForTesting = &none;
    TMDIChild& child = VectorDocument(0);
    // Slot 0 is blank and slot 9 holds a real name, so a blank entry taken in at the front and a
    // name lost further down can both be seen.
    MainForm->mainConfig.recentFonts[9] = u"Tenth";
    driver::Session session;
    driver::ExpectModal(u"FormObjectText", [&](TForm& f) {
        auto& d = dynamic_cast<TFormObjectText&>(f);
        EXPECT_EQ(d.ComboBoxFont->Text(), u"");
        d.Memo->SetText(u"t");
        driver::FireTimer(*d.Timer);
        driver::Click(*d.BitBtnOk);
    });
    ASSERT_TRUE(win->AddText(5, 5));
    // The text is added all the same; a missing font only keeps the recent list from changing.
    EXPECT_EQ(Layer(child).VectorNum(), 1);
    EXPECT_EQ(MainForm->mainConfig.recentFonts[0], u"");
    EXPECT_EQ(MainForm->mainConfig.recentFonts[9], u"Tenth");
}

TEST_F(ObjectAddText, LayersThatTakeNoTextOpenNoDialog) {
    struct Case {
        const char* what;
        int32_t type;
        int objects;
    } const cases[] = {
        {"a raster layer", kLayer32, 0},
        {"a full vector layer", kLayerVector, kLayerMaxVectors},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = NewDocument(100, 100, c.type);
        // Fills the second case up to the limit. The raster case has 0 objects, so the loop does
        // not run there.
        for (int i = 0; i < c.objects; ++i) AddRect(child, u"r", 0, 0, 5, 5);
        driver::Session session;  // a dialog would fail the test
        EXPECT_FALSE(win->AddText(1, 1));
        EXPECT_EQ(Layer(child).VectorNum(), c.objects);
        EXPECT_EQ(child.Undo.Count(), 0);
    }
}

// The centre is cut, not rounded, so 50.7 gives 50, and then held within 0 and 200: -500 becomes
// 0, and 900 and 700 both become 200.
TEST_F(ObjectAddText, TheMenuItemAddsAtTheViewCentreInsideTheCanvas) {
    TMDIChild& child = VectorDocument(0);
    struct Case {
        const char* what;
        double cx, cy;
        int x, y;
    } const cases[] = {
        {"cut to whole pixels", 50.7, 60.2, 50, 60},
        {"scrolled far left", -500, 60, 0, 60},
        {"scrolled past the bottom right", 900, 700, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        child.View.SetViewCenter(c.cx, c.cy);
        // The centre is read back first. If the view itself had limited the scroll, the test would
        // stop here instead of crediting the add with keeping the text inside.
        double cx = 0, cy = 0;
        child.View.GetViewCenter(&cx, &cy);
        ASSERT_NEAR(cx, c.cx, 1.0) << "the view took the centre";
        ASSERT_NEAR(cy, c.cy, 1.0);
        driver::Session session;
        driver::ExpectModal(u"FormObjectText", [&](TForm& f) {
            auto& d = dynamic_cast<TFormObjectText&>(f);
            d.Memo->SetText(u"m");
            driver::FireTimer(*d.Timer);
            driver::Click(*d.BitBtnOk);
        });
        // Brings the Enabled state of the menu items up to date, which the next line reads.
        win->ObjectItemClick();
        ASSERT_TRUE(win->ObjectAddTextItem->Enabled());
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectAddTextItem));
        driver::ProcessMessages();
        // The text just added is the current object, so it is found without knowing its index.
        const CDidudVector* v = At(child, Layer(child).vectors.current);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->OfsX(), c.x);
        EXPECT_EQ(v->OfsY(), c.y);
    }
    // The cases share one document, so their three texts add up.
    EXPECT_EQ(Layer(child).VectorNum(), 3);
}

}  // namespace
}  // namespace vuvo::main_test
