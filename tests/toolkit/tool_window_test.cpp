// What the floating tool windows are built from: tool bars with pictures, and tool windows with a menu
// bar, owned by the main form; a modal form with a menu bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWindow>
#include <QToolButton>

#include <string>
#include <vector>

#include "core/image/image32.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "toolkit/toolbar.h"

namespace vuvo {
namespace {

using Log = std::vector<std::string>;

// The undo window's bar: two buttons that act on the press, a separator and a menu button that acts on
// the click.
class ToolBars : public testing::Test {
protected:
    // Builds the bar from the inside of a designed form: the form owns the components, the bar is
    // the buttons' parent. The form is shown last, with buttons, pictures and handlers in place.
    void SetUp() override {
        form_.SetName(u"FormUndo");
        form_.SetBorderStyle(bsNone);
        images_ = new TImageList(&form_);
        images_->SetName(u"ImageList");
        // The buttons below use pictures 0, 1 and 2, so fewer than three would make the later
        // checks meaningless. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_EQ(images_->LoadPictures(), 3) << "the undo window's three pictures are compiled in";
        bar_ = new TToolBar(&form_);
        bar_->SetParent(&form_);
        bar_->SetBounds(24, 0, 71, 24);
        bar_->SetImages(images_);
        // The order of creation is the order in the bar: the tests expect Index() to equal the
        // position in buttons_.
        for (const char16_t* name : {u"ToolButtonUndo", u"ToolButtonRedo", u"ToolButtonGap", u"ToolButtonMenu"}) {
            auto* button = new TToolButton(&form_);
            button->SetName(name);
            button->SetParent(bar_);
            buttons_.push_back(button);
        }
        buttons_[2]->SetStyle(tbsSeparator);
        // Leaves out 2, the separator, which gets neither a picture nor handlers.
        for (int i : {0, 1, 3}) {
            TToolButton* b = buttons_[size_t(i)];
            // The separator uses up a button but no picture, so the numbers shift by one after it:
            // buttons 0, 1 and 3 show pictures 0, 1 and 2.
            b->SetImageIndex(i == 3 ? 2 : i);
            // Takes b by value; the handler runs long after the loop's variable is gone.
            b->OnMouseDown = [this, b](TObject*, TMouseButton, TShiftState, int, int) {
                log_.Add(driver::Utf8(b->Name()) + " down");
            };
            b->OnClick = log_.Notify(driver::Utf8(b->Name()) + " click");
        }
        form_.SetClientWidth(96);
        form_.SetClientHeight(24);
        form_.Show();
    }

    // Draws the icon at the size the button shows it and converts it to ARGB32, so that its pixels
    // can be compared as plain 32-bit values with those of the image list.
    static QImage Shown(TToolButton& button) {
        auto* widget = static_cast<QToolButton*>(WidgetOf(button));
        return widget->icon().pixmap(widget->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    TForm form_{nullptr};
    TImageList* images_ = nullptr;
    TToolBar* bar_ = nullptr;
    // In order of creation: undo, redo, separator, menu. A test that deletes a button must not use
    // its entry again.
    std::vector<TToolButton*> buttons_;
    driver::EventLog log_;
};

TEST_F(ToolBars, ButtonsSitInARowWithTheirPicturesBySeparatorsOfTheirOwnWidth) {
    // Set after the buttons are in the bar, so the row has to be laid out again with the new
    // width.
    bar_->SetButtonWidth(23);
    struct Row {
        int button;
        int left;
        int width;
        int picture;  // -1: none
    };
    // Each left is the sum of the widths before it: 0, then 23, then 23 + 23 = 46 for the
    // separator. The separator keeps its own 6 pixels instead of 23, so the menu button starts at
    // 46 + 6 = 52.
    const Row rows[] = {{0, 0, 23, 0}, {1, 23, 23, 1}, {2, 46, 6, -1}, {3, 52, 23, 2}};
    for (const Row& row : rows) {
        TToolButton& b = *buttons_[size_t(row.button)];
        EXPECT_EQ(b.Left(), row.left) << row.button;
        EXPECT_EQ(b.Width(), row.width) << row.button;
        EXPECT_EQ(b.Height(), bar_->ButtonHeight()) << row.button;
        EXPECT_EQ(b.Index(), row.button);
        // A separator must have no icon, and there is no picture to fetch for -1, so the
        // comparison is skipped.
        if (row.picture < 0) {
            EXPECT_TRUE(static_cast<QToolButton*>(WidgetOf(b))->icon().isNull()) << row.button;
            continue;
        }
        CImage32 want;
        ASSERT_TRUE(images_->GetImage(row.picture, &want));
        const QImage shown = Shown(b);
        // The loops below read the shown image at the list image's coordinates, so the sizes must
        // agree before a pixel is read.
        ASSERT_EQ(shown.size(), QSize(want.width, want.height)) << row.button;
        // Differences are counted and checked once, so a wrong picture gives one failure instead
        // of one for each pixel.
        int wrong = 0;
        for (int y = 0; y < want.height; ++y) {
            for (int x = 0; x < want.width; ++x) wrong += shown.pixel(x, y) != want.PixelGetNC(x, y).c;
        }
        EXPECT_EQ(wrong, 0) << "button " << row.button << " shows picture " << row.picture;
    }
    // The pictures differ, so a wrong index cannot pass.
    EXPECT_NE(Shown(*buttons_[0]), Shown(*buttons_[1]));
    // A wider separator and a hidden button move the row on.
    buttons_[2]->SetWidth(10);
    // The hidden redo button gives up its 23 pixels: the separator follows undo at 23, and the
    // menu button comes at 23 + 10 = 33.
    buttons_[1]->Hide();
    EXPECT_EQ(buttons_[2]->Left(), 23);
    EXPECT_EQ(buttons_[3]->Left(), 33);
    // A button deleted at run time leaves its place to the next.
    delete buttons_[0];
    // With undo deleted and redo hidden the separator is first, at 0, and the menu button follows
    // its 10 pixels. The count of 3 still includes the hidden button.
    EXPECT_EQ(buttons_[2]->Left(), 0);
    EXPECT_EQ(buttons_[3]->Left(), 10);
    EXPECT_EQ(bar_->ButtonCount(), 3);
    // Three pictures have the indexes 0 to 2, so 3 is the first one past the end and must be
    // refused.
    CImage32 none;
    EXPECT_FALSE(images_->GetImage(3, &none));
}

TEST_F(ToolBars, PressActsAtOnceClickAtTheReleaseAndDisabledButtonsGetNeither) {
    struct Row {
        const char* act;
        std::function<void()> run;
        Log fired;
    };
    // The rows run in this order on the same buttons and build on each other. The press on redo
    // stays down until the next row releases it at y = 60, below the 24-pixel client area, so no
    // click comes of it.
    const Row rows[] = {
        {"press and release on undo", [&] { driver::Click(*buttons_[0]); },
         {"ToolButtonUndo down", "ToolButtonUndo click"}},
        {"press alone", [&] { driver::MouseDown(*buttons_[1], mbLeft, TShiftState(), 5, 5); }, {"ToolButtonRedo down"}},
        {"release off the button", [&] { driver::MouseUp(*buttons_[1], mbLeft, TShiftState(), 5, 60); }, {}},
        {"disabled",
         [&] {
             // Stays disabled after this row; the next row turns the button on again.
             buttons_[0]->SetEnabled(false);
             driver::Click(*buttons_[0]);
         },
         {}},
        {"enabled again", [&] {
             buttons_[0]->SetEnabled(true);
             driver::Click(*buttons_[0]);
         },
         {"ToolButtonUndo down", "ToolButtonUndo click"}},
        {"the separator", [&] { driver::Click(*buttons_[2]); }, {}},
        {"the menu button", [&] { driver::Click(*buttons_[3]); }, {"ToolButtonMenu down", "ToolButtonMenu click"}},
    };
    for (const Row& row : rows) {
        // Each row is compared with what it fired itself, so the entries of the row before must go
        // first.
        log_.Clear();
        row.run();
        EXPECT_EQ(log_.Entries(), row.fired) << row.act;
    }
}

// Two bars aligned to the top stack up, so the second one's Top tells whether the first takes
// room: 24 while it shows, 0 while it is hidden.
TEST_F(ToolBars, AHiddenBarGivesItsRoomBackAndComesBackWithItsButtons) {
    bar_->SetAlign(alTop);
    auto* below = new TToolBar(&form_);
    below->SetParent(&form_);
    below->SetHeight(10);
    below->SetAlign(alTop);
    // The fixture's client area is 24 high, which the first bar fills; 60 has room for both bars,
    // 24 + 10.
    form_.SetClientHeight(60);
    EXPECT_EQ(below->Top(), 24);
    bar_->Hide();
    EXPECT_EQ(below->Top(), 0);
    // isVisibleTo asks about the widgets between button and form, so the answer follows the hidden
    // bar even though the button itself was not hidden.
    EXPECT_FALSE(WidgetOf(*buttons_[0])->isVisibleTo(WidgetOf(form_)));
    bar_->Show();
    EXPECT_EQ(below->Top(), 24);
    EXPECT_TRUE(WidgetOf(*buttons_[0])->isVisibleTo(WidgetOf(form_)));
    log_.Clear();
    // Shows that the button still has its handlers after the bar was hidden and shown.
    driver::Click(*buttons_[0]);
    EXPECT_EQ(log_.Entries(), (Log{"ToolButtonUndo down", "ToolButtonUndo click"}));
    // The bar lets go of a list deleted before it.
    delete images_;
    // Both sides must forget the list: the bar's pointer, which would otherwise dangle, and the
    // icons already given to the buttons.
    EXPECT_EQ(bar_->Images(), nullptr);
    EXPECT_TRUE(static_cast<QToolButton*>(WidgetOf(*buttons_[0]))->icon().isNull());
}

// A tool window and a modal form with a menu bar, beside a main form.
class ToolWindows : public testing::Test {
protected:
    // Uses the application's main form when there is one and creates one otherwise. ownMain_ is
    // set in the second case alone, which is how TearDown knows what it may delete.
    void SetUp() override {
        main_ = Application->MainForm();
        if (!main_) {
            Application->CreateForm(ownMain_);
            main_ = ownMain_;
        }
        main_->Show();
    }
    // Deleting null does nothing, so a main form that was there before the fixture is left alone.
    void TearDown() override { delete ownMain_; }

    // A form with a menu: View (its OnClick logs, then hides the item Grid when asked) > Grid, Ruler.
    TMainMenu* AddMenu(TForm& form) {
        auto* menu = new TMainMenu(&form);
        view_ = Item(form, menu->Items(), u"ViewItem");
        grid_ = Item(form, view_, u"GridItem");
        ruler_ = Item(form, view_, u"RulerItem");
        // Replaces the logging handler that Item set, so this item logs "view" and not "ViewItem".
        // The flag is read at the moment of the click, which lets a test change it after the menu
        // is built.
        view_->OnClick = [this](TObject*) {
            log_.Add("view");
            if (hideGrid_) grid_->SetVisible(false);
        };
        form.SetMenu(menu);
        return menu;
    }

    // One string serves as name, caption and log entry, so a log line such as "GridItem" names the
    // item that fired.
    TMenuItem* Item(TForm& form, TMenuItem* parent, const char16_t* name) {
        auto* item = new TMenuItem(&form);
        item->SetName(name);
        item->SetCaption(name);
        item->OnClick = log_.Notify(driver::Utf8(name));
        parent->Add(item);
        return item;
    }

    TForm* main_ = nullptr;
    TForm* ownMain_ = nullptr;
    TMenuItem* view_ = nullptr;
    TMenuItem* grid_ = nullptr;
    TMenuItem* ruler_ = nullptr;
    bool hideGrid_ = false;
    driver::EventLog log_;
};

// A menu bar needs height of its own. The window must grow by it, so that the client area stays at
// the 212 by 220 asked for, at the start and after each menu choice.
TEST_F(ToolWindows, AToolWindowsMenuBarKeepsTheClientSizeAndHidesItemsAtRunTime) {
    TForm tool(nullptr);
    tool.SetName(u"FormBrush");
    tool.SetBorderStyle(bsSizeToolWin);
    tool.SetFormStyle(fsStayOnTop);
    tool.SetClientWidth(212);
    tool.SetClientHeight(220);
    AddMenu(tool);
    tool.Show();
    driver::ProcessMessages();
    // Frame is the outer window, WidgetOf the client area. Window type, owner and flags belong to
    // the outer one, so they are read from it.
    QWidget* window = FormAccess::Frame(tool);
    EXPECT_EQ(tool.ClientWidth(), 212);
    EXPECT_EQ(tool.ClientHeight(), 220);
    EXPECT_NE(window, WidgetOf(tool)) << "the bar sits outside the client area";
    EXPECT_EQ(window->windowType(), Qt::Tool) << "the window around the menu takes the tool style";
    EXPECT_EQ(window->parentWidget(), FormAccess::Frame(*main_)->window()) << "owned by the main form";
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint) << "above the main form, not every program";
    struct Row {
        const char* act;
        bool hide;
        TMenuItem* item;
        bool chosen;
        Log fired;
    };
    // The order matters: nothing shows the grid item again once the second row has hidden it, so
    // the row that needs it visible comes first. In the second row the log still has "view", since
    // the parent is clicked before its child is found hidden.
    const Row rows[] = {
        {"a visible item", false, grid_, true, {"view", "GridItem"}},
        {"hidden by the parent's OnClick", true, grid_, false, {"view"}},
        {"its sibling still", true, ruler_, true, {"view", "RulerItem"}},
    };
    for (const Row& row : rows) {
        log_.Clear();
        hideGrid_ = row.hide;
        EXPECT_EQ(driver::ChooseMenu(*row.item), row.chosen) << row.act;
        driver::ProcessMessages();
        EXPECT_EQ(log_.Entries(), row.fired) << row.act;
        EXPECT_EQ(tool.ClientWidth(), 212) << row.act;
        EXPECT_EQ(tool.ClientHeight(), 220) << row.act;
    }
}

TEST_F(ToolWindows, AModalFormsMenuBarIsReachableInsideItsLoop) {
    TForm dialog(nullptr);
    dialog.SetName(u"FormBrushDesign");
    dialog.SetBorderStyle(bsDialog);
    dialog.SetClientWidth(300);
    dialog.SetClientHeight(200);
    AddMenu(dialog);
    // Replaces the logging handler, so it logs for itself. Setting the modal result is what ends
    // the loop; without it ShowModal would not return mrOk.
    ruler_->OnClick = [&](TObject*) {
        log_.Add("RulerItem");
        dialog.SetModalResult(mrOk);
    };
    driver::Session session;
    // Must be registered before ShowModal, which does not return until the form closes; the
    // callback does its work while the modal loop runs.
    session.ExpectModal(u"FormBrushDesign", [&](TForm& form) {
        log_.Add(FormAccess::Frame(form)->windowType() == Qt::Dialog ? "dialog frame" : "other frame");
        EXPECT_TRUE(driver::ChooseMenu(*ruler_));
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // The order is the proof: the callback logs the frame first, then choosing the item clicks its
    // parent, then the item itself.
    EXPECT_EQ(log_.Entries(), (Log{"dialog frame", "view", "RulerItem"}));
    EXPECT_EQ(dialog.ClientHeight(), 200);
}

// A window manager may deliver a form's activation after the form has hidden again (a progress form shown
// for a moment): the keys and the activation must not stay with a window nobody sees.
TEST_F(ToolWindows, ALateActivationOfAHiddenFormGoesToTheMainForm) {
    TForm progress(nullptr);
    progress.SetFormStyle(fsStayOnTop);
    progress.OnActivate = log_.Notify("progress activate");
    progress.Show();
    progress.Hide();
    // Lets the events of the short show and hide pass first, so the activation sent below really
    // comes late.
    driver::ProcessMessages();
    QWidget* gone = FormAccess::Frame(progress);
    // The key press further down goes to this native window, so it must exist although the form is
    // hidden again.
    ASSERT_NE(gone->windowHandle(), nullptr);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(gone, &activate);
    EXPECT_EQ(QApplication::activeWindow(), FormAccess::Frame(*main_)->window());
    EXPECT_TRUE(log_.Entries().empty()) << "a hidden form is not activated";
    std::vector<uint16_t> keys;
    // The main form may belong to the application and be shared with other tests, so its handler
    // is kept and put back.
    const TKeyEvent previous = main_->OnKeyDown;
    main_->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
    // Puts the focus on the form itself, so the key has a receiver there.
    main_->SetFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f");
    // Sent to the native window and not to a widget, so Qt's own choice of the receiving widget
    // takes part, as with a real key.
    QApplication::sendEvent(gone->windowHandle(), &press);
    main_->OnKeyDown = previous;
    // Exactly one entry: the key arrives once, and as the key code 'F' although the event's text
    // is a small "f".
    EXPECT_EQ(keys, std::vector<uint16_t>{'F'}) << "the key sent to the hidden window reaches the main form";
}

// Start-up shows the tool windows before the main form: mapped first, a window manager would keep them
// below it once it shows and takes the focus. They wait and show with it, and one hidden meanwhile stays
// hidden.
TEST_F(ToolWindows, OwnedWindowsShownBeforeTheMainFormShowWithIt) {
    // Both forms are shown while their owner is hidden, which is the state at start-up.
    main_->Hide();
    TForm bar(nullptr), hiddenAgain(nullptr);
    for (TForm* f : {&bar, &hiddenAgain}) {
        f->SetBorderStyle(bsNone);
        f->SetFormStyle(fsStayOnTop);
        f->Show();
        // Visible() gives what the program asked for, isVisible() whether Qt shows the window.
        // Between Show here and the main form's Show the two must differ.
        EXPECT_TRUE(f->Visible());
        EXPECT_FALSE(FormAccess::Frame(*f)->isVisible()) << "not mapped before its owner";
    }
    // Takes back the wish to be shown while the window is still waiting, so the main form's Show
    // must skip it.
    hiddenAgain.Hide();
    main_->Show();
    EXPECT_TRUE(FormAccess::Frame(bar)->isVisible());
    EXPECT_FALSE(FormAccess::Frame(hiddenAgain)->isVisible());
    EXPECT_TRUE(FormAccess::Frame(bar)->testAttribute(Qt::WA_ShowWithoutActivating)) << "the main form keeps the keys";
}

TEST_F(ToolWindows, OnlyTheMainFormStaysAboveEveryProgram) {
    struct Row {
        const char* form;
        TBorderStyle border;
        TFormStyle style;
        bool popup;
        bool owned;
        Qt::WindowType type;
    };
    // Tool-window borders, stay-on-top and pop-up forms get an owner; the last row has none of
    // these and stands alone. The stay-on-top rows also show the border choosing the type: bsNone
    // gives Qt::Tool, bsSingle gives Qt::Window, and the pop-up flag turns bsNone into
    // Qt::ToolTip.
    const Row rows[] = {
        {"fixed tool window", bsToolWindow, fsNormal, false, true, Qt::Tool},
        // A tool window, which window managers keep above its owner; a plain window they let fall below it.
        {"borderless stay-on-top bar", bsNone, fsStayOnTop, false, true, Qt::Tool},
        {"stay-on-top progress", bsSingle, fsStayOnTop, false, true, Qt::Window},
        {"pop-up", bsNone, fsStayOnTop, true, true, Qt::ToolTip},
        {"plain window", bsSizeable, fsNormal, false, false, Qt::Window},
    };
    for (const Row& row : rows) {
        TForm form(nullptr);
        form.SetBorderStyle(row.border);
        form.SetFormStyle(row.style);
        form.SetPopup(row.popup);
        // Fetched after border, style and pop-up are set, since these decide the window's type and
        // parent.
        QWidget* window = FormAccess::Frame(form);
        EXPECT_EQ(window->parentWidget() != nullptr, row.owned) << row.form;
        EXPECT_EQ(window->windowType(), row.type) << row.form;
    }
    // The main form itself keeps the hint.
    if (ownMain_) {
        // Done on a main form the fixture made itself; one that the application already had is not
        // restyled.
        main_->SetFormStyle(fsStayOnTop);
        EXPECT_TRUE(FormAccess::Frame(*main_)->windowFlags() & Qt::WindowStaysOnTopHint);
        main_->SetFormStyle(fsNormal);
    }
}

}  // namespace
}  // namespace vuvo
