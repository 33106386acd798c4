// The bs_ functions on a small fixture: values, geometry, collectors and the primitives in both modes.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "tests/brush/script_fixture.h"

namespace vuvo::test {
namespace {

// A bound 32-bit document whose engine runs script text directly.
struct ApiDoc : BrushDoc {
    // The brush and the engine both get the program type before Bind, and Run later passes this
    // same brush to the host, so a script reads the parameters that a test has put into
    // brush.prop.
    explicit ApiDoc(int depth = 32) : BrushDoc(64, 48, depth) {
        brush.SetType(btProgram);
        engine.SetType(btProgram);
        Bind();
    }
    CBrushScriptHost& Host() { return engine.ScriptHost(); }
    // A fatal assertion in a helper leaves only the helper, so after a failed script the calling
    // test goes on with its next line. The message carries the script text and the host's error,
    // since one test runs many scripts.
    void Run(const std::string& text) { ASSERT_TRUE(Host().InitLuaText(text, &brush)) << text << "\n" << Host().Error(); }
};

TEST(ScriptApi, ValuesAndGeometry) {
    ApiDoc doc;
    // The language is set by a static call and not on this document's host, so the test also puts
    // it back at its end.
    CBrushScript::SetLang("");
    // The array counts from 0 and the script functions from 1: value[2] is what bs_param3 reads.
    doc.brush.prop.value[2] = 42;
    doc.Host().SetProgCanvas(640, 480, 350, 1.5);
    // bs_base answers the base less the offset: 100 - 10 = 90 and 50 - 20 = 30. The engine's mask
    // offset and the host's own offset are given the same pair.
    doc.Host().SetBase(100, 50);
    doc.engine.SetMaskOffset(10, 20);
    doc.Host().offsetX = 10;
    doc.Host().offsetY = 20;
    // A region is x, y and the extent between the outermost points, so one point gives w = 0 and
    // an empty collector w = -1. In the long polygon check the square 0..2 is centred to -1..1,
    // scaled to -2..2 by -3..3, then moved to -1..3 by -2..4, hence w = 4 and h = 6. Turning it by
    // pi negates x, so the left edge becomes -3. bs_atan takes x before y: (0, 1) is a quarter
    // turn.
    const char* checks[] = {
        "assert(bs_param3() == 42)",
        "assert(bs_lang() == 'en')",
        "assert(bs_canvas_width() == 640 and bs_canvas_height() == 480 and bs_canvas_dpi() == 350)",
        "assert(bs_canvas_angle() == 1.5)",
        "assert(bs_width() == 1 and bs_width_max() == 1 and bs_width_min() == 0.5)",
        "assert(bs_opaque() == 1 and bs_opacity() == 1)",
        "assert(bs_distance(3, 4) == 5)",
        "local x, y = bs_rotate(1, 0, math.pi / 2) assert(math.abs(x) < 1e-12 and math.abs(y - 1) < 1e-12)",
        "assert(math.abs(bs_atan(0, 1) - math.pi / 2) < 1e-12 and bs_atan(0, 0) == 0)",
        "assert(type(bs_ms()) == 'number' and bs_count() >= 0)",
        "local x, y = bs_base() assert(x == 90 and y == 30)",
        "assert(type(bs_grand(0, 1)) == 'number')",
        "local r, g, b = bs_fore() assert(r == 0 and g == 0 and b == 0)",
        "local r, g, b = bs_bg() assert(r == 255 and g == 255 and b == 255)",
        "local r, g, b = bs_forebg(1) assert(r == 0) r, g, b = bs_forebg(0) assert(r == 255)",
        "local x, y = bs_dir() assert(x == 0 and y == 0) x, y = bs_normal() assert(x == 0 and y == 0)",
        "assert(bs_preview() == false)",
        // fewer arguments than read: the missing ones read as 0
        "assert(bs_distance(3) == 3 and bs_distance() == 0)",
        // polygon collector
        "local x, y, w, h = bs_polygon_region() assert(x == 0 and y == 0 and w == -1 and h == -1)",
        "bs_polygon(3, 4) local x, y, w, h = bs_polygon_region() assert(x == 3 and y == 4 and w == 0 and h == 0)"
        " bs_polygon_clear()",
        "bs_polygon(0,0) bs_polygon(2,0) bs_polygon(2,2) bs_polygon(0,2) bs_polygon_move_center()"
        " local x, y, w, h = bs_polygon_region() assert(x == -1 and y == -1 and w == 2 and h == 2)"
        " bs_polygon_mul(2, 3) bs_polygon_move(1, 1) x, y, w, h = bs_polygon_region()"
        " assert(x == -1 and y == -2 and w == 4 and h == 6)"
        " bs_polygon_rotate(math.pi) x, y = bs_polygon_region() assert(math.abs(x + 3) < 1e-9) bs_polygon_clear()",
        // bezier collector
        "bs_bezier_begin(0, 0) bs_bezier_c(1, 0, 2, 1, 3, 3) bs_bezier_l(0, 3)"
        " local x, y, w, h = bs_bezier_region() assert(x == 0 and y == 0 and w == 3 and h == 3)"
        " bs_bezier_move(1, 1) x, y = bs_bezier_region() assert(x == 1 and y == 1)"
        " bs_bezier_mul(2, 2) x, y, w = bs_bezier_region() assert(w == 6)"
        " bs_bezier_rotate(0) bs_bezier_move_center() bs_bezier_clear()"
        " x, y, w, h = bs_bezier_region() assert(w == -1)",
        "bs_bezier_begin(0,0) bs_bezier_v(1, 1, 2, 2) bs_bezier_y(3, 3, 4, 0) bs_bezier_m(10, 10)"
        " local x, y, w, h = bs_bezier_region() assert(w == 10) bs_bezier_clear()",
    };
    // Each string is loaded as a script of its own, and a failed Lua assert makes the load fail,
    // which Run reports.
    for (const char* c : checks) doc.Run(c);
    CBrushScript::SetLang("ja");
    doc.Run("assert(bs_lang() == 'ja')");
    CBrushScript::SetLang("");
}

TEST(ScriptApi, FillCoverageUsesTheLowByte) {
    ApiDoc doc;
    // Coverage 256 has a low byte of 0, so the fill paints nothing at all.
    doc.Run("bs_polygon(4,4) bs_polygon(20,4) bs_polygon(20,20) bs_polygon(4,20) bs_fill(255, 0, 0, 256)");
    EXPECT_EQ(CountOpaque(doc.layer32), 0);
    // The colour is cut the same way: 511 has a low byte of 255, so the fill comes out as full
    // red.
    doc.Run("bs_polygon(4,4) bs_polygon(20,4) bs_polygon(20,20) bs_polygon(4,20) bs_fill(511, 0, 0, 255)");
    EXPECT_EQ(doc.layer32.PixelGet(10, 10).c, 0xFFFF0000u);
    EXPECT_EQ(doc.layer32.PixelGet(30, 30).c, 0u);
    // The polygon was emptied by the fill.
    doc.Run("local x, y, w = bs_polygon_region() assert(w == -1)");
}

TEST(ScriptApi, PrimitivesInModeZero) {
    ApiDoc doc;
    doc.Run("bs_rect(2, 2, 4, 3, 0, 0, 255, 255)"
            " bs_ellipse(30, 20, 10, 10, 0, 0, 255, 0, 255)"
            " bs_ellipse(50, 20, 6, 12, 0, 0, 255, 0, 255)"
            " bs_air(30, 40, 14, 1, 255, 0, 0, 255)"
            " bs_pixel_set(60, 45, 1, 2, 3, 255)");
    // The rectangle starts at (2, 2) and is 4 wide and 3 high, so it covers columns 2 to 5 and
    // rows 2 to 4. Column 6 is the first one outside it.
    EXPECT_EQ(doc.layer32.PixelGet(3, 3).c, 0xFF0000FFu);
    EXPECT_EQ(doc.layer32.PixelGet(6, 3).c, 0u);
    EXPECT_EQ(doc.layer32.PixelGet(30, 20).c, 0xFF00FF00u);
    EXPECT_EQ(doc.layer32.PixelGet(30, 26).A(), 0);  // radius 5
    // Width and height are full diameters. Row 23 is 3 below the centre, within the half height of
    // 6, while column 54 is 4 to the right, beyond the half width of 3.
    EXPECT_EQ(doc.layer32.PixelGet(50, 23).A(), 255);  // 6 x 12 ellipse: tall
    EXPECT_EQ(doc.layer32.PixelGet(54, 20).A(), 0);
    // soft disc: coverage falls from the centre
    EXPECT_GT(doc.layer32.PixelGet(30, 40).A(), doc.layer32.PixelGet(30, 45).A());
    EXPECT_EQ(doc.layer32.PixelGet(60, 45).c, 0xFF010203u);
    // Reading outside the 64 x 48 layer is no error: on a 32-bit layer it answers alpha 0.
    doc.Run("local r, g, b, a = bs_pixel_get(60, 45) assert(r == 1 and g == 2 and b == 3 and a == 255)"
            " assert(bs_pixel_get_alpha(60, 45) == 255 and bs_pixel_get_alpha(-1, 0) == 0)"
            " r, g, b, a = bs_pixel_get(500, 0) assert(a == 0)");
    // The stamp rectangle holds what was touched.
    EXPECT_FALSE(doc.Host().stampRect.IsNull());
}

TEST(ScriptApi, PixelsOnEightAndOneBitLayers) {
    ApiDoc eight(8);
    // On an 8-bit layer opaque black is stored as 255. A read outside the layer answers opaque
    // white here, unlike the alpha 0 of a 32-bit layer.
    eight.Run("bs_pixel_set(5, 5, 0, 0, 0, 255)"
              " local r, g, b, a = bs_pixel_get(5, 5) assert(r == 0 and g == 0 and b == 0 and a == 255)"
              " r, g, b, a = bs_pixel_get(500, 5) assert(r == 255 and a == 255)");
    EXPECT_EQ(eight.layer8.PixelGet(5, 5).c, 255);
    ApiDoc one(1);
    // dark sets bits, light clears them; coverage is ignored
    one.Run("bs_rect(0, 0, 8, 8, 0, 0, 0, 1) bs_rect(2, 2, 2, 2, 200, 200, 200, 255)"
            " assert(bs_pixel_get_alpha(0, 0) == 255 and bs_pixel_get_alpha(2, 2) == 0)");
    EXPECT_EQ(one.layer1.PixelGet(0, 0).c & 1, 1);
    EXPECT_EQ(one.layer1.PixelGet(3, 3).c & 1, 0);
}

TEST(ScriptApi, ModeOneCoverageTakesTheMaximum) {
    ApiDoc doc;
    // The squares overlap from 10 to 30, where adding two coverages of 128 would overflow a byte.
    // The ellipse at 100 must not lower the 128 beneath it, nor the second pixel at 30 the first
    // at 60.
    doc.Run("bs_setmode(1)"
            " bs_polygon(4,4) bs_polygon(30,4) bs_polygon(30,30) bs_polygon(4,30) bs_fill(0, 0, 255, 128)"
            " bs_polygon(10,10) bs_polygon(40,10) bs_polygon(40,40) bs_polygon(10,40) bs_fill(0, 0, 255, 128)"
            " bs_ellipse(20, 20, 10, 10, 0, 0, 0, 0, 100)"
            " bs_pixel_set(50, 5, 0, 0, 0, 60) bs_pixel_set(50, 5, 0, 0, 0, 30)");
    EXPECT_EQ(doc.strokeA.PixelGet(20, 20).c, 128);
    EXPECT_EQ(doc.strokeA.PixelGet(35, 35).c, 128);
    EXPECT_EQ(doc.strokeA.PixelGet(50, 5).c, 60);
    EXPECT_EQ(CountOpaque(doc.layer32), 0);  // nothing in the layer until composed
}

TEST(ScriptApi, ModeOneStrokeTakesTheBrushColour) {
    ScriptFolder folder;
    folder.Write("m1.bs",
                 "bs_setmode(1) function main(x, y, p)"
                 " bs_polygon(x-3,y-3) bs_polygon(x+3,y-3) bs_polygon(x+3,y+3) bs_polygon(x-3,y+3)"
                 " bs_fill(0, 0, 255, 255) end");
    BrushDoc doc;
    // The script fills with blue and the brush is red. Red in the layer shows that in mode 1 the
    // script's fill supplies coverage and its colour is dropped.
    doc.info.color = MakeBpp32(255, 255, 0, 0);
    ScriptStroke(doc, "m1.bs", 6, Line({20, 20}, {100, 20}, 6));
    EXPECT_EQ(doc.layer32.PixelGet(60, 20).c, 0xFFFF0000u);
}

TEST(ScriptApi, SelectionMaskLimitsBothModes) {
    for (int mode : {0, 1}) {
        ScriptFolder folder;
        folder.Write("sq.bs", "bs_setmode(" + std::to_string(mode) +
                                  ") function main(x, y, p)"
                                  " bs_polygon(x-8,y-8) bs_polygon(x+8,y-8) bs_polygon(x+8,y+8) bs_polygon(x-8,y+8)"
                                  " bs_fill(0, 0, 0, 255) end");
        BrushDoc doc;
        CImageTile8 mask;
        mask.Resize(doc.width, doc.height);
        CFillInfo<TBpp8> fi{0, 255, TBpp8{255}};
        // Only the first 60 columns of the mask are set.
        mask.Fill(&fi, 0, 0, 60, doc.height);
        doc.mask = &mask;
        // The squares reach 8 pixels to each side of a path from x = 40 to 90, so without the mask
        // both x = 50 and x = 70 would be painted.
        ScriptStroke(doc, "sq.bs", 4, Line({40, 50}, {90, 50}, 6));
        EXPECT_EQ(doc.layer32.PixelGet(50, 50).A(), 255) << mode;
        EXPECT_EQ(doc.layer32.PixelGet(70, 50).A(), 0) << mode;
    }
}

}  // namespace
}  // namespace vuvo::test
