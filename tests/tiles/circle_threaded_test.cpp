// Threaded disc fills: the same pixels as the single-threaded fills for any worker count, bands of rows,
// tiles allocated before the workers start, workers that never allocate, and workers that cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "core/image/image_alloc.h"
#include "platform/threads.h"
#include "tests/core/fake_clock.h"
#include "tiles/disc/circle_dither.h"
#include "tiles/disc/circle_fill.h"

namespace vuvo {
namespace {

template <class Image>
::testing::AssertionResult SameTiled(const Image& a, const Image& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.PixelGet(x, y) == b.PixelGet(x, y)))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
    return ::testing::AssertionSuccess();
}

// Limits thread starts for one test.
struct ThreadStartLimit {
    explicit ThreadStartLimit(int starts) { LimitThreadStartsForTesting(starts); }
    ~ThreadStartLimit() { LimitThreadStartsForTesting(-1); }
};

class CircleThreaded : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FakeClock clock(5150);
        DitherTableUpdate();
    }
    void SetUp() override {
        CImage8 plain(420, 400);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 420; ++x) plain.PixelSetNC(x, y, TBpp8{static_cast<uint8_t>((x * 7 + y * 13) % 256)});
        ASSERT_TRUE(mask_.Copy(plain));
        mask_.TileFree(1, 1);
    }
    CImageTile8 mask_;
};

struct Disc {
    double x, y, r;
};
// Radii from where the automatic forms start threading to wide discs cut by the image, centres at several
// sub-pixel offsets: the rows move between bands and the last, smallest bands of each worker's list.
constexpr Disc kDiscs[] = {{210.3, 200.7, 100.0}, {-40.5, 390.1, 150.25}, {200.55, 180.15, 120.7},
                           {209.9, 199.35, 175.5}};

TEST_F(CircleThreaded, SamePixelsAsTheCallersThreadForAnyWorkerCount) {
    for (const Disc& d : kDiscs) {
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(::testing::Message() << "r " << d.r << " variant " << variant);
            const CImageTile8* mask = variant == 1 ? &mask_ : nullptr;
            CCircleInfo<TBpp32> c32;
            c32.color = MakeBpp32(180, 200, 30, 60);
            c32.fade = variant != 0;
            c32.dither = variant == 2;
            CCircleInfo<TBpp8> c8;
            c8.color = TBpp8{220};
            c8.opacity = 200;
            c8.fade = variant == 1;
            c8.unite = variant == 2;
            CCircleInfo<TBpp1> c1;
            c1.color = TBpp1{1};
            c1.fade = variant == 2;
            CImageTile32 one32;
            CImageTile8 one8;
            CImageTile1 one1;
            ASSERT_TRUE(one32.Resize(420, 400) && one8.Resize(420, 400) && one1.Resize(420, 400));
            one32.Fill(MakeBpp32(100, 1, 2, 3));
            ASSERT_TRUE(FillCircleAA32(&one32, mask, 11, -3, d.x, d.y, d.r, &c32));
            ASSERT_TRUE(FillCircleAA8(&one8, mask, 11, -3, d.x, d.y, d.r, &c8));
            ASSERT_TRUE(FillCircle1(&one1, mask, 11, -3, d.x, d.y, d.r, &c1));
            for (int workers : {1, 2, 3, 8}) {
                SCOPED_TRACE(::testing::Message() << workers << " workers");
                CImageTile32 many32;
                CImageTile8 many8;
                CImageTile1 many1;
                ASSERT_TRUE(many32.Resize(420, 400) && many8.Resize(420, 400) && many1.Resize(420, 400));
                many32.Fill(MakeBpp32(100, 1, 2, 3));
                ASSERT_TRUE(FillCircleAA32_MT(&many32, mask, 11, -3, d.x, d.y, d.r, &c32, workers));
                ASSERT_TRUE(FillCircleAA8_MT(&many8, mask, 11, -3, d.x, d.y, d.r, &c8, workers));
                ASSERT_TRUE(FillCircle1_MT(&many1, mask, 11, -3, d.x, d.y, d.r, &c1, workers));
                EXPECT_TRUE(SameTiled(one32, many32));
                EXPECT_TRUE(SameTiled(one8, many8));
                EXPECT_TRUE(SameTiled(one1, many1));
            }
        }
    }
}

TEST_F(CircleThreaded, CallersOnSeveralThreadsStampAtOnce) {
    // Each pool thread keeps the working state of its last band: discs of other radii, fades and masks
    // stamped by three callers at once, interleaved on the same pool threads, must each come out as drawn
    // alone.
    struct Stamp {
        double x, y, r;
        bool fade, masked;
    };
    const Stamp stamps[] = {{210.3, 200.7, 100.0, false, false}, {150.5, 180.2, 140.0, true, false},
                            {260.9, 210.4, 120.5, true, true}, {200.0, 199.5, 180.0, false, true}};
    auto draw = [&](CImageTile32* image, int who, int round, bool threaded) {
        const Stamp& s = stamps[static_cast<size_t>(who + round) % std::size(stamps)];
        CCircleInfo<TBpp32> c;
        c.color = MakeBpp32(200, static_cast<uint8_t>(40 * who), 90, static_cast<uint8_t>(30 + round));
        c.fade = s.fade;
        const CImageTile8* mask = s.masked ? &mask_ : nullptr;
        return threaded ? FillCircleAA32_MT(image, mask, 7, 2, s.x, s.y, s.r, &c, 8)
                        : FillCircleAA32(image, mask, 7, 2, s.x, s.y, s.r, &c);
    };
    constexpr int kCallers = 3, kRounds = 12;
    CImageTile32 threaded[kCallers], alone[kCallers];
    for (int who = 0; who < kCallers; ++who) {
        ASSERT_TRUE(threaded[who].Resize(420, 400) && alone[who].Resize(420, 400));
        for (int round = 0; round < kRounds; ++round) ASSERT_TRUE(draw(&alone[who], who, round, false));
    }
    std::atomic<int> failed{0};
    auto caller = [&](int who) {
        for (int round = 0; round < kRounds; ++round)
            if (!draw(&threaded[who], who, round, true)) ++failed;
    };
    std::vector<std::thread> others;
    for (int who = 1; who < kCallers; ++who) others.emplace_back(caller, who);
    caller(0);
    for (auto& t : others) t.join();
    EXPECT_EQ(failed.load(), 0);
    for (int who = 0; who < kCallers; ++who) EXPECT_TRUE(SameTiled(alone[who], threaded[who])) << "caller " << who;
}

TEST(CircleBands, HeightRoundedUpAndTheLastBandsCut) {
    const TClipFillInfo box{5, 118, 30, 10};
    EXPECT_EQ(CircleBandHeight(box, 3), 12);
    const TCircleBandRows expected[] = {{118, 122}, {122, 126}, {126, 128}};
    for (int i = 0; i < 3; ++i) {
        const TCircleBandRows rows = CircleBandRows(box, i, 3);
        EXPECT_EQ(rows.firstRow, expected[i].firstRow) << i;
        EXPECT_EQ(rows.endRow, expected[i].endRow) << i;
    }
    // More workers than rows: the surplus bands are empty.
    const TClipFillInfo thin{0, 0, 30, 2};
    EXPECT_EQ(CircleBandRows(thin, 1, 8).endRow - CircleBandRows(thin, 1, 8).firstRow, 1);
    EXPECT_GE(CircleBandRows(thin, 5, 8).firstRow, CircleBandRows(thin, 5, 8).endRow);
}

TEST(CircleBands, AreaBandsCoverTheBoxAndShareTheDiscEvenly) {
    struct Case {
        double x, y, r;
        int width, height, count;
    };
    const Case cases[] = {
        {500.3, 500.6, 400.0, 1000, 1000, 8},  // whole disc
        {100.0, 300.5, 250.0, 1000, 700, 8},   // half of it left of the image
        {300.0, 20.0, 150.0, 600, 600, 3},     // cut at the top
        {300.0, 300.0, 2000.0, 600, 600, 8},   // the box is all inside the disc
        {50.5, 50.5, 3.0, 100, 100, 8},        // fewer rows than bands
        {1001.7, 1000.2, 999.0, 2100, 2050, 8},  // 2000 rows: weighed in blocks of four and a tail
        {20.0, 90.0, 60.0, 100, 120, 1},       // one band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.r << " count " << c.count);
        TClipFillInfo box;
        ASSERT_TRUE(CircleBox(c.x, c.y, c.r, c.width, c.height, &box));
        TCircleBandRows bands[kCircleMaxWorkers];
        CircleBandsByArea(box, c.x, c.y, c.r, c.count, bands);
        EXPECT_EQ(bands[0].firstRow, box.y);
        EXPECT_EQ(bands[c.count - 1].endRow, box.y + box.h);
        double total = 0, most = 0;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_LE(bands[i].firstRow, bands[i].endRow) << i;
            if (i > 0) {
                EXPECT_EQ(bands[i].firstRow, bands[i - 1].endRow) << i;
            }
            double area = 0;  // pixel centres inside the disc and the box
            for (int row = bands[i].firstRow; row < bands[i].endRow; ++row)
                for (int col = box.x; col < box.x + box.w; ++col)
                    area += std::hypot(col + 0.5 - c.x, row + 0.5 - c.y) < c.r;
            total += area;
            most = std::max(most, area);
        }
        if (box.h >= 8 * c.count) {
            EXPECT_LT(most, 1.15 * total / c.count);
        }
    }
}

TEST(CircleBands, ARimCostShortensTheBandsAtThePoles) {
    // Rows near the poles cross the rim over many pixels: weighed by their rim, the first and last bands
    // take fewer rows and the middle ones more, still covering the box in order.
    TClipFillInfo box;
    ASSERT_TRUE(CircleBox(300.4, 300.7, 200.0, 600, 600, &box));
    TCircleBandRows plain[8], rim[8];
    CircleBandsByArea(box, 300.4, 300.7, 200.0, 8, plain);
    CircleBandsByArea(box, 300.4, 300.7, 200.0, 8, rim, kCircleHardRimCost);
    auto rows = [](const TCircleBandRows& b) { return b.endRow - b.firstRow; };
    EXPECT_LT(rows(rim[0]), rows(plain[0]));
    EXPECT_LT(rows(rim[7]), rows(plain[7]));
    EXPECT_GT(rows(rim[3]), rows(plain[3]));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rim[i].firstRow, i == 0 ? box.y : rim[i - 1].endRow) << i;
    EXPECT_EQ(rim[7].endRow, box.y + box.h);
}

TEST(CircleBands, EachWorkersListGetsAnEqualPartEndingInSmallBands) {
    // With lanes, band w + j lanes is the j-th of worker w's list: every list holds about an equal part of
    // the disc, and its bands shrink from the first to the last (the ones other workers take from a late
    // owner). Checked by the pixel centres inside the disc, as the plain split above.
    struct Case {
        double x, y, r;
        int lanes, perLane, rimCost;
    };
    const Case cases[] = {
        {500.3, 500.6, 400.0, 8, 4, 0},
        {500.3, 500.6, 400.0, 8, 4, kCircleHardRimCost},
        {210.7, 180.2, 100.0, 3, 4, 0},
        {210.7, 180.2, 150.0, 2, 3, kCircleHardRimCost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.r << ", " << c.lanes << " lists of " << c.perLane);
        TClipFillInfo box;
        ASSERT_TRUE(CircleBox(c.x, c.y, c.r, 1000, 1000, &box));
        const int count = c.lanes * c.perLane;
        TCircleBandRows bands[kCircleMaxWorkers * kCircleBandsPerWorker];
        CircleBandsByArea(box, c.x, c.y, c.r, count, bands, c.rimCost, c.lanes);
        // In order of rows the bands cover the box without a gap, and the bands at both poles are among the
        // smaller half of their lists (the rows the weights fit worst go to small bands).
        std::vector<int> byRow(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) byRow[static_cast<size_t>(i)] = i;
        std::stable_sort(byRow.begin(), byRow.end(),
                         [&](int a, int b) { return bands[a].firstRow < bands[b].firstRow; });
        EXPECT_EQ(bands[byRow.front()].firstRow, box.y);
        EXPECT_EQ(bands[byRow.back()].endRow, box.y + box.h);
        for (size_t i = 1; i < byRow.size(); ++i) {
            EXPECT_EQ(bands[byRow[i]].firstRow, bands[byRow[i - 1]].endRow) << "band " << byRow[i];
        }
        EXPECT_GE(byRow.front() / c.lanes, c.perLane / 2);
        EXPECT_GE(byRow.back() / c.lanes, c.perLane / 2);
        std::vector<double> area(static_cast<size_t>(count));
        double total = 0;
        for (int i = 0; i < count; ++i) {
            EXPECT_LE(bands[i].firstRow, bands[i].endRow) << i;
            for (int row = bands[i].firstRow; row < bands[i].endRow; ++row)
                for (int col = box.x; col < box.x + box.w; ++col)
                    area[static_cast<size_t>(i)] += std::hypot(col + 0.5 - c.x, row + 0.5 - c.y) < c.r;
            total += area[static_cast<size_t>(i)];
        }
        // Without a rim cost a band's pixels follow its weight, perLane - j of `parts` shares of a list (within
        // a tenth, the fixed cost of each row shifting a little towards the poles, and a row); with one, the
        // lists still end in their smallest bands.
        const double row = 2 * c.r;
        const int parts = c.perLane * (c.perLane + 1) / 2;
        for (int w = 0; w < c.lanes; ++w) {
            SCOPED_TRACE(::testing::Message() << "worker " << w);
            double list = 0;
            for (int j = 0; j < c.perLane; ++j) {
                const double a = area[static_cast<size_t>(w + j * c.lanes)];
                list += a;
                const double share = total * (c.perLane - j) / (parts * c.lanes);
                if (c.rimCost == 0) {
                    EXPECT_NEAR(a, share, 0.1 * share + row) << "band " << j;
                }
            }
            if (c.rimCost == 0) {
                EXPECT_NEAR(list, total / c.lanes, 0.05 * total / c.lanes);
            }
            EXPECT_LT(area[static_cast<size_t>(w + (c.perLane - 1) * c.lanes)], 0.6 * area[static_cast<size_t>(w)]);
        }
    }
}

// The worker a stripe band belongs to in an operation of W workers: bands w, w + W, ... are worker w's.
int StripeOwner(int index, int workers) { return index % workers; }

TEST(CircleStripes, EveryRowOnceAndEachRowWithTheSameWorkerWhereverTheDiscMoves) {
    struct Case {
        double x, y, r;
        int workers, lead;
    };
    const Case cases[] = {
        {2000.3, 2000.6, 300.0, 8, 1},  // tall: 32-row stripes, several a worker
        {1000.0, 700.5, 100.0, 8, 1},   // about one stripe a worker
        {1000.0, 90.0, 150.0, 8, 0},    // cut at the top, no lead band
        {3000.0, 3950.0, 120.0, 5, 2},  // cut at the bottom
        {500.0, 500.0, 100.0, 1, 1},    // one worker takes every stripe
        {500.0, 500.0, 1.5, 8, 1},      // fewer rows than workers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.r << " workers " << c.workers);
        // The same disc two stamps apart: a row both boxes hold is owned by one worker in both.
        std::vector<int> ownerOf(4096, -1);
        for (const double dy : {0.0, 37.0}) {
            TClipFillInfo box;
            ASSERT_TRUE(CircleBox(c.x, c.y + dy, c.r, 4096, 4096, &box));
            const TCircleStripes stripes(box, c.r, c.workers, c.lead);
            EXPECT_LE(stripes.height, TCircleStripes::kMaxRows);
            std::vector<int> times(static_cast<size_t>(box.h), 0);
            for (int index = 0; index < stripes.Count(); ++index) {
                const bool leadBand = StripeOwner(index, c.workers) == 0 && index / c.workers < c.lead;
                if (leadBand) continue;
                const TCircleBandRows rows = stripes.Rows(index);
                for (int row = rows.firstRow; row < rows.endRow; ++row) {
                    ASSERT_GE(row, box.y);
                    ASSERT_LT(row, box.y + box.h);
                    ++times[static_cast<size_t>(row - box.y)];
                    int& owner = ownerOf[static_cast<size_t>(row)];
                    if (owner < 0) owner = StripeOwner(index, c.workers);
                    EXPECT_EQ(owner, StripeOwner(index, c.workers)) << "row " << row;
                }
            }
            for (int i = 0; i < box.h; ++i) ASSERT_EQ(times[static_cast<size_t>(i)], 1) << "row " << box.y + i;
        }
    }
}

TEST(CircleStripes, TallDiscsGiveEveryWorkerBandsOverTheirHeight) {
    TClipFillInfo box;
    ASSERT_TRUE(CircleBox(2000.5, 2000.5, 300.0, 4096, 4096, &box));
    const TCircleStripes stripes(box, 300.0, 8, 1);
    std::vector<int> rowsOf(8, 0), firstOf(8, 1 << 30), lastOf(8, -1);
    for (int index = 1; index < stripes.Count(); ++index) {
        const TCircleBandRows rows = stripes.Rows(index);
        if (rows.firstRow >= rows.endRow) continue;
        const int w = StripeOwner(index, 8);
        rowsOf[static_cast<size_t>(w)] += rows.endRow - rows.firstRow;
        firstOf[static_cast<size_t>(w)] = std::min(firstOf[static_cast<size_t>(w)], rows.firstRow);
        lastOf[static_cast<size_t>(w)] = std::max(lastOf[static_cast<size_t>(w)], rows.endRow);
    }
    for (int w = 0; w < 8; ++w) {
        EXPECT_GE(rowsOf[static_cast<size_t>(w)], 64) << w;
        // Each worker's rows reach from the top half to the bottom half of the disc.
        EXPECT_LT(firstOf[static_cast<size_t>(w)], box.y + box.h / 2) << w;
        EXPECT_GT(lastOf[static_cast<size_t>(w)], box.y + box.h / 2) << w;
    }
}

TEST(CircleBands, BoxesTallerThanAnyDiscGetEqualBands) {
    const TClipFillInfo box{0, 3, 10, kCircleMaxBoxRows + 5};
    TCircleBandRows bands[6];
    CircleBandsByArea(box, 5.0, 2000.0, 2000.0, 6, bands);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bands[i].firstRow, i == 0 ? box.y : bands[i - 1].endRow) << i;
        EXPECT_LE(bands[i].endRow - bands[i].firstRow, (box.h + 5) / 6) << i;
    }
    EXPECT_EQ(bands[5].endRow, box.y + box.h);
}

TEST(CircleBands, WorkersFollowTheDiscsArea) {
    struct Case {
        double r;
        int requested, expected;
    };
    // About one worker per 4096 pixels of disc, never more than asked for nor fewer than one.
    for (const Case c : {Case{2.0, 8, 1}, Case{30.0, 8, 1}, Case{50.0, 8, 2}, Case{75.0, 8, 4}, Case{100.0, 8, 8},
                         Case{100.0, 2, 2}, Case{400.0, 8, 8}, Case{2000.0, 3, 3}, Case{400.0, 0, 1}}) {
        EXPECT_EQ(CircleWorkers(c.r, c.requested), c.expected) << "r " << c.r << ", " << c.requested << " asked";
    }
}

TEST(CircleBands, TilesOfTheRoundedBoxAreAllocatedFirst) {
    // A box of rows 118..127 (r = 4): three workers round it to twelve rows, reaching tile row 1.
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    CImageTile8 single, threaded;
    ASSERT_TRUE(single.Resize(300, 300) && threaded.Resize(300, 300));
    ASSERT_TRUE(FillCircleAA8(&single, nullptr, 0, 0, 20.5, 122.5, 4.0, &ci));
    ASSERT_TRUE(FillCircleAA8_MT(&threaded, nullptr, 0, 0, 20.5, 122.5, 4.0, &ci, 3));
    EXPECT_TRUE(SameTiled(single, threaded));
    EXPECT_NE(single.Tile(0, 0), nullptr);
    EXPECT_EQ(single.Tile(0, 1), nullptr);
    EXPECT_NE(threaded.Tile(0, 1), nullptr);
    EXPECT_EQ(threaded.Tile(1, 0), nullptr);
}

TEST(CircleBands, AutomaticFormThreadsFromRadius100) {
    // Box rows 54..255: rounding to the default worker count (when it is not 1 or 2) reaches tile row 2,
    // which only the threaded form allocates.
    CCircleInfo<TBpp32> ci;
    ci.color = MakeBpp32(255, 9, 8, 7);
    const int n = std::min(NProcessorNum(), kCircleMaxWorkers);
    CImageTile32 below, at;
    ASSERT_TRUE(below.Resize(300, 400) && at.Resize(300, 400));
    ASSERT_TRUE(FillCircleAA32_Auto(&below, nullptr, 0, 0, 150.0, 154.5, 99.99, &ci));
    ASSERT_TRUE(FillCircleAA32_Auto(&at, nullptr, 0, 0, 150.0, 154.5, 100.0, &ci));
    EXPECT_EQ(below.Tile(1, 2), nullptr);
    TClipFillInfo box;
    ASSERT_TRUE(CircleBox(150.0, 154.5, 100.0, 300, 400, &box));
    EXPECT_EQ(at.Tile(1, 2) != nullptr, box.y + CircleBandHeight(box, n) > 256);
    CImageTile32 single;
    ASSERT_TRUE(single.Resize(300, 400));
    ASSERT_TRUE(FillCircleAA32(&single, nullptr, 0, 0, 150.0, 154.5, 100.0, &ci));
    EXPECT_TRUE(SameTiled(single, at));
}

TEST_F(CircleThreaded, WorkersThatCannotStartHaveTheirBandsDrawnByTheCaller) {
    CCircleInfo<TBpp32> ci;
    ci.color = MakeBpp32(200, 90, 40, 10);
    ci.fade = true;
    CImageTile32 expected;
    ASSERT_TRUE(expected.Resize(420, 400));
    ASSERT_TRUE(FillCircleAA32(&expected, &mask_, 0, 0, 200.5, 190.5, 160.0, &ci));
    for (int starts : {0, 1, 3}) {
        SCOPED_TRACE(::testing::Message() << starts << " threads start");
        ThreadStartLimit limit(starts);
        CImageTile32 image;
        ASSERT_TRUE(image.Resize(420, 400));
        ASSERT_TRUE(FillCircleAA32_MT(&image, &mask_, 0, 0, 200.5, 190.5, 160.0, &ci, 8));
        EXPECT_TRUE(SameTiled(expected, image));
    }
}

TEST(CircleThreadedAllocation, WorkersNeverAllocateAMissingTile) {
    // The first tile of the box cannot be made before the workers start: no worker makes it later, the rows
    // of that tile row end there, and every other tile is drawn.
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    CImageTile8 image, single;
    ASSERT_TRUE(image.Resize(400, 400) && single.Resize(400, 400));
    ASSERT_TRUE(FillCircleAA8(&single, nullptr, 0, 0, 200.0, 200.0, 150.0, &ci));
    FailNextImageAllocationsForTesting(1);
    ASSERT_TRUE(FillCircleAA8_MT(&image, nullptr, 0, 0, 200.0, 200.0, 150.0, &ci, 4));
    ResetImageMallocForTesting();
    EXPECT_EQ(image.Tile(0, 0), nullptr);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            const int expected = y < 128 ? 0 : single.PixelGet(x, y).c;
            ASSERT_EQ(image.PixelGet(x, y).c, expected) << x << "," << y;
        }
}

}  // namespace
}  // namespace vuvo
