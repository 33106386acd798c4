/*
 * Returns the test source path that the build supplies as a macro.
 */
#include "tests/support/source_dir.h"

namespace vuvo::test_support {

const char* TestSourceDir() { return PIMOLA_TEST_SOURCE_DIR; }

}  // namespace vuvo::test_support
