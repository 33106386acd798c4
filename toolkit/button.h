// TButton: a push button. A click, by mouse or key, first sets the form's ModalResult to the button's,
// then runs OnClick; a modal form closes after the handler. Enter presses the focused button, or else the
// form's Default one; Esc presses its Cancel one. A disabled or hidden button is never pressed.
// TBitBtn: a button with a kind: bkOK is the default button with mrOk, bkCancel the Cancel button with
// mrCancel.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TForm;

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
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
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner) : TButton(owner) {}

    TBitBtnKind Kind() const { return kind_; }
    // Sets Default, Cancel and ModalResult as the kind has them, and the caption when there is none.
    void SetKind(TBitBtnKind kind);

private:
    TBitBtnKind kind_ = bkCustom;
};

// The button Enter (the default one) or Esc (the Cancel one) presses in the form; null when none can.
TButton* FindDialogButton(const TForm& form, bool defaultButton);

}  // namespace vuvo
