#include "toolkit/hook_message.h"

#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"

// Tells whether the form's window still exists. The control needs no guard: a hook and its control know each
// other (the control's destructor clears its hook, a later hook unhooks the earlier), and a control's widget
// may die before the control itself when Qt deletes a parent window first.
struct CHookMessage::Guards {
    QPointer<QWidget> form;
};

CHookMessage::CHookMessage() : guards_(std::make_unique<Guards>()) {}

CHookMessage::~CHookMessage() { Detach(); }

void CHookMessage::Detach() {
    if (control_) {
        vuvo::ControlImpl& impl = vuvo::ImplOf(*control_);
        if (impl.hook == this) impl.hook = nullptr;
    }
    control_ = nullptr;
    form_ = nullptr;
    guards_->form = nullptr;
}

void CHookMessage::Set(vuvo::TForm* form, vuvo::TWinControl* control, int mask) {
    Detach();
    form_ = form;
    control_ = control;
    mask_ = mask;
    guards_->form = form ? vuvo::WidgetOf(*form) : nullptr;
    if (!control_) return;
    CHookMessage*& hook = vuvo::ImplOf(*control_).hook;
    if (hook && hook != this) hook->control_ = nullptr;  // the earlier hook no longer knows this control
    hook = this;
}

vuvo::TForm* CHookMessage::Form() const { return guards_->form ? form_ : nullptr; }
