// Speed of the polygon fills: a 512-vertex ellipse (radii 480 and 360) on a 1024 x 1024 image, time per
// fill.
//
// Entries: the plain-image fills with four sub-rows and anti-aliased ends (the way the vector objects and
// the tools call them, both flags together), even-odd and non-zero, and the even-odd fill with one hard
// sample per row for comparison. Each entry first fills a cleared image once and compares a checksum of the
// pixels with the recorded one, so a fast wrong path stops with an error instead of reporting a time; the
// timed iterations then fill the same image again (the pixels are already opaque colour, so every
// iteration does the same work).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include "core/image32.h"
#include "tiles/polygon.h"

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

// FNV-1a over the bytes.
uint64_t Checksum(const void* data, size_t bytes, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

bool CheckSum(benchmark::State& state, uint64_t sum, uint64_t expected) {
    if (sum == expected) return true;
    char msg[96];
    std::snprintf(msg, sizeof msg, "checksum 0x%016llx, expected 0x%016llx", static_cast<unsigned long long>(sum),
                  static_cast<unsigned long long>(expected));
    state.SkipWithError(msg);
    return false;
}

using PlainFill = bool (*)(CImage32*, std::vector<CVector2<double>>&, TBpp32, unsigned char, CPolygonInfo*);

void Plain(benchmark::State& state, PlainFill fill, bool subRows, uint64_t expected) {
    std::vector<CVector2<double>> pts = Ellipse();
    CImage32 img(kSize, kSize);
    img.Fill(TBpp32{0});
    CPolygonInfo info;
    info.antiAliased = info.fourSubRows = subRows;
    fill(&img, pts, kColour, 255, &info);
    if (!CheckSum(state, Checksum(img.PixelAddress(0, 0), sizeof(TBpp32) * kSize * kSize), expected)) return;
    for (auto _ : state) {
        fill(&img, pts, kColour, 255, &info);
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
