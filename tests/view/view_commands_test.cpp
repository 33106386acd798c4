/*
 * Runs the view's commands (fit, scroll bars, zoom at the pointer, mirror, turn, centre) and
 * checks the zoom, offset, turn and mirror they leave in view.info. An offset of 0 means a centred
 * canvas, which is the base for the expected numbers. Commands go through view.event, scroll bars
 * through ScrollBarsOf and EffectScrollBars, and the centring through the engine services. Make
 * has to come first, as it sizes the document and the window.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "view/commands/view_event.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"
#include "view/view_engine_services.h"

namespace vuvo {
namespace {

class ViewCommandsTest : public ::testing::Test {
protected:
    void Make(int w, int h, int cw, int ch) {
        ASSERT_TRUE(doc.Initialize(w, h, kLayer32));
        view.Initialize(&doc);
        view.ResizeView(cw, ch);
    }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    // Bound while the fixture is built, before Make runs, so the view must have its event object
    // by then and keep the same one through Initialize.
    CDidudViewEvent& event = *view.event;
};

TEST_F(ViewCommandsTest, FitBesideTheRulers) {
    // With rulers 20 pixels are lost each way: (820 - 20) / 1000 = 0.8 is the tighter side, and
    // 0.99 of it is 0.792. The offset 10 centres the canvas in what is left.
    struct Case {
        int w, h, cw, ch;
        bool rulers;
        double rot, zoom, viewX;
    } cases[] = {
        {1000, 500, 820, 520, true, 0.0, 0.792, 10.0},
        {1000, 500, 800, 500, false, 0.0, 0.792, 0.0},
        // A quarter turn fits the turned extent (501 x 1001).
        {1000, 500, 820, 520, true, std::numbers::pi / 2, 500.0 / 1001.0 * 0.99, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        Make(c.w, c.h, c.cw, c.ch);
        system.rulerShow = c.rulers;
        view.info->SetRot(c.rot);
        view.info->SetView(123, 45);
        event.OnZoomAdjust();
        EXPECT_NEAR(view.info->zoom, c.zoom, 1e-9);
        EXPECT_EQ(view.info->viewX, c.viewX);
        EXPECT_EQ(view.info->viewY, c.viewX);
    }
    // Too narrow beside the rulers: nothing changes.
    Make(1000, 500, 25, 500);
    system.rulerShow = true;
    view.info->SetZoom(2.0);
    event.OnZoomAdjust();
    EXPECT_EQ(view.info->zoom, 2.0);
}

TEST_F(ViewCommandsTest, ScrollRangeIsTheCanvasPlusAWindowEachSide) {
    Make(1000, 600, 800, 400);
    TScrollBarModel h, v;
    ScrollBarsOf(view, &h, &v);
    EXPECT_EQ(h.minimum, 0);
    // The width gives 1000 + 2 * 800 = 2600, and a centred canvas puts the bar at 800 + 500 - 400
    // = 900.
    EXPECT_EQ(h.maximum, 2600);
    EXPECT_EQ(h.page, 800);
    EXPECT_EQ(h.position, 900);
    EXPECT_EQ(h.smallChange, 16);
    EXPECT_EQ(h.largeChange, 32);
    EXPECT_EQ(v.maximum, 2 * 400 + 600);
    EXPECT_EQ(v.position, 400 + 300 - 200);
    // 100 past the centre position moves the canvas 100 to the left; 500 is the vertical centre,
    // so viewY is 0.
    EffectScrollBars(view, 1000, 500);
    EXPECT_EQ(view.info->viewX, -100.0);
    EXPECT_EQ(view.info->viewY, 0.0);
    // Bar and offset agree both ways at another zoom.
    view.info->SetZoom(2.0);
    EffectScrollBars(view, 1700, 1200);
    ScrollBarsOf(view, &h, &v);
    EXPECT_EQ(h.maximum, 3600);
    EXPECT_EQ(h.position, 1700);
    EXPECT_EQ(v.position, 1200);
}

TEST_F(ViewCommandsTest, ZoomAtThePointerKeepsTheImagePointUnderIt) {
    Make(1000, 800, 400, 300);
    view.info->SetZoom(1.0);
    double ix = 0.0, iy = 0.0;
    view.ClientToImage(100, 80, &ix, &iy);
    event.OnZoomIn(nullptr, 100, 80);
    EXPECT_GT(view.info->zoom, 1.0);
    double jx = 0.0, jy = 0.0;
    view.ClientToImage(100, 80, &jx, &jy);
    EXPECT_NEAR(jx, ix, 1e-6);
    EXPECT_NEAR(jy, iy, 1e-6);
    // Outside the canvas the nearest edge point is kept.
    view.SetViewAt(0, 0, 200, 150);
    // The canvas's left edge starts at x 200, right of the pointer; it ends up at the pointer's x,
    // 50.
    event.OnZoomOut(nullptr, 50, 150);
    view.ImageToClient(0, 0, &jx, &jy);
    EXPECT_NEAR(jx, 50, 1e-6);
}

TEST_F(ViewCommandsTest, MirrorTwiceRestoresAndClearResetsRotation) {
    Make(100, 100, 200, 200);
    event.OnReverse(nullptr);
    EXPECT_EQ(view.info->mirrorX, -1.0);
    event.OnReverse(nullptr);
    EXPECT_EQ(view.info->mirrorX, 1.0);
    event.OnAddRot(nullptr, -0.5);
    EXPECT_NEAR(view.info->rot, 2 * std::numbers::pi - 0.5, 1e-12);
    // A turn and a mirror are both in force before the clear.
    event.OnReverse(nullptr);
    event.OnClearRotMirror(nullptr);
    EXPECT_EQ(view.info->rot, 0.0);
    EXPECT_EQ(view.info->mirrorX, 1.0);
}

// The pointer the view's own commands record is where the rulers mark it and the brush circle is drawn.
TEST_F(ViewCommandsTest, ThePointerOfTheViewsCommandsMarksTheRulers) {
    Make(400, 300, 200, 160);
    view.event->OnMouseMove(57, 33);
    EXPECT_EQ(view.PointerX(), 57);
    EXPECT_EQ(view.PointerY(), 33);
    // The rulers take the mark from the recorded pointer, so they are drawn after the move.
    view.aux->UpdateRuler();
    const TBpp32 mark = view.aux->rulerH.PixelGet(57, 0), beside = view.aux->rulerH.PixelGet(60, 0);
    EXPECT_EQ(beside.c, 0xFFFFFFFFu);
    EXPECT_EQ(mark.R(), 255);
    EXPECT_LT(mark.G(), 160) << "white blended half-way to red";
    EXPECT_LT(view.aux->rulerV.PixelGet(0, 33).G(), 160);
    EXPECT_EQ(view.aux->rulerV.PixelGet(0, 36).c, 0xFFFFFFFFu);
}

TEST_F(ViewCommandsTest, TheEngineServicesCentreTheView) {
    Make(400, 300, 200, 160);
    view.info->SetView(40.0, -25.0);
    CViewEngineServices services(&view);
    services.SetViewCenter();
    EXPECT_EQ(view.info->viewX, 0.0);
    EXPECT_EQ(view.info->viewY, 0.0);
}

}  // namespace
}  // namespace vuvo
