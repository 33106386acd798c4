#include <gtest/gtest.h>

#include <cstring>

#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_tool.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"
#include "tests/support/small_doc.h"
#include "view/view.h"

namespace vuvo {
namespace {

int DiffPixels(const CImage32& a, const CImage32& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.PixelGet(x, y).c != b.PixelGet(x, y).c;
    return n;
}

// Partial updates at the pixel-grid zoom and over the rulers' bands leave the window a full update gives:
// the grid is blended once over the refreshed piece only and the rulers come back over it.
TEST(ViewOverlayPipelineTest, PartialUpdatesKeepGridAndRulersAsAFullUpdate) {
    fixture::CSmallDoc doc(300, 200);
    doc.doc.checkerBG = false;
    CDidudLayer* layer = doc.Add(kLayer32);
    CFillInfo<TBpp32> fill;
    fill.color = Bpp32(0xFF336699u);
    layer->image32.Fill(&fill, 0, 0, 300, 200);
    layer->OnUpdate();
    CDidudView view;
    view.Initialize(&doc.doc);
    view.ResizeView(400, 300);
    for (double zoom : {8.0, 1.0}) {
        SCOPED_TRACE(zoom);
        view.info->SetZoom(zoom);
        view.SetViewAt(0, 0, 10, 10);  // the canvas's corner under the rulers
        view.AddDirty();
        view.UpdateView(nullptr);
        for (int i = 0; i < 3; ++i) {
            CUpdateViewState state;
            view.AddDirty(0, 0, 6, 6);
            view.UpdateViewPart(nullptr, 0, 0, 6, 6, state);
        }
        const CImage32 partial = *view.Window();
        view.AddDirty();
        view.UpdateView(nullptr);
        EXPECT_EQ(DiffPixels(partial, *view.Window()), 0);
    }
    // The pixel grid is there at zoom 8: a black line with its white twin.
    view.info->SetZoom(8.0);
    view.SetViewAt(0, 0, 10, 10);
    view.AddDirty();
    view.UpdateView(nullptr);
    const int gx = 10 + 8 * 10;
    EXPECT_LT(view.Window()->PixelGet(gx, 100).G(), view.Window()->PixelGet(gx + 4, 100).G());
    EXPECT_GT(view.Window()->PixelGet(gx + 1, 100).G(), view.Window()->PixelGet(gx + 4, 100).G());
}

// The snap guides (at render scale and in window pixels) and an object's anchors land in the window, and
// partial updates leave what a full update leaves: nothing blended twice outside the refreshed piece.
TEST(ViewOverlayPipelineTest, SnapGuidesAndAnchorsDrawnOnceByFullAndPartialUpdates) {
    ScopedVectorServices services(&TheVectorObjectServices());
    CDidudTool tool;
    tool.SetBrushNormal();
    fixture::CSmallDoc doc(300, 200);
    doc.doc.checkerBG = false;
    CDidudLayer* paper = doc.Add(kLayer32);
    CFillInfo<TBpp32> fill;
    fill.color = Bpp32(0xFF336699u);
    paper->image32.Fill(&fill, 0, 0, 300, 200);
    paper->OnUpdate();
    CDidudLayer* objects = doc.Add(kLayerVector);
    auto* object = dynamic_cast<CDidudVector*>(objects->vectors.add()->object.get());
    ASSERT_NE(object, nullptr);
    object->prop.type = kVectorStroke;
    object->prop.visible = false;  // its anchors alone
    object->vertices = {{150, 40}, {250, 60}};
    doc.doc.layers.current = doc.doc.layers.count - 1;
    CDidudAlign& align = *doc.doc.align;
    CDidudView view;
    view.Initialize(&doc.doc);
    view.SetTool(&tool);
    view.ResizeView(400, 300);
    view.SetViewAt(0, 0, 50, 50);

    const struct {
        TDidudAlignBrush kind;
        int x, y;  // a window pixel of the guide
    } cases[] = {{kAlignBrushRadial, 100, 50 + 75}, {kAlignBrushCurve, 50 + 60, 50 + 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        align.SetBrush(c.kind);
        align.centerX = 25;  // radial: rays from canvas (25, 75)
        align.centerY = 75;
        align.curve = {TAlignPoint{20, 120}, TAlignPoint{60, 120}, TAlignPoint{100, 120}};
        view.AddDirty();
        view.UpdateView(nullptr);
        const TBpp32 guide = view.Window()->PixelGet(c.x, c.y);
        EXPECT_GT(guide.R(), guide.B()) << "red over the blue paper";
        EXPECT_EQ(view.Window()->PixelGet(198, 88), Bpp32(0xFF000000u)) << "the object's handle";
        for (int i = 0; i < 3; ++i) {
            CUpdateViewState state;
            view.AddDirty(10, 60, 200, 70);
            view.UpdateViewPart(nullptr, 10, 60, 200, 70, state);
        }
        const CImage32 partial = *view.Window();
        view.AddDirty();
        view.UpdateView(nullptr);
        EXPECT_EQ(DiffPixels(partial, *view.Window()), 0);
    }
    align.SetBrush(kAlignBrushOff);
}

}  // namespace
}  // namespace vuvo
