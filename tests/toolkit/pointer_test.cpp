// The pointer as the floating windows see it: where it is in screen and client pixels, entering and
// leaving, a borderless form dragged by its body, a pop-up that reads the pointer; the form's colour and
// the input method.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/paintbox.h"
#include "toolkit/screen.h"
#include "toolkit/testing/driver.h"
#include "toolkit/toolbar.h"

namespace vuvo {
namespace {

using Log = std::vector<std::string>;

// Each row gets a fresh form. The client origin is measured in screen pixels, the pointer is put
// at offsets from it, and the form and a paint box inside it must both turn the position back into
// their own client pixels.
TEST(Pointer, CursorPosAndScreenToClientRoundTripOnFormsAtKnownBounds) {
    driver::ScriptedPointer pointer;
    struct Row {
        const char* form;
        TBorderStyle border;
        int left, top;
    };
    const Row rows[] = {
        {"borderless", bsNone, 300, 200},
        {"tool window", bsToolWindow, 40, 500},
        {"sizeable", bsSizeable, 0, 0},
    };
    for (const Row& row : rows) {
        TForm form(nullptr);
        form.SetBorderStyle(row.border);
        form.SetBounds(row.left, row.top, 200, 150);
        auto* box = new TPaintBox(&form);
        box->SetParent(&form);
        box->SetBounds(30, 20, 50, 40);
        form.Show();
        driver::ProcessMessages();
        // The origin is asked of the form, since a frame can put the client area away from Left
        // and Top. Just the borderless row can be held to its exact bounds.
        const TPoint origin = form.ClientToScreen({0, 0});
        if (row.border == bsNone) {
            EXPECT_EQ(origin, (TPoint{row.left, row.top})) << row.form << ": no frame";
        }
        // The last two points lie outside the 200 x 150 form, so the conversion must neither clamp
        // nor reject them: with the pointer at the origin less (5, 7), the form answers (-5, -7)
        // and the box (-35, -27).
        for (const TPoint client : {TPoint{0, 0}, TPoint{17, 9}, TPoint{-5, -7}, TPoint{250, 400}}) {
            driver::SetCursorPos({origin.x + client.x, origin.y + client.y});
            EXPECT_EQ(form.ScreenToClient(Mouse->CursorPos()), client) << row.form;
            // A control's client pixels are its parent's less its place.
            EXPECT_EQ(box->ScreenToClient(Mouse->CursorPos()), (TPoint{client.x - 30, client.y - 20})) << row.form;
            EXPECT_EQ(box->ClientToScreen(box->ScreenToClient(Mouse->CursorPos())), Mouse->CursorPos()) << row.form;
        }
        // 10.25 and 3.5 are exact in binary, so a difference here means the floating-point
        // overload lost the fraction, not that rounding crept in.
        const TPointF pen = form.ScreenToClient(TPointF{origin.x + 10.25, origin.y + 3.5});
        EXPECT_DOUBLE_EQ(pen.x, 10.25) << row.form << ": a pen's fractions stay";
        EXPECT_DOUBLE_EQ(pen.y, 3.5) << row.form;
    }
}

// The brush size picker: a pop-up shown beside the form that keeps the press, reading the pointer in its
// own client pixels.
TEST(Pointer, APopupReadsTheScriptedPointerInItsClientPixels) {
    driver::ScriptedPointer pointer;
    TForm owner(nullptr);
    owner.SetBounds(100, 100, 300, 200);
    TForm popup(nullptr);
    popup.SetBorderStyle(bsNone);
    popup.SetFormStyle(fsStayOnTop);
    popup.SetPopup(true);
    popup.SetBounds(420, 130, 200, 150);
    Log log;
    owner.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        popup.Show();
        log.push_back("shown");
    };
    owner.Show();
    // The owner is made active before the press, so the check on the pop-up runs while another
    // form has the focus to lose.
    driver::Activate(owner);
    driver::MouseDown(owner, mbLeft, TShiftState(), 10, 10);
    ASSERT_EQ(log, Log{"shown"});
    EXPECT_TRUE(popup.Visible());
    EXPECT_FALSE(FormAccess::Frame(popup)->isActiveWindow()) << "the pop-up never takes the focus";
    struct Row {
        TPoint screen;
        TPoint client;
    };
    // The pop-up has no frame, so client is screen less its place at (420, 130): (430, 180) gives
    // (10, 50). The pointer may be outside it, with results past its width or below zero.
    const Row rows[] = {
        {{430, 180}, {10, 50}},
        {{420 + 210, 130}, {210, 0}},  // right of the picker
        {{400, 120}, {-20, -10}},       // above and left of it
    };
    for (const Row& row : rows) {
        driver::SetCursorPos(row.screen);
        EXPECT_EQ(popup.ScreenToClient(Mouse->CursorPos()), row.client);
    }
}

// The rows are one continuous path: each starts where the one before left the pointer, so their
// order matters. Moving from the form onto its child fires no form leave, and coming back fires no
// second form enter. Going to another form leaves the child first, then its parent, before the new
// form is entered.
TEST(Pointer, HoverEntersAndLeavesEachControlOnce) {
    driver::ScriptedPointer pointer;
    TForm form(nullptr);
    form.SetBounds(50, 50, 300, 200);
    auto* view = new TPaintBox(&form);
    view->SetParent(&form);
    view->SetBounds(10, 30, 100, 100);
    auto* other = new TForm(nullptr);
    other->SetBounds(500, 50, 100, 100);
    driver::EventLog log;
    form.OnMouseEnter = log.Notify("form enter");
    form.OnMouseLeave = log.Notify("form leave");
    view->OnMouseEnter = log.Notify("view enter");
    view->OnMouseLeave = log.Notify("view leave");
    other->OnMouseEnter = log.Notify("other enter");
    other->OnMouseLeave = log.Notify("other leave");
    form.Show();
    other->Show();
    struct Row {
        const char* move;
        TControl* to;
        // Without a point the pointer is expected at the middle of the control, so the 100 x 100
        // view reads (50, 50).
        std::optional<TPoint> at;
        Log fired;
    };
    const Row rows[] = {
        {"onto the form", &form, TPoint{200, 10}, {"form enter"}},
        {"about on the form", &form, TPoint{210, 20}, {}},
        {"onto the view", view, std::nullopt, {"view enter"}},
        {"back to the form", &form, TPoint{200, 10}, {"view leave"}},
        {"straight onto the view", view, std::nullopt, {"view enter"}},
        {"to the other form", other, std::nullopt, {"view leave", "form leave", "other enter"}},
        {"off every window", nullptr, std::nullopt, {"other leave"}},
    };
    for (const Row& row : rows) {
        log.Clear();
        driver::Hover(row.to, row.at);
        EXPECT_EQ(log.Entries(), row.fired) << row.move;
        if (row.to) {
            const TPoint want = row.at ? *row.at : TPoint{row.to->Width() / 2, row.to->Height() / 2};
            EXPECT_EQ(row.to->ScreenToClient(Mouse->CursorPos()), want) << row.move;
        }
    }
    // This form was made with no owner and so has to be deleted by hand.
    delete other;
}

// The undo window: a press on its body moves it with the pointer until the release; a press on its bar
// does not.
class BodyDrag : public testing::Test {
protected:
    void SetUp() override {
        form_.SetBorderStyle(bsNone);
        form_.SetFormStyle(fsStayOnTop);
        form_.SetBounds(200, 300, 96, 24);
        bar_ = new TToolBar(&form_);
        bar_->SetParent(&form_);
        // The bar covers x from 24 to 94 of the 96 pixel wide form. Presses at x below 24 land on
        // the form's own body, which is where the tests make theirs.
        bar_->SetBounds(24, 0, 71, 24);
        form_.OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int, int) {
            log_.Add("down");
            // The press is logged for either button, but just the left one starts a move.
            if (button == mbLeft) form_.BeginSystemMove();
        };
        form_.OnMouseMove = [this](TObject*, TShiftState, int, int) { log_.Add("move"); };
        form_.OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { log_.Add("up"); };
        form_.Show();
        driver::ProcessMessages();
    }

    TPoint Place() const { return {form_.Left(), form_.Top()}; }

    // Declared before the form, so it is built first and destroyed after it.
    driver::ScriptedPointer pointer_;
    TForm form_{nullptr};
    TToolBar* bar_ = nullptr;
    driver::EventLog log_;
};

// The pointer travels (40, 20) between press and release, which takes the form from (200, 300) to
// (240, 320).
TEST_F(BodyDrag, TheFormFollowsThePointerUntilTheRelease) {
    driver::Drag(form_, {10, 12}, {50, 32});
    EXPECT_EQ(Place(), (TPoint{240, 320}));
    EXPECT_FALSE(form_.Moving());
    // The move takes the pointer's moves and its release, as the window manager's does.
    EXPECT_EQ(log_.Take(), Log{"down"});
    // After the release the pointer moves alone, and the next press and release are the form's again.
    driver::MouseMove(form_, TShiftState(), 60, 20);
    // A held left button does not resume the move by itself: a new one needs another
    // BeginSystemMove.
    driver::MouseMove(form_, TShiftState() << ssLeft, 70, 20);
    EXPECT_EQ(Place(), (TPoint{240, 320}));
    EXPECT_EQ(log_.Take(), (Log{"move", "move"}));
    // With the press handler gone, the click neither logs "down" nor starts a move, so its release
    // reaches the form and "up" is all that is logged.
    form_.OnMouseDown = nullptr;
    driver::Click(form_);
    EXPECT_EQ(log_.Take(), Log{"up"});
}

TEST_F(BodyDrag, AMoveWithoutTheButtonEndsAFollowWhoseReleaseWentElsewhere) {
    driver::SetCursorPos(form_.ClientToScreen({5, 5}));
    driver::MouseDown(form_, mbLeft, TShiftState(), 5, 5);
    ASSERT_TRUE(form_.Moving());
    driver::MouseMove(form_, TShiftState() << ssLeft, 25, 5);
    // From x 5 to x 25 is 20 pixels, so Left goes from 200 to 220.
    EXPECT_EQ(Place(), (TPoint{220, 300}));
    // The release reached another window: the next move comes without the button.
    driver::MouseMove(form_, TShiftState(), 45, 5);
    EXPECT_FALSE(form_.Moving());
    // The button is down again, yet the form must stay, because the follow ended with the move
    // before.
    driver::MouseMove(form_, TShiftState() << ssLeft, 65, 5);
    EXPECT_EQ(Place(), (TPoint{220, 300}));
    // The same when the next thing the form hears is a new press.
    form_.OnMouseDown = nullptr;
    driver::MouseDown(form_, mbLeft, TShiftState(), 5, 5);
    // The handler that would start the move was cleared above, so it is started by hand after the
    // press.
    form_.BeginSystemMove();
    driver::ProcessMessages();
    ASSERT_TRUE(form_.Moving());
    // A second press with no release in between means the first release was missed. It ends the
    // follow, and the 30 pixels moved next leave the form in place.
    driver::MouseDown(form_, mbLeft, TShiftState(), 30, 5);
    driver::MouseMove(form_, TShiftState() << ssLeft, 60, 5);
    EXPECT_FALSE(form_.Moving());
    EXPECT_EQ(Place(), (TPoint{220, 300}));
}

TEST_F(BodyDrag, APressOnTheBarOrWithTheRightButtonMovesNothing) {
    // The bar takes these events itself, so the form's press handler does not run and nothing of
    // this drag reaches the log.
    driver::Drag(*bar_, {30, 5}, {80, 40});
    driver::Drag(form_, {5, 5}, {60, 60}, mbRight);
    EXPECT_EQ(Place(), (TPoint{200, 300}));
    EXPECT_FALSE(form_.Moving());
    EXPECT_EQ(log_.Take(), (Log{"down", "move", "move", "move", "move", "up"})) << "the right drag is the form's own";
}

TEST(FormLook, ColorFillsTheClientAreaAndTheImeFollowsEachControl) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetClientWidth(96);
    form.SetClientHeight(24);
    form.SetColor(clSkyBlue);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(40, 0, 50, 20);
    form.Show();
    const QImage grab = WidgetOf(form)->grab().toImage();
    // The point is left of the edit, which starts at x 40, so it shows the form's own colour. The
    // low byte is red: 0xF0CAA6 gives red A6, green CA, blue F0.
    EXPECT_EQ(grab.pixelColor(5, 12), QColor(0xA6, 0xCA, 0xF0)) << "sky blue is 0xF0CAA6 as BGR";
    EXPECT_EQ(form.Color(), clSkyBlue);
    struct Row {
        TWinControl* control;
        TImeMode mode;
        bool enabled;
    };
    // The edit goes on, off and on again, so the rows must run in order to show that imDontCare
    // undoes imDisable. The last row sets the form itself.
    const Row rows[] = {{edit, imDontCare, true}, {edit, imDisable, false}, {edit, imDontCare, true},
                        {&form, imDisable, false}};
    for (const Row& row : rows) {
        row.control->SetImeMode(row.mode);
        EXPECT_EQ(WidgetOf(*row.control)->testAttribute(Qt::WA_InputMethodEnabled), row.enabled);
    }
}

}  // namespace
}  // namespace vuvo
