// Arbitrary text as a brush script: loaded in the sandbox and stroked on a small 32-bit and 8-bit layer.
// The instruction budget and the memory limit are small, so no input can hang or exhaust the run.
#include <cstdint>
#include <string>

#include "brush/didud_brush.h"
#include "brush/script/script_host.h"

using namespace vuvo;

namespace {

void Stroke(const std::string& text, int depth) {
    const int w = 64, h = 48;
    CImageTile32 layer32, before32, colour32, work32;
    CImageTile8 layer8, before8, work8, strokeA, strokeB;
    for (auto* t : {&layer32, &before32, &colour32, &work32}) t->Resize(w, h);
    for (auto* t : {&layer8, &before8, &work8, &strokeA, &strokeB}) t->Resize(w, h);
    CBrushInfo brush;
    brush.SetType(btProgram);
    brush.scriptFile = u"fuzz.bs";
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    stroke.bezier = false;
    stroke.smooth = false;
    const double xs[5] = {4, 20, 40, 60, 60};
    const double ys[5] = {4, 30, 10, 44, 44};
    for (int i = 0; i < 5; ++i) {
        TStrokePoint p;
        p.x = xs[i];
        p.y = ys[i];
        p.pressure = 0.2 * i;
        stroke.points.push_back(p);
    }
    CDidudBrush engine;
    engine.SetType(btProgram);
    if (depth == 32)
        engine.Set32(&stroke, &layer32, &before32, &strokeA, &strokeB, &colour32, nullptr, &work32);
    else
        engine.Set8(&stroke, &layer8, &before8, &strokeA, &strokeB, nullptr, &work8);
    CBrushScriptHost& host = engine.ScriptHost();
    host.SetSourceText(text);
    host.SetBase(30, 20);
    CDidudBrushUpdateInfo info;
    info.width = 12;
    NRECT rect;
    engine.Update(&stroke, rect, info, 0, 4);
    host.LastProgram(&stroke, info, 60, 44, 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    TScriptLimits& limits = CBrushScriptHost::DefaultLimits();
    limits.instructions = 200'000;
    limits.memory = 4u << 20;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Stroke(text, 32);
    Stroke(text, 8);
    return 0;
}
