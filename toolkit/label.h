// TLabel: a caption on a form. "&" marks an accelerator and is not shown ("&&" shows one "&"). With
// AutoSize (the default) the label takes the size of its caption. A label takes the mouse presses on it,
// so they never reach the form below; a hidden or disabled one lets the form have them.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);

private:
    void FitSize();

    UnicodeString caption_;
    bool autoSize_ = true;
    TColor fontColor_ = clWindowText;
};

// The text shown for a caption with "&" accelerator marks.
UnicodeString StripAccelerator(const UnicodeString& caption);

}  // namespace vuvo
