/*
 * Checks what DisplayLayerPreview() leaves in the view's cache: one layer, reduced and framed,
 * over the picture held by the window. The fixture stacks a blue and a green layer, makes the
 * green one active and paints the window grey, so that sampled pixels tell layer, frame and
 * surroundings apart. The tests pass a layer index and read ViewCache() afterwards. The vector
 * test puts its own object services in place to get an object of known colour.
 */
#include <gtest/gtest.h>

#include "engine/services/vector_services.h"
#include "tests/support/small_doc.h"
#include "view/preview/view_preview.h"
#include "view/view.h"

namespace vuvo {
namespace {

uint32_t PreviewRgb(TBpp32 c) { return c.c & 0x00FFFFFFu; }
int Red(TBpp32 c) { return (c.c >> 16) & 0xFF; }
// The grey surroundings sum to 384 and either pure layer colour to 255, so a sum below 200 points
// to the dark frame.
int Sum(TBpp32 c) { return Red(c) + ((c.c >> 8) & 0xFF) + (c.c & 0xFF); }

// A 1200 x 800 document in a 300 x 200 window: the preview is level 3 (150 x 100) centred at (75, 50).
class LayerPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        small.Colour(Bpp32(0xFF0000FFu))->OnUpdate();
        small.Colour(Bpp32(0xFF00FF00u))->OnUpdate();
        small.doc.layers.current = 1;
        view.Initialize(&small.doc);
        view.ResizeView(300, 200);
        view.Window()->Fill(Bpp32(0xFF808080u));
    }
    // Declared before view, so that view, which holds on to this document, is destroyed first.
    fixture::CSmallDoc small{1200, 800};
    CDidudView view;
};

TEST_F(LayerPreviewTest, LayerCentredAndFramedRedOnlyWhenActive) {
    struct TCase {
        int index;
        uint32_t inside;
        bool red;
    } cases[] = {{1, 0x00FF00u, true}, {0, 0x0000FFu, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.index);
        DisplayLayerPreview(nullptr, &view, c.index);
        const CImage32& out = *view.ViewCache();
        EXPECT_EQ(PreviewRgb(out.PixelGet(150, 100)), c.inside);
        // Three pixels in from the corner (75, 50): offset 0 is the black frame, offsets 1 and 2
        // the red ones.
        EXPECT_EQ(PreviewRgb(out.PixelGet(78, 53)), c.inside) << "inside both red frames";
        EXPECT_EQ(PreviewRgb(out.PixelGet(74, 100)), 0x808080u) << "left of the preview";
        EXPECT_EQ(PreviewRgb(out.PixelGet(225, 100)), 0x808080u) << "right of the preview";
        const TBpp32 frame = out.PixelGet(75, 100), bottom = out.PixelGet(150, 149);
        EXPECT_LT(Sum(frame), 200) << "black frame";
        EXPECT_EQ(frame, bottom);
        const TBpp32 first = out.PixelGet(76, 100);
        // Neither layer has any red of its own, so red here can only come from the frame.
        EXPECT_EQ(Red(first) > 0, c.red);
        EXPECT_EQ(Red(out.PixelGet(77, 52)) > 0, c.red) << "the second frame";
    }
}

TEST_F(LayerPreviewTest, IndexOutsideTheStackOnlyRefreshesTheCache) {
    for (int index : {-1, 2}) {
        // Black beforehand, so that grey afterwards proves the window was copied in although no
        // layer was drawn.
        view.ViewCache()->Fill(Bpp32(0xFF000000u));
        DisplayLayerPreview(nullptr, &view, index);
        EXPECT_EQ(PreviewRgb(view.ViewCache()->PixelGet(150, 100)), 0x808080u);
    }
}

// A vector object that fills whatever it is drawn into.
class CPreviewFillObject : public CPlainVectorObject {
public:
    void Render(CImage32* target, const TVectorRenderRequest&) const override {
        target->Fill(Bpp32(0xFFFF0000u));
    }
};
class CPreviewFillServices : public HeadlessVectorServices {
public:
    std::unique_ptr<CVectorObject> NewObject() override { return std::make_unique<CPreviewFillObject>(); }
};

// A vector layer shows its visible objects at the canvas aspect within 70 % of the window, not a blank box.
TEST_F(LayerPreviewTest, VectorLayerShowsItsObjects) {
    CPreviewFillServices services;
    // Has to be in force before vectors.add(), so that the new object is the filling one.
    ScopedVectorServices scope(&services);
    CDidudLayer* vector = small.Add(kLayerVector);
    vector->vectors.add();
    const int index = small.doc.layers.count - 1;
    DisplayLayerPreview(nullptr, &view, index);
    const CImage32& out = *view.ViewCache();
    // 1200 x 800 within 210 x 140: 210 x 140, from (45, 30).
    EXPECT_EQ(PreviewRgb(out.PixelGet(150, 100)), 0xFF0000u) << "the object";
    EXPECT_EQ(PreviewRgb(out.PixelGet(40, 100)), 0x808080u) << "left of the preview";
    EXPECT_LT(Sum(out.PixelGet(45, 100)), 200) << "the frame";
    // A hidden object is not drawn.
    static_cast<CPlainVectorObject*>(vector->vectors.items[0]->object.get())->visible = false;
    DisplayLayerPreview(nullptr, &view, index);
    EXPECT_NE(PreviewRgb(view.ViewCache()->PixelGet(150, 100)), 0xFF0000u);
}

}  // namespace
}  // namespace vuvo
