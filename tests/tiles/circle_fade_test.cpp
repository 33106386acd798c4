// The Gaussian fade table of soft discs and the working state a fill derives from its arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tiles/disc/circle_info.h"

namespace vuvo {
namespace {

std::unique_ptr<int[]> Table(double r, int opacity, double power) {
    return std::unique_ptr<int[]>(CDistanceTable::CreateFadeTable(r, opacity, power));
}

TEST(CircleFade, TableRunsFromTheOpacityToNearlyNothingAtTheRim) {
    const double r = 10.0;
    auto t = Table(r, 255, 1.0);
    ASSERT_TRUE(t);
    EXPECT_EQ(CDistanceTable::FadeTableCount(r), 60);
    EXPECT_EQ(t[0], 255);
    // Entry i is the fade at squared distance i / 40: monotonically falling, about 0.1 % at the rim.
    for (int i = 1; i < 60; ++i) EXPECT_LE(t[i], t[i - 1]) << i;
    EXPECT_EQ(t[40], 0);
    EXPECT_EQ(t[10], static_cast<int>(std::exp(-0.25 / 0.14609203798392983) * 255.0 / 255.0 * 255.0));
    auto half = Table(r, 128, 1.0);
    EXPECT_EQ(half[0], 128);
    EXPECT_EQ(half[10], static_cast<int>(std::exp(-0.25 / 0.14609203798392983) * 128.0 / 255.0 * 255.0));
}

TEST(CircleFade, PowerIsClampedToOneAndAHundred) {
    const double r = 25.0;
    const int n = CDistanceTable::FadeTableCount(r);
    auto soft = Table(r, 255, 1.0), below = Table(r, 255, 0.5), nan = Table(r, 255, std::nan(""));
    auto hard = Table(r, 255, 100.0), above = Table(r, 255, 1000.0);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(below[i], soft[i]) << i;
        EXPECT_EQ(nan[i], soft[i]) << i;
        EXPECT_EQ(above[i], hard[i]) << i;
    }
    // A harder fade keeps the full value farther out.
    EXPECT_EQ(hard[50], 255);
    EXPECT_LT(soft[50], 255);
    EXPECT_DOUBLE_EQ(CDistanceTable::Gauss(0.5, 0.2), CDistanceTable::Gauss(0.5, 1.0));
    EXPECT_DOUBLE_EQ(CDistanceTable::Gauss(1.0, 3.0), std::exp(-1.0 / 0.14609203798392983));
}

TEST(CircleFade, SmallRadiusUsesScaleOne) {
    // trunc(4 * 0.2) is 0, so entries are taken at squared distance i.
    auto t = Table(0.2, 255, 1.0);
    EXPECT_EQ(CDistanceTable::FadeTableCount(0.2), 20);
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[1], static_cast<int>(std::exp(-1.0 / 0.14609203798392983) * 255.0));
    EXPECT_EQ(CDistanceTable::CreateFadeTable(-6.0, 255, 1.0), nullptr);
}

TEST(CircleFade, InitDerivesTheWorkingState) {
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{200};
    ci.opacity = 128;
    ci.fade = true;
    TClipFillInfo box{0, 0, 10, 10};
    CFillLineInfo<TBpp8> li;
    ASSERT_TRUE(li.Init(&ci, &box, 10.3, -4.9, 2000.0));
    EXPECT_EQ(li.cx8, 82);
    EXPECT_EQ(li.cy8, -39);
    EXPECT_EQ(li.radius8Sq, int64_t{16000} * 16000);
    EXPECT_EQ(li.innerRadius8Sq, int64_t{15984} * 15984);
    EXPECT_EQ(li.sampleRadiusSq, int64_t{10000} * 10000);
    EXPECT_EQ(li.sampleCx, 51);
    EXPECT_EQ(li.sampleCy, -24);
    EXPECT_EQ(li.maximumValue, 200 * 128 / 255);
    EXPECT_EQ(li.fadeScale, 8000);
    EXPECT_FALSE(li.small);
    ASSERT_NE(li.fadeTable, nullptr);
    EXPECT_EQ(li.fadeTable[0], 128);
    li.SetRow(3, 5, -2);
    EXPECT_EQ(li.rowDx8, -82);
    EXPECT_EQ(li.rowDy8, 24 + 39);
    EXPECT_EQ(li.maskX, 5);
    EXPECT_EQ(li.maskY, 1);
    // A worker's copy has the same state and a table of its own.
    CFillLineInfo<TBpp8> copy;
    ASSERT_TRUE(copy.CopyFrom(li));
    EXPECT_EQ(copy.radius8Sq, li.radius8Sq);
    EXPECT_EQ(copy.sampleCy, li.sampleCy);
    EXPECT_EQ(copy.circle, &ci);
    EXPECT_EQ(copy.clip, &box);
    ASSERT_EQ(copy.fadeCount, CDistanceTable::FadeTableCount(2000.0));
    ASSERT_NE(copy.fadeTable, li.fadeTable);
    for (int i = 0; i < copy.fadeCount; ++i) ASSERT_EQ(copy.fadeTable[i], li.fadeTable[i]) << i;
    // A sharing state reads the same table and never frees it (the sanitizer build catches a double free),
    // also when it is made again or shares again.
    {
        CFillLineInfo<TBpp8> sharer;
        ASSERT_TRUE(sharer.CopyFrom(li));  // a table of its own first, freed by the next line
        sharer.ShareFrom(li);
        EXPECT_EQ(sharer.fadeTable, li.fadeTable);
        EXPECT_EQ(sharer.fadeCount, li.fadeCount);
        EXPECT_EQ(sharer.radius8Sq, li.radius8Sq);
        sharer.ShareFrom(copy);
        EXPECT_EQ(sharer.fadeTable, copy.fadeTable);
        ASSERT_TRUE(sharer.Init(&ci, &box, 1.0, 1.0, 30.0));
        EXPECT_NE(sharer.fadeTable, copy.fadeTable);
    }
    EXPECT_EQ(li.fadeTable[0], 128);
    ci.fade = false;
    ASSERT_TRUE(li.Init(&ci, &box, 1.0, 1.0, 3.0));
    EXPECT_TRUE(li.small);
    EXPECT_EQ(li.fadeTable, nullptr);
    EXPECT_EQ(li.fadeCount, 0);
    EXPECT_EQ(li.innerRadius8Sq, 64);
}

TEST(CircleFade, SampleSettingsOutsideTheirLimitsAreBounded) {
    CCircleInfo<TBpp32> ci;
    TClipFillInfo box{0, 0, 10, 10};
    CFillLineInfo<TBpp32> li;
    ci.samples = 0;
    ci.sampleStepX = -3;
    ci.sampleStepY = 0;
    ASSERT_TRUE(li.Init(&ci, &box, 5.0, 5.0, 4.0));
    EXPECT_EQ(li.samples, 1);
    EXPECT_EQ(li.sampleStepX, 1);
    EXPECT_EQ(li.sampleStepY, 1);
    ci.samples = 1 << 30;
    ASSERT_TRUE(li.Init(&ci, &box, 5.0, 5.0, 2000.0));
    EXPECT_EQ(li.samples, kCircleMaxSamples);
    EXPECT_EQ(li.sampleRadiusSq, int64_t{kCircleMaxSamples * 2000} * (kCircleMaxSamples * 2000));
}

TEST(CircleBox, LimitsAndClipping) {
    TClipFillInfo box;
    EXPECT_TRUE(CircleBox(50.0, 50.0, 2000.0, 100, 100, &box));
    EXPECT_FALSE(CircleBox(50.0, 50.0, 2000.001, 100, 100, &box));
    EXPECT_FALSE(CircleBox(50.0, 50.0, 0.0, 100, 100, &box));
    EXPECT_FALSE(CircleBox(50.0, 50.0, -1.0, 100, 100, &box));
    EXPECT_FALSE(CircleBox(50.0, 50.0, std::nan(""), 100, 100, &box));
    EXPECT_FALSE(CircleBox(std::nan(""), 50.0, 5.0, 100, 100, &box));
    EXPECT_FALSE(CircleBox(1e12, 50.0, 5.0, 100, 100, &box));
    ASSERT_TRUE(CircleBox(10.5, 20.25, 3.7, 100, 100, &box));
    EXPECT_EQ(box.x, 6);
    EXPECT_EQ(box.y, 16);
    EXPECT_EQ(box.w, 9);
    EXPECT_EQ(box.h, 9);
    // A centre outside with an overlapping box is clipped; a box wholly outside is refused.
    ASSERT_TRUE(CircleBox(-3.0, 5.0, 4.0, 100, 100, &box));
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.w, 3);
    EXPECT_FALSE(CircleBox(-10.0, 5.0, 4.0, 100, 100, &box));
    EXPECT_FALSE(CircleBox(50.0, 105.0, 4.0, 100, 100, &box));
}

}  // namespace
}  // namespace vuvo
