// The text table behind S(): per key the Japanese, English and Chinese text, none empty.
#pragma once

#include "engine/text/engine_strings.h"

namespace vuvo {

extern const char16_t* const kEngineStringTable[kEngineStringCount][3];

}  // namespace vuvo
