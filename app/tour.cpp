/*
 * Prints the processor count, then times ten million random draws and prints their mean.
 */
#include "app/tour.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/threads.h"

namespace vuvo {

int RunTour() {
    std::printf("pimola+ engine tour\n");
    std::printf("processors: %d\n", NProcessorNum());

    uint64_t start = NTick();
    // The fixed seed repeats the same sequence, so the mean can be compared between runs.
    vuvo::srand(1);
    long long sum = 0;
    for (int i = 0; i < 10'000'000; ++i) sum += vuvo::rand();
    std::printf("random: 10M draws, mean %.1f, %llu ms\n", sum / 1e7,
                static_cast<unsigned long long>(TickElapsed(start, NTick())));
    return 0;
}

}  // namespace vuvo
