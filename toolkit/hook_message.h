// CHookMessage: diverts a control's mouse wheel (mask bit 1), key-downs (2) and key-ups (4) to its form,
// which handles them as its own (OnKeyDown, OnKeyUp, OnMouseWheel...), so tool shortcuts and the wheel keep
// working while a combo box or a button has the focus. Every other message reaches the control as before.
//
// A control carries at most one hook; setting another on it replaces the first. Either side may go first:
// a hook whose control is deleted does nothing more, and a control whose hook is deleted gets its messages
// back.
#pragma once

#include <memory>

namespace vuvo {
class TForm;
class TWinControl;
}  // namespace vuvo

class CHookMessage {
public:
    CHookMessage();
    ~CHookMessage();
    CHookMessage(const CHookMessage&) = delete;
    CHookMessage& operator=(const CHookMessage&) = delete;

    void Set(vuvo::TForm* form, vuvo::TWinControl* control, int mask);
    void SetMask(int mask) { mask_ = mask; }
    int Mask() const { return mask_; }
    // The form that receives the diverted messages; null when none is set or it is gone.
    vuvo::TForm* Form() const;

private:
    struct Guards;
    void Detach();

    vuvo::TForm* form_ = nullptr;
    vuvo::TWinControl* control_ = nullptr;
    int mask_ = 0;
    std::unique_ptr<Guards> guards_;
};
