/*
 * Renders a patterned document into a 400 x 300 window and compares the pictures. A test sets
 * zoom, turn and offset on view.info, calls UpdateView or UpdateViewPart with a state, and reads
 * the result from the window image. Shortcuts such as partial updates, the copied pan image and
 * the scroll cache are held to the picture of a plain full update, which Full supplies. The state
 * carries the pan flags in and the redrawn rectangle out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "tests/support/small_doc.h"
#include "view/draw/view_draw.h"
#include "view/view.h"

namespace vuvo {
namespace {

bool SameBytes(const CImage32& a, const CImage32& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.PixelAddressNC(0, y), b.PixelAddressNC(0, y), sizeof(TBpp32) * a.width) != 0) return false;
    return true;
}

double Deg(double d) { return d * std::numbers::pi / 180.0; }

// A document with a gradient of small squares, so that any misplaced cell or offset shows.
class UpdateViewTest : public ::testing::Test {
protected:
    void Build(int w, int h) {
        doc = std::make_unique<fixture::CSmallDoc>(w, h);
        doc->doc.checkerBG = false;
        CDidudLayer* layer = doc->Add(kLayer32);
        for (int y = 0; y < h; y += 40)
            for (int x = 0; x < w; x += 40) {
                CFillInfo<TBpp32> fill;
                // One square to the right changes red by 24 and blue by 40, one square down
                // changes green by 200 and blue by 40, all modulo 256. A picture shifted by a
                // whole square therefore differs too.
                fill.color = Bpp32(0xFF000000u | (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | ((x + y) % 256));
                layer->image32.Fill(&fill, x, y, 30, 30);
            }
        layer->OnUpdate();
        view.Initialize(&doc->doc);
        view.ResizeView(400, 300);
    }
    void SetUp() override { Build(3000, 2500); }
    CImage32 Full(CUpdateViewState state = {}) {
        view.UpdateView(nullptr, state);
        return *view.Window();
    }
    std::unique_ptr<fixture::CSmallDoc> doc;
    CDidudView view;
};

TEST_F(UpdateViewTest, LargePartialRectanglesBecomeFullUpdates) {
    struct TCase {
        double zoom;
        int w, h;
        bool full;
    } cases[] = {
        {1.0, 2048, 2048, true}, {1.0, 2048, 2047, false}, {0.25, 8192, 8192, true}, {0.25, 8192, 8188, false},
    };
    // The limit is measured on screen: 8192 image pixels at zoom 0.25 are 2048 window pixels,
    // while 8188 are 2047 and stay a partial update.
    for (const TCase& c : cases) {
        view.info->SetZoom(c.zoom);
        Full();
        CUpdateViewState state;
        view.UpdateViewPart(nullptr, 10, 10, c.w, c.h, state);
        const bool whole = state.rect.x == 0 && state.rect.y == 0 && state.rect.w == 400 && state.rect.h == 300;
        EXPECT_EQ(whole, c.full) << c.zoom << ": " << c.w << " x " << c.h;
    }
}

TEST_F(UpdateViewTest, PartialUpdateRedrawsItsRectangleAsAFullUpdateWould) {
    for (double rot : {0.0, 30.0}) {
        view.info->SetZoom(1.0);
        view.info->SetRot(Deg(rot));
        Full();
        // The layer changes under a rectangle; a partial update of it gives the full update's picture there.
        CFillInfo<TBpp32> fill;
        fill.color = Bpp32(0xFFFFFF00u);
        doc->doc.layers.items[0]->image32.Fill(&fill, 1480, 1230, 40, 40);
        view.AddDirty(1480, 1230, 40, 40);
        CUpdateViewState state;
        view.UpdateViewPart(nullptr, 1480, 1230, 40, 40, state);
        const CImage32 partial = *view.Window();
        const NRECT r = state.rect;
        const CImage32 full = Full();
        ASSERT_GT(r.w, 0);
        int diff = 0;
        // The redrawn rectangle may reach past the window, so it is cut to 400 x 300 before pixels
        // are read.
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, 300); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, 400); ++x)
                diff += partial.PixelGet(x, y).c != full.PixelGet(x, y).c;
        EXPECT_EQ(diff, 0) << "rotation " << rot;
        // The changed square holds the canvas centre (1500, 1250), which stays at the window
        // centre at either angle.
        EXPECT_EQ(partial.PixelGet(200, 150).c, 0xFFFFFF00u);
    }
}

TEST_F(UpdateViewTest, SmoothingByAngleAndZoom) {
    // rest is the scale still to be applied after the canvas is rendered, such as 0.75 for zoom 3.
    struct TCase {
        double degrees, rest;
        bool pan, rotateOnly, aa;
    } cases[] = {
        {90.0, 1.0, false, false, false},  {90.05, 1.0, false, false, false}, {90.2, 1.0, false, false, true},
        {0.05, 1.0, false, false, true},   {0.0, 1.0, false, false, false},   {0.0, 0.75, false, false, true},
        {30.0, 1.0, true, false, false},   {180.0, 0.75, true, false, true},  {30.0, 1.0, false, true, false},
        {359.95, 1.0, false, false, false},
    };
    // Quarter turns need no smoothing, and 90.05 and 359.95 degrees count as such while 0.05 does
    // not. Panning or turning drops the smoothing for the angle, but with pan set a rest of 0.75
    // still asks for it.
    for (const TCase& c : cases) {
        CUpdateViewState state;
        state.pan = c.pan;
        state.rotateOnly = c.rotateOnly;
        EXPECT_EQ(view.IsAA(c.rest, Deg(c.degrees), state), c.aa) << c.degrees << " degrees, rest " << c.rest;
    }
}

TEST_F(UpdateViewTest, ZoomThreeRendersFullSizeEnlargedFourTimesThenScaledByThreeQuarters) {
    view.info->SetZoom(3.0);
    const CImage32 out = Full();
    EXPECT_EQ(view.cz, 4.0);
    EXPECT_EQ(view.mz, 0.75);
    // The canvas centre lies at the window centre: image (1500, 1250) is inside the square at (1480, 1240).
    EXPECT_EQ(out.PixelGet(200, 150).c, doc->doc.layers.items[0]->image32.PixelGet(1500, 1250).c);
}

TEST_F(UpdateViewTest, FastPanCopiesBelow256PixelsAndRendersAfresh) {
    CUpdateViewState press;
    // This first update renders the fast-pan image at offset 0; the drags below copy from it.
    press.pan = true;
    press.panRenew = true;
    view.UpdateView(nullptr, press);
    ASSERT_EQ(view.fastPan.x, 0);
    for (int move : {100, 255}) {
        view.info->SetView(-move, 0);
        CUpdateViewState drag;
        drag.pan = true;
        view.UpdateView(nullptr, drag);
        EXPECT_EQ(view.fastPan.x, 0) << move << ": the fast-pan image was copied";
        // The copy shows what a fresh render at that offset shows.
        const CImage32 copied = *view.Window();
        EXPECT_TRUE(SameBytes(copied, Full())) << move;
    }
    // 256 is the first distance that is not copied, and fastPan.x takes the offset of the new
    // image.
    view.info->SetView(-256, 0);
    CUpdateViewState drag;
    drag.pan = true;
    view.UpdateView(nullptr, drag);
    EXPECT_EQ(view.fastPan.x, -256) << "re-rendered";
}

TEST_F(UpdateViewTest, CanvasOffTheWindowIsPaintedWithTheBackgroundGrey) {
    view.info->SetView(5000, 0);
    const CImage32 out = Full();
    for (auto [x, y] : {std::pair{0, 0}, {200, 150}, {399, 299}}) EXPECT_EQ(out.PixelGet(x, y).c, 0xFF707070u);
    view.info->SetView(0, 0);
    view.info->SetRot(Deg(30));
    view.info->SetZoom(0.05);
    EXPECT_EQ(Full().PixelGet(0, 0).c, 0xFF707070u) << "beside a small canvas";
}

// Cells at every scale are aligned to the image grid and placed at the right offsets: a whole-window redraw
// through the scroll cache equals the compositor's, and a second redraw finds every cell.
TEST_F(UpdateViewTest, ScrollCacheGivesTheCompositorsPictureAndIsFoundAgain) {
    for (bool threads : {false, true}) {
        doc->doc.system->multiThread = threads;
        for (double zoom : {1.0, 0.5, 0.25}) {
            view.info->SetZoom(zoom);
            view.info->SetView(-37 * zoom, 23 * zoom);
            view.info->AlignView();
            // The picture without the cache is the reference. The cache is then emptied by
            // AddDirty, so cells from an earlier pass cannot count as hits.
            view.scrollCacheEnabled = false;
            const CImage32 plain = Full();
            view.scrollCacheEnabled = true;
            view.AddDirty();
            const CImage32 cached = Full();
            EXPECT_TRUE(SameBytes(plain, cached)) << "zoom " << zoom << " threads " << threads;
            // hitRate describes the latest update, so it is read after each Full and before the
            // next.
            EXPECT_EQ(view.scrollCache.hitRate, 0);
            EXPECT_TRUE(SameBytes(Full(), plain));
            EXPECT_EQ(view.scrollCache.hitRate, 100);
            // A dirty rectangle empties the cells under it only.
            view.AddDirty(1500, 1250, 1, 1);
            Full();
            EXPECT_GT(view.scrollCache.hitRate, 50);
            EXPECT_LT(view.scrollCache.hitRate, 100);
        }
    }
    doc->doc.system->multiThread = false;
}

TEST_F(UpdateViewTest, BeforeCurveOpKeepsTheScreenAndHoldsTheCleanPicture) {
    Full();
    view.info->SetView(-50, 0);
    // The offset has changed since the last render, so a picture left over from offset 0 would
    // show here: the window, the view cache and a later full update must be the same.
    view.UpdateViewBeforeCurveOp(nullptr);
    const CImage32 clean = *view.Window();
    EXPECT_TRUE(SameBytes(clean, *view.ViewCache()));
    EXPECT_TRUE(SameBytes(clean, Full()));
}

}  // namespace
}  // namespace vuvo
