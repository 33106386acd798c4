// The engine frame's out-of-line parts.
#include "textcodec/translate_engine.h"

namespace vuvo::textcodec {

// Kept out of line: the deletion sits behind a count that the compiler cannot follow across the copies of
// a reference, and one call per dropped reference costs nothing next to a conversion.
void tc_smart_base::release_reference() {
    if (--ref_count <= 0) delete this;
}

}  // namespace vuvo::textcodec
