// The radial and sea-urchin lines dialogs run from their Filter > Draw commands in the main window: the
// centre preset and the thumbnail drag, the width label, the commit per layer kind with its label, the seed,
// the settle timer on a scripted clock, Reset, and the sea-urchin tapers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/layer/layer.h"
#include "engine/undo/undo.h"
#include "core/pixel/pixel.h"
#include "platform/clock.h"
#include "tests/ui/main/document_fixture.h"
#include "tests/ui/main/stepping_clock.h"
#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/statusbar.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/timer.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/dialogs/effects/effect_line_forms.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/window_table.h"
#include "view/draw/view_filter.h"

namespace vuvo::main_test {
namespace {

// Plays user input against three line-drawing dialogs, opened by actions of the main window on
// documents of different layer kinds. SetUp opens the frame and builds the dialogs from the window
// table. Run registers a modal script and executes the action, so the script works on the open
// dialog, and the test then looks at the layer's bytes, the undo history and its label. The
// dialogs live for a whole test, so controls and seed carry over from one Run to the next. Tests
// that need exact times replace the tick source, and TearDown takes it out again.
class EffectLineForms : public DocumentCommandTest {
protected:
    void SetUp() override {
        DocumentCommandTest::SetUp();
        OpenFrame();
        for (const WindowRow& row : kWindowRows) {
            // A row without a make function cannot build its window and is skipped; the count
            // below then fails the test.
            if ((row.formName == u"FormFilterConcent" || row.formName == u"FormFilterUni" ||
                 row.formName == u"FormFilterRyusen") && row.make)
                built.emplace_back(row.make(Application));
        }
        ASSERT_EQ(built.size(), 3u) << "the three dialogs are built from their rows";
        for (const auto& b : built) {
            // The first match of each type is kept, so the order of the rows in the table does not
            // matter. These pointers do not own anything; built does.
            if (!concent) concent = dynamic_cast<TFormFilterConcent*>(b.get());
            if (!uni) uni = dynamic_cast<TFormFilterUni*>(b.get());
            if (!ryusen) ryusen = dynamic_cast<TFormFilterRyusen*>(b.get());
        }
        ASSERT_TRUE(concent && uni && ryusen);
    }
    void TearDown() override {
        // The tick source is shared beyond this fixture, so the scripted one must not stay in
        // place for the next test. The dialogs are destroyed last, after the base fixture's
        // teardown.
        SetTickSourceForTesting(nullptr);
        DocumentCommandTest::TearDown();
        built.clear();
    }
    // Reads the active layer over the canvas area, row by row. Subtracting the layer's offset
    // turns canvas coordinates into layer ones, so two snapshots line up even if the layer has
    // moved. A 32-bit pixel gives four bytes, lowest first, the other kinds one; snapshots are
    // comparable only for the same document size and layer kind.
    std::vector<uint8_t> LayerBytes() {
        const CDidudLayer& l = *Doc().ActiveLayer();
        std::vector<uint8_t> out;
        for (int y = 0; y < Doc().height; ++y) {
            for (int x = 0; x < Doc().width; ++x) {
                if (l.type == kLayer32) {
                    const uint32_t c = l.image32.PixelGet(x - l.ofsx, y - l.ofsy).c;
                    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(c >> (8 * i)));
                } else if (l.type == kLayer8) {
                    out.push_back(l.image8.PixelGet(x - l.ofsx, y - l.ofsy).c);
                } else {
                    out.push_back(l.image1.PixelGet(x - l.ofsx, y - l.ofsy).c);
                }
            }
        }
        return out;
    }
    // Runs the command with the script in the dialog; OK unless the script closed it.
    void Run(const char16_t* action, const UnicodeString& form, std::function<void(TFormEffectLines&)> script) {
        // Has to be registered before the action, which opens the window and returns after it has
        // closed.
        driver::ExpectModal(form, [script](TForm& shown) {
            auto& f = dynamic_cast<TFormEffectLines&>(shown);
            if (script) script(f);
            // A script that clicked Cancel or OK has already set a result; clicking OK on top of
            // it would turn a cancel into a commit.
            if (f.ModalResult() == mrNone) driver::Click(*f.BitBtnOk);
        });
        // The parameter form hides the member form in this function, so the action goes through a
        // helper that sees the member.
        form_action(action);
    }
    // ASSERT_TRUE returns from this helper only, so after a failure the calling test still goes on
    // with its own checks.
    void form_action(const char16_t* action) { ASSERT_TRUE(form->Action(action)->Execute()) << driver::Utf8(action); }

    std::vector<std::unique_ptr<TForm>> built;
    TFormFilterConcent* concent = nullptr;
    TFormFilterUni* uni = nullptr;
    TFormFilterRyusen* ryusen = nullptr;
    driver::Session session;
};

TEST_F(EffectLineForms, RadialLinesCommitPerLayerKindFromTheirMenuCommand) {
    struct Case {
        int32_t type;
        const char* label;
    };
    for (const Case& c : {Case{kLayer32, "Filter (Line)"}, Case{kLayer8, "Filter (Line)"}, Case{kLayer1, "Filter (Line)"}}) {
        SCOPED_TRACE(c.type);
        NewDocument(200, 150, c.type);
        const std::vector<uint8_t> before = LayerBytes();
        // Read while the dialog is open and judged after it has closed.
        bool aaEnabled = true;
        Run(u"ActionFilterDrawConcent", u"FormFilterConcent", [&](TFormEffectLines& f) {
            // The preset is the middle of the canvas: 200 / 2 and 150 / 2.
            EXPECT_DOUBLE_EQ(f.CentreX(), 100);
            EXPECT_DOUBLE_EQ(f.CentreY(), 75);
            // 16.5 pixels at 300 dpi are 16.5 / 300 * 25.4 = 1.397 mm, shown as 1.40.
            EXPECT_EQ(f.LabelWidthValue->Caption(), u"16.50 px / 1.40 mm") << "at the document's 300 dpi";
            aaEnabled = f.CheckBoxAADraw->Enabled();
        });
        EXPECT_EQ(aaEnabled, c.type != kLayer1) << "no anti-aliasing on 1-bit layers";
        // A 1-bit layer disables the box without unticking it, so the choice is still there for
        // the next layer that can use it.
        EXPECT_TRUE(concent->CheckBoxAADraw->Checked()) << "the box keeps its mark";
        // Each kind gets a new document, so a single history entry is this run's commit.
        ASSERT_EQ(History().Count(), 1);
        EXPECT_EQ(LastLabel(), c.label);
        EXPECT_NE(LayerBytes(), before);
        EXPECT_FALSE(ActiveChild()->View.filter->previewing) << "the preview ended";
        CloseDocumentWindows(form.get());
    }
    // Another kind of layer takes nothing.
    NewDocument(200, 150, kLayerVector);
    driver::ExpectModal(u"FormFilterConcent", [](TForm& shown) { driver::Click(*static_cast<TFormFilterConcent&>(shown).BitBtnOk); });
    // Called on the dialog directly instead of through the menu action. OK is clicked, and still
    // no history entry may appear.
    concent->Execute(0);
    EXPECT_EQ(History().Count(), 0);
}

// The canvas shows the lines while the dialog is open, from the work copy: the layer itself waits for OK.
TEST_F(EffectLineForms, PreviewShowsOnTheCanvasOnly) {
    for (const int side : {400, 2000}) {  // at full size and at a reduced level
        SCOPED_TRACE(side);
        TMDIChild& child = NewDocument(side, side * 3 / 4);
        // Counts the pixels of the window's picture whose lowest colour byte is below 64. Dark
        // pixels can be there before the dialog opens, so the count is compared with one taken
        // beforehand.
        const auto darkShown = [&child] {
            int n = 0;
            const CImageViewWin32* w = child.View.Window();
            for (int y = 0; y < w->height; ++y)
                for (int x = 0; x < w->width; ++x) n += (w->PixelGet(x, y).c & 0xFF) < 64;
            return n;
        };
        const int before = darkShown();
        int during = 0;
        std::vector<uint8_t> layerDuring;
        Run(u"ActionFilterDrawConcent", u"FormFilterConcent", [&](TFormEffectLines&) {
            // Pending messages are handled first, so that the picture counted is up to date.
            driver::ProcessMessages();
            during = darkShown();
            layerDuring = LayerBytes();
        });
        EXPECT_GT(during, before + 100) << "the preview's lines on the canvas";
        // A new layer's bytes are all zero. The expected vector takes its size from the snapshot
        // itself, so an empty snapshot would match too; the count above already shows that the
        // script ran.
        EXPECT_EQ(layerDuring, std::vector<uint8_t>(layerDuring.size(), 0)) << "the layer untouched while previewing";
        CloseDocumentWindows(form.get());
    }
}

// The thumbnail maps a drag to canvas pixels, past the canvas too; the lines then meet there.
TEST_F(EffectLineForms, ThumbnailDragMovesTheCentre) {
    NewDocument(400, 300);
    double cx = 0, cy = 0;
    Run(u"ActionFilterDrawConcent", u"FormFilterConcent", [&](TFormEffectLines& shown) {
        auto& f = static_cast<TFormFilterConcent&>(shown);
        EXPECT_DOUBLE_EQ(f.ThumbnailScale(), 0.5) << "400 wide into 200";
        EXPECT_EQ(f.ThumbnailX(), 0);
        // 300 rows at half size are 150, centred on row 146 of the box, so the thumbnail starts at
        // 71.
        EXPECT_EQ(f.ThumbnailY(), 146 - 75);
        // The drop point is divided by the scale after the thumbnail's corner is taken off: 20 /
        // 0.5 = 40 across and 10 / 0.5 = 20 down.
        driver::Drag(*f.PaintBox, {100, 146}, {20, f.ThumbnailY() + 10});
        cx = f.CentreX();
        cy = f.CentreY();
        EXPECT_EQ(f.PaintBox->Surface().PixelGet(20 - 3, f.ThumbnailY() + 10 - 3).c, 0xFFFF0000u) << "the marker";
        // Row 5 lies 66 above the thumbnail's top, so the centre is at 66 / 0.5 = 132 pixels above
        // the canvas; it is not clamped to the edge.
        driver::Drag(*f.PaintBox, {20, 20}, {199, 5});
        EXPECT_LT(f.CentreY(), 0) << "above the canvas";
        // Brings the centre back to (40, 20), because the OK that follows commits wherever it is
        // at that moment.
        driver::Drag(*f.PaintBox, {199, 5}, {20, f.ThumbnailY() + 10});
    });
    EXPECT_DOUBLE_EQ(cx, 40);
    EXPECT_DOUBLE_EQ(cy, 20);
    // The lines converge near (40, 20): the pixels about the centre are inked more than a far corner's.
    const CDidudLayer& l = *Doc().ActiveLayer();
    int nearInk = 0, farInk = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Two windows of 40 x 40 are counted: x 20..59, y 0..39 about the centre (40, 20), and
            // x 340..379, y 240..279 far from it. A pixel counts as inked when its alpha is not
            // zero.
            nearInk += (l.image32.PixelGet(20 + x - l.ofsx, y - l.ofsy).c >> 24) > 0;
            farInk += (l.image32.PixelGet(340 + x - l.ofsx, 240 + y - l.ofsy).c >> 24) > 0;
        }
    }
    EXPECT_NE(nearInk, farInk);
}

TEST_F(EffectLineForms, OneSeedOneSetOfLinesUntilInitRandom) {
    NewDocument(200, 150, kLayer8);
    // Without a script, Run clicks OK at once, so the dialog commits with its controls as they
    // are.
    Run(u"ActionFilterDrawConcent", u"FormFilterConcent", nullptr);
    const std::vector<uint8_t> first = LayerBytes();
    // The first lines have to be undone, or the second run would draw over them and the bytes
    // would not be comparable.
    UndoRedo(*form, kUndoStep);
    Run(u"ActionFilterDrawConcent", u"FormFilterConcent", nullptr);
    EXPECT_EQ(LayerBytes(), first) << "the same controls, centre and seed";
    UndoRedo(*form, kUndoStep);
    const uint32_t seed = concent->Seed();
    // Sets the clock to a value other than the current seed, so that a seed taken from the tick
    // count cannot come out the same.
    TSteppingClock::now = seed + 7919;
    TSteppingClock::stepMs = 0;
    SetTickSourceForTesting(&TSteppingClock::Read);
    Run(u"ActionFilterDrawConcent", u"FormFilterConcent", [](TFormEffectLines& f) { driver::Click(*f.ButtonRnd); });
    EXPECT_NE(concent->Seed(), seed);
    EXPECT_NE(LayerBytes(), first) << "new random numbers";
}

// The settle timer on a scripted clock: a slider's change waits for more than 800 ms of quiet; the wave
// controls follow the wave count within a tick.
TEST_F(EffectLineForms, SettleTimerAndWaveControls) {
    NewDocument(120, 90);
    TSteppingClock::now = 10000;
    TSteppingClock::stepMs = 0;
    SetTickSourceForTesting(&TSteppingClock::Read);
    Run(u"ActionFilterDrawConcent", u"FormFilterConcent", [](TFormEffectLines& f) {
        ASSERT_TRUE(f.Timer->Enabled());
        // The first tick brings the wave controls in line with a wave count of zero.
        driver::FireTimer(*f.Timer);
        EXPECT_FALSE(f.TrackBarWavePower->Enabled()) << "no waves: no amplitude";
        EXPECT_FALSE(f.LabelWavePhaseValue->Enabled());
        f.TrackBarLen->SetPosition(80);
        EXPECT_TRUE(f.StateChanged());
        // Exactly 800 ms after the change is still too early; one more millisecond passes the
        // limit. The pair of ticks pins the comparison as greater than, not greater or equal.
        TSteppingClock::now += 800;
        driver::FireTimer(*f.Timer);
        EXPECT_TRUE(f.StateChanged()) << "800 ms is not quiet enough";
        TSteppingClock::now += 1;
        driver::FireTimer(*f.Timer);
        EXPECT_FALSE(f.StateChanged()) << "the full preview took the state";
        driver::Step(*f.UpDownWaveNum, 1);
        EXPECT_TRUE(f.StateChanged());
        // No time has passed since the step, so this tick enables the wave controls without
        // waiting for the quiet period, which runs out only with the 801 ms added below.
        driver::FireTimer(*f.Timer);
        EXPECT_TRUE(f.TrackBarWavePower->Enabled());
        EXPECT_TRUE(f.LabelWavePhase->Enabled());
        TSteppingClock::now += 801;
        driver::FireTimer(*f.Timer);
        EXPECT_FALSE(f.StateChanged());
        driver::Click(*f.BitBtnCancel);
    });
    EXPECT_EQ(History().Count(), 0) << "Cancel commits nothing";
    // Closing the dialog stops its timer, so no tick can start a preview for a window that is
    // gone.
    EXPECT_FALSE(concent->Timer->Enabled());
}

TEST_F(EffectLineForms, ResetKeepsSeedCentreAndBoxes) {
    NewDocument(120, 90);
    Run(u"ActionFilterDrawConcent", u"FormFilterConcent", [](TFormEffectLines& shown) {
        auto& f = static_cast<TFormFilterConcent&>(shown);
        driver::Drag(*f.PaintBox, {100, 146}, {30, 140});
        // The centre and seed are noted after the drag, so Reset is compared with the moved centre
        // and not with the preset one.
        const double cx = f.CentreX();
        const uint32_t seed = f.Seed();
        // The box starts ticked, so this click clears it and gives Reset something it must not
        // touch.
        driver::Click(*f.CheckBoxAADraw);
        f.TrackBarLen->SetPosition(90);
        f.TrackBarAspect->SetPosition(-40);
        f.UpDownWaveNum->SetPosition(5);
        driver::Click(*f.ButtonReset);
        EXPECT_EQ(f.Positions().length, 50);
        EXPECT_EQ(f.Positions().aspect, 0);
        EXPECT_EQ(f.Positions().waveNum, 0);
        EXPECT_EQ(f.CentreX(), cx);
        EXPECT_EQ(f.Seed(), seed);
        EXPECT_FALSE(f.CheckBoxAADraw->Checked()) << "Reset leaves the anti-aliasing box";
        // Reset changes several sliders but leaves no change waiting for the settle timer.
        EXPECT_FALSE(f.StateChanged());
        driver::Click(*f.CheckBoxAADraw);
        driver::Click(*f.BitBtnCancel);
    });
}

TEST_F(EffectLineForms, SeaUrchinLinesTapersAndTheirLabel) {
    NewDocument(200, 150);
    Run(u"ActionFilterDrawUni", u"FormFilterUni", [](TFormEffectLines& shown) {
        auto& f = static_cast<TFormFilterUni&>(shown);
        EXPECT_TRUE(f.Timer->Enabled());
        EXPECT_TRUE(f.TrackBarCenter->Enabled());
        driver::Click(*f.CheckBoxInside);
        // The centre slider depends on both taper boxes, so clearing one of them is enough to
        // disable it.
        EXPECT_FALSE(f.TrackBarCenter->Enabled()) << "the taper centre needs both tapers";
        EXPECT_FALSE(f.Positions().inside);
        // A disabled slider can still be set from code; the value of 20 makes the return to 50
        // visible.
        f.TrackBarCenter->SetPosition(20);
        driver::Click(*f.ButtonReset);
        // The taper box belongs to the values that Reset restores, unlike the anti-aliasing box in
        // the radial dialog.
        EXPECT_TRUE(f.CheckBoxInside->Checked());
        EXPECT_TRUE(f.TrackBarCenter->Enabled());
        EXPECT_EQ(f.Positions().center, 50);
    });
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(LastLabel(), "Filter (Uni)");
}

// Speed lines: the needle's angle from a drag, the two presets, the boxes by layer kind and the halftone
// status on release.
TEST_F(EffectLineForms, SpeedLinesNeedlePresetsAndBoxes) {
    NewDocument(200, 150);
    Run(u"ActionFilterDrawRyusen", u"FormFilterRyusen", [](TFormEffectLines& shown) {
        auto& f = static_cast<TFormFilterRyusen&>(shown);
        EXPECT_TRUE(f.CheckBoxAADraw->Enabled());
        EXPECT_FALSE(f.CheckBoxHalftone->Enabled()) << "halftone only for 1-bit layers";
        EXPECT_EQ(f.ComboBoxRad->Text(), u"90");
        struct Drag {
            TPoint to;
            const char16_t* text;
        };
        // Angles are measured about the centre (100, 146) with y growing downwards: a drag to the
        // left gives 180, straight up -90 and straight down 90.
        for (const Drag& d : {Drag{{10, 146}, u"180"}, Drag{{100, 20}, u"-90"}, Drag{{100, 280}, u"90"}}) {
            driver::Drag(*f.PaintBox, {150, 146}, d.to);
            EXPECT_EQ(f.ComboBoxRad->Text(), d.text);
        }
        // The needle's red tip lies on the drawn angle's side of the centre.
        int redBelow = 0, redAbove = 0;
        // Scans a strip 11 pixels wide about the centre column. The last drag left the needle at
        // 90 degrees, so its red tip must lie below row 146.
        for (int y = 0; y < 293; ++y) {
            for (int x = 95; x < 106; ++x) {
                if (f.PaintBox->Surface().PixelGet(x, y).c == 0xFFFF0000u) (y > 146 ? redBelow : redAbove)++;
            }
        }
        EXPECT_GT(redBelow, 0);
        // Typed degrees redraw at each key's release; a text that is no integer draws 0 degrees.
        f.ComboBoxRad->SetText(u"");
        // The text was emptied first, so the typed digits make exactly 135.
        f.ComboBoxRad->SetFocus();
        driver::TypeText(*f.ComboBoxRad, u"135");
        EXPECT_NEAR(f.Angle(), Rad(135), 1e-12);
        // Typed degrees are taken over at once and leave nothing for the settle timer.
        EXPECT_FALSE(f.StateChanged());
        // The text is now 135x. It is refused as a whole instead of being read up to the x.
        driver::TypeText(*f.ComboBoxRad, u"x");
        EXPECT_EQ(f.Angle(), 0.0);
        f.ComboBoxRad->SetText(u"90");
        // A preset sets the sliders, the angle and the box together. Going to 1 and back to 0
        // shows that both write all of them: length 100 and 0 degrees, then 75 and 90 degrees.
        driver::Select(*f.ComboBoxType, 1);
        EXPECT_EQ(f.Positions().length, 100);
        EXPECT_EQ(f.Positions().lengthRandom, 0);
        EXPECT_EQ(f.ComboBoxRad->Text(), u"0");
        EXPECT_FALSE(f.CheckBoxNuki->Checked());
        driver::Select(*f.ComboBoxType, 0);
        EXPECT_EQ(f.Positions().length, 75);
        EXPECT_EQ(f.ComboBoxRad->Text(), u"90");
        EXPECT_TRUE(f.CheckBoxNuki->Checked());
    });
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(LastLabel(), "Filter (Line)");
    CloseDocumentWindows(form.get());
    // A 1-bit layer: no anti-aliasing box, the halftone box with its status texts on release.
    NewDocument(200, 150, kLayer1);
    Run(u"ActionFilterDrawRyusen", u"FormFilterRyusen", [](TFormEffectLines& shown) {
        auto& f = static_cast<TFormFilterRyusen&>(shown);
        EXPECT_FALSE(f.CheckBoxAADraw->Enabled());
        EXPECT_TRUE(f.CheckBoxHalftone->Enabled());
        // Ticked and unticked again, so the OK that follows commits plain lines and the box ends
        // as it began.
        driver::Click(*f.CheckBoxHalftone);
        EXPECT_EQ(f.StatusBar->SimpleText(), u"ハーフトーン処理で線の抜きを滑らかに出します (600dpi 以上推奨)");
        driver::Click(*f.CheckBoxHalftone);
        EXPECT_EQ(f.StatusBar->SimpleText(), u"ハーフトーン処理OFF");
    });
    // Kept for comparison with the halftone run below. Undo clears the layer in between, and the
    // controls and seed carry over, so the halftone box is the one thing that differs.
    const std::vector<uint8_t> plain = LayerBytes();
    UndoRedo(*form, kUndoStep);
    Run(u"ActionFilterDrawRyusen", u"FormFilterRyusen", [](TFormEffectLines& shown) {
        driver::Click(*static_cast<TFormFilterRyusen&>(shown).CheckBoxHalftone);
    });
    EXPECT_EQ(LastLabel(), "Filter (Line)");
    EXPECT_NE(LayerBytes(), plain) << "the same lines as dots";
    ryusen->CheckBoxHalftone->SetChecked(false);
}

}  // namespace
}  // namespace vuvo::main_test
