// The controls of the main and document windows: what code and the user fire, buttons in the modal
// protocol, the align pass, status bar texts, timers, cursors and dropped files.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QToolButton>

#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/panel.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/screen.h"
#include "toolkit/speedbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"
#include "toolkit/timer.h"

namespace vuvo {
namespace {

using Log = std::vector<std::string>;

// Drives the toolkit's controls on a real form and compares what their handlers log with what
// should have fired. Setters stand for changes made by code, while the driver's calls stand for
// the user's mouse, keys, timer ticks and dropped files. The modal tests further down script a
// form before showing it: ExpectModal stores an action under the form's name, ShowModal runs it
// inside the modal loop, and the result and the handler log are checked once the loop has ended.
class WindowControls : public testing::Test {
protected:
    template <class T>
    T* Add(TWinControl* parent = nullptr) {
        // The control is always constructed with form_, even when it is placed in another
        // container, so only the parent differs between callers.
        auto* control = new T(&form_);
        control->SetParent(parent ? parent : &form_);
        return control;
    }

    TForm form_{nullptr};
    driver::EventLog log_;
};

TEST_F(WindowControls, FiringRows) {
    auto* check = Add<TCheckBox>();
    check->OnClick = log_.Notify("check");
    auto* speed = Add<TSpeedButton>();
    speed->OnClick = log_.Notify("speed");
    auto* button = Add<TBitBtn>();
    button->OnClick = log_.Notify("button");
    auto* panel = Add<TPanel>();
    panel->SetBounds(0, 60, 80, 30);
    panel->OnClick = log_.Notify("panel");
    // The driver's clicks are meant for controls on screen, so the form is shown before any row
    // runs.
    form_.Show();
    struct Row {
        const char* change;
        std::function<void()> act;
        Log fired;
    };
    // The rows share their controls and run in order. The check box goes to true by code, stays
    // true, is turned off by the user's click and is then disabled, which is why it ends up
    // unchecked.
    const Row rows[] = {
        {"check by code, new value", [&] { check->SetChecked(true); }, {"check"}},
        {"check by code, same value", [&] { check->SetChecked(true); }, {}},
        {"check by the user", [&] { driver::Click(*check); }, {"check"}},
        {"check disabled, user click", [&] { check->SetEnabled(false); driver::Click(*check); }, {}},
        {"speed button click", [&] { driver::Click(*speed); }, {"speed"}},
        {"speed button right click",
         [&] {
             driver::MouseDown(*speed, mbRight, TShiftState(), 3, 3);
             driver::MouseUp(*speed, mbRight, TShiftState(), 3, 3);
         },
         {}},
        {"button click", [&] { driver::Click(*button); }, {"button"}},
        {"button released outside", [&] {
             driver::MouseDown(*button, mbLeft, TShiftState(), 3, 3);
             // The press is inside the button but the release, at x = -20, is not, so no click
             // results.
             driver::MouseUp(*button, mbLeft, TShiftState(), -20, 3);
         }, {}},
        {"hidden button", [&] { button->Hide(); driver::Click(*button); button->Show(); }, {}},
        {"panel click", [&] { driver::Click(*panel); }, {"panel"}},
        {"panel right click",
         [&] {
             driver::MouseDown(*panel, mbRight, TShiftState(), 3, 3);
             driver::MouseUp(*panel, mbRight, TShiftState(), 3, 3);
         },
         {}},
    };
    for (const Row& row : rows) {
        // Cleared before each row, so the entries compared below come from that row alone.
        log_.Clear();
        row.act();
        EXPECT_EQ(log_.Entries(), row.fired) << row.change;
    }
    EXPECT_FALSE(check->Checked()) << "the disabled box kept its state";
    EXPECT_FALSE(check->Enabled());
    // A speed button must not take the focus from the control that has it.
    EXPECT_EQ(WidgetOf(*speed)->focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowControls, ContainersKeepTheirChildrensOwnFlags) {
    auto* panel = Add<TPanel>();
    auto* check = Add<TCheckBox>(panel);
    panel->SetEnabled(false);
    panel->SetVisible(false);
    // Shown while the panel is still hidden. Without this the final isVisible check would fail
    // whatever the panel did, as Qt counts a widget visible only when its window is.
    form_.Show();
    // Enabled and Visible report the control's own flags, whereas the widget's isEnabled and
    // isVisible also take in the panel around it.
    EXPECT_TRUE(check->Enabled());
    EXPECT_TRUE(check->Visible());
    EXPECT_FALSE(WidgetOf(*check)->isEnabled());
    EXPECT_FALSE(WidgetOf(*check)->isVisible());
    panel->SetEnabled(true);
    panel->SetVisible(true);
    EXPECT_TRUE(WidgetOf(*check)->isEnabled());
    EXPECT_TRUE(WidgetOf(*check)->isVisible());
}

// The client area is 562 by 435. The status bar takes the lowest 19 rows, barX the 18 above it and
// top the first 30, which leaves 435 - 37 - 30 = 368 rows for the right edge and the filling
// panel.
TEST_F(WindowControls, AlignPassStacksEdgesAndFillsTheRest) {
    form_.SetClientWidth(562);
    form_.SetClientHeight(435);
    auto* status = Add<TStatusBar>();
    auto* barX = Add<TPanel>();
    barX->SetHeight(18);
    // Puts barX above the status bar, whose top is at 416, before it is aligned to the same edge.
    barX->SetTop(400);
    barX->SetAlign(alBottom);
    auto* barY = Add<TPanel>();
    barY->SetWidth(19);
    barY->SetAlign(alRight);
    auto* top = Add<TPanel>();
    top->SetHeight(30);
    top->SetAlign(alTop);
    auto* fill = Add<TPanel>();
    fill->SetAlign(alClient);
    auto bounds = [](TControl* c) {
        return std::vector<int>{c->Left(), c->Top(), c->Width(), c->Height()};
    };
    EXPECT_EQ(bounds(status), (std::vector<int>{0, 435 - 19, 562, 19}));
    EXPECT_EQ(bounds(barX), (std::vector<int>{0, 435 - 19 - 18, 562, 18}));
    EXPECT_EQ(bounds(top), (std::vector<int>{0, 0, 562, 30}));
    // barY starts at 30 although it was aligned before top existed: top and bottom edges are laid
    // out before the right one, whatever the order of creation.
    EXPECT_EQ(bounds(barY), (std::vector<int>{562 - 19, 30, 19, 435 - 37 - 30}));
    EXPECT_EQ(bounds(fill), (std::vector<int>{0, 30, 562 - 19, 435 - 37 - 30}));
    // A hidden aligned control gives its room back; a resized form moves the edges.
    barX->Hide();
    form_.SetClientWidth(600);
    // With barX hidden its 18 rows go to the filling panel, whose height grows from 368 to 386,
    // and the wider form makes it 581 wide.
    EXPECT_EQ(bounds(fill), (std::vector<int>{0, 30, 600 - 19, 435 - 19 - 30}));
    EXPECT_EQ(bounds(status), (std::vector<int>{0, 435 - 19, 600, 19}));
}

TEST_F(WindowControls, StatusBarWritesOnlyChangedTexts) {
    auto* status = Add<TStatusBar>();
    TStatusPanel* info = status->AddPanel();
    info->SetWidth(250);
    TStatusPanel* hint = status->AddPanel();
    hint->SetWidth(200);
    // The height and the alignment come from the status bar itself; nothing here has set them.
    EXPECT_EQ(status->Height(), 19);
    EXPECT_EQ(status->Align(), alBottom);
    // Taken after the panels are set up, so that repaints asked for by adding or sizing them are
    // not counted.
    const int before = status->RepaintRequests();
    info->SetText(u"100%");
    info->SetText(u"100%");
    hint->SetText(u"");
    status->SetSimpleText(u"");
    // Only the first of the four calls changes a text. The second repeats it, and the last two
    // write an empty text over an empty one.
    EXPECT_EQ(status->RepaintRequests(), before + 1);
    EXPECT_EQ(status->Panels(0)->Text(), u"100%");
    // There are two panels, 0 and 1; an index past either end gives null.
    EXPECT_EQ(status->Panels(2), nullptr);
    EXPECT_EQ(status->Panels(-1), nullptr);
}

TEST_F(WindowControls, TimersTickOnlyWhenEnabledAndSurviveTheirHandler) {
    auto* timer = new TTimer(&form_);
    timer->SetEnabled(false);
    timer->SetInterval(50);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    // FireTimer tells whether the timer accepted the tick; a disabled timer does not.
    EXPECT_FALSE(driver::FireTimer(*timer));
    timer->SetEnabled(true);
    EXPECT_TRUE(driver::FireTimer(*timer));
    EXPECT_EQ(ticks, 1);
    timer->SetInterval(0);
    // An interval of 0 stops the ticks even though the timer is still enabled.
    EXPECT_FALSE(driver::FireTimer(*timer));
    // A real tick, inside a modal loop as well.
    timer->SetInterval(1);
    driver::Session session;
    // The name is what ExpectModal uses to match its script to the form.
    form_.SetName(u"FormWait");
    driver::ExpectModal(u"FormWait", [&](TForm& form) {
        // Waits in short steps until the timer's handler sets a result. The limit of 500 rounds
        // keeps this loop from running forever if no tick arrives.
        for (int i = 0; i < 500 && form.ModalResult() == mrNone; ++i) {
            QThread::msleep(2);
            driver::ProcessMessages();
        }
    });
    timer->OnTimer = [&](TObject*) {
        ++ticks;
        // Setting the result from the tick is what ends the modal loop.
        form_.SetModalResult(mrOk);
    };
    // Drops the tick counted by FireTimer above, so that the check after ShowModal sees only ticks
    // from the modal run.
    ticks = 0;
    EXPECT_EQ(form_.ShowModal(), mrOk);
    EXPECT_GE(ticks, 1);
    // A handler that deletes its own timer.
    timer->OnTimer = [&](TObject*) { delete timer; };
    // The handler has destroyed the timer by the time it returns, so FireTimer must reach its
    // result without touching the timer again. The local pointer is dangling from here on.
    EXPECT_TRUE(driver::FireTimer(*timer));
}

TEST_F(WindowControls, CursorsComeFromTheScreensTable) {
    // The table has no gaps from 5 to 66, and the next index gives null.
    for (TCursor c = 5; c <= 66; ++c) EXPECT_NE(Screen->Cursors(c), nullptr) << c;
    EXPECT_EQ(Screen->Cursors(67), nullptr);
    EXPECT_EQ(Screen->Cursors(crHourGlass)->cursor.shape(), Qt::WaitCursor);
    auto* panel = Add<TPanel>();
    panel->SetCursor(crHandPoint);
    EXPECT_EQ(WidgetOf(*panel)->cursor().shape(), Qt::PointingHandCursor);
    panel->SetCursor(crNo);
    EXPECT_EQ(WidgetOf(*panel)->cursor().shape(), Qt::ForbiddenCursor);
    panel->SetCursor(crSizeAll);
    EXPECT_EQ(WidgetOf(*panel)->cursor().shape(), Qt::SizeAllCursor) << "the four-way move shape";
    panel->SetCursor(crDefault);
    // The default cursor clears the widget's own one instead of setting an arrow, so Qt shows the
    // parent's cursor again.
    EXPECT_FALSE(WidgetOf(*panel)->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 23);
    EXPECT_GT(GetSystemMetrics(SM_CXFULLSCREEN), 0);
    EXPECT_FALSE(Screen->Monitors().empty());
    EXPECT_EQ(Screen->PixelsPerInch(), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
}

TEST_F(WindowControls, DroppedPathsArriveWholeInOrder) {
    struct DropForm : TForm {
        using TForm::TForm;
        // Records drops and ignores every other message; nothing is passed on to TForm::Dispatch.
        void Dispatch(TMessage& message) override {
            if (message.Msg == WM_DROPFILES) drops.push_back(DragQueryFiles(message));
        }
        std::vector<std::vector<UnicodeString>> drops;
    } form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    form.Show();
    // The loop adds 13 characters at a time to these 5 and stops at 4009; the extension makes it
    // 4013. The non-ASCII part shows that the characters survive as well as the length.
    UnicodeString longPath = u"/tmp/";
    while (longPath.size() < 4000) longPath += u"\u6f2b\u753b/abcdefghij";
    longPath += u".pmp";
    // The short names are deliberately not in alphabetical order, so a sorted list would fail the
    // comparison.
    const std::vector<UnicodeString> paths = {longPath, u"/tmp/b.png", u"/tmp/a.psd"};
    // Not taken until the form accepts files.
    driver::DropFiles(form, paths, 150, 80);
    EXPECT_TRUE(form.drops.empty());
    form.SetAcceptFiles(true);
    driver::DropFiles(form, paths, 150, 80);
    // Over a control: the form under it takes the drop.
    driver::DropFiles(form, {u"/tmp/c.pmp"}, 5, 5);
    // An assertion, because the lines below index into the list. The drop made before
    // SetAcceptFiles is not among the two.
    ASSERT_EQ(form.drops.size(), 2u);
    EXPECT_EQ(form.drops[0], paths);
    EXPECT_GT(form.drops[0][0].size(), 4000u);
    EXPECT_EQ(form.drops[1], std::vector<UnicodeString>{u"/tmp/c.pmp"});
    TMessage other;
    other.Msg = 0x0100;
    // A message that is not a drop gives an empty list.
    EXPECT_TRUE(DragQueryFiles(other).empty());
}

// The modal protocol with button kinds: results, order of handlers, Enter and Esc.
class ModalButtons : public testing::Test {
protected:
    void SetUp() override {
        form_.SetName(u"FormNew");
        form_.OnShow = log_.Notify("OnShow");
        form_.OnActivate = log_.Notify("OnActivate");
        form_.OnCloseQuery = [this](TObject*, bool& canClose) {
            log_.Add("OnCloseQuery");
            // vetoes_ is the number of close requests still to be refused; each refusal uses one
            // up, so with 1 the second request goes through.
            if (vetoes_ > 0) {
                --vetoes_;
                canClose = false;
            }
        };
        form_.OnClose = [this](TObject*, TCloseAction&) { log_.Add("OnClose"); };
        ok_ = new TBitBtn(&form_);
        ok_->SetParent(&form_);
        ok_->SetName(u"BitBtnOk");
        // The kind supplies the caption, the default or cancel role and the modal result, so none
        // of them is set by hand.
        ok_->SetKind(bkOK);
        ok_->OnClick = [this](TObject*) {
            log_.Add("OnClick");
            EXPECT_EQ(form_.ModalResult(), mrOk) << "the result is set before OnClick";
        };
        cancel_ = new TBitBtn(&form_);
        cancel_->SetParent(&form_);
        cancel_->SetLeft(100);
        cancel_->SetName(u"BitBtnCancel");
        cancel_->SetKind(bkCancel);
        // Gives the Enter rows a place for the focus that is not a button.
        edit_ = new TEdit(&form_);
        edit_->SetParent(&form_);
        edit_->SetTop(40);
    }

    // Declared before the form, so the session exists first and is destroyed after it.
    driver::Session session_;
    TForm form_{nullptr};
    TBitBtn* ok_ = nullptr;
    TBitBtn* cancel_ = nullptr;
    TEdit* edit_ = nullptr;
    int vetoes_ = 0;
    driver::EventLog log_;
};

TEST_F(ModalButtons, OkClickClosesWithItsResultAfterTheProtocol) {
    EXPECT_EQ(ok_->Caption(), u"OK");
    EXPECT_TRUE(ok_->Default());
    EXPECT_TRUE(cancel_->Cancel());
    // The script's name is in lower case while the form is called FormNew: names are matched
    // without regard to case.
    driver::ExpectModal(u"formnew", [&](TForm& form) {
        driver::Activate(form);
        // Lets the activation reach its handler before the click, otherwise OnActivate might be
        // logged too late for the order checked below.
        driver::ProcessMessages();
        driver::Click(*ok_);
    });
    EXPECT_EQ(form_.ShowModal(), mrOk);
    Log log = log_.Take();
    // Activation may come more than once on a real window system; once is enough here.
    log.erase(std::unique(log.begin(), log.end()), log.end());
    EXPECT_EQ(log, (Log{"OnShow", "OnActivate", "OnClick", "OnCloseQuery", "OnClose"}));
    EXPECT_FALSE(form_.Visible());
}

// The first click asks OnCloseQuery and is refused, which puts the result back to mrNone and keeps
// the loop running. The second click is allowed, so there are two queries but only one OnClose.
TEST_F(ModalButtons, AVetoKeepsTheFormOpenUntilTheNextClick) {
    vetoes_ = 1;
    bool openAfterVeto = false;
    driver::ExpectModal(u"FormNew", [&](TForm& form) {
        driver::Click(*ok_);
        driver::ProcessMessages();
        // Must be read between the two clicks, as the second one closes the form.
        openAfterVeto = form.Visible() && form.IsModal() && form.ModalResult() == mrNone;
        driver::Click(*ok_);
    });
    EXPECT_EQ(form_.ShowModal(), mrOk);
    EXPECT_TRUE(openAfterVeto);
    const Log log = log_.Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnCloseQuery"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnClose"), 1);
}

TEST_F(ModalButtons, EnterAndEscPressTheDefaultAndCancelButtons) {
    struct Row {
        const char* keys;
        std::function<void(TForm&)> act;
        TModalResult result;
    };
    // All rows show the same form again, so a row that changes a button has to put it back before
    // it ends.
    const Row rows[] = {
        {"Enter in the edit", [&](TForm& f) { edit_->SetFocus(); driver::PressKey(f, vk::Return); }, mrOk},
        {"Esc", [&](TForm& f) { driver::PressKey(f, vk::Escape); }, mrCancel},
        {"Enter on the focused Cancel button",
         [&](TForm& f) {
             // A focused button takes Enter for itself, ahead of the default button.
             cancel_->SetFocus();
             driver::PressKey(f, vk::Return);
         },
         mrCancel},
        {"Enter with the default button disabled, then Esc",
         [&](TForm& f) {
             edit_->SetFocus();
             ok_->SetEnabled(false);
             // The focus is in the edit and the default button is disabled, so Enter presses
             // nothing. Esc then has to end the row.
             driver::PressKey(f, vk::Return);
             driver::ProcessMessages();
             EXPECT_TRUE(f.IsModal()) << "still open";
             ok_->SetEnabled(true);
             driver::PressKey(f, vk::Escape);
         },
         mrCancel},
        {"Esc without a Cancel button, then the close box",
         [&](TForm& f) {
             cancel_->SetCancel(false);
             driver::PressKey(f, vk::Escape);
             driver::ProcessMessages();
             EXPECT_TRUE(f.IsModal()) << "still open";
             // Restored before the frame is closed, for any later run. Closing the window by its
             // frame gives mrCancel without a button being pressed.
             cancel_->SetCancel(true);
             FormAccess::Frame(f)->close();
         },
         mrCancel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        // One script is queued for each ShowModal; a form shown without one counts as a failure,
        // as the next test shows.
        driver::ExpectModal(u"FormNew", row.act);
        EXPECT_EQ(form_.ShowModal(), row.result) << row.keys;
    }
}

TEST(ModalDriver, AnUnscriptedModalFormFailsTheTestAndIsDismissed) {
    TForm form(nullptr);
    form.SetName(u"FormSurprise");
    TModalResult result = mrNone;
    {
        // Declared outside the reporter's block, so the collected failures can still be read after
        // the reporter is gone.
        testing::TestPartResultArray failures;
        {
            // Catches the two failures provoked on purpose, which would otherwise fail this test
            // itself.
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // Created after the reporter and so destroyed before it: a failure raised when the
            // session ends, such as a script that was never used, is still caught.
            driver::Session session;
            // No script is waiting for FormSurprise, so the driver reports it and dismisses the
            // form with mrCancel instead of leaving the test stuck in the modal loop.
            result = form.ShowModal();
            driver::ExpectModal(u"FormNever", [](TForm&) {});
        }
        // An assertion, since the next two lines read both entries: first the unexpected form,
        // then the expected one that never appeared.
        ASSERT_EQ(failures.size(), 2);
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("FormSurprise"), std::string::npos);
        EXPECT_NE(std::string(failures.GetTestPartResult(1).message()).find("FormNever"), std::string::npos);
    }
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(form.Visible());
}

}  // namespace
}  // namespace vuvo
