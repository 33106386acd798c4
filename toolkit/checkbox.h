// TCheckBox: a caption with a check mark. Checked changing, by code or by the user, fires OnClick;
// setting the value it already has fires nothing. A click fires OnClick, then OnMouseUp.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool Checked() const;
    void SetChecked(bool checked);

private:
    UnicodeString caption_;
};

}  // namespace vuvo
