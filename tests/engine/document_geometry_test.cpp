/*
 * Checks how resizing, resampling, turning or mirroring a whole document carries through to its
 * layers, selections, guides and vector objects. The fixture starts a 32-bit document; a typical
 * test then marks a single pixel or installs a counting object, runs the engine operation and
 * looks for the mark at a position worked out by hand. Pixels are read in layer coordinates, so a
 * canvas position needs the layer's offset subtracted first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/settings/system.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

constexpr TBpp32 kInk = Bpp32(0xFF804020);

// Counts the turns and mirrors asked of it and keeps the size given to the last right turn, which
// shows whether that size was taken before or after the turn.
class CTurnRecorder : public CPlainVectorObject {
public:
    int rightTurns = 0, mirrors = 0;
    int canvasW = 0, canvasH = 0;
    void RotRight(int w, int h) override {
        ++rightTurns;
        canvasW = w;
        canvasH = h;
    }
    void Mirror(int, int) override { ++mirrors; }
};

// The static_cast in the vector test is valid only if these services are installed when the entry
// is added.
class CTurnServices : public HeadlessVectorServices {
public:
    std::unique_ptr<CVectorObject> NewObject() override { return std::make_unique<CTurnRecorder>(); }
};

class DocumentGeometryTest : public ::testing::Test {
protected:
    void Start(int w, int h) { doc.Initialize(w, h, kLayer32); }
    // The new layer's index is dropped because callers use just the pointer; a type without its
    // own case becomes a 32-bit layer.
    CDidudLayer* Add(int32_t type) {
        int index = 0;
        switch (type) {
            case kLayer8: return doc.AddLayer8(&index, false);
            case kLayer1: return doc.AddLayer1(&index, false);
            case kLayerVector: return doc.AddLayerVector(&index, false);
            case kLayerFolder: return doc.AddLayerFolder(&index, false);
            default: return doc.AddLayer32(&index, false);
        }
    }
    static void Dot(CDidudLayer* layer, int x, int y) {
        CFillInfo<TBpp32> info;
        info.color = kInk;
        layer->image32.Fill(&info, x, y, 1, 1);
    }

    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
};

TEST_F(DocumentGeometryTest, TrimOffsetPlacesTheNewCanvasByItsAnchor) {
    Start(1000, 700);
    // Anchors run row by row from the top left. The free space is 1000 - 800 = 200 across and 700
    // - 600 = 100 down, and a column or row takes none, half or all of it: anchor 5 is the last
    // column of the middle row, hence (200, 50).
    const int want[9][2] = {{0, 0},     {100, 0},  {200, 0},   {0, 50},   {100, 50},
                            {200, 50},  {0, 100},  {100, 100}, {200, 100}};
    for (int anchor = 0; anchor < 9; ++anchor) {
        int x = -1, y = -1;
        doc.TrimOffset(800, 600, anchor, &x, &y);
        EXPECT_EQ(x, want[anchor][0]) << anchor;
        EXPECT_EQ(y, want[anchor][1]) << anchor;
    }
    // An anchor outside 0 to 8 must leave both outputs as the caller set them.
    for (const int anchor : {9, -1}) {
        int x = 7, y = 8;
        doc.TrimOffset(800, 600, anchor, &x, &y);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
    }
}

TEST_F(DocumentGeometryTest, ResizeExtendsLayersSelectionsAndMovesGuides) {
    Start(1000, 700);
    CDidudLayer* layer = doc.ActiveLayer();
    Dot(layer, 0, 0);
    Add(kLayer8);
    doc.guides = {{0, 10.0}, {1, 20.0}};
    CFillInfo<TBpp8> select;
    select.color = Bpp8(255);
    doc.SelectAt(0)->mask.Fill(&select, 0, 0, 5, 5);
    // Anchor 4 centres the old canvas: of 200 extra columns 100 go to the left, so pixel (0, 0)
    // moves to (100, 0) and guide 10.0 to 110.0. The guide of kind 1 stays at 20.0 because the
    // height is unchanged.
    EXPECT_TRUE(doc.Resize(1200, 700, 4, nullptr));
    EXPECT_EQ(doc.width, 1200);
    EXPECT_EQ(doc.height, 700);
    for (int i = 0; i < doc.layers.count; ++i) {
        EXPECT_EQ(doc.LayerAt(i)->Width(), 1200);
        EXPECT_EQ(doc.LayerAt(i)->ofsx, 0);
    }
    EXPECT_EQ(layer->image32.PixelGet(100, 0).c, kInk.c);
    EXPECT_EQ(layer->image32.PixelGet(0, 0).c, 0u);
    EXPECT_EQ(doc.SelectAt(0)->mask.PixelGet(100, 0).c, 255);
    EXPECT_EQ(doc.guides[0].pos, 110.0);
    EXPECT_EQ(doc.guides[1].pos, 20.0);
    EXPECT_FALSE(doc.busy);
}

TEST_F(DocumentGeometryTest, ResampleScalesLayersAndGuidesPerAxis) {
    Start(1000, 500);
    Dot(doc.ActiveLayer(), 998, 10);
    doc.guides = {{0, 400.0}, {1, 300.0}};
    EXPECT_TRUE(doc.Resample(500, 500, nullptr));
    EXPECT_EQ(doc.width, 500);
    CDidudLayer* layer = doc.ActiveLayer();
    EXPECT_EQ(layer->Width(), 500);
    EXPECT_EQ(layer->Height(), 500);
    // Column 998 halves to 499. The new pixel may be blended from two old columns, so the test
    // asks for some alpha and not for the exact ink.
    EXPECT_NE(layer->image32.PixelGet(499, 10).A(), 0);
    EXPECT_EQ(doc.guides[0].pos, 200.0);
    EXPECT_EQ(doc.guides[1].pos, 300.0);
    EXPECT_EQ(doc.SelectAt(0)->mask.width, 500);
}

TEST_F(DocumentGeometryTest, TurnsMoveOffsetsAndPixels) {
    struct Case {
        int direction;
        int canvasW, canvasH;
        int ofsx, ofsy, width, height;
        int dotX, dotY;  // where the dot at canvas (5, 7) lands, canvas coordinates
    };
    // The layer overhangs the canvas by 128 on the left, and a turn carries that overhang along:
    // direction 0 sends it to the top (ofsy -128), direction 1 to the bottom (ofsy 0). The dot at
    // (5, 7) goes to (492, 5) and (7, 994) in these two cases.
    const Case cases[] = {
        {0, 500, 1000, 0, -128, 500, 1128, 500 - 1 - 7, 5},
        {1, 500, 1000, 0, 1000 - 1128 + 128, 500, 1128, 7, 1000 - 1 - 5},
        {2, 1000, 500, 1000 - 1128 + 128, 0, 1128, 500, 1000 - 1 - 5, 7},
        {3, 1000, 500, -128, 0, 1128, 500, 5, 500 - 1 - 7},
        {4, 1000, 500, 0, 0, 1128, 500, 1000 - 1 - 5, 500 - 1 - 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Start(1000, 500);
        CDidudLayer* layer = doc.ActiveLayer();
        layer->InitializeOnMove(1128, 500);
        layer->ofsx = -128;
        Dot(layer, 5 + 128, 7);
        EXPECT_TRUE(doc.Rotate(c.direction, nullptr));
        EXPECT_EQ(doc.width, c.canvasW);
        EXPECT_EQ(doc.height, c.canvasH);
        EXPECT_EQ(layer->ofsx, c.ofsx);
        EXPECT_EQ(layer->ofsy, c.ofsy);
        EXPECT_EQ(layer->Width(), c.width);
        EXPECT_EQ(layer->Height(), c.height);
        EXPECT_EQ(layer->image32.PixelGet(c.dotX - layer->ofsx, c.dotY - layer->ofsy).c, kInk.c);
        EXPECT_EQ(layer->wcImage.width, c.width);
        EXPECT_EQ(doc.SelectAt(0)->mask.width, c.canvasW);
        EXPECT_FALSE(doc.busy);
    }
}

TEST_F(DocumentGeometryTest, QuarterTurnsSwapASinglePageComicGuide) {
    for (const bool spread : {false, true}) {
        Start(100, 50);
        doc.comicGuide = true;
        doc.spread = spread;
        doc.innerWidth = 1;
        doc.innerHeight = 2;
        doc.outerWidth = 3;
        doc.outerHeight = 4;
        // innerWidth takes 2 from innerHeight and outerHeight takes 3 from outerWidth, while a
        // spread keeps its numbers. Direction 2 is a mirror and must not swap them back.
        doc.Rotate(0, nullptr);
        EXPECT_EQ(doc.innerWidth, spread ? 1 : 2);
        EXPECT_EQ(doc.outerHeight, spread ? 4 : 3);
        doc.Rotate(2, nullptr);
        EXPECT_EQ(doc.innerWidth, spread ? 1 : 2);
    }
}

TEST_F(DocumentGeometryTest, VectorLayersTurnTheirObjectsAndSize) {
    CTurnServices services;
    ScopedVectorServices installed(&services);
    Start(100, 50);
    CDidudLayer* layer = Add(kLayerVector);
    auto* object = static_cast<CTurnRecorder*>(layer->vectors.add()->object.get());
    doc.Rotate(0, nullptr);
    EXPECT_EQ(object->rightTurns, 1);
    // The object is told the canvas size from before the turn, although the layer itself ends at
    // 50 x 100.
    EXPECT_EQ(object->canvasW, 100);
    EXPECT_EQ(object->canvasH, 50);
    EXPECT_EQ(layer->Width(), 50);
    EXPECT_EQ(layer->Height(), 100);
    doc.Rotate(2, nullptr);
    EXPECT_EQ(object->mirrors, 1);
    EXPECT_EQ(layer->Width(), 50);
}

TEST_F(DocumentGeometryTest, TurnsKeepEightBitAndOneBitContent) {
    Start(300, 200);
    CDidudLayer* ink8 = Add(kLayer8);
    CDidudLayer* ink1 = Add(kLayer1);
    CFillInfo<TBpp8> d;
    d.color = Bpp8(99);
    ink8->image8.Fill(&d, 10, 20, 1, 1);
    CFillInfo<TBpp1> b;
    b.color = Bpp1(1);
    ink1->image1.Fill(&b, 10, 20, 1, 1);
    doc.Rotate(1, nullptr);
    // Counter-clockwise: canvas (x, y) goes to (y, W - 1 - x).
    EXPECT_EQ(ink8->image8.PixelGet(20 - ink8->ofsx, 289 - ink8->ofsy).c, 99);
    EXPECT_EQ(ink1->image1.PixelGet(20 - ink1->ofsx, 289 - ink1->ofsy).c, 1);
    EXPECT_EQ(ink8->image1.width, ink8->image8.width);
}

}  // namespace
}  // namespace vuvo
