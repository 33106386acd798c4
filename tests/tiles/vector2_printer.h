// Readable points in test failure messages, and a near-equality check for points built by trigonometry.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "tiles/geometry/vector2.h"

namespace vuvo {

inline void PrintTo(const CVector2<double>& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

#define EXPECT_POINT_NEAR(actual, ex, ey, tol)                 \
    do {                                                       \
        const ::vuvo::CVector2<double> point_ = (actual);      \
        EXPECT_NEAR(point_.x, (ex), (tol)) << "x of " #actual; \
        EXPECT_NEAR(point_.y, (ey), (tol)) << "y of " #actual; \
    } while (0)

}  // namespace vuvo
