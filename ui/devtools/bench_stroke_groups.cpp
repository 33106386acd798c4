// The bench's heap, stroke and view-update groups.
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/brush_info/brush_info.h"
#include "engine/composite/merged.h"
#include "engine/document/engine.h"
#include "engine/settings/bench.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "input/event.h"
#include "operations/selection/select_commands.h"
#include "operations/shape_brush/shape_brush.h"
#include "ui/devtools/bench_groups.h"
#include "ui/devtools/bench_timing.h"
#include "ui/devtools/dev_memory.h"
#include "ui/devtools/mobile.h"
#include "view/commands/view_event.h"
#include "view/view.h"

namespace vuvo {

namespace {

// Slots 0, 1 and 2 of the brush counters: segments drawn, layer updated, view repainted.
std::string BenchStageLine() {
    // These figures belong to the latest brush drag, because DevBenchDrawStroke zeroes the
    // counters before it sends one; read them before the next drag starts. Times of 12, 5 and 30
    // come out as "12,5,30".
    const CDidudBench& bench = DidudBench();
    return std::to_string(bench.Ms(0)) + "," + std::to_string(bench.Ms(1)) + "," + std::to_string(bench.Ms(2));
}

// Runs after the step's clock has stopped, so hashing the pixels adds nothing to the reported
// time. Only layer 0 is hashed, and if the sink has no drawn callback or there is no such layer,
// nothing is reported.
void BenchStrokeDrawn(TDevBenchSink& sink, const std::string& label, const CDidudMobile& facade) {
    if (!sink.drawn) return;
    const CDidudLayer* layer = facade.Engine()->LayerAt(0);
    if (layer == nullptr) return;
    // The layer's type picks the image to hash, and that image's class then selects how
    // DevBenchDigest walks the pixels.
    if (layer->type == kLayer1)
        DevBenchDrawn(sink, label, layer->image1);
    else
        DevBenchDrawn(sink, label, layer->image32);
}

void BenchTimedRedraw(TDevBenchSink& sink, const char* label, const TDevBenchDocument& doc) {
    DevBenchStep(sink, label, [&] { doc.view->UpdateView(doc.window); });
}

}  // namespace

void DevBenchMemory(TDevBenchSink& sink, uint64_t cap, DevHeap& heap) {
    static constexpr int kBenchBlockMiB[] = {1, 10, 100, 256, 512, 1024};
    for (const int mib : kBenchBlockMiB) {
        TMallocTestResult result;
        uint64_t ms = 0;
        {
            // The inner scope ends the wait cursor before the result line is built and sent to the
            // sink.
            const CWaitCursor wait;
            const uint64_t start = NTick();
            // The shift stays within a signed 32-bit int: the largest entry gives 1024 << 20 =
            // 1073741824. A block size of 2048 would no longer fit.
            result = MallocTest(mib << 20, cap, heap);
            ms = TickElapsed(start, NTick());
        }
        // The product is taken in unsigned arithmetic, where overflow wraps instead of being
        // undefined. Twelve blocks of 256 MiB, for example, are printed as 3072.
        const int32_t megabytes = static_cast<int32_t>(static_cast<uint32_t>(result.count) * static_cast<uint32_t>(mib));
        std::string line = std::to_string(megabytes) + " [MB] (malloc/" + std::to_string(mib) + "MB) " +
                           std::to_string(static_cast<int32_t>(static_cast<uint32_t>(ms))) + " [ms]";
        if (result.timedOut) line += " (timeout)";
        if (result.limited) line += " (limit)";
        if (sink.line) sink.line(line);
    }
}

void DevBenchSetStroke(CPointList* points, int n) {
    if (points == nullptr) return;
    points->clear();
    for (int i = 0; i < n; ++i) {
        // Dividing by n, not n - 1, keeps the last point just short of the three-quarter mark.
        // With n = 3 the angles are 0, pi/2 and pi, which give (1500, 2700), (2700, 1500) and
        // (1500, 300).
        const double angle = static_cast<double>(i) / n * 2.0 * std::numbers::pi * 0.75;
        points->push_back(CVector2<double>(1500.0 + 1200.0 * std::sin(angle), 1500.0 + 1200.0 * std::cos(angle)));
    }
}

void DevBenchDrawStroke(HWND window, CDidudMobile& facade, const CPointList& points) {
    // Cleared before the empty check, so that a call without points still leaves zeroed counters
    // and not those of an earlier drag.
    DidudBench().ClearBrush();
    if (points.empty()) return;
    CDidudEvent& event = *facade.Event();
    // Points are kept in image coordinates and converted as each event is sent, so one list draws
    // the same image path at whatever zoom and centre the view has.
    const auto client = [&](const CVector2<double>& p, double* x, double* y) {
        facade.View()->ImageToClient(p.x, p.y, x, y);
    };
    double x = 0.0, y = 0.0;
    client(points.front(), &x, &y);
    event.OnMouseDown(window, ButtonLeft, x, y, 1.0);
    // The first and last points go to the button press and release, so the moves cover only those
    // in between: 200 points make 198 moves. A single point is pressed and released at the same
    // place.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        client(points[i], &x, &y);
        event.OnMouseMove(window, ButtonLeft, x, y, 1.0);
    }
    client(points.back(), &x, &y);
    event.OnMouseUp(window, ButtonLeft, x, y, 1.0);
}

void DevBenchStroke(TDevBenchSink& sink, HWND window, const TDevBenchSize& size) {
    auto facade = std::make_unique<CDidudMobile>();
    CDidudMobile& m = *facade;
    m.System()->multiThread = true;
    // The paper is composited under the layers.
    m.Engine()->checkerBG = false;
    const int side = size.strokeSide;
    // For the default side of 3000 this is 1500, the centre of the circle that DevBenchSetStroke
    // hard-codes; another side would move the view off the stroke's centre.
    const double centre = side / 2.0;
    m.OnResize(side, side);
    m.CanvasNew(side, side, 600);
    m.View()->SetViewCenter(centre, centre);
    CBrushInfo& brush = *m.Control()->BrushNormal();
    brush.size = size.strokeRadius;
    CPointList points;
    DevBenchSetStroke(&points, size.strokePoints);

    // Fills the stroke straight from the image points, with no mouse events or view conversion.
    // The input is bound anew on each call, so a brush change made between steps is picked up.
    const auto shape = [&] {
        const TShapeBrushInput input = m.Event()->BrushPart().BindShapeStroke();
        EventFillBrush(m.Event()->OperationContext(), input, points, false, true);
    };
    const auto draw = [&] { DevBenchDrawStroke(window, m, points); };
    // The digest is taken after DevBenchStep returns, and the pump lets the window show each
    // result before the next step begins.
    const auto step = [&](const char* label, auto work) {
        DevBenchStep(sink, label, work, true);
        BenchStrokeDrawn(sink, label, m);
    };
    const auto stage = [&] {
        if (sink.line) sink.line(BenchStageLine());
        if (sink.pump) sink.pump();
    };
    // Besides the zoom this sets the centre and the large radius again, which the 50% step relies
    // on because the step before it left the small radius in the brush.
    const auto zoomed = [&](double zoom) {
        m.View()->event->OnZoom(window, zoom);
        m.View()->SetViewCenter(centre, centre);
        brush.size = size.strokeRadius;
    };

    step("Stroke (Pen): ", shape);
    step("Stroke (Pen/NC): ", shape);
    // A new canvas keeps the air stroke from landing on top of the two pen strokes, which share
    // one canvas.
    m.CanvasNew(side, side, 600);
    brush.SetAir();
    step("Stroke (Air): ", shape);
    DevBenchEmpty(sink, true);

    m.CanvasNew(side, side, 600);
    m.Control()->SetColor(TBpp32{0xFFFF0000u});
    brush.SetPen();
    brush.size = size.strokeRadius;
    step("UI Stroke (R 500): ", draw);
    stage();
    m.CanvasNew(side, side, 600);
    brush.size = size.strokeSmallRadius;
    step("UI Stroke (R 100): ", draw);
    m.CanvasNew(side, side, 600);
    zoomed(0.5);
    step("UI Stroke (R 500 / 50%): ", draw);
    stage();
    m.CanvasNew(side, side, 600);
    zoomed(0.333);
    step("UI Stroke (R 500 / 33%): ", draw);
    stage();
    DevBenchEmpty(sink, true);

    m.CanvasNew1(side, side);
    zoomed(0.333);
    step("UI Stroke (1bpp / 33%): ", draw);
    m.CanvasNew1(side, side);
    zoomed(0.333);
    // The selection is made on the new canvas and outside the timed step, so its cost is not in
    // the figure.
    EventSelectAll(m.Event()->OperationContext());
    step("UI Stroke (1bpp / 33% / S): ", draw);
}

void DevBenchUpdateViewM(TDevBenchSink& sink, const TDevBenchDocument& doc) {
    if (doc.engine == nullptr || doc.view == nullptr) {
        if (sink.line) sink.line("No Active Child");
        return;
    }
    CDidudSystem& system = *doc.engine->system;
    CDidudEngineMerged& merged = *doc.engine->Merged();
    // Both switches are saved before the first change, since the build and each row below
    // overwrite them.
    const bool multiThread = system.multiThread, cache = merged.enabled;
    merged.enabled = true;
    // One call per invalid 128-pixel tile; the bound keeps a tile that never builds from hanging the bench.
    const int64_t tiles = (int64_t{doc.engine->width} + 127) / 128 * ((int64_t{doc.engine->height} + 127) / 128);
    // Partial tiles count as whole ones: a 3000 x 3000 document has 24 x 24 = 576, so at most 577
    // calls are made. The loop ends early once BuildMerged returns true.
    DevBenchStep(sink, "merged: ", [&] {
        int percent = 0;
        for (int64_t i = 0; i <= tiles && !merged.BuildMerged(&percent); ++i) {
        }
    });
    static constexpr struct {
        const char* label;
        bool multiThread;
        bool cache;
    } kBenchRedraws[] = {
        {"no cache: ", false, false},
        {"cached: ", false, true},
        {"no cache (MT): ", true, false},
        {"cached (MT): ", true, true},
    };
    for (const auto& row : kBenchRedraws) {
        system.multiThread = row.multiThread;
        merged.enabled = row.cache;
        BenchTimedRedraw(sink, row.label, doc);
    }
    system.multiThread = multiThread;
    merged.enabled = cache;
    // An untimed redraw under the restored settings, so the window is not left showing the last
    // row's result.
    doc.view->UpdateView(doc.window);
}

void DevBenchUV(TDevBenchSink& sink, const TDevBenchDocument& doc) {
    if (doc.engine == nullptr || doc.view == nullptr) return;
    CDidudSystem& system = *doc.engine->system;
    // Marking the view dirty comes first, so that the first redraw has work to do and its time can
    // be set against the cached ones.
    doc.view->AddDirty();
    BenchTimedRedraw(sink, "No SC: ", doc);
    // Twice on purpose: both redraws are served by the cache the first one filled.
    BenchTimedRedraw(sink, "SC: ", doc);
    BenchTimedRedraw(sink, "SC: ", doc);
    // The user's setting, and the view's switch it stands for, come back as they were found.
    const bool setting = system.viewCache, viewSwitch = doc.view->scrollCacheEnabled;
    system.viewCache = false;
    doc.view->scrollCacheEnabled = false;
    BenchTimedRedraw(sink, "SC Disabled: ", doc);
    system.viewCache = setting;
    doc.view->scrollCacheEnabled = viewSwitch;
    // The cache missed the last redraw.
    doc.view->DisposeScrollCache();
}

void DevBenchUpdateViewSC(TDevBenchSink& sink, const TDevBenchDocument& doc) {
    if (doc.engine == nullptr || doc.view == nullptr) {
        if (sink.line) sink.line("No Active Child");
        return;
    }
    // Both refusals come before any setting is touched, so returning here leaves nothing to put
    // back.
    if (doc.engine->VisibleVectorObjectNum() > 0) {
        if (sink.line) sink.line("Bad Test Data");
        return;
    }
    CDidudSystem& system = *doc.engine->system;
    const bool multiThread = system.multiThread;
    system.multiThread = false;
    if (sink.line) sink.line("Single Thread");
    // DevBenchUV marks the view dirty at its start and drops the scroll cache at its end, so the
    // second pass starts from the same state as this one and only the thread flag differs.
    DevBenchUV(sink, doc);
    DevBenchEmpty(sink);
    system.multiThread = true;
    if (sink.line) sink.line("Multi Thread");
    DevBenchUV(sink, doc);
    system.multiThread = multiThread;
}

}  // namespace vuvo
