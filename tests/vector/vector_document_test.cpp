// A document whose vector and text layers hold real objects: composited on one thread and on the workers,
// kept in the merged-image cache, and undone through the engine.
#include <gtest/gtest.h>

#include "engine/composite/merged.h"
#include "engine/undo/undo.h"
#include "engine/update/layer_text.h"
#include "fixed_backend_fixture.h"
#include "tests/support/small_doc.h"
#include "vector/service/vector_object_services.h"
#include "vector_fixture.h"

namespace vuvo {
namespace {

constexpr TBpp32 kWhite = Bpp32(0xFFFFFFFF);
constexpr TBpp32 kRed = Bpp32(0xFFFF0000);
constexpr TBpp32 kBlue = Bpp32(0xFF0000FF);
constexpr TBpp32 kGreen = Bpp32(0xFF00A000);

class VectorDocumentTest : public FixedTextTest {
protected:
    // Members are built in this order and destroyed in reverse, so the services are set up before
    // the document exists and outlast it.
    ScopedVectorServices services_{&TheVectorObjectServices()};
    fixture::CSmallDoc d{200, 300};
};

TEST_F(VectorDocumentTest, VectorAndTextLayersCompositeMergeAndUndo) {
    d.Colour(kWhite);
    CDidudLayer* vec = d.Add(kLayerVector);
    auto* rect = dynamic_cast<CDidudVector*>(d.doc.AddVector(vec, 0));
    auto* frame = dynamic_cast<CDidudVector*>(d.doc.AddVector(vec, 1));
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(frame, nullptr);
    rect->SetRect(10, 10, 30, 20);
    rect->prop.color = kRed;
    frame->SetFrameRect(50, 140, 40, 40, 3);
    frame->prop.color = kBlue;

    CDidudLayer* txt = d.Add(kLayerText);
    auto* content = dynamic_cast<CTextLayerContent*>(txt->text.get());
    ASSERT_NE(content, nullptr);
    CTextBalloon& b = content->text.balloon;
    b.SetFont(u"Fixed Gothic", 128);
    b.unit = kTextUnitPixel;
    b.charSize = 20.0;
    b.AddLine(u"ab");
    b.textColor = kGreen;
    // Render draws content->text.image, which UpdateText then hands to the layer, so the two calls
    // cannot change places.
    content->text.Render(d.doc.Dpi());
    ASSERT_TRUE(UpdateText(txt, content->text.image));
    // With this offset, document pixel (104, 205) is pixel (4, 5) of the text image.
    txt->ofsx = 100;
    txt->ofsy = 200;

    // The pixel accessor is a parameter so that the same five points can be read from plain images
    // and from the merged cache.
    auto check = [&](const char* what, auto at) {
        EXPECT_EQ(at(15, 15), kRed) << what;
        EXPECT_EQ(at(51, 160), kBlue) << what;
        EXPECT_EQ(at(70, 160), kWhite) << what << ": inside the frame";
        EXPECT_EQ(at(104, 205), kGreen) << what << ": the text layer";
        EXPECT_EQ(at(5, 5), kWhite) << what;
    };
    const CImage32 alone = d.Compose();
    check("one thread", [&](int x, int y) { return alone.PixelGet(x, y); });

    CImageTile32 workers;
    workers.Resize(200, 300);
    const CRasterizeOption opt;
    RasterizeFast(&workers, nullptr, &d.doc, &opt, nullptr);
    // The worker path has to match the single-threaded picture in each of the 200 * 300 pixels;
    // ASSERT stops at the first difference instead of reporting thousands.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(workers.PixelGet(x, y), alone.PixelGet(x, y)) << x << "," << y;

    CDidudEngineMerged& merged = *d.doc.merged;
    merged.enabled = true;
    d.doc.OnResize(200, 300);
    merged.BuildMergedAll();
    check("merged cache", [&](int x, int y) { return merged.merged.PixelGet(x, y); });

    // The vector layer recorded whole, its objects moved, then the step undone.
    CDidudUndo undo;
    // The layer is recorded before its objects move, because the undo step has to hold the state
    // to return to. The 1 is the layer's index, the same one LayerAt takes below.
    undo.PushUndoLayer(vec, 1, "Move");
    for (int i = 0; i < vec->vectors.count; ++i) vec->vectors.items[i]->object->MoveOffset(0, 100);
    const CImage32 moved = d.Compose();
    // A shift of 100 takes the red rectangle from rows 10..29 to rows 110..129, which uncovers the
    // white at row 15.
    EXPECT_EQ(moved.PixelGet(15, 15), kWhite);
    EXPECT_EQ(moved.PixelGet(15, 115), kRed);
    ASSERT_TRUE(undo.PopUndo(d.doc));
    const CImage32 undone = d.Compose();
    check("after undo", [&](int x, int y) { return undone.PixelGet(x, y); });
    // Looked up again by index, so the checks read the layer the document holds after the undo and
    // do not rely on the old pointer vec.
    CDidudLayer* restored = d.doc.LayerAt(1);
    ASSERT_EQ(restored->vectors.count, 2);
    auto* back = dynamic_cast<CDidudVector*>(restored->vectors.items[0]->object.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->rect, NRECT(10, 10, 30, 20));
    ASSERT_TRUE(undo.PopRedo(d.doc));
    EXPECT_EQ(d.Compose().PixelGet(15, 115), kRed) << "redo moves them again";
}

}  // namespace
}  // namespace vuvo
