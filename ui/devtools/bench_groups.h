// The developer bench's groups without the window: each builds its own images (or a document through the
// reduced facade), times its steps and hands over one result line per step, the label then the elapsed
// NTick milliseconds (low 32 bits, signed decimal) and " ms". The bench window clears its memo and runs one
// group per button; bench/ runs them all headless.
//
// The sizes are the window's constants (TDevBenchSize's defaults); the benchmark runs them smaller in
// its smoke mode. What each timed step drew can be handed out as a digest of its image, for the
// benchmark's checks and the tests; the window asks for none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory_status.h"
#include "platform/window_handle.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

class CDidudEngine;
class CDidudMobile;
class CDidudView;
class DevHeap;

struct TDevBenchSize {
    int side = 5000;         // the synthetic images, square
    int repeat = 10;         // passes of each fill, mipmap, rotation, allocation and line step
    int discs = 50;          // discs of each circle step
    double discRadius = 500.0;
    int rotSide = 3000;      // the rotation group's plain images
    int strokeSide = 3000;   // the stroke group's canvas (its points lie on a 3000 x 3000 canvas)
    int strokePoints = 200;
    double strokeRadius = 500.0;
    double strokeSmallRadius = 100.0;

    // Small inputs for quick runs (the benchmark's smoke mode, the tests); their figures mean nothing.
    static TDevBenchSize Quick() {
        TDevBenchSize size;
        size.side = 400;
        size.repeat = 2;
        size.discs = 3;
        size.discRadius = 40.0;
        size.rotSide = 240;
        size.strokePoints = 8;
        size.strokeRadius = 30.0;
        size.strokeSmallRadius = 8.0;
        return size;
    }
};

// Where a group's output goes.
struct TDevBenchSink {
    // One memo entry (a result line, a stage line or an empty line).
    std::function<void(const std::string& line)> line;
    // After an entry the stroke group adds with AddMemo: let the window paint it.
    std::function<void()> pump;
    // After a timed step: the step's label and a digest of the image it drew (untimed; null: not computed).
    std::function<void(const std::string& label, uint64_t digest)> drawn;
};

// label + the low 32 bits of ms as a signed decimal + " ms".
std::string DevBenchLine(const std::string& label, uint64_t ms);

// The lines the window adds when it is created: the processors, the ppi, an empty line and, when the
// memory status was read, the four memory lines (bytes / 2^20, " MB").
std::vector<std::string> DevBenchStartLines(int processors, int ppi, const TMemoryStatus* memory);

// ---- The image groups ------------------------------------------------------------------------------------
void DevBenchFill1(TDevBenchSink& sink, const TDevBenchSize& size = {});
void DevBenchFill8(TDevBenchSink& sink, const TDevBenchSize& size = {});
void DevBenchMipmap(TDevBenchSink& sink, const TDevBenchSize& size = {});
void DevBenchCircle(TDevBenchSink& sink, const TDevBenchSize& size = {});
void DevBenchRot(TDevBenchSink& sink, const TDevBenchSize& size = {});
void DevBenchAlloc(TDevBenchSink& sink, const TDevBenchSize& size = {});
void DevBenchLine(TDevBenchSink& sink, const TDevBenchSize& size = {});

// ---- Memory, strokes and view ----------------------------------------------------------------------------
// Six heap tests of 1 .. 1024 MiB blocks, each capped at cap bytes: "<n x MiB> [MB] (malloc/<size>MB) <ms>
// [ms]", with " (timeout)" after the time limit and " (limit)" when the cap or the table stopped it.
void DevBenchMemory(TDevBenchSink& sink, uint64_t cap, DevHeap& heap);
// n points on three quarters of a circle of radius 1200 around (1500, 1500); empty for n <= 0.
void DevBenchSetStroke(CPointList* points, int n);
// The points as one left-button drag through the facade's dispatcher (the brush counters zeroed first).
void DevBenchDrawStroke(HWND window, CDidudMobile& facade, const CPointList& points);
// The stroke group on a facade of its own, released at the end.
void DevBenchStroke(TDevBenchSink& sink, HWND window, const TDevBenchSize& size = {});

// The active document of the view groups: its engine, view and window (all null: none open).
struct TDevBenchDocument {
    CDidudEngine* engine = nullptr;
    CDidudView* view = nullptr;
    HWND window = nullptr;
};
// The switches these change are the document's application settings (the engine's, which in the program
// are the main window's) and its merged-image cache.
// "UpdateView M": the merged-image cache built, then four timed redraws with the multi-thread flag and the
// cache switched; both put back.
void DevBenchUpdateViewM(TDevBenchSink& sink, const TDevBenchDocument& doc);
// Four timed redraws: after marking the view dirty, twice from the scroll cache, once with it switched off;
// the scroll-cache setting is put back as it was found.
void DevBenchUV(TDevBenchSink& sink, const TDevBenchDocument& doc);
// "UpdateView SC": UV single-threaded, then multi-threaded; refuses a document with visible vector objects.
void DevBenchUpdateViewSC(TDevBenchSink& sink, const TDevBenchDocument& doc);

}  // namespace vuvo
