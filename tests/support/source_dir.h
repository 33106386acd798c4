// Where the test sources live, for tests that read fixture files kept beside them.
#pragma once

namespace vuvo::test_support {

// The repository's tests/ folder, absolute. Only this one file is compiled with the path, so that every
// other test object is the same in any checkout and a compiler cache shared between folders hits.
const char* TestSourceDir();

}  // namespace vuvo::test_support
