// The opacity slider of the object dialogs, hosted in its own paint box.
#pragma once

#include <functional>

namespace vuvo {

class CMultiTrackBar;
class TPaintBox;

// Lays the slider over the whole box at 0-255, showing 255, and routes the box's mouse and paint to it: the
// box's coordinates are the slider's. view redraws after every step and paint; released follows the release.
void HostOpacityBar(CMultiTrackBar& bar, TPaintBox& box, std::function<void()> view, std::function<void()> released);

}  // namespace vuvo
