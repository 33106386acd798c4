// The object dialogs' own drawing.
//
// ObjectDialogs/GearPreview: one track-bar step of the polygon dialog: the 100 x 100 checkerboard and the
// gear filled over it, into its paint box. Goal: under 2 ms. Gate: the preview holds the foreground colour.
//
// ObjectDialogs/TextPreview: one preview of the text dialog on B4@600 (6071 x 8598 at 600 dpi, a vector
// layer): a balloon of 20 lines at 48 px written into the text object under edit, rendered, and the
// document window redrawn. Goal: under 50 ms. Gate: the object is as tall as 20 lines of 48 px.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_windows.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/memo.h"
#include "toolkit/trackbar.h"
#include "ui/main/windows.h"
#include "ui/objects/dialogs/object_add_polygon_form.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

void BM_GearPreview(benchmark::State& state) {
    TFormObjectAddPolygon dialog(nullptr);
    // Not shown: the step redraws the preview all the same, in the dialog's black.
    dialog.TrackBar->SetPosition(50);
    int position = 50;
    for (auto _ : state) {
        position = position == 50 ? 51 : 50;
        dialog.TrackBar->SetPosition(position);
        benchmark::DoNotOptimize(dialog.Preview().PixelGet(50, 50));
    }
    if (dialog.Preview().PixelGet(50, 50).c != 0xFF000000u) state.SkipWithError("the preview shows no gear");
}
BENCHMARK(BM_GearPreview)->Name("ObjectDialogs/GearPreview")->Unit(benchmark::kMillisecond);

void BM_TextPreview(benchmark::State& state) {
    ScopedVectorServices services{&TheVectorObjectServices()};
    BenchWindows();
    TMDIChild* child = CreateDocument(6071, 8598, 600, kLayerVector, true, TBpp32{0xFFFFFFFFu}, -1);
    CDidudLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
    if (!layer || ActiveDocument() != child) {
        state.SkipWithError("no B4 document in front");
        delete child;
        return;
    }
    auto* object = dynamic_cast<CDidudVector*>(layer->vectors.add()->object.get());
    object->SetParent(child->Engine());
    object->SetText(u"Editing...");
    object->SetOffset(600, 600);
    TFormObjectText dialog(nullptr);
    dialog.UpdateFontList();
    std::u16string text;
    for (int i = 0; i < 20; ++i) text += u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u" of the balloon\n";
    dialog.Memo->SetText(text);
    dialog.ComboBoxSize->SetText(u"48");
    dialog.ComboBoxUnit->SetItemIndex(1);
    dialog.CheckBoxAA->SetChecked(true);
    int align = 0;
    for (auto _ : state) {
        // Another alignment each time, as a choice in the list makes it.
        align = (align + 1) % 3;
        dialog.ComboBoxAlign->SetItemIndex(align);
        dialog.UpdateChild();
    }
    if (object->balloon.LineNum() != 20 || object->rect.h < 20 * 48 * 0.9)
        state.SkipWithError("the preview did not render 20 lines of 48 px");
    delete child;
}
BENCHMARK(BM_TextPreview)->Name("ObjectDialogs/TextPreview")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) { return vuvo::BenchWindowsMain(argc, argv, {}); }
