// The noise dialog: a new seed at each opening shared by its panel and its OK, the mode list by layer kind,
// the panel centred on the first painted tile or the selection and panned by a drag (raw pixels until the
// release), and the apply that leaves every empty tile of a colour layer empty.
#include <gtest/gtest.h>

#include "algorithms/effect/noise.h"
#include "platform/clock.h"
#include "tests/ui/dialogs/filters/filter_fixture.h"
#include "tests/ui/main/stepping_clock.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/testing/driver.h"
#include "toolkit/trackbar.h"
#include "ui/dialogs/filters/noise_form.h"

namespace vuvo::filter_test {
namespace {

// Checks the noise dialog's panel and its result on the layer, with the tick source replaced by a
// clock that stands still until a test moves it. The scripts run inside Execute, comparing sums of
// the panel's image and the seed while the dialog is open; the layer is examined after it closes.
// The clock's values are static, so SetUp sets them again for each test and TearDown removes the
// source before the base fixture is taken down.
class NoiseDialog : public FilterDialogTest {
protected:
    void SetUp() override {
        FilterDialogTest::SetUp();
        TSteppingClock::now = 5000;
        TSteppingClock::stepMs = 0;
        SetTickSourceForTesting(&TSteppingClock::Read);
    }
    void TearDown() override {
        SetTickSourceForTesting(nullptr);
        FilterDialogTest::TearDown();
    }
};

TEST_F(NoiseDialog, ModeListCentreAndPanning) {
    struct Case {
        int32_t type;
        bool select;
        bool modes;
        int x, y;  // the opening centre in layer pixels
    };
    // Tiles are 128 pixels wide and high. The strokes at x 150 .. 160 and y 300 .. 309 fall in the
    // tile starting at (128, 256), whose centre is (192, 320). The last row has the same strokes
    // plus a selection, and the selection's centre (50, 35) wins.
    const Case cases[] = {
        {kLayer32, false, true, 128 + 64, 256 + 64},
        {kLayer8, false, false, 128 + 64, 256 + 64},
        {kLayer1, false, false, 128 + 64, 256 + 64},
        {kLayer32, true, true, 40 + 10, 30 + 5},
    };
    auto& noise = Make<TFormFilterNoise>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.select ? " selection" : ""));
        NewDocument(512, 512, c.type);
        CDidudLayer& l = Layer();
        for (int y = 300; y < 310; ++y) {
            if (c.type == kLayer32) l.image32.DrawXLine(150, 160, y, Bpp32(0xFF808080u), 255);
            if (c.type == kLayer8) l.image8.DrawXLine(150, 160, y, Bpp8(128), 255);
            if (c.type == kLayer1) l.image1.DrawXLine(150, 160, y, Bpp1(1), 255);
        }
        if (c.select) SelectRect(40, 30, 20, 10);
        driver::Session session;
        driver::ExpectModal(u"FormFilterNoise", [&](TForm&) {
            EXPECT_EQ(noise.ComboBox->Enabled(), c.modes);
            // The pan is added to a layer position to get a panel position, and the centre must
            // land on 75: for 192 it is -117. Dragging 10 pixels left then makes it -127.
            EXPECT_EQ(noise.PanX(), 75 - c.x);
            EXPECT_EQ(noise.PanY(), 75 - c.y);
            const uint64_t full = FilterImageSum(noise.Preview());
            driver::MouseDown(*noise.PaintBox, mbLeft, TShiftState(), 70, 70);
            driver::MouseMove(*noise.PaintBox, TShiftState() << ssLeft, 60, 65);
            EXPECT_EQ(noise.PanX(), 75 - c.x - 10);
            EXPECT_EQ(noise.PanY(), 75 - c.y - 5);
            // Read before the button is released, while the panel still shows the layer without
            // noise.
            const uint64_t raw = FilterImageSum(noise.Preview());
            driver::MouseUp(*noise.PaintBox, mbLeft, TShiftState(), 60, 65);
            // With the selection the panel looks at the area around (50, 35), away from the
            // painted strokes, so its sums are not compared.
            if (!c.select) {
                EXPECT_NE(full, raw);
                EXPECT_NE(FilterImageSum(noise.Preview()), raw) << "the release shows the noise again";
            }
            driver::Click(*noise.BitBtnCancel);
        });
        noise.Execute(0);
        main_test::CloseDocumentWindows(form.get());
    }
}

TEST_F(NoiseDialog, EachOpeningSeedsOnceAndEmptyTilesStayEmpty) {
    auto& noise = Make<TFormFilterNoise>();
    NewDocument(512, 512);
    // Painted on two tiles only.
    Paint32(100, 100, 100, 20, 0xFF808080u);
    // Filled by the scripts and compared after both dialogs have closed.
    uint64_t seeds[2] = {0, 0};
    uint64_t panels[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // The clock stands still otherwise, so it is moved on before each opening that must get a
        // different seed.
        TSteppingClock::now += 777;
        driver::Session session;
        driver::ExpectModal(u"FormFilterNoise", [&](TForm&) {
            seeds[i] = NoiseSeedValue();
            panels[i] = FilterImageSum(noise.Preview());
            noise.TrackBar->SetPosition(100);
            EXPECT_EQ(noise.LabelValue->Caption(), u"100");
            driver::Click(*noise.BitBtnCancel);
        });
        noise.Execute(0);
    }
    EXPECT_NE(seeds[0], seeds[1]) << "a new pattern at each opening";
    EXPECT_NE(panels[0], panels[1]);
    // The stroke covers x 100 .. 199 and y 100 .. 119, crossing the tile border at 128. Counting
    // tiles catches noise written to an empty tile anywhere, while the pixel at (300, 300) checks
    // one such tile directly.
    const int64_t tiles = Layer().image32.AllocatedTileCount();
    driver::Session session;
    uint64_t seed = 0;
    driver::ExpectModal(u"FormFilterNoise", [&](TForm&) {
        seed = NoiseSeedValue();
        driver::Click(*noise.BitBtnOk);
    });
    noise.Execute(0);
    // The seed is read once while the dialog is open and again after OK; a reseed during the apply
    // would make the result differ from the panel.
    EXPECT_EQ(NoiseSeedValue(), seed) << "OK draws from the opening's seed";
    EXPECT_EQ(LastLabel(), "Filter (Noise)");
    EXPECT_EQ(Layer().image32.AllocatedTileCount(), tiles) << "no empty tile gained noise";
    EXPECT_EQ(Layer().image32.PixelGet(300, 300).c, 0u);
    // A 1-bit layer takes the noise too.
    AddLayer(kLayer1);
    const uint64_t before = LayerSum();
    // Nothing is drawn on the new layer first, yet OK must change its sum, unlike the empty tiles
    // of the colour layer above.
    driver::ExpectModal(u"FormFilterNoise", [&](TForm&) { driver::Click(*noise.BitBtnOk); });
    noise.Execute(0);
    EXPECT_NE(LayerSum(), before);
}

}  // namespace
}  // namespace vuvo::filter_test
