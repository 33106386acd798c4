// The 3D scene editor's redraw during a drag, offscreen inside a real main window: a 640 x 480 scene of a
// stage and 100 boxes, the object list and the tool strip.
//
// Scene3D/Bare/Redraw: the same scene rendered by the bare view and the same list drawn, no window.
// Scene3D/Editor/DragRedraw: one step of a camera drag in the editor: the view renders and shows, the list
// draws and shows, the tool strip draws and shows. Counter x_bare: its time over the bare one, same run.
// Goals: under 16 ms, x_bare at most 1.2. Gate: the box drawn in the middle of the scene is not background.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_windows.h"
#include "threed/scene_view.h"
#include "toolkit/statusbar.h"
#include "ui/objects/scene3d/list_view_3d.h"
#include "ui/objects/scene3d/object_3d_form.h"
#include "toolkit/pagecontrol.h"

namespace vuvo {
namespace {

constexpr int kSceneBenchW = 640, kSceneBenchH = 480, kSceneBenchBoxes = 100;

double gBareRedrawMs = 0.0;

// 10 x 10 boxes of varied sizes and turns on the stage, one of them at the middle and active.
void SceneBenchFill(CObjects3DList& list) {
    for (int i = 0; i < kSceneBenchBoxes; ++i) {
        CObject3D* o = SceneAddBox(&list, TBpp32{0xFF000000u | static_cast<uint32_t>(i * 2654435761u)});
        o->SetBox(40 + i % 7 * 10, 40 + i % 5 * 20, 40 + i % 3 * 15);
        o->ry = i * 0.37;
        o->divlong = 1 + i % 4;
        o->px = (i % 10 - 4.5) * 120;
        o->pz = (i / 10 - 4.5) * 120;
        o->SetBottom(0);
        o->name = u"Box";
    }
    list.SelectOnly(55);
}

// The middle of the scene shows something other than the white fill.
bool SceneBenchDrawn(const CImage32& image) {
    int drawn = 0;
    for (int y = image.height / 2 - 40; y < image.height / 2 + 40; ++y)
        for (int x = image.width / 2 - 40; x < image.width / 2 + 40; ++x)
            drawn += image.PixelGet(x, y).c != 0xFFFFFFFFu ? 1 : 0;
    return drawn > 0;
}

void BM_BareRedraw(benchmark::State& state) {
    CObjects3DList list;
    CScene3D scene;
    scene.Initialize(&list);
    SceneBenchFill(list);
    CScene3DView view(&scene);
    view.sceneRect.Set(0, 0, kSceneBenchW, kSceneBenchH);
    view.OnResize(nullptr, kSceneBenchW, kSceneBenchH);
    CDidudViewList3D rows;
    rows.objects = &list;
    rows.scene = &scene;
    rows.OnResize(196 - 17, kSceneBenchH - 20 - 170 - 40);
    if (!SceneBenchDrawn(view.sceneImage)) {
        state.SkipWithError("the scene shows nothing");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.ry += 0.01;
        view.UpdateView(nullptr);
        rows.Draw();
        benchmark::DoNotOptimize(view.viewImage.Bits());
        benchmark::DoNotOptimize(rows.image.Bits());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    if (state.iterations() > 0) gBareRedrawMs = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareRedraw)->Name("Scene3D/Bare/Redraw")->Unit(benchmark::kMillisecond);

void BM_EditorDragRedraw(benchmark::State& state) {
    BenchWindows();
    TFormObject3D editor(Application);
    FormObject3D = &editor;
    editor.TargetRect = NRECT(0, 0, kSceneBenchW, kSceneBenchH);
    editor.InitScene();
    SceneBenchFill(editor.Objects);
    // The 3D area just holds the scene; the list below the panels is as high as the bare one.
    editor.SetClientWidth(kSceneBenchW + editor.PageControl->Width());
    editor.SetClientHeight(kSceneBenchH + editor.StatusBar->Height());
    editor.Show();
    QCoreApplication::processEvents();
    editor.OnResize();
    if (!SceneBenchDrawn(editor.SceneView->sceneImage)) {
        state.SkipWithError("the editor's scene shows nothing");
        FormObject3D = nullptr;
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        editor.Scene.ry += 0.01;
        editor.UpdateView();
        benchmark::DoNotOptimize(editor.SceneView->viewImage.Bits());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    if (state.iterations() > 0 && gBareRedrawMs > 0.0)
        state.counters["x_bare"] = total / static_cast<double>(state.iterations()) / gBareRedrawMs;
    editor.Hide();
    FormObject3D = nullptr;
}
BENCHMARK(BM_EditorDragRedraw)->Name("Scene3D/Editor/DragRedraw")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) { return vuvo::BenchWindowsMain(argc, argv, {}); }
