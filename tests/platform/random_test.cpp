/*
 * Pins rand and srand to an exact 32-bit linear congruential sequence, and checks that the state
 * belongs to the calling thread and is not shared with CRandom objects.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <thread>

namespace vuvo {
namespace {

TEST(Random, SeedAdvancesOnceThenFollowsTheFormula) {
    srand(5);
    // Seeding already takes one step, giving 113477386 for seed 5, and the loop steps again before
    // comparing, so the first draw comes from the second state.
    uint32_t s = 5u * 22695477u + 1u;
    for (int i = 0; i < 100; ++i) {
        s = s * 22695477u + 1u;
        ASSERT_EQ(rand(), static_cast<int>((s >> 16) & 0x7FFF)) << "draw " << i;
    }
}

TEST(Random, StaysInRangeAndRepeatsForOneSeed) {
    srand(12345);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        int v = rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kRandMax);
        first.push_back(v);
    }
    srand(12345);
    for (int v : first) ASSERT_EQ(rand(), v);
}

TEST(Random, StateIsPerThread) {
    srand(7);
    int expected = rand();
    srand(7);
    std::thread other([] {
        srand(99);
        for (int i = 0; i < 10; ++i) rand();
    });
    // Joining first guarantees that the other thread has seeded and drawn before this thread's
    // next value is checked.
    other.join();
    EXPECT_EQ(rand(), expected);
}

TEST(Random, PrivateGeneratorLeavesTheThreadGeneratorAlone) {
    srand(3);
    int expected = rand();
    srand(3);
    CRandom own(3);
    for (int i = 0; i < 10; ++i) own.Next();
    EXPECT_EQ(rand(), expected);
}

}  // namespace
}  // namespace vuvo
