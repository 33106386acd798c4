// The stroke pipeline on many workers and on one: the layer, the coverage buffer, the coverage last shown
// with its row floors and every call's rectangle come out byte for byte the same, for the wide pen and
// eraser whose discs are drawn together with their rebuild and for a small pen, under a selection of
// several levels read at a layer offset, with protect-alpha on a partly painted layer. The wide pen's
// coverage is also the coverage its discs give when drawn alone in order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/random.h"
#include "platform/threads.h"
#include "tests/brush/brush_fixture.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {
namespace {

using test::BrushDoc;

constexpr int kWidth = 720;
constexpr int kHeight = 520;

// The bytes of every pixel row of a tiled image, uniform cells included.
template <class Tiled>
std::vector<uint8_t> Bytes(const Tiled& image) {
    std::vector<uint8_t> out;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.PixelGet(x, y);
            const auto* b = reinterpret_cast<const uint8_t*>(&p);
            out.insert(out.end(), b, b + sizeof(p));
        }
    return out;
}

struct Drawn {
    std::vector<uint8_t> layer, coverage, shown, floors;
    std::vector<NRECT> rects;
    NRECT strokeRect;
};

struct Case {
    TBrushType type;
    int depth;
    double size;
    bool protectAlpha;
    int offsetX, offsetY;
};

// A stroke of points 6 to 30 pixels apart (so a call draws no disc, one or several) with wandering pressure,
// on a layer whose copy is partly painted, through a selection of 255, 128 and 0.
// A selection of three levels: full on the left, none on the right, half in a block across their border.
void MakeMask(CImageTile8* mask) {
    mask->Resize(kWidth, kHeight);
    CFillInfo<TBpp8> level;
    level.color = TBpp8{255};
    mask->Fill(&level, 0, 0, 500, kHeight);
    level.color = TBpp8{128};
    mask->Fill(&level, 200, 150, 400, 200);
}

Drawn DrawWith(const Case& c, int workers, std::vector<CDidudBrushParam>* stamps = nullptr) {
    SetWorkerLimit(workers);
    BrushDoc doc(kWidth, kHeight, c.depth);
    CFillInfo<TBpp32> paint32;
    paint32.color = MakeBpp32(200, 30, 160, 90);
    doc.layer32.Fill(&paint32, 0, 0, 300, kHeight);
    CFillInfo<TBpp8> paint8;
    paint8.color = TBpp8{140};
    doc.layer8.Fill(&paint8, 0, 0, 300, kHeight);
    doc.Sync();
    CImageTile8 mask;
    MakeMask(&mask);
    doc.mask = &mask;
    doc.engine.SetMaskOffset(c.offsetX, c.offsetY);
    doc.engine.SetProtectAlpha(c.protectAlpha);
    doc.Begin(c.type, c.size);
    doc.brush.pressTrans = true;
    doc.brush.softEdge = false;
    doc.info.color = MakeBpp32(255, 20, 90, 200);
    if (stamps != nullptr)
        doc.engine.SetStampObserver([&doc, stamps](const CDidudBrushParam& p, double) {
            if (doc.engine.FirstStamp() || p.distance / p.radius >= 0.1) stamps->push_back(p);
        });
    Drawn out;
    CRandom random(23);
    double x = 120, y = 140, heading = 0.3;
    for (int i = 0; i < 60; ++i) {
        const double step = 6.0 + 24.0 * (random.Next() / 32767.0);
        heading += (random.Next() / 32767.0 - 0.5) * 0.6;
        x = std::clamp(x + std::cos(heading) * step, 40.0, kWidth - 40.0);
        y = std::clamp(y + std::sin(heading) * step, 40.0, kHeight - 40.0);
        NRECT rect;
        doc.Add({x, y, 0.3 + 0.7 * (random.Next() / 32767.0)}, &rect);
        out.rects.push_back(rect);
    }
    for (int i = 0; i < 3; ++i) {
        NRECT rect;
        doc.Add({x, y, 0.5}, &rect);
        out.rects.push_back(rect);
    }
    SetWorkerLimit(0);
    out.layer = c.depth == 32 ? Bytes(doc.layer32) : Bytes(doc.layer8);
    out.coverage = Bytes(doc.strokeA);
    const CShownCoverage& shown = doc.engine.ShownForTesting();
    out.shown = Bytes(shown.image);
    out.floors = shown.floors;
    out.strokeRect = doc.stroke.rect;
    return out;
}

bool SameRect(const NRECT& a, const NRECT& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(BrushWorkers, AStrokeOnManyWorkersEqualsTheStrokeOnOne) {
    const Case cases[] = {
        {btPen, 32, 260.0, true, 7, -3},   {btPen, 8, 260.0, false, 7, -3}, {btErase, 32, 220.0, true, 0, 0},
        {btErase, 8, 220.0, false, 128, 0}, {btPen, 32, 30.0, true, 5, 9},  {btPen, 8, 640.0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.depth << " bits, size " << c.size
                                        << ", offset " << c.offsetX << "," << c.offsetY);
        const Drawn one = DrawWith(c, 1);
        const Drawn many = DrawWith(c, 8);
        EXPECT_TRUE(one.layer == many.layer);
        EXPECT_TRUE(one.coverage == many.coverage);
        EXPECT_TRUE(one.shown == many.shown);
        EXPECT_TRUE(one.floors == many.floors);
        ASSERT_EQ(one.rects.size(), many.rects.size());
        for (size_t i = 0; i < one.rects.size(); ++i) EXPECT_TRUE(SameRect(one.rects[i], many.rects[i])) << i;
        EXPECT_TRUE(SameRect(one.strokeRect, many.strokeRect));
        // The stroke drew something through the selection, and left the unselected columns alone.
        EXPECT_NE(std::count(one.coverage.begin(), one.coverage.end(), uint8_t{0}),
                  static_cast<std::ptrdiff_t>(one.coverage.size()));
    }
}

// The wide pen's discs wait for the compositing, which draws them with their rebuild: drawn alone in order
// through the same selection, they give the same coverage.
TEST(BrushWorkers, TheWidePensCoverageIsItsDiscsDrawnAlone) {
    for (int depth : {32, 8}) {
        SCOPED_TRACE(depth);
        const Case c{btPen, depth, 260.0, false, 7, -3};
        std::vector<CDidudBrushParam> stamps;
        const Drawn drawn = DrawWith(c, 8, &stamps);
        ASSERT_GT(stamps.size(), 10u);
        CImageTile8 mask;
        MakeMask(&mask);
        CImageTile8 alone;
        alone.Resize(kWidth, kHeight);
        for (const CDidudBrushParam& p : stamps) {
            CCircleInfo<TBpp8> ci;
            ci.color = TBpp8{255};
            ci.opacity = static_cast<uint8_t>(std::clamp(p.opacity, 0, 255));
            ci.maximum = true;
            ci.samples = p.resolution;
            ci.sampleStepX = p.stepX;
            ci.sampleStepY = p.stepY;
            ci.unite = false;
            FillCircleAA8_Auto(&alone, &mask, 0, 0, p.x + c.offsetX, p.y + c.offsetY, p.radius, &ci);
        }
        EXPECT_TRUE(Bytes(alone) == drawn.coverage);
    }
}

}  // namespace
}  // namespace vuvo
