// Presenting a view surface: the areas Display and DisplayDC hand to the presenter, clipped to the image,
// and the headless default that shows nothing.
#include <gtest/gtest.h>

#include <vector>

#include "core/image/image_view.h"
#include "core/geometry/rect.h"
#include "platform/surface_presenter.h"

namespace vuvo {
namespace {

// The pixels are copied during the call, so the checks don't depend on the presented memory
// staying valid.
struct Presented {
    bool canvas = false;
    const void* target = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint32_t> pixels;  // the block, row by row
};

class RecordingPresenter : public SurfacePresenter {
public:
    bool PresentOnWindow(HWND window, int x, int y, const TPresentedPixels& p) override {
        return Record(false, window, x, y, p);
    }
    bool PresentOnCanvas(HDC canvas, int x, int y, const TPresentedPixels& p) override {
        return Record(true, canvas, x, y, p);
    }
    std::vector<Presented> calls;

private:
    bool Record(bool canvas, const void* target, int x, int y, const TPresentedPixels& p) {
        // The values fill the members by position, so the order must follow the declaration in
        // Presented.
        Presented c{canvas, target, x, y, p.w, p.h, {}};
        for (int row = 0; row < p.h; ++row) {
            // Rows are reached through the stride, as a clipped block is narrower than the image
            // rows it lies in. The cast widens the offset before the multiplication.
            const auto* px = reinterpret_cast<const TBpp32*>(p.bits + static_cast<ptrdiff_t>(row) * p.stride);
            for (int col = 0; col < p.w; ++col) c.pixels.push_back(px[col].c);
        }
        calls.push_back(c);
        return true;
    }
};

// A 4 x 3 view whose pixel (x, y) is 0x10 * y + x, alpha included.
CImageViewWin32 Numbered() {
    CImageViewWin32 view(4, 3);
    // The high hex digit is the row and the low one the column, so a recorded value tells where it
    // came from: 0x21 is column 1 of row 2.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) view.PixelSetNC(x, y, TBpp32{static_cast<uint32_t>(0x10 * y + x)});
    return view;
}

// The handles are arbitrary values that the recorder only stores and compares. Distinct values
// reveal a call that reached the wrong target.
HWND FakeWindow() { return reinterpret_cast<HWND>(0x1000); }
HDC FakeCanvas() { return reinterpret_cast<HDC>(0x2000); }

TEST(ImageViewDisplay, AreasAreClippedToTheImage) {
    RecordingPresenter presenter;
    // The recorder is installed for this scope only. HeadlessShowsNothing expects false from the
    // current presenter, and a recorder left behind would answer true.
    ScopedSurfacePresenter scope(&presenter);
    const CImageViewWin32 view = Numbered();
    NRECT r(1, 1, 2, 5);

    view.Display(FakeWindow());
    view.Display(FakeWindow(), -7, 9);
    // Source columns -1 to 1 lose the first, so the target moves from 20 to 21 to keep the
    // remaining pixels in place. Of rows 2 to 5 only row 2 exists.
    view.Display(FakeWindow(), 20, 30, -1, 2, 3, 4);  // left column and rows below the image cut off
    view.Display(FakeWindow(), &r);
    view.Display(FakeWindow(), 0, 0, 4, 0, 2, 2);  // wholly right of the image: nothing
    view.Display(FakeWindow(), 0, 0, 0, 0, 0, 3);
    view.DisplayDC(FakeCanvas(), 5, 6);
    view.DisplayDC(FakeCanvas(), 0, 0, 3, 2, 9, 9);

    // Eight calls were made and the two with empty areas must not reach the presenter. The
    // assertion also guards the indexing below.
    ASSERT_EQ(presenter.calls.size(), 6u);
    const Presented& whole = presenter.calls[0];
    EXPECT_FALSE(whole.canvas);
    EXPECT_EQ(whole.target, FakeWindow());
    EXPECT_EQ((std::vector<int>{whole.x, whole.y, whole.w, whole.h}), (std::vector<int>{0, 0, 4, 3}));
    EXPECT_EQ(whole.pixels.size(), 12u);
    EXPECT_EQ(whole.pixels[11], 0x23u);

    EXPECT_EQ((std::vector<int>{presenter.calls[1].x, presenter.calls[1].y}), (std::vector<int>{-7, 9}));

    const Presented& cut = presenter.calls[2];
    EXPECT_EQ((std::vector<int>{cut.x, cut.y, cut.w, cut.h}), (std::vector<int>{21, 30, 2, 1}));
    EXPECT_EQ(cut.pixels, (std::vector<uint32_t>{0x20, 0x21}));

    const Presented& rect = presenter.calls[3];
    // The area appears in the window at its own position, (1, 1), and its rows stop at the last
    // image row, 2.
    EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.w, rect.h}), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(rect.pixels, (std::vector<uint32_t>{0x11, 0x12, 0x21, 0x22}));

    EXPECT_TRUE(presenter.calls[4].canvas);
    EXPECT_EQ(presenter.calls[4].target, FakeCanvas());
    EXPECT_EQ((std::vector<int>{presenter.calls[4].x, presenter.calls[4].y}), (std::vector<int>{5, 6}));
    // A 9 x 9 area starting at the last pixel shrinks to that one pixel.
    EXPECT_EQ(presenter.calls[5].pixels, (std::vector<uint32_t>{0x23}));
}

TEST(ImageViewDisplay, FarCoordinatesDoNotOverflow) {
    RecordingPresenter presenter;
    ScopedSurfacePresenter scope(&presenter);
    const CImageViewWin32 view = Numbered();
    // Cutting five source columns would move the target to INT32_MAX + 5; it has to stay at the
    // limit instead of wrapping to a negative position. All four image columns are still
    // presented.
    view.Display(FakeWindow(), INT32_MAX, INT32_MAX, -5, 0, INT32_MAX, 1);
    // Here the source start plus its width exceeds 32 bits. A wrapped sum could pass for a valid
    // area, but the start is far right of the image, so nothing is recorded.
    view.Display(FakeWindow(), 0, 0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
    ASSERT_EQ(presenter.calls.size(), 1u);
    EXPECT_EQ(presenter.calls[0].x, INT32_MAX);
    EXPECT_EQ(presenter.calls[0].w, 4);
}

TEST(ImageViewDisplay, HeadlessShowsNothing) {
    const CImageViewWin32 view = Numbered();
    // With no presenter installed these calls must simply return, even for a null canvas, and the
    // default reports false because nothing was shown.
    view.Display(FakeWindow());
    view.DisplayDC(nullptr, 0, 0);
    EXPECT_FALSE(CurrentSurfacePresenter().PresentOnWindow(FakeWindow(), 0, 0, TPresentedPixels{}));
}

}  // namespace
}  // namespace vuvo
