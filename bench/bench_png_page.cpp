// PNG encoding of the reference page's composite (B4@600 on white, 6071 x 8598) against libpng writing the
// same pixels with no filter at the same zlib level, the default of libvips' PNG writer.
//
// Entries:
//   png_page/ours/24, /32/workers:all, :1   SavePng24 / SavePng32 of the composite (tiled image, temporary
//                           file and rename) at all workers and at one;
//   png_page/lib/<filter>/24   libpng on a plain buffer in the file's byte order, zlib level 6, with that
//                           filter set (none is the anchor; all is libpng's own adaptive choice, which our
//                           writer used before): the measurement behind our writer's choice of no filter.
// Counters: MB_s (megabytes of raw pixels per second), file_MB, and for ours vs_anchor (our time over the
// anchor's, the target: at most 1) and size_vs_anchor (target: at most 1), both measured in the same
// entry, alternating.
//
// Before timing, our file is decoded by libpng and must give the composite's pixels, and the file written
// at one worker must be the same as at all.
//
// Run: build/release/bench/bench_png_page --benchmark_repetitions=3 (about a minute).
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_files.h"
#include "bench/bench_page.h"
#include "core/files/native_path.h"
#include "engine/composite/raster.h"
#include "fileformats/png_codec.h"
#include "platform/threads.h"

namespace vuvo {
namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

struct Composite {
    CImageTile32 image;
    Bytes rgb, rgba;  // the file's byte order
    int w = 0, h = 0;
};

const Composite& ThePage() {
    static const std::unique_ptr<Composite> page = [] {
        auto p = std::make_unique<Composite>();
        CDidudEngine& doc = ReferencePage().Doc();
        p->w = doc.width;
        p->h = doc.height;
        p->image.Resize(p->w, p->h);
        CRasterizeOption opt;
        opt.bgColor = Bpp32(0xFFFFFFFFu);
        RasterizeFast(&p->image, nullptr, &doc, &opt, nullptr);
        const size_t n = static_cast<size_t>(p->w) * p->h;
        p->rgb.resize(n * 3);
        p->rgba.resize(n * 4);
        for (int y = 0; y < p->h; ++y)
            for (int x = 0; x < p->w; ++x) {
                const TBpp32 c = p->image.PixelGet(x, y);
                const size_t i = static_cast<size_t>(y) * p->w + x;
                p->rgb[3 * i] = p->rgba[4 * i] = static_cast<uint8_t>(c.R());
                p->rgb[3 * i + 1] = p->rgba[4 * i + 1] = static_cast<uint8_t>(c.G());
                p->rgb[3 * i + 2] = p->rgba[4 * i + 2] = static_cast<uint8_t>(c.B());
                p->rgba[4 * i + 3] = static_cast<uint8_t>(c.A());
            }
        return p;
    }();
    return *page;
}

std::string Path(const std::string& name) { return BenchFolder() + name; }

void LibWriteTo(FILE* f, bool alpha, int filters, int strategy, int memLevel) {
    const Composite& p = ThePage();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, p.w, p.h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    if (strategy >= 0) png_set_compression_strategy(png, strategy);
    png_set_compression_mem_level(png, memLevel);
    png_write_info(png, info);
    const Bytes& bytes = alpha ? p.rgba : p.rgb;
    const size_t rowBytes = static_cast<size_t>(p.w) * (alpha ? 4 : 3);
    for (int y = 0; y < p.h; ++y) png_write_row(png, bytes.data() + rowBytes * y);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

// libpng writing the composite with these settings (strategy -1: libpng's choice for the filters).
void LibWrite(const std::string& path, bool alpha, int filters, int strategy = -1, int memLevel = 8) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        LibWriteTo(f, alpha, filters, strategy, memLevel);
        std::fclose(f);
    }
}

double FileMB(const std::string& path) { return static_cast<double>(std::filesystem::file_size(path)) / 1e6; }

struct TFilter {
    const char* name;
    int filters;
    int strategy = -1;
    int memLevel = 8;
};
// The candidates: each filter with libpng's strategy for it (Z_FILTERED when filtering), the adaptive choice
// and Up with other strategies, and no filter at zlib's larger memory level.
constexpr TFilter kFilters[] = {
    {"none", PNG_FILTER_NONE},
    {"sub", PNG_FILTER_SUB},
    {"up", PNG_FILTER_UP},
    {"avg", PNG_FILTER_AVG},
    {"paeth", PNG_FILTER_PAETH},
    {"all", PNG_ALL_FILTERS},
    {"all-default-strategy", PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY},
    {"up-default-strategy", PNG_FILTER_UP, Z_DEFAULT_STRATEGY},
    {"up-rle", PNG_FILTER_UP, Z_RLE},
    {"none-mem9", PNG_FILTER_NONE, -1, 9},
};

void Lib(benchmark::State& state, const TFilter& filter, bool alpha) {
    const Composite& p = ThePage();
    const std::string path = Path("lib.png");
    for (auto _ : state) {
        const auto t0 = Clock::now();
        LibWrite(path, alpha, filter.filters, filter.strategy, filter.memLevel);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["MB_s"] = benchmark::Counter(static_cast<double>(p.w) * p.h * (alpha ? 4 : 3) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = FileMB(path);
}

// Reads a PNG of 8-bit samples with `channels` channels from f into *out (left empty when it is not one).
void LibReadFrom(FILE* f, int channels, Bytes* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out->clear();
        return;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    const size_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (png_get_channels(png, info) == channels && png_get_bit_depth(png, info) == 8) {
        out->resize(w * channels * h);
        for (size_t y = 0; y < h; ++y) png_read_row(png, out->data() + w * channels * y, nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
}

// Our file decoded by libpng: the composite's bytes (RGB or RGBA), or an empty vector when unreadable.
Bytes LibRead(const std::string& path, bool alpha) {
    Bytes out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        LibReadFrom(f, alpha ? 4 : 3, &out);
        std::fclose(f);
    }
    return out;
}

bool SaveOurs(const std::string& path, bool alpha) {
    const CImageTile32& image = ThePage().image;
    return alpha ? SavePng32(WidePath(path), image, nullptr) : SavePng24(WidePath(path), image, nullptr);
}

// Ours against the anchor (libpng, no filter, level 6), alternating, each going first every other time.
void Ours(benchmark::State& state, bool alpha, int workers) {
    const Composite& p = ThePage();
    const std::string ours = Path("ours.png"), anchor = Path("anchor.png");
    SetWorkerLimit(1);
    const bool one = SaveOurs(Path("one.png"), alpha);
    SetWorkerLimit(0);
    if (!one || !SaveOurs(ours, alpha) || LibRead(ours, alpha) != (alpha ? p.rgba : p.rgb)) {
        state.SkipWithError("our file does not decode to the composite");
        return;
    }
    if (ReadBenchFile(ours) != ReadBenchFile(Path("one.png"))) {
        state.SkipWithError("our file depends on the number of workers");
        return;
    }
    double oursTime = 0, anchorTime = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        auto timed = [](const std::function<void()>& f) {
            const auto t0 = Clock::now();
            f();
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
        double a = 0;
        SetWorkerLimit(workers);
        if (oursFirst) a = timed([&] { SaveOurs(ours, alpha); });
        anchorTime += timed([&] { LibWrite(anchor, alpha, PNG_FILTER_NONE); });
        if (!oursFirst) a = timed([&] { SaveOurs(ours, alpha); });
        SetWorkerLimit(0);
        oursFirst = !oursFirst;
        oursTime += a;
        state.SetIterationTime(a);
    }
    state.counters["MB_s"] = benchmark::Counter(static_cast<double>(p.w) * p.h * (alpha ? 4 : 3) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = FileMB(ours);
    state.counters["vs_anchor"] = oursTime / anchorTime;
    state.counters["size_vs_anchor"] = FileMB(ours) / FileMB(anchor);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    using namespace vuvo;
    for (const TFilter& f : kFilters)
        for (bool alpha : {false})
            benchmark::RegisterBenchmark(
                (std::string("png_page/lib/") + f.name + (alpha ? "/32" : "/24")).c_str(),
                [f, alpha](benchmark::State& s) { Lib(s, f, alpha); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    for (int workers : {0, 1})
        for (bool alpha : {false, true})
            benchmark::RegisterBenchmark((std::string("png_page/ours") + (alpha ? "/32" : "/24") + "/workers:" +
                                          (workers ? "1" : "all")).c_str(),
                                         [alpha, workers](benchmark::State& s) { Ours(s, alpha, workers); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
