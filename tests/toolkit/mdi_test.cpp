// The MDI frame and its document windows: activation, order, the close protocol and freeing.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QScreen>
#include <QMdiSubWindow>

#include <string>
#include <vector>

#include "core/image/image_view.h"
#include "platform/surface_presenter.h"
#include "toolkit/application.h"
#include "toolkit/install.h"
#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/test_hooks.h"
#include "toolkit/statusbar.h"
#include "toolkit/testing/driver.h"

namespace vuvo {
namespace {

using Log = std::vector<std::string>;

// A frame made the application's main form for the test, as the program's main window is.
class Mdi : public testing::Test {
protected:
    // The main form must be empty beforehand, since the frame has to take that place itself. The
    // 800 by 600 client area is the base of the layout numbers checked below.
    void SetUp() override {
        ASSERT_EQ(Application->MainForm(), nullptr) << "another test left a main form";
        Application->CreateForm(frame_);
        frame_->SetName(u"MainForm");
        frame_->SetFormStyle(fsMDIForm);
        frame_->SetClientWidth(800);
        frame_->SetClientHeight(600);
        frame_->Show();
    }
    // The children are owned by Application and not by the frame, so they are deleted here one by
    // one. A direct delete asks no close query, so a child named in refusing_ cannot hold it up.
    // The loop relies on each deleted child leaving the frame's list at once.
    void TearDown() override {
        while (frame_->MDIChildCount() > 0) delete frame_->MDIChildren(0);
        delete frame_;
        // Handles whatever the deletions left queued, so that nothing runs into the next test.
        driver::ProcessMessages();
    }

    // Makes a document window that logs its events under its name and is freed when closed. The
    // handlers are set before the form becomes an MDI child, because that last step already
    // activates it and the "activate" entry would otherwise be lost. The name is captured by value
    // since the handlers outlive the call.
    TForm* NewChild(const std::string& name) {
        auto* child = new TForm(Application);
        child->SetName(ToUnicode(name));
        child->OnActivate = [this, name](TObject*) { log_.Add("activate " + name); };
        child->OnCloseQuery = [this, name](TObject*, bool& canClose) {
            log_.Add("query " + name);
            // refusing_ is compared when the query comes, so a test can name the refusing child
            // after creating it and clear the name again later.
            if (name == refusing_) canClose = false;
        };
        child->OnClose = [this, name](TObject*, TCloseAction& action) {
            log_.Add("close " + name);
            action = caFree;
        };
        child->OnDestroy = [this, name](TObject*) { log_.Add("destroy " + name); };
        child->SetFormStyle(fsMDIChild);
        return child;
    }

    static UnicodeString ToUnicode(const std::string& s) { return UnicodeString(s.begin(), s.end()); }

    // Copies the frame's list in its own order, index 0 being the most recently active child.
    std::vector<TForm*> Children() const {
        std::vector<TForm*> list;
        for (int i = 0; i < frame_->MDIChildCount(); ++i) list.push_back(frame_->MDIChildren(i));
        return list;
    }

    TForm* frame_ = nullptr;
    std::string refusing_;
    driver::EventLog log_;
};

TEST_F(Mdi, ANewChildIsActiveAtOnceAndChildrenComeMostRecentFirst) {
    TForm* a = NewChild("A");
    EXPECT_EQ(frame_->ActiveMDIChild(), a);
    EXPECT_TRUE(a->Visible());
    EXPECT_TRUE(FormAccess::Frame(*a)->isVisible());
    TForm* b = NewChild("B");
    EXPECT_EQ(frame_->ActiveMDIChild(), b) << "the new child, before any event is handled";
    EXPECT_EQ(Children(), (std::vector<TForm*>{b, a}));
    driver::Activate(*a);
    EXPECT_EQ(frame_->ActiveMDIChild(), a);
    EXPECT_EQ(Children(), (std::vector<TForm*>{a, b}));
    // Three entries for three changes of the active child: creation and activation must not report
    // the same change twice.
    EXPECT_EQ(log_.Take(), (Log{"activate A", "activate B", "activate A"}));
    // Document windows live inside the frame's client area.
    EXPECT_TRUE(WidgetOf(*frame_)->isAncestorOf(WidgetOf(*a)));
    // A child shares the frame's top-level window instead of having one of its own.
    EXPECT_EQ(WidgetOf(*a)->window(), WidgetOf(*frame_)->window());
}

TEST_F(Mdi, ClosingAChildFreesItAndActivatesTheNext) {
    TForm* a = NewChild("A");
    TForm* b = NewChild("B");
    log_.Clear();
    // Closing runs the query and close events right away. The destruction, and with it the
    // activation of the next child, waits until messages are processed, so the log is checked in
    // two steps.
    b->Close();
    EXPECT_EQ(log_.Take(), (Log{"query B", "close B"}));
    driver::ProcessMessages();
    EXPECT_EQ(log_.Entries(), (Log{"destroy B", "activate A"}));
    EXPECT_EQ(Children(), (std::vector<TForm*>{a}));
    EXPECT_EQ(frame_->ActiveMDIChild(), a);
    // An index past the last child gives null.
    EXPECT_EQ(frame_->MDIChildren(1), nullptr);
}

TEST_F(Mdi, ClosingTheFrameStopsAtARefusingChild) {
    TForm* a = NewChild("A");
    TForm* b = NewChild("B");
    (void)a;
    (void)b;
    TForm* c = NewChild("C");
    refusing_ = "B";
    bool frameAsked = false;
    frame_->OnCloseQuery = [&](TObject*, bool&) { frameAsked = true; };
    log_.Clear();
    frame_->Close();
    // Children are asked from the most recent back: C agrees, B refuses, and A is not asked at
    // all. No "close C" appears, so agreeing does not yet close a child, and all three are still
    // there afterwards.
    EXPECT_EQ(log_.Take(), (Log{"query C", "query B"}));
    // The frame's own query comes after the children's, so one refusal keeps it from being asked.
    EXPECT_FALSE(frameAsked);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(frame_->MDIChildCount(), 3);
    EXPECT_EQ(frame_->ActiveMDIChild(), c);
    // Through the frame's close box the same.
    FormAccess::Frame(*frame_)->close();
    EXPECT_EQ(log_.Take(), (Log{"query C", "query B"}));
}

TEST_F(Mdi, ChildCloseBoxRunsTheCloseProtocol) {
    TForm* a = NewChild("A");
    refusing_ = "A";
    log_.Clear();
    // Closing the child's Qt frame acts as its close box. The refusal must stop Qt from hiding the
    // window as well, so the child stays visible and can be closed again below.
    FormAccess::Frame(*a)->close();
    EXPECT_EQ(log_.Take(), (Log{"query A"}));
    EXPECT_TRUE(a->Visible());
    refusing_.clear();
    FormAccess::Frame(*a)->close();
    driver::ProcessMessages();
    EXPECT_EQ(log_.Take(), (Log{"query A", "close A", "destroy A"}));
    EXPECT_EQ(frame_->MDIChildCount(), 0);
    EXPECT_EQ(frame_->ActiveMDIChild(), nullptr);
}

TEST_F(Mdi, TheDocumentsTakeWhatTheAlignedControlsLeave) {
    auto* status = new TStatusBar(frame_);
    status->SetParent(frame_);
    auto* area = WidgetOf(*frame_)->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    // The status bar is 19 pixels high and sits at the bottom, which leaves the documents 600 - 19
    // = 581 pixels. The area must follow when the frame shrinks, and get the strip back when the
    // bar is hidden.
    EXPECT_EQ(status->Top(), 600 - 19);
    EXPECT_EQ(status->Width(), 800);
    EXPECT_EQ(area->geometry(), QRect(0, 0, 800, 600 - 19));
    frame_->SetClientHeight(500);
    EXPECT_EQ(status->Top(), 500 - 19);
    EXPECT_EQ(area->height(), 500 - 19);
    status->Hide();
    EXPECT_EQ(area->height(), 500);
}

TEST_F(Mdi, ChildBoundsReadBackAsSet) {
    TForm* a = NewChild("A");
    a->SetBounds(25, 50, 400, 300);
    EXPECT_EQ(a->Left(), 25);
    EXPECT_EQ(a->Top(), 50);
    EXPECT_EQ(a->Width(), 400);
    EXPECT_EQ(a->Height(), 300);
    // A child's border comes from the Qt style, so its width is only bounded here: more than 0 and
    // less than 100 pixels.
    EXPECT_LT(a->ClientWidth(), 400);
    EXPECT_GT(a->ClientWidth(), 300);
    const int w = a->ClientWidth();
    a->SetClientWidth(w + 10);
    EXPECT_EQ(a->ClientWidth(), w + 10);
    // The border stays the same, so 10 more pixels inside make 400 + 10 = 410 outside.
    EXPECT_EQ(a->Width(), 410);
}

TEST_F(Mdi, TheApplicationHearsOfItsRestoreAndDeactivationOnly) {
    TForm* a = NewChild("A");
    TForm tool(nullptr);
    tool.Show();
    int restores = 0, deactivations = 0;
    Application->OnRestore = [&](TObject*) { ++restores; };
    Application->OnDeactivate = [&](TObject*) { ++deactivations; };
    struct Row {
        const char* change;
        std::function<void()> act;
        int restores, deactivations;
    };
    // The rows run in order and each starts from the state the one before it left: the restore in
    // the second row counts because the first minimised the frame. Going from normal to maximised
    // is no restore, and neither the tool window nor a document window may raise the application's
    // events.
    const Row rows[] = {
        {"main form minimised", [&] { frame_->SetWindowState(wsMinimized); }, 0, 0},
        {"main form restored", [&] { frame_->SetWindowState(wsNormal); }, 1, 0},
        {"main form maximised", [&] { frame_->SetWindowState(wsMaximized); }, 0, 0},
        {"a tool window minimised and restored",
         [&] {
             tool.SetWindowState(wsMinimized);
             tool.SetWindowState(wsNormal);
         },
         0, 0},
        {"a document window minimised and restored",
         [&] {
             a->SetWindowState(wsMinimized);
             a->SetWindowState(wsNormal);
         },
         0, 0},
        {"another program takes the focus",
         [&] {
             // The state change is sent straight to the application object, so the test does not
             // depend on a real change of focus.
             QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
             QCoreApplication::sendEvent(QCoreApplication::instance(), &inactive);
         },
         0, 1},
        {"the focus comes back",
         [&] {
             QApplicationStateChangeEvent active(Qt::ApplicationActive);
             QCoreApplication::sendEvent(QCoreApplication::instance(), &active);
         },
         0, 0},
    };
    for (const Row& row : rows) {
        // The counts start again for each row, so a row states its own events and not a running
        // total.
        restores = deactivations = 0;
        row.act();
        driver::ProcessMessages();
        EXPECT_EQ(restores, row.restores) << row.change;
        EXPECT_EQ(deactivations, row.deactivations) << row.change;
    }
    // Application outlives the test, and both handlers refer to local counters, so they have to be
    // removed before the function returns.
    Application->OnRestore = nullptr;
    Application->OnDeactivate = nullptr;
}

// A document window's present reaches the screen only where the window is not covered by another.
TEST_F(Mdi, APresentUnderAnotherDocumentLeavesItOnTop) {
    const ScopedSurfacePresenter presenter(&QtSurfacePresenter());
    TForm* below = NewChild("A");
    below->SetBounds(0, 0, 320, 240);
    TForm* above = NewChild("B");
    // The windows overlap: the lower one spans 0 to 320 by 0 to 240, and the upper one starts at
    // 120, 90 and reaches to 440, 330.
    above->SetBounds(120, 90, 320, 240);
    const auto fill = [](TForm* form, uint32_t colour) {
        CImageViewWin32 view(form->ClientWidth(), form->ClientHeight());
        view.Fill(TBpp32{colour});
        view.Display(form->Handle());
    };
    // The upper window is painted first and the lower one last. A present that ignored the
    // stacking would then leave green over the red in the shared part.
    fill(above, 0xFFFF0000u);
    driver::ProcessMessages();
    fill(below, 0xFF00FF00u);
    // Events are handled for 50 ms, so that a repaint arriving late is also in the picture before
    // it is taken.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QWidget* window = WidgetOf(*frame_)->window();
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
    // Reads a pixel at a form's client position from the shot of the whole window, and drops the
    // alpha byte so that plain colours can be compared.
    const auto shown = [&](TForm* form, int x, int y) {
        const QPoint at = WidgetOf(*form)->mapTo(window, QPoint(x, y));
        return shot.pixel(at) & 0xFFFFFF;
    };
    EXPECT_EQ(frame_->ActiveMDIChild(), above);
    EXPECT_EQ(shown(below, 10, 10), 0x00FF00u);
    EXPECT_EQ(shown(above, 10, 10), 0xFF0000u) << "covered part of the lower window";
    // This corner of the upper window lies beyond the lower one's right and bottom edges, so it
    // checks the uncovered part too.
    EXPECT_EQ(shown(above, above->ClientWidth() - 2, above->ClientHeight() - 2), 0xFF0000u);
}

}  // namespace
}  // namespace vuvo
