// A small document for brush tests: one layer of each depth with its before-copy, the two coverage buffers,
// the colour buffer and the work images, all empty, and helpers to build strokes and draw them as the input
// handler does (bind, then Update once per appended point, then flush the lagging segments).
#pragma once

#include <initializer_list>
#include <vector>

#include "brush/didud_brush.h"

namespace vuvo::test {

struct TPt {
    double x;
    double y;
    double p = 1.0;
};

struct BrushDoc {
    int width;
    int height;
    CImageTile32 layer32, before32, color32, work32;
    CImageTile8 layer8, before8, work8;
    CImageTile1 layer1, before1;
    CImageTile8 strokeA, strokeB;
    CImageTile8* mask = nullptr;
    CBrushInfo brush;
    CBrushStroke stroke;
    CDidudBrushUpdateInfo info;
    CDidudBrush engine;
    int bpp = 32;

    explicit BrushDoc(int w = 160, int h = 120, int depth = 32) : width(w), height(h), bpp(depth) {
        for (auto* t : {&layer32, &before32, &color32, &work32}) t->Resize(w, h);
        for (auto* t : {&layer8, &before8, &work8, &strokeA, &strokeB}) t->Resize(w, h);
        layer1.Resize(w, h);
        before1.Resize(w, h);
        stroke.SetInfo(&brush);
        stroke.bezier = false;
        stroke.smooth = false;
        brush.pressWidth = false;
        info.width = brush.size;
    }

    // The layer and its copy become the same content.
    void Sync() {
        before32.Copy(layer32);
        before8.Copy(layer8);
        before1.Copy(layer1);
    }

    void Bind() {
        if (bpp == 32)
            engine.Set32(&stroke, &layer32, &before32, &strokeA, &strokeB, &color32, mask, &work32);
        else if (bpp == 8)
            engine.Set8(&stroke, &layer8, &before8, &strokeA, &strokeB, mask, &work8);
        else
            engine.Set1(&stroke, &layer1, &before1, &strokeA, &strokeB, mask);
    }

    void Begin(TBrushType type, double size) {
        brush.SetType(type);
        brush.size = size;
        info.width = size;
        stroke.Clear();
        engine.SetType(type);
        for (auto* t : {&strokeA, &strokeB}) t->Clear();
        color32.Clear();
    }

    // Appends a point and makes the incremental call; answers its result.
    bool Add(TPt p, NRECT* rect = nullptr) {
        TStrokePoint sp;
        sp.x = p.x;
        sp.y = p.y;
        sp.pressure = p.p;
        stroke.points.push_back(sp);
        Bind();
        NRECT r;
        const bool drew = engine.Update(&stroke, r, info, true);
        if (rect != nullptr) *rect = r;
        return drew;
    }

    // A whole stroke: every point through Add, then the last point three more times.
    void Stroke(TBrushType type, double size, const std::vector<TPt>& points) {
        Begin(type, size);
        for (const TPt& p : points) Add(p);
        const TPt last = points.back();
        for (int i = 0; i < 3; ++i) Add(last);
    }

    // Ends a stroke as the input handler does: the layer's state becomes the copy, buffers are emptied.
    void Commit() {
        Sync();
        strokeA.Clear();
        strokeB.Clear();
        color32.Clear();
    }
};

// A straight stroke from a to b with n evenly spaced points.
inline std::vector<TPt> Line(TPt a, TPt b, int n) {
    std::vector<TPt> out;
    for (int i = 0; i < n; ++i) {
        const double f = n == 1 ? 0.0 : static_cast<double>(i) / (n - 1);
        out.push_back({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.p + (b.p - a.p) * f});
    }
    return out;
}

}  // namespace vuvo::test
