// The colour dialogs driven as a user drives them: what each preview shows on the work copy, when a preview
// runs, ARGB's Reset, the hue mapping, the channel percentages, the colour-balance record and its
// single-slider rule, and the posterize steps; each applied once and checked on the layer.
#include <gtest/gtest.h>

#include "tests/ui/dialogs/filters/filter_fixture.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/dialogs/filters/argb_form.h"
#include "ui/dialogs/filters/balance_form.h"
#include "ui/dialogs/filters/channel_form.h"
#include "ui/dialogs/filters/hsv_form.h"
#include "ui/dialogs/filters/poster_form.h"

namespace vuvo::filter_test {
namespace {

// Each test opens one dialog modally on a small layer under a scripted driver session, moves its
// controls and reads the result in two places. Work reads the preview copy and belongs inside the
// script, while the dialog is up; Pixel reads the layer itself and shows the applied result once
// Execute has returned. A script is registered before Execute, which runs it. A dialog made by a
// test lives until the test ends, so whatever it keeps between openings carries over to the next
// Execute.
class ColorDialogs : public FilterDialogTest {
protected:
    // A 64 x 64 colour layer: (r, g, b) with alpha a.
    void ColourLayer(uint32_t argb) {
        // The new document must come first, because the paint goes to its layer. One flat colour
        // lets pixel (5, 5), the default of Work and Pixel, stand for the whole layer.
        NewDocument(64, 64);
        Paint32(0, 0, 64, 64, argb);
    }
    // Reads the 32-bit copy, so it says nothing about a layer of another type.
    uint32_t Work(int x = 5, int y = 5) { return ActiveChild()->View.filter->work32.PixelGet(x, y).c; }
    uint32_t Pixel(int x = 5, int y = 5) { return Layer().image32.PixelGet(x, y).c; }
};

// Covers the rule for the Reset button alone, then each kind of source through preview and OK,
// then the button's behaviour in the open dialog.
TEST_F(ColorDialogs, ARGBSourcesResetAndTheFirstPreviewBeforeShowing) {
    struct ResetCase {
        std::array<int, 4> choice;
        bool enabled;
    };
    // Reset is off only for exactly 0, 1, 2, 3. A swap such as 0, 2, 1, 3 uses no index outside
    // the defaults and still counts as a change, so position matters as well as value.
    for (const ResetCase& c : {ResetCase{{0, 1, 2, 3}, false}, {{0, 1, 2, 9}, true}, {{4, 1, 2, 3}, true},
                               {{0, 2, 1, 3}, true}}) {
        EXPECT_EQ(FilterARGBResetEnabled(c.choice), c.enabled);
    }
    auto& argb = Make<TFormFilterARGB>();
    EXPECT_FALSE(argb.ButtonReset->Enabled());
    struct Case {
        std::array<int, 4> choice;
        uint32_t expected;
    };
    // 0xC0306090: grey is (0x30 + 0x60 + 0x90) / 3 = 0x60.
    const Case cases[] = {
        {{9, 8, 8, 8}, 0xFF000000u},
        {{0, 10, 10, 10}, 0xC0606060u},
        {{0, 3, 2, 1}, 0xC0906030u},
        {{4, 5, 6, 7}, 0x3FCF9F6Fu},
    };
    // The indices read as sources: 0 to 3 take alpha, red, green and blue, 4 to 7 the same
    // channels inverted, 8 is zero, 9 is full and 10 is grey. So 4, 5, 6, 7 turns 0xC0306090 into
    // 0x3FCF9F6F, as 0xFF - 0xC0 = 0x3F and 0xFF - 0x30 = 0xCF.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice[0] << c.choice[1] << c.choice[2] << c.choice[3]);
        ColourLayer(0xC0306090u);
        driver::Session session;
        // Nothing is reset: the lists chosen in the last opening preview before the dialog shows.
        argb.ComboBoxA->SetItemIndex(c.choice[0]);
        argb.ComboBoxR->SetItemIndex(c.choice[1]);
        argb.ComboBoxG->SetItemIndex(c.choice[2]);
        argb.ComboBoxB->SetItemIndex(c.choice[3]);
        driver::ExpectModal(u"FormFilterARGB", [&](TForm&) {
            // The script has touched no control yet, so this colour can only come from the lists
            // set before Execute.
            EXPECT_EQ(Work(), c.expected) << "the first preview ran before the dialog showed";
            driver::Click(*argb.BitBtnOk);
        });
        argb.Execute(0);
        EXPECT_EQ(Pixel(), c.expected);
        EXPECT_EQ(LastLabel(), "Filter (ARGB)");
        // Closes this case's document so that the next one starts with its own layer; the dialog
        // and its lists stay.
        main_test::CloseDocumentWindows(form.get());
    }
    // A choice previews and sets Reset; choosing the default again in one list leaves it while another
    // list differs; Reset selects the defaults and previews the original.
    ColourLayer(0xC0306090u);
    driver::Session session;
    driver::ExpectModal(u"FormFilterARGB", [&](TForm&) {
        // The lists still hold 4, 5, 6, 7 from the last case. All of them go back to their
        // defaults by hand before Reset is expected to be off.
        driver::Select(*argb.ComboBoxA, 0);
        driver::Select(*argb.ComboBoxR, 1);
        driver::Select(*argb.ComboBoxG, 2);
        driver::Select(*argb.ComboBoxB, 3);
        EXPECT_FALSE(argb.ButtonReset->Enabled());
        EXPECT_EQ(Work(), 0xC0306090u);
        // Source 9 fills blue, so only the last byte moves, from 0x90 to 0xFF.
        driver::Select(*argb.ComboBoxB, 9);
        EXPECT_TRUE(argb.ButtonReset->Enabled());
        EXPECT_EQ(Work(), 0xC03060FFu);
        driver::Select(*argb.ComboBoxR, 1);
        EXPECT_TRUE(argb.ButtonReset->Enabled()) << "blue still differs";
        driver::Click(*argb.ButtonReset);
        EXPECT_EQ(argb.Choice(), kFilterARGBDefaults);
        EXPECT_EQ(Work(), 0xC0306090u);
        driver::Click(*argb.BitBtnCancel);
    });
    argb.Execute(0);
    // The earlier documents were closed, so the count belongs to this one: the previews and the
    // Cancel added no undo step.
    EXPECT_EQ(History().Count(), 0);
}

// The slider runs from 0 to 360 with neutral in the middle, while the filter takes a turn from 0
// to 359.
TEST_F(ColorDialogs, HueMappingAndLabels) {
    struct Case {
        int position;
        int shift;
        const char16_t* label;
    };
    for (const Case& c : {Case{180, 0, u"0"}, {0, 180, u"-180"}, {360, 180, u"180"}, {90, 270, u"-90"},
                          {270, 90, u"90"}}) {
        // The expected values follow (position + 180) modulo 360: position 90 gives 270, which is
        // a turn of -90. Both ends, 0 and 360, give the same half turn of 180.
        EXPECT_EQ(FilterHSVHueShift(c.position), c.shift) << c.position;
    }
    auto& hsv = Make<TFormFilterHSV>();
    ColourLayer(0xFFFF0000u);
    driver::Session session;
    driver::ExpectModal(u"FormFilterHSV", [&](TForm&) {
        EXPECT_EQ(Work(), 0xFFFF0000u) << "the neutral preview on show";
        // The labels keep the sign that the shift loses, so the two ends read -180 and 180. The
        // order matters: 270 comes last and leaves the 90 degree turn that is measured after the
        // loop.
        for (const Case& c : {Case{0, 180, u"-180"}, {360, 180, u"180"}, {270, 90, u"90"}}) {
            hsv.TrackBarH->SetPosition(c.position);
            EXPECT_EQ(hsv.Label1->Caption(), c.label);
        }
        // Red turned by 90 degrees lies between yellow-green and green.
        const uint32_t turned = Work();
        // At hue 90, halfway from yellow at 60 to green at 120, red is about half, near 0x80, and
        // green is full. The limit of 0x90 leaves room for rounding.
        EXPECT_LT((turned >> 16) & 0xFF, 0x90u);
        EXPECT_EQ((turned >> 8) & 0xFF, 0xFFu);
        hsv.TrackBarS->SetPosition(150);
        EXPECT_EQ(hsv.Label2->Caption(), u"150 %");
        // Hue goes to the half turn and saturation back to 100 before OK, so that the layer
        // receives a pure turn of red.
        hsv.TrackBarH->SetPosition(0);
        hsv.TrackBarS->SetPosition(100);
        driver::Click(*hsv.BitBtnOk);
    });
    hsv.Execute(0);
    EXPECT_EQ(Pixel(), 0xFF00FFFFu) << "a half turn makes red cyan";
}

TEST_F(ColorDialogs, ChannelPercentagesAndTheirResets) {
    auto& channel = Make<TFormFilterChannel>();
    ColourLayer(0xFF60A040u);
    driver::Session session;
    driver::ExpectModal(u"FormFilterChannel", [&](TForm&) {
        channel.TrackBarR->SetPosition(300);
        channel.TrackBarG->SetPosition(0);
        EXPECT_EQ(channel.LabelR->Caption(), u"300 %");
        EXPECT_EQ(channel.LabelG->Caption(), u"0 %");
        // 0x60 is 96, and three times that is 288, which is held at 255. Alpha has no slider here
        // and stays 0xFF.
        EXPECT_EQ(Work(), 0xFFFF0040u) << "red tripled and capped, green cleared, blue kept";
        // The button resets its own channel only: green returns to 0xA0 while red stays at its
        // capped 300 %.
        driver::Click(*channel.ButtonG);
        EXPECT_EQ(channel.TrackBarG->Position(), 100);
        EXPECT_EQ(channel.LabelG->Caption(), u"100 %");
        EXPECT_EQ(Work(), 0xFFFFA040u);
        driver::Click(*channel.BitBtnOk);
    });
    channel.Execute(0);
    EXPECT_EQ(Pixel(), 0xFFFFA040u);
    EXPECT_EQ(LastLabel(), "Filter (Channel)");
    // The next opening starts at 100 % again.
    driver::ExpectModal(u"FormFilterChannel", [&](TForm&) {
        // Unlike the ARGB lists and the posterize count, these sliders do not keep their last
        // position, so the percentages just applied are not applied again by accident.
        EXPECT_EQ(channel.TrackBarR->Position(), 100);
        EXPECT_EQ(channel.LabelR->Caption(), u"100 %");
        driver::Click(*channel.BitBtnCancel);
    });
    channel.Execute(0);
}

// First the conversion of slider values to a record, then the dialog driven by mouse with the
// multi-channel box off and on.
TEST_F(ColorDialogs, BalanceRecordAndTheSingleSliderRule) {
    struct Case {
        double cr, mg, yb;
        TColorBalance expected;
    };
    // Each signed slider value feeds one of two opposite fields as a magnitude, and the other
    // stays 0: above zero it is red, green or blue, below zero cyan, magenta or yellow. Fractions
    // are cut towards zero, so -100.6 gives cyan 100, 12.5 gives green 12 and -7.9 gives yellow 7.
    const Case cases[] = {
        {-100.6, 0, 0, {0, 0, 0, 100, 0, 0, 0}},
        {20.9, -30.2, 255, {20, 0, 0, 0, 255, 30, 1}},
        {0, 12.5, -7.9, {0, 7, 12, 0, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        const TColorBalance b = FilterBalanceRecord(c.cr, c.mg, c.yb, c.expected.mode);
        EXPECT_EQ(b.red, c.expected.red);
        EXPECT_EQ(b.yellow, c.expected.yellow);
        EXPECT_EQ(b.green, c.expected.green);
        EXPECT_EQ(b.cyan, c.expected.cyan);
        EXPECT_EQ(b.blue, c.expected.blue);
        EXPECT_EQ(b.magenta, c.expected.magenta);
        EXPECT_EQ(b.mode, c.expected.mode);
    }
    // The edit text cuts the fraction the same way, giving -100 and not -101.
    EXPECT_EQ(FilterBalanceEditText(-100.6), u"-100");

    auto& balance = Make<TFormFilterBalance>();
    // x of a slider value over a 256-pixel bar from -255 to 255.
    const auto at = [](const TPaintBox* box, double v) {
        // A value of 0 lands 128 pixels from the left edge, and 150 lands at 405 * 256 / 510 =
        // 203. One pixel is worth about two units, so the checks after a drag use limits such as
        // 140 rather than exact values.
        return box->Left() + static_cast<int>((v + 255) * 256 / 510);
    };
    // The mouse events go to the form and not to the paint box, hence the box's Left and Top in
    // the coordinates. The move carries ssLeft, as a drag with the button held does.
    const auto drag = [&](TPaintBox* box, double from, double to) {
        const int y = box->Top() + 10;
        driver::MouseDown(balance, mbLeft, TShiftState(), at(box, from), y);
        driver::MouseMove(balance, TShiftState() << ssLeft, at(box, to), y);
        driver::MouseUp(balance, mbLeft, TShiftState(), at(box, to), y);
    };
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi channel" : "one channel");
        ColourLayer(0xFF808080u);
        driver::Session session;
        driver::ExpectModal(u"FormFilterBalance", [&](TForm&) {
            EXPECT_EQ(Work(), 0xFF808080u) << "no preview on show";
            EXPECT_EQ(balance.ComboBoxType->ItemIndex(), 0);
            balance.CheckBox->SetChecked(multi);
            drag(balance.PaintBox1, 0, 150);
            EXPECT_GT(balance.Slider(0).Pos(0), 140);
            EXPECT_EQ(balance.Edit1->Text(), FilterBalanceEditText(balance.Slider(0).Pos(0)));
            const uint32_t reddened = Work();
            EXPECT_GT((reddened >> 16) & 0xFF, 0x80u) << "the release previewed";
            // The second slider moves while the first still stands near 150. With the box off this
            // sets the first one and its edit back to 0; with it on both values remain.
            drag(balance.PaintBox2, 0, -100);
            EXPECT_LT(balance.Slider(1).Pos(0), -90);
            EXPECT_EQ(balance.Slider(0).Pos(0) != 0, multi) << "dragging one slider holds the others at 0";
            EXPECT_EQ(balance.Edit1->Text() != u"0", multi);
            driver::Click(*balance.ButtonReset);
            EXPECT_EQ(balance.Slider(1).Pos(0), 0);
            EXPECT_EQ(Work(), 0xFF808080u) << "Reset previews the neutral balance";
            // After Reset only blue is raised, so the applied result is the same kind of change in
            // both passes.
            drag(balance.PaintBox3, 0, 200);
            driver::Click(*balance.BitBtnOk);
        });
        balance.Execute(0);
        EXPECT_GT(Pixel() & 0xFF, 0x80u) << "blue pushed";
        EXPECT_EQ(LastLabel(), "Filter (Balance)");
        main_test::CloseDocumentWindows(form.get());
    }
}

TEST_F(ColorDialogs, PosterizeStepsPreviewTriggersAndItsBox) {
    auto& poster = Make<TFormFilterPoster>();
    for (const int32_t type : {kLayer32, kLayer8}) {
        SCOPED_TRACE(type);
        NewDocument(256, 4, type);
        // Every value 0 .. 255 along x.
        for (int x = 0; x < 256; ++x) {
            if (type == kLayer32) {
                const uint32_t v = static_cast<uint32_t>(x);
                // Red, green and blue all equal x, so the lowest byte is enough to read a level
                // back.
                Layer().image32.DrawXLine(x, x, 0, Bpp32(0xFF000000u | v << 16 | v << 8 | v), 255);
            } else {
                Layer().image8.DrawXLine(x, x, 0, Bpp8(static_cast<uint8_t>(x)), 255);
            }
        }
        // The pixels were drawn straight into the image, so the layer and the document's copy are
        // brought up to date before the dialog opens.
        Layer().OnUpdate();
        Doc().UpdateCopy();
        // Picks the image by layer type, and the preview copy or the layer by the flag. The
        // preview copy is asked for only inside a script, while the dialog is open.
        const auto value = [&](int x, bool work) -> uint32_t {
            const CDidudViewFilter& f = *ActiveChild()->View.filter;
            if (type == kLayer32) return (work ? f.work32 : Layer().image32).PixelGet(x, 0).c & 0xFF;
            return (work ? f.work8 : Layer().image8).PixelGet(x, 0).c;
        };
        driver::Session session;
        driver::ExpectModal(u"FormFilterPoster", [&](TForm&) {
            EXPECT_EQ(poster.UpDownStep->Position(), 2);
            // Two levels split the range in the middle: 127 falls to 0 and 128 rises to 255.
            EXPECT_EQ(value(127, true), 0u) << "previewed on show";
            EXPECT_EQ(value(128, true), 255u);
            driver::Step(*poster.UpDownStep, +1);
            // Three levels are 0, 127 and 255, so 127 now maps to itself.
            EXPECT_EQ(value(127, true), 127u) << "three levels after the click";
            poster.CheckBoxPreview->SetChecked(false);
            driver::Step(*poster.UpDownStep, -1);
            // The count is back at two, and a preview of that would show 0 here; 127 is the
            // layer's own value.
            EXPECT_EQ(value(127, true), 127u) << "the box stops the preview: the canvas shows the layer";
            poster.CheckBoxPreview->SetChecked(true);
            // Ticking the box previews at once with the count changed meanwhile, without another
            // step.
            EXPECT_EQ(value(127, true), 0u);
            driver::Click(*poster.BitBtnOk);
        });
        poster.Execute(0);
        for (const int x : {0, 127}) EXPECT_EQ(value(x, false), 0u) << x;
        for (const int x : {128, 255}) EXPECT_EQ(value(x, false), 255u) << x;
        // 256 steps leave every value; the count is kept from the last opening.
        driver::ExpectModal(u"FormFilterPoster", [&](TForm&) {
            EXPECT_EQ(poster.UpDownStep->Position(), 2);
            poster.UpDownStep->SetPosition(256);
            driver::Click(*poster.BitBtnOk);
        });
        // ExpectModal only registers the script, which runs inside Execute, so this sum is still
        // taken before the second filter run.
        const uint64_t before = LayerSum();
        poster.Execute(0);
        EXPECT_EQ(LayerSum(), before);
        // Both presses of OK are recorded, although the second changed no pixel.
        EXPECT_EQ(History().Count(), 2);
        // The dialog keeps its count and serves the 8-bit pass too, whose first check expects 2.
        poster.UpDownStep->SetPosition(2);
        main_test::CloseDocumentWindows(form.get());
    }
}

}  // namespace
}  // namespace vuvo::filter_test
