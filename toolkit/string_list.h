// TStrings: the list of texts behind a combo box's Items (and later a list box's and a memo's lines).
#pragma once

#include "toolkit/types.h"

namespace vuvo {

class TStrings {
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    // The empty text outside 0 .. Count() - 1.
    virtual UnicodeString Strings(int index) const = 0;
    // Appends and answers the new item's index.
    virtual int Add(const UnicodeString& text) = 0;
    virtual void Clear() = 0;
    // Does nothing outside 0 .. Count() - 1.
    virtual void Delete(int index) = 0;
    // The first item equal to text ignoring ASCII case; -1 when none.
    int IndexOf(const UnicodeString& text) const;
};

}  // namespace vuvo
