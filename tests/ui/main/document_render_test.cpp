// Flattening the document through the rasterize options: the whole canvas or the selection's bounds, the
// two depths, the fitted size, and the three commands that use the flat image.
#include <gtest/gtest.h>

#include "core/bridge/clipboard.h"
#include "tests/ui/main/document_fixture.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/testing/driver.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/main/commands/command_facts.h"
#include "ui/main/commands/command_rules.h"
#include "ui/main/document/document_render.h"
#include "ui/main/window_table.h"

namespace vuvo::main_test {
namespace {

class DocumentRender : public DocumentCommandTest {
protected:
    void SetUp() override {
        DocumentCommandTest::SetUp();
        OpenFrame();
    }
    // The form name is what the lookup goes by. A test that calls SetName(u"") takes this fake
    // out, and RenderBase then flattens nothing unless another form of that name exists.
    FakeRasterizeDialog dialog{u"FormRasterizeOption"};
};

TEST_F(DocumentRender, FlattensTheCanvasOrTheSelectionAtEitherDepth) {
    struct Case {
        const char* name;
        // Index 0 leads to kRender32 and fills image32; index 1 leads to kRender8 and fills
        // image8.
        int bpp;         // dialog's depth index
        bool selection;  // two separate selected squares
        // The selected squares span x 50 to 90 and 140 to 180, so their common bounds are 180 - 50
        // = 130 wide and 70 high.
        int w, h;        // expected image
        // Result coordinates count from the corner of the bounds: (10, 10) in a selection case is
        // canvas (60, 60), the same pixel the whole canvas cases read.
        int inX, inY;    // a painted, selected pixel in the result
        // In a selection case (60, 10) is canvas (110, 60), which is painted black but lies
        // between the two squares. For the whole canvas, (250, 150) lies right of the black, which
        // ends at x 199.
        int gapX, gapY;  // an unselected pixel inside the bounds (selection cases), else a paper pixel
    };
    const Case cases[] = {
        {"whole canvas 32", 0, false, 300, 200, 60, 60, 250, 150},
        {"selection 32", 0, true, 130, 70, 10, 10, 60, 10},
        {"whole canvas 8", 1, false, 300, 200, 60, 60, 250, 150},
        {"selection 8", 1, true, 130, 70, 10, 10, 60, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument(300, 200);
        // Paper shows right of the black.
        Paint32(0, 0, 200, 200, 0xFF000000u);
        // A draft layer on top never shows in the flat image.
        int index = 0;
        CDidudLayer* draft = Doc().AddLayer32(&index, false);
        draft->draft = true;
        // Opaque green over the full canvas: if the draft were flattened too, neither the black
        // nor the paper expected below could come out.
        for (int y = 0; y < 200; ++y) draft->image32.DrawXLine(0, 299, y, Bpp32(0xFF00FF00u), 255);
        draft->OnUpdate();
        if (c.selection) {
            SelectRect(50, 50, 40, 70);
            SelectRect(140, 50, 40, 70);
        }
        // The fake outlives the loop, so each case starts from a default choice and sets just the
        // depth.
        dialog.answer = TRasterizeChoice{};
        dialog.answer.bppIndex = c.bpp;
        CImageTile32 image32;
        CImageTile8 image8;
        int dpi = 0;
        const int result = RenderBase(image32, image8, &dpi);
        EXPECT_EQ(dpi, 300);
        if (c.bpp == 0) {
            ASSERT_EQ(result, kRender32);
            ASSERT_EQ(image32.width, c.w);
            ASSERT_EQ(image32.height, c.h);
            EXPECT_EQ(image32.PixelGet(c.inX, c.inY).c, 0xFF000000u);
            EXPECT_EQ(image32.PixelGet(c.gapX, c.gapY).c, c.selection ? 0x00000000u : 0xFFFFFFFFu)
                << "unselected: transparent; erased: the paper";
            // The image of the depth that was not chosen stays empty, so a caller has to go by the
            // returned code to know which one to use.
            EXPECT_EQ(image8.width, 0);
        } else {
            ASSERT_EQ(result, kRender8);
            ASSERT_EQ(image8.width, c.w);
            ASSERT_EQ(image8.height, c.h);
            // Grey pixels hold ink density, the reverse of brightness: black is 255, and both bare
            // paper and unselected pixels are 0.
            EXPECT_EQ(image8.PixelGet(c.inX, c.inY).c, 255) << "black is full density";
            EXPECT_EQ(image8.PixelGet(c.gapX, c.gapY).c, 0);
        }
        while (form->MDIChildCount() > 0) delete form->MDIChildren(0);
    }
}

// RenderBase runs three times here, twice cancelled and once without a dialog. The fake keeps its
// requests in order, so entry 0 belongs to the grey document and entry 1 to the coloured one.
TEST_F(DocumentRender, TheDialogIsPreparedFromTheDocumentAndOnlyOkFlattens) {
    NewDocument(64, 64, kLayer8);
    CImageTile32 image32;
    CImageTile8 image8;
    int dpi = 0;
    dialog.ok = false;
    EXPECT_EQ(RenderBase(image32, image8, &dpi), kRenderNone);
    EXPECT_EQ(dpi, 300) << "the resolution is written before the dialog opens";
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].bppIndex, 1) << "a grey document preselects 8 bits";
    EXPECT_FALSE(dialog.requests[0].halftoneEnabled);
    EXPECT_FALSE(dialog.requests[0].colorEnabled);
    // The layer colour and the painted 32-bit layer are both in place before the second request,
    // which therefore reflects the two together.
    Doc().LayerAt(0)->color = Bpp32(0xFFFF0000u);
    int index = 0;
    Doc().AddLayer32(&index, false);
    Paint32(0, 0, 8, 8, 0xFF00FF00u);
    EXPECT_EQ(RenderBase(image32, image8, &dpi), kRenderNone);
    ASSERT_EQ(dialog.requests.size(), 2u);
    EXPECT_EQ(dialog.requests[1].bppIndex, 0) << "colour in use preselects 32 bits";
    EXPECT_TRUE(dialog.requests[1].colorEnabled);
    // The event list has not been cleared in between, so this covers both cancelled calls.
    EXPECT_EQ(progress.events.size(), 0u) << "nothing runs after Cancel";
    dialog.SetName(u"");
    EXPECT_EQ(RenderBase(image32, image8, &dpi), kRenderNone) << "no dialog, no flattening";
}

// The flat image is scaled by the smaller of the two ratios between box and image, up as well as
// down. For 400 x 200 in 512 x 512 the ratios are 1.28 and 2.56, giving 512 x 256; in 100 x 1000
// they are 0.25 and 5, giving 100 x 50.
TEST_F(DocumentRender, TheFitKeepsTheAspectInsideTheBox) {
    struct Case {
        // The box travels as the text typed into the dialog, so the conversion to numbers, and the
        // fallback when it fails, are part of what is tested.
        const char16_t* w;
        const char16_t* h;
        int outW, outH;
    };
    const Case cases[] = {
        {u"512", u"512", 512, 256},
        {u"100", u"1000", 100, 50},
        {u"0", u"0", 1, 1},       // the box is at least one pixel and so is each side
        {u"abc", u"512", 400, 200},  // not a number: the flat size stays
    };
    NewDocument(400, 200);
    // One flat colour over the whole canvas lets the corner pixel be compared exactly after
    // scaling.
    Paint32(0, 0, 400, 200, 0xFF102030u);
    for (const Case& c : cases) {
        dialog.answer = TRasterizeChoice{};
        dialog.answer.resize = true;
        dialog.answer.width = c.w;
        dialog.answer.height = c.h;
        CImageTile32 image32;
        CImageTile8 image8;
        int dpi = 0;
        // Text that is no number does not stop the flattening: the "abc" case also returns
        // kRender32, and just the resize is dropped.
        ASSERT_EQ(RenderBase(image32, image8, &dpi), kRender32);
        EXPECT_EQ(image32.width, c.outW) << unicode_to_utf8(c.w);
        EXPECT_EQ(image32.height, c.outH) << unicode_to_utf8(c.w);
        EXPECT_EQ(image32.PixelGet(0, 0).c, 0xFF102030u);
    }
    // Fit size 512 x 512 on a 2000 x 1000 flat image: 512 x 256.
    NewDocument(2000, 1000);
    // The answer of the last loop case is still set with resize on, so replacing the two box texts
    // is enough.
    dialog.answer.width = u"512";
    dialog.answer.height = u"512";
    CImageTile32 image32;
    CImageTile8 image8;
    int dpi = 0;
    ASSERT_EQ(RenderBase(image32, image8, &dpi), kRender32);
    EXPECT_EQ(image32.width, 512);
    EXPECT_EQ(image32.height, 256);
}

TEST_F(DocumentRender, CombineReplacesEveryLayerAsOneUndoStep) {
    TMDIChild& child = NewDocument(200, 100);
    Paint32(0, 0, 200, 100, 0xFF0000FFu);
    int index = 0;
    Doc().AddLayer32(&index, false);
    Paint32(20, 20, 10, 10, 0xFFFF0000u);
    // The third layer is left unpainted and counts for the number of layers alone; the colours
    // checked below come from the two 32-bit layers.
    Doc().AddLayer8(&index, false);
    ASSERT_EQ(Doc().layers.count, 3);
    SelectRect(10, 10, 50, 30);
    form->system.antsShown = true;
    form->Action(u"ActionEditLayerMerge")->OnExecute(nullptr);
    ASSERT_EQ(Doc().layers.count, 1);
    EXPECT_EQ(Doc().LayerAt(0)->type, kLayer32);
    EXPECT_EQ(Doc().width, 50) << "a selection crops the document to its bounds";
    EXPECT_EQ(Doc().height, 30);
    // The result starts at canvas (10, 10), so (15, 15) is canvas (25, 25), inside the red square
    // that covers 20 to 29 both ways. Blue here would mean a wrong offset or a wrong layer order.
    EXPECT_EQ(Doc().LayerAt(0)->image32.PixelGet(15, 15).c, 0xFFFF0000u);
    EXPECT_EQ(Doc().Dpi(), 300);
    // Merging and cropping share one record, so the single PopUndo below has to bring back both
    // the three layers and the width of 200.
    EXPECT_EQ(History().Count(), 1);
    EXPECT_EQ(LastLabel(), "Combine Layers");
    EXPECT_TRUE(form->system.antsShown) << "the ants come back";
    EXPECT_TRUE(Doc().edited);
    ASSERT_TRUE(History().PopUndo(Doc()));
    EXPECT_EQ(Doc().layers.count, 3);
    EXPECT_EQ(Doc().width, 200);
    dialog.ok = false;
    EditLayerCombine();
    EXPECT_EQ(Doc().layers.count, 3) << "Cancel changes nothing";
    // A newly pushed step would discard the redo entry left by the undo above, so its survival
    // shows that the cancelled call recorded nothing.
    EXPECT_TRUE(child.Undo.CanRedo()) << "and pushes nothing";
}

TEST_F(DocumentRender, NewDocumentAndClipboardTakeTheFlatImage) {
    NewDocument(120, 80);
    Paint32(0, 0, 120, 80, 0xFF336699u);
    TMDIChild* first = ActiveChild();
    dialog.answer = TRasterizeChoice{};
    form->Action(u"ActionFileRasterizeNew")->OnExecute(nullptr);
    TMDIChild* made = ActiveChild();
    ASSERT_NE(made, first);
    EXPECT_EQ(made->Engine()->width, 120);
    EXPECT_EQ(made->Engine()->height, 80);
    EXPECT_EQ(made->Engine()->Dpi(), 300) << "the new document keeps the resolution";
    EXPECT_EQ(made->Engine()->LayerAt(0)->image32.PixelGet(5, 5).c, 0xFF336699u);
    // The new document is the active one by now, so this command flattens that one rather than the
    // first.
    form->Action(u"ActionFileRasterizeClip")->OnExecute(nullptr);
    EXPECT_TRUE(ClipboardIsImage());
}

TEST(DocumentDialogCommands, WaitForTheRowsOfTheirDialogs) {
    // A command without a rule counts as met, so the positive checks below also hold for names
    // that FindCommandRule does not know.
    const auto met = [](const char16_t* name, const TCommandFacts& facts) {
        const CommandRule* rule = FindCommandRule(name);
        return !rule || CommandNeedsMet(*rule, facts);
    };
    TCommandFacts none;  // no row landed
    for (const char16_t* name : {u"ActionEditResample", u"ActionEditResize", u"ActionEditLayerMerge",
                                 u"ActionFileRasterizeNew", u"ActionSelectExpand", u"ActionSelectBorder",
                                 u"ActionViewGridSettings"}) {
        EXPECT_FALSE(met(name, none)) << unicode_to_utf8(name);
    }
    for (const char16_t* name : {u"ActionEditCrop", u"ActionEditRotateRight", u"ActionEditRotate180",
                                 u"ActionSelectRect", u"ActionSelectFore", u"ActionFilterDrawCloud"}) {
        EXPECT_TRUE(met(name, none)) << unicode_to_utf8(name);
    }
    TCommandFacts rasterize;
    for (int i = 0; i < kWindowCount; ++i) {
        // The landed flags run parallel to kWindowRows by index. Only the row of the rasterize
        // form is set, which ties the checks below to that one dialog.
        rasterize.landed[static_cast<size_t>(i)] = kWindowRows[i].formName == u"FormRasterizeOption";
    }
    EXPECT_TRUE(met(u"ActionEditLayerMerge", rasterize));
    EXPECT_TRUE(met(u"ActionFileRasterizeClip", rasterize));
    EXPECT_FALSE(met(u"ActionEditResize", rasterize));
}

// The program builds the rasterize and dither dialogs, so the commands asking them are there without a
// fake: the real dialog is found through its row and answers the request.
TEST_F(DocumentRender, TheRealRasterizeDialogAnswersThroughItsRow) {
    // The fake must give up its name first, or it could be found in place of the real form.
    dialog.SetName(u"");
    const WindowRow* row = nullptr;
    for (const WindowRow& r : kWindowRows) {
        if (r.formName == u"FormRasterizeOption") row = &r;
    }
    ASSERT_TRUE(row && row->make);
    // The row's factory hands back a raw pointer; the unique_ptr destroys the form when the test
    // ends.
    std::unique_ptr<TForm> real(row->make(Application));
    NewDocument(120, 80);
    Paint32(0, 0, 120, 80, 0xFF336699u);
    int index = 0;
    Doc().AddLayer32(&index, false);
    // The facts are gathered from the live frame, so the document and its second layer have to
    // exist before this call.
    const TCommandFacts facts = GatherCommandFacts(*form);
    for (const char16_t* name : {u"ActionEditLayerMerge", u"ActionFileRasterizeNew", u"ActionFileRasterizeClip"}) {
        EXPECT_TRUE(CommandEnabled(name, facts)) << unicode_to_utf8(name);
    }
    auto& options = dynamic_cast<TFormRasterizeOption&>(*real);
    // The options are filled in before the dialog is shown and have to survive its opening. A 60 x
    // 60 box on 120 x 80 gives ratios of 0.5 and 0.75, hence 60 x 40.
    options.CheckBoxResize->SetChecked(true);
    options.EditWidth->SetText(u"60");
    options.EditHeight->SetText(u"60");
    driver::Session session;
    // The handler has to be registered before Execute, because the dialog opens and is answered
    // inside that call.
    driver::ExpectModal(u"FormRasterizeOption", [](TForm& f) {
        auto& shown = static_cast<TFormRasterizeOption&>(f);
        EXPECT_TRUE(shown.ComboBoxBpp->Enabled());
        EXPECT_EQ(shown.ComboBoxBpp->ItemIndex(), 0) << "a colour document preselects 32 bits";
        driver::Click(*shown.BitBtnOk);
    });
    TMDIChild* first = ActiveChild();
    form->Action(u"ActionFileRasterizeNew")->Execute();
    TMDIChild* made = ActiveChild();
    ASSERT_NE(made, first);
    EXPECT_EQ(made->Engine()->width, 60) << "the fit box of the dialog";
    EXPECT_EQ(made->Engine()->height, 40);
}

}  // namespace
}  // namespace vuvo::main_test
