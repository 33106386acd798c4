// Writes the bundled example document: a small comic page of two panels with ink and shading, and a
// vertical speech balloon. The build runs it into the data folder; the run command opens what it wrote.
//   pimola_example <output.pmp>
#include <cstdio>
#include <string>

#include "core/blit/blt_info.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "ui/main/startup/startup.h"
#include "vector/object/vector_object.h"

namespace vuvo {
namespace {

constexpr int kExampleWidth = 1240;
constexpr int kExampleHeight = 1754;
constexpr int kExampleDpi = 350;
constexpr int kExampleMargin = 90;
constexpr int kExampleGap = 40;

CDidudVector* ExampleObject(CDidudEngine& doc, CDidudLayer* layer) {
    auto* object = dynamic_cast<CDidudVector*>(doc.AddVector(layer, layer->VectorNum()));
    if (object) object->SetParent(&doc);
    return object;
}

void ExampleFill(CImageTile8& image, uint8_t density, int x, int y, int w, int h) {
    CFillInfo<TBpp8> fill;
    fill.color = Bpp8(density);
    image.Fill(&fill, x, y, w, h);
}

bool ExampleWrite(const std::u16string& path) {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc(&align, &system);
    doc.Initialize(kExampleWidth, kExampleHeight, kLayer8);
    doc.SetDpi(kExampleDpi);
    doc.checkerBG = false;
    doc.bgColor = Bpp32(0xFFFFFFFFu);
    const int panelW = kExampleWidth - 2 * kExampleMargin;
    const int panelH = (kExampleHeight - 2 * kExampleMargin - kExampleGap) / 2;
    const int top1 = kExampleMargin, top2 = kExampleMargin + panelH + kExampleGap;

    // Ink: a horizon and a house in the upper panel, a figure's silhouette in the lower one.
    CDidudLayer* ink = doc.ActiveLayer();
    ink->name = u"Ink";
    ExampleFill(ink->image8, 255, kExampleMargin, top1 + panelH * 2 / 3, panelW, 6);
    ExampleFill(ink->image8, 255, 300, top1 + panelH * 2 / 3 - 220, 8, 220);
    ExampleFill(ink->image8, 255, 520, top1 + panelH * 2 / 3 - 220, 8, 220);
    ExampleFill(ink->image8, 255, 300, top1 + panelH * 2 / 3 - 220, 228, 8);
    ExampleFill(ink->image8, 255, 600, top2 + 200, 140, 140);
    ExampleFill(ink->image8, 255, 560, top2 + 340, 220, 420);
    ink->OnUpdate();

    // Shade: grey under the horizon of the upper panel and a tone behind the figure.
    int index = 0;
    CDidudLayer* shade = doc.AddLayer8(&index, false);
    if (!shade) return false;
    shade->name = u"Shade";
    shade->alpha = 160;
    ExampleFill(shade->image8, 90, kExampleMargin, top1 + panelH * 2 / 3, panelW, panelH / 3);
    ExampleFill(shade->image8, 50, kExampleMargin, top2, panelW / 3, panelH);
    shade->OnUpdate();

    // The panels' frames.
    CDidudLayer* frames = doc.AddLayerVector(&index, false);
    if (!frames) return false;
    frames->name = u"Panels";
    for (const int top : {top1, top2}) {
        CDidudVector* frame = ExampleObject(doc, frames);
        if (!frame) return false;
        frame->SetFrameRect(kExampleMargin, top, panelW, panelH, 8);
        frame->prop.color = Bpp32(0xFF000000u);
    }

    // A vertical balloon in the lower panel: a black ellipse, a white one inside, the text in columns.
    CDidudLayer* balloon = doc.AddLayerVector(&index, false);
    if (!balloon) return false;
    balloon->name = u"Balloon";
    const int bx = 880, by = top2 + 70, bw = 230, bh = 420;
    CDidudVector* outline = ExampleObject(doc, balloon);
    CDidudVector* inside = ExampleObject(doc, balloon);
    CDidudVector* text = ExampleObject(doc, balloon);
    if (!outline || !inside || !text) return false;
    outline->SetEllipse(bx, by, bw, bh);
    outline->prop.color = Bpp32(0xFF000000u);
    outline->prop.aa = true;
    inside->SetEllipse(bx + 5, by + 5, bw - 10, bh - 10);
    inside->prop.color = Bpp32(0xFFFFFFFFu);
    inside->prop.aa = true;
    text->SetText(u"");
    text->balloon.SetFont(u"IPAPGothic", 128);
    text->balloon.column = true;
    text->balloon.charSize = 14.0;
    text->balloon.lineMargin = 2.0;
    text->balloon.AddLine(u"いい天気");
    text->balloon.AddLine(u"だなあ");
    text->SetOffset(bx + 55, by + 90);
    UpdateText(text, text->balloon);
    for (CDidudLayer* layer : {frames, balloon}) {
        layer->ResizeThumb();
        layer->UpdateThumb();
    }
    doc.SetActive(0);

    CPMISaveInfo info;
    return SavePMPProject(&doc, path, info);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pimola_example <output.pmp>\n");
        return 2;
    }
    vuvo::InstallProgramServices();
    if (!vuvo::ExampleWrite(vuvo::utf8_to_unicode(argv[1]))) {
        std::fprintf(stderr, "pimola_example: %s was not written\n", argv[1]);
        return 1;
    }
    return 0;
}
