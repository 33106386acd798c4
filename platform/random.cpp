/*
 * Sends seeding and drawing to a generator built on each thread's first use.
 */
#include "platform/random.h"

namespace vuvo {

CRandom& ThreadRandom() {
    thread_local CRandom generator;
    return generator;
}

void srand(uint32_t seed) { ThreadRandom().Seed(seed); }

int rand() { return ThreadRandom().Next(); }

}  // namespace vuvo
