/*
 * Checks the geometry of comic crop marks and page templates by reading single pixels and counting
 * colours. The guide is tried first on its own, for its marks and for the fields it trades with
 * the document core; then vector objects are rendered and their thumbnails read. Expected
 * positions are worked out with Cm2Pixel from the image centre, so canvas size and dpi are part of
 * the expected numbers.
 */
#include <gtest/gtest.h>

#include "core/geometry/units.h"
#include "vector/guide/comic_guide.h"
#include "vector_fixture.h"

namespace vuvo {
namespace {

TEST(CropMarkGuide, MarkCountsForAPageASpreadAndAGap) {
    // One guide serves all three counts, so the settings add up: the spread brings 4 more marks,
    // and the gap 4 more on top of the spread's.
    CDidudComicGuide guide;
    EXPECT_EQ(guide.Marks(3000, 3000, 600).size(), 20u);
    guide.spread = true;
    EXPECT_EQ(guide.Marks(6000, 3000, 600).size(), 24u);
    guide.pageGap = 1.0;
    EXPECT_EQ(guide.Marks(6000, 3000, 600).size(), 28u);
}

TEST(CropMarkGuide, DrawsTwoPixelMarksAroundTheBleedBox) {
    CDidudComicGuide guide;
    CImageTile32 image;
    image.Resize(3000, 3000);
    guide.DrawTombo(image, 600);
    // A 10.6 cm square centred on the image; the trim marks 0.3 cm inside it.
    const double half = Cm2Pixel(10.6, 600) / 2, trim = Cm2Pixel(0.3, 600);
    // Adding 0.5 before the cast rounds to the nearest pixel. Half the square is about 1251.97
    // pixels at 600 dpi, so left and top are 248.
    const int left = static_cast<int>(1500 - half + 0.5), top = static_cast<int>(1500 - half + 0.5);
    const TBpp32 black = Bpp32(0xFF000000);
    EXPECT_EQ(image.PixelGet(left, top - 20), black);
    EXPECT_EQ(image.PixelGet(left + 1, top - 20), black) << "every mark is two lines side by side";
    // The trim mark stands about 70.87 pixels further in, at column 319; column 448, tested next,
    // lies clear of both marks.
    EXPECT_EQ(image.PixelGet(static_cast<int>(1500 - half + trim + 0.5), top - 20), black);
    EXPECT_EQ(image.PixelGet(left + 200, top - 20).A(), 0);
    EXPECT_EQ(image.PixelGet(1500, 1500).A(), 0) << "the inner frame is not drawn";
}

TEST(CropMarkGuide, InitTakesTheCanvasAndServesTheDocumentsFields) {
    // At 600 dpi the canvas measures 2.54 by 25.4 cm. The inner frame is 3 cm smaller each way,
    // which would make its width negative, so the width stops at 0.1 while the height becomes
    // 22.4.
    VectorDoc doc(600, 6000, 600);
    CDidudComicGuide guide;
    guide.Init(&doc.core);
    EXPECT_NEAR(guide.outerWidth, 2.54, 1e-12);
    EXPECT_EQ(guide.innerWidth, 0.1);
    EXPECT_NEAR(guide.innerHeight, 25.4 - 3.0, 1e-12);
    guide.spread = true;
    guide.pageGap = 0.8;
    guide.cutSize = 0.5;
    guide.StoreTo(&doc.core);
    EXPECT_EQ(doc.core.spineWidth, 0.8);
    EXPECT_EQ(doc.core.nuritashi, 0.5);
    // A fresh guide shows that the values travel through the document core and are not left over
    // from the first guide.
    CDidudComicGuide back;
    back.LoadFrom(doc.core);
    EXPECT_TRUE(back.spread);
    EXPECT_EQ(back.pageGap, 0.8);
    EXPECT_EQ(back.innerWidth, 0.1);
}

// The margin of 40 over red keeps greys and black out of the count; fully transparent pixels never
// count.
bool Blue(TBpp32 p) { return p.B() > p.R() + 40 && p.A() != 0; }
bool Black(TBpp32 p) { return p == Bpp32(0xFF000000); }

TEST(ComicTemplate, OutputShowsOnlyTheBlackCropMarks) {
    VectorDoc doc(1100, 1500, 100);
    auto v = doc.Make();
    v->SetComic(u"page");
    CRenderVectorInfo info;
    CImage32 screen = Blank(1100, 1500);
    v->RenderObject(&screen, &info);
    EXPECT_GT(CountPixels(screen, Blue), 1000);
    // The same object and info are rendered again with only this flag changed, so the flag alone
    // accounts for the missing blue.
    info.forOutput = true;
    CImage32 output = Blank(1100, 1500);
    v->RenderObject(&output, &info);
    EXPECT_EQ(CountPixels(output, Blue), 0);
    EXPECT_EQ(CountPixels(output, [](TBpp32 p) { return p.A() != 0 && !Black(p); }), 0);
    // Twenty marks of three lines, each 2 cm (79 pixels) long at 100 dpi; corners overlap a little.
    EXPECT_GT(CountPixels(output, Black), 20 * 3 * 70);
    EXPECT_LE(CountPixels(output, Black), 20 * 3 * 80);
    // 15.8 cm is about 622 pixels, so the box's top edge is near row 127 and the test reads row
    // 117, in the middle column.
    EXPECT_TRUE(Black(output.PixelGet(550, static_cast<int>(750 - Cm2Pixel(15.8, 100)) - 10)))
        << "the centre mark above the crop box";
}

TEST(ComicTemplate, SpreadsHaveTwoPagesAndNoMarkAtTheSpine) {
    VectorDoc doc(2000, 1300, 100);
    auto v = doc.Make();
    v->SetComic(u"spread");
    v->prop.comic.open = true;
    CRenderVectorInfo info;
    info.forOutput = true;
    CImage32 output = Blank(2000, 1300);
    v->RenderObject(&output, &info);
    const int top = static_cast<int>(650 - Cm2Pixel(15.8, 100));
    EXPECT_EQ(output.PixelGet(1000, top - 10).A(), 0) << "no mark at the spine";
    // Each page has its own centre mark 11 cm from the spine, about 433 pixels, which puts the
    // left one at column 566.
    const int leftCentre = static_cast<int>(1000 - Cm2Pixel(11.0, 100));
    EXPECT_TRUE(Black(output.PixelGet(leftCentre, top - 10)));
}

TEST(ComicTemplate, Thumbnails) {
    VectorDoc doc(1000, 1300);
    auto page = doc.Make();
    page->SetComic(u"page");
    EXPECT_EQ(page->thumb.width, 28);
    EXPECT_EQ(page->thumb.height, 40);
    EXPECT_EQ(page->thumb.PixelGet(0, 0), Bpp32(0xFFFFFFFF));
    EXPECT_NE(page->thumb.PixelGet(4, 20), Bpp32(0xFFFFFFFF)) << "outer page edge";
    EXPECT_NE(page->thumb.PixelGet(8, 20), Bpp32(0xFFFFFFFF)) << "inner frame edge";

    auto spread = doc.Make();
    // Set before SetComic, because the thumbnail is read straight after that call with no update
    // in between.
    spread->prop.comic.open = true;
    spread->SetComic(u"spread");
    ASSERT_EQ(spread->thumb.width, 40);
    ASSERT_EQ(spread->thumb.height, 28);
    // Column 20 is the middle of the 40 pixel width: the spine has to show on every row.
    for (int y = 0; y < 28; ++y) EXPECT_NE(spread->thumb.PixelGet(20, y), Bpp32(0xFFFFFFFF)) << y;
    EXPECT_NE(spread->thumb.PixelGet(3, 14), Bpp32(0xFFFFFFFF)) << "left page";
    EXPECT_NE(spread->thumb.PixelGet(23, 14), Bpp32(0xFFFFFFFF)) << "right page";
    EXPECT_EQ(spread->ThumbBpp(), 32);
}

TEST(VectorThumb, ShapesAreDrawnIntoTheirFittedThumbnail) {
    VectorDoc doc(1000, 1000);
    auto ellipse = doc.Make();
    ellipse->SetEllipse(100, 100, 400, 200);
    ellipse->prop.color = Bpp32(0xFF00FF00);
    // The thumbnail is sized first and drawn second. The 400 x 200 ellipse shrinks by ten to 40 x
    // 20, with its corners left transparent.
    ellipse->ResizeThumb();
    ellipse->UpdateThumb();
    ASSERT_EQ(ellipse->thumb.width, 40);
    ASSERT_EQ(ellipse->thumb.height, 20);
    EXPECT_EQ(ellipse->thumb.PixelGet(20, 10), Bpp32(0xFF00FF00));
    EXPECT_EQ(ellipse->thumb.PixelGet(0, 0).A(), 0);

    auto bits = doc.Make();
    CImage1 b;
    b.Resize(10, 40);
    ASSERT_TRUE(bits->SetImg1(&b, kVectorImageObject));
    EXPECT_EQ(bits->ThumbBpp(), 8);
    EXPECT_EQ(bits->thumb8.width, 10);
    EXPECT_EQ(bits->thumb8.height, 40);
}

}  // namespace
}  // namespace vuvo
