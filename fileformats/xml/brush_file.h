// The brush list file ("brush.xml"): the brushes with their groups and the selected index.
//
//   <BrushList active="3">
//     <Version ver="1"/>
//     <Group name="Pens" expand="true"/>
//     <Brush type="pen" name="Pen" group="-1" R="15" alpha="1" ... option0="50" file=""/>
//   </BrushList>
//
// Each brush is read as: a default record, the setter of its type, the attributes, the script's own
// parameter check for script brushes, the upgrade of unversioned parameter orders, then every value forced
// into its range. A brush list is outside input: counts are capped and file names checked.
#pragma once

#include <string>
#include <vector>

#include "engine/brush_info/brush_info.h"
#include "engine/brush_info/brush_list_group.h"
#include "platform/service_slot.h"

namespace vuvo {

inline constexpr size_t kBrushListMaxBrushes = 10000;
inline constexpr size_t kBrushListMaxGroups = 1000;

// Replaces both lists and the active index. False, everything unchanged, when the file is missing,
// unreadable, has no root "BrushList" or holds no "Brush".
bool OpenBrush(const std::u16string& path, std::vector<CBrushInfo>& brushes, std::vector<CBrushListGroup>& groups,
               int* active);
bool SaveBrush(const std::u16string& path, const std::vector<CBrushInfo>& brushes,
               const std::vector<CBrushListGroup>& groups, int active);

// The script host's check of a script brush's parameters (it learns their count and ranges from the
// script). The brush engine installs it; until then script brushes keep the values read.
class BrushScriptParams {
public:
    virtual ~BrushScriptParams() = default;
    virtual void Check(CBrushInfo* brush, bool reset) = 0;
};
class KeptBrushScriptParams final : public BrushScriptParams {
public:
    void Check(CBrushInfo*, bool) override {}
};
using BrushScriptParamsSlot = ServiceSlot<BrushScriptParams, KeptBrushScriptParams>;

}  // namespace vuvo
