// The frame every filter dialog stands on, shown through the hue/saturation/value dialog: the entry function
// by layer kind with OK and Cancel, the apply area against the undo record, the preview that never touches
// the layer nor accumulates, the locks a shortcut can slip past, and the retry command.
#include <gtest/gtest.h>

#include "engine/working/edit_lock.h"
#include "tests/ui/dialogs/filters/filter_fixture.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "ui/dialogs/filters/hsv_form.h"
#include "ui/main/windows.h"

namespace vuvo::filter_test {
namespace {

// The tests drive one dialog, hue/saturation/value, through a scripted session and judge the
// outcome from outside: the layer's pixel sum, the number of undo records and whether a preview is
// still running. Most scripts come from TurnHue, which checks for a neutral opening and a running
// preview, turns the hue half round and presses a button. The session and its script must exist
// before the dialog is opened, by Execute or by a menu action. Loops that need a clean history
// close their document at the end of each pass.
class FilterFrame : public FilterDialogTest {
protected:
    // Paints the active layer's square (x, y, w, h) in its kind: a colour, or a density.
    void PaintLayer(int x, int y, int w, int h) {
        // The image is chosen by the layer's type. Vector and folder layers match no branch and
        // stay unpainted, and LayerSum gives 0 for them, so for those kinds the undo count carries
        // the test.
        CDidudLayer& l = Layer();
        for (int j = y; j < y + h; ++j) {
            if (l.type == kLayer32) l.image32.DrawXLine(x, x + w - 1, j, Bpp32(0xFF3366CCu), 255);
            if (l.type == kLayer8) l.image8.DrawXLine(x, x + w - 1, j, Bpp8(200), 255);
            if (l.type == kLayer1) l.image1.DrawXLine(x, x + w - 1, j, Bpp1(1), 255);
        }
        // Drawing straight into the tiles is followed by the layer's update and the document's, so
        // that a dialog opened next works from the new pixels.
        l.OnUpdate();
        Doc().UpdateCopy();
    }
    // The script of a user who turns the hue half round, then presses OK or Cancel.
    std::function<void(TForm&)> TurnHue(bool ok) {
        // The flag is captured by value because the script runs later, inside Execute, when
        // TurnHue has long returned. The cast below it holds only for scripts registered under
        // FormFilterHSV.
        return [this, ok](TForm& f) {
            auto& hsv = static_cast<TFormFilterHSV&>(f);
            EXPECT_EQ(hsv.TrackBarH->Position(), 180) << "every opening starts neutral";
            EXPECT_TRUE(Previewing());
            // The slider's middle, 180, is no turn; 0 is a half turn, which changes the blue used
            // in these tests clearly.
            hsv.TrackBarH->SetPosition(0);
            driver::Click(ok ? static_cast<TControl&>(*hsv.BitBtnOk) : *hsv.BitBtnCancel);
        };
    }
};

// Only a 32-bit layer confirmed with OK changes. The script expects a running preview for the
// other kinds as well, so they too go through the whole path of showing and closing the dialog.
TEST_F(FilterFrame, EntryByLayerKindWithOkAndCancel) {
    struct Case {
        int32_t type;
        bool ok;
        bool changes;
    };
    const Case cases[] = {
        {kLayer32, true, true},      {kLayer32, false, false}, {kLayer8, true, false},
        {kLayer1, true, false},      {kLayerVector, true, false}, {kLayerFolder, true, false},
    };
    Make<TFormFilterHSV>();
    NewDocument(256, 256);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.ok ? " OK" : " Cancel"));
        // One document serves all cases, each adding its own layer on top. The record count is
        // therefore read afresh after the layer is in place and compared by difference.
        AddLayer(c.type);
        PaintLayer(10, 10, 100, 60);
        const uint64_t before = LayerSum();
        const int records = History().Count();
        driver::Session session;
        driver::ExpectModal(u"FormFilterHSV", TurnHue(c.ok));
        // Finds the dialog by name in the window table, where Make has bound it, and calls it
        // through the interface as the application's own code can.
        Windows().Get<IFilterDialog>(u"FormFilterHSV")->Execute(0);
        EXPECT_EQ(History().Count(), records + (c.changes ? 1 : 0));
        if (c.changes) {
            EXPECT_EQ(LastLabel(), "Filter (HSV)");
        }
        EXPECT_EQ(LayerSum() != before, c.changes);
        EXPECT_FALSE(Previewing()) << "the preview ends on OK and on Cancel";
        EXPECT_FALSE(ActiveChild()->View.filter->work32.HasAnyTile()) << "and frees its copy";
    }
}

TEST_F(FilterFrame, NoDocumentShowsNothingAndRetryDoesNothing) {
    Make<TFormFilterHSV>();
    OpenFrame();
    driver::Session session;  // a dialog opening without a script fails the test
    Windows().Get<IFilterDialog>(u"FormFilterHSV")->Execute(0);
    // 5 is the number the hue dialog leaves in LastFilter, as the retry test shows. The dialog is
    // also built, so the retry has a real target and only the lack of a document holds it back.
    form->LastFilter = 5;
    RunAction(u"ActionFilterRetry");
    EXPECT_EQ(ActiveChild(), nullptr);
}

TEST_F(FilterFrame, ApplyAreaIsTheUndoRecordsAreaWithSelectionAndOffset) {
    struct Case {
        bool select;
        int ofsx, ofsy;
        NRECT record;
    };
    // The record is in layer coordinates. The selection covers canvas 266 to 365 and its record is
    // widened to 256 to 383; with the layer offset by (100, 50) the corner becomes 256 - 100 = 156
    // and 256 - 50 = 206. Without a selection the record is the whole layer, whatever the offset.
    const Case cases[] = {
        {false, 0, 0, {0, 0, 512, 512}},
        {false, 100, 50, {0, 0, 512, 512}},
        {true, 0, 0, {256, 256, 128, 128}},
        {true, 100, 50, {156, 206, 128, 128}},
    };
    Make<TFormFilterHSV>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.select << " " << c.ofsx << "," << c.ofsy);
        NewDocument(512, 512);
        Layer().ofsx = c.ofsx;
        Layer().ofsy = c.ofsy;
        Paint32(0, 0, 512, 512, 0xFF3366CCu);
        if (c.select) SelectRect(256 + 10, 256 + 10, 100, 100);
        // Layer pixel (20, 20) lies at canvas (120, 70) when the layer is offset, so it is outside
        // the selection in every case.
        const uint32_t original = Layer().image32.PixelGet(20, 20).c;
        driver::Session session;
        driver::ExpectModal(u"FormFilterHSV", TurnHue(true));
        Windows().Get<IFilterDialog>(u"FormFilterHSV")->Execute(0);
        // Stops the test if there is no record, since the next line reads through NextUndo.
        ASSERT_EQ(History().Count(), 1);
        const NRECT r = History().NextUndo()->rect;
        EXPECT_EQ(r, c.record);
        // Inside the selection (canvas 300, 300) the hue turned; outside, with a selection, it did not.
        EXPECT_NE(Layer().image32.PixelGet(300 - c.ofsx, 300 - c.ofsy).c, original);
        EXPECT_EQ(Layer().image32.PixelGet(20, 20).c != original, !c.select);
        main_test::CloseDocumentWindows(form.get());
    }
}

TEST_F(FilterFrame, CancelAfterPreviewsLeavesTheLayerAndPreviewsNeverAccumulate) {
    auto& hsv = Make<TFormFilterHSV>();
    for (const double zoom : {1.0, 0.25}) {
        SCOPED_TRACE(zoom);
        NewDocument(600, 400);
        ActiveChild()->Zoom(zoom);
        Paint32(0, 0, 600, 400, 0xFF3366CCu);
        const uint64_t before = LayerSum();
        // Brings the view up to date first, so the sum below describes the finished canvas and can
        // be compared with the one after Cancel.
        ActiveChild()->UpdateViewDirty();
        const uint64_t shownBefore = FilterImageSum(*ActiveChild()->View.Window());
        driver::Session session;
        driver::ExpectModal(u"FormFilterHSV", [&](TForm&) {
            // Held by reference, so each later read sees the copy as the latest preview left it.
            const CDidudViewFilter& preview = *ActiveChild()->View.filter;
            EXPECT_EQ(preview.scale, zoom) << "a zoomed-out view previews on the reduced copy";
            hsv.TrackBarH->SetPosition(0);
            const uint32_t once = preview.work32.PixelGet(10, 10).c;
            EXPECT_NE(once, 0xFF3366CCu);
            EXPECT_EQ(LayerSum(), before) << "the preview writes the work copy only";
            // Another slider away and back: a second preview from fresh pixels, not a second turn.
            hsv.TrackBarV->SetPosition(150);
            hsv.TrackBarV->SetPosition(100);
            // If previews were laid one on another, the raised value would stay in the pixel: 0xCC
            // grown by half stops at 0xFF, and setting the slider back to 100 would not bring it
            // down again.
            EXPECT_EQ(preview.work32.PixelGet(10, 10).c, once);
            EXPECT_NE(FilterImageSum(*ActiveChild()->View.Window()), shownBefore) << "the canvas shows the preview";
            driver::Click(*hsv.BitBtnCancel);
        });
        hsv.Execute(0);
        EXPECT_EQ(FilterImageSum(*ActiveChild()->View.Window()), shownBefore) << "and the layer again after Cancel";
        EXPECT_EQ(LayerSum(), before);
        EXPECT_EQ(History().Count(), 0);
        main_test::CloseDocumentWindows(form.get());
    }
}

// The script leaves the sliders neutral and only presses OK. The undo step depends on the button,
// not on whether any pixel changed.
TEST_F(FilterFrame, OkWithoutAChangeStillRecordsOneStep) {
    auto& hsv = Make<TFormFilterHSV>();
    NewDocument(128, 128);
    Paint32(0, 0, 128, 128, 0xFF3366CCu);
    driver::Session session;
    driver::ExpectModal(u"FormFilterHSV", [&](TForm&) { driver::Click(*hsv.BitBtnOk); });
    hsv.Execute(0);
    EXPECT_EQ(History().Count(), 1);
    EXPECT_EQ(LastLabel(), "Filter (HSV)");
}

TEST_F(FilterFrame, ALockedLayerOrTheEditLockReachedByTheShortcutChangesNothing) {
    Make<TFormFilterHSV>();
    for (const bool editLock : {false, true}) {
        SCOPED_TRACE(editLock ? "edit lock" : "locked layer");
        NewDocument(128, 128);
        Paint32(0, 0, 128, 128, 0xFF3366CCu);
        const uint64_t before = LayerSum();
        if (editLock) {
            // This lock is global, not part of the document, so it must be released again before
            // the next pass.
            SetEventLocked(true);
        } else {
            Layer().locked = true;
        }
        driver::Session session;
        driver::ExpectModal(u"FormFilterHSV", TurnHue(true));
        // RunAction calls the handler without looking at whether the action is enabled, so the
        // lock has to be respected further in. The script turns the hue and presses OK as usual,
        // and still nothing may reach the layer.
        RunAction(u"ActionFilterColorHSV");
        // Released in both passes, before the document is closed; releasing it when only the layer
        // was locked does no harm.
        SetEventLocked(false);
        EXPECT_EQ(History().Count(), 0);
        EXPECT_EQ(LayerSum(), before);
        EXPECT_FALSE(Previewing());
        main_test::CloseDocumentWindows(form.get());
    }
}

// These commands run without a session or script. The refusal has to come from the command itself,
// for both commands and both kinds of lock.
TEST_F(FilterFrame, TheMonochromeCommandsHoldToTheLocksToo) {
    for (const char16_t* action : {u"ActionFilterColorMonoY", u"ActionFilterColorMonoRGB"}) {
        for (const bool editLock : {false, true}) {
            // A new document for each combination starts with an empty history and an unlocked
            // layer, so one pass cannot hide the result of another.
            NewDocument(64, 64);
            Paint32(0, 0, 64, 64, 0xFF3366CCu);
            const uint64_t before = LayerSum();
            if (editLock) {
                SetEventLocked(true);
            } else {
                Layer().locked = true;
            }
            RunAction(action);
            SetEventLocked(false);
            EXPECT_EQ(History().Count(), 0) << (editLock ? "edit lock" : "locked layer");
            EXPECT_EQ(LayerSum(), before);
            main_test::CloseDocumentWindows(form.get());
        }
    }
}

TEST_F(FilterFrame, RetryOpensTheLastDialogAgainAndTheItemFollowsIt) {
    Make<TFormFilterHSV>();
    NewDocument(128, 128);
    Paint32(0, 0, 128, 128, 0xFF3366CCu);
    driver::Session session;
    driver::ExpectModal(u"FormFilterHSV", TurnHue(true));
    RunAction(u"ActionFilterColorHSV");
    EXPECT_EQ(form->LastFilter, 5);
    // The same script again, including its check that the hue slider stands at 180: the retry
    // repeats the dialog, not the settings last applied.
    driver::ExpectModal(u"FormFilterHSV", TurnHue(true));
    RunAction(u"ActionFilterRetry");
    // A second half turn leads back towards the first colour, so the number of records, not the
    // pixels, shows that the filter ran twice.
    EXPECT_EQ(History().Count(), 2) << "the retry reopened the dialog, reset and applied again";
    EXPECT_EQ(form->LastFilter, 5);
    // The captions and enabled states are read after this call, which brings the filter menu in
    // line with LastFilter and the active layer.
    form->FilterItemClick();
    const UnicodeString item = form->MenuItem(u"FilterColorHSVItem")->Caption();
    const UnicodeString retry = form->MenuItem(u"FilterRetryItem")->Caption();
    const size_t open = item.find(u'(');
    ASSERT_NE(open, UnicodeString::npos);
    ASSERT_EQ(item[open + 3], u')');
    // The retry caption is the filter's own without its access key, the four characters from the
    // opening to the closing bracket: "Name(&N)..." would become "Name...".
    EXPECT_EQ(retry, item.substr(0, open) + item.substr(open + 4));
    EXPECT_EQ(form->Action(u"ActionFilterRetry")->Enabled(), form->Action(u"ActionFilterColorHSV")->Enabled());
    // The retry item is off with the item of the last filter: a 1-bit layer takes no HSV.
    AddLayer(kLayer1);
    // The active layer has changed since the last call, so the menu must be refreshed again before
    // its actions are checked.
    form->FilterItemClick();
    EXPECT_FALSE(form->Action(u"ActionFilterColorHSV")->Enabled());
    EXPECT_FALSE(form->Action(u"ActionFilterRetry")->Enabled());
}

}  // namespace
}  // namespace vuvo::filter_test
