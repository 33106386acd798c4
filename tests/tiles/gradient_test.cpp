#include "tiles/draw/gradient.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tests/core/fake_clock.h"

namespace vuvo {
namespace {

int Value(const CGradValue& g, int x, int y) {
    unsigned char v = 0;
    g.Row(x, y, 1, &v);
    return v;
}

TEST(GradValue, LinearAlongXAtAndBeyondTheEnds) {
    // From (0, 0) to (255, 0) the column step is trunc(65536 / 255) = 257, so f = 257x >> 8 (floored).
    struct {
        int x;
        int clamp, repeat, mirror;
    } cases[] = {
        {-300, 0, 210, 209},  // f = -302
        {-10, 0, 245, 11},    // f = -11
        {-1, 0, 254, 2},      // f = -257 >> 8 = -2
        {0, 0, 0, 0},
        {100, 100, 100, 100},
        {255, 255, 255, 255},
        {256, 255, 1, 254},  // f = 257, the second length runs back when mirrored
        {300, 255, 45, 210},
        {511, 255, 0, 0},    // f = 512
        {512, 255, 2, 2},    // f = 514, the third length runs forward again
    };
    CGradValue clamp, repeat, mirror;
    ASSERT_TRUE(clamp.Set(0, 0, 255, 0, kGradationLinear, kGradationClamp));
    ASSERT_TRUE(repeat.Set(0, 0, 255, 0, kGradationLinear, kGradationRepeat));
    ASSERT_TRUE(mirror.Set(0, 0, 255, 0, kGradationLinear, kGradationMirror));
    EXPECT_EQ(clamp.ColumnStep(), 257);
    EXPECT_EQ(clamp.RowStep(), 0);
    EXPECT_EQ(clamp.Offset(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        for (int y : {0, -7, 1000}) {  // a horizontal gradient is the same on every row
            EXPECT_EQ(Value(clamp, c.x, y), c.clamp);
            EXPECT_EQ(Value(repeat, c.x, y), c.repeat);
            EXPECT_EQ(Value(mirror, c.x, y), c.mirror);
        }
    }
}

TEST(GradValue, LinearInOtherDirections) {
    struct {
        int x0, y0, x1, y1;
        int x, y, value;
    } cases[] = {
        // Reversed: cs = -257, offset 65536.
        {255, 0, 0, 0, 0, 0, 255},
        {255, 0, 0, 0, 128, 0, 127},
        {255, 0, 0, 0, 255, 0, 0},
        // Downward: rs = trunc(65536 / 100) = 655.
        {0, 0, 0, 100, 37, 50, 127},
        {0, 0, 0, 100, -5, 100, 255},
        // The start need not be the origin: offset -(10 * 257).
        {10, 0, 265, 0, 10, 3, 0},
        {10, 0, 265, 0, 110, 3, 100},
        // Diagonal: both steps are trunc(cos 45 / len * 65536) = 3276 for len = sqrt(200).
        {0, 0, 10, 10, 5, 5, 127},
        {0, 0, 10, 10, 10, 0, 127},
        {0, 0, 10, 10, 10, 10, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1 << " at " << c.x
                                        << "," << c.y);
        CGradValue g;
        ASSERT_TRUE(g.Set(c.x0, c.y0, c.x1, c.y1, kGradationLinear, kGradationClamp));
        EXPECT_EQ(Value(g, c.x, c.y), c.value);
    }
}

TEST(GradValue, CirclesAtAndBeyondTheRim) {
    // Centre (100, 100), radius 10. Clamp uses 255 d^2 / r^2; repeat and mirror trunc(255 d / r).
    struct {
        int x, y;
        int clamp, repeat, mirror;
    } cases[] = {
        {100, 100, 0, 0, 0},     {105, 100, 63, 127, 127},  {103, 104, 63, 127, 127},
        {100, 91, 206, 229, 229}, {110, 100, 255, 255, 255}, {100, 111, 255, 24, 231},
        {80, 100, 255, 254, 1},   {121, 100, 255, 23, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const int expected[3] = {c.clamp, c.repeat, c.mirror};
        for (int wrap = 0; wrap < 3; ++wrap) {
            CGradValue circle, reversed;
            ASSERT_TRUE(circle.Set(100, 100, 110, 100, kGradationCircle, static_cast<TGradationWrap>(wrap)));
            ASSERT_TRUE(reversed.Set(100, 100, 100, 90, kGradationCircle2, static_cast<TGradationWrap>(wrap)));
            EXPECT_EQ(Value(circle, c.x, c.y), expected[wrap]) << "wrap " << wrap;
            EXPECT_EQ(Value(reversed, c.x, c.y), 255 - expected[wrap]) << "wrap " << wrap;
        }
    }
}

TEST(GradValue, RowsMatchSinglePixels) {
    for (int type = 0; type < 3; ++type) {
        for (int wrap = 0; wrap < 3; ++wrap) {
            CGradValue g;
            ASSERT_TRUE(g.Set(13, -4, -20, 31, static_cast<TGradationType>(type), static_cast<TGradationWrap>(wrap)));
            std::vector<unsigned char> row(200);
            g.Row(-60, 17, 200, row.data());
            for (int i = 0; i < 200; ++i) ASSERT_EQ(row[i], Value(g, -60 + i, 17)) << type << " " << wrap << " " << i;
        }
    }
}

TEST(GradValue, CoincidingPointsRefusedAndExtremesDefined) {
    CGradValue g;
    EXPECT_FALSE(g.Set(5, 5, 5, 5, kGradationLinear, kGradationClamp));
    EXPECT_FALSE(g.Set(INT_MIN, INT_MAX, INT_MIN, INT_MAX, kGradationCircle, kGradationClamp));
    // Points at opposite ends of the int range: the distances need more than 64 bits.
    ASSERT_TRUE(g.Set(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kGradationCircle, kGradationClamp));
    EXPECT_EQ(Value(g, INT_MIN, INT_MIN), 0);
    EXPECT_EQ(Value(g, INT_MAX, INT_MAX), 255);
    EXPECT_EQ(Value(g, 0, 0), 63);  // half the radius
    // A line of 6e9 pixels is finer than the fixed-point steps: they come out 0 and the ramp is flat.
    ASSERT_TRUE(g.Set(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kGradationLinear, kGradationMirror));
    EXPECT_EQ(g.ColumnStep(), 0);
    EXPECT_EQ(g.RowStep(), 0);
    EXPECT_EQ(Value(g, INT_MIN, INT_MIN), Value(g, INT_MAX, INT_MAX));
    // Radius 1 seen from the far end of the int range: w = d * 255.
    ASSERT_TRUE(g.Set(INT_MAX, 0, INT_MAX - 1, 0, kGradationCircle, kGradationRepeat));
    EXPECT_EQ(Value(g, INT_MAX, INT_MIN), 0);  // d = 2^31
    EXPECT_EQ(Value(g, INT_MIN, 0), 1);        // d = 2^32 - 1
}

// ---- DrawGrad ----------------------------------------------------------------------------------------

constexpr TBpp32 kBlack{0xFF000000u};
constexpr TBpp32 kWhite{0xFFFFFFFFu};
constexpr TBpp32 kBlue{0xFF0000FFu};

bool DrawBW(CImage32& img, const CImage8* mask, const NRECT* area, TGradationType type, TGradationWrap wrap,
            bool protect, TProgressCallback cb = nullptr) {
    return DrawGrad<CImage32, CImage8>(img, mask, area, 0, 0, kBlack, 0, 255, 0, kWhite, 0, 0, 0, type, wrap,
                                       kGradationForeBack, protect, cb);
}

TEST(DrawGrad, TwoColoursCompositedOrKeepingAlpha) {
    for (bool protect : {false, true}) {
        SCOPED_TRACE(protect);
        CImage32 img(300, 2);
        img.Fill(TBpp32{0});
        NRECT all(0, 0, 300, 2);
        ASSERT_TRUE(DrawBW(img, nullptr, &all, kGradationLinear, kGradationRepeat, protect));
        // Onto transparent pixels: composited they take the colour; protected they keep alpha 0.
        const uint32_t alpha = protect ? 0u : 0xFF000000u;
        for (int x : {0, 1, 100, 255, 256, 299}) {
            const uint32_t v = static_cast<uint32_t>((257 * x >> 8) & 255);
            EXPECT_EQ(img.PixelGet(x, 0).c, alpha | v * 0x010101u) << x;
            EXPECT_EQ(img.PixelGet(x, 1).c, alpha | v * 0x010101u) << x;
        }
    }
}

TEST(DrawGrad, FadingForegroundThroughAMask) {
    // Fill 1 paints blue with opacity m (255 - v) / 255 onto white; the mask is read at (x + 1, y - 1).
    CImage32 img(4, 1);
    img.Fill(kWhite);
    CImage8 mask(4, 2);
    mask.Fill(TBpp8{0});
    mask.PixelSet(1, 1, TBpp8{255});
    mask.PixelSet(2, 1, TBpp8{128});
    mask.PixelSet(3, 1, TBpp8{255});
    // Gradient along x from 0 to 2: v = 0, 128, 255, 255 (the last mask read is outside: 0).
    ASSERT_TRUE((DrawGrad<CImage32, CImage8>(img, &mask, nullptr, 0, 0, kBlue, 0, 2, 0, kBlack, 0, 1, 1,
                                            kGradationLinear, kGradationClamp, kGradationFore, true, nullptr)));
    EXPECT_EQ(img.PixelGet(0, 0).c, kBlue.c);          // m 255, v 0: full
    EXPECT_EQ(img.PixelGet(1, 0).c, 0xFFC0C0FFu);      // m 128, v 128: a = 63, white keeps 192
    EXPECT_EQ(img.PixelGet(2, 0).c, kWhite.c);         // v 255: a = 0
    EXPECT_EQ(img.PixelGet(3, 0).c, kWhite.c);         // mask outside: skipped
}

TEST(DrawGrad, MaskValueIsTheOpacityOfTwoColours) {
    CImage32 img(3, 1);
    img.Fill(kWhite);
    CImage8 mask(3, 1);
    mask.PixelSet(0, 0, TBpp8{0});
    mask.PixelSet(1, 0, TBpp8{128});
    mask.PixelSet(2, 0, TBpp8{255});
    // Black everywhere (the points are far apart and the area lies before the start: clamp gives 0).
    ASSERT_TRUE((DrawGrad<CImage32, CImage8>(img, &mask, nullptr, 10, 0, kBlack, 0, 20, 0, kWhite, 0, 0, 0,
                                            kGradationLinear, kGradationClamp, kGradationForeBack, false, nullptr)));
    EXPECT_EQ(img.PixelGet(0, 0).c, kWhite.c);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0xFF7F7F7Fu);
    EXPECT_EQ(img.PixelGet(2, 0).c, kBlack.c);
}

TEST(DrawGrad, AreaCutOrIgnoredOutsideTheImage) {
    struct {
        NRECT area;
        bool protect;
        int firstX, lastX, firstY, lastY;  // the drawn pixels
    } cases[] = {
        {NRECT(-5, -5, 8, 7), true, 0, 2, 0, 1},
        {NRECT(-5, -5, 8, 7), false, 0, 2, 0, 1},
        {NRECT(2, 1, 100, 100), false, 2, 5, 1, 3},
        {NRECT(INT_MIN, INT_MIN, INT_MAX, INT_MAX), false, 0, -1, 0, -1},
        {NRECT(-100, 0, 50, 4), true, 0, -1, 0, -1},
        {NRECT(1, 1, -3, 2), false, 0, -1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.x << "," << c.area.y << " " << c.area.w << "x" << c.area.h << " "
                                        << c.protect);
        CImage32 img(6, 4);
        img.Fill(kWhite);
        ASSERT_TRUE(DrawBW(img, nullptr, &c.area, kGradationLinear, kGradationClamp, c.protect));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool drawn = x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                EXPECT_EQ(img.PixelGet(x, y).c, drawn ? 0xFF000000u | static_cast<uint32_t>(x) * 0x010101u : kWhite.c)
                    << x << "," << y;
            }
        }
    }
}

TEST(DrawGrad, RefusalsAndOptionsThatDrawNothing) {
    struct {
        int x1, y1, type, fill;
        bool result;
    } cases[] = {
        {0, 0, kGradationLinear, kGradationForeBack, false},  // the points coincide
        {0, 0, 7, kGradationForeBack, false},                 // coinciding points come first
        {9, 0, 3, kGradationForeBack, true},                  // unknown shape
        {9, 0, -1, kGradationFore, true},
        {9, 0, kGradationLinear, 2, true},                    // unknown fill
    };
    for (const auto& c : cases) {
        CImage32 img(4, 4);
        img.Fill(kWhite);
        EXPECT_EQ((DrawGrad<CImage32, CImage8>(img, nullptr, nullptr, 0, 0, kBlack, 255, c.x1, c.y1, kBlack, 255, 0,
                                              0, static_cast<TGradationType>(c.type), kGradationClamp,
                                              static_cast<TGradationFill>(c.fill), false, nullptr)),
                  c.result);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(img.PixelGet(x, y).c, kWhite.c);
    }
}

struct ProgressLog {
    static inline std::vector<double> percents;
    static inline size_t stopAt = 0;  // the report that answers false; 0 never
    static inline FakeClock* clock = nullptr;
    static bool Report(CProgressCallbackInfo info) {
        percents.push_back(info.percent);
        clock->Advance(100);  // let the next row's report through
        return percents.size() != stopAt;
    }
};

TEST(DrawGrad, ProgressPerRowAndCancel) {
    FakeClock clock(uint64_t{1} << 40);
    ProgressLog::clock = &clock;
    ProgressLog::percents.clear();
    ProgressLog::stopAt = 0;
    CImage32 img(4, 4);
    img.Fill(kWhite);
    // The area starts two rows above the image: rows 0..3 are its rows 2..5 of 6.
    NRECT area(0, -2, 4, 6);
    ASSERT_TRUE(DrawBW(img, nullptr, &area, kGradationLinear, kGradationClamp, false, &ProgressLog::Report));
    ASSERT_EQ(ProgressLog::percents.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(ProgressLog::percents[i], (i + 2) / 6.0 * 100.0);

    // Cancelled at the second row: rows 0 and 1 stay drawn, the rest is untouched.
    img.Fill(kWhite);
    ProgressLog::percents.clear();
    ProgressLog::stopAt = 2;
    EXPECT_FALSE((DrawGrad<CImage32, CImage8>(img, nullptr, nullptr, 0, 0, kBlack, 0, 0, 3, kWhite, 0, 0, 0,
                                             kGradationLinear, kGradationClamp, kGradationForeBack, false,
                                             &ProgressLog::Report)));
    EXPECT_EQ(ProgressLog::percents.size(), 2u);
    EXPECT_EQ(img.PixelGet(2, 0).c, kBlack.c);
    EXPECT_NE(img.PixelGet(2, 1).c, kWhite.c);
    EXPECT_EQ(img.PixelGet(2, 2).c, kWhite.c);
    EXPECT_EQ(img.PixelGet(2, 3).c, kWhite.c);
}

TEST(DrawGrad, ExtremeMaskOffsetsReadOutside) {
    CImage32 img(3, 1);
    img.Fill(kWhite);
    CImage8 mask(3, 1);
    mask.Fill(TBpp8{255});
    for (int off : {INT_MAX, INT_MIN}) {
        ASSERT_TRUE((DrawGrad<CImage32, CImage8>(img, &mask, nullptr, 0, 0, kBlack, 0, 9, 0, kWhite, 0, off, off,
                                                kGradationLinear, kGradationClamp, kGradationForeBack, false,
                                                nullptr)));
    }
    for (int x = 0; x < 3; ++x) EXPECT_EQ(img.PixelGet(x, 0).c, kWhite.c);
}

}  // namespace
}  // namespace vuvo
