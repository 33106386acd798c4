// A document core for vector objects to read their canvas size and resolution from, and small helpers
// for reading rendered pixels.
#pragma once

#include <memory>

#include "core/image/image32.h"
#include "engine/document/core.h"
#include "vector/object/vector_object.h"

namespace vuvo {

struct VectorDoc {
    explicit VectorDoc(int w = 800, int h = 600, int dpi = 600) : core(nullptr, nullptr) {
        core.width = w;
        core.height = h;
        core.SetDpi(dpi);
    }
    std::unique_ptr<CDidudVector> Make() {
        auto v = std::make_unique<CDidudVector>();
        v->SetParent(&core);
        return v;
    }
    CDidudCore core;
};

inline CImage32 Blank(int w, int h, TBpp32 fill = Bpp32(0)) {
    CImage32 image;
    image.Resize(w, h);
    image.Fill(fill);
    return image;
}

inline int CountPixels(const CImage32& image, bool (*pred)(TBpp32)) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += pred(image.PixelGet(x, y)) ? 1 : 0;
    return n;
}

inline bool SameImage(const CImage32& a, const CImage32& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.PixelGet(x, y) == b.PixelGet(x, y))) return false;
    return true;
}

}  // namespace vuvo

#include <cmath>
#include <vector>

#include "tiles/geometry/shape.h"
#include "tiles/polygon/polygon.h"

namespace vuvo {

// A speech balloon as the painter sees it: a text object holding its rendered picture (white body, black
// rim), made without fonts.
inline CImage32 BalloonPicture(int w, int h) {
    CImage32 image = Blank(w, h);
    CShape outer, inner;
    outer.Ellipse(w / 2.0, h / 2.0, w - 2.0, h - 2.0, 0.0);
    inner.Ellipse(w / 2.0, h / 2.0, w - 8.0, h - 8.0, 0.0);
    CPolygonInfo aa;
    aa.antiAliased = aa.fourSubRows = true;
    FillPolygon(&image, outer.points, Bpp32(0xFF000000), 255, &aa);
    FillPolygon(&image, inner.points, Bpp32(0xFFFFFFFF), 255, &aa);
    return image;
}

// n objects of a comic page, repeating frames, polygons, pressure strokes, ellipses and balloons, spread
// over a canvas of w x h from a fixed seed; shapes are 80 to 580 pixels across times size.
inline std::vector<std::unique_ptr<CDidudVector>> MixedObjects(CDidudCore* core, int n, int w, int h,
                                                              double size = 1.0, uint32_t seed = 12345) {
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(std::max(range, 1)));
    };
    const CImage32 balloon = BalloonPicture(360, 240);
    std::vector<std::unique_ptr<CDidudVector>> out;
    for (int i = 0; i < n; ++i) {
        auto v = std::make_unique<CDidudVector>();
        v->SetParent(core);
        const double x = next(w), y = next(h), s = (80 + next(500)) * size;
        v->prop.color = Bpp32(0xFF000000u | static_cast<uint32_t>(next(0xFFFFFF)));
        v->prop.aa = next(2) == 1;
        switch (i % 6) {
            case 0: v->SetFrameRect(x, y, s, s * 1.4, 4 + next(8)); break;
            case 1: v->SetFrame({{x, y}, {x + s, y + s * 0.1}, {x + s * 0.9, y + s}, {x - s * 0.1, y + s * 0.8}},
                                6); break;
            case 2: {
                CPointList pts;
                for (int k = 0; k < 7; ++k) pts.emplace_back(x + next(static_cast<int>(s)), y + next(static_cast<int>(s)));
                v->SetPolygon(pts, i % 12 == 2, 1.0);
                v->prop.oddEven = next(2) == 1;
                break;
            }
            case 3: {
                std::vector<CStrokePoint> pts;
                for (int k = 0; k < 24; ++k)
                    pts.push_back({x + k * s / 24, y + 40 * size * std::sin(k * 0.5), (k % 12) / 12.0 + 0.1});
                v->SetStroke(pts, 6 + next(14), 0.2, true);
                break;
            }
            case 4:
                v->SetEllipse(x, y, s, s * 0.7);
                if (i % 12 == 4) v->rot = 0.4;
                break;
            default:
                v->SetImg32(&balloon, kVectorText);
                v->rect.x = static_cast<int>(x);
                v->rect.y = static_cast<int>(y);
                if (i % 12 == 5) v->prop.zoomx = v->prop.zoomy = 1.5;
                break;
        }
        out.push_back(std::move(v));
    }
    return out;
}

}  // namespace vuvo
