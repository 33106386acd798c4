// TButtonControl: what check boxes and radio buttons share, a caption beside a mark that is on or off.
// Setting Checked to the value it has fires nothing.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TButtonControl : public TWinControl {
public:
    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool Checked() const;
    void SetChecked(bool checked);

protected:
    explicit TButtonControl(TComponent* owner) : TWinControl(owner) {}

private:
    UnicodeString caption_;
};

}  // namespace vuvo
