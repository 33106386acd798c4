// Row blit benchmark: every operation of 32-bit rows onto 32-bit rows, 8-bit coverage onto 32-bit rows,
// and the 8-bit destination operations 23 (paint by coverage, 8-bit onto 8-bit) and 26 (ink density,
// colour onto 8-bit), each over rows of 4096 pixels.
//
// Rows are random with realistic alpha runs: half opaque, a quarter transparent, a quarter partly
// transparent, in runs of 1 to 64 pixels (the destination rows likewise, from another seed). Each timed
// step blends one source row onto kRows fresh destination rows; the same step then copies the source
// bytes of a destination row onto those rows with memcpy, so that "vs_memcpy" (fastest memcpy step / fastest
// operation step) compares the two in the same run and the same cache state. "target" is the ratio aimed at.
//
// Before timing, each case checks that the path under test (vectorised unless PIMOLA_SCALAR=1) writes the
// same bytes as the plain loops; a case that differs fails with an error instead of reporting a time.
// The "plain/" cases time the plain loops for comparison; the "avx2/" cases time the AVX2 loops of the codes
// that also have AVX-512 forms (soft light, the HCL modes), with those forms turned off (on a processor
// without them the two are the same loops).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "core/blit/blt_row.h"
#include "core/blit/blt_row_paths.h"

namespace {

using namespace vuvo;

constexpr int kWidth = 4096;
constexpr int kRows = 8;  // destination rows per timed step: 8 x 16 KiB stays in the level-2 cache

// A 64-byte aligned buffer.
template <class T>
struct Buffer {
    explicit Buffer(size_t n)
        : size(n), data(static_cast<T*>(std::aligned_alloc(64, (n * sizeof(T) + 63) / 64 * 64))) {}
    ~Buffer() { std::free(data); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    size_t bytes() const { return size * sizeof(T); }
    size_t size;
    T* data;
};

// Alpha runs: opaque, transparent or partial, 1 .. 64 pixels long. Transparent pixels are 0.
std::vector<uint32_t> RandomPixels(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> v;
    while (static_cast<int>(v.size()) < n) {
        const int kind = static_cast<int>(rng() % 4);  // 0, 1 opaque; 2 transparent; 3 partial
        const int run = 1 + static_cast<int>(rng() % 64);
        for (int i = 0; i < run && static_cast<int>(v.size()) < n; ++i) {
            const uint32_t colour = rng() & 0x00FFFFFFu;
            if (kind <= 1)
                v.push_back(colour | 0xFF000000u);
            else if (kind == 2)
                v.push_back(0);
            else
                v.push_back(colour | (1 + rng() % 254) << 24);
        }
    }
    return v;
}

std::vector<uint8_t> RandomCoverage(int n, uint32_t seed) {
    std::vector<uint32_t> p = RandomPixels(n, seed);
    std::vector<uint8_t> v(n);
    for (int i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(p[i] >> 24);
    return v;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Times op(src, dst row) against memcpy of the source bytes onto the same destination rows. S and P are
// the source and destination pixel kinds; check is the plain form of op for the byte comparison.
template <class S, class P, class Op, class Check>
void RunRows(benchmark::State& state, const std::vector<S>& srcPixels, const std::vector<P>& dstPixels, Op op,
             Check check, double target) {
    Buffer<S> src(kWidth);
    Buffer<P> pristine(kWidth), rows(static_cast<size_t>(kWidth) * kRows), expect(kWidth);
    std::memcpy(src.data, srcPixels.data(), src.bytes());
    std::memcpy(pristine.data, dstPixels.data(), pristine.bytes());

    std::memcpy(rows.data, pristine.data, pristine.bytes());
    std::memcpy(expect.data, pristine.data, pristine.bytes());
    op(src.data, rows.data);
    check(src.data, expect.data);
    if (Checksum(rows.data, pristine.bytes()) != Checksum(expect.data, pristine.bytes())) {
        state.SkipWithError("the measured path writes other bytes than the plain loops");
        return;
    }

    // The memcpy step copies a whole destination row's bytes.
    Buffer<P> copySource(kWidth);
    std::memcpy(copySource.data, pristine.data, pristine.bytes());
    // The fastest step of each kind: on a shared machine the slow steps are mostly other work.
    double opTime = 1e9, copyTime = 1e9;
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r) std::memcpy(rows.data + r * kWidth, pristine.data, pristine.bytes());
        const auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < kRows; ++r) op(src.data, rows.data + r * kWidth);
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        for (int r = 0; r < kRows; ++r) std::memcpy(rows.data + r * kWidth, copySource.data, pristine.bytes());
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        opTime = std::min(opTime, Seconds(t0, t1));
        copyTime = std::min(copyTime, Seconds(t1, t2));
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kRows);
    state.counters["vs_memcpy"] = opTime > 0 ? copyTime / opTime : 0;
    state.counters["target"] = target;
}

double TargetOf(int code) {
    if (code == kBltCopy) return 0.9;
    if (code == kBltNormal || code == kBltNormalDA) return 0.3;
    if ((code >= 7 && code <= 18) || (code >= 38 && code <= 49)) return 0.1;
    if ((code >= 19 && code <= 22) || (code >= 50 && code <= 53)) return 0.02;
    return 0;
}

const std::vector<uint32_t>& Src32() {
    static const std::vector<uint32_t> v = RandomPixels(kWidth, 1);
    return v;
}
const std::vector<uint32_t>& Dst32() {
    static const std::vector<uint32_t> v = RandomPixels(kWidth, 2);
    return v;
}
const std::vector<uint8_t>& Cover8() {
    static const std::vector<uint8_t> v = RandomCoverage(kWidth, 3);
    return v;
}
const std::vector<uint8_t>& Dst8() {
    static const std::vector<uint8_t> v = RandomCoverage(kWidth, 4);
    return v;
}

template <class T>
std::vector<T> As(const std::vector<uint32_t>& v) {
    std::vector<T> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) out[i].c = v[i];
    return out;
}
template <class T>
std::vector<T> As8(const std::vector<uint8_t>& v) {
    std::vector<T> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) out[i].c = v[i];
    return out;
}

void Blt32(benchmark::State& state, int code, int opacity, bool plain) {
    CBltInfo<TBpp32> info;
    info.operation = code;
    info.opacity = static_cast<uint8_t>(opacity);
    info.color.c = 0xFF3060A0;
    info.colorKey.c = 0;
    auto check = [&](const TBpp32* s, TBpp32* d) { blt_plain::Blt32From32(info, s, d, kWidth); };
    if (plain)
        RunRows(state, As<TBpp32>(Src32()), As<TBpp32>(Dst32()), check, check, TargetOf(code));
    else
        RunRows(
            state, As<TBpp32>(Src32()), As<TBpp32>(Dst32()),
            [&](const TBpp32* s, TBpp32* d) { Blt(&info, s, 0, d, 0, kWidth); }, check, TargetOf(code));
}

void Blt32From8(benchmark::State& state, int code, bool plain) {
    CBltInfo<TBpp32> info;
    info.operation = code;
    info.color.c = 0xFF3060A0;
    auto check = [&](const TBpp8* s, TBpp32* d) { blt_plain::Blt32From8(info, s, d, kWidth); };
    if (plain)
        RunRows(state, As8<TBpp8>(Cover8()), As<TBpp32>(Dst32()), check, check, TargetOf(code));
    else
        RunRows(
            state, As8<TBpp8>(Cover8()), As<TBpp32>(Dst32()),
            [&](const TBpp8* s, TBpp32* d) { Blt(&info, s, 0, d, 0, kWidth); }, check, TargetOf(code));
}

void Blt8From8(benchmark::State& state, int code, bool plain) {
    CBltInfo<TBpp8> info;
    info.operation = code;
    info.color.c = 230;
    auto check = [&](const TBpp8* s, TBpp8* d) { blt_plain::Blt8From8(info, s, d, kWidth); };
    if (plain)
        RunRows(state, As8<TBpp8>(Cover8()), As8<TBpp8>(Dst8()), check, check, 0);
    else
        RunRows(
            state, As8<TBpp8>(Cover8()), As8<TBpp8>(Dst8()),
            [&](const TBpp8* s, TBpp8* d) { Blt(&info, s, 0, d, 0, kWidth); }, check, 0);
}

void Blt8From32(benchmark::State& state, int code, bool plain) {
    CBltInfo<TBpp8> info;
    info.operation = code;
    auto check = [&](const TBpp32* s, TBpp8* d) { blt_plain::Blt8From32(info, s, d, kWidth); };
    if (plain)
        RunRows(state, As<TBpp32>(Src32()), As8<TBpp8>(Dst8()), check, check, 0);
    else
        RunRows(
            state, As<TBpp32>(Src32()), As8<TBpp8>(Dst8()),
            [&](const TBpp32* s, TBpp8* d) { Blt(&info, s, 0, d, 0, kWidth); }, check, 0);
}

// The codes that do something for 32-bit sources onto 32-bit rows.
std::vector<int> Codes32() {
    std::vector<int> codes = {0, 1, 2};
    for (int c = 6; c <= 22; ++c) codes.push_back(c);
    for (int c : {29, 30, 32, 36}) codes.push_back(c);
    for (int c = 37; c <= 53; ++c) codes.push_back(c);
    return codes;
}

void Register() {
    for (bool plain : {false, true}) {
        const std::string pre = plain ? "plain/" : "";
        for (int code : Codes32())
            benchmark::RegisterBenchmark((pre + "blt32/" + std::to_string(code)).c_str(), [=](benchmark::State& s) {
                Blt32(s, code, 255, plain);
            })->UseManualTime();
        for (int code : {6, 37})
            benchmark::RegisterBenchmark((pre + "blt32/" + std::to_string(code) + "/opacity128").c_str(),
                                         [=](benchmark::State& s) { Blt32(s, code, 128, plain); })
                ->UseManualTime();
        for (int code : {6, 37, 8, 39})
            benchmark::RegisterBenchmark((pre + "blt32from8/" + std::to_string(code)).c_str(),
                                         [=](benchmark::State& s) { Blt32From8(s, code, plain); })
                ->UseManualTime();
        for (int code : {23, 6})
            benchmark::RegisterBenchmark((pre + "blt8from8/" + std::to_string(code)).c_str(), [=](benchmark::State& s) {
                Blt8From8(s, code, plain);
            })->UseManualTime();
        benchmark::RegisterBenchmark((pre + "blt8from32/26").c_str(), [=](benchmark::State& s) {
            Blt8From32(s, kBltDensity, plain);
        })->UseManualTime();
    }
    // The modes with AVX-512 forms once more through their AVX2 loops.
    for (int code = kBltAdd; code <= kBltLuminosityDA; ++code) {
        if (code == kBltInverse || (code > kBltLuminosity && code < kBltMultiplyDA) || code == kBltInverseDA) continue;
        benchmark::RegisterBenchmark(("avx2/blt32/" + std::to_string(code)).c_str(), [=](benchmark::State& s) {
            AllowBltWide(false);
            Blt32(s, code, 255, false);
            AllowBltWide(true);
        })->UseManualTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
