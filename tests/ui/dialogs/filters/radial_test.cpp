// The radial blur dialog: its centre from the canvas or the selection, with and without a layer offset, the
// thumbnail's scale and place, a centre picked in the thumbnail, the strength kept between openings, and
// the apply's area and label.
#include <gtest/gtest.h>

#include "tests/ui/dialogs/filters/filter_fixture.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "ui/dialogs/filters/radial_form.h"

namespace vuvo::filter_test {
namespace {

class RadialDialog : public FilterDialogTest {};

// Without a selection the centre is the canvas middle in the layer's own pixels: a layer moved by (100, 50)
// radiates from (100, 100) of its pixels on a 400 x 300 canvas, not from (200, 150).
TEST_F(RadialDialog, CentreFromCanvasOrSelectionInLayerPixels) {
    struct Case {
        bool select;
        int ofsx, ofsy;
        int x, y;
    };
    const Case cases[] = {
        {false, 0, 0, 200, 150},
        {false, 100, 50, 100, 100},
        {true, 0, 0, 50 + 30, 60 + 20},
        {true, 100, 50, 50 + 30 - 100, 60 + 20 - 50},
    };
    auto& radial = Make<TFormFilterRadial>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.select << " " << c.ofsx << "," << c.ofsy);
        NewDocument(400, 300);
        Paint32(0, 0, 400, 300, 0xFF808080u);
        Layer().ofsx = c.ofsx;
        Layer().ofsy = c.ofsy;
        if (c.select) SelectRect(50, 60, 60, 40);
        int x = 0, y = 0;
        FilterRadialCentre(Doc(), &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        driver::Session session;
        driver::ExpectModal(u"FormFilterRadial", [&](TForm&) {
            EXPECT_EQ(radial.CentreX(), c.x);
            EXPECT_EQ(radial.CentreY(), c.y);
            driver::Click(*radial.BitBtnCancel);
        });
        radial.Execute(0);
        main_test::CloseDocumentWindows(form.get());
    }
}

TEST_F(RadialDialog, ThumbnailScaleAPickedCentreAndTheStrengthKept) {
    auto& radial = Make<TFormFilterRadial>();
    NewDocument(600, 300);
    Paint32(0, 0, 600, 300, 0xFF808080u);
    Paint32(0, 0, 300, 300, 0xFF000000u);
    driver::Session session;
    driver::ExpectModal(u"FormFilterRadial", [&](TForm&) {
        EXPECT_DOUBLE_EQ(radial.ThumbScale(), 0.25);
        EXPECT_EQ(radial.ThumbX(), 0);
        EXPECT_EQ(radial.ThumbY(), 75 - 37);
        const uint64_t before = FilterImageSum(radial.Preview());
        driver::MouseDown(*radial.PaintBox, mbLeft, TShiftState(), 10, 50);
        driver::MouseUp(*radial.PaintBox, mbLeft, TShiftState(), 10, 50);
        EXPECT_EQ(radial.CentreX(), 40);
        EXPECT_EQ(radial.CentreY(), (50 - 38) * 4);
        EXPECT_NE(FilterImageSum(radial.Preview()), before) << "the marker and the blur follow the centre";
        // A drag beyond the thumbnail puts the centre outside the layer, unclamped.
        driver::MouseDown(*radial.PaintBox, mbLeft, TShiftState(), 10, 50);
        driver::MouseMove(*radial.PaintBox, TShiftState() << ssLeft, 149, 5);
        driver::MouseUp(*radial.PaintBox, mbLeft, TShiftState(), 149, 5);
        EXPECT_EQ(radial.CentreY(), (5 - 38) * 4);
        radial.TrackBarStrength->SetPosition(80);
        EXPECT_EQ(radial.LabelStrengthValue->Caption(), u"80");
        driver::Click(*radial.BitBtnOk);
    });
    const uint64_t layer = LayerSum();
    radial.Execute(0);
    EXPECT_EQ(LastLabel(), "Filter (RadialBlur)");
    EXPECT_EQ(History().NextUndo()->rect, NRECT(0, 0, 600, 300));
    EXPECT_NE(LayerSum(), layer);
    driver::ExpectModal(u"FormFilterRadial", [&](TForm&) {
        EXPECT_EQ(radial.TrackBarStrength->Position(), 80) << "the strength is kept";
        EXPECT_EQ(radial.CentreX(), 300) << "the centre starts again from the canvas";
        driver::Click(*radial.BitBtnCancel);
    });
    radial.Execute(0);
    // A 1-bit layer: nothing applied, nothing recorded.
    AddLayer(kLayer1);
    const int records = History().Count();
    driver::ExpectModal(u"FormFilterRadial", [&](TForm&) { driver::Click(*radial.BitBtnOk); });
    radial.Execute(0);
    EXPECT_EQ(History().Count(), records);
}

}  // namespace
}  // namespace vuvo::filter_test
