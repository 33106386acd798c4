// Opening a large PackBits PSD: a 30000 x 30000 RGB file with one full-canvas layer (with transparency)
// and its merged image, and the same canvas without layer records (the merged image becomes the layer),
// written straight to disk by a generator of our own, row by row, so that neither needs the picture in
// memory. Time must grow with the pixels: LargePsd/Layer/<side> and LargePsd/Merged/<side> at 7500, 15000
// and 30000 report seconds per run, ns_per_px (per canvas pixel) and peak_MB (the process's peak resident
// memory, the file's bytes included).
// Gate: the opened document's layer matches the generator's pixels at a grid of points.
//
// Run: build/release/bench/bench_psd_large. PIMOLA_BENCH_SMOKE=1 uses sides of 1500 and 3000.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_smoke.h"
#include "core/files/native_path.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/psd/packbits.h"
#include "fileformats/psd/psd_reader.h"

namespace vuvo {
namespace {

// The generator's picture: runs of 40 pixels across, bands of 30 rows down; a transparent margin.
uint8_t LargePsdValue(int channel, int x, int y, int side) {
    if (channel == 3) return (x < side / 16 || y < side / 16) ? 0 : 255;
    return static_cast<uint8_t>((x / 40) * 7 + (y / 30) * 13 + channel * 50);
}

class LargePsdWriter {
public:
    explicit LargePsdWriter(const std::string& path) : out_(path, std::ios::binary) {}
    void U8(uint32_t v) { out_.put(static_cast<char>(v)); }
    void U16(uint32_t v) { U8(v >> 8), U8(v & 0xFF); }
    void U32(uint32_t v) { U16(v >> 16), U16(v & 0xFFFF); }
    void Bytes(const void* p, size_t n) { out_.write(static_cast<const char*>(p), static_cast<std::streamsize>(n)); }
    bool Good() const { return out_.good(); }
    // The packed rows of one channel: their counts, then the rows.
    void Channel(int channel, int side, bool counts, bool rows) {
        std::vector<uint8_t> row(static_cast<size_t>(side)), packed(PackBitsBound(static_cast<size_t>(side)));
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) row[static_cast<size_t>(x)] = LargePsdValue(channel, x, y, side);
            const size_t n = PackBitsEncode(row.data(), row.size(), packed.data());
            if (counts) U16(static_cast<uint32_t>(n));
            if (rows) Bytes(packed.data(), n);
        }
    }

private:
    std::ofstream out_;
};

// The packed bytes of one channel's rows (counts not included).
uint64_t LargePsdChannelBytes(int channel, int side) {
    std::vector<uint8_t> row(static_cast<size_t>(side)), packed(PackBitsBound(static_cast<size_t>(side)));
    uint64_t sum = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) row[static_cast<size_t>(x)] = LargePsdValue(channel, x, y, side);
        sum += PackBitsEncode(row.data(), row.size(), packed.data());
    }
    return sum;
}

bool WriteLargePsd(const std::string& path, int side, bool layer) {
    uint64_t bytes[4];
    for (int c = 0; c < 4; ++c) bytes[c] = LargePsdChannelBytes(c, side);
    LargePsdWriter w(path);
    w.Bytes("8BPS", 4);
    w.U16(1);
    w.Bytes("\0\0\0\0\0\0", 6);
    w.U16(layer ? 3 : 3);
    w.U32(static_cast<uint32_t>(side));
    w.U32(static_cast<uint32_t>(side));
    w.U16(8);
    w.U16(3);
    w.U32(0);  // colour mode data
    w.U32(0);  // resources
    if (!layer) {
        w.U32(0);
    } else {
        const uint64_t countTable = 2ull * static_cast<uint64_t>(side);
        uint64_t channels = 0;
        for (int c = 0; c < 4; ++c) channels += 2 + countTable + bytes[c];
        // Record: rectangle 16, count 2, channels 4 x 6, "8BIM" key 8, 4 bytes, extra length 4, extra 12.
        const uint64_t record = 16 + 2 + 24 + 8 + 4 + 4 + 12;
        uint64_t info = 2 + record + channels;
        const uint64_t pad = (4 - info % 4) % 4;
        info += pad;
        w.U32(static_cast<uint32_t>(4 + info + 4));
        w.U32(static_cast<uint32_t>(info));
        w.U16(1);
        w.U32(0), w.U32(0), w.U32(static_cast<uint32_t>(side)), w.U32(static_cast<uint32_t>(side));
        w.U16(4);
        const int ids[4] = {0, 1, 2, 0xFFFF};
        for (int c = 0; c < 4; ++c) {
            w.U16(static_cast<uint32_t>(ids[c]));
            w.U32(static_cast<uint32_t>(2 + countTable + bytes[c]));
        }
        w.Bytes("8BIMnorm", 8);
        w.U8(255), w.U8(0), w.U8(0), w.U8(0);
        w.U32(12);
        w.U32(0), w.U32(0);
        w.U8(2);
        w.Bytes("L1\0", 3);
        for (int c = 0; c < 4; ++c) {
            w.U16(1);
            w.Channel(c, side, true, false);
            w.Channel(c, side, false, true);
        }
        for (uint64_t i = 0; i < pad; ++i) w.U8(0);
        w.U32(0);  // global mask
    }
    w.U16(1);
    for (int c = 0; c < 3; ++c) w.Channel(c, side, true, false);
    for (int c = 0; c < 3; ++c) w.Channel(c, side, false, true);
    return w.Good();
}

double LargePsdStatusMB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    return 0.0;
}

void BM_LargePsd(benchmark::State& state, bool layer) {
    const int side = static_cast<int>(state.range(0));
    const std::string path = BenchFolder() + "large.psd";
    if (!WriteLargePsd(path, side, layer)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    CDidudAlign align;
    CDidudSystem system;
    double seconds = 0;
    bool good = true;
    for (auto _ : state) {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        auto doc = std::make_unique<CDidudEngine>(&align, &system);
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = OpenPSD(WidePath(path), doc.get(), true, false, nullptr);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        if (!ok || doc->layers.count != 1 || doc->LayerAt(0)->type != kLayer32) {
            state.SkipWithError("the file did not open as one colour layer");
            return;
        }
        const CDidudLayer& l = *doc->LayerAt(0);
        for (int y = 0; y < side && good; y += side / 7 + 1)
            for (int x = 0; x < side && good; x += side / 9 + 1) {
                const TBpp32 c = l.image32.PixelGet(x - l.ofsx, y - l.ofsy);
                const int a = layer ? LargePsdValue(3, x, y, side) : 255;
                good = c.A() == a && (a == 0 || (c.R() == LargePsdValue(0, x, y, side) &&
                                                 c.G() == LargePsdValue(1, x, y, side) &&
                                                 c.B() == LargePsdValue(2, x, y, side)));
            }
        state.counters["peak_MB"] = LargePsdStatusMB("VmHWM:");
    }
    std::remove(path.c_str());
    if (!good) {
        state.SkipWithError("the opened pixels differ from the file's");
        return;
    }
    state.counters["ns_per_px"] = seconds / static_cast<double>(state.iterations()) * 1e9 /
                                  (static_cast<double>(side) * static_cast<double>(side));
}

void LargePsdRegister() {
    const std::vector<int64_t> sides = BenchSmoke() ? std::vector<int64_t>{1500, 3000}
                                                    : std::vector<int64_t>{7500, 15000, 30000};
    for (bool layer : {true, false}) {
        auto* b = benchmark::RegisterBenchmark(layer ? "LargePsd/Layer" : "LargePsd/Merged",
                                               [layer](benchmark::State& s) { BM_LargePsd(s, layer); });
        for (int64_t side : sides) b->Arg(side);
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    vuvo::LargePsdRegister();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
