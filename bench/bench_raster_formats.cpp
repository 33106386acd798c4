// Encode and decode of a 6071 x 8598 comic page (A4 at 600 dpi) in each raster format at 32, 8 and 1 bit,
// against the codec library doing the same work on the same pixels in the same run.
//
// Each entry runs our function and a few lines of direct libpng, libjpeg or libtiff calls at the same
// settings, alternately, and reports:
//   MB_s       our speed in megabytes of raw pixels (4, 1 or 1/8 bytes a pixel) per second;
//   lib_MB_s   the library's speed on the same bytes;
//   vs_lib     our time / the library's time (the target: at most 1.20);
//   cpu_vs_lib the same in this thread's CPU time (steadier on a busy machine);
//   vs_raw     (TIFF decode 32) our time / libtiff copying out the file's samples unconverted.
//   vs_unmapped (TIFF decode 8 and 1) our time / libtiff reading the file without mapping it.
// Our encoders go through the tiled image and the temporary file with its rename; the library writes
// from a plain buffer already in the file's sample layout. Our decoders write into tiled images; the
// library decodes into a plain buffer (see LibOutput).
//
// Before timing, every entry checks its output: an encoded file must be byte-identical to the library's
// (same settings, same pixels; a PNG, which ours deflates in bands on the workers, must decode to the
// library's pixels), a decoded image must hold the same pixels as the library's decoding.
// BMP has no library: only MB_s is reported.
//
// Run: build/release/bench/bench_raster_formats (about two minutes; filter with --benchmark_filter;
// PIMOLA_BENCH_TIFF_ITERATIONS=20 for steadier TIFF ratios).
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <malloc.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_files.h"
#include "bench/bench_smoke.h"
#include "core/bridge/dib.h"
#include "core/files/native_path.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/image_auto.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/png_codec.h"
#include "fileformats/row_sink.h"
#include "fileformats/tiff_codec.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {
namespace {

// A quarter of each side in the smoke run of the test command.
const int kW = BenchSmoke() ? 1517 : 6071, kH = BenchSmoke() ? 2149 : 8598;
// Iterations of each TIFF entry (PIMOLA_BENCH_TIFF_ITERATIONS; 5 unless set): they take milliseconds, and
// more of them steady the ratios on a busy machine.
const int kTiffIter = [] {
    const char* v = std::getenv("PIMOLA_BENCH_TIFF_ITERATIONS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : BenchSmoke() ? 1 : 5;
}();

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

std::string Path(const std::string& name) { return BenchFolder() + name; }
std::u16string Wide(const std::string& name) { return WidePath(Path(name)); }


// The page: white paper, panel borders, hatching and a screen tone, and in colour a few flat fills and a
// gradient sky. About a third of the cells are blank, as on a real page.
struct Page {
    CImageTile32 colour;
    CImageTile8 density;
    CImageTile1 ink;
    CImage32 colourPlain;
    CImage8 densityPlain;
    CImage1 inkPlain;
    // The samples as the files store them, for the library's encoders.
    Bytes rgba, rgb, grey, bits, pngBits;  // bits: 1 = ink (TIFF); pngBits: 0 = ink
};

const Page& ThePage() {
    static const std::unique_ptr<Page> page = [] {
        auto p = std::make_unique<Page>();
        p->colourPlain.Resize(kW, kH);
        p->densityPlain.Resize(kW, kH);
        p->inkPlain.Resize(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool border = (x % 2000 < 12) || (y % 2800 < 12);
                const bool hatch = y > 3000 && y < 5400 && x > 300 && x < 3800 && (x + y) % 9 < 2;
                const bool tone = y > 6000 && y < 8200 && x > 2200 && ((x / 6 + y / 6) % 2 == 0);
                const bool ink = border || hatch || tone;
                int d = ink ? 255 : 0;
                TBpp32 c = ink ? MakeBpp32(255, 20, 20, 30) : MakeBpp32(255, 255, 255, 255);
                if (!ink && y < 2700 && x > 2050 && x < 5900) c = MakeBpp32(255, 90 + y / 20, 150 + y / 40, 255);
                if (!ink && y > 3000 && y < 5400 && x > 4100) {
                    c = MakeBpp32(200, 240, 180, 160);
                    d = 60;
                }
                p->colourPlain.PixelSetNC(x, y, c);
                p->densityPlain.PixelSetNC(x, y, Bpp8(static_cast<uint8_t>(d)));
                p->inkPlain.PixelSetNC(x, y, Bpp1(ink ? 1 : 0));
            }
        p->colour.Copy(p->colourPlain);
        p->density.Copy(p->densityPlain);
        p->ink.Copy(p->inkPlain);
        const size_t n = size_t(kW) * kH;
        p->rgba.resize(n * 4);
        p->rgb.resize(n * 3);
        p->grey.resize(n);
        const size_t bitRow = (kW + 7) / 8;
        p->bits.assign(bitRow * kH, 0);
        p->pngBits.assign(bitRow * kH, 0);
        const DibByteTable turn = MakeDibByteTable(false);
        const DibByteTable turnInvert = MakeDibByteTable(true);
        for (int y = 0; y < kH; ++y) {
            const TBpp32* c = p->colourPlain.PixelAddressNC(0, y);
            for (int x = 0; x < kW; ++x) {
                const size_t i = size_t(y) * kW + x;
                p->rgba[4 * i] = static_cast<uint8_t>(c[x].R());
                p->rgba[4 * i + 1] = static_cast<uint8_t>(c[x].G());
                p->rgba[4 * i + 2] = static_cast<uint8_t>(c[x].B());
                p->rgba[4 * i + 3] = static_cast<uint8_t>(c[x].A());
                uint8_t bgr[3];
                OverWhite(c[x], bgr);
                p->rgb[3 * i] = bgr[2];
                p->rgb[3 * i + 1] = bgr[1];
                p->rgb[3 * i + 2] = bgr[0];
                p->grey[i] = static_cast<uint8_t>(255 - p->densityPlain.PixelGetNC(x, y).c);
            }
            const auto* src = reinterpret_cast<const uint8_t*>(p->inkPlain.PixelAddressY(y));
            for (size_t i = 0; i < bitRow; ++i) {
                p->bits[y * bitRow + i] = turn.b[src[i]];
                p->pngBits[y * bitRow + i] = turnInvert.b[src[i]];
            }
            if (kW % 8) {
                p->bits[y * bitRow + bitRow - 1] &= static_cast<uint8_t>(0xFF00 >> (kW % 8));
                p->pngBits[y * bitRow + bitRow - 1] &= static_cast<uint8_t>(0xFF00 >> (kW % 8));
            }
        }
        return p;
    }();
    return *page;
}

// CPU time of this thread: on a shared machine it misses the time the thread waited for a processor.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs ours and the library alternately; our time is what the benchmark reports. A second library
// function, when given, is timed in the same loop and reported as vs_raw (see TiffDecode). cpu_vs_lib is
// vs_lib in this thread's CPU time (kernel time in its system calls included), steadier on a busy machine.
void RunPair(benchmark::State& state, double bytes, const std::function<void()>& ours,
             const std::function<void()>& library, const std::function<void()>& raw = {},
             const char* rawName = "vs_raw") {
    double oursTotal = 0, libTotal = 0, rawTotal = 0, oursCpu = 0, libCpu = 0;
    // Each side goes first every other time: whichever runs second finds the input file (a TIFF of a few
    // megabytes) still in the processor's cache, and the disk's write-back of the other side's file busy.
    auto timed = [](const std::function<void()>& f, double* wall, double* cpu) {
        const double c0 = ThreadSeconds();
        const auto t0 = Clock::now();
        f();
        const double a = std::chrono::duration<double>(Clock::now() - t0).count();
        *wall += a;
        if (cpu) *cpu += ThreadSeconds() - c0;
        return a;
    };
    bool oursFirst = true;
    for (auto _ : state) {
        double a = 0;
        if (oursFirst) a = timed(ours, &oursTotal, &oursCpu);
        timed(library, &libTotal, &libCpu);
        if (!oursFirst) a = timed(ours, &oursTotal, &oursCpu);
        if (raw) timed(raw, &rawTotal, nullptr);
        oursFirst = !oursFirst;
        state.SetIterationTime(a);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["MB_s"] = bytes * n / oursTotal / 1e6;
    state.counters["lib_MB_s"] = bytes * n / libTotal / 1e6;
    state.counters["vs_lib"] = oursTotal / libTotal;
    state.counters["cpu_vs_lib"] = oursCpu / libCpu;
    if (raw) state.counters[rawName] = oursTotal / rawTotal;
}

void Require(benchmark::State& state, bool ok, const char* what) {
    if (!ok) state.SkipWithError(what);
}

// ---- PNG ----

enum class Depth { k32, k8, k1 };

void LibPngWrite(const std::string& path, const Bytes& samples, int type, int depth, int rowBytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, kW, kH, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Our writer's filter and level (none, 6); it deflates on the workers, so the bytes differ.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < kH; ++y) png_write_row(png, samples.data() + size_t(y) * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void LibPngRead(const std::string& path, bool colour, uint8_t* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colour) {
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    for (int y = 0; y < kH; ++y) png_read_row(png, out + y * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
}

template <class Tiled>
uint64_t TiledChecksum(const Tiled& image) {
    uint64_t h = kChecksumSeed;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.PixelGet(x, y);
            h = Checksum(&p, sizeof p, h);
        }
    return h;
}

uint64_t PlainChecksum(const uint8_t* bytes, size_t n, int bytesPerPixel) {
    uint64_t h = kChecksumSeed;
    if (bytesPerPixel == 4) return Checksum(bytes, n, h);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t d = static_cast<uint8_t>(255 - bytes[i]);
        h = Checksum(&d, 1, h);
    }
    return h;
}

// The library's output buffer, made on the first decoding and reused after: warm memory, as our tiles
// are after the first iteration (main keeps the heap from returning freed tiles to the system). A buffer taken afresh each time
// costs the library page faults that our reader does not pay, which would flatter our figures.
struct LibOutput {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    uint8_t* Fresh(size_t n) {
        if (size != n) {
            data.reset(new uint8_t[n]);
            size = n;
        }
        return data.get();
    }
};

void PngEncode(benchmark::State& state, Depth depth) {
    const Page& p = ThePage();
    const int type = depth == Depth::k32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_GRAY;
    const int bits = depth == Depth::k1 ? 1 : 8;
    const Bytes& samples = depth == Depth::k32 ? p.rgba : depth == Depth::k8 ? p.grey : p.pngBits;
    const int rowBytes = depth == Depth::k32 ? kW * 4 : depth == Depth::k8 ? kW : (kW + 7) / 8;
    auto ours = [&] {
        if (depth == Depth::k32) SavePng32(Wide("ours.png"), p.colour, nullptr);
        if (depth == Depth::k8) SavePng8(Wide("ours.png"), p.density, nullptr);
        if (depth == Depth::k1) SavePng1(Wide("ours.png"), p.ink, nullptr);
    };
    auto lib = [&] { LibPngWrite(Path("lib.png"), samples, type, bits, rowBytes); };
    ours();
    lib();
    const size_t decoded = size_t(kW) * kH * (depth == Depth::k32 ? 4 : 1);
    LibOutput ourPixels, libPixels;
    LibPngRead(Path("ours.png"), depth == Depth::k32, ourPixels.Fresh(decoded));
    LibPngRead(Path("lib.png"), depth == Depth::k32, libPixels.Fresh(decoded));
    Require(state, std::memcmp(ourPixels.data.get(), libPixels.data.get(), decoded) == 0, "PNG pixels differ");
    RunPair(state, double(rowBytes) * kH, ours, lib);
}

void PngDecode(benchmark::State& state, Depth depth) {
    const Page& p = ThePage();
    const bool colour = depth == Depth::k32;
    if (depth == Depth::k32) SavePng32(Wide("in.png"), p.colour, nullptr);
    if (depth == Depth::k8) SavePng8(Wide("in.png"), p.density, nullptr);
    if (depth == Depth::k1) SavePng1(Wide("in.png"), p.ink, nullptr);
    LibOutput out;
    const size_t outBytes = size_t(kW) * kH * (colour ? 4 : 1);
    CImageTile32 c32;
    CImageTile8 c8;
    auto ours = [&] {
        CPngDecoder decoder;
        decoder.OpenFile(Wide("in.png"));
        if (colour)
            DecodePng32(decoder, c32, nullptr);
        else
            DecodePng8(decoder, c8, nullptr);
    };
    auto lib = [&] { LibPngRead(Path("in.png"), colour, out.Fresh(outBytes)); };
    ours();
    lib();
    Require(state, (colour ? TiledChecksum(c32) : TiledChecksum(c8)) == PlainChecksum(out.data.get(), out.size, colour ? 4 : 1),
            "decoded PNG pixels differ");
    const double bytes = depth == Depth::k32 ? 4.0 * kW * kH : depth == Depth::k8 ? double(kW) * kH : kH * ((kW + 7) / 8.0);
    RunPair(state, bytes, ours, lib);
}

// ---- JPEG ----

void LibJpegWrite(const CImage32& image, int quality, unsigned char** data, unsigned long* size) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, data, size);
    cinfo.image_width = kW;
    cinfo.image_height = kH;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<TBpp32*>(image.PixelAddressNC(0, cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

void LibJpegRead(const Bytes& file, uint8_t* out) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out + size_t(cinfo.output_scanline) * kW * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

void JpegEncode(benchmark::State& state) {
    const Page& p = ThePage();
    auto ours = [&] { SaveJpeg(p.colourPlain, Wide("ours.jpg"), 95); };
    auto lib = [&] {
        unsigned char* data = nullptr;
        unsigned long size = 0;
        LibJpegWrite(p.colourPlain, 95, &data, &size);
        FILE* f = std::fopen(Path("lib.jpg").c_str(), "wb");
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        std::free(data);
    };
    ours();
    lib();
    Require(state, ReadBenchFile(Path("ours.jpg")) == ReadBenchFile(Path("lib.jpg")), "JPEG files differ");
    RunPair(state, 4.0 * kW * kH, ours, lib);
}

void JpegDecode(benchmark::State& state, bool grey) {
    const Page& p = ThePage();
    // A grey file is the library's own: our writer writes colour only.
    Bytes file;
    {
        unsigned char* data = nullptr;
        unsigned long size = 0;
        if (grey) {
            jpeg_compress_struct cinfo;
            jpeg_error_mgr err;
            cinfo.err = jpeg_std_error(&err);
            jpeg_create_compress(&cinfo);
            jpeg_mem_dest(&cinfo, &data, &size);
            cinfo.image_width = kW;
            cinfo.image_height = kH;
            cinfo.input_components = 1;
            cinfo.in_color_space = JCS_GRAYSCALE;
            jpeg_set_defaults(&cinfo);
            jpeg_set_quality(&cinfo, 95, TRUE);
            jpeg_start_compress(&cinfo, TRUE);
            while (cinfo.next_scanline < cinfo.image_height) {
                JSAMPROW row = const_cast<uint8_t*>(p.grey.data() + size_t(cinfo.next_scanline) * kW);
                jpeg_write_scanlines(&cinfo, &row, 1);
            }
            jpeg_finish_compress(&cinfo);
            jpeg_destroy_compress(&cinfo);
        } else {
            LibJpegWrite(p.colourPlain, 95, &data, &size);
        }
        file.assign(data, data + size);
        std::free(data);
    }
    LibOutput out;
    CImage32 image;
    auto ours = [&] { LoadJpegStream(&image, file.data(), static_cast<int>(file.size())); };
    auto lib = [&] { LibJpegRead(file, out.Fresh(size_t(kW) * kH * 4)); };
    ours();
    lib();
    Require(state, std::memcmp(image.PixelAddressNC(0, 0), out.data.get(), out.size) == 0, "decoded JPEG pixels differ");
    RunPair(state, (grey ? 1.0 : 4.0) * kW * kH, ours, lib);
}

// ---- TIFF ----

void LibTiffWrite(const std::string& path, const Bytes& samples, int spp, int bps, int photometric, int rowBytes) {
    TIFF* tif = TIFFOpen(path.c_str(), "wl");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kW));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kH));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(spp));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bps));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(std::max(1, std::min(kH, 65536 / rowBytes))));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 600.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 600.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_SOFTWARE, "pimola+");
    for (int y = 0; y < kH; ++y)
        TIFFWriteScanline(tif, const_cast<uint8_t*>(samples.data() + size_t(y) * rowBytes), y, 0);
    TIFFClose(tif);
}

void TiffEncode(benchmark::State& state, Depth depth) {
    const Page& p = ThePage();
    const int rowBytes = depth == Depth::k32 ? kW * 3 : depth == Depth::k8 ? kW : (kW + 7) / 8;
    auto ours = [&] {
        if (depth == Depth::k32) SaveTiff24(p.colour, 600, Wide("ours.tif"), nullptr);
        if (depth == Depth::k8) SaveTiff8(p.density, 600, Wide("ours.tif"), nullptr);
        if (depth == Depth::k1) SaveTiff1(p.ink, 600, Wide("ours.tif"), nullptr);
    };
    auto lib = [&] {
        if (depth == Depth::k32) LibTiffWrite(Path("lib.tif"), p.rgb, 3, 8, PHOTOMETRIC_RGB, rowBytes);
        if (depth == Depth::k8) LibTiffWrite(Path("lib.tif"), p.grey, 1, 8, PHOTOMETRIC_MINISBLACK, rowBytes);
        if (depth == Depth::k1) LibTiffWrite(Path("lib.tif"), p.bits, 1, 1, PHOTOMETRIC_MINISWHITE, rowBytes);
    };
    ours();
    lib();
    Require(state, ReadBenchFile(Path("ours.tif")) == ReadBenchFile(Path("lib.tif")), "TIFF files differ");
    const double bytes = depth == Depth::k32 ? 4.0 * kW * kH : depth == Depth::k8 ? double(kW) * kH : kH * ((kW + 7) / 8.0);
    RunPair(state, bytes, ours, lib);
}

void TiffDecode(benchmark::State& state, Depth depth) {
    const Page& p = ThePage();
    if (depth == Depth::k32) SaveTiff24(p.colour, 600, Wide("in.tif"), nullptr);
    if (depth == Depth::k8) SaveTiff8(p.density, 600, Wide("in.tif"), nullptr);
    if (depth == Depth::k1) SaveTiff1(p.ink, 600, Wide("in.tif"), nullptr);
    CImageTile32 c32;
    CImageTile8 c8;
    CImageTile1 c1;
    const size_t lineBytes = depth == Depth::k32 ? kW * 4 : depth == Depth::k8 ? kW : (kW + 7) / 8;
    LibOutput out;
    auto ours = [&] {
        int dpi, bits;
        OpenTiff(&c32, &c8, &c1, &dpi, &bits, Wide("in.tif"), nullptr);
    };
    auto lib = [&] {
        uint8_t* dst = out.Fresh(lineBytes * kH);
        TIFF* tif = TIFFOpen(Path("in.tif").c_str(), "r");
        if (depth == Depth::k32) {
            // The RGBA interface in bands of 128 rows, as our reader uses it.
            TIFFRGBAImage img;
            char message[1024];
            TIFFRGBAImageBegin(&img, tif, 0, message);
            img.req_orientation = ORIENTATION_TOPLEFT;
            for (int y = 0; y < kH; y += 128) {
                img.row_offset = y;
                img.col_offset = 0;
                TIFFRGBAImageGet(&img, reinterpret_cast<uint32_t*>(dst + size_t(y) * lineBytes), kW,
                                 std::min(128, kH - y));
            }
            TIFFRGBAImageEnd(&img);
        } else {
            for (int y = 0; y < kH; ++y) TIFFReadScanline(tif, dst + size_t(y) * lineBytes, y, 0);
        }
        TIFFClose(tif);
    };
    ours();
    lib();
    uint64_t a = 0, b = 0;
    if (depth == Depth::k32) {
        for (int y = 0; y < kH; y += 97) {
            for (int x = 0; x < kW; x += 13) {
                const TBpp32 c = c32.PixelGet(x, y);
                const uint8_t* q = out.data.get() + size_t(y) * lineBytes + 4 * x;
                a = Checksum(&c, 4, a);
                const TBpp32 d = MakeBpp32(q[3], q[0], q[1], q[2]);
                b = Checksum(&d, 4, b);
            }
        }
    } else if (depth == Depth::k8) {
        a = TiledChecksum(c8);
        b = kChecksumSeed;
        for (size_t i = 0; i < out.size; ++i) {
            const uint8_t d = static_cast<uint8_t>(255 - out.data[i]);
            b = Checksum(&d, 1, b);
        }
    } else {
        a = b = 1;
        for (int y = 0; y < kH; y += 7)
            for (int x = 0; x < kW; ++x)
                if (c1.PixelGet(x, y).c != ((out.data[y * lineBytes + x / 8] >> (7 - x % 8)) & 1)) a = 0;
    }
    Require(state, a == b, "decoded TIFF pixels differ");
    const double bytes = depth == Depth::k32 ? 4.0 * kW * kH : depth == Depth::k8 ? double(kW) * kH : kH * ((kW + 7) / 8.0);
    // Our reader takes a plain RGB file's samples straight from the file, where the anchor above goes
    // through libtiff's RGBA interface (the library's own way to 32-bit pixels). vs_raw compares with the
    // least the library can do: the file's 3-byte samples copied out row by row, no conversion at all.
    LibOutput rawOut;
    auto raw = [&] {
        uint8_t* dst = rawOut.Fresh(size_t(kW) * 3 * kH);
        TIFF* tif = TIFFOpen(Path("in.tif").c_str(), "r");
        for (int y = 0; y < kH; ++y) TIFFReadScanline(tif, dst + size_t(y) * kW * 3, y, 0);
        TIFFClose(tif);
    };
    // For grey and bits, vs_unmapped compares with libtiff told not to map the file ("m"): it then reads
    // each strip into its own buffer, as our reader reads its rows, and copies the rows out from there.
    auto unmapped = [&] {
        uint8_t* dst = rawOut.Fresh(lineBytes * kH);
        TIFF* tif = TIFFOpen(Path("in.tif").c_str(), "rm");
        for (int y = 0; y < kH; ++y) TIFFReadScanline(tif, dst + size_t(y) * lineBytes, y, 0);
        TIFFClose(tif);
    };
    if (depth == Depth::k32)
        RunPair(state, bytes, ours, lib, raw);
    else
        RunPair(state, bytes, ours, lib, unmapped, "vs_unmapped");
}

// ---- BMP (our own code: no library to compare with) ----

void BmpRoundTrip(benchmark::State& state, Depth depth, bool encode) {
    const Page& p = ThePage();
    auto save = [&] {
        if (depth == Depth::k32) SaveBitmap24(p.colour, Wide("b.bmp"), 600, nullptr);
        if (depth == Depth::k8) SaveBitmap8(p.density, Wide("b.bmp"), 600, nullptr);
        if (depth == Depth::k1) SaveBitmap1(p.ink, Wide("b.bmp"), 600, nullptr);
    };
    CImageTile32 c32;
    CImageTile8 c8;
    CImageTile1 c1;
    auto open = [&] {
        if (depth == Depth::k32) OpenBitmap24(c32, Wide("b.bmp"), nullptr, nullptr);
        if (depth == Depth::k8) OpenBitmap8(c8, Wide("b.bmp"), nullptr, nullptr);
        if (depth == Depth::k1) OpenBitmap1(c1, Wide("b.bmp"), nullptr, nullptr);
    };
    save();
    open();
    bool same = true;
    if (depth == Depth::k8) same = TiledChecksum(c8) == TiledChecksum(p.density);
    if (depth == Depth::k1) same = TiledChecksum(c1) == TiledChecksum(p.ink);
    if (depth == Depth::k32)
        for (int y = 0; y < kH && same; y += 31)
            for (int x = 0; x < kW; ++x) {
                uint8_t bgr[3];
                OverWhite(p.colourPlain.PixelGetNC(x, y), bgr);
                if (c32.PixelGet(x, y) != MakeBpp32(255, bgr[2], bgr[1], bgr[0])) same = false;
            }
    Require(state, same, "BMP round trip differs");
    for (auto _ : state) encode ? save() : open();
    const double bytes = depth == Depth::k32 ? 4.0 * kW * kH : depth == Depth::k8 ? double(kW) * kH : kH * ((kW + 7) / 8.0);
    state.counters["MB_s"] = benchmark::Counter(bytes * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void Register() {
    const std::pair<const char*, Depth> depths[] = {{"32", Depth::k32}, {"8", Depth::k8}, {"1", Depth::k1}};
    for (auto [name, d] : depths) {
        const std::string n = name;
        benchmark::RegisterBenchmark(("png/encode/" + n).c_str(), [d](benchmark::State& s) { PngEncode(s, d); })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
        benchmark::RegisterBenchmark(("png/decode/" + n).c_str(), [d](benchmark::State& s) { PngDecode(s, d); })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("tiff/encode/" + n).c_str(), [d](benchmark::State& s) { TiffEncode(s, d); })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kTiffIter);
        benchmark::RegisterBenchmark(("tiff/decode/" + n).c_str(), [d](benchmark::State& s) { TiffDecode(s, d); })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kTiffIter);
        benchmark::RegisterBenchmark(("bmp/encode/" + n).c_str(), [d](benchmark::State& s) { BmpRoundTrip(s, d, true); })
            ->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark(("bmp/decode/" + n).c_str(), [d](benchmark::State& s) { BmpRoundTrip(s, d, false); })
            ->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    benchmark::RegisterBenchmark("jpeg/encode/32", JpegEncode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("jpeg/decode/32", [](benchmark::State& s) { JpegDecode(s, false); })
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("jpeg/decode/8", [](benchmark::State& s) { JpegDecode(s, true); })
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    // The heap keeps what is freed (glibc would hand a freed image's tiles back to the system, and the next
    // decoding would fault them in afresh): our decoders then write into warm memory, as the library's
    // reused output buffer (LibOutput) is. PIMOLA_BENCH_HEAP_TRIM=1 keeps glibc's default, cold for ours.
    if (const char* v = std::getenv("PIMOLA_BENCH_HEAP_TRIM"); v == nullptr || v[0] != '1')
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    vuvo::Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
