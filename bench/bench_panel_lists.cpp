// The pattern list and the tone curve on their hot paths.
//
// Patterns/LoadFolder/500: what listing a pattern folder of 500 patterns costs once its stored pictures
// exist: each entry's 50 x 50 thumbnail and 256 x 128 loop picture read from their PNG files, its two
// list pictures built, then the first rendering of a 300 x 600 list in normal mode. Goal: report the time.
// ToneCurve/DragMove: one move of a point drag on a curve of 7 points (the curve's path and table rebuilt).
// Goal: under 1 ms.
// Scene3DList/Redraw/1024: one redraw of the 3D editor's object list of 1024 objects (boxes, planes, roofs,
// stairways and cameras) in a 176 x 400 list area, the pointer over a row (without a scroll bar, which needs
// the toolkit's application: only the ten rows in view are drawn wherever the list is scrolled); DragRedraw
// the same with a row dragged three rows down (the rows between shifted, the floating copy). Goal: under 3 ms.
// Gates: the list image with every entry's list pictures, the tables and points after a fixed drag, and the
// two 3D list images, against their recorded FNV-1a checksums.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "core/text/text_encoding.h"
#include "fileformats/png_codec.h"
#include "threed/scene.h"
#include "ui/objects/scene3d/list_view_3d.h"
#include "ui/panels/texture_view.h"
#include "ui/panels/tone_curve.h"

namespace vuvo {
namespace {

constexpr int kPatternCount = 500;

std::u16string PatternPath(const std::filesystem::path& dir, int i, const char* kind) {
    return ToUnicodeString((dir / ("pattern" + std::to_string(i) + kind + ".png")).string());
}

// A temporary folder, removed when the process ends.
struct PatternTempFolder {
    ~PatternTempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// The folder with every pattern's stored thumbnail and loop picture, written once per process.
const std::filesystem::path& PatternFolder() {
    static const PatternTempFolder dir{[] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimola-bench-patterns-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::path();
        const std::filesystem::path d = pattern;
        for (int i = 0; i < kPatternCount; ++i) {
            CImage32 source(16 + i % 48, 16 + (i * 7) % 48);
            for (int y = 0; y < source.height; ++y)
                for (int x = 0; x < source.width; ++x)
                    source.PixelSet(x, y,
                                    Bpp32((((x ^ y) & 4) != 0 ? 0xFF000000u : 0x40000000u) |
                                          static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFFu)));
            CImage32 thumb(50, 50);
            thumb.Fill(TBpp32{0});
            thumb.Blt(25 - source.width / 2, 25 - source.height / 2, &source);
            CImage32 loop(256, 128);
            loop.Fill(TBpp32{0});
            CDidudTextureView::GetLoopImg(&loop, &source);
            SavePng32(PatternPath(d, i, "t"), thumb, nullptr);
            SavePng32(PatternPath(d, i, "l"), loop, nullptr);
        }
        return d;
    }()};
    return dir.path;
}

bool LoadPatternFolder(std::vector<CTextureInfo>* list, CDidudTextureView* view) {
    const std::filesystem::path& dir = PatternFolder();
    list->clear();
    list->resize(kPatternCount);
    for (int i = 0; i < kPatternCount; ++i) {
        CTextureInfo& t = (*list)[i];
        t.fileName = u"pattern" + ToUnicodeString(std::to_string(i)) + u".png";
        CPngDecoder thumb, loop;
        if (!thumb.OpenFile(PatternPath(dir, i, "t")) || !DecodePng32(thumb, t.image, nullptr)) return false;
        if (!loop.OpenFile(PatternPath(dir, i, "l")) || !DecodePng32(loop, t.loop, nullptr)) return false;
        UpdateTextureListImage(&t);
    }
    view->SetActiveIndex(0);
    view->UpdateView(nullptr);
    return true;
}

// Recorded on this program's build.
constexpr uint64_t kPatternFolder = 0xbafd0405f2964f60ull;
constexpr uint64_t kCurveDrag = 0xa99e3647bf9e153dull;
constexpr uint64_t kScene3DList = 0x6cc767fcc4722a88ull;
constexpr uint64_t kScene3DListDrag = 0x03e0a17e9af415beull;

void BM_PatternLoadFolder(benchmark::State& state) {
    std::vector<CTextureInfo> list;
    CDidudTextureView view;
    view.Initialize(nullptr, 0, &list);
    view.OnResize(300, 600, 100, 100);
    if (!LoadPatternFolder(&list, &view)) {
        state.SkipWithError("the pattern folder could not be written or read");
        return;
    }
    uint64_t sum = Checksum(view.view);
    for (const CTextureInfo& t : list) sum = Checksum(t.listLoop, Checksum(t.listImage, sum));
    if (!VerifyChecksum(state, sum, kPatternFolder)) return;
    for (auto _ : state) {
        LoadPatternFolder(&list, &view);
        benchmark::DoNotOptimize(view.view.PixelAddressNC(0, 0));
    }
}

void CurveDragStep(CToneCurve& editor, int step) {
    const int k = step % 64;
    const int along = k < 32 ? k : 63 - k;
    editor.OnMouseMove(128, 40 + 5 * along, 1);
}

void BM_ToneCurveDragMove(benchmark::State& state) {
    CToneCurve editor;
    CToneCurveData& c = editor.curves[0];
    c.points = {{0, 10}, {40, 30}, {90, 120}, {128, 128}, {170, 150}, {220, 230}, {255, 250}};
    c.UpdateCurve();
    editor.OnMouseDown(128, 128, 1);
    if (!editor.dragging) {
        state.SkipWithError("the press did not start a drag");
        return;
    }
    for (int step = 0; step < 40; ++step) CurveDragStep(editor, step);
    const uint64_t sum = Checksum(c.points, Checksum(c.table.data(), sizeof c.table));
    if (!VerifyChecksum(state, sum, kCurveDrag)) return;
    int step = 0;
    for (auto _ : state) {
        CurveDragStep(editor, step++);
        benchmark::DoNotOptimize(c.table.data());
    }
}

// 1024 objects of every kind the list names, in a list area of 176 x 400.
struct Scene3DListWorld {
    static constexpr int kWidth = 176;
    static constexpr int kHeight = 400;
    Scene3DListWorld() {
        for (int i = 0; i < 1024; ++i) {
            const TBpp32 colour{0xFF000000u | static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFFu)};
            CObject3D* o = nullptr;
            switch (i % 5) {
                case 0: o = SceneAddBox(&list, colour); break;
                case 1: o = SceneAddPlane(&list, colour); break;
                case 2: o = SceneAddRoof(&list, colour); break;
                case 3: o = SceneAddStairway(&list, colour); break;
                default: {
                    o = list.Add(nullptr);
                    CCamera3D c;
                    o->SetCamera(&c);
                    o->camera.defaultCamera = i == 4;
                    break;
                }
            }
            if (o == nullptr) break;
            o->name = u"Object" + ToUnicodeString(std::to_string(i + 1));
            o->visible = i % 7 != 0;
        }
        list.SelectOnly(1020);
        scene.Initialize(&list);
        view.Initialize(nullptr, 0);
        view.objects = &list;
        view.scene = &scene;
        view.OnResize(kWidth, kHeight);
        view.OnMouseMove(60, 130);
    }
    CObjects3DList list;
    CScene3D scene;
    CDidudViewList3D view;
};

void BM_Scene3DListRedraw(benchmark::State& state) {
    Scene3DListWorld w;
    if (w.list.count != 1024) {
        state.SkipWithError("the list did not fill");
        return;
    }
    w.view.Draw();
    if (!VerifyChecksum(state, Checksum(w.view.image), kScene3DList)) return;
    for (auto _ : state) {
        w.view.Draw();
        benchmark::DoNotOptimize(w.view.image.PixelAddressNC(0, 0));
    }
}

void BM_Scene3DListDragRedraw(benchmark::State& state) {
    Scene3DListWorld w;
    w.view.OnMouseDown(60, 130, CDidudViewList3D::kLeftButton);
    w.view.OnMouseMove(60, 250);
    if (!w.view.dragging || w.view.DragPos() == -1) {
        state.SkipWithError("the press did not start a drag with a target");
        return;
    }
    w.view.Draw();
    if (!VerifyChecksum(state, Checksum(w.view.image), kScene3DListDrag)) return;
    for (auto _ : state) {
        w.view.Draw();
        benchmark::DoNotOptimize(w.view.image.PixelAddressNC(0, 0));
    }
}

}  // namespace

BENCHMARK(BM_Scene3DListRedraw)->Name("Scene3DList/Redraw/1024")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene3DListDragRedraw)->Name("Scene3DList/DragRedraw/1024")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternLoadFolder)->Name("Patterns/LoadFolder/500")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToneCurveDragMove)->Name("ToneCurve/DragMove")->Unit(benchmark::kMicrosecond);

}  // namespace vuvo

BENCHMARK_MAIN();
