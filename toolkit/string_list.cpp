/*
 * Searches from index 0 upwards with SameName, so among equal items the lowest index wins.
 */
#include "toolkit/string_list.h"

#include "toolkit/component.h"

namespace vuvo {

int TStrings::IndexOf(const UnicodeString& text) const {
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (SameName(Strings(i), text)) return i;
    }
    return -1;
}

}  // namespace vuvo
