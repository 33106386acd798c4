// The main of the test binaries that need no application around them.
#include <gtest/gtest.h>

#include "test_shard.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!vuvo::test_support::SelectShard(&argc, argv)) return 2;
    return RUN_ALL_TESTS();
}
