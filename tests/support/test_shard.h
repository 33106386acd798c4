// Running one test binary as several processes side by side.
#pragma once

namespace vuvo::test_support {

// Call after testing::InitGoogleTest. "--shard=<index>/<count>" among the arguments (taken out of them)
// keeps every count-th case from index on, in the order GoogleTest registered them, beside any negative
// --gtest_filter. GoogleTest's own shards come through the environment, which a child that a case starts
// from its own binary inherits, and which would then run nothing; this choice stays in the process.
// Answers false, with a message, for an argument it cannot read.
bool SelectShard(int* argc, char** argv);

}  // namespace vuvo::test_support
