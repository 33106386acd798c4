/*
 * Stores the OpenMP choice; UseOpenMP in the header does not consult it.
 */
#include "platform/platform_flags.h"

namespace vuvo {

bool gUseOpenMP = false;

void SetUseOpenMP(bool use) { gUseOpenMP = use; }

}  // namespace vuvo
