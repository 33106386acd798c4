/*
 * Exercises the replaceable UI services reached through CurrentUiServices. With nothing installed
 * a headless default answers Closed, a scope object swaps in another implementation and puts the
 * previous one back, and a scripted implementation plays queued answers while recording each
 * request. A test that installs something has to leave the default in place for the tests after
 * it.
 */
#include "platform/ui_services.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/scripted_ui_services.h"

namespace vuvo {
namespace {

TEST(UiServices, HeadlessDefault) {
    UiServices& ui = CurrentUiServices();
    MessageBoxRequest request;
    request.text = u"Overwrite?";
    request.buttons = MessageButtons::YesNo;
    EXPECT_EQ(ui.ShowMessageBox(request), MessageResult::Closed);
    ui.ProcessMessages();
    EXPECT_EQ(ui.ShowWaitCursor(), nullptr);
    ui.RestoreCursor(nullptr);
    EXPECT_FALSE(ui.IsKeyDown(16));
}

TEST(UiServices, InstallingIsOneCallAndScoped) {
    UiServices* headless = &CurrentUiServices();
    ScriptedUiServices a, b;
    {
        ScopedUiServices outer(&a);
        EXPECT_EQ(&CurrentUiServices(), &a);
        {
            ScopedUiServices inner(&b);
            EXPECT_EQ(&CurrentUiServices(), &b);
        }
        EXPECT_EQ(&CurrentUiServices(), &a);
    }
    EXPECT_EQ(&CurrentUiServices(), headless);
    // The previous installation is returned, and the default is reported as null although
    // CurrentUiServices gives its address.
    EXPECT_EQ(InstallUiServices(&a), nullptr) << "null stands for the headless default";
    EXPECT_EQ(InstallUiServices(nullptr), &a);
    EXPECT_EQ(&CurrentUiServices(), headless);
}

TEST(UiServices, ScriptedAnswersInOrderAndRecords) {
    ScriptedUiServices ui;
    ui.ScriptAnswer(MessageResult::Retry);
    ui.ScriptAnswer(MessageResult::Cancel);
    MessageBoxRequest r;
    r.caption = u"c";
    r.text = u"first";
    EXPECT_EQ(ui.ShowMessageBox(r), MessageResult::Retry);
    // The same request object is changed and reused, yet the first record must still read "first".
    r.text = u"second";
    EXPECT_EQ(ui.ShowMessageBox(r), MessageResult::Cancel);
    // Both scripted answers are used up, so this call falls back to Closed, but its request is
    // recorded too.
    EXPECT_EQ(ui.ShowMessageBox(r), MessageResult::Closed);
    ASSERT_EQ(ui.Shown().size(), 3u);
    EXPECT_EQ(ui.Shown()[0].text, u"first");
    EXPECT_EQ(ui.Shown()[1].text, u"second");
}

TEST(UiServices, KeyStateFromAnyThread) {
    ScriptedUiServices ui;
    ui.SetKeyDown(32, true);
    bool seen = false;
    std::thread t([&] { seen = ui.IsKeyDown(32); });
    // Joining before the read makes the thread's write to seen visible here.
    t.join();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(ui.IsKeyDown(18));
}

}  // namespace
}  // namespace vuvo
