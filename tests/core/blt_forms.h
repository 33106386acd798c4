// The forms of the fast row loops one processor can run, one after another, for the tests that hold them
// equal to the plain loops: the AVX-512 forms with every set the processor has, the same with VBMI taken
// away (as on a processor without it), then the AVX2 loops alone. The forms it cannot run are named in the
// test's output and in its XML report ("skipped_forms").
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/blit/blt_row_paths.h"

namespace vuvo {

template <class F>
void ForEachBltForm(F f) {
    std::string skipped;
    AllowBltWide(true);
    if (BltWideVbmiAvailable())
        f("AVX-512 with VBMI");
    else
        skipped += " AVX-512 with VBMI;";
    LimitBltFeatures(~unsigned{kBltAvx512Vbmi});
    if (BltWideAvailable())
        f("AVX-512 without VBMI");
    else
        skipped += " AVX-512 F/BW/VL/DQ;";
    LimitBltFeatures(~0u);
    if (BltFastAvailable()) {
        AllowBltWide(false);
        f("AVX2");
        AllowBltWide(true);
    } else {
        skipped += " AVX2 and FMA;";
    }
    if (!skipped.empty()) {
        std::printf("[  SKIPPED ] forms this processor lacks:%s\n", skipped.c_str());
        testing::Test::RecordProperty("skipped_forms", skipped);
    }
}

}  // namespace vuvo
