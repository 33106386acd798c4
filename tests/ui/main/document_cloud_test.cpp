// The cloud and sand fills through the real main window: the large-area question, the selection as the
// fill's area and mask, a new pattern on each run, the layers left alone and the filter the repeat
// command keys on.
#include <gtest/gtest.h>

#include <thread>

#include "engine/tool/didud_control.h"
#include "engine/working/edit_lock.h"
#include "tests/ui/main/document_fixture.h"
#include "toolkit/action.h"
#include "ui/main/commands/cloud_filter.h"

namespace vuvo::main_test {
namespace {

// Runs the fills both by a direct call and through the window's actions, then judges them by the
// message boxes shown, the undo steps recorded and the pixels left in the layer. Each test opens a
// document first, because Doc() and History() read whichever window is active. The fixture adds
// only a pixel hash, which lets one picture be compared with a later one without keeping a copy.
class DocumentCloud : public DocumentCommandTest {
protected:
    // Folds in each pixel's whole 32-bit colour row by row, so the order of the pixels counts as
    // well as their values; the unsigned product wraps on overflow.
    uint64_t Checksum(const CImageTile32& image, int x0, int y0, int w, int h) {
        uint64_t sum = 1469598103934665603ull;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) sum = (sum ^ image.PixelGet(x, y).c) * 1099511628211ull;
        return sum;
    }
};

TEST_F(DocumentCloud, LargeAreasAskFirst) {
    struct Case {
        int w, h;
        bool select;  // a 90 x 90 selection
        bool asks;
    };
    // 2048 x 2048 is 4194304 pixels and asks, while one row less, 4192256, does not. The 4096 x
    // 4096 canvas stays silent because only its 90 x 90 selection counts.
    const Case cases[] = {{2048, 2048, false, true}, {4096, 4096, true, false}, {2048, 2047, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        NewDocument(c.w, c.h, kLayer8);
        if (c.select) SelectRect(1030, 1030, 90, 90);  // inside one tile
        // The record of boxes carries over from case to case, so only the growth is compared.
        const size_t shown = dialogs.Shown().size();
        // Declined, so the large fill never runs; a case that does not ask fills.
        dialogs.ScriptAnswer(MessageResult::Cancel);
        FilterCloudExecute(kCloudFill);
        ASSERT_EQ(dialogs.Shown().size(), shown + (c.asks ? 1 : 0));
        if (c.asks) {
            EXPECT_EQ(dialogs.Shown().back().text, form->Str(44) + u"\n\n2048 * 2048 pixel");
            EXPECT_EQ(History().Count(), 0);
        } else {
            EXPECT_EQ(History().Count(), 1);
            EXPECT_EQ(LastLabel(), "Filter (Cloud)");
        }
        if (c.select) {
            const CDidudLayer& layer = *Doc().LayerAt(0);
            EXPECT_EQ(layer.image8.AllocatedTileCount(), 1) << "only the tile the selection covers";
            EXPECT_EQ(layer.image8.PixelGet(1026, 1050).c, 0) << "masked by the selection";
        }
        while (form->MDIChildCount() > 0) delete form->MDIChildren(0);
    }
}

TEST_F(DocumentCloud, EachRunIsANewPatternBetweenTheColours) {
    NewDocument(256, 256);
    // With two opaque greys as ends, every mixture has equal channels, which the red and green
    // comparison below relies on.
    form->DidudControl->SetColor(Bpp32(0xFF000000u));
    form->DidudControl->SetColorBG(Bpp32(0xFFFFFFFFu));
    ASSERT_TRUE(form->Action(u"ActionFilterDrawCloud")->Execute());
    EXPECT_EQ(form->LastFilter, 18);
    // This reference is read again after the second fill and the undo, so both must change this
    // layer's image in place.
    const CImageTile32& image = Doc().LayerAt(0)->image32;
    const uint64_t first = Checksum(image, 0, 0, 256, 256);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    ASSERT_TRUE(form->Action(u"ActionFilterDrawSand")->Execute());
    EXPECT_EQ(form->LastFilter, 19);
    EXPECT_NE(Checksum(image, 0, 0, 256, 256), first);
    EXPECT_EQ(History().Count(), 2);
    EXPECT_EQ(LastLabel(), "Filter (Cloud)") << "sand too";
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 200}, std::pair{255, 255}}) {
        const TBpp32 p = image.PixelGet(x, y);
        EXPECT_EQ(p.A(), 255);
        EXPECT_EQ(p.R(), p.G()) << "a ramp between black and white";
    }
    // Takes off only the sand step, so the cloud's checksum is expected, not a blank layer's.
    ASSERT_TRUE(History().PopUndo(Doc()));
    EXPECT_EQ(Checksum(image, 0, 0, 256, 256), first) << "undo brings the cloud back";
}

TEST_F(DocumentCloud, OnlyColourAndGreyLayersAreFilled) {
    for (const int32_t type : {kLayer1, kLayerVector}) {
        NewDocument(64, 64, type);
        FilterCloudExecute(kCloudFill);
        EXPECT_EQ(History().Count(), 0) << type;
    }
    NewDocument(64, 64, kLayer32);
    {
        // The scope must end before the locked layer is tried, or the held lock alone could
        // explain the empty history.
        const CEditLock held;
        FilterCloudExecute(kCloudFill);
        EXPECT_EQ(History().Count(), 0) << "the lock is held";
    }
    Doc().LayerAt(0)->locked = true;
    FilterCloudExecute(kCloudFill);
    EXPECT_EQ(History().Count(), 0) << "a locked layer";
    EXPECT_FALSE(EventLocked()) << "the lock is released on every way out";
}

}  // namespace
}  // namespace vuvo::main_test
