// Presenting a view's pixels in a window through the toolkit, offscreen: Display copies into the form's
// surface and asks for a repaint; the repaint draws the dirty part into the window's backing store.
//
// Stamp/64: one 64 x 64 rectangle displayed into a 1920 x 1080 form, plus its repaint (every stamp of a
// stroke is presented so). Goal: at most 0.4 ms.
// FullWindow: the whole 1920 x 1080 view displayed and repainted; counter x_memcpy = its time over a memcpy
// of the same bytes, the two taken in turns (medians of 21); x_memcpy_run the same over the Memcpy
// benchmark's own figure. Goal: at most 2.
// Gate: the window's surface, and what the window shows, equal the view after the presents.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/image/image_view.h"
#include "platform/surface_presenter.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/install.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {
namespace {

constexpr int kWindowW = 1920, kWindowH = 1080;

double gMemcpyNs = 0;

struct PresentWindow {
    PresentWindow() {
        form.SetBorderStyle(bsNone);
        form.SetClientWidth(kWindowW);
        form.SetClientHeight(kWindowH);
        form.Show();
        QCoreApplication::processEvents();
        for (int y = 0; y < kWindowH; ++y) {
            for (int x = 0; x < kWindowW; ++x) view.PixelSetNC(x, y, TBpp32{0xFF000000u | uint32_t(x * 31 + y * 17)});
        }
    }
    // Every pixel of the form's surface equals the view's, and so does every pixel the window shows (the
    // colour channels; the window has no alpha).
    bool Matches() {
        CImageViewWin32& surface = form.Surface();
        for (int y = 0; y < kWindowH; ++y) {
            if (std::memcmp(surface.PixelAddressNC(0, y), view.PixelAddressNC(0, y), kWindowW * 4) != 0) return false;
        }
        QWidget* window = WidgetOf(form)->window();
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
        if (shown.width() < kWindowW || shown.height() < kWindowH) return false;
        for (int y = 0; y < kWindowH; ++y) {
            for (int x = 0; x < kWindowW; ++x) {
                if ((shown.pixel(x, y) ^ view.PixelGetNC(x, y).c) & 0xFFFFFF) return false;
            }
        }
        return true;
    }

    TForm form{nullptr};
    CImageViewWin32 view{kWindowW, kWindowH};
};

// Made on first use, gone before the application.
std::unique_ptr<PresentWindow> gWindow;

PresentWindow& Window() {
    if (!gWindow) gWindow = std::make_unique<PresentWindow>();
    return *gWindow;
}

void Present(const CImageViewWin32& view, HWND window, int x, int y, int w, int h) {
    view.Display(window, x, y, x, y, w, h);
    // The repaint the present asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::processEvents();
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(size_t{kWindowW} * kWindowH * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRounds = 50;
    for (int i = 0; i < kRounds; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    gMemcpyNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRounds;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}
BENCHMARK(BM_Memcpy)->Name("Memcpy")->Unit(benchmark::kMicrosecond);

void BM_Stamp(benchmark::State& state) {
    PresentWindow& w = Window();
    const int size = static_cast<int>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 97) % (kWindowW - size);
        const int y = (i * 61) % (kWindowH - size);
        Present(w.view, w.form.Handle(), x, y, size, size);
        ++i;
    }
    Present(w.view, w.form.Handle(), 0, 0, kWindowW, kWindowH);
    if (!w.Matches()) state.SkipWithError("the surface or the window differs from the view");
}
BENCHMARK(BM_Stamp)->Name("Stamp")->Arg(64)->Unit(benchmark::kMicrosecond);

double ElapsedNs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - since).count();
}

void BM_FullWindow(benchmark::State& state) {
    PresentWindow& w = Window();
    for (auto _ : state) Present(w.view, w.form.Handle(), 0, 0, kWindowW, kWindowH);
    if (!w.Matches()) state.SkipWithError("the surface or the window differs from the view");
    // The ratio from presents and memcpys taken in turns, median against median, so that what else the
    // machine runs weighs on both alike.
    std::vector<uint8_t> from(size_t{kWindowW} * kWindowH * 4, 1), to(from.size());
    constexpr int kRounds = 21;
    std::vector<double> presents, copies;
    for (int i = 0; i < kRounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        copies.push_back(ElapsedNs(start));
        start = std::chrono::steady_clock::now();
        Present(w.view, w.form.Handle(), 0, 0, kWindowW, kWindowH);
        presents.push_back(ElapsedNs(start));
    }
    std::nth_element(presents.begin(), presents.begin() + kRounds / 2, presents.end());
    std::nth_element(copies.begin(), copies.begin() + kRounds / 2, copies.end());
    state.counters["x_memcpy"] = presents[kRounds / 2] / copies[kRounds / 2];
    if (gMemcpyNs > 0) state.counters["x_memcpy_run"] = presents[kRounds / 2] / gMemcpyNs;
}
BENCHMARK(BM_FullWindow)->Name("FullWindow")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vuvo

namespace vuvo {
// The window goes before the application it lives in.
void ResetPresentWindow() { gWindow.reset(); }
}  // namespace vuvo

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vuvo::TApplication application(argc, argv);
    const vuvo::ScopedSurfacePresenter presenter(&vuvo::QtSurfacePresenter());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vuvo::ResetPresentWindow();
    return 0;
}
