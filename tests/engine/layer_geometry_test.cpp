/*
 * Checks the geometry of a single layer: moving, scaling, rotating and trimming it against the
 * canvas. A bitmap layer may be larger than the canvas; its offset is the canvas position of its
 * top-left pixel, and after a move it is a multiple of 128, zero or negative, so that the image
 * still covers the canvas. Paint writes in layer coordinates and ContentOnCanvas adds the offset
 * back, so tests can compare where content lies however the images were laid out again. For vector
 * layers, recording objects log what they were asked to do.
 */
#include "engine/geometry/layer_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

constexpr TBpp32 kGeometryInk = Bpp32(0xFF204060);

// A vector object that records what the layer asks of it.
class CRecordingObject : public CPlainVectorObject {
public:
    double cx = 0.0, cy = 0.0;
    double angle = 0.0;
    double rotatedBy = 0.0;
    double sx = 1.0, sy = 1.0;
    bool inPlace = false;
    int movedX = 0, movedY = 0;
    // Added turns and the stored angle are kept apart, so a test can see that the layer both
    // turned the object and updated its rotation sum.
    void AddRoting(double a, double, double) override { rotatedBy += a; }
    double RotationSum() const override { return angle; }
    void SetRotationSum(double a) override { angle = a; }
    void RegionCenter(double* x, double* y) const override {
        *x = cx;
        *y = cy;
    }
    void Resample(double x, double y, bool place) override {
        sx *= x;
        sy *= y;
        inPlace = place;
    }
    void MoveOffset(int dx, int dy) override {
        movedX += dx;
        movedY += dy;
    }
};

// With these services installed, an entry added to a layer holds a CRecordingObject, which the
// static_cast in the selection test depends on.
class CRecordingServices : public HeadlessVectorServices {
public:
    std::unique_ptr<CVectorObject> NewObject() override { return std::make_unique<CRecordingObject>(); }
};

class LayerGeometryTest : public ::testing::Test {
protected:
    // A document of w x h whose one layer is of the type.
    CDidudLayer* Start(int w, int h, int32_t type = kLayer32) {
        doc.Initialize(w, h, type);
        return doc.ActiveLayer();
    }
    // Positions are layer pixels, which differ from canvas ones as soon as the layer has an
    // offset. A type other than the two named ends up in the 1-bit image.
    static void Paint(CDidudLayer* layer, int x, int y, int w, int h) {
        switch (layer->type) {
            case kLayer32: {
                CFillInfo<TBpp32> info;
                info.color = kGeometryInk;
                layer->image32.Fill(&info, x, y, w, h);
                break;
            }
            case kLayer8: {
                CFillInfo<TBpp8> info;
                info.color = Bpp8(255);
                layer->image8.Fill(&info, x, y, w, h);
                break;
            }
            default: {
                CFillInfo<TBpp1> info;
                info.color = Bpp1(1);
                layer->image1.Fill(&info, x, y, w, h);
                break;
            }
        }
    }
    // Where the content lies on the canvas.
    static NRECT ContentOnCanvas(const CDidudLayer* layer) {
        NRECT r = layer->type == kLayer32 ? layer->image32.AllocatedRectDetail()
                  : layer->type == kLayer8 ? layer->image8.AllocatedRectDetail()
                                           : layer->image1.AllocatedRectDetail();
        r.x += layer->ofsx;
        r.y += layer->ofsy;
        return r;
    }

    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
};

TEST_F(LayerGeometryTest, MoveSnapsOffsetsToTheGridAndCoversCanvasAndContent) {
    struct Case {
        int layerWidth;
        NRECT content;
        int dx;
        int ofsx, width, at;
    };
    // Content at 100 moved by -150 lies at -50, so the offset drops to -128, the content starts at
    // -50 + 128 = 78 inside the image and the width is 1000 + 128 = 1128. Content at 500 moved by
    // 1000 needs no offset but a width of 1500 + 100 = 1600. A move of -256 lands on the grid and
    // takes no further step.
    const Case cases[] = {
        {1000, NRECT(100, 100, 50, 50), -150, -128, 1128, 78},
        // The width is not the 1528 the content alone needs: the canvas part right of the content counts too.
        {1600, NRECT(0, 0, 1500, 10), -100, -128, 1628, 28},
        {1000, NRECT(100, 0, 950, 10), -150, -128, 1128, 78},
        {1000, NRECT(100, 0, 950, 10), -50, 0, 1000, 50},
        {1000, NRECT(0, 0, 1000, 10), -10, -128, 1128, 118},
        {1000, NRECT(500, 0, 100, 10), 1000, 0, 1600, 1500},
        {1000, NRECT(0, 0, 100, 10), -256, -256, 1256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        CDidudLayer* layer = Start(1000, 800);
        layer->InitializeOnMove(c.layerWidth, 800);
        Paint(layer, c.content.x, c.content.y, c.content.w, c.content.h);
        LayerMove(layer, c.dx, 0);
        EXPECT_EQ(layer->ofsx, c.ofsx);
        EXPECT_EQ(layer->ofsy, 0);
        EXPECT_EQ(layer->image32.width, c.width);
        EXPECT_EQ(layer->image32.height, 800);
        EXPECT_EQ(layer->image32.AllocatedRectDetail().x, c.at);
        // Every image of the layer keeps one size.
        EXPECT_EQ(layer->image8.width, c.width);
        EXPECT_EQ(layer->image1.width, c.width);
        EXPECT_TRUE(LayerIsOffsetAligned(*layer));
    }
}

TEST_F(LayerGeometryTest, MovesOfEveryBitmapKindKeepTheContentWhereItWasMoved) {
    for (const int32_t type : {kLayer32, kLayer8, kLayer1}) {
        SCOPED_TRACE(type);
        CDidudLayer* layer = Start(300, 200, type);
        Paint(layer, 40, 30, 20, 10);
        int x = 40, y = 30;
        // The moves add up, taking x through -30, 470, 469, 469 and -331. The content leaves the
        // canvas on different sides and must survive whole, and the zero move must keep it in
        // place.
        const int moves[][2] = {{-70, -45}, {500, 3}, {-1, 400}, {0, 0}, {-800, -800}};
        for (const auto& m : moves) {
            LayerMove(layer, m[0], m[1]);
            x += m[0];
            y += m[1];
            EXPECT_EQ(ContentOnCanvas(layer), NRECT(x, y, 20, 10));
            EXPECT_TRUE(LayerIsOffsetAligned(*layer));
            EXPECT_LE(layer->ofsx, 0);
            EXPECT_LE(layer->ofsy, 0);
            // The canvas is covered.
            EXPECT_GE(layer->Width() + layer->ofsx, 300);
            EXPECT_GE(layer->Height() + layer->ofsy, 200);
        }
    }
}

TEST_F(LayerGeometryTest, OnTheLargestCanvasAMovedLayerGrowsPastTheCanvasLimit) {
    CDidudLayer* layer = Start(kCanvasMaxSide, 10);
    Paint(layer, 0, 0, kCanvasMaxSide, 5);
    LayerMove(layer, -100, 0);
    EXPECT_EQ(layer->ofsx, -128);
    // The size limit holds for the canvas, not for the layer. Capped at kCanvasMaxSide, a layer
    // starting at -128 would lose the last 28 columns of content that starts at -100.
    EXPECT_EQ(layer->Width(), kCanvasMaxSide + 128);
    EXPECT_EQ(ContentOnCanvas(layer), NRECT(-100, 0, kCanvasMaxSide, 5));
}

TEST_F(LayerGeometryTest, AWildMoveLosesTheContentInsteadOfOverflowing) {
    CDidudLayer* layer = Start(300, 200);
    Paint(layer, 10, 10, 5, 5);
    // The distance is 647 short of the largest int, so adding sizes or grid steps to it could
    // overflow. The layer must drop the content and return to canvas size with offset 0.
    LayerMove(layer, 2147483000, -2147483000);
    EXPECT_EQ(layer->Width(), 300);
    EXPECT_EQ(layer->Height(), 200);
    EXPECT_EQ(layer->ofsx, 0);
    EXPECT_TRUE(layer->image32.AllocatedRect().IsNull());
}

TEST_F(LayerGeometryTest, MovingAnEmptyLayerResetsItToTheCanvas) {
    CDidudLayer* layer = Start(300, 200, kLayer8);
    // This leaves a margin of 128 on all sides: 300 + 256 = 556 and 200 + 256 = 456. With nothing
    // painted there is nothing to keep, so the move discards both the margin and the distance.
    layer->InitializeOnMove(556, 456);
    layer->ofsx = layer->ofsy = -128;
    LayerMove(layer, 10, 10);
    EXPECT_EQ(layer->Width(), 300);
    EXPECT_EQ(layer->Height(), 200);
    EXPECT_EQ(layer->ofsx, 0);
    EXPECT_EQ(layer->ofsy, 0);
}

TEST_F(LayerGeometryTest, TextLayersMoveTheirTextVectorLayersStay) {
    CDidudLayer* layer = Start(300, 200, kLayerText);
    LayerMove(layer, 7, -3);
    EXPECT_EQ(layer->tofsx, 7);
    EXPECT_EQ(layer->tofsy, -3);
    EXPECT_EQ(layer->ofsx, 0);
}

TEST_F(LayerGeometryTest, ShiftConstrainsTheDragToItsLargerComponent) {
    CDidudLayer* layer = Start(100, 100);
    struct Case {
        bool shift;
        double x, y, wantX, wantY;
    };
    // The component with the smaller absolute value is zeroed: (-9, 2) becomes (-9, 0). In a tie,
    // as with (5, -5), both are kept.
    for (const Case& c : {Case{true, 3, -5, 0, -5}, Case{true, 5, -5, 5, -5}, Case{true, -9, 2, -9, 0},
                          Case{false, 3, -5, 3, -5}}) {
        doc.shiftDown = c.shift;
        LayerSetMoving(layer, 0, 0);
        LayerAddMoving(layer, c.x, c.y);
        EXPECT_EQ(LayerMovingX(*layer), c.wantX);
        EXPECT_EQ(LayerMovingY(*layer), c.wantY);
    }
}

TEST_F(LayerGeometryTest, ResampleRoundsHalvesAwayAndScalesOffsets) {
    struct Case {
        int width;
        double s;
        bool exact;
        int want;
    };
    // 101 * 0.5 = 50.5 rounds up to 51, and 100 / 3 rounds down to 33. With exact false the image
    // keeps its width of 100 and the scaled content fills just the left 50 columns.
    for (const Case& c : {Case{101, 0.5, true, 51}, Case{100, 1.0 / 3.0, true, 33}, Case{100, 2.0, true, 200},
                          Case{100, 0.5, false, 100}}) {
        SCOPED_TRACE(c.width);
        CDidudLayer* layer = Start(c.width, 40);
        layer->ofsx = -128;
        Paint(layer, 0, 0, c.width, 40);
        LayerResample(layer, c.s, c.s, c.exact, nullptr);
        EXPECT_EQ(layer->Width(), c.want);
        // Offsets are cut toward zero, not rounded: -128 / 3 = -42.67 gives -42, so the result
        // need not lie on the 128 grid.
        EXPECT_EQ(layer->ofsx, static_cast<int>(-128 * c.s));
        // The content fills the scaled size, in the top-left corner when the image may not shrink.
        const int scaled = static_cast<int>(std::floor(c.width * c.s + 0.5));
        EXPECT_EQ(layer->image32.PixelGet(scaled - 1, 0).c, kGeometryInk.c);
        if (!c.exact) {
            EXPECT_EQ(layer->image32.PixelGet(scaled, 0).c, 0u);
        }
        EXPECT_EQ(layer->wcImage.width, layer->Width());
        EXPECT_EQ(layer->image8.width, layer->Width());
    }
}

TEST_F(LayerGeometryTest, QuarterTurnIsExactAndStaysCentred) {
    CDidudLayer* layer = Start(100, 50);
    // The block's centre is (45 + 5, 23 + 2) = (50, 25), the middle of the canvas.
    Paint(layer, 45, 23, 10, 4);
    LayerRotate(layer, 3.14159265358979323846 / 2, true, nullptr);
    // No smoothing for a quarter turn: every drawn pixel is the ink, and the 10 x 4 block is now 4 x 10.
    const NRECT r = layer->image32.AllocatedRectDetail();
    EXPECT_EQ(r.w, 4);
    EXPECT_EQ(r.h, 10);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) ASSERT_EQ(layer->image32.PixelGet(x, y).c, kGeometryInk.c);
    // The block sat at the centre and stays there (within a pixel of the integer halves).
    const NRECT c = ContentOnCanvas(layer);
    EXPECT_NEAR(c.x + c.w / 2.0, 50.0, 1.0);
    EXPECT_NEAR(c.y + c.h / 2.0, 25.0, 1.0);
    EXPECT_TRUE(LayerIsOffsetAligned(*layer));
    EXPECT_EQ(layer->wcImage.width, layer->Width());
    EXPECT_EQ(layer->wcImage.height, layer->Height());
}

// A 1-bit layer on a wide canvas: the frame a quarter turn leaves is turned back while the content stays
// inside it; content painted beside it, or a move, makes the next turn take the whole image, losing nothing.
TEST_F(LayerGeometryTest, QuarterTurnsTurnTheFrameTheLastTurnLeftWhileItHoldsTheContent) {
    CDidudLayer* layer = Start(256, 128, kLayer1);
    Paint(layer, 10, 20, 1, 1);
    // A right turn of the 256 x 128 image sends (x, y) to (127 - y, x), so (10, 20) lands on (107,
    // 10). The turned picture fills 128 x 256, which becomes the frame, while the image stays
    // wider to cover the canvas. Turning that frame back gives row 127 - 107 = 20 again.
    ASSERT_TRUE(LayerTurn(layer, kLayerTurnRight, nullptr));
    EXPECT_EQ(layer->turnFrame, NRECT(0, 0, 128, 256));
    EXPECT_EQ(ContentOnCanvas(layer), NRECT(107, 10, 1, 1));
    EXPECT_GE(layer->Width() + layer->ofsx, 256) << "the canvas stays covered";
    ASSERT_TRUE(LayerTurn(layer, kLayerTurnLeft, nullptr));
    EXPECT_EQ(ContentOnCanvas(layer), NRECT(10, 20, 1, 1));

    ASSERT_TRUE(LayerTurn(layer, kLayerTurnRight, nullptr));
    Paint(layer, 200, 10, 1, 1);  // beside the frame, inside the image
    // Column 200 is outside the 128-wide frame, so the full 256-wide image turns and the dots land
    // on rows 255 - 107 = 148 and 255 - 200 = 55.
    ASSERT_TRUE(LayerTurn(layer, kLayerTurnLeft, nullptr));
    EXPECT_EQ(layer->image1.PixelGet(10 - layer->ofsx, 148 - layer->ofsy).c, 1) << "the whole 256 x 256 image turned";
    EXPECT_EQ(layer->image1.PixelGet(10 - layer->ofsx, 55 - layer->ofsy).c, 1);

    ASSERT_TRUE(LayerTurn(layer, kLayerTurnRight, nullptr));
    ASSERT_FALSE(layer->turnFrame.IsNull());
    LayerMove(layer, 0, 0);
    EXPECT_TRUE(layer->turnFrame.IsNull()) << "a re-fit forgets the frame";
}

TEST_F(LayerGeometryTest, TurningAVectorLayerDoesNothing) {
    CDidudLayer* layer = Start(100, 50, kLayerVector);
    LayerRotate(layer, 0.5, true, nullptr);
    EXPECT_EQ(layer->Width(), 100);
    EXPECT_EQ(layer->Height(), 50);
    EXPECT_EQ(layer->ofsx, 0);
}

TEST_F(LayerGeometryTest, TrimExtendsOrCropsToTheNewCanvas) {
    CDidudLayer* layer = Start(300, 200);
    Paint(layer, 0, 0, 10, 10);
    Paint(layer, 290, 190, 10, 10);
    // The rectangle is the new canvas in old canvas coordinates. Starting at -100, it adds 100 on
    // the left and top, so content that began at (0, 0) now begins at (100, 100).
    LayerTrim(layer, NRECT(-100, -100, 500, 400));
    EXPECT_EQ(layer->Width(), 500);
    EXPECT_EQ(layer->Height(), 400);
    EXPECT_EQ(layer->image32.AllocatedRectDetail(), NRECT(100, 100, 300, 200));
    // Columns and rows 150 to 249 are kept. One block lies at columns 100 to 109 and the other at
    // 390 to 399, so both fall outside and the image ends up empty.
    LayerTrim(layer, NRECT(150, 150, 100, 100));
    EXPECT_EQ(layer->Width(), 100);
    EXPECT_EQ(layer->image32.AllocatedRectDetail().IsNull(), true);
    EXPECT_EQ(layer->image32.PixelGet(0, 0).c, 0u);
}

TEST_F(LayerGeometryTest, AdjustSizeLeavesAFittingLayerAlone) {
    CDidudLayer* layer = Start(300, 200);
    Paint(layer, 0, 0, 10, 10);
    const CImage32* tile = layer->image32.Tile(0, 0);
    LayerAdjustSize(layer, 300, 200);
    // The same tile pointer shows that the image was left alone and not copied into a new one of
    // equal size.
    EXPECT_EQ(layer->image32.Tile(0, 0), tile);
    LayerAdjustSize(layer, 301, 200);
    EXPECT_EQ(ContentOnCanvas(layer), NRECT(0, 0, 10, 10));
}

TEST_F(LayerGeometryTest, SelectedRotatableObjectsGiveTheCentreAndTurn) {
    CRecordingServices services;
    ScopedVectorServices installed(&services);
    CDidudLayer* layer = Start(300, 200, kLayerVector);
    struct Spec {
        int kind;
        double x, y;
        bool selected;
    };
    // Kinds 2 and 5 can be rotated and kind 11 cannot, and the last object stays unselected. The
    // centre is therefore the mean of the first two, ((10 + 30) / 2, (20 + 40) / 2) = (20, 30);
    // the distant centres of the others would shift it visibly.
    const Spec specs[] = {{2, 10, 20, true}, {5, 30, 40, true}, {11, 1000, 1000, true}, {20, 500, 500, false}};
    std::vector<CRecordingObject*> objects;
    for (const Spec& s : specs) {
        CVectorEntry* entry = layer->vectors.add();
        auto* object = static_cast<CRecordingObject*>(entry->object.get());
        object->kind = s.kind;
        object->cx = s.x;
        object->cy = s.y;
        objects.push_back(object);
    }
    layer->VectorSelect({0, 1, 2});
    for (int i = 0; i < layer->vectors.count; ++i) ASSERT_EQ(layer->vectors.selected(i), specs[i].selected) << i;

    double x = 0, y = 0;
    EXPECT_EQ(LayerVectorCenter(*layer, &x, &y), 2);  // the image object is not rotatable
    EXPECT_EQ(x, 20.0);
    EXPECT_EQ(y, 30.0);
    LayerAddRoting(layer, 0.25, x, y);
    EXPECT_EQ(objects[0]->rotatedBy, 0.25);
    EXPECT_EQ(objects[0]->angle, 0.25);
    EXPECT_EQ(objects[3]->angle, 0.0);

    LayerResampleVector(layer, 2.0, 3.0, true, true);
    EXPECT_EQ(objects[1]->sx, 2.0);
    EXPECT_TRUE(objects[1]->inPlace);
    EXPECT_EQ(objects[3]->sx, 1.0);
    // The scaling above was limited to the selection, but a trim moves the canvas origin and so
    // shifts unselected objects too, by minus the rectangle's corner.
    LayerTrim(layer, NRECT(5, 6, 100, 100));
    EXPECT_EQ(objects[3]->movedX, -5);
    EXPECT_EQ(objects[3]->movedY, -6);
}

}  // namespace
}  // namespace vuvo
