// The Edit, Select and Filter commands on real documents: undo and redo, cut and copy through the canvas
// input's command entry, paste, fill and clear, the selection commands and display, the monochrome
// filters and the retry of the last filter.
#include "core/blit/blt_info.h"
#include "core/bridge/clipboard.h"
#include "engine/selection/select.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/undo.h"
#include "input/event_types.h"
#include "tests/ui/main/actions_fixture.h"
#include "ui/main/commands/command_routines.h"

namespace vuvo::main_test {
namespace {

void EditTestPaint(CDidudLayer& layer, uint32_t argb) {
    CFillInfo<TBpp32> fill;
    fill.color = TBpp32{argb};
    layer.image32.Fill(&fill, 0, 0, layer.image32.width, layer.image32.height);
}

// A selected square of allocated mask tiles, as a drawn selection leaves it.
void EditTestSelectSquare(CDidudEngine& doc) {
    CFillInfo<TBpp8> fill;
    fill.color = TBpp8{255};
    doc.ActiveSelect()->mask.Fill(&fill, 5, 5, 20, 20);
}

std::string EditTestLastLabel(const TMDIChild& child) {
    const TUndoData* d = child.Undo.NextUndo();
    return d ? d->label : std::string();
}

class EditActions : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        AddAllWindows();
        OpenFrame();
    }
};

// Cut and copy by layer kind: a raster layer goes through the canvas input's command entry to the
// clipboard, a vector layer to the object window, a locked layer is refused with the engine's warning.
TEST_F(EditActions, CutAndCopyByLayerKind) {
    struct Case {
        const char* name;
        const char16_t* action;
        int32_t layerType;
        bool locked;
        bool imageOnClipboard;
        bool erased;
        const char* objectCall;  // what the object window was asked, or null
        bool warned;
    };
    const Case cases[] = {
        {"cut raster", u"ActionEditCut", kLayer32, false, true, true, nullptr, false},
        {"cut locked", u"ActionEditCut", kLayer32, true, false, false, nullptr, true},
        {"cut vector", u"ActionEditCut", kLayerVector, false, false, false, "FormObject.SetClipboardCut", false},
        {"copy raster", u"ActionEditCopy", kLayer32, false, true, false, "FormObject.ChangeCutState", false},
        {"copy locked", u"ActionEditCopy", kLayer32, true, true, false, "FormObject.ChangeCutState", false},
        {"copy vector", u"ActionEditCopy", kLayerVector, false, false, false, "FormObject.SetClipboardCopy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dialogs.ScriptAnswer(MessageResult::Ok);
        TMDIChild& child = NewDocument(64, 48, c.layerType);
        CDidudEngine& doc = *child.Engine();
        EditTestSelectSquare(doc);
        CDidudLayer& layer = *doc.ActiveLayer();
        if (c.layerType == kLayer32) EditTestPaint(layer, 0xFFFF0000u);
        layer.locked = c.locked;
        const int steps = child.Undo.Count();
        const size_t shown = dialogs.Shown().size();
        ASSERT_TRUE(RunCommand(c.action));
        EXPECT_EQ(ClipboardIsImage(), c.imageOnClipboard);
        if (c.layerType == kLayer32) {
            EXPECT_EQ(layer.image32.PixelGet(10, 10).A() == 0, c.erased);
            EXPECT_EQ(layer.image32.PixelGet(40, 40).c, 0xFFFF0000u) << "outside the selection";
            EXPECT_EQ(child.Undo.Count(), steps + (c.erased ? 1 : 0));
            if (c.erased) {
                EXPECT_EQ(EditTestLastLabel(child), "Cut");
            }
        }
        EXPECT_EQ(c.objectCall != nullptr && Logged(c.objectCall), c.objectCall != nullptr);
        EXPECT_EQ(dialogs.Shown().size(), shown + (c.warned ? 1 : 0));
        if (c.warned) {
            EXPECT_EQ(dialogs.Shown().back().text, S(59));
        }
        delete &child;
        clip.Open();
        clip.Empty();
        clip.Close();
    }
}

// A cut while a drag runs on the canvas is dropped by the command entry, and the clipboard stays as it was.
TEST_F(EditActions, CutDuringADragDoesNothing) {
    TMDIChild& child = NewDocument(32, 32);
    EditTestSelectSquare(*child.Engine());
    EditTestPaint(*child.Engine()->ActiveLayer(), 0xFF00FF00u);
    child.Event.mouse.pressed = true;
    const int steps = child.Undo.Count();
    Run(u"ActionEditCut");
    child.Event.mouse.pressed = false;
    EXPECT_FALSE(ClipboardIsImage());
    EXPECT_EQ(child.Undo.Count(), steps);
    EXPECT_EQ(child.Engine()->ActiveLayer()->image32.PixelGet(5, 5).c, 0xFF00FF00u);
}

// Copy then paste gives a new layer with the pixels; fill paints the selection; clear erases it.
TEST_F(EditActions, PasteFillAndClear) {
    TMDIChild& child = NewDocument(40, 30);
    CDidudEngine& doc = *child.Engine();
    Run(u"ActionSelectAll");
    form->DidudControl->SetColor(TBpp32{0xFF0000FFu});
    Run(u"ActionEditFill");
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(20, 15).c, 0xFF0000FFu);
    Run(u"ActionEditCopy");
    log.clear();
    Run(u"ActionEditPaste");
    ASSERT_EQ(doc.layers.count, 2);
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(20, 15).c, 0xFF0000FFu);
    EXPECT_TRUE(Logged("FormLayer.UpdateStatus"));
    Run(u"ActionEditClear");
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(20, 15).A(), 0);
    EXPECT_EQ(EditTestLastLabel(child), "Clear (Selected)");
}

// Undo and redo step through the history; with Space held (the hand) they do nothing.
TEST_F(EditActions, UndoAndRedoWaitForTheHand) {
    TMDIChild& child = NewDocument(20, 20);
    Run(u"ActionSelectAll");
    Run(u"ActionEditFill");
    CDidudLayer* layer = child.Engine()->ActiveLayer();
    ASSERT_EQ(layer->image32.PixelGet(3, 3).c, 0xFF000000u);
    dialogs.SetKeyDown(0x20, true);
    Run(u"ActionEditUndo");
    dialogs.SetKeyDown(0x20, false);
    EXPECT_EQ(child.Engine()->ActiveLayer()->image32.PixelGet(3, 3).c, 0xFF000000u) << "Space held";
    log.clear();
    Run(u"ActionEditUndo");
    EXPECT_EQ(child.Engine()->ActiveLayer()->image32.PixelGet(3, 3).A(), 0);
    EXPECT_TRUE(Logged("FormUndo.UpdateControl"));
    EXPECT_TRUE(Logged("FormNavi.UpdateControl")) << "the epilogue";
    child.Event.mouse.pressed = true;
    Run(u"ActionEditRedo");
    child.Event.mouse.pressed = false;
    EXPECT_EQ(child.Engine()->ActiveLayer()->image32.PixelGet(3, 3).A(), 0) << "a drag runs";
    Run(u"ActionEditRedo");
    EXPECT_EQ(child.Engine()->ActiveLayer()->image32.PixelGet(3, 3).c, 0xFF000000u);
}

// The merged copy puts the composite on the clipboard; the draft layers go in one step, never the last layer.
TEST_F(EditActions, MergedCopyAndDraftRemoval) {
    TMDIChild& child = NewDocument(20, 20);
    CDidudEngine& doc = *child.Engine();
    EditTestPaint(*doc.ActiveLayer(), 0xFF00FF00u);
    log.clear();
    Run(u"ActionEditCopyMerged");
    EXPECT_TRUE(ClipboardIsImage());
    EXPECT_TRUE(Logged("FormObject.ChangeCutState"));
    doc.ActiveLayer()->draft = true;
    Run(u"ActionEditDeleteDraft");
    EXPECT_EQ(doc.layers.count, 1) << "the only layer stays";
    int index = -1;
    doc.AddLayer32(&index, false);
    doc.LayerAt(index)->draft = false;
    Run(u"ActionEditDeleteDraft");
    ASSERT_EQ(doc.layers.count, 1);
    EXPECT_FALSE(doc.LayerAt(0)->draft);
}

// The three selection commands push one step each and leave the mask as they say; without a document
// they do nothing.
TEST_F(EditActions, SelectAllClearInverse) {
    EXPECT_TRUE(RunCommand(u"ActionSelectAll"));
    TMDIChild& child = NewDocument(30, 20);
    const CDidudSelect& select = *child.Engine()->ActiveSelect();
    struct Step {
        const char16_t* action;
        uint8_t inside;
    };
    const Step steps[] = {{u"ActionSelectAll", 255}, {u"ActionSelectInverse", 0}, {u"ActionSelectInverse", 255},
                          {u"ActionSelectClear", 0}};
    for (const Step& s : steps) {
        const int before = child.Undo.Count();
        Run(s.action);
        EXPECT_EQ(child.Undo.Count(), before + 1) << Utf8Of(s.action);
        EXPECT_EQ(select.mask.PixelGet(15, 10).c, s.inside) << Utf8Of(s.action);
    }
}

// The selection display: one display always stays on.
TEST_F(EditActions, SelectionDisplayCycle) {
    struct Case {
        int before;
        const char16_t* action;
        int after;
    };
    const Case cases[] = {
        {1, u"ActionSelectAnts", 2},  {2, u"ActionSelectAnts", 3},  {3, u"ActionSelectAnts", 2},
        {1, u"ActionSelectColor", 3}, {2, u"ActionSelectColor", 1}, {3, u"ActionSelectColor", 1},
        {0, u"ActionSelectAnts", 0},  {7, u"ActionSelectColor", 7},
    };
    for (const Case& c : cases) {
        form->system.selectView = c.before;
        Run(c.action);
        EXPECT_EQ(form->system.selectView, c.after) << c.before << " " << Utf8Of(c.action);
    }
    form->system.selectView = 3;
    Run(u"ActionSelectAnts");
    Run(u"ActionSelectAnts");
    EXPECT_EQ(form->system.selectView, 3);
    form->SelectItemClick();
    EXPECT_TRUE(form->Action(u"ActionSelectAnts")->Checked());
    EXPECT_TRUE(form->Action(u"ActionSelectColor")->Checked());
}

// The display dialog: OK stores the colours and the opacities clamped to 16 .. 240; Cancel changes nothing.
TEST_F(EditActions, SelectionDisplayDialogClampsTheOpacities) {
    struct Case {
        bool ok;
        double emphasis, quickMask;
        int storedEmphasis, storedQuickMask;
    };
    const Case cases[] = {{true, 250.0, 5.0, 240, 16}, {true, 255.0, 16.9, 240, 16}, {true, 100.7, 239.99, 100, 239},
                          {false, 250.0, 5.0, 50, 60}};
    for (const Case& c : cases) {
        form->system.selectColorAlpha = 50;
        form->system.quickMaskAlpha = 60;
        form->system.selectColor = TBpp32{0xFF0000FFu};
        selectMode->ok = c.ok;
        selectMode->answer = {c.emphasis, TBpp32{0xFF112233u}, c.quickMask, TBpp32{0xFF445566u}};
        log.clear();
        Run(u"ActionSelectSettings");
        EXPECT_EQ(selectMode->shown.emphasisAlpha, 50.0);
        EXPECT_EQ(selectMode->shown.emphasisColor.c, 0xFF0000FFu);
        EXPECT_EQ(form->system.selectColorAlpha, c.storedEmphasis) << c.emphasis;
        EXPECT_EQ(form->system.quickMaskAlpha, c.storedQuickMask) << c.quickMask;
        EXPECT_EQ(form->system.selectColor.c, c.ok ? 0xFF112233u : 0xFF0000FFu);
        EXPECT_TRUE(Logged("FormNavi.UpdateControl")) << "the epilogue in every case";
    }
}

// The transform command opens the transform bar and, run again, ends it.
TEST_F(EditActions, TransformCommandOpensAndEndsTheTransform) {
    TMDIChild& child = NewDocument(50, 50);
    Run(u"ActionSelectAll");
    EditTestPaint(*child.Engine()->ActiveLayer(), 0xFF808080u);
    Run(u"ActionSelectTransform");
    EXPECT_TRUE(child.transformBars.Transforming());
    Run(u"ActionSelectTransform");
    EXPECT_FALSE(child.transformBars.Transforming());
}

// The monochrome filters: a 32-bit layer becomes grey in one step; an 8-bit layer is left alone with no
// step. The retry command runs the last filter again, and before any filter nothing.
TEST_F(EditActions, MonochromeFiltersAndRetry) {
    TMDIChild& child = NewDocument(16, 16);
    CDidudLayer& layer = *child.Engine()->ActiveLayer();
    EditTestPaint(layer, 0xFFFF0000u);
    Run(u"ActionFilterRetry");
    EXPECT_EQ(child.Undo.Count(), 0) << "no filter yet";
    Run(u"ActionFilterColorMonoRGB");
    EXPECT_EQ(form->LastFilter, 8);
    EXPECT_EQ(EditTestLastLabel(child), "Filter (Mono/RGB)");
    EXPECT_EQ(layer.image32.PixelGet(4, 4).c, 0xFF555555u) << "the mean of 255, 0 and 0";
    EditTestPaint(layer, 0xFF00FF00u);
    Run(u"ActionFilterRetry");
    EXPECT_EQ(child.Undo.Count(), 2);
    EXPECT_EQ(layer.image32.PixelGet(4, 4).c, 0xFF555555u);
    EXPECT_EQ(form->LastFilter, 8);
    Run(u"ActionFilterColorMonoY");
    EXPECT_EQ(EditTestLastLabel(child), "Filter (Mono/Y)");
    // With a selection only the selected pixels turn.
    EditTestPaint(layer, 0xFFFF0000u);
    EditTestSelectSquare(*child.Engine());
    Run(u"ActionFilterColorMonoRGB");
    EXPECT_EQ(layer.image32.PixelGet(10, 10).c, 0xFF555555u);
    EXPECT_EQ(layer.image32.PixelGet(2, 2).c, 0xFFFF0000u) << "outside the selection";
    TMDIChild& grey = NewDocument(16, 16, kLayer8);
    Run(u"ActionFilterColorMonoY");
    EXPECT_EQ(grey.Undo.Count(), 0);
}

// The dialog filters store their kind and hand their argument to their dialog; retry runs the same dialog
// again without changing the kind.
TEST_F(EditActions, DialogFiltersAndTheirRetry) {
    struct Case {
        const char16_t* action;
        int kind;
        const char* call;
    };
    const Case cases[] = {
        {u"ActionFilterColorLevel", 1, "FormFilterLevel.Execute -1"},
        {u"ActionFilterColorHSV", 5, "FormFilterHSV.Execute 0"},
        {u"ActionFilterBlurGauss", 10, "FormFilterGauss.Execute 0"},
        {u"ActionFilterDrawUni", 17, "FormFilterUni.Execute 0"},
    };
    NewDocument(16, 16);
    for (const Case& c : cases) {
        log.clear();
        Run(c.action);
        EXPECT_EQ(form->LastFilter, c.kind);
        EXPECT_EQ(log.front(), c.call);
        log.clear();
        Run(u"ActionFilterRetry");
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.call);
        EXPECT_FALSE(Logged("FormNavi.UpdateControl")) << "the retry has no epilogue";
    }
}

// Select All leaves no tile, only wholly selected cells: the Edit menu still offers Cut and Crop, the
// Select menu its selection commands, and Cut and Crop act on the whole canvas.
TEST_F(EditActions, SelectAllOffersCutCropAndTheSelectionCommands) {
    TMDIChild& child = NewDocument(300, 200);
    CDidudEngine& doc = *child.Engine();
    doc.ActiveLayer()->image32.Fill(Bpp32(0xFF204080u));
    doc.UpdateCopy();
    Run(u"ActionSelectAll");
    ASSERT_FALSE(doc.ActiveSelect()->mask.HasAnyTile());
    form->EditItemClick();
    form->SelectItemClick();
    for (const char16_t* item : {u"EditCutItem", u"EditCropItem", u"SelectClearItem", u"SelectInverseItem"})
        EXPECT_TRUE(form->MenuItem(item)->Enabled()) << Utf8Of(item);
    Run(u"ActionEditCut");
    ASSERT_NE(child.Undo.NextUndo(), nullptr);
    EXPECT_EQ(child.Undo.NextUndo()->label, "Cut");
    EXPECT_EQ(doc.ActiveLayer()->image32.PixelGet(150, 100).A(), 0);
    Run(u"ActionSelectAll");
    Run(u"ActionEditCrop");
    EXPECT_EQ(doc.width, 300);
    EXPECT_EQ(doc.height, 200);
    Run(u"ActionSelectClear");
    form->EditItemClick();
    EXPECT_FALSE(form->MenuItem(u"EditCutItem")->Enabled());
    EXPECT_FALSE(form->MenuItem(u"EditCropItem")->Enabled());
}

// The Edit, Select and Filter menus offer the commands that landed, as the layer and the selection allow.
TEST_F(EditActions, MenusFollowTheLayerAndTheSelection) {
    TMDIChild& child = NewDocument(40, 40);
    CDidudEngine& doc = *child.Engine();
    struct State {
        const char16_t* item;
        bool enabled;
    };
    auto expect = [this](const char* when, std::initializer_list<State> states) {
        form->EditItemClick();
        form->SelectItemClick();
        form->FilterItemClick();
        for (const State& st : states) EXPECT_EQ(form->MenuItem(st.item)->Enabled(), st.enabled) << when << " " << Utf8Of(st.item);
    };
    expect("plain", {{u"EditCutItem", false}, {u"EditCopyItem", true}, {u"EditFillItem", true},
                     {u"EditClearItem", true}, {u"SelectAllItem", true}, {u"SelectClearItem", false},
                     {u"FilterColorMonoYItem", true}, {u"FilterRetryItem", false}});
    EditTestSelectSquare(doc);
    // The layer-to-selection item runs its action from its own click: it follows that action too.
    form->Action(u"ActionSelectConvert")->SetEnabled(false);
    expect("selected", {{u"EditCutItem", true}, {u"SelectClearItem", true}, {u"SelectInverseItem", true},
                        {u"SelectConvertItem", false}});
    Run(u"ActionFilterColorMonoRGB");
    expect("after a filter", {{u"FilterRetryItem", true}});
    EXPECT_EQ(form->MenuItem(u"FilterRetryItem")->Caption(), RemoveKakko(form->Action(u"ActionFilterColorMonoRGB")->Caption()));
    doc.ActiveLayer()->locked = true;
    expect("locked", {{u"EditCutItem", false}, {u"EditFillItem", false}, {u"FilterColorMonoYItem", false},
                      {u"FilterRetryItem", false}, {u"EditCopyItem", true}});
    NewDocument(40, 40, kLayerVector);
    expect("empty vector layer", {{u"EditCutItem", false}, {u"EditCopyItem", false}, {u"EditClearItem", false},
                                  {u"EditFillItem", false}, {u"FilterColorMonoYItem", false}});
}

TEST(RemoveKakko, OnlyAnAcceleratorGroupGoes) {
    struct Case {
        std::u16string in, out;
    };
    const Case cases[] = {{u"トーンカーブ(&V)...", u"トーンカーブ..."}, {u"レベル補正(&L)...", u"レベル補正..."},
                          {u"Tone Curve...", u"Tone Curve..."},        {u"a(bc)d", u"ad"},
                          {u"a(b)c", u"a(b)c"},                       {u"a)(&X)", u"a)(&X)"},
                          {u"(&X", u"(&X"}};
    for (const Case& c : cases) EXPECT_EQ(RemoveKakko(c.in), c.out) << Utf8Of(c.in);
}

}  // namespace
}  // namespace vuvo::main_test
