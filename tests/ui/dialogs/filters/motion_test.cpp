// The motion blur dialog: direction and strength reset at every showing, the dial's angle from a point,
// the panel centred and panned (raw pixels while dragging), and the canvas preview gated by its box and
// the rest after the last change, on a scripted clock.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/clock.h"
#include "tests/ui/dialogs/filters/filter_fixture.h"
#include "tests/ui/main/stepping_clock.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/timer.h"
#include "toolkit/trackbar.h"
#include "ui/dialogs/filters/motion_form.h"

namespace vuvo::filter_test {
namespace {

class MotionDialog : public FilterDialogTest {
protected:
    void SetUp() override {
        FilterDialogTest::SetUp();
        TSteppingClock::now = 9000;
        TSteppingClock::stepMs = 0;
        SetTickSourceForTesting(&TSteppingClock::Read);
    }
    void TearDown() override {
        SetTickSourceForTesting(nullptr);
        FilterDialogTest::TearDown();
    }
    const CImageTile32& Work() { return ActiveChild()->View.filter->work32; }
};

TEST(FilterMotionRules, DialAngleFromAPoint) {
    struct Case {
        int x, y;
        double angle;
    };
    const double pi = std::numbers::pi;
    for (const Case& c : {Case{32, 32, 0.0}, {60, 32, 0.0}, {32, 60, pi / 2}, {4, 32, pi}, {32, 0, -pi / 2},
                          {200, 32, 0.0}}) {
        const double a = FilterMotionAngle(c.x, c.y, 64, 64);
        // Atan3 may answer a direction as a positive angle.
        EXPECT_NEAR(std::remainder(a - c.angle, 2 * pi), 0.0, 1e-9) << c.x << "," << c.y;
    }
}

TEST_F(MotionDialog, ResetAtShowingPanningAndTheGatedCanvasPreview) {
    auto& motion = Make<TFormFilterMotion>();
    NewDocument(512, 256);
    for (int x = 0; x < 512; x += 8) Paint32(x, 0, 4, 256, 0xFF000000u);
    const uint64_t layer = LayerSum();
    const uint64_t unfiltered = [&] {
        ActiveChild()->View.filter->WorkUpdate();
        const uint64_t s = FilterImageSum(ActiveChild()->View.filter->work32);
        ActiveChild()->View.filter->WorkClear();
        return s;
    }();
    driver::Session session;
    driver::ExpectModal(u"FormFilterMotion", [&](TForm&) {
        EXPECT_EQ(motion.Angle(), 0.0);
        EXPECT_EQ(motion.TrackBarStrength->Position(), 4);
        // Centred on the first painted tile's centre (64, 64).
        EXPECT_EQ(motion.PanX(), 75 - 64);
        EXPECT_EQ(motion.PanY(), 75 - 64);
        const uint64_t blurred = FilterImageSum(motion.Preview());
        driver::MouseDown(*motion.PaintBox, mbLeft, TShiftState(), 50, 50);
        driver::MouseMove(*motion.PaintBox, TShiftState() << ssLeft, 40, 50);
        EXPECT_EQ(motion.PanX(), 75 - 64 - 10);
        EXPECT_NE(FilterImageSum(motion.Preview()), blurred) << "raw pixels while dragging";
        driver::MouseUp(*motion.PaintBox, mbLeft, TShiftState(), 40, 50);
        // The dial: to the left, across the stripes.
        driver::MouseDown(*motion.PaintBoxDir, mbLeft, TShiftState(), 4, 32);
        driver::MouseUp(*motion.PaintBoxDir, mbLeft, TShiftState(), 4, 32);
        EXPECT_NEAR(std::cos(motion.Angle()), -1.0, 1e-9);
        // Without the box, no canvas preview however long it rests.
        TSteppingClock::now += 2000;
        driver::FireTimer(*motion.Timer);
        EXPECT_EQ(FilterImageSum(Work()), unfiltered);
        EXPECT_EQ(motion.LabelStrengthValue->Caption(), u"4");
        motion.CheckBoxPreview->SetChecked(true);
        motion.TrackBarStrength->SetPosition(20);
        TSteppingClock::now += 500;
        driver::FireTimer(*motion.Timer);
        EXPECT_EQ(FilterImageSum(Work()), unfiltered) << "500 ms is not enough";
        TSteppingClock::now += 1;
        driver::FireTimer(*motion.Timer);
        EXPECT_NE(FilterImageSum(Work()), unfiltered);
        EXPECT_EQ(motion.LabelStrengthValue->Caption(), u"20");
        driver::Click(*motion.BitBtnCancel);
    });
    motion.Execute(0);
    EXPECT_EQ(LayerSum(), layer);
    // The next showing starts at direction 0 and strength 4 again, and previews at once with the box on.
    driver::ExpectModal(u"FormFilterMotion", [&](TForm&) {
        EXPECT_EQ(motion.Angle(), 0.0);
        EXPECT_EQ(motion.TrackBarStrength->Position(), 4);
        EXPECT_NE(FilterImageSum(Work()), unfiltered) << "the box on: a preview at showing";
        driver::Click(*motion.BitBtnOk);
    });
    motion.Execute(0);
    EXPECT_EQ(LastLabel(), "Filter (MotionBlur)");
    EXPECT_NE(LayerSum(), layer);
    motion.CheckBoxPreview->SetChecked(false);
}

}  // namespace
}  // namespace vuvo::filter_test
