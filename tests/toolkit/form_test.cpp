// Forms: outer and client bounds, the show and close protocols, and the modal loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/qt_input.h"
#include "toolkit/application.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {
namespace {

// Fixture that turns a form's show, hide, query and close events into a list of words, so a test
// can check their exact order. Watch() installs the handlers, and these read vetoes_ and
// closeAction_ at the moment the event fires, so a test may change either between two closes of
// the same form.
class FormLog : public testing::Test {
protected:
    void Watch(TForm& form) {
        form.OnShow = [this](TObject*) { log_.push_back("show"); };
        form.OnHide = [this](TObject*) { log_.push_back("hide"); };
        form.OnCloseQuery = [this](TObject*, bool& canClose) {
            log_.push_back("query");
            // Each refusal uses up one veto. With vetoes_ at 1 the first query is refused and the
            // second goes through, which lets a test close the same form twice and see both
            // outcomes.
            if (vetoes_ > 0) {
                --vetoes_;
                canClose = false;
            }
        };
        form.OnClose = [this](TObject*, TCloseAction& action) {
            log_.push_back("close");
            action = closeAction_;
        };
    }

    std::vector<std::string> log_;
    int vetoes_ = 0;
    TCloseAction closeAction_ = caHide;
};

using Log = std::vector<std::string>;

TEST(Form, OuterBoundsCountTheFrameAndClientTheInside) {
    TForm form(nullptr);
    // The frame takes 16 pixels of the width and 39 of the height here, so 416 by 339 outside
    // leaves 400 by 300 inside. Setting the client width to 200 must then give 200 + 16 = 216
    // outside.
    form.SetBounds(100, 50, 416, 339);
    EXPECT_EQ(form.Left(), 100);
    EXPECT_EQ(form.Top(), 50);
    EXPECT_EQ(form.Width(), 416);
    EXPECT_EQ(form.Height(), 339);
    EXPECT_EQ(form.ClientWidth(), 400);
    EXPECT_EQ(form.ClientHeight(), 300);
    form.SetClientWidth(200);
    EXPECT_EQ(form.Width(), 216);
    // Sizes read back and stored again do not drift.
    form.SetBounds(form.Left(), form.Top(), form.Width(), form.Height());
    EXPECT_EQ(form.ClientWidth(), 200);
    // Without a border there is no frame to count, so outer and client sizes must agree.
    form.SetBorderStyle(bsNone);
    EXPECT_EQ(form.Width(), form.ClientWidth());
    EXPECT_EQ(form.Height(), form.ClientHeight());
}

TEST(Form, DialogsHaveAFixedSizeThatCodeMayStillChange) {
    TForm form(nullptr);
    form.SetBorderStyle(bsDialog);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    QWidget* widget = WidgetOf(form);
    // The fixed size is held as equal minimum and maximum sizes on the Qt widget, measured on the
    // client area.
    EXPECT_EQ(widget->minimumSize(), QSize(300, 200));
    EXPECT_EQ(widget->maximumSize(), QSize(300, 200));
    // Minus the frame, 216 by 139 leaves 200 by 100. Both limits have to move with the new size,
    // or Qt would hold the widget at the old 300 by 200.
    form.SetBounds(0, 0, 216, 139);
    EXPECT_EQ(form.ClientWidth(), 200);
    EXPECT_EQ(form.ClientHeight(), 100);
    form.SetBorderStyle(bsSizeable);
    EXPECT_EQ(widget->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST(Form, CreatedHiddenNamedAndWithALiveHandle) {
    auto* form = new TForm(nullptr);
    form->SetName(u"FormLayer");
    form->SetCaption(u"Layer");
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(WidgetOf(*form)->objectName(), "FormLayer");
    EXPECT_EQ(WidgetOf(*form)->windowTitle(), "Layer");
    // The handle is taken while the form lives, because after the delete it serves as a bare
    // lookup key that must no longer find anything.
    HWND handle = form->Handle();
    EXPECT_EQ(FindControl(handle), form);
    delete form;
    EXPECT_EQ(FindControl(handle), nullptr);
    EXPECT_EQ(FindControl(nullptr), nullptr);
}

TEST_F(FormLog, ShowThenCloseHides) {
    TForm form(nullptr);
    Watch(form);
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(WidgetOf(form)->isVisible());
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(log_, (Log{"show", "query", "close", "hide"}));
}

TEST_F(FormLog, VetoAndCaNoneKeepTheFormOpen) {
    TForm form(nullptr);
    Watch(form);
    form.Show();
    vetoes_ = 1;
    form.Close();
    EXPECT_TRUE(form.Visible());
    // The veto is used up by now, so the query passes and OnClose runs. It is caNone that keeps
    // the form open, which is why the log ends in "close" with no "hide".
    closeAction_ = caNone;
    form.Close();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(log_, (Log{"show", "query", "query", "close"}));
}

TEST_F(FormLog, CloseBoxRunsTheCloseProtocol) {
    TForm form(nullptr);
    Watch(form);
    form.Show();
    vetoes_ = 1;
    // Closing the Qt widget directly stands for the user's close box. It must reach the same query
    // and close events as Close(), veto included.
    WidgetOf(form)->close();
    EXPECT_TRUE(form.Visible());
    WidgetOf(form)->close();
    EXPECT_FALSE(form.Visible());
}

TEST_F(FormLog, CaFreeDeletesTheFormLater) {
    auto* form = new TForm(nullptr);
    Watch(*form);
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    closeAction_ = caFree;
    form->Show();
    form->Close();
    // caFree defers the deletion: the form is still alive when Close() returns and goes when
    // messages are next processed.
    EXPECT_FALSE(destroyed);
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
}

TEST_F(FormLog, ModalResultEndsTheLoopAfterTheCloseProtocol) {
    TForm form(nullptr);
    Watch(form);
    // ShowModal() blocks, so the work is queued beforehand and runs once the modal loop handles
    // events. Setting a result other than mrNone is what asks that loop to end.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(form.IsModal());
        EXPECT_TRUE(WidgetOf(form)->isModal());
        form.SetModalResult(mrOk);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(WidgetOf(form)->isModal());
    EXPECT_EQ(log_, (Log{"show", "query", "close", "hide"}));
}

TEST_F(FormLog, ModalVetoKeepsTheLoopGoing) {
    TForm form(nullptr);
    Watch(form);
    vetoes_ = 1;
    QTimer::singleShot(0, [&] {
        form.SetModalResult(mrOk);
        // The second timer lets the loop deal with the refused mrOk first. By then the veto must
        // have reset the result to mrNone, otherwise the form could not tell a new answer from the
        // refused one.
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(form.ModalResult(), mrNone);
            EXPECT_TRUE(form.Visible());
            form.SetModalResult(mrYes);
        });
    });
    EXPECT_EQ(form.ShowModal(), mrYes);
    // Two queries but one "close": the refused mrOk stops at its query, and mrYes runs the whole
    // protocol.
    EXPECT_EQ(log_, (Log{"show", "query", "query", "close", "hide"}));
}

TEST_F(FormLog, CloseAndCloseBoxOfAModalFormGiveCancel) {
    TForm form(nullptr);
    Watch(form);
    QTimer::singleShot(0, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // The same form is shown modally a second time, so the first run must leave no result or modal
    // state behind that would end this one early.
    QTimer::singleShot(0, [&] { WidgetOf(form)->close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(Form, KeysGoToTheFocusedControlAndToThePreviewingForm) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    std::vector<std::string> log;
    form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { log.push_back("form " + std::to_string(key)); };
    edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift) {
        log.push_back("edit " + std::to_string(key) + (shift.Contains(ssShift) ? " shift" : ""));
        // The key is logged before it is cleared, so "edit 88" appears in the log although the "x"
        // is never typed.
        if (key == 'X') key = 0;
    };
    QWidget* target = WidgetOf(*edit);
    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    // The form sees its own keys only.
    EXPECT_EQ(log, (std::vector<std::string>{"edit 65 shift", "edit 88"}));
    EXPECT_EQ(edit->Text(), u"A") << "a key set to 0 never reaches the control";
    log.clear();
    form.SetKeyPreview(true);
    // The keypad modifier turns the 1 into 0x60 + 1 = 97 instead of the main row's 49. With the
    // preview on, the form hears the key before the edit does.
    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, "1");
    EXPECT_EQ(log, (std::vector<std::string>{"form 97", "edit 97"}));
    log.clear();
    testing_qt::SendKey(WidgetOf(form), QEvent::KeyPress, Qt::Key_Delete);
    EXPECT_EQ(log, (std::vector<std::string>{"form 46"}));
}

}  // namespace
}  // namespace vuvo
