#include "core/dialog/dialog.h"

#include <gtest/gtest.h>

#include "core/dialog/message_pump.h"
#include "platform/scripted_ui_services.h"

namespace vuvo {
namespace {

class Dialog : public ::testing::Test {
protected:
    // The default title outlives the fixture, so it is cleared here; otherwise DefaultCaption,
    // which expects an empty caption before any title is set, would depend on the order of the
    // tests.
    void TearDown() override { SetDialogTitle(u""); }

    ScriptedUiServices ui_;
    // Declared after ui_ so that it is destroyed first, while the services it points to still
    // exist.
    ScopedUiServices installed_{&ui_};
};

TEST_F(Dialog, RequestCarriesIconButtonsCaptionAndOwner) {
    HWND owner = reinterpret_cast<HWND>(0x1234);
    ui_.ScriptAnswer(MessageResult::No);
    EXPECT_EQ(ShowDialog(owner, u"Title", u"Save changes?", kDialogWarning, kDialogYesNoCancel), kAnswerNo);
    ASSERT_EQ(ui_.Shown().size(), 1u);
    const MessageBoxRequest& r = ui_.Shown()[0];
    EXPECT_EQ(r.owner, owner);
    EXPECT_EQ(r.caption, u"Title");
    EXPECT_EQ(r.text, u"Save changes?");
    EXPECT_EQ(r.icon, MessageIcon::Warning);
    EXPECT_EQ(r.buttons, MessageButtons::YesNoCancel);
}

// Types and button sets outside the known values still show a box: an unknown type, such as 0, 7
// or -1, has no icon, and an unknown button set, such as 7 or -3, falls back to a single OK.
TEST_F(Dialog, IconAndButtonKinds) {
    struct Case {
        TDialogType type;
        TDialogButton buttons;
        MessageIcon icon;
        MessageButtons shown;
    } cases[] = {
        {kDialogInformation, kDialogOk, MessageIcon::Information, MessageButtons::Ok},
        {kDialogWarning, kDialogOkCancel, MessageIcon::Warning, MessageButtons::OkCancel},
        {kDialogQuestion, kDialogYesNo, MessageIcon::Question, MessageButtons::YesNo},
        {0, kDialogYesNoCancel, MessageIcon::None, MessageButtons::YesNoCancel},
        {7, kDialogRetryCancel, MessageIcon::None, MessageButtons::RetryCancel},
        {-1, 7, MessageIcon::None, MessageButtons::Ok},
        {1, -3, MessageIcon::Information, MessageButtons::Ok},
    };
    for (const Case& c : cases) ShowDialog(nullptr, u"c", u"t", c.type, c.buttons);
    // Must stop the test on a mismatch, since the loop below indexes Shown() by case number.
    ASSERT_EQ(ui_.Shown().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ui_.Shown()[i].icon, cases[i].icon) << "type " << cases[i].type;
        EXPECT_EQ(ui_.Shown()[i].buttons, cases[i].shown) << "buttons " << cases[i].buttons;
    }
}

// Closing a box without a button counts as OK when OK is the sole button and as Cancel when the
// box has a Cancel button. A Yes/No box has neither, so closing it gives kAnswerNone.
TEST_F(Dialog, AnswersPerButtonAndBox) {
    struct Case {
        TDialogButton buttons;
        MessageResult pressed;
        int answer;
    } cases[] = {
        {kDialogOk, MessageResult::Ok, kAnswerOk},
        {7, MessageResult::Ok, kAnswerOk},
        {kDialogOk, MessageResult::Closed, kAnswerOk},
        {kDialogOkCancel, MessageResult::Ok, kAnswerOk},
        {kDialogOkCancel, MessageResult::Cancel, kAnswerCancel},
        {kDialogOkCancel, MessageResult::Closed, kAnswerCancel},
        {kDialogYesNo, MessageResult::Yes, kAnswerYes},
        {kDialogYesNo, MessageResult::No, kAnswerNo},
        {kDialogYesNo, MessageResult::Closed, kAnswerNone},
        {kDialogYesNoCancel, MessageResult::Yes, kAnswerYes},
        {kDialogYesNoCancel, MessageResult::No, kAnswerNo},
        {kDialogYesNoCancel, MessageResult::Cancel, kAnswerCancel},
        {kDialogYesNoCancel, MessageResult::Closed, kAnswerCancel},
        {kDialogRetryCancel, MessageResult::Retry, kAnswerRetry},
        {kDialogRetryCancel, MessageResult::Cancel, kAnswerCancel},
        {kDialogRetryCancel, MessageResult::Closed, kAnswerCancel},
        // A button the box does not have is "anything else".
        {kDialogOk, MessageResult::Yes, kAnswerNone},
        {kDialogYesNo, MessageResult::Cancel, kAnswerNone},
        {kDialogOkCancel, MessageResult::Retry, kAnswerNone},
    };
    for (const Case& c : cases) {
        ui_.ScriptAnswer(c.pressed);
        EXPECT_EQ(ShowDialog(nullptr, u"text", kDialogQuestion, c.buttons), c.answer)
            << "buttons " << c.buttons << ", pressed " << static_cast<int>(c.pressed);
    }
    // Past the script, boxes are closed without a button.
    EXPECT_EQ(ShowDialog(nullptr, u"text", kDialogQuestion, kDialogYesNoCancel), kAnswerCancel);
}

TEST_F(Dialog, DefaultCaption) {
    ShowDialog(nullptr, u"before any title", kDialogInformation, kDialogOk);
    SetDialogTitle(u"pimola+");
    ShowDialog(nullptr, u"no caption", kDialogInformation, kDialogOk);
    // An empty caption is treated like a missing one and takes the default title.
    ShowDialog(nullptr, u"", u"empty caption", kDialogInformation, kDialogOk);
    ShowDialog(nullptr, u"Own", u"own caption", kDialogInformation, kDialogOk);
    ASSERT_EQ(ui_.Shown().size(), 4u);
    EXPECT_EQ(ui_.Shown()[0].caption, u"");
    EXPECT_EQ(ui_.Shown()[1].caption, u"pimola+");
    EXPECT_EQ(ui_.Shown()[1].text, u"no caption");
    EXPECT_EQ(ui_.Shown()[2].caption, u"pimola+");
    EXPECT_EQ(ui_.Shown()[3].caption, u"Own");
}

TEST_F(Dialog, PumpCursorAndKeysGoToTheInstalledServices) {
    ProcessMessages();
    ProcessMessages();
    EXPECT_EQ(ui_.PumpCount(), 2);
    HCURSOR arrow = reinterpret_cast<HCURSOR>(0x77);
    ui_.SetCurrentCursor(arrow);
    // BeginWaitCursor returns the cursor it replaces, and the caller has to hand that value back
    // to EndWaitCursor. The handle is a made-up number that is only compared here.
    HCURSOR previous = BeginWaitCursor();
    EXPECT_EQ(previous, arrow);
    EndWaitCursor(previous);
    EXPECT_EQ(ui_.RestoredCursor(), arrow);
    EXPECT_FALSE(IsKeydown(17));
    ui_.SetKeyDown(17, true);
    EXPECT_TRUE(IsKeydown(17));
    EXPECT_FALSE(IsKeydown(16));
    ui_.SetKeyDown(17, false);
    EXPECT_FALSE(IsKeydown(17));
}

}  // namespace
}  // namespace vuvo
