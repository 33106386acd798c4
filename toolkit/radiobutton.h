// TRadioButton: one choice of a group, the radio buttons that share a parent. Checking one, by code or
// by a click, clears the others of the group first and then fires its OnClick once; setting the value
// it already has, or clicking the checked one, fires nothing. Code may also clear the checked one,
// leaving none checked. A click fires OnClick, then OnMouseUp.
#pragma once

#include "toolkit/button_control.h"

namespace vuvo {

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* owner);
};

}  // namespace vuvo
