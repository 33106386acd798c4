// The levels and tone-curve dialogs driven with the mouse on their own surface: the gamma and the midpoint
// rule, the histogram's level by layer size and its two displays, the output arrows, the master curve's
// copies and the channel list by layer kind, each previewed and applied.
#include <gtest/gtest.h>

#include "tests/ui/dialogs/filters/filter_fixture.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/types.h"
#include "ui/dialogs/filters/level_form.h"
#include "ui/dialogs/filters/tonecurve_form.h"
#include "ui/ui_helpers.h"

namespace vuvo::filter_test {
namespace {

// Checks the level and tone-curve dialogs through scripted mouse input, from the gamma's
// arithmetic up to the pixels written to the layer. A script is registered with ExpectModal first
// and runs inside the Execute that follows, closing the dialog with OK or Cancel so that Execute
// can return. While the dialog is open the checks read the preview from the view's work32 image;
// afterwards they read the layer and its history. The fixtures turn slider and curve values into
// mouse positions, and a further Execute on the same form shows what is reset between openings.
TEST(FilterLevelRules, GammaFromTheInputArrows) {
    struct Case {
        double low, middle, high, gamma;
    };
    // Over 0 .. 255 the rows follow 1 + (middle - 128) / 32 above the centre and middle / 128
    // below it: 192 gives 1 + 64 / 32 = 3, and 64 gives 0.5. One level beside the centre still
    // counts as 1.0, so 129 does not give 1.03125, while 130 gives 1.0625. With low at 100 the
    // centre is 177.5, which makes 178 neutral as well.
    const Case cases[] = {
        {0, 128, 255, 1.0},  {0, 129, 255, 1.0},  {0, 127, 255, 1.0},    {0, 192, 255, 3.0},
        {0, 64, 255, 0.5},   {0, 130, 255, 1.0625}, {100, 178, 255, 1.0}, {0, 0.0, 255, 0.0},
        {0, 255, 255, 4.96875},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FilterLevelGamma(c.low, c.middle, c.high), c.gamma)
            << c.low << " " << c.middle << " " << c.high;
    }
    // Comparing the last six characters leaves the words before the colon free to change; a text
    // shorter than six would make substr throw.
    const std::u16string text = FilterLevelGammaText(3.0);
    EXPECT_EQ(text.substr(text.size() - 6), u": 3.00");
}

class LevelDialog : public FilterDialogTest {
protected:
    // x on a slider for a value 0 .. 255 over its 256 pixels.
    static int At(const TPaintBox* box, double v) { return box->Left() + static_cast<int>(v * 256 / 255 + 0.5); }
    // The press lands on the bar (its last pixel at most); the drag may run past its end.
    void Drag(TFormFilterLevel& f, const TPaintBox* box, double from, double to) {
        const int y = box->Top() + 10;
        // The value 255 maps to offset 256, one past the end of a 256-pixel bar, so the press is
        // held at offset 255. Move and release keep the unclamped position.
        driver::MouseDown(f, mbLeft, TShiftState(), std::min(At(box, from), box->Left() + box->Width() - 1), y);
        driver::MouseMove(f, TShiftState() << ssLeft, At(box, to), y);
        driver::MouseUp(f, mbLeft, TShiftState(), At(box, to), y);
    }
    // One pixel can stand for the whole preview because the tests using this fill the layer with a
    // single colour.
    uint32_t Work() { return ActiveChild()->View.filter->work32.PixelGet(5, 5).c; }
};

TEST_F(LevelDialog, BlackPointKeepsTheMidpointCentredAndOnlyTheMidpointBendsTheGamma) {
    auto& level = Make<TFormFilterLevel>();
    NewDocument(64, 64);
    Paint32(0, 0, 64, 64, 0xFF808080u);
    // Kept outside the script so that the preview's last colour can be compared with the layer
    // after the dialog has closed.
    uint32_t previewed = 0;
    driver::Session session;
    driver::ExpectModal(u"FormFilterLevel", [&](TForm&) {
        EXPECT_EQ(Work(), 0xFF808080u) << "no preview before the first mouse action";
        EXPECT_EQ(level.EditMid->Text(), u"128");
        Drag(level, level.PaintBox1, 0, 100);
        const double black = level.Input().Pos(0);
        EXPECT_NEAR(black, 100, 1);
        // The arrow keeps its fraction while the edit box shows it cut to an integer: with black
        // at 100 the midpoint is 177.5 and the box reads 177. The gamma stays 1.0 because the
        // midpoint is still the exact centre.
        EXPECT_DOUBLE_EQ(level.Input().Pos(1), (black + 255) / 2);
        EXPECT_EQ(level.EditLow->Text(), UiNumber(static_cast<int64_t>(black)));
        EXPECT_EQ(level.EditMid->Text(), UiNumber(static_cast<int64_t>((black + 255) / 2)));
        EXPECT_DOUBLE_EQ(level.Gamma(), 1.0);
        const std::u16string gamma = level.LabelGamma->Caption();
        EXPECT_EQ(gamma.substr(gamma.size() - 6), u": 1.00");
        const uint32_t darker = Work();
        EXPECT_LT(darker & 0xFF, 0x80u) << "the drag previewed";
        // The midpoint to the right: a gamma above 1 lightens the grey again.
        Drag(level, level.PaintBox1, level.Input().Pos(1), 230);
        EXPECT_GT(level.Gamma(), 1.0);
        EXPECT_GT(Work() & 0xFF, darker & 0xFF);
        previewed = Work();
        driver::Click(*level.BitBtnOk);
    });
    level.Execute(-1);
    EXPECT_EQ(LastLabel(), "Filter (Level)");
    EXPECT_EQ(Layer().image32.PixelGet(5, 5).c, previewed) << "OK applies what the preview showed";
    // The next opening starts from 0, 128, 255 and 0, 255: OK applies the identity, one step all the same.
    const uint64_t before = LayerSum();
    driver::ExpectModal(u"FormFilterLevel", [&](TForm&) {
        // The reset midpoint is 128, not the exact centre 127.5. The gamma is 1.0 all the same,
        // since half a level lies inside the tolerance around the centre.
        EXPECT_EQ(level.Input().Pos(1), 128);
        EXPECT_EQ(level.LabelGamma->Caption(), FilterLevelGammaText(1.0));
        driver::Click(*level.BitBtnOk);
    });
    level.Execute(-1);
    EXPECT_EQ(History().Count(), 2);
    EXPECT_EQ(LayerSum(), before);
}

TEST_F(LevelDialog, OutputArrowsAreNotOrderedAndInvertTheTones) {
    auto& level = Make<TFormFilterLevel>();
    NewDocument(64, 64);
    Paint32(0, 0, 64, 64, 0xFF202020u);
    driver::Session session;
    driver::ExpectModal(u"FormFilterLevel", [&](TForm&) {
        // Order matters here: the first drag leaves both arrows at 0, and the press at 0 that
        // follows has to pick up the low one for the boxes to read 255 and 0. With the ends
        // swapped a tone v becomes about 255 - v, so 0x20 turns into roughly 0xDF, above the 0xC0
        // asked for below.
        Drag(level, level.PaintBox2, 255, 0);
        Drag(level, level.PaintBox2, 0, 255);
        EXPECT_EQ(level.EditLow2->Text(), u"255");
        EXPECT_EQ(level.EditHigh2->Text(), u"0");
        EXPECT_GT(Work() & 0xFF, 0xC0u) << "dark became light";
        driver::Click(*level.BitBtnCancel);
    });
    level.Execute(-1);
    EXPECT_EQ(History().Count(), 0);
    EXPECT_EQ(Layer().image32.PixelGet(5, 5).c, 0xFF202020u);
}

TEST_F(LevelDialog, HistogramLevelByLayerSizeAndTheTwoDisplays) {
    struct Case {
        int w, h;
        uint32_t counted;  // pixels of the image the histogram counts
    };
    // Both sides are halved together until the longer one is small enough; the rows put that limit
    // between 1500 and 1537. 4000 is halved twice to 1000, 3000 once to 1500, and 1500 is counted
    // in full. The last row shows that one long side is enough and that an odd size rounds down,
    // 1537 to 768.
    const Case cases[] = {{4000, 3000, 1000 * 750}, {3000, 3000, 1500 * 1500}, {1500, 1500, 1500 * 1500},
                          {1537, 100, 768 * 50}};
    auto& level = Make<TFormFilterLevel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        NewDocument(c.w, c.h, kLayer8);
        driver::Session session;
        driver::ExpectModal(u"FormFilterLevel", [&](TForm&) {
            EXPECT_EQ(level.Histogram(0)[0], c.counted) << "an empty 8-bit layer counts every pixel as 0";
            driver::Click(*level.BitBtnCancel);
        });
        level.Execute(-1);
        main_test::CloseDocumentWindows(form.get());
    }
    // An 8-bit layer opened with the "RGB" display: the channel histograms stay empty.
    NewDocument(200, 100, kLayer8);
    {
        driver::Session session;
        driver::ExpectModal(u"FormFilterLevel", [&](TForm&) {
            EXPECT_EQ(level.ComboBoxHist->ItemIndex(), 1);
            // All 256 entries of each channel must be zero; ASSERT stops at the first wrong one
            // instead of reporting hundreds.
            for (int i = 1; i < 4; ++i)
                for (const uint32_t n : level.Histogram(i)) ASSERT_EQ(n, 0u);
            driver::Click(*level.BitBtnCancel);
        });
        level.Execute(1);
    }
    // -1 keeps the display; a colour layer draws one black histogram or three coloured ones.
    main_test::CloseDocumentWindows(form.get());
    NewDocument(64, 64);
    Paint32(0, 0, 32, 64, 0xFFFF0000u);
    Paint32(32, 0, 32, 64, 0xFF0000FFu);
    driver::Session session;
    driver::ExpectModal(u"FormFilterLevel", [&](TForm&) {
        EXPECT_EQ(level.ComboBoxHist->ItemIndex(), 1);
        EXPECT_EQ(level.Histogram(1)[255], 32u * 64u);
        // Histogram 0 adds up red, green and blue together. A pure red or pure blue pixel has two
        // channels at 0, so 4096 pixels give 8192 counts at level 0. Histogram 1 above sees 255 in
        // the red half alone, 2048 pixels.
        EXPECT_EQ(level.Histogram(0)[0], 2u * 2 * 32 * 64) << "three counts a pixel";
        const uint64_t rgb = FilterImageSum(level.HistogramImage());
        driver::Select(*level.ComboBoxHist, 0);
        EXPECT_NE(FilterImageSum(level.HistogramImage()), rgb);
        driver::Click(*level.BitBtnCancel);
    });
    level.Execute(-1);
}

class ToneCurveDialog : public FilterDialogTest {
protected:
    // Drags the edited curve from input level `at` (on the identity) up to output `to`.
    void Raise(TFormFilterTonecurve& f, int at, int to) {
        const int left = f.PaintBoxView->Left(), top = f.PaintBoxView->Top();
        // One pixel is one level, with output growing upwards: input 128 on the identity is
        // pressed at y offset 127, and output 200 lies at offset 55. The press meets the curve
        // only where it still runs along the identity.
        driver::MouseDown(f, mbLeft, TShiftState(), left + at, top + 255 - at);
        driver::MouseMove(f, TShiftState() << ssLeft, left + at, top + 255 - to);
        driver::MouseUp(f, mbLeft, TShiftState(), left + at, top + 255 - to);
    }
};

TEST_F(ToneCurveDialog, TheMasterOverwritesTheChannelCurvesOnAColourLayer) {
    auto& tone = Make<TFormFilterTonecurve>();
    NewDocument(64, 64);
    Paint32(0, 0, 64, 64, 0xFF808080u);
    driver::Session session;
    driver::ExpectModal(u"FormFilterTonecurve", [&](TForm&) {
        EXPECT_TRUE(tone.ComboBoxCh->Enabled());
        EXPECT_EQ(ActiveChild()->View.filter->work32.PixelGet(5, 5).c, 0xFF808080u) << "no preview on show";
        driver::Select(*tone.ComboBoxCh, 1);
        Raise(tone, 128, 200);
        CToneCurve& c = tone.Curves();
        EXPECT_GT(c.curves[1].Curve(128), 190);
        EXPECT_EQ(c.curves[0].Curve(128), 128) << "a channel curve leaves the master";
        // Only the red byte may move: the low 16 bits must still hold green and blue at 0x80. The
        // bound 0xB0 (176) leaves room below the dragged output of 200.
        const uint32_t red = ActiveChild()->View.filter->work32.PixelGet(5, 5).c;
        EXPECT_GT((red >> 16) & 0xFF, 0xB0u) << "the release previewed";
        EXPECT_EQ(red & 0xFFFF, 0x8080u);
        driver::Select(*tone.ComboBoxCh, 0);
        // The master can be grabbed at (64, 64) because the red edit left it on the identity.
        Raise(tone, 64, 20);
        for (int i = 1; i < 4; ++i) EXPECT_EQ(c.curves[i].Curve(64), c.curves[0].Curve(64)) << i;
        EXPECT_EQ(c.curves[1].Curve(128), c.curves[0].Curve(128)) << "the red edit is replaced by the master";
        driver::Click(*tone.BitBtnOk);
    });
    tone.Execute(0);
    EXPECT_EQ(LastLabel(), "Filter (Tonecurve)");
    const uint32_t p = Layer().image32.PixelGet(5, 5).c;
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF) << "all three channels through the master's copies";
    // The grey is at level 128 but the master was dragged at 64, so this holds only if the curve
    // also bends away from the dragged point.
    EXPECT_NE(p, 0xFF808080u);
    // The next opening starts from the identity.
    driver::ExpectModal(u"FormFilterTonecurve", [&](TForm&) {
        EXPECT_EQ(tone.Curves().curves[1].Curve(128), 128);
        EXPECT_EQ(tone.ComboBoxCh->ItemIndex(), 0);
        driver::Click(*tone.BitBtnCancel);
    });
    tone.Execute(0);
}

TEST_F(ToneCurveDialog, AnEightBitLayerTakesTheMasterAloneAndTheCursorFollowsTheCurve) {
    auto& tone = Make<TFormFilterTonecurve>();
    NewDocument(64, 64, kLayer8);
    for (int y = 0; y < 64; ++y) Layer().image8.DrawXLine(0, 63, y, Bpp8(128), 255);
    Layer().OnUpdate();
    driver::Session session;
    driver::ExpectModal(u"FormFilterTonecurve", [&](TForm&) {
        EXPECT_FALSE(tone.ComboBoxCh->Enabled());
        EXPECT_FALSE(tone.LabelEdit->Enabled());
        const int left = tone.PaintBoxView->Left(), top = tone.PaintBoxView->Top();
        struct Case {
            int x, y;
            int cursor;
        };
        // Hovering without a button, in levels with y as output: the curve's end point, a place on
        // the identity line, and one far from it. This has to come before the drag, while (100,
        // 100) is still on the curve.
        for (const Case& c : {Case{255, 255, crSizeAll}, {100, 100, crCross}, {200, 20, crDefault}}) {
            driver::MouseMove(tone, TShiftState(), left + c.x, top + 255 - c.y);
            EXPECT_EQ(tone.Cursor(), c.cursor) << c.x << "," << c.y;
        }
        // Despite the helper's name this lowers the curve, from 128 to 40. The layer is filled
        // with 128, so its pixels land near 40, under the limit of 60 checked after OK.
        Raise(tone, 128, 40);
        driver::Click(*tone.BitBtnOk);
    });
    tone.Execute(0);
    EXPECT_LT(Layer().image8.PixelGet(5, 5).c, 60u);
    // The channel list comes back for a colour layer.
    AddLayer(kLayer32);
    // The same form was last shown with the list disabled, so its state has to be set again at
    // every showing.
    driver::ExpectModal(u"FormFilterTonecurve", [&](TForm&) {
        EXPECT_TRUE(tone.ComboBoxCh->Enabled());
        driver::Click(*tone.BitBtnCancel);
    });
    tone.Execute(0);
}

}  // namespace
}  // namespace vuvo::filter_test
