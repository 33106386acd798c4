/*
 * Exercises the view's brush-size cursor and the routes by which a view reaches its surroundings.
 * Fakes for the presenter, the window services and the vector services are installed by scoped
 * objects, and the tests then read what those fakes logged. The fixture pairs a 400 by 300
 * document with a 200 by 100 view, so expected rectangles can be worked out by hand. Dirty marks
 * are checked in both directions: added on the view or through the engine's services, then taken
 * back out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/document/engine.h"
#include "engine/services/vector_services.h"
#include "engine/settings/system.h"
#include "platform/surface_presenter.h"
#include "view/view.h"
#include "view/view_engine_services.h"
#include "view/view_window_services.h"

namespace vuvo {
namespace {

// Logs where and how large each window presentation was, but not its pixels. Presentations on a
// canvas are refused and leave no entry.
class RecordingPresenter : public SurfacePresenter {
public:
    struct Call {
        HWND window;
        int x, y, w, h;
    };
    bool PresentOnWindow(HWND window, int x, int y, const TPresentedPixels& p) override {
        calls.push_back({window, x, y, p.w, p.h});
        return true;
    }
    bool PresentOnCanvas(HDC, int, int, const TPresentedPixels&) override { return false; }
    std::vector<Call> calls;
};

class RecordingWindows : public ViewWindowServices {
public:
    void RequestRedraw(HWND window, const NRECT& r) override { redraws.push_back({window, r}); }
    // Flags accumulate over calls. The parameter hides the member, hence the explicit this.
    void PostUpdateFlags(int flags) override { this->flags |= flags; }
    std::vector<std::pair<HWND, NRECT>> redraws;
    int flags = 0;
};

// A made-up handle with no window behind it, useful as a value to pass along and compare.
HWND CursorFakeWindow() { return reinterpret_cast<HWND>(0x1234); }

class ViewCursorTest : public ::testing::Test {
protected:
    // The document must have its size before the view is attached and resized. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(400, 300, kLayer32));
        view.Initialize(&doc);
        view.ResizeView(200, 100);
    }
    // The engine holds pointers to align and system, so they are declared first: they are built
    // before it and destroyed after the view and the engine.
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
};

// Counts exact matches; each comparison adds 0 or 1 to the sum.
int CountAlpha(const CImage32& img, int alpha) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += img.PixelGet(x, y).A() == alpha;
    return n;
}

TEST_F(ViewCursorTest, BrushCursorOnlyBetweenTwoAnd511Pixels) {
    view.UpdateBrushCursor(1);
    EXPECT_FALSE(view.cursor.on);
    EXPECT_EQ(view.cursor.image.width, 1);
    // One past the upper limit. Turning the cursor off also shrinks its image to a single empty
    // pixel.
    view.UpdateBrushCursor(512);
    EXPECT_FALSE(view.cursor.on);
    EXPECT_EQ(view.cursor.image.width, 1);
    EXPECT_EQ(view.cursor.image.PixelGet(0, 0), Bpp32(0));
    view.UpdateBrushCursor(511);
    EXPECT_TRUE(view.cursor.on);
    // The image is two pixels larger than the brush: 511 + 2 = 513, and further down 2 + 2 = 4.
    EXPECT_EQ(view.cursor.image.width, 513);
    EXPECT_EQ(view.cursor.image.height, 513);
    // Integer division makes 511 / 2 equal 255, so this reads pixel (510, 255).
    EXPECT_EQ(view.cursor.image.PixelGet(255 + 511 / 2, 255), Bpp32(0xFF000000)) << "black outer ring at radius 255";
    // The same size again keeps the image as drawn.
    view.cursor.image.PixelSet(0, 0, Bpp32(0xFF00FF00));
    view.UpdateBrushCursor(511);
    EXPECT_EQ(view.cursor.image.PixelGet(0, 0), Bpp32(0xFF00FF00));
    view.UpdateBrushCursor(2);
    EXPECT_TRUE(view.cursor.on);
    EXPECT_EQ(view.cursor.image.width, 4);
}

TEST_F(ViewCursorTest, SmallCursorsAreDiscsLargerOnesRings) {
    CImage32 disc(12, 12), ring(12, 12);
    disc.Fill(Bpp32(0));
    ring.Fill(Bpp32(0));
    // The two sizes sit on either side of the switch: 4.0 still gives a disc, 4.5 already gives a
    // ring.
    CDidudView::DrawBrushCursor(&disc, 6, 6, 4.0);
    CDidudView::DrawBrushCursor(&ring, 6, 6, 4.5);
    EXPECT_EQ(disc.PixelGet(6, 6), Bpp32(0xFFFFFFFF)) << "white disc inside the black one";
    EXPECT_EQ(ring.PixelGet(6, 6), Bpp32(0)) << "rings leave the centre empty";
    // Integer radii 3 (white) and 4 (black) around (6.5, 6.5).
    EXPECT_EQ(ring.PixelGet(10, 6), Bpp32(0xFF000000));
    EXPECT_EQ(ring.PixelGet(9, 6), Bpp32(0xFFFFFFFF));
}

TEST_F(ViewCursorTest, LineCircleDrawsNoPixelTwice) {
    // At half opacity a pixel drawn twice would be more opaque than one drawn once.
    for (int r : {1, 3, 10, 57}) {
        // With the centre at r + 4 the circle stays clear of the edges, so none of it is clipped.
        // For r = 10 the image is 28 wide and the circle spans 4 to 24.
        CImage32 img(2 * r + 8, 2 * r + 8);
        img.Fill(Bpp32(0));
        EXPECT_TRUE(CDidudView::DrawLineCircle(&img, r + 4, r + 4, r, Bpp32(0xFF000000), 128));
        const int once = CountAlpha(img, 128);
        // A lower bound that rules out an empty or broken circle: radius 10 needs at least 40
        // pixels.
        EXPECT_GE(once, 4 * r) << r;
        // Each pixel must be either untouched or drawn once. Any third alpha value makes the sum
        // fall short of the image's area.
        EXPECT_EQ(CountAlpha(img, 0) + once, img.width * img.height) << "radius " << r;
    }
}

TEST_F(ViewCursorTest, BrushSizeCircleFollowsThePointerThroughThePresenter) {
    RecordingPresenter presenter;
    // Declared after the presenter so that it is destroyed first, and the fake is uninstalled
    // while it still exists.
    ScopedSurfacePresenter scope(&presenter);
    // A known grey background, so that the wiped circle can be recognised later.
    view.Window()->Fill(Bpp32(0xFF808080));
    view.UpdateBrushCursor(10);
    view.SetPointer(50, 40);
    view.DisplayBrushSize(CursorFakeWindow(), true, false, 0, 0);
    ASSERT_EQ(presenter.calls.size(), 1u);
    EXPECT_EQ(presenter.calls[0].w, 200) << "the first circle shows the whole view cache";
    // Brush size 10 gives an image 12 wide, centred on the pointer: 50 - 6 = 44 and 40 - 6 = 34.
    EXPECT_EQ(view.cursor.rect, NRECT(44, 34, 12, 12));
    view.SetPointer(60, 40);
    view.DisplayBrushSize(CursorFakeWindow(), true, false, 0, 0);
    ASSERT_EQ(presenter.calls.size(), 2u);
    // The old circle spans x 44 to 56 and the new one 54 to 66. Together that is 22 wide, and 2
    // more on each side gives a start of 42 and a width of 26.
    EXPECT_EQ(presenter.calls[1].x, 42);
    EXPECT_EQ(presenter.calls[1].w, 26) << "then only the old and new circle with 2 pixels round";
    // Column 44 belongs to the old circle alone, since the new one starts at 54.
    EXPECT_EQ(view.ViewCache()->PixelGet(44, 40), Bpp32(0xFF808080)) << "the old circle was wiped";
    view.SetCursorInside(false);
    view.DisplayBrushSize(CursorFakeWindow(), true, false, 0, 0);
    EXPECT_EQ(presenter.calls.size(), 2u) << "nothing while the pointer is outside";
}

TEST_F(ViewCursorTest, DisplayAndRedrawGoThroughTheServices) {
    RecordingPresenter presenter;
    ScopedSurfacePresenter scope(&presenter);
    RecordingWindows windows;
    ScopedViewWindowServices windowScope(&windows);
    view.Display(CursorFakeWindow());
    ASSERT_EQ(presenter.calls.size(), 1u);
    EXPECT_EQ(presenter.calls[0].window, CursorFakeWindow());
    EXPECT_EQ(presenter.calls[0].w, 200);
    EXPECT_EQ(presenter.calls[0].h, 100);

    NRECT r;
    bool whole = false;
    view.AddDirty(10, 10, 5, 5);
    view.AddDirty(30, 10, 5, 5);
    ASSERT_TRUE(view.TakeDirty(&r, &whole));
    EXPECT_FALSE(whole);
    // Two marks merge into their bounding box: x runs from 10 to 35, so the width is 25, gap
    // included.
    EXPECT_EQ(r, NRECT(10, 10, 25, 5));
    // Taking the dirty area also clears it, so a second call finds nothing.
    EXPECT_FALSE(view.TakeDirty(&r, &whole));
    // The redraw is requested with a null rectangle, and the whole view is left marked for the
    // next TakeDirty.
    view.UpdateViewDirty(CursorFakeWindow());
    ASSERT_EQ(windows.redraws.size(), 1u);
    EXPECT_TRUE(windows.redraws[0].second.IsNull());
    EXPECT_TRUE(view.TakeDirty(&r, &whole));
    EXPECT_TRUE(whole);
}

TEST_F(ViewCursorTest, EngineMarksReachTheInstalledView) {
    CViewEngineServices marks(&view);
    ScopedViewServices scope(&marks);
    CurrentViewServices().AddDirty(4, 5, 6, 7);
    NRECT r;
    // Starts as true so that the check below proves TakeDirty writes false for a partial mark.
    bool whole = true;
    ASSERT_TRUE(view.TakeDirty(&r, &whole));
    EXPECT_FALSE(whole);
    EXPECT_EQ(r, NRECT(4, 5, 6, 7));
    // Without arguments the mark covers the whole view.
    CurrentViewServices().AddDirty();
    ASSERT_TRUE(view.TakeDirty(&r, &whole));
    EXPECT_TRUE(whole);
}

// A vector object that records how the view asked it to draw.
class FakeObject : public CPlainVectorObject {
public:
    // Keeps the request for the test and leaves one red pixel in the corner, which shows into
    // which image the object was drawn.
    void Render(CImage32* target, const TVectorRenderRequest& request) const override {
        requests->push_back(request);
        target->PixelSet(0, 0, Bpp32(0xFFFF0000));
    }
    // Points at the log of the FakeVectors that made the object. Render follows it without a
    // check, so it must be set before the first drawing.
    std::vector<TVectorRenderRequest>* requests = nullptr;
};

// While installed, supplies the objects that layers create. They all write to one shared log, so
// its length is the number of Render calls.
class FakeVectors : public VectorServices {
public:
    std::unique_ptr<CVectorObject> NewObject() override {
        auto o = std::make_unique<FakeObject>();
        o->requests = &requests;
        return o;
    }
    std::unique_ptr<CTextContent> NewText() override { return std::make_unique<CPlainTextContent>(); }
    std::vector<TVectorRenderRequest> requests;
};

TEST_F(ViewCursorTest, VectorCacheRendersTheVisibleObjectsAtTheMipScale) {
    FakeVectors vectors;
    ScopedVectorServices scope(&vectors);
    int index = -1;
    CDidudLayer* layer = doc.AddLayerVector(&index, false);
    ASSERT_NE(layer, nullptr);
    layer->vectors.add();
    layer->vectors.add();
    // The cast holds because the layer's objects came from the fake services installed above,
    // which have to be in place before add is called.
    static_cast<FakeObject*>(layer->Vector(1))->visible = false;
    // A drag distance with a fraction: the offset expected at the end uses 4.0, so the move is
    // rounded to whole pixels.
    layer->movingX = 3.6;
    layer->vectors.select_to(0, true);
    view.info->zoom = 0.25;
    view.UpdateCanvas(-1);
    ASSERT_EQ(vectors.requests.size(), 1u) << "only the visible object, and only the vector layer";
    EXPECT_EQ(vectors.requests[0].scaleX, 0.25);
    EXPECT_EQ(view.cz, 0.25);
    EXPECT_EQ(view.mz, 1.0);
    // At zoom 0.25 one cache pixel stands for 4 document pixels, so the cache origin has to be a
    // multiple of 4.
    EXPECT_EQ(view.images.vectorCacheX % 4, 0) << "aligned to the reduction factor";
    EXPECT_EQ(layer->vectorCache.PixelGet(0, 0), Bpp32(0xFFFF0000));
    // The offset is the rounded drag minus the cache origin, brought to cache scale. With an
    // origin of 0 it would be 4 * 0.25 = 1.
    EXPECT_DOUBLE_EQ(vectors.requests[0].offsetX, (4.0 - view.images.vectorCacheX) * 0.25) << "selected: moved by the drag";
}

}  // namespace
}  // namespace vuvo
