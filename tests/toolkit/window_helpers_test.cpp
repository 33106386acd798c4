// Window helpers: scroll bars fitted to content, the colour chooser and its custom colours, the monitor
// list, and Qt keys as virtual-key codes.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>

#include <climits>

#include "tests/toolkit/qt_input.h"
#include "toolkit/color_dialog.h"
#include "toolkit/display_list.h"
#include "toolkit/form.h"
#include "toolkit/qt/key_map.h"
#include "toolkit/scroll_bar_fit.h"

namespace vuvo {
namespace {

// Checks helpers that translate between the program's conventions and Qt's. The fixture supplies a
// scroll bar, which the first tests fit to a content size and push to positions past its end. The
// remaining tests need no fixture: one answers the colour chooser from inside its dialog, one
// compares the display list with Qt's screens, and one runs a table of keys through VirtualKeyOf.
class Fit : public testing::Test {
protected:
    TForm form_{nullptr};
    TScrollBar* bar_ = new TScrollBar(&form_);
};

TEST_F(Fit, ItemsLargerThanTheView) {
    // Disabled first, so that the check below proves that fitting turns the bar on.
    bar_->SetEnabled(false);
    FitScrollBar(bar_, 10, 32, 200);
    // 10 items of 32 make a range of 320, with steps of 10 and 32. The page is the view of 200
    // plus one.
    EXPECT_EQ(bar_->Max(), 320);
    EXPECT_EQ(bar_->SmallChange(), 10);
    EXPECT_EQ(bar_->LargeChange(), 32);
    EXPECT_EQ(ScrollBarNPage(bar_), 201);
    EXPECT_TRUE(bar_->Enabled());
    bar_->SetPosition(100);
    // Content of 320 in a view of 320 just fits: the bar goes back to 0 and is disabled, but keeps
    // its former range and page.
    FitScrollBar(bar_, 10, 32, 320);
    EXPECT_EQ(bar_->Position(), 0);
    EXPECT_FALSE(bar_->Enabled());
    EXPECT_EQ(bar_->Max(), 320) << "range and page stay";
    EXPECT_EQ(ScrollBarNPage(bar_), 201);
    // A product past the int range is limited, not wrapped.
    FitScrollBar(bar_, 100000, 100000, 500);
    // 100000 * 100000 is 10,000,000,000, far above what an int can hold.
    EXPECT_EQ(bar_->Max(), INT_MAX);
}

TEST_F(Fit, ContentAgainstView) {
    // This overload takes the view first and then the content, so 400 fits into 500 and the bar is
    // not needed.
    FitScrollBar(bar_, 500, 400);
    EXPECT_EQ(bar_->Position(), 0);
    EXPECT_FALSE(bar_->Enabled());
    FitScrollBar(bar_, 400, 500);
    EXPECT_EQ(bar_->Max(), 500);
    // Here the page is exactly the view, without the extra one of the item overload.
    EXPECT_EQ(ScrollBarNPage(bar_), 400);
    EXPECT_EQ(bar_->SmallChange(), 16);
    EXPECT_EQ(bar_->LargeChange(), 32);
    EXPECT_TRUE(bar_->Enabled());
    EXPECT_EQ(ScrollBarNPage(nullptr), 0);
}

TEST_F(Fit, ForcedPositionsStayWithinTheLastPage) {
    bar_->SetParams(0, 0, 500);
    bar_->SetPageSize(100);
    ForceSetScrollBar(bar_, 1000);
    // The last page starts at 500 - 100 = 400, so 1000 is pulled back to that, while 150 below
    // passes unchanged.
    EXPECT_EQ(bar_->Position(), 400);
    ForceSetScrollBar(bar_, 150);
    EXPECT_EQ(bar_->Position(), 150);
    // SetPosition itself allows 480, past the last page; ForceScrollBar brings it back to 400.
    bar_->SetPosition(480);
    ForceScrollBar(bar_);
    EXPECT_EQ(bar_->Position(), 400);
    bar_->SetEnabled(false);
    ForceSetScrollBar(bar_, 10);
    bar_->SetPosition(480);
    ForceScrollBar(bar_);
    EXPECT_EQ(bar_->Position(), 480) << "a disabled bar is left alone";
    ForceScrollBar(nullptr);
}

TEST(ColorChooser, OkWritesTheColourBackAndCustomColoursStay) {
    // Red is in the lowest byte: 0x112233 means red 0x33, green 0x22 and blue 0x11. The top byte
    // 0xAB is ignored on the way in and comes back as 0.
    uint32_t colour = 0xAB112233;
    QColor shown;
    testing_qt::OnNextModal<QColorDialog>([&](QColorDialog* dialog) {
        shown = dialog->currentColor();
        // Changed while the dialog is open, as a user would do, so that the call can pick it up
        // when the dialog ends.
        QColorDialog::setCustomColor(3, QColor(10, 20, 30));
        dialog->setCurrentColor(QColor(0x44, 0x55, 0x66));
        dialog->accept();
    });
    ASSERT_TRUE(ColorDialog(nullptr, 0, &colour));
    EXPECT_EQ(shown, QColor(0x33, 0x22, 0x11)) << "starts from the low 24 bits";
    EXPECT_EQ(colour, 0x00665544u);

    // Someone else's use of Qt's chooser does not change the program's custom colours.
    QColorDialog::setCustomColor(3, Qt::white);
    QColor offered;
    testing_qt::OnNextModal<QColorDialog>([&](QColorDialog* dialog) {
        // Qt keeps one set of custom colours for the whole application. Slot 3 was just made
        // white, so the program's own colour must have been put back before the dialog opened.
        offered = QColorDialog::customColor(3);
        dialog->reject();
    });
    EXPECT_FALSE(ColorDialog(nullptr, 0, &colour));
    EXPECT_EQ(colour, 0x00665544u) << "cancel leaves the colour alone";
    EXPECT_EQ(offered, QColor(10, 20, 30));
    // No action is queued for this call: without a colour to write to it has to return false
    // without opening a dialog.
    EXPECT_FALSE(ColorDialog(nullptr, 0, nullptr));
}

TEST(Displays, ListFollowsTheScreens) {
    CDisplayList list;
    EXPECT_EQ(list.Num(), 0);
    // Holds only until the list is filled; from then on a point must lie on one of the displays.
    EXPECT_TRUE(list.IsInsideDisplay(-100000, 5)) << "an empty list holds every point";
    ASSERT_TRUE(list.ListUpDisplay());
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(list.Num(), static_cast<int>(screens.size()));
    ASSERT_GE(list.Num(), 1);
    const QRect g = screens.front()->geometry();
    EXPECT_EQ(list.Rect(0), NRECT(g.x(), g.y(), g.width(), g.height()));
    EXPECT_EQ(list.Device(0), nullptr);
    EXPECT_TRUE(list.IsInsideDisplay(g.x(), g.y()));
    int right = INT_MIN;
    for (int i = 0; i < list.Num(); ++i) right = std::max(right, list.Rect(i).x + list.Rect(i).w);
    // right is the largest x + w of all displays. The right edge is exclusive, so a display from 0
    // with width 1920 ends at 1919 and this point is outside them all.
    EXPECT_FALSE(list.IsInsideDisplay(right, g.y()));
    // An index past the end or below 0 gives a null rectangle.
    EXPECT_TRUE(list.Rect(list.Num()).IsNull());
    EXPECT_TRUE(list.Rect(-1).IsNull());
    list.ListUpDisplay();
    EXPECT_EQ(list.Num(), static_cast<int>(screens.size())) << "listing again starts afresh";
}

// The modifiers matter for keypad keys: 1 is 0x31 on the main block but 0x61 with KeypadModifier,
// and the asterisk is 0x6A there. Elsewhere a shifted character gives the code of its physical key
// on a Japanese layout, so the asterisk shares 0xBA with the colon and the exclamation mark gives
// 0x31. Keys without a code give 0.
TEST(KeyMap, QtKeysToVirtualKeys) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        uint16_t vk;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41},       {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_0, Qt::NoModifier, 0x30},       {Qt::Key_1, Qt::KeypadModifier, 0x61},
        {Qt::Key_9, Qt::KeypadModifier, 0x69},  {Qt::Key_F1, Qt::NoModifier, 0x70},
        {Qt::Key_F12, Qt::NoModifier, 0x7B},     {Qt::Key_Space, Qt::NoModifier, 0x20},
        {Qt::Key_Shift, Qt::NoModifier, 0x10},   {Qt::Key_Control, Qt::NoModifier, 0x11},
        {Qt::Key_Alt, Qt::NoModifier, 0x12},     {Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {Qt::Key_PageUp, Qt::NoModifier, 0x21},  {Qt::Key_Left, Qt::NoModifier, 0x25},
        {Qt::Key_Return, Qt::NoModifier, 0x0D},  {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Escape, Qt::NoModifier, 0x1B},  {Qt::Key_Colon, Qt::NoModifier, 0xBA},
        {Qt::Key_Asterisk, Qt::ShiftModifier, 0xBA}, {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
        {Qt::Key_Plus, Qt::ShiftModifier, 0xBB}, {Qt::Key_Semicolon, Qt::NoModifier, 0xBB},
        {Qt::Key_Minus, Qt::NoModifier, 0xBD},   {Qt::Key_At, Qt::NoModifier, 0xC0},
        {Qt::Key_BracketLeft, Qt::NoModifier, 0xDB}, {Qt::Key_yen, Qt::NoModifier, 0xDC},
        {Qt::Key_Backslash, Qt::NoModifier, 0xDC}, {Qt::Key_BracketRight, Qt::NoModifier, 0xDD},
        {Qt::Key_AsciiCircum, Qt::NoModifier, 0xDE}, {Qt::Key_Underscore, Qt::ShiftModifier, 0xE2},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0x31}, {Qt::Key_unknown, Qt::NoModifier, 0},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.key, c.modifiers), c.vk) << std::hex << c.key;
}

}  // namespace
}  // namespace vuvo
