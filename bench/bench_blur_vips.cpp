// The Gaussian blur side by side with libvips' gaussblur, in one process on the same 4096 x 4096 layer
// (bench/bench_filter_layer.h), at sigma 3 and 8.9, on 1 and 8 threads (our filter workers; libvips'
// concurrency). The reach is the same: our kernel stops at 3 sigma, and libvips is given the minimum
// amplitude exp(-4.5) at which its mask stops there too. libvips blurs the four bytes of each pixel as they
// stand (uchar bands, integer precision); ours weighs the colours by alpha, so it does more per pixel.
//
// The two sides alternate, one call each, for several rounds; each side's figure is its fastest call. Ours
// blurs a fresh copy of the layer (copied untimed); libvips reads the layer's pixels from memory and writes
// its result to memory (its pipeline set-up and output buffer inside the time). Before timing, our result's
// checksum must be the one bench_filters records. A ratio above 1 means ours is faster.
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "algorithms/blur/gauss_blur.h"
#include "algorithms/filter_frame.h"
#include "bench/bench_checksum.h"
#include "bench/bench_filter_layer.h"
#include "bench/bench_smoke.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSide = 4096;

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

bool Run() {
    CImageTile32 layer;
    MakeFilterLayer(layer, kSide);
    // The layer's pixels as libvips reads them: the four bytes of each pixel in memory order.
    std::vector<uint32_t> plain(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) plain[static_cast<size_t>(y) * kSide + x] = layer.PixelGet(x, y).c;
    VipsImage* in = vips_image_new_from_memory(plain.data(), plain.size() * 4, kSide, kSide, 4, VIPS_FORMAT_UCHAR);
    if (in == nullptr) {
        std::printf("libvips cannot wrap the layer: %s\n", vips_error_buffer());
        return false;
    }
    const int rounds = BenchSmoke() ? 1 : 5;
    const double minAmplitude = std::exp(-4.5);
    struct Sigma {
        double sigma;
        uint64_t expected;
    };
    const Sigma sigmas[] = {{3.0, 0xf0809526ded3cdd5ull}, {8.9, 0x19e699ab28210f30ull}};
    std::printf("%-8s %8s %10s %10s %8s\n", "sigma", "threads", "ours ms", "vips ms", "ratio");
    bool ok = true;
    for (const Sigma& s : sigmas)
        for (int threads : {1, 8}) {
            SetFilterWorkerCount(threads);
            vips_concurrency_set(threads);
            CFilterInfo info;
            info.area = NRECT(0, 0, kSide, kSide);
            CImageTile32 img;
            img.Copy(layer);
            GaussBlurBox(&info, img, s.sigma);
            if (ChecksumAsPlain(img) != s.expected) {
                std::printf("sigma %.1f: our blur gives other pixels than bench_filters records\n", s.sigma);
                ok = false;
                continue;
            }
            double ours = 1e30, theirs = 1e30;
            for (int round = 0; round < rounds; ++round) {
                img.Copy(layer);
                auto t0 = Clock::now();
                GaussBlurBox(&info, img, s.sigma);
                ours = std::min(ours, Seconds(t0));
                t0 = Clock::now();
                VipsImage* out = nullptr;
                if (vips_gaussblur(in, &out, s.sigma, "min_ampl", minAmplitude, nullptr) != 0) {
                    std::printf("libvips gaussblur failed: %s\n", vips_error_buffer());
                    return false;
                }
                size_t bytes = 0;
                void* pixels = vips_image_write_to_memory(out, &bytes);
                theirs = std::min(theirs, Seconds(t0));
                g_free(pixels);
                g_object_unref(out);
            }
            std::printf("%-8.1f %8d %10.1f %10.1f %8.2f\n", s.sigma, threads, ours * 1e3, theirs * 1e3, theirs / ours);
        }
    SetFilterWorkerCount(0);
    g_object_unref(in);
    return ok;
}

}  // namespace
}  // namespace vuvo

int main(int, char** argv) {
    if (VIPS_INIT(argv[0]) != 0) return 1;
    vips_cache_set_max(0);  // every call computes afresh
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    std::printf("load average at start: %s\n\n", load.c_str());
    const bool ok = vuvo::Run();
    vips_shutdown();
    return ok ? 0 : 1;
}
