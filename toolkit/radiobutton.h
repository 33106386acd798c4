// TRadioButton: one choice of a group, the radio buttons that share a parent. Checking one, by code or
// by a click, clears the others of the group first and then fires its OnClick once; setting the value
// it already has, or clicking the checked one, fires nothing. Code may also clear the checked one,
// leaving none checked. A click fires OnClick, then OnMouseUp.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool Checked() const;
    void SetChecked(bool checked);

private:
    UnicodeString caption_;
};

}  // namespace vuvo
