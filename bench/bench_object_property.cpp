// The property dialogs' live preview on the release of their opacity slider: the current object restyled
// and the document window redrawn, on the reference page "B4@600" with a vector layer of 1024 objects on
// top, in a 1920 x 1080 view.
//
// ObjectProperty/ShapeRelease/B4: the shape dialog, a rectangle current. Goal: under 30 ms.
// ObjectProperty/ImageRelease/B4: the image dialog, an image object current, with the preview the object
// window gives it. Goal: under 30 ms.
// Gate for both: the object ends with the opacity of the last release.
// ObjectProperty/TextSeveral100: the object window's property command on 100 selected text objects: the
// text dialog prepared and shown (cancelled as soon as it runs, which changes nothing in this mode). Goal:
// under 50 ms. Gate: the dialog was shown each time, captioned for several objects.
// ObjectProperty/WholeRedraw/B4: the document window's redraw alone on the same page, the floor of both.
#include <benchmark/benchmark.h>

#include "core/text/text_encoding.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

#include "bench/bench_smoke.h"
#include "bench/bench_windows.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "toolkit/memo.h"
#include "tests/support/b4_page.h"
#include "toolkit/paintbox.h"
#include "ui/main/child_form.h"
#include "ui/objects/dialogs/object_img_form.h"
#include "ui/objects/dialogs/object_property_form.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "ui/objects/object_form.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "vector/text/font_list.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

constexpr int kPropertyBenchObjects = 1024;

// The page with a vector layer of 1024 objects over it, made once: the last two a large rectangle and a
// large image; the one asked for becomes current.
CDidudVector* PropertyBenchPrepare(bool image) {
    static fixture::CB4Page page({.scale = BenchSmoke() ? 0.25 : 1.0, .derived = true});
    static ScopedVectorServices services{&TheVectorObjectServices()};
    static bool made = false;
    TMDIChild& child = *BenchWindows().child;
    if (!made) {
        auto doc = std::make_unique<CDidudEngine>(page.Doc().align, page.Doc().system);
        doc->Copy(page.Doc());
        int index = 0;
        CDidudLayer* layer = doc->AddLayerVector(&index, false);
        const int w = doc->width, h = doc->height;
        for (int i = 0; i < kPropertyBenchObjects; ++i) {
            auto* o = dynamic_cast<CDidudVector*>(doc->AddVector(layer, layer->vectors.count));
            o->SetParent(doc.get());
            const double x = (i * 37) % std::max(1, w - 300), y = (i * 91) % std::max(1, h - 200);
            switch (i % 5) {
                case 0: o->SetRect(x, y, 120, 80); break;
                case 1: o->SetEllipse(x, y, 60, 60); break;
                case 2: o->SetFrameRect(x, y, 300, 200, 4); break;
                case 3: o->SetPolygon({{x, y}, {x + 40, y}, {x + 20, y + 30}}, false, 1.0); break;
                default: o->SetLine({{x, y}, {x + 100, y + 33}}, false, 0.5, 3); break;
            }
            o->prop.color = TBpp32{0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFFu)};
        }
        auto* rect = dynamic_cast<CDidudVector*>(layer->Vector(kPropertyBenchObjects - 2));
        rect->SetRect(w / 3, h / 3, w / 3, h / 3);
        auto* picture = dynamic_cast<CDidudVector*>(layer->Vector(kPropertyBenchObjects - 1));
        CImage32 pixels(800, 600);
        pixels.Fill(TBpp32{0xFF3080C0u});
        picture->SetImg32(&pixels, kVectorImageObject);
        picture->SetOffset(w / 4, h / 4);
        for (int i = 0; i < kPropertyBenchObjects; ++i) {
            layer->Vector(i)->ResizeThumb();
            layer->Vector(i)->UpdateThumb();
        }
        doc->SetActive(index);
        child.SetCore(std::move(doc));
        made = true;
    }
    CDidudLayer* layer = child.Engine()->ActiveLayer();
    layer->vectors.current = kPropertyBenchObjects - (image ? 1 : 2);
    child.FormResize();
    // The window's first paint builds the view's caches; the previews after it are what a user meets.
    QCoreApplication::processEvents();
    child.FormResize();
    return dynamic_cast<CDidudVector*>(layer->Vector(layer->vectors.current));
}

template <class Dialog>
void PropertyBenchRelease(benchmark::State& state, Dialog& dialog, CDidudVector* object) {
    TPaintBox& box = *dialog.PaintBoxAlpha;
    double alpha = 0;
    // A first release builds what the object's drawing keeps between redraws.
    dialog.alphaBar.SetPos(0, 50);
    box.OnMouseUp(&box, mbLeft, TShiftState(), 0, 0);
    for (auto _ : state) {
        alpha = alpha == 100 ? 200 : 100;
        dialog.alphaBar.SetPos(0, alpha);
        box.OnMouseUp(&box, mbLeft, TShiftState(), 0, 0);
    }
    if (object->prop.alpha != static_cast<uint8_t>(alpha)) state.SkipWithError("the release did not restyle the object");
}

void BM_ShapeRelease(benchmark::State& state) {
    CDidudVector* object = PropertyBenchPrepare(false);
    TFormObjectProperty dialog(nullptr);
    dialog.GetStyle(object);
    PropertyBenchRelease(state, dialog, object);
}

void BM_ImageRelease(benchmark::State& state) {
    CDidudVector* object = PropertyBenchPrepare(true);
    TMDIChild& child = *BenchWindows().child;
    TFormObjectImg dialog(nullptr);
    dialog.GetStyle(object);
    // As the object window's property command previews.
    dialog.OnAlphaReleased = [&dialog, object, &child] {
        dialog.SetStyle(object->prop);
        child.FormResize();
    };
    PropertyBenchRelease(state, dialog, object);
}

// The whole document window composed again, as a preview without its area would redraw it.
void BM_WholeRedraw(benchmark::State& state) {
    PropertyBenchPrepare(false);
    TMDIChild& child = *BenchWindows().child;
    for (auto _ : state) child.FormResize();
}

constexpr int kPropertyBenchTexts = 100;

void BM_TextSeveral(benchmark::State& state) {
    static ScopedVectorServices services{&TheVectorObjectServices()};
    TBenchWindows& w = BenchWindows();
    static TFormObject* window = BindWindow(new TFormObject(w.main));
    static TFormObjectText* dialog = BindWindow(new TFormObjectText(w.main));
    const CFontList* fonts = MainForm && MainForm->files ? &MainForm->files->Fonts() : nullptr;
    const std::u16string font = fonts && fonts->FontNum() > 0 ? fonts->FontName(0) : std::u16string();
    // A document of its own, in front, as the command takes it.
    static TMDIChild* texts = CreateDocument(2000, 1400, 350, kLayerVector, true, TBpp32{0xFFFFFFFFu}, -1);
    CDidudEngine* doc = texts ? texts->Engine() : nullptr;
    CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    if (!layer || !layer->TypeVector()) {
        state.SkipWithError("no vector document");
        return;
    }
    layer->vectors.clear();
    for (int i = 0; i < kPropertyBenchTexts; ++i) {
        auto* o = dynamic_cast<CDidudVector*>(doc->AddVector(layer, layer->vectors.count));
        if (!o) {
            state.SkipWithError("no room for the text objects");
            return;
        }
        o->SetParent(doc);
        o->SetRect((i % 10) * 180, (i / 10) * 130, 10, 10);
        o->prop.type = kVectorText;
        o->balloon.font = font;
        o->SetText(u"text " + utf8_to_unicode(std::to_string(i)));
        o->balloon.lines = {o->prop.name};
        o->UpdateText();
    }
    for (int i = 0; i < layer->vectors.count; ++i) *layer->vectors.flags.items[i] = true;
    layer->vectors.current = layer->vectors.count - 1;
    texts->FormResize();
    if (ActiveDocument() != texts) {
        state.SkipWithError("the text document is not in front");
        return;
    }
    int shown = 0;
    bool several = true;
    for (auto _ : state) {
        QTimer::singleShot(0, [&] {
            ++shown;
            several = several && !dialog->Memo->Visible();
            dialog->SetModalResult(mrCancel);
        });
        window->PopupProp(kPropertyBenchTexts - 1);
    }
    if (shown != static_cast<int>(state.iterations()) || !several) state.SkipWithError("the text dialog was not shown for several");
}

void PropertyBenchRegister() {
    benchmark::RegisterBenchmark("ObjectProperty/ShapeRelease/B4", BM_ShapeRelease)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ObjectProperty/ImageRelease/B4", BM_ImageRelease)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ObjectProperty/WholeRedraw/B4", BM_WholeRedraw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ObjectProperty/TextSeveral100", BM_TextSeveral)->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) { return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::PropertyBenchRegister}); }
