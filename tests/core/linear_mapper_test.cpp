/*
 * Checks a mapper that turns a position on a length into a value along a polyline, and a value
 * back into a position. Points are given as a fraction of the length and a value; both directions
 * interpolate between neighbouring points and clamp at the ends. With no points both directions
 * hand their input back.
 */
#include "core/pixel/linear_mapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vuvo {
namespace {

class LinearMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        m.Add(0, 0);
        m.Add(0.5, 10);
        m.Add(1, 100);
    }
    CLinearMapper m;
};

TEST_F(LinearMapperTest, ValueAlongThePolyline) {
    struct Case {
        double x, value;
    };
    // 150 of 200 is the fraction 0.75, halfway from 0.5 to 1, so the value is halfway from 10 to
    // 100: 55.
    const Case cases[] = {{50, 5},    {150, 55},  {250, 100}, {-10, 0}, {0, 0},
                          {100, 10},  {200, 100}, {199, 99.1}};
    for (const Case& c : cases) EXPECT_NEAR(m.GetValue(c.x, 200), c.value, 1e-12) << c.x;
}

TEST_F(LinearMapperTest, PositionOfAValue) {
    struct Case {
        double value, pos;
    };
    const Case cases[] = {{55, 150}, {1000, 200}, {100, 200}, {5, 50}, {0, 0}, {-3, 0}, {10, 100}};
    for (const Case& c : cases) EXPECT_NEAR(m.GetPos(c.value, 200), c.pos, 1e-12) << c.value;
}

TEST_F(LinearMapperTest, RoundTrip) {
    for (int x = 0; x <= 200; ++x) EXPECT_NEAR(m.GetPos(m.GetValue(x, 200), 200), x, 1e-9) << x;
}

TEST(LinearMapper, OnePointAndNoPoints) {
    CLinearMapper m;
    EXPECT_EQ(m.GetValue(37.5, 100), 37.5);
    EXPECT_EQ(m.GetPos(-4, 100), -4);
    m.Add(0.3, 7);
    for (double x : {-50.0, 0.0, 30.0, 1e9}) EXPECT_EQ(m.GetValue(x, 100), 7) << x;
    // A single point leaves nothing to interpolate, so its own place, 0.3 of 100, answers for
    // whatever value is asked.
    for (double v : {-1.0, 7.0, 8.0}) EXPECT_DOUBLE_EQ(m.GetPos(v, 100), 30) << v;
    m.Clear();
    EXPECT_EQ(m.GetValue(12, 100), 12);
}

// A flat stretch of values must not divide by zero: the segment found always rises past the value.
TEST(LinearMapper, FlatSegmentsAndDegenerateInput) {
    CLinearMapper m;
    m.Add(0, 0);
    m.Add(0.4, 10);
    m.Add(0.6, 10);
    m.Add(1, 20);
    // Positions 40 to 60 share the value 10; the answer is the far end of the stretch.
    EXPECT_DOUBLE_EQ(m.GetPos(10, 100), 60);
    EXPECT_DOUBLE_EQ(m.GetValue(50, 100), 10);
    // A zero-length slider or a NaN gives an end of the polyline, never NaN.
    EXPECT_EQ(m.GetValue(5, 0), 20);
    EXPECT_EQ(m.GetValue(-5, 0), 0);
    EXPECT_EQ(m.GetValue(0, 0), 0);
    EXPECT_EQ(m.GetPos(std::numeric_limits<double>::quiet_NaN(), 100), 0);
}

}  // namespace
}  // namespace vuvo
