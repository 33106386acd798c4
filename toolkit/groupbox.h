// TGroupBox: a captioned frame around other controls. Disabling it disables what it holds on screen; their
// own Enabled flags stay as they were set.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);

private:
    UnicodeString caption_;
};

}  // namespace vuvo
