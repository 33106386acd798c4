// The first window: a form whose paint box shows the test picture through the toolkit.
#pragma once

namespace vuvo {

int RunViewer(int& argc, char** argv);

}  // namespace vuvo
