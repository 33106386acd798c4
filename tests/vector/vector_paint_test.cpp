/*
 * Paints vector objects into small images and checks pixels, return values and cached outlines.
 * RenderObject works with the cache stored in the object, while the banded path uses
 * RenderObjectWorker, or UpdateEdgeCache followed by RenderObjectMT with a cache owned by the
 * caller. That second pair must receive the same image size and render info, in that order.
 * Several tests paint one scene both ways, or with different worker counts, and require identical
 * images.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/threads.h"
#include "vector/render/image_level.h"
#include "vector_fixture.h"

namespace vuvo {
namespace {

constexpr TBpp32 kPaintBlue = Bpp32(0xFF0000FF);
constexpr TBpp32 kPaintRed = Bpp32(0xFFFF0000);

// The info is taken by value, so one caller's settings can serve several paintings. The result of
// RenderObject is dropped; an object that paints nothing simply returns the background.
CImage32 Paint(CDidudVector& v, int w, int h, TBpp32 background, CRenderVectorInfo info = {}) {
    CImage32 image = Blank(w, h, background);
    v.RenderObject(&image, &info);
    return image;
}

TEST(VectorPaint, PlainRectanglesReplaceWhenOpaqueAndComposeOtherwise) {
    VectorDoc doc(40, 40);
    auto v = doc.Make();
    v->SetRect(10, 10, 10, 10);
    v->prop.color = kPaintRed;
    EXPECT_EQ(Paint(*v, 40, 40, kPaintBlue).PixelGet(15, 15), kPaintRed);
    v->prop.alpha = 128;
    // At alpha 128 red and blue each end up near half of 255, which is why both are only required
    // to exceed 100.
    const TBpp32 mixed = Paint(*v, 40, 40, kPaintBlue).PixelGet(15, 15);
    EXPECT_EQ(mixed.A(), 255) << "composed onto the opaque blue, not set to half alpha";
    EXPECT_GT(mixed.R(), 100);
    EXPECT_GT(mixed.B(), 100);
    v->prop.alpha = 255;
    EXPECT_EQ(Paint(*v, 40, 40, kPaintBlue).PixelGet(10, 10), kPaintRed);
    // A turn of 45 degrees. The 10 by 10 square then reaches only about 7.07 from its centre along
    // each axis, so its former corner pixel is uncovered while the centre stays red.
    v->rot = std::acos(-1.0) / 4;
    const CImage32 turned = Paint(*v, 40, 40, kPaintBlue);
    EXPECT_EQ(turned.PixelGet(10, 10), kPaintBlue) << "a turned rectangle goes through the polygon fill";
    EXPECT_EQ(turned.PixelGet(15, 15), kPaintRed);
}

TEST(VectorPaint, PolygonFillRuleFollowsTheOddEvenFlag) {
    VectorDoc doc(100, 100);
    CPointList star;
    for (int k = 0; k < 5; ++k) {
        // Each step turns 144 degrees, joining every second corner of a pentagon. The outline
        // crosses itself and winds twice around the centre: filled by the winding rule, but a hole
        // under odd-even.
        const double a = -std::acos(-1.0) / 2 + k * 4 * std::acos(-1.0) / 5;
        star.emplace_back(50 + 45 * std::cos(a), 50 + 45 * std::sin(a));
    }
    auto v = doc.Make();
    ASSERT_TRUE(v->SetPolygon(star, false, 1.0));
    v->prop.color = kPaintRed;
    EXPECT_EQ(Paint(*v, 100, 100, kPaintBlue).PixelGet(50, 50), kPaintRed);
    v->prop.oddEven = true;
    EXPECT_EQ(Paint(*v, 100, 100, kPaintBlue).PixelGet(50, 50), kPaintBlue);
}

// Meaningful only over a transparent background, where a partly covered edge pixel keeps an alpha
// between 0 and 255.
bool PartialAlpha(TBpp32 p) { return p.A() != 0 && p.A() != 255; }

TEST(VectorPaint, FramesAreNeverAntiAliased) {
    VectorDoc doc(200, 200);
    CRenderVectorInfo aa;
    aa.aaMode = 1;
    // The odd scale and the origin of 0.4 put the edges between pixels, so any smoothing would
    // leave partial alpha.
    aa.scaleX = aa.scaleY = 0.73;
    aa.originX = 0.4;
    auto frameRect = doc.Make();
    frameRect->SetFrameRect(20.3, 20.6, 150.2, 120.7, 5);
    auto squareFrame = doc.Make();
    ASSERT_TRUE(squareFrame->SetFrame({{20.5, 20.5}, {170.25, 20.5}, {170.25, 150.75}, {20.5, 150.75}}, 5));
    for (CDidudVector* v : {frameRect.get(), squareFrame.get()}) {
        const CImage32 image = Paint(*v, 200, 200, Bpp32(0), aa);
        // Guards the next check, which an empty image would also pass.
        EXPECT_GT(CountPixels(image, [](TBpp32 p) { return p.A() == 255; }), 100);
        EXPECT_EQ(CountPixels(image, PartialAlpha), 0);
    }
    // With slanted sides the same info does produce partial alpha, which shows that the request
    // for smoothing was in effect for the frames above.
    auto slanted = doc.Make();
    ASSERT_TRUE(slanted->SetFrame({{20, 20}, {170, 40}, {160, 150}, {30, 140}}, 5));
    EXPECT_GT(CountPixels(Paint(*slanted, 200, 200, Bpp32(0), aa), PartialAlpha), 0)
        << "other frames follow the request";
}

TEST(VectorPaint, ImageLevelIsChosenByScale) {
    const struct {
        double scale;
        int level;
        double stretch;
    } cases[] = {{1.0, 0, 1.0}, {0.51, 0, 0.51}, {0.5, 1, 1.0}, {0.3, 1, 0.6},
                 {0.2, 2, 0.8}, {0.01, 6, 0.64}, {0.005, 0, 0.005}};
    for (const auto& c : cases) {
        double s = 0.0;
        EXPECT_EQ(ChooseImageLevel(c.scale, &s), c.level) << c.scale;
        EXPECT_NEAR(s, c.stretch, 1e-12) << c.scale;
    }
}

TEST(VectorPaint, ImagesAtTheirOwnSizeAreCopiedAndZoomsStretchTheOutline) {
    VectorDoc doc(64, 64);
    CImage32 pixels = Blank(16, 8);
    // The low byte is x * 16 + y, at most 247, so every pixel differs and a shift or flip cannot
    // go unnoticed.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) pixels.PixelSet(x, y, Bpp32(0xFF000000u | uint32_t(x * 16 + y)));
    auto v = doc.Make();
    ASSERT_TRUE(v->SetImg32(&pixels, kVectorImageObject));
    v->rect.x = 3;
    v->rect.y = 5;
    const CImage32 image = Paint(*v, 64, 64, Bpp32(0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(image.PixelGet(x + 3, y + 5), pixels.PixelGet(x, y));
    // Eight rows stretched by 2 cover rows 5 to 20, so the last one shows source row 7.
    v->prop.zoomy = 2.0;
    v->prop.repeatx = 0;
    const CImage32 tall = Paint(*v, 64, 64, Bpp32(0));
    EXPECT_EQ(tall.PixelGet(3, 5 + 15), pixels.PixelGet(0, 7));
    EXPECT_EQ(tall.PixelGet(3 + 16, 5), Bpp32(0)) << "a repeat count of 0 draws one column";
    ASSERT_EQ(v->cache.edge.size(), 9u);
    // The corner opposite the origin, with the zoom included: 3 + 16 and 5 + 8 * 2.
    EXPECT_EQ(v->cache.edge[4], (CVector2<double>{19, 21}));
}

TEST(VectorPaint, ScenesAreDrawnOnlyOnTheCallingThreadAndNotForOutput) {
    VectorDoc doc(100, 100);
    auto v = doc.Make();
    v->Set3D(u"scene");
    // Must follow Set3D, which resets the rectangle.
    v->rect = NRECT(10, -20, 50, 60);
    CRenderVectorInfo info;
    CImage32 worker = Blank(100, 100);
    // The worker reports true although it leaves the scene undrawn, so the return value alone does
    // not tell whether pixels were written.
    EXPECT_TRUE(v->RenderObjectWorker(&worker, &info, 0));
    EXPECT_EQ(CountPixels(worker, [](TBpp32 p) { return p.A() != 0; }), 0);
    info.forOutput = true;
    CImage32 output = Blank(100, 100);
    v->RenderObject(&output, &info);
    EXPECT_EQ(CountPixels(output, [](TBpp32 p) { return p.A() != 0; }), 0);
    info.forOutput = false;
    CImage32 screen = Blank(100, 100);
    EXPECT_TRUE(v->RenderObject(&screen, &info));
    // Rows -20 to -1 are cut off: 40 of the 60 rows remain, and sceneOffsetY keeps the 20 that
    // were lost.
    EXPECT_EQ(v->sceneRect, NRECT(10, 0, 50, 40)) << "half above the image: blitted at y 0";
    EXPECT_EQ(v->sceneOffsetY, -20.0);
    EXPECT_EQ(screen.PixelGet(30, 10).A(), 255);
    v->rect = NRECT(200, 200, 10, 10);
    EXPECT_FALSE(v->RenderObject(&screen, &info)) << "a scene outside the image";
}

// The layer painted in bands of 128 rows by `slots` workers at once, worker s taking bands s, s + slots, ...
// with thread slot s; `every` paints even the objects a worker would pass over as outside its band.
CImage32 PaintBands(const std::vector<std::unique_ptr<CDidudVector>>& objects, int w, int h, int slots,
                    bool every = false) {
    constexpr int kBand = 128;
    CImage32 out = Blank(w, h);
    // Rounded up so that a partial band is painted too: 1600 rows give 13 bands, the last with 64
    // rows.
    const int bands = (h + kBand - 1) / kBand;
    // Workers share the output without a lock because each writes only the rows of its own bands;
    // the slice is private to the worker.
    RunWorkers(slots, [&](int slot) {
        CImage32 slice = Blank(w, kBand);
        for (int band = slot; band < bands; band += slots) {
            // The slice is reused for the worker's next band and would otherwise still show the
            // previous one.
            slice.Fill(Bpp32(0));
            CRenderVectorInfo info;
            // Shifts the page up so that row band * 128 lands on row 0 of the slice.
            info.originY = -static_cast<double>(band) * kBand;
            info.aaMode = 1;
            for (const auto& o : objects) {
                if (!every) {
                    o->RenderObjectWorker(&slice, &info, slot);
                    continue;
                }
                // A local cache keeps workers from writing into the objects they share. It has to
                // be filled before RenderObjectMT reads it.
                CDidudVectorCache cache;
                o->UpdateEdgeCache(cache, slice.width, slice.height, &info);
                o->RenderObjectMT(&slice, &info, cache, slot);
            }
            // The second condition stops at the page's end, since the last slice can be taller
            // than the rows left.
            for (int y = 0; y < kBand && band * kBand + y < h; ++y)
                for (int x = 0; x < w; ++x) out.PixelSetNC(x, band * kBand + y, slice.PixelGetNC(x, y));
        }
    });
    return out;
}

TEST(VectorPaint, TwelveWorkersPaintWhatOneWorkerPaints) {
    VectorDoc doc(900, 1600);
    auto objects = MixedObjects(&doc.core, 120, 900, 1600);
    const CImage32 one = PaintBands(objects, 900, 1600, 1);
    const CImage32 twelve = PaintBands(objects, 900, 1600, 12);
    // Two blank images would also be equal, so a fair amount of paint is required first.
    EXPECT_GT(CountPixels(one, [](TBpp32 p) { return p.A() != 0; }), 100000);
    EXPECT_TRUE(SameImage(one, twelve));
    EXPECT_TRUE(SameImage(one, PaintBands(objects, 900, 1600, 1, true))) << "skipping objects changes nothing";
}

TEST(VectorPaint, TheObjectsOwnCacheIsNeverSeenHalfRebuilt) {
    VectorDoc doc(300, 300);
    auto v = doc.Make();
    CPointList pts;
    for (int k = 0; k < 400; ++k) pts.emplace_back(150 + 100 * std::cos(k * 0.1), 150 + 100 * std::sin(k * 0.13));
    ASSERT_TRUE(v->SetPolygon(pts, true, 1.0));
    std::vector<size_t> sizes(8);
    RunBands(64, [&](int band, int worker) {
        // The width varies between 150 and 152, so concurrent paintings do not all ask for the
        // same outline.
        CImage32 image = Blank(150 + band % 3, 150);
        CRenderVectorInfo info;
        info.collectOutline = true;
        info.scaleX = info.scaleY = 0.5;
        // Even bands paint through the object's own cache while odd bands read the outline from
        // it. Each worker touches only its own entry of sizes, which has one entry for each of the
        // 8 workers.
        if (band % 2 == 0) v->RenderObject(&image, &info);
        else sizes[worker] = std::max(sizes[worker], v->Anchor2().size());
    }, 8);
    // Either nothing had been built yet, or the outline is complete: 2 * (400 + 1) = 802 points.
    for (size_t s : sizes) EXPECT_TRUE(s == 0 || s == 2 * (pts.size() + 1)) << s;
}

}  // namespace
}  // namespace vuvo

namespace vuvo {
namespace {

TEST(VectorPaint, WorkersSkipOnlyObjectsThatMissTheirSlice) {
    // Every object ends just past row 128 or starts just above row 0: the slice of rows 128 .. 255 and the
    // slice above row 0 must each show what a painting without skipping shows.
    VectorDoc doc(300, 400);
    std::vector<std::unique_ptr<CDidudVector>> objects;
    auto add = [&](auto set) {
        auto v = doc.Make();
        v->prop.aa = true;
        set(*v);
        objects.push_back(std::move(v));
    };
    // Ends at 100 + 29 = 129, so row 128 is its only row in the lower slice.
    add([](CDidudVector& v) { v.SetRect(10, 100, 20, 29); });
    add([](CDidudVector& v) { v.SetEllipse(40, 60, 30, 69.5); });
    // Unturned it would end at 123. The turn by 0.7 carries its lowest corner to about 128.8, so a
    // skip test that ignored rot would lose it.
    add([](CDidudVector& v) { v.SetRect(80, 63, 40, 60); v.rot = 0.7; });
    add([](CDidudVector& v) { v.SetFrameRect(130, 90, 30, 39, 3); });
    add([](CDidudVector& v) { v.SetPolygon({{170, 100}, {190, 100}, {180, 128.6}}, false, 1); });
    // The points end at 127; only the line width of 5 carries paint past row 128.
    add([](CDidudVector& v) { v.SetLine({{200, 100}, {220, 127}}, false, 1, 5); });
    add([](CDidudVector& v) { v.SetStroke({{230, 100, 1}, {240, 128, 1}}, 7, 0.5, true); });
    add([](CDidudVector& v) {
        CImage32 px = Blank(10, 20, Bpp32(0xFF808080));
        v.SetImg32(&px, kVectorImageObject);
        v.rect.x = 250;
        v.rect.y = 100;
        // The zoom makes 20 rows into 29.2, so the image ends at about 129.2 instead of 120.
        v.prop.zoomy = 1.46;
    });
    // With skip the worker decides for itself whether the object meets the slice; without it the
    // object is always handed to the painting step, which gives the reference image.
    auto paint = [](const CDidudVector& o, double origin, int h, bool skip) {
        CRenderVectorInfo info;
        info.originY = origin;
        CImage32 image = Blank(300, h);
        if (skip) {
            o.RenderObjectWorker(&image, &info, 0);
        } else {
            CDidudVectorCache cache;
            o.UpdateEdgeCache(cache, 300, h, &info);
            o.RenderObjectMT(&image, &info, cache, 0);
        }
        return image;
    };
    for (const auto& o : objects) {
        // The slice that holds only the object's last rows, and the one that ends on its first painted row.
        const CImage32 page = paint(*o, 0.0, 400, false);
        // Finds the first painted row from the pixels themselves, so smoothing and line width are
        // counted in.
        int top = -1;
        for (int y = 0; y < 400 && top < 0; ++y)
            for (int x = 0; x < 300; ++x)
                if (page.PixelGet(x, y).A() != 0) {
                    top = y;
                    break;
                }
        // A value of -1 would mean that the object painted nothing at all.
        ASSERT_GE(top, 1) << o->prop.type;
        // The second origin puts row top on the slice's last row, 127. With top at 100 the origin
        // is 27, and 100 + 27 = 127.
        for (double origin : {-128.0, -(top - 127.0)}) {
            const CImage32 painted = paint(*o, origin, 128, false);
            // Proves that the slice really holds some of the object; otherwise skipping it would
            // be correct and the comparison would show nothing.
            EXPECT_GT(CountPixels(painted, [](TBpp32 p) { return p.A() != 0; }), 0) << o->prop.type << " " << origin;
            EXPECT_TRUE(SameImage(paint(*o, origin, 128, true), painted)) << o->prop.type << " " << origin;
        }
    }
}

}  // namespace
}  // namespace vuvo

namespace vuvo {
namespace {

TEST(VectorPaint, HugeRepeatsAndSizesFromDocumentsStayBounded) {
    VectorDoc doc(200, 200);
    CImage32 pixels = Blank(4, 4, Bpp32(0xFF00FF00));
    auto tiles = doc.Make();
    ASSERT_TRUE(tiles->SetImg32(&pixels, kVectorImageObject));
    // Four pixels times 2000000000 copies exceeds 32 bits. Starting at -1000000, the copy over
    // column 0 is number 250000, so the visible range has to be calculated rather than reached by
    // stepping through copies.
    tiles->prop.repeatx = tiles->prop.repeaty = 2000000000;
    tiles->rect.x = -1000000;
    CImage32 image = Blank(200, 200);
    CRenderVectorInfo info;
    tiles->RenderObject(&image, &info);  // visits only the copies over the image
    EXPECT_EQ(image.PixelGet(0, 0), Bpp32(0xFF00FF00));
    EXPECT_EQ(image.PixelGet(199, 199), Bpp32(0xFF00FF00));

    auto wide = doc.Make();
    // The right edge is -1000000000 + 1000000000 = 0, so column 0 is just outside at any scale.
    // The left edge times 4 no longer fits 32 bits and must not wrap into the image.
    wide->SetRect(-1000000000.0, 10, 1000000000.0, 20);
    wide->prop.color = Bpp32(0xFFFF0000);
    info.scaleX = 4.0;
    CImage32 image2 = Blank(200, 200);
    wide->RenderObject(&image2, &info);
    EXPECT_EQ(image2.PixelGet(0, 15).A(), 0) << "the rectangle ends far left of the image";
    // Scaled by 4 the edges are at -2000000000 and 2000000000. Each fits 32 bits, but the width of
    // 4000000000 between them does not.
    wide->SetRect(-500000000.0, 10, 1000000000.0, 20);
    wide->RenderObject(&image2, &info);
    EXPECT_EQ(image2.PixelGet(199, 15 * 1), Bpp32(0xFFFF0000)) << "it covers the image without wrapping";
}

}  // namespace
}  // namespace vuvo
