// TSpeedButton: a flat button that never takes the focus, so the keys stay with the window. Its Hint
// shows as a tool tip. A click fires OnClick.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner);

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);

private:
    UnicodeString caption_;
    bool flat_ = false;
};

}  // namespace vuvo
