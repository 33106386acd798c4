// TEdit: a one-line text field. Setting Text to a new value fires OnChange, as typing does; setting the
// same text writes nothing and fires nothing. NumbersOnly keeps typing to digits (code may still set any
// text).
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);

    UnicodeString Text() const;
    void SetText(const UnicodeString& text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool NumbersOnly() const { return numbersOnly_; }
    void SetNumbersOnly(bool numbersOnly);
    void SelectAll();

    TNotifyEvent OnChange;

private:
    bool readOnly_ = false;
    bool numbersOnly_ = false;
};

}  // namespace vuvo
