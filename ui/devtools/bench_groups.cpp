// The bench's image groups (fills, mipmaps, discs, rotation, allocation, lines), its timing steps and its
// result lines.
#include "ui/devtools/bench_groups.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <type_traits>

#include "core/image/image32.h"
#include "platform/clock.h"
#include "platform/wait_cursor.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/mipmap/mipmap_fast.h"
#include "tiles/mipmap/mipmap_tile.h"
#include "tiles/tile/image_tile.h"
#include "tiles/transform/rot_blit32.h"
#include "ui/devtools/bench_discs.h"
#include "ui/devtools/bench_timing.h"

namespace vuvo {

namespace {

constexpr TBpp32 kBenchRed{0xFFFF0000u}, kBenchGreen{0xFF00FF00u}, kBenchMagenta{0xFFFF00FFu};
constexpr TBpp32 kBenchBlack{0xFF000000u}, kBenchWhite{0xFFFFFFFFu};

// The bench's pixel store: outside ignored; an absent tile whose cell already holds the value stays absent;
// otherwise the tile is made (a failed one skips the pixel) and the pixel written.
template <class Tiles, class P>
void BenchPixelSet(Tiles& image, int x, int y, P value) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    // Tiles are 128 pixels a side, so x = 300 falls in column 2 at inner position 44. The range
    // check above has to come first, because a negative x would give a negative remainder below.
    const int column = x / 128, row = y / 128;
    auto* tile = image.Tile(column, row);
    if (tile == nullptr) {
        // Comparing with the cell's fill value spares an allocation when the write would change
        // nothing.
        if (image.FillValue(column, row).c == value.c) return;
        tile = image.TileAllocNC(column, row);
        if (tile == nullptr) return;
    }
    tile->PixelSetNC(x % 128, y % 128, value);
}

// One body serves both depths: P, the pixel type, and F, the fill type, are taken from what the
// store's own PixelGet and DefaultFill return. They are kept apart so that a store may fill whole
// cells with a type other than its pixel.
template <class Tiles>
void BenchFillGroup(TDevBenchSink& sink, const TDevBenchSize& size, uint8_t value) {
    using P = std::decay_t<decltype(std::declval<Tiles&>().PixelGet(0, 0))>;
    using F = std::decay_t<decltype(std::declval<Tiles&>().DefaultFill())>;
    Tiles image;
    image.Resize(size.side, size.side);
    // Each of the size.repeat passes fills the whole image with a single call, in contrast to the
    // pixel by pixel step below.
    DevBenchStep(sink, "Fill Once: ", [&] {
        for (int i = 0; i < size.repeat; ++i) image.Fill(F{value});
    });
    DevBenchDrawn(sink, "Fill Once: ", image);
    // Done between the two steps so that it is not timed. Without it, an absent tile whose cell
    // still held the value would make BenchPixelSet return early, and the pixel step would measure
    // almost no writing.
    image.Fill(image.DefaultFill());
    // When allocation succeeds, tiles are made during the first pass at the latest; further passes
    // find them present and measure lookup and writing alone.
    DevBenchStep(sink, "Fill Pixels: ", [&] {
        for (int i = 0; i < size.repeat; ++i)
            for (int y = 0; y < size.side; ++y)
                for (int x = 0; x < size.side; ++x) BenchPixelSet(image, x, y, P{value});
    });
    DevBenchDrawn(sink, "Fill Pixels: ", image);
    image.Free();
}

template <class Chain, class Tiles>
void BenchCreateChain(Chain& chain, Tiles& image) {
    // Level 1 is made from the image and each later level from the one before it, so k must
    // ascend. The levels must already have their size: the callers use chain.Resize for 32 bits
    // and BenchSizeLevels8 for 8 bits.
    for (int k = 1; k <= kMipmapLevels; ++k) chain.CreateMipmap(chain.Level(k), k == 1 ? &image : chain.Level(k - 1));
}

// The 8-bit chain's levels: trunc(side x 0.5^k), rounded up to even, at least 1, cleared.
void BenchSizeLevels8(CMipmapTile8& chain, int side) {
    for (int k = 1; k <= kMipmapLevels; ++k) {
        int n = static_cast<int>(side * std::pow(0.5, k));
        // Side 1000 gives 500, 250, then 125 raised to 126, then 62. Adding the low bit makes odd
        // sizes even, so the floor of 1 matters only when the truncated size is 0, as for side 1
        // at k = 1.
        n = std::max(1, n + (n & 1));
        chain.Level(k)->Resize(n, n);
        chain.Level(k)->Clear();
    }
}

// The centres of the circle group: (side / 5 + k side / 100) on the diagonal.
template <class Draw>
void BenchDiscs(const TDevBenchSize& size, Draw draw) {
    for (int k = 0; k < size.discs; ++k) {
        // The same value serves as x and y. With side 1000 the centres are 200, 210, 220 and so
        // on, reaching the image's far edge at k = 80.
        const double c = size.side / 5.0 + k * (size.side / 100.0);
        draw(c, size.discRadius);
    }
}

}  // namespace

std::string DevBenchLine(const std::string& label, uint64_t ms) {
    // The count is cut to its low 32 bits and then read as signed, so 4294967301 ms prints as 5
    // and 3000000000 ms as -1294967296.
    return label + std::to_string(static_cast<int32_t>(static_cast<uint32_t>(ms))) + " ms";
}

// The empty third line separates the machine's data from the memory figures. A null memory pointer
// leaves those four lines out, but the first three are still returned.
std::vector<std::string> DevBenchStartLines(int processors, int ppi, const TMemoryStatus* memory) {
    std::vector<std::string> lines = {std::to_string(processors) + " Processor(s)", std::to_string(ppi) + " ppi", ""};
    if (memory != nullptr) {
        // Shifting by 20 divides by 1048576 and drops the remainder, so 8589934592 bytes print as
        // 8192 MB and anything under one megabyte as 0 MB.
        const auto mb = [](uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; };
        lines.push_back("TotalPhys: " + mb(memory->totalPhys));
        lines.push_back("AvailPhys: " + mb(memory->availPhys));
        lines.push_back("TotalVirtual: " + mb(memory->totalVirtual));
        lines.push_back("AvailVirtual: " + mb(memory->availVirtual));
    }
    return lines;
}

// A 1-bit pixel holds only 0 or 1, hence the value 1 here against 200 for the 8-bit store.
void DevBenchFill1(TDevBenchSink& sink, const TDevBenchSize& size) { BenchFillGroup<CImageTile1>(sink, size, 1); }

void DevBenchFill8(TDevBenchSink& sink, const TDevBenchSize& size) { BenchFillGroup<CImageTile8>(sink, size, 200); }

void DevBenchMipmap(TDevBenchSink& sink, const TDevBenchSize& size) {
    CImageTile32 image32;
    image32.Resize(size.side, size.side);
    image32.Fill(kBenchRed);
    CMipmapTile32 chain32;
    // The chain refers to image32 rather than owning a copy, so the image is declared first and
    // outlives it. Resize takes no size argument, so base is bound before the call.
    chain32.base = &image32;
    chain32.Resize();
    DevBenchStep(sink, "Mipmap 32: ", [&] {
        for (int i = 0; i < size.repeat; ++i) BenchCreateChain(chain32, image32);
    });
    // The last level is the one shown because it depends on all the levels before it: a fault
    // anywhere in the chain would reach it.
    DevBenchDrawn(sink, "Mipmap 32: ", *chain32.Level(kMipmapLevels));
    DevBenchStep(sink, "Mipmap 32 (Bst): ", [&] {
        for (int i = 0; i < size.repeat; ++i) UpdateMipmapFast(&chain32, 0, 0, image32.width, image32.height);
    });
    DevBenchDrawn(sink, "Mipmap 32 (Bst): ", *chain32.Level(kMipmapLevels));

    CImageTile8 image8;
    image8.Resize(size.side, size.side);
    image8.Fill(TBpp8{240});
    CMipmapTile8 chain8;
    chain8.base = &image8;
    // The levels are sized and cleared by hand here, outside the timed step, since
    // BenchCreateChain only fills levels that are already there.
    BenchSizeLevels8(chain8, size.side);
    DevBenchStep(sink, "Mipmap 8: ", [&] {
        for (int i = 0; i < size.repeat; ++i) BenchCreateChain(chain8, image8);
    });
    DevBenchDrawn(sink, "Mipmap 8: ", *chain8.Level(kMipmapLevels));

    image32.Resize(size.side, size.side);
    image32.Fill(kBenchRed);
    chain32.Resize();
    DevBenchStep(sink, "Mipmap 32 (Part): ", [&] {
        // The rectangle passed is the whole image, so this times the route that updates an area,
        // at full size, against the full rebuilds above.
        for (int i = 0; i < size.repeat; ++i) chain32.Update(0, 0, size.side, size.side, kMipmapLevels);
    });
    DevBenchDrawn(sink, "Mipmap 32 (Part): ", *chain32.Level(kMipmapLevels));
    image8.Resize(size.side, size.side);
    image8.Fill(TBpp8{240});
    // Resetting the levels clears what the previous 8-bit step left in them, so the picture shown
    // after this step comes from Update alone.
    BenchSizeLevels8(chain8, size.side);
    DevBenchStep(sink, "Mipmap 8 (Part): ", [&] {
        for (int i = 0; i < size.repeat; ++i) chain8.Update(0, 0, size.side, size.side, kMipmapLevels);
    });
    DevBenchDrawn(sink, "Mipmap 8 (Part): ", *chain8.Level(kMipmapLevels));
}

void DevBenchCircle(TDevBenchSink& sink, const TDevBenchSize& size) {
    CImageTile32 image32;
    image32.Resize(size.side, size.side);
    // One timed test: the discs drawn with a fresh record each, then (unless keep) the image cleared.
    const auto test = [&](const char* label, auto& image, bool keep, auto draw) {
        // Only the drawing is inside the timed step; showing the result and clearing the image
        // come after it. The record is built inside draw, so its small cost is counted once per
        // disc.
        DevBenchStep(sink, label, [&] { BenchDiscs(size, draw); });
        DevBenchDrawn(sink, label, image);
        // An image that is kept carries its discs into the next test on it: Circle 32 (Fast) draws
        // over those of Circle 32 (AB/MT). The other two kept images are not drawn on again.
        if (!keep) image.Clear();
    };
    const auto record32 = [](bool aa, bool fade) {
        CCircleInfo<TBpp32> info;
        info.color = kBenchBlack;
        info.antialias = aa;
        info.fade = fade;
        return info;
    };
    test("Circle 32 (AA): ", image32, false, [&](double c, double r) {
        const auto info = record32(true, false);
        FillCircleAA32(&image32, nullptr, 0, 0, c, c, r, &info);
    });
    test("Circle 32 (NA): ", image32, false, [&](double c, double r) {
        const auto info = record32(false, false);
        FillCircleAA32(&image32, nullptr, 0, 0, c, c, r, &info);
    });
    test("Circle 32 (AB): ", image32, false, [&](double c, double r) {
        const auto info = record32(false, true);
        FillCircleAA32(&image32, nullptr, 0, 0, c, c, r, &info);
    });
    test("Circle 32 (AB/MT): ", image32, true, [&](double c, double r) {
        const auto info = record32(false, true);
        FillCircleAA32_MT(&image32, nullptr, 0, 0, c, c, r, &info);
    });
    DevBenchStep(sink, "AB Tbl: ", [&] {
        // Times the fade table by itself, one table per disc, so its share in the fading discs can
        // be judged. The caller owns the returned array, and its release is part of the time.
        for (int k = 0; k < size.discs; ++k) delete[] CDistanceTable::CreateFadeTable(size.discRadius, 255, 1.0);
    });
    test("Circle 32 (Fast): ", image32, true, [&](double c, double r) {
        // FillCircle32_Fast reads only the colour from the record, so the fade flag has no effect
        // on these discs.
        const auto info = record32(false, true);
        FillCircle32_Fast(&image32, c, c, r, &info);
    });
    DevBenchEmpty(sink);

    CImageTile8 image8;
    image8.Resize(size.side, size.side);
    // The opacity comes in as an int and is narrowed to a byte, so callers must stay within 0 to
    // 255. Antialiasing is on for each 8-bit test, though the fast discs ignore it.
    const auto record8 = [](bool maximum, int opacity, bool fade) {
        CCircleInfo<TBpp8> info;
        info.color = TBpp8{255};
        info.antialias = true;
        info.maximum = maximum;
        info.opacity = static_cast<uint8_t>(opacity);
        info.fade = fade;
        return info;
    };
    test("Circle 8: ", image8, false, [&](double c, double r) {
        const auto info = record8(false, 255, false);
        FillCircleAA8(&image8, nullptr, 0, 0, c, c, r, &info);
    });
    test("Circle 8 (MT): ", image8, false, [&](double c, double r) {
        const auto info = record8(false, 255, false);
        FillCircleAA8_MT(&image8, nullptr, 0, 0, c, c, r, &info);
    });
    // Uses the same record as Circle 8, so the two times differ by the row loop alone and the two
    // pictures should match.
    test("Circle 8 (Test): ", image8, false, [&](double c, double r) {
        const auto info = record8(false, 255, false);
        FillCircleAA8_Test(&image8, nullptr, 0, 0, c, c, r, &info);
    });
    test("Circle 8 (Abo): ", image8, false, [&](double c, double r) {
        const auto info = record8(true, 32, false);
        FillCircleAA8(&image8, nullptr, 0, 0, c, c, r, &info);
    });
    test("Circle 8 (Test/Abo): ", image8, false, [&](double c, double r) {
        const auto info = record8(true, 32, false);
        FillCircleAA8_Test(&image8, nullptr, 0, 0, c, c, r, &info);
    });
    // Differs from Circle 8 (Test) only in the fade flag, so the gap between the two times is the
    // cost of fading.
    test("Circle 8 (Test Fade): ", image8, false, [&](double c, double r) {
        const auto info = record8(false, 255, true);
        FillCircleAA8_Test(&image8, nullptr, 0, 0, c, c, r, &info);
    });
    // The maximum flag sends each span to DrawXLineAbove instead of DrawXLine, which is what this
    // test compares with Circle 8 (Fast).
    test("Circle 8 (Fast Abo): ", image8, false, [&](double c, double r) {
        const auto info = record8(true, 255, false);
        FillCircle8Fast_Test(&image8, c, c, r, &info);
    });
    test("Circle 8 (Fast): ", image8, true, [&](double c, double r) {
        const auto info = record8(false, 255, false);
        FillCircle8Fast_Test(&image8, c, c, r, &info);
    });
    DevBenchEmpty(sink);

    CImageTile1 image1;
    image1.Resize(size.side, size.side);
    CCircleInfo<TBpp1> info1;
    info1.color = TBpp1{1};
    info1.antialias = true;
    test("Circle 1: ", image1, false, [&](double c, double r) {
        // Copying the shared record for each disc keeps the per-disc work in line with the 32-bit
        // and 8-bit tests, which build theirs anew.
        const CCircleInfo<TBpp1> info = info1;
        FillCircle1(&image1, nullptr, 0, 0, c, c, r, &info);
    });
    test("Circle 1 (Fast): ", image1, false, [&](double c, double r) {
        const CCircleInfo<TBpp1> info = info1;
        FillCircle1Fast(&image1, c, c, r, &info);
    });
    test("Circle 1 (MT): ", image1, true, [&](double c, double r) {
        const CCircleInfo<TBpp1> info = info1;
        FillCircle1_MT(&image1, nullptr, 0, 0, c, c, r, &info);
    });
    image1.Free();
    image8.Free();
    image32.Free();
}

void DevBenchRot(TDevBenchSink& sink, const TDevBenchSize& size) {
    CImage32 source, target;
    source.Resize(size.rotSide, size.rotSide);
    target.Resize(size.rotSide, size.rotSide);
    source.FillChecker(kBenchWhite, kBenchBlack, 8);
    target.Fill(TBpp32{0});
    const int centre = size.rotSide / 2;
    // Neighbouring rows differ in one flag: the first two show the cost of smoothing, the last two
    // the gain from threads.
    static constexpr struct {
        const char* label;
        bool threaded;
        bool smooth;
    } kBenchRotations[] = {{"Rot (NA): ", false, false}, {"Rot: ", false, true}, {"Rot MT: ", true, true}};
    for (const auto& row : kBenchRotations) {
        DevBenchStep(sink, row.label, [&] {
            for (int k = 0; k < size.repeat; ++k) {
                // The cast comes before the division, since k / size.repeat in integers would be 0
                // throughout. With 4 repeats the angles are 0, 90, 180 and 270 degrees; the full
                // turn is left out because it would repeat the first.
                const double angle = static_cast<double>(k) / size.repeat * 2.0 * std::numbers::pi;
                if (row.threaded)
                    BltRot32MT(&target, &source, angle, 1.5, row.smooth, nullptr, centre, centre);
                else
                    BltRot32(&target, &source, angle, 1.5, row.smooth, nullptr, centre, centre);
            }
        });
        // The picture shows the last angle of the row. The target is not cleared between angles or
        // rows.
        DevBenchDrawn(sink, row.label, target);
    }
}

void DevBenchAlloc(TDevBenchSink& sink, const TDevBenchSize& size) {
    CImageTile32 tiles;
    tiles.Resize(size.side, size.side);
    // One pixel in each tile's top left corner is enough to have that tile made. For side 1000
    // this is 8 x 8 = 64 writes, so the time is mostly allocation rather than drawing.
    const auto storeTiles = [&] {
        for (int y = 0; y < size.side; y += 128)
            for (int x = 0; x < size.side; x += 128) BenchPixelSet(tiles, x, y, kBenchGreen);
    };
    DevBenchStep(sink, "Alloc T: ", [&] {
        for (int i = 0; i < size.repeat; ++i) {
            // Clearing inside the loop makes this step pay for emptying the store on each pass;
            // the next step leaves it out and writes into the tiles this one left behind.
            tiles.Clear();
            storeTiles();
        }
    });
    DevBenchDrawn(sink, "Alloc T: ", tiles);
    DevBenchStep(sink, "Alloc T (NC): ", [&] {
        for (int i = 0; i < size.repeat; ++i) storeTiles();
    });
    DevBenchDrawn(sink, "Alloc T (NC): ", tiles);
    DevBenchStep(sink, "Alloc P (Pixel): ", [&] {
        for (int i = 0; i < size.repeat; ++i) {
            // A new image per pass puts both allocation and release inside the timing. It touches
            // the same pixel positions as storeTiles, so the tiled and plain stores can be
            // compared.
            auto plain = std::make_unique<CImage32>();
            plain->Resize(size.side, size.side);
            for (int y = 0; y < size.side; y += 128)
                for (int x = 0; x < size.side; x += 128) plain->PixelSet(x, y, kBenchGreen);
        }
    });
    // Fill writes every pixel, unlike the sparse writes above, so the difference shows what
    // touching the whole block costs. Neither plain step shows a picture, because its image is
    // gone when the pass ends.
    DevBenchStep(sink, "Alloc P (Fill): ", [&] {
        for (int i = 0; i < size.repeat; ++i) {
            auto plain = std::make_unique<CImage32>();
            plain->Resize(size.side, size.side);
            plain->Fill(kBenchMagenta);
        }
    });
    tiles.Free();
}

void DevBenchLine(TDevBenchSink& sink, const TDevBenchSize& size) {
    CImageTile32 tiles;
    CImage32 plain;
    tiles.Resize(size.side, size.side);
    plain.Resize(size.side, size.side);
    // The image parameter is generic so that the tiled and the plain store run exactly the same
    // loop and differ only in their own DrawXLine.
    const auto lines = [&](auto& image, unsigned char opacity) {
        for (int i = 0; i < size.repeat; ++i)
            for (int y = 0; y < size.side; ++y) image.DrawXLine(0, size.side, y, kBenchRed, opacity);
    };
    DevBenchStep(sink, "Line T: ", [&] { lines(tiles, 255); });
    DevBenchDrawn(sink, "Line T: ", tiles);
    DevBenchStep(sink, "Line P: ", [&] { lines(plain, 255); });
    DevBenchDrawn(sink, "Line P: ", plain);
    // The opaque red has to go first, since red at opacity 5 would not show on top of it. The
    // plain image is emptied for the same reason before its own translucent step.
    tiles.Clear();
    DevBenchStep(sink, "Line T (A): ", [&] { lines(tiles, 5); });
    DevBenchDrawn(sink, "Line T (A): ", tiles);
    plain.Fill(TBpp32{0});
    DevBenchStep(sink, "Line P (A): ", [&] { lines(plain, 5); });
    DevBenchDrawn(sink, "Line P (A): ", plain);
}

}  // namespace vuvo
