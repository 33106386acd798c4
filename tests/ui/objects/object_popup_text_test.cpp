// The property command on text objects: one object through the text dialog (its text and style, one
// object record, Cancel putting back the previewed object), several selected restyled together under one
// layer record with their texts and names kept, and the question when the object's font is missing.
#include "engine/text/engine_strings.h"
#include "tests/ui/objects/object_fixture.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/memo.h"
#include "toolkit/string_list.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "vector/text/font_list.h"

namespace vuvo::main_test {
namespace {

// Drives the property command on text objects through the modal text dialog and then checks the
// objects and the undo list. The fixture gives the dialog a private font list, and TextDocument
// builds a page of text objects. Each test takes a TextState of the objects, registers a script
// with ExpectModal and starts the command. The script has to be registered first, because it runs
// while the dialog is open and its click is what closes it. Comparing TextState strings afterwards
// shows whether an object was restored down to its pixels.
constexpr TDidudString kMissingFontText = 30, kEditTextCaption = 93, kEditTextsCaption = 95;

// What a text object shows and where: its lines, font, name, place and a digest of its picture.
std::string TextState(const CDidudVector& v) {
    // The digest depends on pixel order: values 1 then 2 give 1*31+2 = 33, while 2 then 1 give 63.
    // Overflow simply wraps, since the sum is unsigned.
    uint64_t sum = 0;
    for (int y = 0; y < v.img32.height; ++y)
        for (int x = 0; x < v.img32.width; ++x) sum = sum * 31 + v.img32.PixelGet(x, y).c;
    // The size is part of the string because the sum alone can't tell a 2x1 picture from a 1x2 one
    // with the same pixels.
    return unicode_to_utf8(v.balloon.JoinedText(u"|")) + " font " + unicode_to_utf8(v.balloon.font) + " name " +
           unicode_to_utf8(v.prop.name) + " at " + std::to_string(v.rect.x) + "," + std::to_string(v.rect.y) + " " +
           std::to_string(v.rect.w) + "x" + std::to_string(v.rect.h) + " bpp" + std::to_string(v.bpp) + " sum " +
           std::to_string(sum);
}

class ObjectPopupText : public ObjectWindowTest {
protected:
    void SetUp() override {
        ObjectWindowTest::SetUp();
        fonts.AddFont(u"Alpha", {u"Alpha", kCharsetAnsi});
        fonts.AddFont(u"Beta", {u"Beta", kCharsetAnsi});
        dialog = BindWindow(new TFormObjectText(Application));
        // The list has to be in place before UpdateFontList fills the combo box, because a later
        // call leaves a filled list as it is. Index 1 is then Beta, which the tests rely on.
        dialog->fontsForTesting = &fonts;
        dialog->UpdateFontList();
    }
    void TearDown() override {
        // The dialog goes before the base fixture is torn down, and before the member font list it
        // points to is destroyed.
        delete dialog;
        dialog = nullptr;
        ObjectWindowTest::TearDown();
    }
    // A rectangle at 0 and text objects "t1", "t2", ... above it in the fonts given; the last is current.
    TMDIChild& TextDocument(const std::vector<std::u16string>& fontsOfTexts) {
        TMDIChild& child = VectorDocument(1);
        for (size_t i = 0; i < fontsOfTexts.size(); ++i) {
            // The tops are 40 apart (30, 70, 110), so shapes created 10 high do not overlap.
            CDidudVector* v = AddRect(child, u"", 20, 30 + 40 * static_cast<double>(i), 10, 10);
            v->prop.type = kVectorText;
            v->balloon.font = fontsOfTexts[i];
            const std::u16string text = u"t" + utf8_to_unicode(std::to_string(i + 1));
            // SetText also gives the object its name, which is how "t1" comes to replace the empty
            // name passed to AddRect.
            v->SetText(text);
            v->balloon.lines = {text};
            // Runs last, so that the picture is built from the type, font and lines set above.
            v->UpdateText();
        }
        win->FormResize();
        return child;
    }
    CFontList fonts;
    TFormObjectText* dialog = nullptr;
};

// The preview has already changed the object when OK is clicked, so an undo record taken from it
// at that moment would hold "after". The final comparison proves that the record holds the earlier
// state.
TEST_F(ObjectPopupText, OneObjectOkRecordsItAsItWasBeforeThePreview) {
    TMDIChild& child = TextDocument({u"Alpha"});
    CDidudVector* v = At(child, 1);
    const std::string before = TextState(*v);
    {
        driver::Session session;
        driver::ExpectModal(u"FormObjectText", [&](TForm&) {
            EXPECT_EQ(dialog->Caption(), S(kEditTextCaption));
            EXPECT_TRUE(dialog->Memo->Visible());
            EXPECT_TRUE(dialog->CheckBoxPreview->Enabled());
            EXPECT_EQ(dialog->ComboBoxFont->Text(), u"Alpha");
            dialog->Memo->SetText(u"after");
            driver::Select(*dialog->ComboBoxFont, 1);
            // Called directly, so the test need not wait for the dialog's timer.
            dialog->UpdateChild();  // the preview writes into the object
            driver::Click(*dialog->BitBtnOk);
        });
        win->PopupProp(1);
    }
    ASSERT_EQ(child.Undo.Count(), 1);
    EXPECT_EQ(child.Undo.NextUndo()->type, kUndoVector);
    EXPECT_EQ(LastLabel(child), "Vector Property");
    EXPECT_EQ(unicode_to_utf8(v->balloon.JoinedText(u"|")), "after");
    EXPECT_EQ(v->prop.name, u"after");
    EXPECT_EQ(v->balloon.font, u"Beta");
    EXPECT_EQ(MainForm->mainConfig.recentFonts[0], u"Beta");
    UndoIn(child);
    // The object is fetched again instead of read through v, so the check does not depend on undo
    // keeping the same instance.
    EXPECT_EQ(TextState(*At(child, 1)), before);
}

TEST_F(ObjectPopupText, OneObjectCancelPutsThePreviewBack) {
    TMDIChild& child = TextDocument({u"Alpha"});
    CDidudVector* v = At(child, 1);
    const std::string before = TextState(*v);
    driver::Session session;
    driver::ExpectModal(u"FormObjectText", [&](TForm&) {
        dialog->Memo->SetText(u"a much longer text than before");
        driver::Select(*dialog->ComboBoxFont, 1);
        dialog->UpdateChild();
        // Without this check the test would also pass if the preview had never reached the object.
        EXPECT_NE(TextState(*v), before) << "previewed";
        driver::Click(*dialog->BitBtnCancel);
    });
    win->PopupProp(1);
    EXPECT_EQ(TextState(*v), before);
    EXPECT_EQ(child.Undo.Count(), 0);
}

TEST_F(ObjectPopupText, SeveralAreRestyledTogetherUnderOneLayerRecord) {
    TMDIChild& child = TextDocument({u"Alpha", u"Beta", u"Alpha"});
    // One digit per object from index 0: the rectangle stays unselected and the three texts are
    // selected.
    Select(child, "0111");
    std::vector<std::string> before;
    for (int i = 1; i <= 3; ++i) before.push_back(TextState(*At(child, i)));
    {
        driver::Session session;
        driver::ExpectModal(u"FormObjectText", [&](TForm&) {
            EXPECT_EQ(dialog->Caption(), S(kEditTextsCaption));
            EXPECT_FALSE(dialog->Memo->Visible());
            EXPECT_EQ(dialog->Memo->Lines()->Count(), 0);
            EXPECT_FALSE(dialog->CheckBoxPreview->Enabled());
            // Beta is new for the first and third text, while the second already has it.
            driver::Select(*dialog->ComboBoxFont, 1);
            driver::Click(*dialog->BitBtnOk);
        });
        win->ObjectItemClick();
        ASSERT_TRUE(win->ObjectPropertyItem->Enabled());
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectPropertyItem));
        // Messages are processed while the session is still alive, so a command queued by the menu
        // still meets the registered script.
        driver::ProcessMessages();
    }
    ASSERT_EQ(child.Undo.Count(), 1);
    EXPECT_EQ(child.Undo.NextUndo()->type, kUndoLayer);
    EXPECT_EQ(LastLabel(child), "Vector Property");
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(child, i)->balloon.font, u"Beta");
        EXPECT_EQ(unicode_to_utf8(At(child, i)->balloon.JoinedText(u"|")), "t" + std::to_string(i)) << "text kept";
        EXPECT_EQ(At(child, i)->prop.name, u"t" + utf8_to_unicode(std::to_string(i))) << "name kept";
    }
    // A single undo has to bring back all three objects, since they share one record.
    UndoIn(child);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(TextState(*At(child, i)), before[static_cast<size_t>(i - 1)]) << i;
    // Cancel in this mode changes nothing.
    Select(child, "0111");
    driver::Session session;
    driver::ExpectModal(u"FormObjectText", [&](TForm&) { driver::Click(*dialog->BitBtnCancel); });
    win->PopupProp(3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(TextState(*At(child, i)), before[static_cast<size_t>(i - 1)]) << i;
}

TEST_F(ObjectPopupText, AMissingFontAsksFirst) {
    struct Case {
        const char* name;
        MessageResult answer;
        bool opens;
    } const cases[] = {{"cancelled", MessageResult::Cancel, false}, {"closed", MessageResult::Closed, false},
                       {"confirmed", MessageResult::Ok, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild& child = TextDocument({u"Gone"});
        const std::string before = TextState(*At(child, 1));
        dialogs.ScriptAnswer(c.answer);
        // The list of shown messages grows from case to case, so only the difference counts.
        const size_t shown = dialogs.Shown().size();
        bool opened = false;
        {
            driver::Session session;
            // The script is registered only where the dialog should open; in the other cases
            // opened has to stay false.
            if (c.opens)
                driver::ExpectModal(u"FormObjectText", [&](TForm&) {
                    opened = true;
                    driver::Click(*dialog->BitBtnCancel);
                });
            win->PopupProp(1);
        }
        // An assertion that stops the test, because back() on an empty list would be undefined.
        ASSERT_EQ(dialogs.Shown().size(), shown + 1);
        EXPECT_EQ(dialogs.Shown().back().text, S(kMissingFontText) + u"\n\n" + u"Gone");
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(TextState(*At(child, 1)), before);
        EXPECT_EQ(child.Undo.Count(), 0);
        // Each case builds its own document, so the previous one is closed first.
        CloseDocumentWindows(form.get());
    }
    // A listed font asks nothing.
    TextDocument({u"Beta"});
    const size_t shown = dialogs.Shown().size();
    driver::Session session;
    driver::ExpectModal(u"FormObjectText", [&](TForm&) { driver::Click(*dialog->BitBtnCancel); });
    win->PopupProp(1);
    EXPECT_EQ(dialogs.Shown().size(), shown);
}

}  // namespace
}  // namespace vuvo::main_test
