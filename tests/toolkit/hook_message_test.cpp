// Message hooks: the wheel and keys of a hooked control reach its form by mask; either side may go first.
#include "toolkit/hook_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/qt_input.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {
namespace {

using Log = std::vector<std::string>;

class Hook : public testing::Test {
protected:
    void SetUp() override {
        edit_ = new TEdit(&form_);
        edit_->SetParent(&form_);
        form_.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
            log_.push_back("form down " + std::to_string(key));
        };
        form_.OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) {
            log_.push_back("form up " + std::to_string(key));
        };
        form_.OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool& handled) {
            log_.push_back("form wheel down");
            handled = true;
        };
        edit_->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
            log_.push_back("edit down " + std::to_string(key));
        };
        edit_->OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) {
            log_.push_back("edit up " + std::to_string(key));
        };
        edit_->OnMouseWheel = [this](TObject*, TShiftState, int, TPoint, bool&) { log_.push_back("edit wheel"); };
    }

    // A key press and release and one wheel notch towards the user, all on the edit.
    Log Exercise() {
        log_.clear();
        QWidget* target = WidgetOf(*edit_);
        testing_qt::PressKey(target, Qt::Key_B, "b");
        testing_qt::SendWheel(target, -120);
        return log_;
    }

    TForm form_{nullptr};
    TEdit* edit_ = nullptr;
    Log log_;
};

TEST_F(Hook, MaskChoosesWhatTheFormGets) {
    CHookMessage hook;
    EXPECT_EQ(hook.Mask(), 0);
    EXPECT_EQ(hook.Form(), nullptr);
    EXPECT_EQ(Exercise(), (Log{"edit down 66", "edit up 66"})) << "the edit's own wheel is Qt's";
    hook.Set(&form_, edit_, 1);
    EXPECT_EQ(Exercise(), (Log{"edit down 66", "edit up 66", "form wheel down"}));
    hook.SetMask(6);
    EXPECT_EQ(Exercise(), (Log{"form down 66", "form up 66"}));
    hook.SetMask(7);
    EXPECT_EQ(Exercise(), (Log{"form down 66", "form up 66", "form wheel down"}));
    EXPECT_EQ(edit_->Text(), u"bb") << "diverted keys never reach the edit";
}

TEST_F(Hook, WheelCountsWholeNotches) {
    CHookMessage hook;
    hook.Set(&form_, edit_, 1);
    int ups = 0;
    form_.OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool&) { ++ups; };
    QWidget* target = WidgetOf(*edit_);
    for (int i = 0; i < 5; ++i) testing_qt::SendWheel(target, 40);
    EXPECT_EQ(ups, 1);
    testing_qt::SendWheel(target, 240);
    EXPECT_EQ(ups, 3);
}

TEST_F(Hook, DestroyingTheHookGivesTheMessagesBack) {
    {
        CHookMessage hook;
        hook.Set(&form_, edit_, 7);
        EXPECT_EQ(hook.Form(), &form_);
    }
    EXPECT_EQ(Exercise(), (Log{"edit down 66", "edit up 66"}));
}

TEST_F(Hook, ALaterHookOnTheControlReplacesTheFirst) {
    CHookMessage first, second;
    first.Set(&form_, edit_, 2);
    second.Set(&form_, edit_, 4);
    EXPECT_EQ(Exercise(), (Log{"edit down 66", "form up 66"}));
}

TEST_F(Hook, ControlOrFormMayGoFirst) {
    CHookMessage hook;
    hook.Set(&form_, edit_, 7);
    delete edit_;
    edit_ = nullptr;
    hook.SetMask(7);  // a hook without its control does nothing, and is destroyed cleanly below

    auto* other = new TForm(nullptr);
    auto* combo = new TComboBox(&form_);
    combo->SetParent(&form_);
    CHookMessage toOther;
    toOther.Set(other, combo, 7);
    delete other;
    EXPECT_EQ(toOther.Form(), nullptr);
    combo->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { log_.push_back("combo down"); };
    testing_qt::SendKey(WidgetOf(*combo), QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(log_, (Log{"combo down"})) << "with its form gone the control keeps its keys";
}

// Qt deletes a tool window's widgets with its owner's window, before the form and its controls go: the hook
// destroyed in between must still unhook the control, whose own destructor would otherwise call the dead hook.
TEST_F(Hook, AControlWhoseWidgetDiedFirstForgetsADestroyedHook) {
    auto* combo = new TComboBox(&form_);
    combo->SetParent(&form_);
    {
        CHookMessage hook;
        hook.Set(&form_, combo, 7);
        delete WidgetOf(*combo);
    }
    EXPECT_EQ(ImplOf(*combo).hook, nullptr);
    CHookMessage first, second;
    auto* edit = new TEdit(&form_);
    edit->SetParent(&form_);
    first.Set(&form_, edit, 7);
    second.Set(&form_, edit, 7);
    delete edit;
    EXPECT_EQ(ImplOf(*combo).hook, nullptr);
    first.SetMask(7);  // the replaced hook forgot the control, so its own end below touches nothing
    delete combo;
}

}  // namespace
}  // namespace vuvo
