// The command-line tour: exercises and times what the engine has so far.
#pragma once

namespace vuvo {

int RunTour();

}  // namespace vuvo
