// TCheckBox: a caption with a check mark. Checked changing, by code or by the user, fires OnClick;
// setting the value it already has fires nothing. A click fires OnClick, then OnMouseUp.
#pragma once

#include "toolkit/button_control.h"

namespace vuvo {

class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* owner);
};

}  // namespace vuvo
