#include "toolkit/hook_message.h"

#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"

// The widgets live exactly as long as their controls, so these tell whether form and control still exist.
struct CHookMessage::Guards {
    QPointer<QWidget> form;
    QPointer<QWidget> control;
};

CHookMessage::CHookMessage() : guards_(std::make_unique<Guards>()) {}

CHookMessage::~CHookMessage() { Detach(); }

void CHookMessage::Detach() {
    if (control_ && guards_->control) {
        vuvo::ControlImpl& impl = vuvo::ImplOf(*control_);
        if (impl.hook == this) impl.hook = nullptr;
    }
    control_ = nullptr;
    form_ = nullptr;
    guards_->control = nullptr;
    guards_->form = nullptr;
}

void CHookMessage::Set(vuvo::TForm* form, vuvo::TWinControl* control, int mask) {
    Detach();
    form_ = form;
    control_ = control;
    mask_ = mask;
    guards_->form = form ? vuvo::WidgetOf(*form) : nullptr;
    guards_->control = control ? vuvo::WidgetOf(*control) : nullptr;
    if (control_ && guards_->control) vuvo::ImplOf(*control_).hook = this;
}

vuvo::TForm* CHookMessage::Form() const { return guards_->form ? form_ : nullptr; }
