/*
 * Exercises what a layer derives from its pixels: halftone dots, the watercolour rim, mipmap
 * levels, histograms, thumbnails and rendered vector objects. The halftone tests call free
 * functions on bare tile images, while most of the others start a document through a shared
 * fixture, paint straight into a layer's images and then call the refresh under test. Painting
 * that way refreshes nothing by itself, so a test can leave a derived image stale and tell from
 * its pixels which source was read. Failed allocations are injected by count, and the count must
 * be put back to 0 before a refresh that is meant to succeed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "algorithms/watercolor/wc_edge.h"
#include "core/image/image_alloc.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/update/halftone_render.h"
#include "engine/update/layer_text.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

// Operation 0 has to replace what was there: the edge test fills alpha 200 over alpha 255 and
// counts on a step of exactly 55, which a blend of the two would not give.
template <class TTile, class P>
void FillRect(TTile& image, int x, int y, int w, int h, P color) {
    CFillInfo<P> info;
    info.operation = 0;
    info.color = color;
    image.Fill(&info, x, y, w, h);
}

constexpr TBpp32 kUpdateRed = Bpp32(0xFFFF0000);

// ---- Halftone -----------------------------------------------------------------------------------------------

CHalftoneData Screen(THalftoneType type) {
    CHalftoneData screen;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so compiles only in a
    // void function. A failed Create is reported, but the caller goes on with the screen as it is.
    EXPECT_TRUE(screen.Create(type, 60, 600));
    return screen;
}

// The phase is the offset reduced to a non-negative remainder of the period: -128 on a period of
// 10 gives 2 and -1 gives 9, where the C++ % would give -8 and -1. Circles repeat after two cells,
// so -128 on 14 gives 12.
TEST(HalftoneTest, PhaseAnchorsThePatternToTheCanvas) {
    const CHalftoneData lines = Screen(kHalftoneXLine);   // 10-pixel cells
    const CHalftoneData dots = Screen(kHalftoneCircle);   // 7-pixel cells, period 14
    ASSERT_EQ(lines.CellWidth(), 10);
    ASSERT_EQ(dots.CellWidth(), 7);
    struct Case {
        const CHalftoneData* screen;
        int ofs, phase;
    };
    for (const Case& c : {Case{&lines, -128, 2}, Case{&lines, 0, 0}, Case{&lines, 50, 0}, Case{&lines, -130, 0},
                          Case{&lines, -1, 9}, Case{&dots, -128, 12}, Case{&dots, -14, 0}}) {
        // The expected phases are 0 or more, so a -1 left in place by a call that wrote nothing
        // fails the checks.
        int sx = -1, sy = -1;
        GetHalftoneOffset(*c.screen, c.ofs, c.ofs, &sx, &sy);
        EXPECT_EQ(sx, c.phase) << c.ofs;
        EXPECT_EQ(sy, c.phase) << c.ofs;
        // Layer pixel 0 lies at canvas pixel ofs: both sample the same place of the period.
        const int period = c.screen->CellWidth() * (c.screen->Type() == kHalftoneCircle ? 2 : 1);
        // Holds the table itself to the rule: 2 + 128 = 130 is a multiple of 10, and 12 + 128 =
        // 140 is a multiple of 14.
        if (c.ofs < 0) {
            EXPECT_EQ((sx - c.ofs) % period, 0);
        }
    }
}

// Three 128-pixel tiles lie side by side with densities 0, 100 and 255, which must give no tile, a
// dithered tile and solid ink.
TEST(HalftoneTest, TilesFollowTheirDensity) {
    const CHalftoneData screen = Screen(kHalftoneCircle);
    CImageTile8 density;
    CImageTile1 dots;
    density.Resize(384, 128);
    dots.Resize(384, 128);
    dots.TileAlloc(0, 0);  // stale dots over a density of 0 must go
    // Gives cell (1, 0) a uniform value without painting pixels, so the renderer must honour fill
    // values as well as the painted tile beside it.
    density.SetFillValue(1, 0, Bpp8(100));
    FillRect(density, 256, 0, 128, 128, Bpp8(255));
    THalftoneRenderStats stats;
    EXPECT_TRUE(RenderHalftone(screen, &dots, &density, 0, 0, 384, 128, -128, -256, 4, &stats));
    EXPECT_EQ(dots.Tile(0, 0), nullptr);
    EXPECT_EQ(stats.released, 1);
    ASSERT_NE(dots.Tile(1, 0), nullptr);
    int sx = 0, sy = 0;
    // The expected dots need the phase the renderer works out from the same offsets: -128 gives
    // 12, and -256 gives 10, since 10 + 256 = 266 is 19 periods of 14.
    GetHalftoneOffset(screen, -128, -256, &sx, &sy);
    int set = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 128; x < 256; ++x) {
            const int expected = screen.DitherPixel(sx + x, sy + y, 100).c & 1;
            ASSERT_EQ(dots.PixelGet(x, y).c, expected) << x << "," << y;
            set += expected;
        }
    // Some of the 16384 pixels must be set and some clear. Without these bounds a screen that
    // dithers to blank or solid would pass, because the loop compares it with itself.
    EXPECT_GT(set, 0);
    EXPECT_LT(set, 128 * 128);
    for (int y = 0; y < 128; y += 7)
        for (int x = 256; x < 384; x += 5) ASSERT_EQ(dots.PixelGet(x, y), Bpp1(1)) << "255 is solid ink";
}

// 640 / 128 is 5, so the image has 5 x 5 = 25 tiles, split as 12 + 12 + 1. The split must not
// depend on the worker count.
TEST(HalftoneTest, BatchesOfTwelve) {
    EXPECT_EQ(HalftoneBatches(25), (std::vector<int>{12, 12, 1}));
    EXPECT_EQ(HalftoneBatches(12), (std::vector<int>{12}));
    EXPECT_TRUE(HalftoneBatches(0).empty());

    const CHalftoneData screen = Screen(kHalftoneYLine);
    CImageTile8 density;
    CImageTile1 dots;
    density.Resize(640, 640);
    dots.Resize(640, 640);
    density.Fill(Bpp8(128));
    // One object serves all the calls, so each call has to start its counts afresh: adding up
    // would show 50 tiles on the second pass.
    THalftoneRenderStats stats;
    for (int workers : {1, 3, 12}) {
        ASSERT_TRUE(RenderHalftone(screen, &dots, &density, 0, 0, 640, 640, 0, 0, workers, &stats));
        EXPECT_EQ(stats.tiles, 25);
        EXPECT_EQ(stats.batches, (std::vector<int>{12, 12, 1}));
        EXPECT_EQ(dots.PixelGet(639, 639).c, screen.DitherPixel(639, 639, 128).c & 1);
    }
    // Outside the dot image nothing is rendered and nothing is started.
    EXPECT_TRUE(RenderHalftone(screen, &dots, &density, 700, -50, 100, 40, 0, 0, 12, &stats));
    // The rectangle starts at x 700, past the width of 640, and ends at y -10. The batches of the
    // previous call must be cleared even though there is no work to do.
    EXPECT_TRUE(stats.batches.empty());
}

// Members are built in the order they are declared and destroyed in reverse, so align and system
// must stay above doc, which is given their addresses. GoogleTest builds a new fixture for each
// test, so a thumbnail size set in one does not carry over to the next.
class LayerUpdateTest : public ::testing::Test {
protected:
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
};

// The density is painted into image8 and the dots made from it land in image1. 300 x 300 pixels
// take 3 x 3 tiles with the last row and column partly covered, which is why tile (2, 2) is
// checked too.
TEST_F(LayerUpdateTest, ScreenedLayerRendersDotsAndSurvivesAFailedTile) {
    ASSERT_TRUE(doc.Initialize(300, 300, kLayer8));
    CDidudLayer* layer = doc.ActiveLayer();
    layer->SetHalftone(kHalftoneCircle, 60, true);
    FillRect(layer->image8, 0, 0, 300, 300, Bpp8(80));
    // Armed after the density is painted, so that the one failure falls on the dot tile and not on
    // a tile of image8. The 10 x 10 rectangle lies within tile (0, 0), the cell examined below.
    FailNextImageAllocationsForTesting(1);
    EXPECT_FALSE(layer->UpdateHalftone(0, 0, 10, 10)) << "a dot tile that could not be made is reported";
    FailNextImageAllocationsForTesting(0);
    EXPECT_EQ(layer->image1.Tile(0, 0), nullptr);
    EXPECT_EQ(layer->image1.FillValue(0, 0), Bpp8(0)) << "the failed cell is left empty, not stale";
    EXPECT_TRUE(layer->UpdateHalftone());
    EXPECT_NE(layer->image1.Tile(0, 0), nullptr);
    EXPECT_NE(layer->image1.Tile(2, 2), nullptr);

    // Without a screen only the dots are emptied.
    layer->halftoneType = kHalftoneNone;
    EXPECT_TRUE(layer->UpdateHalftone());
    EXPECT_EQ(layer->image1.AllocatedTileCount(), 0);
}

// The image is painted but its mipmap is not, so level 1 shows whether a refresh ran. A zero size
// must do nothing and still return true. Pixel (100, 100) maps to (50, 50) on level 1, so red at
// (0, 0) proves that more than the requested pixel was redrawn.
TEST_F(LayerUpdateTest, EmptyRectangleChangesNothing) {
    ASSERT_TRUE(doc.Initialize(256, 256, kLayer32));
    CDidudLayer* layer = doc.ActiveLayer();
    FillRect(layer->image32, 0, 0, 256, 256, kUpdateRed);
    EXPECT_TRUE(layer->OnUpdate(0, 0, 0, 0));
    EXPECT_EQ(layer->mipmap32.Level(1)->PixelGet(0, 0), Bpp32(0));
    EXPECT_TRUE(layer->OnUpdate(100, 100, 1, 1));
    EXPECT_EQ(layer->mipmap32.Level(1)->PixelGet(0, 0), kUpdateRed) << "the rectangle widens to whole tiles";
}

// ---- Watercolour edge ---------------------------------------------------------------------------------------

TEST_F(LayerUpdateTest, WatercolourEdgeByRectangleMatchesTheWholeRefresh) {
    // The block painted below spans 120 to 179 by 100 to 149. The refreshed rectangle ends at 240
    // by 180, so it holds the block with 30 pixels or more to spare and both refreshes must agree
    // around it.
    ASSERT_TRUE(doc.Initialize(400, 300, kLayer32));
    CDidudLayer* layer = doc.ActiveLayer();
    layer->effect = 2;
    layer->wcEdgePx = 3;
    FillRect(layer->image32, 120, 100, 60, 50, kUpdateRed);
    // The stroke refresh, with a rectangle reaching outside the layer on two sides.
    EXPECT_TRUE(layer->OnUpdateBrush(-20, -20, 260, 200));
    CImageTile32 partial;
    // Copied before the whole refresh writes wcImage again; otherwise the loop would compare the
    // image with itself.
    partial.Copy(layer->wcImage);
    EXPECT_TRUE(layer->UpdateWcEdge(nullptr));
    // The range takes in 10 pixels around the block, so a rim that spills outside it is compared
    // as well.
    for (int y = 90; y < 160; y += 3)
        for (int x = 110; x < 190; x += 3) ASSERT_EQ(partial.PixelGet(x, y), layer->wcImage.PixelGet(x, y)) << x << "," << y;
    EXPECT_NE(layer->wcImage.PixelGet(120, 125), kUpdateRed) << "the rim is darkened";
    EXPECT_EQ(layer->wcImage.PixelGet(150, 125), kUpdateRed) << "the inside is not";
    EXPECT_EQ(layer->wcWork2.AllocatedTileCount(), 0) << "the scratch is left empty";
    // With an effect on, level 0 is the edged image and the higher levels come from its own
    // mipmap. With the effect off, the same calls give image32 and mipmap32, and levels outside 0
    // to 7 give null.
    EXPECT_EQ(layer->Img32View(0), &layer->wcImage);
    EXPECT_EQ(layer->Img32View(3), layer->wcMipmap.Level(3));

    // Setting the field does not touch wcImage; the refresh that follows has to empty it.
    layer->effect = 0;
    EXPECT_TRUE(layer->UpdateWcEdge(nullptr));
    EXPECT_EQ(layer->wcImage.AllocatedTileCount(), 0);
    EXPECT_EQ(layer->Img32View(0), &layer->image32);
    EXPECT_EQ(layer->Img32View(7), layer->mipmap32.Level(7));
    EXPECT_EQ(layer->Img32View(8), nullptr);
    EXPECT_EQ(layer->Img32View(-1), nullptr);
}

// A refresh that runs out of memory must return false, and one whole refresh afterwards must give
// the same image as a layer that never saw a failure.
TEST_F(LayerUpdateTest, FailedAllocationsAreReportedAndTheWholeRefreshMends) {
    ASSERT_TRUE(doc.Initialize(300, 300, kLayer32));
    CDidudLayer* layer = doc.ActiveLayer();
    layer->effect = 1;
    FillRect(layer->image32, 40, 40, 100, 100, kUpdateRed);
    FailNextImageAllocationsForTesting(100000);
    // The result is kept in a variable so that failing can be switched off at once: the mending
    // refresh, the copies and the second layer need working allocations.
    const bool sound = layer->OnUpdateBrush(0, 0, 200, 200);
    FailNextImageAllocationsForTesting(0);
    EXPECT_FALSE(sound);
    EXPECT_TRUE(layer->UpdateWcEdge(nullptr));
    CImageTile32 mended;
    mended.Copy(layer->wcImage);
    // A layer with no document attached, given the same pixels and effect, supplies the expected
    // image. The loop covers 30 to 149, which leaves 10 pixels around the block at 40 to 139.
    CDidudLayer fresh;
    fresh.Initialize(300, 300);
    fresh.effect = 1;
    fresh.image32.Copy(layer->image32);
    ASSERT_TRUE(fresh.UpdateWcEdge(nullptr));
    for (int y = 30; y < 150; y += 2)
        for (int x = 30; x < 150; x += 2) ASSERT_EQ(mended.PixelGet(x, y), fresh.wcImage.PixelGet(x, y)) << x << "," << y;
}

// The curve turns a step in alpha into an edge strength, and strengths of 16 or less must not
// reach the mask. A step of 55 maps to at most 16 and leaves 0; a step of 155 maps above 16 and
// shows up as curve[155].
TEST_F(LayerUpdateTest, WeakAlphaStepsStayBelowTheEdgeThreshold) {
    int curve[256];
    WcEdgeCurve(curve);
    EXPECT_EQ(curve[255], 255);
    EXPECT_LE(curve[55], 16);
    EXPECT_GT(curve[155], 16);
    ASSERT_TRUE(doc.Initialize(200, 200, kLayer32));
    CDidudLayer* layer = doc.ActiveLayer();
    layer->effect = 1;
    layer->wcEdgePx = 1;  // no widening: the mask shows the measured strengths
    FillRect(layer->image32, 0, 0, 200, 200, Bpp32(0xFF0000FF));
    // 0xC8 is 200, and 255 - 200 = 55. Both halves are the same blue, so alpha is the one thing
    // that changes at x = 100.
    FillRect(layer->image32, 100, 0, 100, 200, Bpp32(0xC80000FF));  // a step of 55 in alpha
    layer->UpdateWcEdge(nullptr);
    EXPECT_EQ(layer->wcWork1.PixelGet(99, 100), Bpp8(0));
    EXPECT_EQ(layer->wcWork1.PixelGet(100, 100), Bpp8(0));
    // 0x64 is 100, and 255 - 100 = 155. Pixel 150 lies inside the even right half, far from the
    // step, and must stay 0.
    FillRect(layer->image32, 100, 0, 100, 200, Bpp32(0x640000FF));  // a step of 155
    layer->UpdateWcEdge(nullptr);
    EXPECT_EQ(layer->wcWork1.PixelGet(100, 100).c, curve[155]);
    EXPECT_EQ(layer->wcWork1.PixelGet(150, 100), Bpp8(0));
}

// ---- Histograms ---------------------------------------------------------------------------------------------

TEST(HistogramLevelTest, LevelFollowsSize) {
    struct Case {
        int w, h, level;
    };
    // All rows but the last fit one rule: halve until the longer side is at most 1536. 3000
    // becomes 1500 at level 1, 6144 becomes 1536 at level 2, and 32760 needs level 5 because level
    // 4 is still 2047 wide. 200000 halved seven times is still 1562, and the expected answer is
    // level 0.
    for (const Case& c : {Case{3000, 1000, 1}, Case{1536, 1536, 0}, Case{1537, 10, 1}, Case{100, 100, 0},
                          Case{6144, 6144, 2}, Case{32760, 32760, 5}, Case{200000, 1, 0}}) {
        EXPECT_EQ(LayerHistogramLevel(c.w, c.h), c.level) << c.w << "x" << c.h;
    }
}

// 3000 x 1000 is counted on level 1, which has 1500 x 500 = 750000 pixels. OnUpdate must come
// first, since it fills the level that UpdateHistogram reads. The three channels hold different
// values, so a swapped channel would miss histR[0x10].
TEST_F(LayerUpdateTest, HistogramCountsTheChosenLevel) {
    ASSERT_TRUE(doc.Initialize(3000, 1000, kLayer32));
    CDidudLayer* layer = doc.ActiveLayer();
    FillRect(layer->image32, 0, 0, 3000, 1000, Bpp32(0xFF102030));
    layer->OnUpdate();
    layer->UpdateHistogram();
    EXPECT_EQ(layer->histR[0x10], 1500u * 500u);
    EXPECT_EQ(layer->histAll[0x20], 1500u * 500u);
    EXPECT_FALSE(layer->IsEdited());
}

// ---- Thumbnails ---------------------------------------------------------------------------------------------

TEST_F(LayerUpdateTest, ThumbnailsOfEachLayerKind) {
    // Both thumbnails of each layer are first filled with marker values. A marker that survives
    // OnUpdate shows a thumbnail that this kind of layer leaves alone; a changed one shows the
    // thumbnail it draws.
    ASSERT_TRUE(doc.Initialize(200, 100, kLayer32));
    int index = 0;
    CDidudLayer* colour = doc.ActiveLayer();
    CDidudLayer* grey = doc.AddLayer8(&index, false);
    CDidudLayer* bits = doc.AddLayer1(&index, false);
    CDidudLayer* text = doc.AddLayerText(&index, false);
    CDidudLayer* vector = doc.AddLayerVector(&index, false);
    CDidudLayer* folder = doc.AddLayerFolder(&index, false);
    for (CDidudLayer* l : {colour, grey, bits, text, vector, folder}) {
        l->ResizeThumb();
        l->thumb32.Fill(Bpp32(0x01020304));
        l->thumb8.Fill(Bpp8(77));
    }
    FillRect(colour->image32, 0, 0, 200, 100, kUpdateRed);
    FillRect(grey->image8, 0, 0, 200, 100, Bpp8(200));
    FillRect(bits->image1, 0, 0, 200, 100, Bpp1(1));
    text->image32.Resize(200, 100);
    FillRect(text->image32, 0, 0, 200, 100, Bpp32(0xFF00FF00));
    vector->navi.Resize(50, 25);
    CVectorObject* object = doc.AddVector(vector, 0);
    ASSERT_NE(object, nullptr);
    static_cast<CPlainVectorObject*>(object)->visible = true;
    for (CDidudLayer* l : {colour, grey, bits, text, vector, folder}) l->OnUpdate();

    // The centre of the colour layer's thumbnail serves for all six layers, away from borders
    // where resampling could mix in the outside.
    const int cx = colour->thumb32.width / 2, cy = colour->thumb32.height / 2;
    EXPECT_EQ(colour->thumb32.PixelGet(cx, cy), kUpdateRed);
    EXPECT_EQ(colour->thumb8.PixelGet(cx, cy), Bpp8(77)) << "a colour layer leaves the density thumbnail";
    EXPECT_NEAR(grey->thumb8.PixelGet(cx, cy).c, 200, 1);
    EXPECT_EQ(grey->thumb32.PixelGet(cx, cy), Bpp32(0x01020304));
    EXPECT_EQ(bits->thumb8.PixelGet(cx, cy), Bpp8(255));
    EXPECT_EQ(text->thumb32.PixelGet(cx, cy), Bpp32(0xFF00FF00));
    EXPECT_EQ(text->thumb8.PixelGet(cx, cy), Bpp8(77));
    // Zero rather than the marker: the vector thumbnail is cleared even when its objects draw
    // nothing, whereas the folder keeps both markers.
    EXPECT_EQ(vector->thumb32.PixelGet(cx, cy), Bpp32(0)) << "a plain object draws nothing";
    EXPECT_EQ(folder->thumb32.PixelGet(cx, cy), Bpp32(0x01020304));
    EXPECT_EQ(folder->thumb8.PixelGet(cx, cy), Bpp8(77));
}

// An object that paints the canvas rectangle (10, 10, 40, 300) as the engine asks, and records the asks.
class PaintingObject : public CPlainVectorObject {
public:
    // Scales first, then shifts, then clips to the target. At scale 0.5 the rectangle covers x 5
    // to 24; at scale 1 with offsetY -256 its rows run from -246 to 53, of which 0 to 53 are
    // painted.
    void Render(CImage32* target, const TVectorRenderRequest& r) const override {
        requests.push_back(r);
        const int x0 = static_cast<int>(10 * r.scaleX + r.offsetX), x1 = static_cast<int>(50 * r.scaleX + r.offsetX);
        const int y0 = static_cast<int>(10 * r.scaleY + r.offsetY), y1 = static_cast<int>(310 * r.scaleY + r.offsetY);
        for (int y = std::max(y0, 0); y < std::min(y1, target->height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, target->width); ++x) target->PixelSet(x, y, color);
    }
    // Mutable because Render is const and still has to record each request.
    mutable std::vector<TVectorRenderRequest> requests;
};

class PaintingServices : public HeadlessVectorServices {
public:
    // Makes the document create PaintingObject instances, which the static_casts in the next test
    // depend on. The services must therefore be installed before AddVector is called.
    std::unique_ptr<CVectorObject> NewObject() override { return std::make_unique<PaintingObject>(); }
};

TEST_F(LayerUpdateTest, VectorObjectsRenderScaledAndInBands) {
    PaintingServices services;
    ScopedVectorServices scope(&services);
    ASSERT_TRUE(doc.Initialize(200, 512, kLayer32));
    int index = 0;
    CDidudLayer* vector = doc.AddLayerVector(&index, false);
    auto* shown = static_cast<PaintingObject*>(doc.AddVector(vector, 0));
    auto* hidden = static_cast<PaintingObject*>(doc.AddVector(vector, 1));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    shown->color = kUpdateRed;
    hidden->visible = false;

    CImage32 half;
    half.Resize(100, 256);
    half.Fill(Bpp32(0));
    // The 100 x 256 target is half the 200 x 512 canvas, so one request at scale 0.5 covers it.
    // The hidden object must not be asked at all.
    vector->RenderObjects(&half);
    ASSERT_EQ(shown->requests.size(), 1u);
    EXPECT_EQ(shown->requests[0].scaleX, 0.5);
    EXPECT_TRUE(hidden->requests.empty());
    EXPECT_EQ(half.PixelGet(5, 5), kUpdateRed);
    EXPECT_EQ(half.PixelGet(25, 5), Bpp32(0));

    // 512 rows: bands at 0 and 256, and one more below the canvas that the blit clips away.
    shown->requests.clear();
    CImageTile32 tiled;
    tiled.Resize(200, 512);
    EXPECT_TRUE(vector->RenderObjects(&tiled, nullptr));
    ASSERT_EQ(shown->requests.size(), 3u);
    EXPECT_EQ(shown->requests[1].offsetY, -256.0);
    // Row 300 is row 44 of the second band, so it is red only if that band was shifted and placed
    // correctly. Row 311 lies just past the end of the rectangle at 310.
    EXPECT_EQ(tiled.PixelGet(20, 300), kUpdateRed);
    EXPECT_EQ(tiled.PixelGet(20, 311), Bpp32(0));

    vector->ResizeThumb();
    vector->navi.Resize(100, 256);
    vector->UpdateNavi();
    EXPECT_EQ(vector->navi.PixelGet(10, 100), kUpdateRed);
    EXPECT_EQ(vector->thumb32.PixelGet(1, vector->thumb32.height / 2), kUpdateRed);
}

TEST_F(LayerUpdateTest, LargeLayersSampleTheQuarterLevel) {
    // The quarter level is left stale on purpose: which image the thumbnail reads shows in its pixels.
    ASSERT_TRUE(doc.Initialize(4000, 400, kLayer32));
    CDidudLayer* big = doc.ActiveLayer();
    system.SetLayerThumb(40);
    big->ResizeThumb();
    ASSERT_EQ(big->thumb32.width, 40);
    FillRect(big->image32, 0, 0, 4000, 400, kUpdateRed);
    // Called directly, without OnUpdate, so the mipmap still holds zeros while image32 is red. A
    // thumbnail of 0 therefore proves that the level was read and not the image.
    big->UpdateThumb(0, 0, 4000, 400);
    EXPECT_EQ(big->thumb32.PixelGet(20, 2), Bpp32(0)) << "4000 wide: the quarter level (1000 wide) is read";
    big->OnUpdateBrushClose(0, 0, 10, 10);
    big->OnUpdate();
    EXPECT_EQ(big->thumb32.PixelGet(20, 2), kUpdateRed);

    ASSERT_TRUE(doc.Initialize(100, 100, kLayer32));
    CDidudLayer* small = doc.ActiveLayer();
    system.SetLayerThumb(50);
    small->ResizeThumb();
    FillRect(small->image32, 0, 0, 100, 100, kUpdateRed);
    // The mipmap is stale here too, so red can come only from image32. The rectangle starts 3
    // pixels left of the layer and has to be clipped.
    small->UpdateThumb(-3, 0, 100, 100);
    EXPECT_EQ(small->thumb32.PixelGet(25, 25), kUpdateRed) << "quarter level 50 wide is not wider: the image is read";
}

TEST_F(LayerUpdateTest, BrushImageAndText) {
    ASSERT_TRUE(doc.Initialize(300, 200, kLayer8));
    CDidudLayer* layer = doc.ActiveLayer();
    CImage32 out;
    out.Resize(3, 3);
    // An empty layer gives no brush, and the caller's 3 x 3 image must keep its size.
    EXPECT_FALSE(layer->GetMultiBrushImage(out));
    EXPECT_EQ(out.width, 3);
    FillRect(layer->image8, 140, 60, 10, 4, Bpp8(128));
    ASSERT_TRUE(layer->GetMultiBrushImage(out));
    EXPECT_EQ(out.width, 10);
    EXPECT_EQ(out.height, 4);
    // The brush is cropped to the painted 10 x 4 block, so (9, 3) is its last pixel. Density 128
    // becomes alpha 0x80 over black.
    EXPECT_EQ(out.PixelGet(9, 3), Bpp32(0x80000000));

    int index = 0;
    CDidudLayer* text = doc.AddLayerText(&index, false);
    CImage32 rendering;
    rendering.Resize(300, 120);
    rendering.Fill(Bpp32(0xFF00FF00));
    // The layer takes the size of the rendering, 300 x 120, and not the 300 x 200 of the canvas.
    // Level 1 is then 150 x 60, and (149, 59) is its last pixel.
    ASSERT_TRUE(UpdateText(text, rendering));
    EXPECT_EQ(text->image32.width, 300);
    EXPECT_EQ(text->image32.height, 120);
    EXPECT_EQ(text->mipmap32.Level(1)->PixelGet(149, 59), Bpp32(0xFF00FF00));
    // The smallest level may hold its colour in a tile or as a cell's fill value; the sum is
    // non-zero if either is there.
    EXPECT_NE(text->mipmap32.Level(7)->AllocatedTileCount() + (text->mipmap32.Level(7)->FillValue(0, 0) != Bpp32(0)), 0);
    EXPECT_EQ(text->thumb32.PixelGet(1, 1), Bpp32(0xFF00FF00));
}

}  // namespace
}  // namespace vuvo
