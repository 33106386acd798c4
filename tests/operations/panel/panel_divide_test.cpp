#include "operations/panel/panel_divide.h"

#include <vector>

#include "../operation_fixture.h"
#include "engine/material/material.h"
#include "engine/tool/didud_control.h"
#include "engine/working/edit_lock.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

class PanelDivideTest : public OperationTest {
public:
    void SetUp() override {
        context.control = &control;
        control.divUseSettings = false;
        control.divWidthUnit = control.divHeightUnit = 0;
        system.frameMarginUnit = 1;
    }
    void Gaps(int x, int y) {
        control.divWidth = x;
        control.divHeight = y;
    }
    CDidudVector* Object(int i) {
        return dynamic_cast<CDidudVector*>(doc.ActiveLayer()->vectors.items[i]->object.get());
    }
    CDidudVector* AddFrame(int x, int y, int w, int h, int lineWidth = 1) {
        CDidudLayer* layer = doc.ActiveLayer();
        auto* v = dynamic_cast<CDidudVector*>(doc.AddVector(layer, layer->vectors.count));
        v->SetFrameRect(x, y, w, h, lineWidth);
        return v;
    }
    std::vector<NRECT> Rects() {
        std::vector<NRECT> out;
        for (int i = 0; i < doc.ActiveLayer()->vectors.count; ++i) out.push_back(Object(i)->rect);
        return out;
    }
    // Fills the layer with plain objects up to n.
    void FillObjects(int n) {
        CDidudLayer* layer = doc.ActiveLayer();
        while (layer->vectors.count < n) doc.AddVector(layer, layer->vectors.count)->SetParent(&doc);
    }

    CDidudControl control;
    ScopedVectorServices vectors{&TheVectorObjectServices()};
};

TEST_F(PanelDivideTest, RectangleCutLeavesTheGapBetweenThePanels) {
    struct Case {
        int gap;
        bool horizontal;
        std::vector<NRECT> expect;  // list order: the new panel takes the frame's place
    };
    const Case cases[] = {
        {5, true, {NRECT(0, 52, 100, 48), NRECT(0, 0, 100, 47)}},
        {4, true, {NRECT(0, 52, 100, 48), NRECT(0, 0, 100, 48)}},
        {5, false, {NRECT(52, 0, 48, 100), NRECT(0, 0, 47, 100)}},
        {0, false, {NRECT(50, 0, 50, 100), NRECT(0, 0, 50, 100)}},
    };
    for (const Case& c : cases) {
        Start(200, 200, kLayerVector);
        Gaps(c.gap, c.gap);
        AddFrame(0, 0, 100, 100);
        int index = -1;
        ASSERT_TRUE(CanEventDivFrameRect(context, 50, 50, &index));
        EXPECT_EQ(index, 0);
        EventDivFrameRect(context, 50, 50, c.horizontal);
        EXPECT_EQ(Rects(), c.expect) << c.gap << " " << c.horizontal;
        EXPECT_EQ(LastLabel(), "Div Frame");
        EXPECT_EQ(Object(0)->prop.lineWidth, 1);
        ASSERT_TRUE(undo.PopUndo(doc));
        EXPECT_EQ(Rects(), std::vector<NRECT>{NRECT(0, 0, 100, 100)});
    }
}

TEST_F(PanelDivideTest, RectangleCutRefusals) {
    Start(200, 200, kLayerVector);
    Gaps(2, 2);
    AddFrame(0, 0, 100, 100);
    int index = 7;
    EXPECT_FALSE(CanEventDivFrameRect(context, 150, 150, &index));
    EXPECT_EQ(index, -1);
    EventDivFrameRect(context, 150, 150, true);  // no frame there
    EventDivFrameRect(context, 50, 3, true);      // 3 - 1 - 2 <= 0
    EventDivFrameRect(context, 98, 50, false);    // the right part too narrow
    SetEventLocked(true);
    EventDivFrameRect(context, 50, 50, true);
    SetEventLocked(false);
    EXPECT_EQ(Rects(), std::vector<NRECT>{NRECT(0, 0, 100, 100)});
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(PanelDivideTest, MarginsInMillimetresFollowTheResolution) {
    // At 254 dpi one millimetre is ten pixels: a cut at y = 50 leaves 45 above and starts the next at 55.
    const std::vector<NRECT> expect{NRECT(0, 55, 100, 45), NRECT(0, 0, 100, 45)};
    Start(200, 200, kLayerVector);
    doc.SetDpi(254);
    control.divUseSettings = true;
    system.frameMarginY = 1;
    system.frameMarginUnit = 0;
    AddFrame(0, 0, 100, 100);
    EventDivFrameRect(context, 50, 50, true);
    EXPECT_EQ(Rects(), expect);

    Start(200, 200, kLayerVector);
    doc.SetDpi(254);
    control.divUseSettings = false;
    control.divHeight = 1;
    control.divHeightUnit = 1;
    AddFrame(0, 0, 100, 100);
    EventDivFrameRect(context, 50, 50, true);
    EXPECT_EQ(Rects(), expect);
}

TEST_F(PanelDivideTest, GridCellsInPixelsAndMillimetres) {
    struct Case {
        int margin, unit, dpi;
    };
    // Five pixels either way: 5 px, or 1 mm at 127 dpi.
    for (const Case& c : {Case{5, 1, 600}, Case{1, 0, 127}}) {
        Start(200, 200, kLayerVector);
        doc.SetDpi(c.dpi);
        AddFrame(0, 0, 100, 50, 2);
        EventDivFrameRectN(context, 10, 10, 2, 3, c.margin, c.margin, c.unit);
        // The last cell made takes the frame's place; the frame itself, cell (0, 0), ends highest.
        const std::vector<NRECT> expect{NRECT(70, 27, 30, 22), NRECT(35, 27, 30, 22), NRECT(0, 27, 30, 22),
                                        NRECT(70, 0, 30, 22),  NRECT(35, 0, 30, 22),  NRECT(0, 0, 30, 22)};
        EXPECT_EQ(Rects(), expect) << c.unit;
        EXPECT_EQ(LastLabel(), "Div Frame (Vector)");
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Object(i)->prop.lineWidth, 2);
    }
    // Cells narrower than a pixel, or no rows, are refused.
    Start(200, 200, kLayerVector);
    AddFrame(0, 0, 10, 10);
    EventDivFrameRectN(context, 5, 5, 1, 4, 5, 5, 1);
    EventDivFrameRectN(context, 5, 5, 0, 1, 5, 5, 1);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(PanelDivideTest, FullObjectListRefusesBeforeCutting) {
    Start(200, 200, kLayerVector);
    Gaps(4, 4);
    AddFrame(0, 0, 100, 100);
    FillObjects(kLayerMaxVectors);
    EventDivFrameRect(context, 50, 50, true);
    EventDivFrame(context, -10, 50, 110, 50, false);
    EXPECT_EQ(Object(0)->rect, NRECT(0, 0, 100, 100));
    EXPECT_FALSE(undo.CanUndo());

    // A grid needs room for every cell beyond the first.
    Start(200, 200, kLayerVector);
    AddFrame(0, 0, 100, 100);
    FillObjects(kLayerMaxVectors - 2);
    EventDivFrameRectN(context, 5, 5, 2, 2, 4, 4, 1);
    EXPECT_EQ(Object(0)->rect, NRECT(0, 0, 100, 100));
    EXPECT_FALSE(undo.CanUndo());
    EventDivFrameRectN(context, 5, 5, 3, 1, 4, 4, 1);
    EXPECT_EQ(doc.ActiveLayer()->vectors.count, kLayerMaxVectors);
}

TEST_F(PanelDivideTest, LineDivisionOfVectorFrames) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        bool noMargin;
        std::vector<NRECT> expect;  // the frame, then the new piece at the end of the list
    };
    const Case cases[] = {
        {"across", -10, 50, 110, 50, false, {NRECT(0, 0, 100, 47), NRECT(0, 52, 100, 48)}},
        {"down", 50, -10, 50, 110, false, {NRECT(0, 0, 47, 100), NRECT(52, 0, 48, 100)}},
        {"no margin", -10, 50, 110, 50, true, {NRECT(0, 0, 100, 50), NRECT(0, 50, 100, 50)}},
        {"ends inside", -10, 50, 60, 50, false, {NRECT(0, 0, 100, 100)}},
    };
    for (const Case& c : cases) {
        Start(200, 200, kLayerVector);
        Gaps(5, 5);
        AddFrame(0, 0, 100, 100);
        EventDivFrame(context, c.x0, c.y0, c.x1, c.y1, c.noMargin);
        EXPECT_EQ(Rects(), c.expect) << c.name;
        EXPECT_EQ(undo.CanUndo(), c.expect.size() == 2) << c.name;
    }
}

TEST_F(PanelDivideTest, SlantedLineMakesTwoFramePolygons) {
    Start(200, 200, kLayerVector);
    Gaps(4, 4);
    AddFrame(0, 0, 100, 100, 3);
    EventDivFrame(context, -10, 20, 110, 80, false);
    ASSERT_EQ(doc.ActiveLayer()->vectors.count, 2);
    const CDidudVector* first = Object(0);
    const CDidudVector* second = Object(1);
    EXPECT_EQ(first->prop.type, kVectorFrame);
    EXPECT_EQ(second->prop.type, kVectorFrame);
    EXPECT_EQ(first->prop.lineWidth, 3);
    EXPECT_EQ(second->prop.lineWidth, 3);
    // The line crosses the right edge at y = 75 and the left at y = 25. The first piece keeps the top
    // corners, the second the bottom ones; each crossing moves 2 px along its edge, away from the other piece.
    ASSERT_EQ(first->vertices.size(), 4u);
    ASSERT_EQ(second->vertices.size(), 4u);
    EXPECT_EQ(first->vertices[0], CVector2<double>(0, 0));
    EXPECT_EQ(first->vertices[1], CVector2<double>(100, 0));
    EXPECT_EQ(first->vertices[2], CVector2<double>(100, 73));
    EXPECT_EQ(first->vertices[3], CVector2<double>(0, 23));
    EXPECT_EQ(second->vertices[0], CVector2<double>(100, 77));
    EXPECT_EQ(second->vertices[1], CVector2<double>(100, 100));
    EXPECT_EQ(second->vertices[2], CVector2<double>(0, 100));
    EXPECT_EQ(second->vertices[3], CVector2<double>(0, 27));
}

TEST_F(PanelDivideTest, FrameMaterialsOfARasterLayer) {
    Start(200, 200, kLayer32);
    Gaps(3, 5);
    CDidudLayer* layer = doc.ActiveLayer();
    layer->materials = std::make_unique<CDidudLayerOverlay>();
    layer->materials->Resize(200, 200);
    CDidudLayerOverlayProp prop;
    prop.x0 = 0, prop.y0 = 0, prop.x1 = 100, prop.y1 = 100;
    prop.color = Bpp32(0xFF112233);
    prop.fw = 2;
    ASSERT_TRUE(layer->materials->AddFrame(prop, true, true));
    auto& list = layer->materials->materials;

    // A line nearer the horizontal takes the vertical gap 5: 3 above the cut, 2 below.
    EventDivFrame(context, -10, 50, 110, 50, false);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(LastLabel(), "Div Frame (Material)");
    EXPECT_DOUBLE_EQ(list.items[0]->y1, 47.0);
    EXPECT_DOUBLE_EQ(list.items[1]->y0, 52.0);
    EXPECT_DOUBLE_EQ(list.items[1]->y1, 100.0);
    EXPECT_EQ(list.items[1]->color.c, 0xFF112233u);
    EXPECT_EQ(list.items[1]->fw, 2);
    EXPECT_EQ(list.current, 1);

    // Columns of the current (lower) frame with the tool's horizontal gap 3, not the dialog's: the new cell
    // takes the frame's place in the list and the frame, the first cell, moves above it.
    EventDivFrameRectN(context, 0, 0, 1, 2, 99, 99, 1);
    ASSERT_EQ(list.count, 3);
    EXPECT_DOUBLE_EQ(list.items[1]->x0, 51.0);
    EXPECT_DOUBLE_EQ(list.items[1]->x1, 99.0);
    EXPECT_DOUBLE_EQ(list.items[1]->y0, 52.0);
    EXPECT_EQ(list.items[1]->fw, 2);
    EXPECT_EQ(list.items[1]->color.c, 0xFF112233u);
    EXPECT_DOUBLE_EQ(list.items[2]->x0, 0.0);
    EXPECT_DOUBLE_EQ(list.items[2]->x1, 48.0);
    EXPECT_EQ(LastLabel(), "Div Frame (Vector)");
}

TEST_F(PanelDivideTest, LineDivisionOnARasterLayerWithoutMaterialsStillMarksItEdited) {
    Start(100, 100, kLayer8);
    doc.edited = false;
    EventDivFrame(context, 0, 50, 100, 50, false);
    EXPECT_TRUE(doc.edited);
    EXPECT_FALSE(undo.CanUndo());
}

}  // namespace
}  // namespace vuvo
