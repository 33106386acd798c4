// TPanel: a raised container for other controls, with an optional caption in its middle. Disabling or
// hiding it disables or hides what it holds on screen, while their own flags stay as they were set.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);

private:
    UnicodeString caption_;
};

}  // namespace vuvo
