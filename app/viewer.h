// The first window: a form that presents the test picture from its view surface.
#pragma once

namespace vuvo {

int RunViewer(int& argc, char** argv);

}  // namespace vuvo
