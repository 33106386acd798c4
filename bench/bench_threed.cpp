// Speed of the 3D reference scenes: the interactive view redrawing a scene of 1024 boxes at 1920 x 1080 (checkerboard, white fill, wireframes with guide lines, shadows, the shadow blend and the
// frame), and the OBJ reader on a 100 000-face model held in memory.
//
// Each entry first checks its output once: the view's pixels against a recorded checksum, the model's
// vertex and face counts and a checksum of its indices and coordinates, so a fast wrong path stops with
// an error instead of reporting a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/bench_checksum.h"
#include "threed/model/model_file.h"
#include "threed/scene_view.h"

namespace vuvo {
namespace {

// 32 x 32 boxes of varied sizes, turns and guide lines (a full list: no room for a floor), seen from 6000
// at the default pitch.
void BuildScene(CObjects3DList& list, CScene3D& scene) {
    for (int i = 0; i < 1024; ++i) {
        CObject3D* o = SceneAddBox(&list, TBpp32{0xFF000000u | static_cast<uint32_t>(i * 2654435761u)});
        o->SetBox(60 + i % 7 * 10, 40 + i % 5 * 20, 60 + i % 3 * 15);
        o->ry = i * 0.37;
        o->divlong = 1 + i % 4;
        o->px = (i % 32 - 15.5) * 150;
        o->pz = (i / 32 - 15.5) * 150;
        o->SetBottom(0);
    }
    list.SelectOnly(500);
    scene.Initialize(&list);
    scene.distance = 6000;
    scene.SetAim();
}

void BM_ViewOf1024Boxes(benchmark::State& state) {
    CObjects3DList list;
    CScene3D scene;
    BuildScene(list, scene);
    CScene3DView view(&scene);
    view.sceneRect.Set(0, 0, 1920, 1080);
    view.OnResize(nullptr, 1920, 1080);
    const uint64_t sum = Checksum(view.viewImage.Bits(), static_cast<size_t>(view.viewImage.BytesPerLine()) * 1080);
    if (!VerifyChecksum(state, sum, 0xf041ee1c9bffbe00ull)) return;
    for (auto _ : state) {
        view.UpdateView(nullptr);
        benchmark::DoNotOptimize(view.viewImage.Bits());
    }
}
BENCHMARK(BM_ViewOf1024Boxes)->Unit(benchmark::kMillisecond);

// A 250 x 200 grid of quadrilaterals split into 100 000 triangles, written with v/vt/vn references.
std::string GridObj() {
    std::string s = "# grid\n";
    for (int j = 0; j <= 200; ++j)
        for (int i = 0; i <= 250; ++i)
            s += "v " + std::to_string(i * 1.25) + " " + std::to_string((i * j) % 17 * 0.5) + " " +
                 std::to_string(j * -2.5) + "\n";
    for (int j = 0; j < 200; ++j) {
        for (int i = 0; i < 250; ++i) {
            const int a = j * 251 + i + 1, b = a + 1, c = a + 252, d = a + 251;
            auto ref = [](int k) { return std::to_string(k) + "/" + std::to_string(k) + "/" + std::to_string(k); };
            s += "f " + ref(a) + " " + ref(b) + " " + ref(c) + "\n";
            s += "f " + ref(a) + " " + ref(c) + " " + ref(d) + "\n";
        }
    }
    return s;
}

void BM_ReadObj100kFaces(benchmark::State& state) {
    const std::string text = GridObj();
    {
        CVertices3D v;
        CMesh3D m;
        if (!ReadMayaObj(text.data(), text.size(), &v, &m) || v.Count() != 251 * 201 || m.Count() != 100000) {
            state.SkipWithError("the grid did not read back whole");
            return;
        }
        uint64_t sum = Checksum(m.faceArray.data(), m.faceArray.size() * sizeof(CFace3D));
        for (const CVertex3D& p : v.vertexArray) sum = Checksum(&p.pos, sizeof p.pos, sum);
        if (!VerifyChecksum(state, sum, 0x0c3613a381d08a2cull)) return;
    }
    for (auto _ : state) {
        CVertices3D v;
        CMesh3D m;
        ReadMayaObj(text.data(), text.size(), &v, &m);
        benchmark::DoNotOptimize(m.faceArray.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadObj100kFaces)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
