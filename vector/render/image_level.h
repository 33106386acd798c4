// Which reduced level an image object is drawn from at a horizontal scale l: the full image (level 0)
// above a half, else the first level k (1 .. 6) with l > 0.5^(k + 1), stretched by l / 0.5^k; below 1/128
// the full image again. The answer is the level and the stretch applied to it.
#pragma once

#include <cmath>

namespace vuvo {

inline int ChooseImageLevel(double l, double* stretch) {
    *stretch = l;
    if (l > 0.5) return 0;
    for (int k = 1; k <= 6; ++k)
        if (l > std::pow(0.5, k + 1)) {
            *stretch = l / std::pow(0.5, k);
            return k;
        }
    return 0;
}

}  // namespace vuvo
