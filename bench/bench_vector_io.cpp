// Writing and reading a vector layer as a document does: 1000 mixed objects (rectangles, ellipses, frames,
// polygons, pressure strokes, lines) and 20 images of 256 x 256 (32, 8 and 1 bit) whose pixels go into
// zlib-compressed blocks. Write: the "S" elements, the packed rows and the block file, then the XML printed
// to text. Read: the XML parsed, the blocks opened from memory, the layer rebuilt (thumbnails included).
// The figure in bytes per second counts the XML text plus the block file.
//
// Before timing, the read-back layer's objects must write the same XML as the original; a mismatch stops
// with an error instead of reporting a time.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/bench_checksum.h"
#include "core/files/packer.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "vector/object/vector_object.h"
#include "vector/serialize/vector_layer_io.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

constexpr int kObjects = 1000, kImages = 20, kImageSide = 256;

// Coordinates in eighths, which the number form writes exactly, so that a layer read back writes the same.
double Eighths(double v) { return std::round(v * 8) / 8; }

struct Fixture {
    Fixture() : services(&TheVectorObjectServices()), doc(&align, &system) {
        doc.Initialize(4000, 6000, kLayerVector);
        layer = doc.LayerAt(0);
        folder = std::filesystem::temp_directory_path() / "pimola-bench-vector-io";
        std::filesystem::create_directories(folder);
        blockPath = ToUnicodeString((folder / "blocks").string());
        for (int i = 0; i < kObjects; ++i) {
            auto* o = dynamic_cast<CDidudVector*>(layer->vectors.add()->object.get());
            const double x = (i * 37) % 3900, y = (i * 91) % 5900;
            if (i % 50 == 0 && i / 50 < kImages) {
                Image(o, i / 50);
                o->SetOffset(static_cast<int>(x), static_cast<int>(y));
                continue;
            }
            switch (i % 6) {
                case 0: o->SetRect(x, y, 120, 80.5); break;
                case 1: o->SetEllipse(x, y, 60, 60); break;
                case 2: o->SetFrameRect(x, y, 300, 200, 4); break;
                case 3: {
                    CPointList pts;
                    for (int k = 0; k < 8; ++k) pts.push_back({x + Eighths(40 * std::cos(k * 0.785)), y + Eighths(40 * std::sin(k * 0.785))});
                    o->SetPolygon(pts, false, 1.0);
                    break;
                }
                case 4: {
                    std::vector<CStrokePoint> pts;
                    for (int k = 0; k < 60; ++k) pts.push_back({x + k * 1.5, y + Eighths(std::sin(k * 0.2) * 20), (k % 10) / 10.0});
                    o->SetStroke(pts, 6, 0.2, true);
                    break;
                }
                default: o->SetLine({{x, y}, {x + 100.25, y + 33}}, false, 0.5, 3); break;
            }
            o->prop.color = Bpp32(0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF));
        }
    }

    static void Image(CDidudVector* o, int n) {
        const int bits = n % 3 == 0 ? 32 : n % 3 == 1 ? 8 : 1;
        if (bits == 32) {
            CImage32 image;
            image.Resize(kImageSide, kImageSide);
            for (int y = 0; y < kImageSide; ++y)
                for (int x = 0; x < kImageSide; ++x)
                    image.PixelSet(x, y, Bpp32(((x * y + n) & 0xFF) << 24 | static_cast<uint32_t>(x << 16 | y << 8 | n)));
            o->SetImg32(&image, kVectorImageObject);
        } else if (bits == 8) {
            CImage8 image;
            image.Resize(kImageSide, kImageSide);
            for (int y = 0; y < kImageSide; ++y)
                for (int x = 0; x < kImageSide; ++x) image.PixelSet(x, y, TBpp8{static_cast<uint8_t>((x ^ y) + n)});
            o->SetImg8(&image, kVectorImageObject);
        } else {
            CImage1 image;
            image.Resize(kImageSide, kImageSide);
            for (int y = 0; y < kImageSide; ++y)
                for (int x = 0; x < kImageSide; ++x) image.PixelSet(x, y, TBpp1{static_cast<uint8_t>((x / 4 + y / 4 + n) & 1)});
            o->SetImg1(&image, kVectorImageObject);
        }
    }

    // The layer written; the XML printed into xml, the blocks into the block file. Its size in bytes.
    size_t Write(CDidudLayer* source, std::string* xml) {
        TiXmlElement element("Layer");
        CPackerEncode encoder;
        encoder.Open(blockPath);
        SaveVectorLayer(source, &element, false, &encoder, "layer0vec");
        encoder.Save();
        TiXmlPrinter printer;
        element.Accept(&printer);
        *xml = printer.CStr();
        return xml->size() + static_cast<size_t>(std::filesystem::file_size(folder / "blocks"));
    }

    bool Read(const std::string& xml, const std::string& blocks, CDidudLayer* target) {
        target->vectors.clear();
        TiXmlDocument d;
        d.Parse(xml.c_str());
        CPackerDecode decoder;
        decoder.OpenMem(blocks.data(), static_cast<int>(blocks.size()));
        return OpenVectorLayer(target, d.RootElement(), &decoder, "layer0vec", nullptr, nullptr);
    }

    std::string Blocks() const {
        std::ifstream in(folder / "blocks", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ScopedVectorServices services;
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc;
    CDidudLayer* layer = nullptr;
    std::filesystem::path folder;
    std::u16string blockPath;
};

Fixture& TheFixture() {
    static Fixture* const f = new Fixture;
    return *f;
}

// The read-back layer must write what the original wrote, blocks included.
bool Gate(Fixture& f, CDidudLayer* copy) {
    std::string xml, again;
    f.Write(f.layer, &xml);
    const std::string blocks = f.Blocks();
    if (!f.Read(xml, blocks, copy)) return false;
    f.Write(copy, &again);
    return Checksum(xml.data(), xml.size()) == Checksum(again.data(), again.size()) && blocks == f.Blocks();
}

void BM_VectorLayerWrite(benchmark::State& state) {
    Fixture& f = TheFixture();
    int index = 0;
    static CDidudLayer* copy = f.doc.AddLayerVector(&index, false);
    if (!Gate(f, copy)) {
        state.SkipWithError("the layer read back writes differently");
        return;
    }
    size_t bytes = 0;
    std::string xml;
    for (auto _ : state) bytes = f.Write(f.layer, &xml);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["KB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_VectorLayerRead(benchmark::State& state) {
    Fixture& f = TheFixture();
    int index = 0;
    static CDidudLayer* copy = f.doc.AddLayerVector(&index, false);
    if (!Gate(f, copy)) {
        state.SkipWithError("the layer read back writes differently");
        return;
    }
    std::string xml;
    const size_t bytes = f.Write(f.layer, &xml);
    const std::string blocks = f.Blocks();
    for (auto _ : state) benchmark::DoNotOptimize(f.Read(xml, blocks, copy));
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

BENCHMARK(BM_VectorLayerWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VectorLayerRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
