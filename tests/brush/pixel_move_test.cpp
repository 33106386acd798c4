// The finger and the clone stamp move pixels that are already on the layer. The clone stamp's opacity
// counts twice (so a 1-bit layer copies only from opacity 181 on) and its source offset wraps around the
// layer whatever its size; the finger keeps a little of the old pixel under every stamp centre.
#include <gtest/gtest.h>

#include <climits>

#include "brush/draw/pixel_move_fill.h"
#include "core/pixel/blend_channel.h"
#include "tests/brush/brush_fixture.h"
#include "tiles/tile/tile_blit.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {
namespace {

using test::BrushDoc;
using test::TPt;


void FillRect8(CImageTile8& image, int x, int y, int w, int h, int v) {
    CFillInfo<TBpp8> f;
    f.color = TBpp8{static_cast<uint8_t>(v)};
    image.Fill(&f, x, y, w, h);
}

void FillRect1(CImageTile1& image, int x, int y, int w, int h, int v) {
    CFillInfo<TBpp1> f;
    f.color = TBpp1{static_cast<uint8_t>(v)};
    image.Fill(&f, x, y, w, h);
}

// One clone stamp at (20, 30): every point of the stroke lies there, so only the first stamp draws.
void OneStamp(BrushDoc& doc, int opacity, int dx, int dy) {
    doc.Begin(btStamp, 20.0);
    doc.brush.alpha = opacity / 255.0;
    doc.brush.softEdge = false;
    doc.brush.patternX = dx;
    doc.brush.patternY = dy;
    for (int i = 0; i < 5; ++i) doc.Add({20.0, 30.0});
}

TEST(BrushStamp, OpacityCountsTwiceOnEveryDepth) {
    for (int opacity : {255, 181, 180, 128, 40}) {
        SCOPED_TRACE(opacity);
        const int weight = StampWeight(opacity);
        {  // 8-bit: the centre mixes in the source by h * h / 255 (opacity 128 gives 64)
            BrushDoc doc(100, 60, 8);
            FillRect8(doc.layer8, 50, 0, 50, 60, 200);
            doc.Sync();
            OneStamp(doc, opacity, 50, 0);
            EXPECT_EQ(doc.layer8.PixelGet(20, 30).c, Div255(200 * weight));
            EXPECT_EQ(doc.layer8.PixelGet(20, 50).c, 0);  // outside the disc
        }
        {  // 1-bit: a whole pixel copies only where that weight reaches 128, from opacity 181 on
            BrushDoc doc(100, 60, 1);
            FillRect1(doc.layer1, 50, 0, 50, 60, 1);
            doc.Sync();
            OneStamp(doc, opacity, 50, 0);
            EXPECT_EQ(doc.layer1.PixelGet(20, 30).c, weight >= 128 ? 1 : 0);
        }
        {  // 32-bit: the coverage goes through the stroke compositing, which applies the opacity once
            BrushDoc doc(100, 60, 32);
            CFillInfo<TBpp32> f;
            f.color = MakeBpp32(255, 0, 0, 255);
            doc.layer32.Fill(&f, 50, 0, 50, 60);
            doc.Sync();
            OneStamp(doc, opacity, 50, 0);
            const TBpp32 c = doc.layer32.PixelGet(20, 30);
            EXPECT_NEAR(c.A(), opacity, 1);
            EXPECT_EQ(c.B(), 255);
        }
    }
    EXPECT_EQ(StampWeight(128), 64);
    EXPECT_EQ(StampWeight(181), 128);
    EXPECT_EQ(StampWeight(180), 127);
}

TEST(BrushStamp, TheOffsetWrapsAroundTheLayer) {
    // Every column holds its own index, so the copied value names the column it came from.
    CImageTile8 image;
    ASSERT_TRUE(image.Resize(64, 32));
    for (int x = 0; x < 64; ++x) FillRect8(image, x, 0, 1, 32, x);
    CCircleInfo<TBpp8> ci;
    ci.opacity = 255;
    ci.samples = 4;
    const struct {
        int dx, dy;
        int expected;  // at (10, 10)
    } cases[] = {
        {0, 0, 10},          {-64, 0, 10},          {64 * 1000 + 3, 0, 13},   {-15, 0, 59},
        {INT_MIN, 0, 10},    {INT_MAX - 15, 0, 58}, {20, INT_MIN, 30},        {0, INT_MAX, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        CImageTile8 dst;
        dst.Copy(image);
        EXPECT_TRUE(FillCircleStamp(&dst, nullptr, 0, 0, 10.5, 10.5, 5.0, &ci, c.dx, c.dy));
        EXPECT_EQ(dst.PixelGet(10, 10).c, c.expected);
        EXPECT_EQ(dst.PixelGet(30, 10).c, 30);  // outside the disc
    }
    EXPECT_FALSE(FillCircleStamp(&image, nullptr, 0, 0, 10, 10, 0.0, &ci, 1, 1));
    EXPECT_FALSE(FillCircleStamp(&image, nullptr, 0, 0, 10, 10, 2001.0, &ci, 1, 1));
    EXPECT_FALSE(FillCircleStamp(&image, nullptr, 0, 0, -100, 10, 5.0, &ci, 1, 1));
}

// The same scattered ink on a 1-bit and an 8-bit layer (255 for a set bit).
void ScatterInk(CImageTile1& bits, CImageTile8& bytes) {
    uint32_t state = 12345u;
    for (int y = 0; y < bits.height; ++y)
        for (int x = 0; x < bits.width; ++x) {
            state = state * 1103515245u + 12345u;
            const bool ink = (state >> 16) & 1;
            tile_write::Store(&bits, x, y, TBpp1{static_cast<uint8_t>(ink)});
            tile_write::Store(&bytes, x, y, TBpp8{static_cast<uint8_t>(ink ? 255 : 0)});
        }
}

TEST(BrushStamp, BitLayerCloneMatchesTheByteLayerPixelForPixel) {
    // The source lies right of the disc's box, so no source pixel is rewritten during the call and the 8-bit
    // result, cut at 128, is exactly what the 1-bit clone must give: the bit of the source where the weight
    // reaches 128, the old bit elsewhere. Every offset within a byte and both sides of the 1-bit limit.
    for (int opacity : {255, 181, 180}) {
        for (int offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE(testing::Message() << "opacity " << opacity << ", x offset " << offset);
            CImageTile1 bits;
            CImageTile8 bytes;
            ASSERT_TRUE(bits.Resize(64, 32));
            ASSERT_TRUE(bytes.Resize(64, 32));
            ScatterInk(bits, bytes);
            CImageTile1 before;
            before.Copy(bits);
            CCircleInfo<TBpp1> ci1;
            CCircleInfo<TBpp8> ci8;
            ci1.opacity = ci8.opacity = static_cast<uint8_t>(opacity);
            ci1.samples = ci8.samples = 4;
            const double cx = 16.0 + offset + 0.3, cy = 12.6, r = 6.5;
            ASSERT_TRUE(FillCircleStamp(&bits, nullptr, 0, 0, cx, cy, r, &ci1, 24, 3));
            ASSERT_TRUE(FillCircleStamp(&bytes, nullptr, 0, 0, cx, cy, r, &ci8, 24, 3));
            int changed = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 64; ++x) {
                    const int expected = bytes.PixelGet(x, y).c >= 128 ? 1 : 0;
                    ASSERT_EQ(bits.PixelGet(x, y).c, expected) << "at " << x << ", " << y;
                    changed += expected != before.PixelGet(x, y).c;
                }
            // From opacity 181 on whole pixels copy; at 180 no pixel reaches the weight 128.
            if (opacity >= 181)
                EXPECT_GT(changed, 20);
            else
                EXPECT_EQ(changed, 0);
        }
    }
}

TEST(BrushStamp, FillsReadTheirFlagsFromTheNamedFields) {
    // The clone's write rule on 1-bit layers and the finger's two flags each come from one field of the disc
    // record; the other field is set the opposite way so that reading it gives a different picture.
    {  // 1-bit clone at opacity 128: whole pixels weigh 64, copied only without compose
        for (const bool compose : {true, false}) {
            SCOPED_TRACE(compose);
            CImageTile1 bits;
            ASSERT_TRUE(bits.Resize(40, 20));
            FillRect1(bits, 20, 0, 20, 20, 1);
            CCircleInfo<TBpp1> ci;
            ci.opacity = 128;
            ci.samples = 4;
            ci.compose = compose;
            ci.maximum = !compose;
            ASSERT_TRUE(FillCircleStamp(&bits, nullptr, 0, 0, 8.5, 10.5, 5.0, &ci, 20, 0));
            EXPECT_EQ(bits.PixelGet(8, 10).c, compose ? 0 : 1);
        }
    }
    {  // 8-bit finger: maximum leaves full ink alone; unite plays no part
        for (const bool maximum : {true, false}) {
            SCOPED_TRACE(maximum);
            CImageTile8 dst;
            ASSERT_TRUE(dst.Resize(40, 20));
            FillRect8(dst, 0, 0, 40, 20, 255);
            CImage8 empty(40, 20);
            empty.Fill(TBpp8{0});
            const TFingerSource<CImage8> src{&empty, 0, 0, 40, 20};
            CCircleInfo<TBpp8> ci;
            ci.opacity = 250;
            ci.samples = 3;
            ci.fade = true;
            ci.maximum = maximum;
            ci.unite = !maximum;
            ASSERT_TRUE(FillCircleFinger8(&dst, nullptr, src, 20, 10, 0, 0, 20.5, 10.5, 6.0, &ci));
            if (maximum)
                EXPECT_EQ(dst.PixelGet(20, 10).c, 255);
            else
                EXPECT_LT(dst.PixelGet(20, 10).c, 20);
        }
    }
    {  // 32-bit finger: writes only with compose
        for (const bool compose : {true, false}) {
            SCOPED_TRACE(compose);
            CImageTile32 dst;
            ASSERT_TRUE(dst.Resize(40, 20));
            CFillInfo<TBpp32> f;
            f.color = MakeBpp32(255, 0, 0, 255);
            dst.Fill(&f, 0, 0, 40, 20);
            CImage32 red(40, 20);
            red.Fill(MakeBpp32(255, 255, 0, 0));
            const TFingerSource<CImage32> src{&red, 0, 0, 40, 20};
            CCircleInfo<TBpp32> ci;
            ci.opacity = 250;
            ci.samples = 3;
            ci.fade = true;
            ci.compose = compose;
            ci.maximum = !compose;
            ASSERT_TRUE(FillCircleFinger32(&dst, nullptr, src, 20, 10, 0, 0, 20.5, 10.5, 6.0, &ci, false));
            EXPECT_EQ(dst.PixelGet(20, 10).R() > 200, compose);
        }
    }
}

// The finger stroke, stamp by stamp, against the fill with the whole layer as its source.
void ReplayFinger(const CImageTile8& start, const std::vector<CDidudBrushParam>& stamps, TPt first, int opacity,
                  CImageTile8* out) {
    out->Copy(start);
    double lastX = first.x, lastY = first.y;
    bool firstStamp = true;
    for (const CDidudBrushParam& p : stamps) {
        if (!firstStamp && p.distance / p.radius < 0.05) continue;
        CImage8 whole(out->width, out->height);
        CBltInfo<TBpp8> copy;
        BltP(&copy, &whole, 0, 0, out, 0, 0, out->width, out->height);
        CCircleInfo<TBpp8> ci;
        ci.opacity = static_cast<uint8_t>(opacity);
        ci.samples = 3;
        ci.fade = true;
        const TFingerSource<CImage8> src{&whole, 0, 0, out->width, out->height};
        FillCircleFinger8(out, nullptr, src, static_cast<int>(lastX), static_cast<int>(lastY), 0, 0, p.x, p.y,
                          p.radius, &ci);
        lastX = p.x;
        lastY = p.y;
        firstStamp = false;
    }
}

bool Same(const CImageTile8& a, const CImageTile8& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.PixelGet(x, y).c != b.PixelGet(x, y).c) return false;
    return true;
}

TEST(BrushFinger, DragsTheEdgeAndCapsItsOpacity) {
    BrushDoc doc(100, 60, 8);
    FillRect8(doc.layer8, 0, 0, 50, 60, 255);
    doc.Sync();
    CImageTile8 start;
    start.Copy(doc.layer8);
    std::vector<CDidudBrushParam> stamps;
    doc.engine.SetStampObserver([&](const CDidudBrushParam& p, double) { stamps.push_back(p); });
    doc.Begin(btFinger, 20.0);
    doc.brush.alpha = 1.0;
    const auto line = test::Line({30, 30}, {70, 30}, 5);
    for (const TPt& p : line) doc.Add(p);
    for (int i = 0; i < 3; ++i) doc.Add(line.back());
    ASSERT_FALSE(stamps.empty());
    EXPECT_EQ(stamps.front().opacity, 255);
    // The edge moved right, but no pixel past it became fully covered: 5 / 255 of the old value stays.
    EXPECT_GT(doc.layer8.PixelGet(60, 30).c, 100);
    CImageTile8 capped, uncapped;
    ReplayFinger(start, stamps, line.front(), 250, &capped);
    ReplayFinger(start, stamps, line.front(), 255, &uncapped);
    EXPECT_TRUE(Same(doc.layer8, capped));
    EXPECT_FALSE(Same(doc.layer8, uncapped));
}

TEST(BrushFinger, ProtectAlphaMixesOnlyColours) {
    BrushDoc doc(100, 60, 32);
    CFillInfo<TBpp32> f;
    f.color = MakeBpp32(255, 0, 0, 255);
    doc.layer32.Fill(&f, 50, 0, 50, 60);  // opaque blue right of a transparent left half
    doc.Sync();
    for (bool protect : {false, true}) {
        SCOPED_TRACE(protect);
        doc.layer32.Copy(doc.before32);
        doc.engine.SetProtectAlpha(protect);
        doc.Begin(btFinger, 20.0);
        for (const TPt& p : test::Line({35, 30}, {65, 30}, 5)) doc.Add(p);
        for (int i = 0; i < 3; ++i) doc.Add({65, 30});
        const TBpp32 c = doc.layer32.PixelGet(55, 30);
        if (protect) {
            EXPECT_EQ(c.A(), 255);
        } else {
            EXPECT_LT(c.A(), 255);  // dragged transparency in
            EXPECT_EQ(c.B(), 255);  // the colour stays
        }
    }
    doc.engine.SetProtectAlpha(false);
}

}  // namespace
}  // namespace vuvo
