// The Filter menu's cloud and sand fills of the active layer: octave value noise between the background
// and the foreground colour, through the selection, one undo step "Filter (Cloud)". Each run takes a new
// seed from the clock.
#pragma once

namespace vuvo {

enum TCloudKind : int { kCloudFill = 0, kSandFill = 1 };

// Areas of this many pixels or more ask first.
inline constexpr long long kCloudLargeArea = 0x400000;

// Kind 0 cloud, 1 sand. Only 32-bit and 8-bit layers are filled; nothing while the edit lock is held.
void FilterCloudExecute(int kind);

}  // namespace vuvo
