// The standard controls: which handlers a change by code or by the user fires, and what the widgets show.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <string>
#include <vector>

#include "tests/toolkit/qt_input.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/scrollbar.h"

namespace vuvo {
namespace {

using Log = std::vector<std::string>;

// Gives each test its own form and an empty log. Handlers append to log_, and comparing the whole
// log checks the order of the events as well as the absence of extra ones.
class Controls : public testing::Test {
protected:
    // Ties the control to the form twice: the constructor argument makes the form its owner, which
    // lists it among the components, and SetParent makes the form the window it sits in. The two
    // links are independent, as ControlsGoWithTheWindowTheySitIn shows.
    template <class T>
    T* Add() {
        auto* control = new T(&form_);
        control->SetParent(&form_);
        return control;
    }

    TForm form_{nullptr};
    Log log_;
};

TEST_F(Controls, ComponentsAreNamedOwnedAndFoundIgnoringCase) {
    auto* edit = Add<TEdit>();
    edit->SetName(u"EditWidth");
    auto* label = Add<TLabel>();
    label->SetName(u"LabelWidth");
    EXPECT_EQ(form_.ComponentCount(), 2);
    EXPECT_EQ(form_.FindComponent(u"editwidth"), edit);
    EXPECT_EQ(form_.FindComponent(u"LABELWIDTH"), label);
    // A lookup needs the whole name: Edit is merely the start of EditWidth and finds nothing. An
    // empty name finds nothing either.
    EXPECT_EQ(form_.FindComponent(u"Edit"), nullptr);
    EXPECT_EQ(form_.FindComponent(u""), nullptr);
    EXPECT_EQ(WidgetOf(*edit)->objectName(), "EditWidth");
    EXPECT_EQ(WidgetOf(*edit)->parentWidget(), WidgetOf(form_));
    // Deleting a component takes it off its owner's list, so the count drops from 2 to 1 and index
    // 1 now lies past the end, which reads as null.
    delete label;
    EXPECT_EQ(form_.ComponentCount(), 1);
    EXPECT_EQ(form_.Components(0), edit);
    EXPECT_EQ(form_.Components(1), nullptr);
}

TEST_F(Controls, VisibleAndEnabledReadBackTheControlsOwnFlags) {
    auto* edit = Add<TEdit>();
    EXPECT_TRUE(edit->Visible());
    EXPECT_FALSE(WidgetOf(*edit)->isVisible()) << "the form is hidden";
    form_.SetEnabled(false);
    // Disabling the form leaves the edit's own flag true. Enabled and Visible report what was set
    // on the control, not the state it inherits.
    EXPECT_TRUE(edit->Enabled());
    // Hidden while the form is still hidden, so the later Show must not bring the edit up with the
    // form.
    edit->SetVisible(false);
    form_.Show();
    EXPECT_FALSE(WidgetOf(*edit)->isVisible());
    edit->SetVisible(true);
    EXPECT_TRUE(WidgetOf(*edit)->isVisible());
}

// Setting 30 twice logs once, since the second call changes nothing. 500 is cut to the default
// maximum 100, and SetMax(50) then pulls the position to 50. SetParams takes position, minimum and
// maximum, and setting the three together logs one change, to 10.
TEST_F(Controls, ScrollBarCodeChangesFireOnChangeOnly) {
    auto* bar = Add<TScrollBar>();
    bar->OnChange = [&](TObject*) { log_.push_back("change " + std::to_string(bar->Position())); };
    bar->OnScroll = [&](TObject*, TScrollCode, int&) { log_.push_back("scroll"); };
    bar->SetPosition(30);
    bar->SetPosition(30);
    bar->SetPosition(500);  // kept inside Min .. Max
    bar->SetMax(50);        // moves the position along
    bar->SetParams(10, 0, 200);
    EXPECT_EQ(log_, (Log{"change 30", "change 100", "change 50", "change 10"}));
}

TEST_F(Controls, ScrollBarPageLimitsTheThumbButNotThePosition) {
    auto* bar = Add<TScrollBar>();
    auto* qt = static_cast<QScrollBar*>(WidgetOf(*bar));
    bar->SetParams(0, 0, 100);
    bar->SetPageSize(10);
    // The widget's maximum is Max - page size + 1, here 100 - 10 + 1 = 91, so that the page at the
    // end of its travel still covers the last position.
    EXPECT_EQ(qt->maximum(), 91);
    EXPECT_EQ(qt->pageStep(), 10);
    bar->SetPosition(95);
    // The control keeps its own position, 95, while the widget stops at 91. With the page size
    // back at 0 the widget's limit returns to 100 and it moves to the kept 95.
    EXPECT_EQ(bar->Position(), 95);
    EXPECT_EQ(qt->value(), 91);
    bar->SetPageSize(0);
    EXPECT_EQ(qt->maximum(), 100);
    EXPECT_EQ(qt->value(), 95);
}

TEST_F(Controls, ScrollBarUserActionsScrollThenChange) {
    auto* bar = Add<TScrollBar>();
    auto* qt = static_cast<QScrollBar*>(WidgetOf(*bar));
    bar->SetParams(0, 0, 1000);
    bar->SetPageSize(100);
    bar->SetSmallChange(10);
    bar->SetLargeChange(32);
    // The position comes by reference, so the handler can replace it before it takes effect.
    // OnChange runs afterwards and sees the replaced value.
    bar->OnScroll = [&](TObject*, TScrollCode code, int& pos) {
        log_.push_back("scroll " + std::to_string(code) + " " + std::to_string(pos));
        if (code == scBottom) pos = 850;
    };
    bar->OnChange = [&](TObject*) { log_.push_back("change " + std::to_string(bar->Position())); };
    // triggerAction makes the widget act as if the user had moved it. The steps go 0 + 10 = 10,
    // then 10 + 32 = 42, then to the end at 1000 - 100 + 1 = 901, which the handler turns into
    // 850.
    qt->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    qt->triggerAction(QAbstractSlider::SliderPageStepAdd);
    qt->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(log_, (Log{"scroll 1 10", "change 10", "scroll 3 42", "change 42", "scroll 7 901", "change 850"}));
    EXPECT_EQ(qt->value(), 850);
    EXPECT_EQ(bar->Position(), 850);
}

TEST_F(Controls, EditFiresOnChangeForNewTextFromCodeOrTyping) {
    auto* edit = Add<TEdit>();
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    // The first call fires OnChange; the second sets the same text and stays silent.
    edit->SetText(u"12");
    edit->SetText(u"12");
    EXPECT_EQ(changes, 1);
    edit->SetNumbersOnly(true);
    QWidget* target = WidgetOf(*edit);
    // The digit extends 12 to 123 and fires the second change. The letter is dropped while
    // NumbersOnly is on, and a dropped key fires nothing.
    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(edit->Text(), u"123");
    EXPECT_EQ(changes, 2);
    edit->SetText(u"x");
    EXPECT_EQ(edit->Text(), u"x") << "code may set any text";
}

// The first half drives the combo by code and expects an empty log; the second half drives it by
// key presses, which do fire handlers.
TEST_F(Controls, ComboBoxCodeIsSilentUserChoiceFiresSelectOrChange) {
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->OnClick = [&](TObject*) { log_.push_back("click"); };
    combo->OnChange = [&](TObject*) { log_.push_back("change"); };
    for (const char16_t* unit : {u"pixel", u"cm", u"inch", u"%"}) combo->Items()->Add(unit);
    combo->SetItemIndex(2);
    combo->SetText(u"CM");
    // The four items have indexes 0 to 3, so 9 is out of range and leaves nothing selected.
    combo->SetItemIndex(9);
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetItemIndex(0);
    EXPECT_TRUE(log_.empty());

    QWidget* target = WidgetOf(*combo);
    // Moves the choice from index 0 to 1. No OnSelect is set yet, so OnClick is followed by
    // OnChange.
    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), u"cm");
    // Once OnSelect is set it takes the place of OnChange: the next key logs click and select,
    // with no change.
    combo->OnSelect = [&](TObject*) { log_.push_back("select"); };
    testing_qt::SendKey(target, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(log_, (Log{"click", "change", "click", "select"}));
    EXPECT_EQ(combo->Items()->IndexOf(u"INCH"), 2);
    // Emptying the list drops the selection to -1 without firing a handler, so the log stays at
    // four entries.
    combo->Items()->Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(log_.size(), 4u);
}

TEST_F(Controls, EditableComboBoxFiresOnChangeForTypingOnly) {
    auto* combo = Add<TComboBox>();
    combo->Items()->Add(u"10");
    // Logs the length of the text, which tells the sources apart: the 5 set by code would give
    // change 1, the typed 50 gives change 2.
    combo->OnChange = [&](TObject*) { log_.push_back("change " + std::to_string(combo->Text().size())); };
    combo->SetText(u"5");
    // Typing goes to the line edit inside the combo, so the key is sent there. It is null when a
    // combo is not editable, hence the assertion.
    auto* line = static_cast<QComboBox*>(WidgetOf(*combo))->lineEdit();
    ASSERT_NE(line, nullptr);
    testing_qt::SendKey(line, QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
    EXPECT_EQ(combo->Text(), u"50");
    EXPECT_EQ(log_, (Log{"change 2"}));
}

TEST_F(Controls, LabelShowsItsCaptionAndTakesClicks) {
    auto* label = Add<TLabel>();
    // A single & marks the shortcut letter and is not shown, while && stands for one visible &.
    label->SetCaption(u"&Width && height");
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(*label))->text(), "Width & height");
    EXPECT_GT(label->Width(), 0) << "auto size";
    label->OnClick = [&](TObject*) { log_.push_back("label click"); };
    // Logs presses that reach the form. The enabled label keeps its click to itself, so this
    // handler stays silent until the form is clicked at a point outside the label.
    form_.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log_.push_back("form down"); };
    form_.Show();
    testing_qt::Click(WidgetOf(*label));
    EXPECT_EQ(log_, (Log{"label click"}));
    testing_qt::Click(WidgetOf(form_), QPoint(300, 200));
    EXPECT_EQ(log_, (Log{"label click", "form down"}));
    // A disabled label lets the form have the press.
    label->SetEnabled(false);
    testing_qt::Click(WidgetOf(*label));
    EXPECT_EQ(log_, (Log{"label click", "form down", "form down"}));
}

// Owner and parent differ for the edit: form_ owns it, while other shows it. Destroying the parent
// must destroy the edit and also take it off the owner's list.
TEST_F(Controls, ControlsGoWithTheWindowTheySitIn) {
    auto* other = new TForm(nullptr);
    auto* edit = new TEdit(&form_);  // owned here, shown in the other form
    edit->SetParent(other);
    auto* label = Add<TLabel>();
    EXPECT_EQ(other->ControlCount(), 1);
    EXPECT_EQ(form_.ControlCount(), 1);
    EXPECT_EQ(form_.Controls(0), label);
    // The handle and a guarded pointer are taken before the delete, because edit dangles
    // afterwards. QPointer turns null by itself when its widget is destroyed.
    HWND handle = edit->Handle();
    QPointer<QWidget> widget = WidgetOf(*edit);
    delete other;
    EXPECT_EQ(FindControl(handle), nullptr);
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(form_.ComponentCount(), 1) << "the edit left its owner's list";
    // Without a parent the label leaves the form's controls and is not visible, but the object
    // lives on and can still be queried.
    label->SetParent(nullptr);
    EXPECT_EQ(form_.ControlCount(), 0);
    EXPECT_FALSE(WidgetOf(*label)->isVisible());
}

// Qt sends a double click event in place of the second press. The form answers it with OnDblClick
// and then OnMouseDown carrying ssDouble. On the first release OnClick comes before OnMouseUp.
TEST_F(Controls, MouseProtocolOfADoubleClick) {
    form_.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        log_.push_back("down " + std::to_string(b) + (s.Contains(ssDouble) ? " double" : "") + " " +
                       std::to_string(x) + "," + std::to_string(y));
    };
    form_.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log_.push_back("up"); };
    form_.OnClick = [&](TObject*) { log_.push_back("click"); };
    form_.OnDblClick = [&](TObject*) { log_.push_back("dblclick"); };
    QWidget* w = WidgetOf(form_);
    const QPoint at(7, 9);
    testing_qt::SendMouse(w, QEvent::MouseButtonPress, at);
    testing_qt::SendMouse(w, QEvent::MouseButtonRelease, at);
    testing_qt::SendMouse(w, QEvent::MouseButtonDblClick, at);
    testing_qt::SendMouse(w, QEvent::MouseButtonRelease, at);
    // A right press straight after the double click must come as button 1 without the double mark,
    // so the mark does not stick.
    testing_qt::SendMouse(w, QEvent::MouseButtonPress, at, Qt::RightButton);
    // The release after a double click is no click of its own.
    EXPECT_EQ(log_, (Log{"down 0 7,9", "click", "up", "dblclick", "down 0 double 7,9", "up", "down 1 7,9"}));
}

}  // namespace
}  // namespace vuvo
