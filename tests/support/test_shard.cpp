/*
 * Narrows a GoogleTest run to one share of its cases. SelectShard takes the shard argument out of
 * argv, has ParseShard read it, and then writes a filter naming every case of that share; the
 * choice takes effect when the tests are run.
 */
#include "test_shard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vuvo::test_support {
namespace {

constexpr char kFlag[] = "--shard=";

// Writes the outputs only on success: "2/8" gives 2 and 8, while "8/8" and "2/8x" are refused. The
// limits on n and i also make the casts to int lossless.
bool ParseShard(const char* text, int* index, int* count) {
    char* end = nullptr;
    const long i = std::strtol(text, &end, 10);
    if (end == text || *end != '/') return false;
    const char* rest = end + 1;
    const long n = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || n < 1 || n > 10000 || i < 0 || i >= n) return false;
    *index = static_cast<int>(i);
    *count = static_cast<int>(n);
    return true;
}

}  // namespace

bool SelectShard(int* argc, char** argv) {
    int index = -1, count = 0;
    int kept = 1;
    for (int a = 1; a < *argc; ++a) {
        // The array's size counts the terminating zero, so one is subtracted to compare just the
        // prefix.
        if (std::strncmp(argv[a], kFlag, sizeof kFlag - 1) != 0) {
            argv[kept++] = argv[a];
            continue;
        }
        if (!ParseShard(argv[a] + sizeof kFlag - 1, &index, &count)) {
            std::fprintf(stderr, "%s: expected --shard=<index>/<count> with 0 <= index < count\n", argv[a]);
            return false;
        }
    }
    *argc = kept;
    // argv must end in a null pointer after the removed arguments too.
    argv[kept] = nullptr;
    // ParseShard accepts no count below 1, so 0 means that no shard was asked for.
    if (count == 0) return true;

    // Only the default filter or a negative one fits beside the shard's list of cases.
    const std::string filter = GTEST_FLAG_GET(filter);
    if (filter != "*" && filter.rfind('-', 0) != 0) {
        std::fprintf(stderr, "--shard takes no positive --gtest_filter (%s)\n", filter.c_str());
        return false;
    }
    std::string cases;
    int at = 0;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t, ++at) {
            // The position runs on across suites: index 1 of 3 takes cases 1, 4, 7 and so on.
            if (at % count != index) continue;
            if (!cases.empty()) cases += ':';
            cases += std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
        }
    }
    // A shard past the last case runs nothing, which GoogleTest reports as a pass.
    if (cases.empty())
        GTEST_FLAG_SET(filter, "-*");
    else
        GTEST_FLAG_SET(filter, filter == "*" ? cases : cases + filter);
    return true;
}

}  // namespace vuvo::test_support
