// The Gaussian blur and mosaic dialogs: the radius mapping and its label, the timer's rules on a scripted
// clock (quiet time, unchanged value, the Preview box, a hidden dialog), the slider's return at showing,
// the preview at a reduced zoom against the filter run by hand on the reduced image, the mosaic's
// proportions, its cells at reduced zoom and its shape controls by selection.
#include <gtest/gtest.h>

#include "algorithms/blur/gauss_blur.h"
#include "algorithms/effect/mosaic.h"
#include "platform/clock.h"
#include "tests/ui/dialogs/filters/filter_fixture.h"
#include "tests/ui/main/stepping_clock.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/label.h"
#include "toolkit/testing/driver.h"
#include "toolkit/timer.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/dialogs/filters/gauss_form.h"
#include "ui/dialogs/filters/mosaic_form.h"

namespace vuvo::filter_test {
namespace {

class BlurMosaic : public FilterDialogTest {
protected:
    void SetUp() override {
        FilterDialogTest::SetUp();
        TSteppingClock::now = 100000;
        TSteppingClock::stepMs = 0;
        SetTickSourceForTesting(&TSteppingClock::Read);
    }
    void TearDown() override {
        SetTickSourceForTesting(nullptr);
        FilterDialogTest::TearDown();
    }
    // A 32-bit layer of vertical black stripes `black` pixels wide every `period` pixels, on white.
    void Stripes(int w, int h, int black = 4, int period = 8) {
        NewDocument(w, h);
        for (int x = 0; x < w; x += period) Paint32(x, 0, black, h, 0xFF000000u);
    }
    const CImageTile32& Work() { return ActiveChild()->View.filter->work32; }
};

TEST(FilterGaussRules, RadiusMappingAndLabel) {
    struct Case {
        int position;
        double radius;
        const char16_t* label;
    };
    const Case cases[] = {{0, 0.5, u"0.5"}, {80, 10, u"10"}, {120, 50, u"50"}, {170, 100, u"100"},
                          {200, 300, u"300"}, {79, 9.88125, u"9.9"}, {4, 0.975, u"1.0"}};
    for (const Case& c : cases) {
        EXPECT_NEAR(FilterGaussRadius(c.position), c.radius, 1e-9) << c.position;
        EXPECT_EQ(FilterGaussRadiusText(FilterGaussRadius(c.position)), c.label) << c.position;
    }
    EXPECT_EQ(static_cast<int>(FilterGaussPosition(1.0)), 4);
    EXPECT_EQ(FilterMosaicCell(2, 0.25), 1);
    EXPECT_EQ(FilterMosaicCell(10, 0.25), 2);
    EXPECT_EQ(FilterMosaicCell(255, 1.0), 255);
}

TEST_F(BlurMosaic, GaussTimerWaitsForQuietAndANewPosition) {
    auto& gauss = Make<TFormFilterGauss>();
    EXPECT_EQ(gauss.LastPreviewed(), 4);
    Stripes(256, 128);
    const uint64_t layer = LayerSum();
    driver::Session session;
    driver::ExpectModal(u"FormFilterGauss", [&](TForm&) {
        EXPECT_EQ(gauss.TrackBarValue->Position(), 4) << "the first showing is at the last previewed position";
        const uint64_t shown = FilterImageSum(Work());
        EXPECT_NE(shown, layer) << "previewed at once on show";
        gauss.TrackBarValue->SetPosition(60);
        TSteppingClock::now += 500;
        driver::FireTimer(*gauss.TimerUpdate);
        EXPECT_EQ(gauss.LabelPixel->Caption(), FilterGaussRadiusText(FilterGaussRadius(60))) << "the label follows";
        EXPECT_EQ(gauss.LastPreviewed(), 4) << "500 ms is not quiet enough";
        EXPECT_EQ(FilterImageSum(Work()), shown);
        TSteppingClock::now += 1;
        driver::FireTimer(*gauss.TimerUpdate);
        EXPECT_EQ(gauss.LastPreviewed(), 60);
        const uint64_t blurred = FilterImageSum(Work());
        EXPECT_NE(blurred, shown);
        // The same position again previews nothing; nor does a change with the Preview box off.
        TSteppingClock::now += 1000;
        ActiveChild()->View.filter->WorkUpdate();
        driver::FireTimer(*gauss.TimerUpdate);
        EXPECT_EQ(FilterImageSum(Work()), layer) << "an unchanged position is not recomputed";
        gauss.CheckBoxPreview->SetChecked(false);
        gauss.TrackBarValue->SetPosition(90);
        TSteppingClock::now += 1000;
        driver::FireTimer(*gauss.TimerUpdate);
        EXPECT_EQ(gauss.LastPreviewed(), 60);
        gauss.CheckBoxPreview->SetChecked(true);
        driver::FireTimer(*gauss.TimerUpdate);
        EXPECT_EQ(gauss.LastPreviewed(), 90);
        driver::Click(*gauss.BitBtnCancel);
    });
    gauss.Execute(0);
    EXPECT_EQ(LayerSum(), layer);
    // Hidden, the timer does nothing, not even the label.
    gauss.TrackBarValue->SetPosition(200);
    TSteppingClock::now += 1000;
    driver::FireTimer(*gauss.TimerUpdate);
    EXPECT_EQ(gauss.LastPreviewed(), 90);
    EXPECT_NE(gauss.LabelPixel->Caption(), u"300");
    // The next showing puts the slider back to the last previewed position, and OK blurs with it.
    driver::ExpectModal(u"FormFilterGauss", [&](TForm&) {
        EXPECT_EQ(gauss.TrackBarValue->Position(), 90);
        driver::Click(*gauss.BitBtnOk);
    });
    gauss.Execute(0);
    EXPECT_EQ(LastLabel(), "Filter (Gauss)");
    EXPECT_NE(LayerSum(), layer);
}

TEST_F(BlurMosaic, GaussAtHalfZoomBlursTheHalfImageWithHalfTheRadius) {
    auto& gauss = Make<TFormFilterGauss>();
    Stripes(400, 300);
    ActiveChild()->Zoom(0.5);
    gauss.TrackBarValue->SetPosition(40);  // the slider returns to the last preview at showing
    driver::Session session;
    driver::ExpectModal(u"FormFilterGauss", [&](TForm&) {
        gauss.TrackBarValue->SetPosition(40);
        TSteppingClock::now += 1000;
        driver::FireTimer(*gauss.TimerUpdate);
        ASSERT_EQ(gauss.LastPreviewed(), 40);
        const CDidudViewFilter& preview = *ActiveChild()->View.filter;
        ASSERT_EQ(preview.scale, 0.5);
        CImageTile32 expected;
        expected.Copy(*Layer().mipmap32.Level(1));
        CFilterInfo info;
        info.area = ActiveChild()->View.filter->FilterRect();
        GaussBlurBox(&info, expected, FilterGaussRadius(40) * 0.5);
        for (const int x : {50, 51, 52, 53, 100}) EXPECT_EQ(Work().PixelGet(x, 70).c, expected.PixelGet(x, 70).c) << x;
        driver::Click(*gauss.BitBtnCancel);
    });
    gauss.Execute(0);
}

TEST_F(BlurMosaic, GaussOnAOneBitLayerChangesNothing) {
    auto& gauss = Make<TFormFilterGauss>();
    NewDocument(128, 128, kLayer1);
    for (int y = 0; y < 64; ++y) Layer().image1.DrawXLine(0, 63, y, Bpp1(1), 255);
    const uint64_t before = LayerSum();
    driver::Session session;
    driver::ExpectModal(u"FormFilterGauss", [&](TForm&) { driver::Click(*gauss.BitBtnOk); });
    gauss.Execute(0);
    EXPECT_EQ(LayerSum(), before);
    EXPECT_EQ(History().Count(), 0);
}

TEST_F(BlurMosaic, MosaicProportionsCellsAtReducedZoomAndShapeBySelection) {
    auto& mosaic = Make<TFormFilterMosaic>();
    EXPECT_EQ(mosaic.ComboBoxType->ItemIndex(), 1);
    for (const bool select : {false, true}) {
        SCOPED_TRACE(select ? "selection" : "no selection");
        Stripes(256, 128, 3, 6);
        if (select) SelectRect(0, 0, 128, 128);
        const uint64_t layer = LayerSum();
        driver::Session session;
        driver::ExpectModal(u"FormFilterMosaic", [&](TForm&) {
            EXPECT_EQ(mosaic.ComboBoxType->Enabled(), select);
            EXPECT_EQ(mosaic.LabelShape->Enabled(), select);
            EXPECT_NE(FilterImageSum(Work()), layer) << "previewed on show";
            // Constrained: the height follows the width; free: it stays.
            const int start = mosaic.UpDownX->Position();
            driver::Step(*mosaic.UpDownX, +1);
            EXPECT_EQ(mosaic.UpDownY->Position(), start + 1);
            mosaic.CheckBoxSync->SetChecked(false);
            driver::Step(*mosaic.UpDownX, +1);
            EXPECT_EQ(mosaic.UpDownX->Position(), start + 2);
            EXPECT_EQ(mosaic.UpDownY->Position(), start + 1);
            mosaic.CheckBoxSync->SetChecked(true);
            driver::Step(*mosaic.UpDownY, +1);
            EXPECT_EQ(mosaic.UpDownX->Position(), start + 2);
            EXPECT_EQ(mosaic.UpDownY->Position(), start + 2);
            // The timer previews the new size once the changes rest.
            const uint64_t before = FilterImageSum(Work());
            TSteppingClock::now += 400;
            driver::FireTimer(*mosaic.TimerUpdate);
            EXPECT_EQ(FilterImageSum(Work()), before);
            TSteppingClock::now += 101;
            driver::FireTimer(*mosaic.TimerUpdate);
            EXPECT_NE(FilterImageSum(Work()), before);
            driver::Click(*mosaic.BitBtnOk);
        });
        mosaic.Execute(0);
        EXPECT_EQ(LastLabel(), "Filter (Mosaic)");
        ASSERT_EQ(History().Count(), 1);
        EXPECT_EQ(History().NextUndo()->rect, select ? NRECT(0, 0, 128, 128) : NRECT(0, 0, 256, 128));
        // 4 x 4 (then 6 x 6) cells over stripes of 3 in 6: each cell one mixed colour, outside the selection
        // none.
        const uint32_t cell = Layer().image32.PixelGet(0, 0).c;
        EXPECT_EQ(cell, Layer().image32.PixelGet(3, 3).c);
        EXPECT_NE(cell, 0xFF000000u);
        const uint32_t outside = Layer().image32.PixelGet(200, 0).c;
        EXPECT_EQ(outside == 0xFF000000u || outside == 0xFFFFFFFFu, select);
        main_test::CloseDocumentWindows(form.get());
    }
    // At 25 % a 2 x 2 cell previews as 1 x 1: the reduced copy stays as it is.
    mosaic.UpDownX->SetPosition(2);
    mosaic.UpDownY->SetPosition(2);
    Stripes(1024, 512, 3, 6);
    ActiveChild()->Zoom(0.25);
    driver::Session session;
    driver::ExpectModal(u"FormFilterMosaic", [&](TForm&) {
        const CImageTile32* level = Layer().mipmap32.Level(2);
        ASSERT_NE(level, nullptr);
        for (const int x : {0, 1, 2, 3, 50}) EXPECT_EQ(Work().PixelGet(x, 20).c, level->PixelGet(x, 20).c) << x;
        driver::Click(*mosaic.BitBtnCancel);
    });
    mosaic.Execute(0);
}

}  // namespace
}  // namespace vuvo::filter_test
