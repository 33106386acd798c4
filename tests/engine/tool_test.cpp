/*
 * Checks the tool state, which is a current kind with a sub-mode remembered for each kind, and the
 * control block that holds the brushes, colours and fill settings. The rules for how a tool takes
 * input are tested as a table of tools and expected answers. Whether a brush draws polygons or
 * curves is asked with the control block at hand, because its line mode decides that.
 */
#include <gtest/gtest.h>

#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"

namespace vuvo {
namespace {

TEST(DidudTool, SubModesSurviveSwitchesOfKind) {
    CDidudTool t;
    EXPECT_TRUE(t.IsBrushBrush());
    t.SetFillBucket();
    t.SetPath();
    EXPECT_TRUE(t.IsPath());
    EXPECT_EQ(t.GetMode(tkFill), fmBucket);
    // SetMode writes to the slot of the current kind only, here the path, so the fill tool's
    // bucket set earlier stays as it was.
    t.SetMode(pmDelete);
    EXPECT_TRUE(t.IsPathDelete());
    t.SetSelectWand();
    t.SetPath();  // the path tool keeps its last sub-mode
    EXPECT_TRUE(t.IsPathDelete());
    t.SetDiv();
    t.SetMode(2);  // frame division has no sub-mode
    EXPECT_EQ(t.GetMode(tkDiv), 0);
    EXPECT_EQ(t.GetMode(tkPath), pmDelete);
    EXPECT_EQ(t.GetMode(tkSelect), smWand);
    t.SetExt(42);
    EXPECT_TRUE(t.IsExt(42));
    EXPECT_FALSE(t.IsExt(41));
}

TEST(DidudTool, CopyLeavesKeepEdge) {
    CDidudTool a, b;
    a.SetViewZoomOut();
    a.selectOp = 2;
    a.keepEdge = true;
    b.Copy(&a);
    EXPECT_TRUE(b.IsViewZoomOut());
    EXPECT_EQ(b.selectOp, 2);
    EXPECT_FALSE(b.keepEdge);
}

TEST(DidudTool, InteractionRules) {
    CDidudControl control;
    struct Case {
        void (*set)(CDidudTool&);
        bool polygon, rect, shiftSnap, edit, brush, script, brushSnap, shapeSnap;
    };
    // The rows are positional: the eight flags follow the order of the fields above, so a field
    // inserted in the middle shifts the meaning of the whole table. The control still has its
    // default line mode here; the other modes are tried after the loop.
    const Case cases[] = {
        {[](CDidudTool& t) { t.SetBrushNormal(); }, false, false, false, true, true, true, true, false},
        {[](CDidudTool& t) { t.SetBrushDot(); }, false, false, false, true, false, false, true, false},
        {[](CDidudTool& t) { t.SetBrushEraser(); }, false, false, false, true, true, false, true, false},
        {[](CDidudTool& t) { t.SetFillLine(); }, true, false, false, true, false, false, false, true},
        {[](CDidudTool& t) { t.SetFillFrameRect(); }, false, true, false, true, false, false, false, true},
        {[](CDidudTool& t) { t.SetSelectPen(); }, false, false, false, false, true, true, true, false},
        {[](CDidudTool& t) { t.SetSelectRope(); }, false, false, false, false, false, false, false, true},
        {[](CDidudTool& t) { t.SetSelectPolygon(); }, true, false, false, false, false, false, false, true},
        {[](CDidudTool& t) { t.SetSelectEllipse(); }, false, true, false, false, false, false, false, true},
        {[](CDidudTool& t) { t.SetDiv(); }, false, false, true, false, false, false, false, true},
        {[](CDidudTool& t) { t.SetGrad(); }, false, false, true, true, false, false, false, true},
        {[](CDidudTool& t) { t.SetViewRuler(); }, false, false, true, false, false, false, false, false},
        {[](CDidudTool& t) { t.SetRot(); }, false, false, false, true, false, false, false, true},
        {[](CDidudTool& t) { t.SetExt(3); }, false, false, false, false, false, false, false, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        CDidudTool t;
        c.set(t);
        EXPECT_EQ(t.UIPolygon(&control), c.polygon);
        EXPECT_EQ(t.UIRect(), c.rect);
        EXPECT_EQ(t.UIShiftSnap(), c.shiftSnap);
        EXPECT_EQ(t.TypeEdit(), c.edit);
        EXPECT_EQ(t.TypeBrush(), c.brush);
        EXPECT_EQ(t.TypeBrushScript(), c.script);
        EXPECT_EQ(t.BrushSnappable(), c.brushSnap);
        EXPECT_EQ(t.ShapeSnappable(), c.shapeSnap);
    }
    CDidudTool brush;
    control.lineMode = lmPolygon;
    EXPECT_TRUE(brush.UIPolygon(&control));
    control.lineMode = lmCurve;
    EXPECT_FALSE(brush.UIPolygon(&control));
    EXPECT_TRUE(brush.UICurve(&control));
}

TEST(DidudControl, BrushesAndDefaults) {
    CDidudControl c;
    EXPECT_EQ(c.BrushNormal(), &c.normalBrush);
    EXPECT_EQ(c.stroke.Info(), &c.normalBrush);
    EXPECT_EQ(c.eraserBrush.type, btErase);
    EXPECT_EQ(c.patternBrush.type, btPattern);
    EXPECT_EQ(c.patternBrush.size, 30.0);
    EXPECT_EQ(c.fillAlpha, 255);
    EXPECT_EQ(c.gradFill, 1);
    EXPECT_EQ(c.divHeight, 8);
    CBrushInfo listed;
    // The control keeps the address of the listed brush, so that brush must live as long as it is
    // set. Null goes back to the built-in one.
    c.SetBrushNormal(&listed);
    EXPECT_EQ(c.BrushNormal(), &listed);
    c.SetBrushNormal(nullptr);
    EXPECT_EQ(c.BrushNormal(), &c.normalBrush);
}

TEST(DidudControl, ColoursAreOpaqueAndTheirLowDepthForms) {
    CDidudControl c;
    c.SetColor(TBpp32{0x00123456u});
    // The given alpha of 0 is replaced by 255, so a colour with no alpha set still paints.
    EXPECT_EQ(c.color.c, 0xFF123456u);
    // The one-bit form switches just here: grey 128 gives 0, and taking a single unit off red
    // already gives 1.
    c.SetColor(MakeBpp32(255, 128, 128, 128));
    EXPECT_EQ(c.Color1().c, 0);
    c.SetColor(MakeBpp32(255, 127, 128, 128));
    EXPECT_EQ(c.Color1().c, 1);
    c.SetColor(MakeBpp32(255, 255, 0, 0));
    // Pure red has a plain channel mean of 255 / 3 = 85, and 255 - 85 = 170; the scale is
    // inverted, so white gives 0.
    EXPECT_EQ(c.Color8().c, 170);
    c.SwapColor();
    // The red set last moves to the background, and the white that was there by default comes to
    // the front.
    EXPECT_EQ(c.ColorBG().c, 0xFFFF0000u);
    EXPECT_EQ(c.Color().c, 0xFFFFFFFFu);
    c.InitColor();
    EXPECT_EQ(c.Color().c, 0xFF000000u);
    EXPECT_EQ(c.ColorBG8().c, 0);
}

TEST(DidudTool, OneProgramWideInstance) { EXPECT_EQ(&DidudTool(), &DidudTool()); }

}  // namespace
}  // namespace vuvo
