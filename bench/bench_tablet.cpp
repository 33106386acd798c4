// Pen input through the toolkit, offscreen, inside a real main window.
//
// TabletStroke/B4@600: the seeded pen stroke of bench_input_stroke.cpp on the reference page "B4@600" as Qt
// tablet events sent to the document window's canvas: the application's filter makes the tablet record,
// the main window's hook maps it and feeds the canvas, the brush draws and the presenter repaints the
// changed rectangle before the event returns (low latency, the pen in proximity). Each sample is timed from
// its event to its presented rectangle: counters p50_ms and p99_ms (goal p99 <= 8.3 ms); samples (accepted),
// presented (immediate repaints) and no_new_stamp (accepted samples whose segment was too short for a stamp,
// so nothing new to show). Gates: one "Brush" record per stroke, undoing it gives the layer back, and
// nothing of the stroke was left to the next frame.
//
// TabletFilter/NonTabletEvent: what the filter adds to an event that is not a tablet event (its test on
// the event type), per event (goal under 1 us); TabletFilter/MouseMoveThroughApplication is a whole mouse
// move through the application to a plain widget, for scale. Gate: no record made of a non-tablet event.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_pen_stroke.h"
#include "bench/bench_smoke.h"
#include "bench/bench_stroke_page.h"
#include "bench/bench_windows.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "input/tablet.h"
#include "platform/pen.h"
#include "platform/threads.h"
#include "tests/support/b4_page.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/qt_surface_presenter.h"
#include "toolkit/qt/tablet_record.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

namespace vuvo {
namespace {

using TabletBenchClock = std::chrono::steady_clock;

int TabletBenchPoints() { return BenchSmoke() ? 200 : 2000; }

const QPointingDevice* TabletBenchPen() {
    static const QPointingDevice* pen = new QPointingDevice(
        QStringLiteral("bench pen"), 0x5002, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    return pen;
}

// The shared windows, made with the pen service on so that the main window opens its pen reader.
TBenchWindows& TabletWindows() {
    SetPenServiceInstalled(true);
    return BenchWindows();
}

double TabletBenchAt(std::vector<double>& times, double q) {
    std::sort(times.begin(), times.end());
    return times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))];
}

void TabletBenchSend(QWidget* canvas, QEvent::Type type, QPointF client, double pressure) {
    const bool proximity = type == QEvent::TabletEnterProximity || type == QEvent::TabletLeaveProximity;
    QTabletEvent event(type, TabletBenchPen(), client, canvas->mapToGlobal(client), pressure, 0, 0, 0, 0, 0,
                       Qt::NoModifier, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::TabletRelease || proximity ? Qt::NoButton : Qt::LeftButton);
    QApplication::sendEvent(proximity ? static_cast<QObject*>(QCoreApplication::instance()) : canvas, &event);
}

void BM_TabletStroke(benchmark::State& state) {
    TBenchWindows& windows = TabletWindows();
    TMDIChild& child = *windows.child;
    if (!windows.main->pen.Tablet || !windows.main->pen.Tablet->open) {
        state.SkipWithError("the pen reader did not open");
        return;
    }
    CDidudEngine& doc = StrokeRoadPage().Doc();
    if (!StrokeRoadActivateLayer(state, doc)) return;
    doc.system->multiThread = true;
    doc.system->rulerShow = false;
    CDidudControl& control = *windows.main->DidudControl;
    control.lowLatency = true;
    StrokeRoadPen(control, 20.0);
    DidudTool() = CDidudTool{};
    CDidudLayer& layer = *doc.ActiveLayer();
    const int side = std::min({4096, doc.width, doc.height});
    // The stroke's square (its points keep 400 pixels from its edges) lies inside the window at zoom 1, so
    // every sample has a rectangle on the screen.
    const int strokeSide = std::min(side, 1480);
    const std::vector<TStrokePoint> points = SeededPenStroke(TabletBenchPoints(), strokeSide);

    child.View.Initialize(&doc);
    child.Event.Initialize(&child.View, &DidudTool(), &child.Undo, &control, windows.main->pen.Tablet.get());
    child.FormResize();
    child.View.info->SetZoom(1.0);
    child.View.SetViewCenter(strokeSide / 2.0, strokeSide / 2.0);
    child.View.info->AlignView();
    std::vector<QPointF> client;
    for (const TStrokePoint& p : points) {
        double x = 0, y = 0;
        child.View.ImageToClient(p.x, p.y, &x, &y);
        client.emplace_back(x, y);
    }
    QWidget* canvas = WidgetOf(child);
    const uint64_t before = StrokeRoadLayerSum(layer, side);
    std::vector<double> times;
    uint64_t presented = 0, accepted = 0, quiet = 0, deferred = 0;
    for (auto _ : state) {
        state.PauseTiming();
        child.View.UpdateView(child.Handle());
        child.Undo.Clear();
        TabletBenchSend(canvas, QEvent::TabletEnterProximity, {}, 0);
        const uint64_t repaintsBefore = QtSurfacePresenterImpl::immediateRepaints;
        const uint64_t deferredBefore = QtSurfacePresenterImpl::deferredUpdates;
        state.ResumeTiming();
        TabletBenchSend(canvas, QEvent::TabletPress, client[0], points[0].pressure);
        for (size_t i = 1; i < client.size(); ++i) {
            const int countBefore = control.stroke.Count();
            const uint64_t shownBefore = QtSurfacePresenterImpl::immediateRepaints;
            const auto t0 = TabletBenchClock::now();
            TabletBenchSend(canvas, QEvent::TabletMove, client[i], points[i].pressure);
            times.push_back(std::chrono::duration<double, std::milli>(TabletBenchClock::now() - t0).count());
            // After the touch the brush runs two samples behind; from then on each accepted sample shows now,
            // unless its segment is too short for a new stamp.
            if (i >= 3 && control.stroke.Count() > countBefore && QtSurfacePresenterImpl::immediateRepaints == shownBefore)
                ++quiet;
        }
        accepted += static_cast<uint64_t>(control.stroke.Count());
        TabletBenchSend(canvas, QEvent::TabletRelease, client.back(), 0);
        state.PauseTiming();
        presented += QtSurfacePresenterImpl::immediateRepaints - repaintsBefore;
        deferred += QtSurfacePresenterImpl::deferredUpdates - deferredBefore;
        TabletBenchSend(canvas, QEvent::TabletLeaveProximity, {}, 0);
        if (child.Undo.Count() != 1 || child.Undo.NextUndo()->label != "Brush") {
            state.SkipWithError("the stroke did not close with exactly one Brush record");
            break;
        }
        if (!child.Undo.PopUndo(doc) || StrokeRoadLayerSum(layer, side) != before) {
            state.SkipWithError("undoing the stroke did not give the layer back");
            break;
        }
        child.View.AddDirty();
        state.ResumeTiming();
    }
    // The window goes back to its own document before the page goes.
    child.View.Initialize(child.Engine());
    child.Event.Initialize(&child.View, &DidudTool(), &child.Undo, windows.main->DidudControl.get(),
                           windows.main->pen.Tablet.get());
    doc.system->multiThread = false;
    DidudTool() = CDidudTool{};
    if (times.empty()) return;
    if (deferred != 0 || presented == 0) {
        state.SkipWithError("a sample of the pen was left to the next frame");
        return;
    }
    state.counters["p50_ms"] = TabletBenchAt(times, 0.5);
    state.counters["p99_ms"] = TabletBenchAt(times, 0.99);
    state.counters["samples"] = static_cast<double>(accepted);
    state.counters["presented"] = static_cast<double>(presented);
    state.counters["no_new_stamp"] = static_cast<double>(quiet);
    state.counters["workers"] = WorkersFor(1 << 20);
}

void BM_FilterNonTabletEvent(benchmark::State& state) {
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    int records = 0;
    for (auto _ : state) {
        TTabletMessage m;
        benchmark::DoNotOptimize(&move);
        if (TabletRecordOf(move, &m)) ++records;
        benchmark::DoNotOptimize(m);
    }
    if (records != 0) state.SkipWithError("a mouse move made a tablet record");
}

void BM_MouseMoveThroughApplication(benchmark::State& state) {
    QWidget plain;
    plain.resize(100, 100);
    int i = 0;
    for (auto _ : state) {
        QMouseEvent move(QEvent::MouseMove, QPointF(i & 63, 3), QPointF(i & 63, 3), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&plain, &move);
        ++i;
    }
}

void TabletBenchRegister() {
    benchmark::RegisterBenchmark("TabletStroke/B4@600", BM_TabletStroke)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TabletFilter/NonTabletEvent", BM_FilterNonTabletEvent)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("TabletFilter/MouseMoveThroughApplication", BM_MouseMoveThroughApplication)
        ->Unit(benchmark::kNanosecond);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::TabletBenchRegister});
}
