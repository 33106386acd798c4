// Resampling, changing the canvas size and cropping through the real main window: the enlargement
// question, the undo step each case pushes, the refused resolution, the anchors and the crop's guard.
#include <gtest/gtest.h>

#include "engine/services/vector_services.h"
#include "engine/settings/system.h"
#include "engine/text/engine_strings.h"
#include "engine/undo/undo.h"
#include "engine/working/edit_lock.h"
#include "tests/ui/main/document_fixture.h"
#include "toolkit/action.h"
#include "toolkit/combobox.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/main/document/document_common.h"
#include "ui/main/document/document_resize.h"

namespace vuvo::main_test {
namespace {

// Opens the main frame and stands in for the dialogs these commands ask: the resolution and canvas
// size forms with scripted answers, and a dither form that logs its calls. Tests of the real
// dither form first take the fake's name away.
class DocumentResize : public DocumentCommandTest {
protected:
    void SetUp() override {
        DocumentCommandTest::SetUp();
        OpenFrame();
    }
    FakeResoDialog reso{u"FormCanvasReso"};
    FakeSizeDialog size{u"FormCanvasSize"};
    FakeDither dither;
};

// Each case runs the command on a fresh 100 x 100 document at 300 dpi and compares the size,
// resolution, undo label and number of message boxes with its row.
TEST_F(DocumentResize, ResampleAsksBeforeGrowingAndRecordsWhatChanged) {
    struct Case {
        const char* name;
        double w, h;
        const char16_t* dpi;
        // Scripted only when asks is set; the other rows carry a value that is not used.
        MessageResult answer;  // to the enlargement question, when asked
        bool asks;
        int outW, outH, outDpi;
        // The label also decides the expected history count: one step when it has text, none when
        // it is empty.
        const char* label;  // the one step pushed; empty: none
        bool refused;       // the resolution was refused with a message
    };
    // The question depends on the pixel count, not on the sides: 101 x 100 is 10100 against 10000
    // and asks, while 200 x 50 is 10000 again and does not, though it is wider. Sizes are rounded,
    // so 50.5 x 49.4 becomes 51 x 49. A refused resolution stops the command before the question,
    // even for 120 x 100.
    const Case cases[] = {
        {"one column more asks", 101, 100, u"300", MessageResult::Ok, true, 101, 100, 300, "Resolution", false},
        {"same pixel count does not ask", 200, 50, u"300", MessageResult::Ok, false, 200, 50, 300, "Resolution", false},
        {"smaller does not ask", 50.5, 49.4, u"300", MessageResult::Ok, false, 51, 49, 300, "Resolution", false},
        {"declined keeps the size, takes the dpi", 150, 150, u"600", MessageResult::Cancel, true, 100, 100, 600, "dpi",
         false},
        {"only the dpi", 100, 100, u" 350 ", MessageResult::Ok, false, 100, 100, 350, "dpi", false},
        {"nothing changed", 100, 100, u"300", MessageResult::Ok, false, 100, 100, 300, "", false},
        {"clamped to the canvas bounds", 0.2, 40000, u"300", MessageResult::Cancel, true, 100, 100, 300, "", false},
        {"dpi not a number", 120, 100, u"abc", MessageResult::Ok, false, 100, 100, 300, "", true},
        {"dpi zero", 120, 100, u"0", MessageResult::Ok, false, 100, 100, 300, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument(100, 100);
        // Cleared so that the refused cases can show that the command itself leaves the flag
        // alone.
        Doc().edited = false;
        // The list of shown boxes grows over all cases, so this count marks where the boxes of the
        // current one begin.
        const size_t shown = dialogs.Shown().size();
        dither.calls.clear();
        reso.answer = TResampleChoice{c.w, c.h, c.dpi};
        if (c.asks) dialogs.ScriptAnswer(c.answer);
        form->Action(u"ActionEditResample")->OnExecute(nullptr);
        EXPECT_EQ(Doc().width, c.outW);
        EXPECT_EQ(Doc().height, c.outH);
        EXPECT_EQ(Doc().Dpi(), c.outDpi);
        EXPECT_EQ(History().Count(), *c.label ? 1 : 0);
        EXPECT_EQ(LastLabel(), c.label);
        const size_t boxes = (c.asks ? 1u : 0u) + (c.refused ? 1u : 0u);
        // Must hold before the indexing below, which reads the entry at the old count.
        ASSERT_EQ(dialogs.Shown().size(), shown + boxes);
        if (c.asks) {
            SetSLocale(kLanguageJapanese);
            EXPECT_NE(dialogs.Shown()[shown].text.find(S(37) + u"\n\n"), std::u16string::npos);
            EXPECT_NE(dialogs.Shown()[shown].text.find(u" px * "), std::u16string::npos);
        }
        if (c.refused) {
            EXPECT_EQ(dialogs.Shown().back().text, DocumentStr(kDocumentDpiNotNumber));
            EXPECT_FALSE(Doc().edited) << "a refused resolution leaves the document as it was";
            EXPECT_TRUE(dither.calls.empty());
        } else {
            // An accepted dialog marks the document as edited and updates the dither once, even
            // when the size stays, the enlargement is declined or no undo step is pushed.
            EXPECT_TRUE(Doc().edited);
            EXPECT_EQ(dither.calls, std::vector<bool>{false});
        }
        while (form->MDIChildCount() > 0) delete form->MDIChildren(0);
    }
    ASSERT_FALSE(reso.requests.empty());
    // The first request was made before any resample, so it shows the document's own size and
    // resolution being offered as the starting values.
    EXPECT_EQ(reso.requests[0].width, 100);
    EXPECT_EQ(reso.requests[0].dpi, 300);
    EXPECT_EQ(reso.requests[0].caption, S(7));
}

// The program's own dither dialog, found through its row: after a resample the screen follows the new
// resolution (the halftone style), is rebuilt for the other styles, and a refused resolution leaves it.
TEST_F(DocumentResize, ResampleBringsTheRealDitherScreenUpToDate) {
    // Without its name the fake no longer stands before the real form built on the next line.
    dither.SetName(u"");
    TFormDither real(Application);
    CDither& screen = form->system.dither;
    struct Case {
        const char* name;
        int style;
        const char16_t* dpi;
        int screenDpi;
        TDither type;
    };
    // The cases depend on their order, because the screen belongs to the frame and outlives each
    // document. The second brings 350 back to 300, and the refused one expects style 3 from the
    // case before it although the combo box already says 0.
    const Case cases[] = {
        {"halftone at the new resolution", 0, u"350", 350, kDitherHalftone},
        {"the same resolution", 0, u"300", 300, kDitherHalftone},
        {"another style is rebuilt", 3, u"300", 300, static_cast<TDither>(3)},
        {"refused: the screen stays", 0, u"abc", 300, static_cast<TDither>(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument(100, 100);
        real.ComboBoxStyle->SetItemIndex(c.style);
        reso.answer = TResampleChoice{100, 100, c.dpi};
        EditResample();
        EXPECT_EQ(screen.Dpi(), c.screenDpi);
        EXPECT_EQ(screen.Type(), c.type);
        while (form->MDIChildCount() > 0) delete form->MDIChildren(0);
    }
}

TEST_F(DocumentResize, UndoOfAResampleBringsSizeAndResolutionBack) {
    NewDocument(100, 80);
    Paint32(10, 10, 20, 20, 0xFF112233u);
    // Both sides are halved, so the painted square at 10 to 29 shrinks to 5 to 14 and still covers
    // the pixel (10, 10) read below.
    reso.answer = TResampleChoice{50, 40, u"150"};
    EditResample();
    EXPECT_EQ(Doc().width, 50);
    EXPECT_EQ(Doc().Dpi(), 150);
    EXPECT_EQ(Doc().LayerAt(0)->image32.PixelGet(10, 10).c, 0xFF112233u) << "the content is scaled with it";
    // One step holds both size and resolution, so a single undo has to restore the two together.
    ASSERT_TRUE(History().PopUndo(Doc()));
    EXPECT_EQ(Doc().width, 100);
    EXPECT_EQ(Doc().height, 80);
    EXPECT_EQ(Doc().Dpi(), 300);
    reso.ok = false;
    EditResample();
    EXPECT_TRUE(History().CanRedo()) << "Cancel pushes nothing";
}

TEST_F(DocumentResize, ANewResolutionWithAMissingFontRecordsTheWholeDocument) {
    // Declared before the scope object that receives its address, so it is destroyed after it.
    HeadlessVectorServices plain;
    const ScopedVectorServices scoped(&plain);
    NewDocument(100, 100, kLayerVector);
    auto* text = dynamic_cast<CPlainVectorObject*>(Doc().AddVector(Doc().LayerAt(0), 0));
    ASSERT_NE(text, nullptr);
    text->kind = kVectorImageText;
    // A face name that is not expected to be installed; the LackFont check confirms the
    // precondition before the resample runs.
    text->fontName = u"No Such Face 7f3a";
    EXPECT_TRUE(LackFont(Doc()));
    // The size stays the same, so the resolution alone causes the step.
    reso.answer = TResampleChoice{100, 100, u"72"};
    EditResample();
    EXPECT_EQ(Doc().Dpi(), 72);
    ASSERT_EQ(History().Count(), 1);
    // The asterisk tells this whole-document record from the plain "dpi" step pushed when no font
    // is missing.
    EXPECT_EQ(LastLabel(), "dpi*");
    EXPECT_EQ(History().NextUndo()->type, kUndoCore);
    ASSERT_TRUE(History().PopUndo(Doc()));
    EXPECT_EQ(Doc().Dpi(), 300);
}

// Anchors count row by row through a 3 x 3 grid: column anchor % 3, row anchor / 3. The canvas
// grows by 100, so each column or row moves the old corner by 50: anchor 2 gives (100, 0), anchor
// 4 gives (50, 50) and anchor 6 gives (0, 100).
TEST_F(DocumentResize, CanvasSizePlacesTheOldCanvasByTheAnchor) {
    struct Case {
        int anchor;
        int x, y;  // where the old top-left pixel lands
    };
    for (const Case& c : {Case{0, 0, 0}, Case{2, 100, 0}, Case{4, 50, 50}, Case{6, 0, 100}, Case{8, 100, 100}}) {
        SCOPED_TRACE(c.anchor);
        NewDocument(100, 100);
        Paint32(0, 0, 1, 1, 0xFFABCDEFu);
        size.answer = TResizeChoice{200, 200, c.anchor};
        dialogs.ScriptAnswer(MessageResult::Ok);
        form->Action(u"ActionEditResize")->OnExecute(nullptr);
        ASSERT_EQ(Doc().width, 200);
        EXPECT_EQ(LastLabel(), "Resize");
        const CDidudLayer* layer = Doc().LayerAt(0);
        // The layer's image may start away from the canvas corner, so the canvas point is turned
        // into an image point by subtracting the layer's offset.
        EXPECT_EQ(layer->image32.PixelGet(c.x - layer->ofsx, c.y - layer->ofsy).c, 0xFFABCDEFu);
        while (form->MDIChildCount() > 0) delete form->MDIChildren(0);
    }
    EXPECT_EQ(size.requests.back().caption, S(6));
}

TEST_F(DocumentResize, CanvasSizeUnchangedOrDeclinedChangesNothing) {
    NewDocument(100, 100);
    // 100.4 and 99.5 both round to 100, so the command sees no change and asks nothing.
    size.answer = TResizeChoice{100.4, 99.5, 4};
    EditResize();
    EXPECT_EQ(History().Count(), 0) << "rounded back to the same size";
    EXPECT_TRUE(dialogs.Shown().empty());
    size.answer = TResizeChoice{120, 100, 4};
    dialogs.ScriptAnswer(MessageResult::Cancel);
    EditResize();
    EXPECT_EQ(Doc().width, 100);
    EXPECT_EQ(History().Count(), 0);
    size.answer = TResizeChoice{60, 100, 4};
    EditResize();
    EXPECT_EQ(Doc().width, 60) << "shrinking asks nothing";
    // The one box is the declined enlargement from before; neither the unchanged size nor the
    // shrinking added another.
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

TEST_F(DocumentResize, CropTakesTheSelectionsBoundsAndRefusesWithoutOne) {
    NewDocument(200, 150);
    Doc().edited = false;
    form->Action(u"ActionEditCrop")->OnExecute(nullptr);
    EXPECT_EQ(History().Count(), 0) << "nothing selected: no step";
    EXPECT_FALSE(Doc().edited);
    SelectRect(10, 20, 30, 40);
    {
        // The lock lasts to the end of this block. The selection is already valid, so the lock
        // alone explains why nothing happens, and the same call succeeds once it is released.
        const CEditLock held;
        EditTrim();
        EXPECT_EQ(History().Count(), 0) << "a long operation holds the lock";
    }
    form->system.antsShown = true;
    EditTrim();
    EXPECT_EQ(Doc().width, 30);
    EXPECT_EQ(Doc().height, 40);
    EXPECT_EQ(LastLabel(), "Trimming");
    EXPECT_TRUE(Doc().edited);
    EXPECT_TRUE(form->system.antsShown);
    EXPECT_EQ(progress.events.front(), "begin");
    EXPECT_EQ(progress.events.back(), "end");
    ASSERT_TRUE(History().PopUndo(Doc()));
    EXPECT_EQ(Doc().width, 200);
}

}  // namespace
}  // namespace vuvo::main_test
