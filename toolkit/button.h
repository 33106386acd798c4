// TBitBtn: a push button with a kind. bkOK is the form's default button (Enter presses it) with the result
// mrOk; bkCancel is its Cancel button (Esc presses it) with mrCancel. A click, by mouse or key, first
// sets the form's ModalResult to the button's, then runs OnClick; a modal form closes after the handler.
// A disabled or hidden button is never pressed.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TForm;

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TWinControl {
public:
    explicit TBitBtn(TComponent* owner);

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    TBitBtnKind Kind() const { return kind_; }
    // Sets Default, Cancel and ModalResult as the kind has them, and the caption when there is none.
    void SetKind(TBitBtnKind kind);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }

    // What a press does: the form's ModalResult, then OnClick.
    void Click();
    // Enabled and shown, with every container it sits in.
    bool CanPress() const;

private:
    UnicodeString caption_;
    TBitBtnKind kind_ = bkCustom;
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

// The button Enter (the default one) or Esc (the Cancel one) presses in the form; null when none can.
TBitBtn* FindDialogButton(const TForm& form, bool defaultButton);

}  // namespace vuvo
