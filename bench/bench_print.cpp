// Printing an A4 page to PDF through the toolkit's printer (Qt's PDF output), offscreen.
//
// Print/A4@600/bands: a comic page of A4 at 600 dpi (4960 x 7016: panel frames in ink, grey tones, blank
// margins) on a 600 dpi PDF printer, so the page goes out band by band at device scale.
// Print/A4@300/strips: the same page at 300 dpi on the same printer: twice the size, in scaled strips.
// Counters: seconds per page, peak_MB (the peak resident size during the print, the page's own layers
// included), page_MB (resident before the print), pdf_MB, sent and skipped bands or strips.
// Gate: the bands sent hash to the same as the page composed on white by the threaded compositor with the
// white bands left out, and some band was left out (bands road); the strips road sends at least one strip.
//
// Print/white: a blank page (A4@600; A6@150 in the smoke run) sends no band at all: the gate is sent == 0.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_checksum.h"
#include "bench/bench_smoke.h"
#include "bench/bench_windows.h"
#include "core/text/text_encoding.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "tests/support/small_doc.h"
#include "toolkit/printer.h"
#include "ui/main/print/print_document.h"

namespace vuvo {
namespace {

double PrintBenchStatusMB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string k(key);
    while (std::getline(status, line))
        if (line.rfind(k, 0) == 0) return std::stod(line.substr(k.size())) / 1024.0;
    return 0.0;
}

// Starts a new peak: the peak resident size counts from here (Linux 4.0 and later).
void PrintBenchResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string PrintBenchPdfPath() {
    return (std::filesystem::temp_directory_path() / ("pimola-bench-print-" + std::to_string(getpid()) + ".pdf")).string();
}

// A4 at dpi (A6 at a quarter in the smoke run when asked): frames of a three-tier page in ink, tones in grey.
std::unique_ptr<fixture::CSmallDoc> PrintBenchPage(int dpi, bool blank) {
    const int w = static_cast<int>(210.0 / 25.4 * dpi + 0.5), h = static_cast<int>(297.0 / 25.4 * dpi + 0.5);
    auto page = std::make_unique<fixture::CSmallDoc>(w, h);
    page->doc.SetDpi(dpi);
    if (blank) {
        page->Colour(Bpp32(0xFFFFFFFFu));
        return page;
    }
    const int margin = w / 10, gap = w / 50, line = std::max(2, dpi / 50);
    const int tier = (h - 2 * margin - 2 * gap) / 3;
    for (int t = 0; t < 3; ++t) {
        const int top = margin + t * (tier + gap);
        const int split = t == 1 ? w / 2 : w * 3 / 5;
        const int lefts[] = {margin, split + gap / 2};
        const int rights[] = {split - gap / 2, w - margin};
        for (int p = 0; p < 2; ++p) {
            const int l = lefts[p], r = rights[p];
            page->ColourRect(Bpp32(0x60808080u), l + line, top + tier / 2, r - l - 2 * line, tier / 2 - line);
            page->InkRect(255, Bpp32(0xFF000000u), l, top, r - l, line);
            page->InkRect(255, Bpp32(0xFF000000u), l, top + tier - line, r - l, line);
            page->InkRect(255, Bpp32(0xFF000000u), l, top, line, tier);
            page->InkRect(255, Bpp32(0xFF000000u), r - line, top, line, tier);
        }
    }
    return page;
}

// The real printer, with a hash of every band or strip it was given.
class PrintBenchHashPrinter : public TPrinter {
public:
    void Draw(int x, int y, const CImage32& image) override {
        hash = Checksum(image, hash);
        TPrinter::Draw(x, y, image);
    }
    uint64_t hash = kChecksumSeed;
};

// The bands the print should send: the page composed on white, in 128-row bands, the all-white ones left out.
uint64_t PrintBenchReferenceHash(CDidudEngine& doc) {
    CImageTile32 flat;
    flat.Resize(doc.width, doc.height);
    CRasterizeOption opt;
    opt.bgColor = Bpp32(0xFFFFFFFFu);
    RasterizeFast(&flat, nullptr, &doc, &opt, nullptr);
    CImage32 band(doc.width, kPrintBandHeight);
    uint64_t h = kChecksumSeed;
    for (int k = 0; kPrintBandHeight * k < doc.height; ++k) {
        band.Fill(Bpp32(0xFFFFFFFFu));
        bool white = true;
        for (int r = 0; r < kPrintBandHeight && kPrintBandHeight * k + r < doc.height; ++r) {
            const TBpp32* src = flat.CachePush(0, kPrintBandHeight * k + r, doc.width);
            TBpp32* dst = band.PixelAddressNC(0, r);
            for (int x = 0; x < doc.width; ++x) {
                dst[x] = src[x];
                white &= src[x].c == 0xFFFFFFFFu;
            }
        }
        if (!white) h = Checksum(band, h);
    }
    return h;
}

void PrintBenchRun(benchmark::State& state, int docDpi, int printerDpi, bool blank) {
    const auto page = PrintBenchPage(docDpi, blank);
    const uint64_t reference = docDpi == printerDpi && !blank ? PrintBenchReferenceHash(page->doc) : 0;
    const std::string path = PrintBenchPdfPath();
    TPrintReport report;
    double peak = 0.0, before = 0.0, pdfMB = 0.0;
    for (auto _ : state) {
        PrintBenchHashPrinter printer;
        printer.SetOutputFileName(utf8_to_unicode(path));
        printer.SetResolution(printerDpi);
        printer.SetPage(210.0, 297.0, 5.0, 5.0);
        CPrintOutInfo info;
        info.SetCaps(printer.Caps());
        before = PrintBenchStatusMB("VmRSS:");
        PrintBenchResetPeak();
        if (!PrintDocument_Print(&printer, &page->doc, info, 1, &report)) {
            state.SkipWithError("the print did not run to its end");
            return;
        }
        peak = PrintBenchStatusMB("VmHWM:");
        pdfMB = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
        if (reference != 0 && printer.hash != reference) {
            state.SkipWithError("the bands sent differ from the page composed on white");
            return;
        }
    }
    std::filesystem::remove(path);
    if (blank && report.sent != 0) {
        state.SkipWithError("a white page sent bands");
        return;
    }
    if (!blank && report.sent == 0) {
        state.SkipWithError("the page sent nothing");
        return;
    }
    if (reference != 0 && report.skipped == 0) {
        state.SkipWithError("the blank bands below the page were sent");
        return;
    }
    state.counters["peak_MB"] = peak;
    state.counters["page_MB"] = before;
    state.counters["pdf_MB"] = pdfMB;
    state.counters["sent"] = report.sent;
    state.counters["skipped"] = report.skipped;
}

void PrintBenchRegister() {
    const bool smoke = BenchSmoke();
    const int high = smoke ? 150 : 600, low = smoke ? 75 : 300;
    benchmark::RegisterBenchmark("Print/A4@600/bands", [=](benchmark::State& s) { PrintBenchRun(s, high, high, false); })
        ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("Print/A4@300/strips", [=](benchmark::State& s) { PrintBenchRun(s, low, high, false); })
        ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("Print/white", [=](benchmark::State& s) { PrintBenchRun(s, high, high, true); })
        ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) { return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::PrintBenchRegister}); }
