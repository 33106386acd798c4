// TMemo: text of several lines, without word wrap. Setting Text or changing Lines fires OnChange when the
// text changes, as typing does; a change that leaves the text as it was fires nothing.
#pragma once

#include <memory>

#include "toolkit/control.h"
#include "toolkit/string_list.h"

namespace vuvo {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    // The lines: the text split at line breaks; a final break adds no empty line. Changing the lines
    // ends every line with a break.
    TStrings* Lines() { return lines_.get(); }
    UnicodeString Text() const;
    void SetText(const UnicodeString& text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    // The face the text shows in; its size stays. A face that is not installed falls back as Qt chooses,
    // but the name asked for is kept.
    UnicodeString FontName() const;
    void SetFontName(const UnicodeString& family);

    TNotifyEvent OnChange;

private:
    std::unique_ptr<TStrings> lines_;
    bool readOnly_ = false;
    TScrollStyle scrollBars_ = ssNone;
};

}  // namespace vuvo
