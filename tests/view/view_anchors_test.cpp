/*
 * Draws the handles, control lines, guides and material icon bar of view.aux into an image of the
 * window's size and probes single pixels. The image starts grey, so that drawn pixels stand out.
 * Canvas coordinates become window ones by adding 10 at 100 %, because SetViewAt puts the canvas
 * corner at window (10, 10). A handle is two nested squares, which is why probes look at the point
 * itself and at two pixels up and left of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/document/engine.h"
#include "engine/material/material.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_tool.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr TBpp32 kGrey = Bpp32(0xFF808080u);
constexpr TBpp32 kBlack = Bpp32(0xFF000000u);
constexpr TBpp32 kWhite = Bpp32(0xFFFFFFFFu);

// A 100 x 80 document at 100 % with its corner at window (10, 10).
class ViewAnchorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.Initialize(100, 80, kLayer32));
        view.Initialize(&doc);
        view.SetTool(&tool);
        view.ResizeView(200, 150);
        view.SetViewAt(0, 0, 10, 10);
        image.Resize(200, 150);
        image.Fill(kGrey);
    }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudTool tool;
    CDidudView view;
    CImage32 image;
};

TEST_F(ViewAnchorsTest, HandleSquaresAndTheirInversion) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        image.Fill(kGrey);
        view.aux->DrawAnchorRect(&image, 20, 30, inverted);  // window (30, 40)
        const TBpp32 outer = inverted ? kWhite : kBlack, inner = inverted ? kBlack : kWhite;
        // The handle reaches two pixels up and left of its point and three down and right: 6 x 6
        // with a 4 x 4 middle. The scan adds two pixels on each side, which must stay grey.
        for (int y = 36; y < 46; ++y)
            for (int x = 26; x < 36; ++x) {
                TBpp32 want = kGrey;
                if (x >= 28 && x < 34 && y >= 38 && y < 44) want = outer;
                if (x >= 29 && x < 33 && y >= 39 && y < 43) want = inner;
                EXPECT_EQ(image.PixelGet(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(ViewAnchorsTest, TwoToneLinesPutTheWhiteBelowOrRight) {
    // The canvas start (10, 20) is window (20, 30), so the probes sit on the first pixel of the
    // line, where its slope does not matter.
    view.aux->DrawAnchorLineA(&image, 10, 20, 60, 25, 255);  // mostly horizontal
    EXPECT_EQ(image.PixelGet(20, 30), kBlack);
    EXPECT_EQ(image.PixelGet(20, 31), kWhite);
    view.aux->DrawAnchorLineA(&image, 80, 10, 82, 60, 255);  // mostly vertical
    EXPECT_EQ(image.PixelGet(90, 20), kBlack);
    EXPECT_EQ(image.PixelGet(91, 20), kWhite);
}

TEST_F(ViewAnchorsTest, GuidesReachACanvasBeyondTheCanvasAndFollowTheView) {
    // A guide of kind 0 is upright at x 30, window 40; kind 1 lies level at y 50, window 60.
    doc.guides = {{0, 30.0}, {1, 50.0}};
    const TBpp32 blue = Bpp32(0xFF4080FFu);
    view.aux->DrawGuide(&image, false);
    EXPECT_EQ(image.PixelGet(40, 5), blue);    // above the canvas
    EXPECT_EQ(image.PixelGet(40, 140), blue);  // below it
    EXPECT_EQ(image.PixelGet(150, 60), blue);  // right of it
    EXPECT_EQ(image.PixelGet(41, 100), kGrey);
    image.Fill(kGrey);
    // With the flag set, the part above the canvas is left out.
    view.aux->DrawGuide(&image, true);
    EXPECT_EQ(image.PixelGet(40, 5), kGrey);
    // Zoomed in, the guide moves with the canvas.
    view.info->zoom = 2.0;
    // zoom was set directly, so the canvas corner is put back at (10, 10); the guide then lies at
    // 10 + 30 * 2 = 70.
    view.SetViewAt(0, 0, 10, 10);
    view.aux->DrawGuide(&image, false);
    EXPECT_EQ(image.PixelGet(70, 5), blue);
}

TEST_F(ViewAnchorsTest, MaterialIconBarUnderTheAnchorWithFaintUnavailableIcons) {
    CImage32 icon(30, 30);
    icon.Fill(kBlack);
    for (int i = 0; i < 5; ++i) view.aux->SetMaterialOpIcon(i, icon);
    view.aux->SetMaterialOpIcon(5, icon);  // out of range: nothing
    const bool available[5] = {false, true, true, true, false};
    // The point is given in window pixels here, with no 10 added: 100.7 - 60 gives 40 and 50.2 + 5
    // gives 55, both cut to whole pixels.
    view.aux->DrawMaterialBar(&image, 100.7, 50.2, available);
    EXPECT_EQ(view.aux->materialBar, NRECT(40, 55, 150, 30));
    // Faint over white for unavailable icons, black for available ones.
    EXPECT_GT(image.PixelGet(45, 60).R(), 0x80);
    // Icons are 30 wide from x 40, so 45 falls in icon 0, 75 in icon 1 and 165 in icon 4.
    EXPECT_EQ(image.PixelGet(75, 60), kBlack);
    EXPECT_EQ(image.PixelGet(165, 60), image.PixelGet(45, 60));
    EXPECT_EQ(image.PixelGet(45, 54), kGrey);
}

// Objects of a vector layer: control lines and handles by kind, inverted when several are selected.
TEST_F(ViewAnchorsTest, ObjectAnchorsByKindAndSelection) {
    ScopedVectorServices services(&TheVectorObjectServices());
    int index = 0;
    CDidudLayer* layer = doc.AddLayerVector(&index, false);
    ASSERT_NE(layer, nullptr);
    auto add = [&](TVectorType type, std::vector<CVector2<double>> points, bool round) {
        CVectorEntry* e = layer->vectors.add();  // current and only selected
        auto* o = dynamic_cast<CDidudVector*>(e->object.get());
        o->prop.type = type;
        o->prop.round = round;
        o->vertices = std::move(points);
        return o;
    };
    struct Case {
        const char* what;
        TVectorType type;
        bool round;
        std::vector<CVector2<double>> points;
        bool lines;
    };
    // A polygon has control lines only when it is round; a stroke has them even without the flag,
    // and a rectangle has none.
    const Case cases[] = {
        {"rounded polygon", kVectorPolygon, true, {{10, 20}, {60, 25}, {62, 70}}, true},
        {"plain polygon", kVectorPolygon, false, {{10, 20}, {60, 25}, {62, 70}}, false},
        {"rectangle", kVectorRect, false, {{10, 20}, {60, 20}, {60, 70}, {10, 70}}, false},
        {"stroke", kVectorStroke, false, {{10, 20}, {60, 25}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->vectors.clear();
        add(c.type, c.points, c.round);
        image.Fill(kGrey);
        view.aux->DrawAnchor(&image, layer);
        for (const auto& p : c.points) {
            const int x = static_cast<int>(p.x) + 10, y = static_cast<int>(p.y) + 10;
            // The first probe is the outer square's corner, the second lies in the middle square.
            EXPECT_EQ(image.PixelGet(x - 2, y - 2), kBlack);
            EXPECT_EQ(image.PixelGet(x, y), kWhite);
        }
        // Window (40, 32) lies on the first edge (canvas (30, 22)): darker there, lighter below.
        EXPECT_EQ(image.PixelGet(40, 32).R() < kGrey.R(), c.lines);
        EXPECT_EQ(image.PixelGet(40, 33).R() > kGrey.R(), c.lines);
    }
    // Two selected: white handles with black centres.
    layer->vectors.clear();
    add(kVectorPolygon, {{10, 20}, {60, 25}}, false);
    add(kVectorPolygon, {{30, 50}}, false);
    // add() leaves only the newest object selected, so both flags are set by hand.
    for (int i = 0; i < 2; ++i) *layer->vectors.flags.items[i] = true;
    image.Fill(kGrey);
    view.aux->DrawAnchor(&image, layer);
    EXPECT_EQ(image.PixelGet(18, 28), kWhite);
    EXPECT_EQ(image.PixelGet(20, 30), kBlack);
    EXPECT_EQ(image.PixelGet(38, 58), kWhite);
    // Only one of them selected again: normal colours, the other one not drawn.
    *layer->vectors.flags.items[1] = false;
    image.Fill(kGrey);
    view.aux->DrawAnchor(&image, layer);
    EXPECT_EQ(image.PixelGet(18, 28), kBlack);
    EXPECT_EQ(image.PixelGet(40, 60), kGrey);
}

TEST_F(ViewAnchorsTest, ComicFramesGetEdgeMiddleHandlesIncludingTheClosingEdge) {
    CDidudVector frame;
    frame.prop.type = kVectorFrame;
    frame.vertices = {{10, 20}, {70, 20}, {70, 60}};
    view.aux->DrawAnchor(&image, &frame, false);
    // The third edge closes the frame from (70, 60) to (10, 20), which puts its middle at (40,
    // 40).
    for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 20}, {70, 40}, {40, 40}})  // middles of the edges
        EXPECT_EQ(image.PixelGet(x + 10 - 2, y + 10 - 2), kBlack) << x << "," << y;
    EXPECT_EQ(image.PixelGet(45, 40), kGrey) << "no control lines on a frame";
    // One vertex: its handle and the middle of its own closing edge, at the same place.
    image.Fill(kGrey);
    frame.vertices = {{30, 30}};
    view.aux->DrawAnchor(&image, &frame, true);
    EXPECT_EQ(image.PixelGet(38, 38), kWhite);
    EXPECT_EQ(image.PixelGet(40, 40), kBlack);
}

TEST_F(ViewAnchorsTest, MaterialOutlinesHandlesAndIconBarWithThePathTool) {
    CImage32 icon(30, 30);
    icon.Fill(Bpp32(0xFF0000FFu));
    for (int i = 0; i < 5; ++i) view.aux->SetMaterialOpIcon(i, icon);
    CDidudLayer* layer = doc.ActiveLayer();
    layer->materials = std::make_unique<CDidudLayerOverlay>();
    CDidudLayerOverlayProp p;
    p.x0 = 10;
    p.y0 = 10;
    p.x1 = 50;
    p.y1 = 30;
    ASSERT_TRUE(layer->materials->AddFrame(p, true, false));
    p.x0 = 60;
    p.x1 = 90;
    ASSERT_TRUE(layer->materials->AddFrame(p, true, false));  // current: the last one
    // Nothing is drawn with this tool, so the image is still grey for the path tool below.
    tool.SetFillRect();
    view.aux->DrawAnchorMaterial(&image, layer);
    EXPECT_EQ(image.PixelGet(20, 20), kGrey) << "only with the path tool";

    tool.SetPath();
    view.aux->DrawAnchorMaterial(&image, layer);
    EXPECT_EQ(image.PixelGet(68, 18), kBlack) << "a handle at the current material's corner (60, 10)";
    EXPECT_EQ(image.PixelGet(83, 18), kBlack) << "and at the middle of its top edge (75, 10)";
    EXPECT_LT(image.PixelGet(40, 20).R(), kGrey.R()) << "the other material's outline, fainter";
    // A handle at the middle of that top edge would cover rows 18 to 23.
    EXPECT_EQ(image.PixelGet(40, 18), kGrey) << "no handles on the other material";
    // The bar: 150 x 30 from 60 left of the bottom centre (75, 30), 5 below it; rotate (a frame) and up
    // (the last material) faint, down and delete full, properties (not a picture) full.
    EXPECT_EQ(view.aux->materialBar, NRECT(25, 45, 150, 30));
    // Each probe lies five pixels into its icon, from x 25 in steps of 30; a faint icon is blended
    // and so differs from the source colour.
    EXPECT_NE(image.PixelGet(30, 50), icon.PixelGet(0, 0));
    EXPECT_NE(image.PixelGet(60, 50), icon.PixelGet(0, 0));
    EXPECT_EQ(image.PixelGet(90, 50), icon.PixelGet(0, 0));
    EXPECT_EQ(image.PixelGet(120, 50), icon.PixelGet(0, 0));
    EXPECT_EQ(image.PixelGet(150, 50), icon.PixelGet(0, 0));
}

}  // namespace
}  // namespace vuvo
