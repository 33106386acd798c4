// The navigator on a 400 x 200 document in a 200 x 150 window under a 20-pixel tool bar: the image is
// 200 x 130 and the preview 200 x 100 at (0, 15). The document window is 100 x 50 at 100 %.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// Qt's slots keyword would eat the merged image's member of that name.
#pragma push_macro("slots")
#undef slots
#include "engine/composite/merged.h"
#pragma pop_macro("slots")
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "input/event.h"
#include "input/tablet.h"
#include "tests/ui/panels/panel_host.h"
#include "tiles/transform/stretch.h"
#include "ui/panels/navi_view.h"
#include "view/view.h"

namespace vuvo::panel_test {
namespace {

constexpr uint16_t kNaviTestSpace = 32;

// The view reports its scroll-bar corrections, as the document window's view answers them.
class NaviTestView : public CDidudView {
public:
    void CorrectScrollBar() override { ++corrections; }
    int corrections = 0;
};

class NaviWorld {
public:
    static constexpr int kTop = 20;

    NaviWorld() {
        doc.Initialize(400, 200);
        doc.checkerBG = false;
        doc.bgColor = Bpp32(0xFF00C000u);
        cview.Initialize(&doc);
        cview.ResizeView(100, 50);
        cview.info->SetZoom(1.0);
        event.Initialize(&cview, &tool, &undo, &control, &tablet);
        navi.Initialize(kTop);
        navi.OnResize(&cview, 200, 150, false);
    }
    // The document view's centre in image coordinates.
    void Centre(double* x, double* y) const { cview.ClientToImage(50.0, 25.0, x, y); }
    TBpp32 Shown(int x, int y) const { return host.recorder.surface.PixelGet(x, y + kTop); }

    PanelHost host;
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    NaviTestView cview;
    CDidudTool tool;
    CDidudUndo undo;
    CDidudControl control;
    CTablet tablet;
    CDidudEvent event;
    CDidudNaviView navi;
};

bool NaviRed(TBpp32 c) { return c.R() > 180 && c.G() < 90 && c.B() < 90; }

// The box around the reddish pixels of the shown navigator.
NRECT RedBox(const NaviWorld& w) {
    int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 200; ++x)
            if (NaviRed(w.Shown(x, y))) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? NRECT() : NRECT(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

TEST(NaviViewTest, PlacementAndPaper) {
    struct Case {
        int docW, docH;
        bool transparent;
        int previewW, previewH, px, py;
        uint32_t paper;
    } const cases[] = {
        // Wider than the image: bands above and below; taller: bands left and right.
        {400, 200, false, 200, 100, 0, 15, 0xFF00C000u},
        {100, 200, true, 65, 130, 68, 0, 0xFFFFFFFFu},
        // The image's own aspect fills it.
        {200, 130, false, 200, 130, 0, 0, 0xFF00C000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docW * 1000 + c.docH);
        NaviWorld w;
        w.doc.Initialize(c.docW, c.docH);
        w.doc.checkerBG = c.transparent;
        w.doc.Merged()->AddDirty();
        w.navi.OnResize(&w.cview, 200, 150, false);
        EXPECT_EQ(w.navi.view.width, 200);
        EXPECT_EQ(w.navi.view.height, 130);
        EXPECT_EQ(w.doc.preview->width, c.previewW);
        EXPECT_EQ(w.doc.preview->height, c.previewH);
        EXPECT_TRUE(w.doc.Merged()->DirtyRect().w <= 0 || w.doc.Merged()->DirtyRect().h <= 0);
        int px = -1, py = -1;
        w.navi.NaviImgPos(&w.cview, &px, &py);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
        w.cview.info->SetZoom(1.0 / 64);  // the frame lies outside the preview's middle
        w.navi.UpdateView(w.host.Window(), &w.cview);
        EXPECT_EQ(w.host.recorder.lastY, NaviWorld::kTop);
        const TBpp32 bg = Bpp32(0xFF808080u);
        EXPECT_EQ(w.Shown(c.px + c.previewW / 2, c.py + c.previewH / 4).c, c.paper);
        if (c.px > 0) {
            EXPECT_EQ(w.Shown(c.px - 1, 60), bg);
        }
        if (c.py > 0) {
            EXPECT_EQ(w.Shown(100, c.py - 1), bg);
        }
        EXPECT_EQ(w.Shown(c.px, c.py).c, c.paper);
        EXPECT_EQ(w.Shown(c.px + c.previewW - 1, c.py + c.previewH - 1).c, c.paper);
    }
}

TEST(NaviViewTest, NoDocumentOrBusy) {
    NaviWorld w;
    CDidudNaviView alone;
    alone.Initialize(NaviWorld::kTop);
    alone.OnResize(nullptr, 50, 40, false);
    EXPECT_EQ(alone.view.width, 50);
    EXPECT_EQ(alone.view.height, 40);
    alone.UpdateView(w.host.Window(), nullptr);
    EXPECT_EQ(w.host.recorder.lastY, 0);
    EXPECT_EQ(w.host.recorder.surface.PixelGet(49, 39), Bpp32(0xFF808080u));
    // Presses without a dispatcher change nothing outside the view.
    alone.OnMouseDown(w.host.Window(), nullptr, nullptr, 10, 10, 1);
    alone.OnMouseMove(w.host.Window(), nullptr, nullptr, 20, 20, 1);
    alone.OnMouseUp(w.host.Window(), nullptr, nullptr, 20, 20, 1);
    EXPECT_FALSE(alone.dragging);
    // A busy engine is not shown at all.
    const int before = w.host.recorder.presents;
    w.doc.busy = true;
    w.navi.UpdateView(w.host.Window(), &w.cview);
    EXPECT_EQ(w.host.recorder.presents, before);
}

// Small previews are averaged, larger ones stretched by the nearest pixel unless quality is asked for.
TEST(NaviViewTest, SmoothOrPlainResampling) {
    CImage32 reduced(640, 640);
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 640; ++x) reduced.PixelSet(x, y, Bpp32(((x + y) & 1) != 0 ? 0xFFFFFFFFu : 0xFF000000u));
    struct Case {
        int w, h;
        bool quality, smooth;
    } const cases[] = {
        {320, 320, false, true}, {321, 320, false, false}, {321, 320, true, true}, {600, 600, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w * 10 + c.quality);
        CImage32 preview(c.w, c.h);
        CDidudNaviView::Draw(&preview, &reduced, c.quality);
        CImage32 expect(c.w, c.h);
        if (c.smooth)
            Stretch32(&expect, &reduced, 0, 0, c.w, c.h, kStretchAverage, nullptr);
        else
            expect.BltStr(&reduced);
        EXPECT_EQ(0, std::memcmp(preview.PixelAddress(0, 0), expect.PixelAddress(0, 0), size_t{4} * c.w * c.h));
        // Averaging a fine checkerboard gives greys; the nearest pixel keeps black and white.
        const TBpp32 p = preview.PixelGet(c.w / 2, c.h / 2);
        EXPECT_EQ(p.R() == 0 || p.R() == 255, !c.smooth);
    }
}

TEST(NaviViewTest, FrameUpright) {
    NaviWorld w;
    double cx = 0, cy = 0;
    w.Centre(&cx, &cy);
    w.navi.UpdateView(w.host.Window(), &w.cview);
    // The 100 x 50 window at 100 % covers 50 x 25 preview pixels.
    const int x0 = static_cast<int>((cx - 50.0) * 0.5), y0 = static_cast<int>((cy - 25.0) * 0.5) + 15;
    const NRECT box = RedBox(w);
    EXPECT_EQ(box.x, x0);
    EXPECT_EQ(box.y, y0);
    EXPECT_EQ(box.w, 50);
    EXPECT_EQ(box.h, 25);
    EXPECT_EQ(w.Shown(x0, y0).c, 0xFFFF0000u);
    EXPECT_EQ(w.Shown(x0 + 1, y0 + 10).c, 0xFFFF0000u);
    // The faint white inner line lies over the paper.
    const TBpp32 inner = w.Shown(x0 + 2, y0 + 10);
    EXPECT_GT(inner.R(), 0x20);
    EXPECT_LT(inner.R(), 0xA0);
    EXPECT_GT(inner.G(), 0xC0);
    EXPECT_EQ(w.Shown(x0 + 3, y0 + 10).c, 0xFF00C000u);
}

TEST(NaviViewTest, FrameRotated) {
    NaviWorld w;
    w.cview.info->rot = std::numbers::pi / 2;
    w.navi.UpdateView(w.host.Window(), &w.cview);
    // A quarter turn swaps the frame's sides: about 25 x 50 preview pixels.
    const NRECT box = RedBox(w);
    EXPECT_NEAR(box.w, 25, 3);
    EXPECT_NEAR(box.h, 50, 3);
    // The white shadow lies one pixel down and right of the red lines: white just outside the right edge.
    bool shadow = false;
    for (int y = box.y + 5; y < box.y + box.h - 5; ++y) {
        const TBpp32 c = w.Shown(box.x + box.w, y);
        shadow = shadow || (c.R() > 200 && c.G() > 200 && c.B() > 200);
    }
    EXPECT_TRUE(shadow);
}

TEST(NaviViewTest, PanAndZoomDrags) {
    NaviWorld w;
    HWND navi = w.host.Window();
    // A left press pans to the image point under the pointer: preview (100, 15 + 40) is image (200, 80).
    w.navi.OnMouseDown(navi, nullptr, &w.event, 100, NaviWorld::kTop + 15 + 40, 1);
    double cx = 0, cy = 0;
    w.Centre(&cx, &cy);
    EXPECT_NEAR(cx, 200.0, 1.0);
    EXPECT_NEAR(cy, 80.0, 1.0);
    EXPECT_GE(w.cview.corrections, 1);
    w.navi.OnMouseMove(navi, nullptr, &w.event, 60, NaviWorld::kTop + 15 + 20, 1);
    w.Centre(&cx, &cy);
    EXPECT_NEAR(cx, 120.0, 1.0);
    EXPECT_NEAR(cy, 40.0, 1.0);
    w.navi.OnMouseUp(navi, nullptr, &w.event, 60, 55, 1);
    EXPECT_FALSE(w.navi.dragging);

    struct Move {
        int button;
        bool ctrlSpace;
        int horizontal;
        int dx, dy;
        double zoom;  // after the move, from 1.0
    } const moves[] = {
        {2, false, 0, 0, 10, 1.1},    // right drag down: in by a tenth
        {4, false, 0, 0, -20, 0.8},   // middle drag up: out
        {2, false, 1, 30, 0, 1.3},    // horizontal setting: right
        {1, true, 0, 0, 10, 1.1},     // Ctrl+Space+left zooms
        {1, false, 0, 0, 10, 1.0},    // plain left pans
        {2, false, 0, 0, -150, 0.1},  // a long move keeps the zoom positive
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.button * 100 + m.dy);
        w.cview.info->SetZoom(1.0);
        w.system.dragZoomSense = m.horizontal;
        w.host.keys.SetKeyDown(kVkCtrl, m.ctrlSpace);
        w.host.keys.SetKeyDown(kNaviTestSpace, m.ctrlSpace);
        double px = 0, py = 0;
        w.cview.info->ClientToImage(50.0, 25.0, &px, &py);
        w.navi.OnMouseDown(navi, nullptr, &w.event, 100, 80, m.button);
        EXPECT_EQ(w.navi.pressCentreX, static_cast<int>(px));
        w.navi.OnMouseMove(navi, nullptr, &w.event, 100 + m.dx, 80 + m.dy, m.button);
        EXPECT_NEAR(w.cview.info->zoom, m.zoom, 1e-9);
        EXPECT_GT(w.cview.info->zoom, 0.0);
        w.navi.OnMouseUp(navi, nullptr, &w.event, 0, 0, m.button);
    }
    w.host.keys.SetKeyDown(kVkCtrl, false);
    w.host.keys.SetKeyDown(kNaviTestSpace, false);
}

// Releasing Space during a Ctrl+Space drag turns the next moves into pans.
TEST(NaviViewTest, SpaceReleasedMidDragPans) {
    NaviWorld w;
    HWND navi = w.host.Window();
    w.host.keys.SetKeyDown(kVkCtrl, true);
    w.host.keys.SetKeyDown(kNaviTestSpace, true);
    w.navi.OnMouseDown(navi, nullptr, &w.event, 100, 80, 1);
    const double zoom = w.cview.info->zoom;
    w.navi.OnMouseMove(navi, nullptr, &w.event, 100, 90, 1);
    EXPECT_NEAR(w.cview.info->zoom, zoom * 1.1, 1e-9);
    w.host.keys.SetKeyDown(kNaviTestSpace, false);
    w.navi.OnMouseMove(navi, nullptr, &w.event, 60, NaviWorld::kTop + 15 + 20, 1);
    EXPECT_NEAR(w.cview.info->zoom, zoom * 1.1, 1e-9);
    double cx = 0, cy = 0;
    w.Centre(&cx, &cy);
    EXPECT_NEAR(cx, 120.0, 1.0);
    EXPECT_NEAR(cy, 40.0, 1.0);
    w.navi.OnMouseUp(navi, nullptr, &w.event, 0, 0, 1);
    w.host.keys.SetKeyDown(kVkCtrl, false);
}

}  // namespace
}  // namespace vuvo::panel_test
