// Speed of the polygon fills: a 512-vertex ellipse (radii 480 and 360) on a 1024 x 1024 image, time per
// fill.
//
// Entries: the plain-image and tiled-image fills with four sub-rows and anti-aliased ends (the way the
// vector objects and the tools call them, both flags together), even-odd and non-zero, and the even-odd
// fills with one hard sample per row for comparison. The tiled entries fill 32-bit layers and 8-bit masks. Each entry first fills a cleared image once and compares a checksum of the
// pixels with the recorded one (the plain and the tiled four-sub-row fills of an opaque colour must give the
// same bytes), so a fast wrong path stops with an error instead of reporting a time; the
// timed iterations then fill the same image again (the pixels are already opaque colour, so every
// iteration does the same work).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "bench/bench_checksum.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/tile/image_tile.h"
#include "tiles/polygon/polygon.h"
#include "tiles/polygon/polygon_tile.h"

namespace vuvo {
namespace {

constexpr int kSize = 1024;
constexpr int kVertices = 512;
constexpr TBpp32 kColour{0xFF3060C0u};

std::vector<CVector2<double>> Ellipse() {
    std::vector<CVector2<double>> p;
    for (int i = 0; i < kVertices; ++i) {
        const double a = 2 * std::numbers::pi * i / kVertices;
        p.push_back({512.3 + 480 * std::cos(a), 511.7 + 360 * std::sin(a)});
    }
    return p;
}

using PlainFill = bool (*)(CImage32*, std::vector<CVector2<double>>&, TBpp32, unsigned char, CPolygonInfo*);

void Plain(benchmark::State& state, PlainFill fill, bool subRows, uint64_t expected) {
    std::vector<CVector2<double>> pts = Ellipse();
    CImage32 img(kSize, kSize);
    img.Fill(TBpp32{0});
    CPolygonInfo info;
    info.antiAliased = info.fourSubRows = subRows;
    fill(&img, pts, kColour, 255, &info);
    if (!VerifyChecksum(state, Checksum(img), expected)) return;
    for (auto _ : state) {
        fill(&img, pts, kColour, 255, &info);
        benchmark::ClobberMemory();
    }
}

template <class T>
struct Kind;
template <>
struct Kind<CImageTile32> {
    static TBpp32 Colour() { return kColour; }
};
template <>
struct Kind<CImageTile8> {
    static TBpp8 Colour() { return TBpp8{200}; }
};

template <class T>
void Tiled(benchmark::State& state, bool nonZero, bool subRows, uint64_t expected) {
    std::vector<CVector2<double>> pts = Ellipse();
    T img;
    img.Resize(kSize, kSize);
    CPolygonInfo info;
    info.antiAliased = info.fourSubRows = subRows;
    auto fill = [&] {
        return nonZero ? FillPolygonNZ_(&img, pts, Kind<T>::Colour(), 255, &info)
                       : FillPolygon_(&img, pts, Kind<T>::Colour(), 255, &info);
    };
    fill();
    if (!VerifyChecksum(state, ChecksumAsPlain(img), expected)) return;
    for (auto _ : state) {
        fill();
        benchmark::ClobberMemory();
    }
}

void RegisterAll() {
    constexpr PlainFill kEvenOdd = &FillPolygon;
    constexpr PlainFill kNonZero = &FillPolygonNZ;
    benchmark::RegisterBenchmark("plain/evenodd/subrows", [=](benchmark::State& s) {
        Plain(s, kEvenOdd, true, 0xa320a04b6e35a9f1);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("plain/nonzero/subrows", [=](benchmark::State& s) {
        Plain(s, kNonZero, true, 0xa320a04b6e35a9f1);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("plain/evenodd/hard", [=](benchmark::State& s) {
        Plain(s, kEvenOdd, false, 0xeba9bbf701b93d4a);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tiled32/evenodd/subrows", [](benchmark::State& s) {
        Tiled<CImageTile32>(s, false, true, 0xa320a04b6e35a9f1);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tiled32/nonzero/subrows", [](benchmark::State& s) {
        Tiled<CImageTile32>(s, true, true, 0xa320a04b6e35a9f1);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tiled32/evenodd/hard", [](benchmark::State& s) {
        Tiled<CImageTile32>(s, false, false, 0xbf85441315a82fba);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tiled8/evenodd/subrows", [](benchmark::State& s) {
        Tiled<CImageTile8>(s, false, true, 0x69a784ec967ecacf);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tiled8/evenodd/hard", [](benchmark::State& s) {
        Tiled<CImageTile8>(s, false, false, 0x3eee42fa754026eb);
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    vuvo::RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
