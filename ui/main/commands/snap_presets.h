// The document's snap presets: saved states of the shared brush snap, at most ten, most recently saved or
// used first. The list lives in the document (the native file keeps it); loading a preset changes the
// snap of every document, since the rulers are shared.
#pragma once

#include <string>
#include <vector>

#include "engine/snap/align.h"

namespace vuvo {

class TMainForm;

inline constexpr int kMaxSnapPresets = 10;

// Puts the preset in front; an eleventh entry drops the oldest.
void SnapPresetInsert(std::vector<CSnapData>& list, const CSnapData& preset);
// The preset at index moves to the front and its copy is answered; false for an index outside the list.
bool SnapPresetUse(std::vector<CSnapData>& list, int index, CSnapData* used);
// The Snap menu caption of preset number index: "&1 Parallel : name" .. "&0 ...".
std::u16string SnapPresetCaption(int index, const CSnapData& preset);

// The name dialog, then the brush snap saved in front of the active document's list.
void SaveSnap(TMainForm& form);
// Preset index of the active document back into the shared rulers.
void LoadSnap(TMainForm& form, int index);
// The Snap menu's ten preset items from the active document's list.
void ShowSnapPresetItems(TMainForm& form);

}  // namespace vuvo
