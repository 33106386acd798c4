// One group of the brush list. A brush belongs to group g when its group index equals g, the group's
// position in the list; -1 means no group.
#pragma once

#include <string>

namespace vuvo {

struct CBrushListGroup {
    std::u16string name;
    bool expand = true;  // the group is open in the list

    friend bool operator==(const CBrushListGroup&, const CBrushListGroup&) = default;
};

}  // namespace vuvo
