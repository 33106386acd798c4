/*
 * Checks the conversions of a layer between 32-bit colour, 8-bit density and 1-bit ink, and the
 * search for the smallest kind that can hold a layer unchanged. A test starts a document with one
 * layer, writes a few pixels into the image that matches its type, runs the conversion and reads
 * the image of the new type. Where a halftone is set, OnUpdate first builds the visible dots in
 * the layer's 1-bit image, and a copy of them serves as the reference for the conversion.
 */
#include <gtest/gtest.h>

#include "engine/convert/type_optimize.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "stack_builder.h"

namespace vuvo {
namespace {

constexpr TBpp32 kConvertRed = Bpp32(0xFFFF0000);

class ConvertTest : public ::testing::Test {
protected:
    // Initializes the one shared document again, so a test can call it several times. Callers take
    // the returned pointer afresh each time and drop the earlier one.
    CDidudLayer* Start(int32_t type, int side = 256) {
        doc.Initialize(side, side, type);
        return doc.ActiveLayer();
    }
    // Works for all three pixel formats, and paints a single pixel unless a width and height are
    // given.
    template <class T, class P>
    static void Put(T& image, int x, int y, P v, int w = 1, int h = 1) {
        CFillInfo<P> info;
        info.color = v;
        image.Fill(&info, x, y, w, h);
    }

    // The engine is given the addresses of these two objects, so they are declared before it and
    // destroyed after it.
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    test::ScopedLanguage english{kLanguageEnglish};
};

TEST_F(ConvertTest, ColourToOneBitInksWhatIsDarkOverWhite) {
    CDidudLayer* layer = Start(kLayer32);
    // Each pixel is judged as it looks over white. Black at alpha 80 gives 255 - 128 = 127 and
    // becomes ink, while alpha 7F gives 255 - 127 = 128 and does not. A transparent pixel counts
    // as white.
    const TBpp32 pixels[] = {Bpp32(0x80000000), Bpp32(0x7F000000), Bpp32(0xFFFFFFFF), Bpp32(0xFF000000), Bpp32(0)};
    const int want[] = {1, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) Put(layer->image32, i, 0, pixels[i]);
    doc.ConvertLayerTo1bpp(layer, nullptr);
    EXPECT_EQ(layer->type, kLayer1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(layer->image1.PixelGet(i, 0).c, want[i]) << i;
    EXPECT_TRUE(layer->image32.AllocatedRect().IsNull());
    EXPECT_FALSE(doc.busy);
}

TEST_F(ConvertTest, DensityToOneBitWithoutScreenCutsAt128AndKeepsFillsSparse) {
    CDidudLayer* layer = Start(kLayer8);
    Put(layer->image8, 0, 0, Bpp8(127));
    Put(layer->image8, 1, 0, Bpp8(128));
    // Cells are 128 pixels wide, so cell (1, 1) holds pixel (200, 200). The converted cell must
    // read as ink and still have no tile of its own.
    layer->image8.SetFillValue(1, 1, Bpp8(200));  // a whole uniform cell
    doc.ConvertLayerTo1bpp(layer, nullptr);
    EXPECT_EQ(layer->image1.PixelGet(0, 0).c, 0);
    EXPECT_EQ(layer->image1.PixelGet(1, 0).c, 1);
    EXPECT_EQ(layer->image1.PixelGet(200, 200).c, 1);
    EXPECT_EQ(layer->image1.Tile(1, 1), nullptr);
}

TEST_F(ConvertTest, DensityToOneBitWithScreenGivesTheDotsShownAtAnyOffset) {
    for (const int ofs : {0, -128, -256}) {
        SCOPED_TRACE(ofs);
        CDidudLayer* layer = Start(kLayer8);
        // The layer grows by as much as it is shifted, so it still reaches the canvas edge: at
        // -256 it is 512 wide and ends at 256.
        layer->InitializeOnMove(256 - ofs, 256 - ofs);
        layer->ofsx = layer->ofsy = ofs;
        layer->SetHalftone(kHalftoneCircle, 60, true);
        Put(layer->image8, 0, 0, Bpp8(90), 200, 150);
        Put(layer->image8, 40, 20, Bpp8(170), 30, 30);
        ASSERT_TRUE(layer->OnUpdate());
        CImageTile1 shown;
        // The copy has to be made before converting, because the conversion writes to the same
        // 1-bit image.
        ASSERT_TRUE(shown.Copy(layer->image1));
        ASSERT_TRUE(shown.HasContent());
        doc.ConvertLayerTo1bpp(layer, nullptr);
        int differences = 0;
        // The density ends at column 199 and row 149. Looking 10 pixels further also catches ink
        // placed outside it.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 210; ++x) differences += layer->image1.PixelGet(x, y).c != shown.PixelGet(x, y).c;
        EXPECT_EQ(differences, 0);
    }
}

TEST_F(ConvertTest, ColourToDensityWeighsDarknessByAlpha) {
    CDidudLayer* layer = Start(kLayer32);
    Put(layer->image32, 0, 0, Bpp32(0xFFFFFFFF));
    // Density is darkness scaled by alpha. Half-transparent black gives 255 * 128 / 255 = 128,
    // while opaque white has no darkness and gives 0.
    Put(layer->image32, 1, 0, Bpp32(0x80000000));
    Put(layer->image32, 2, 0, Bpp32(0xFF000000));
    doc.ConvertLayerTo8bpp(layer, true, nullptr);
    EXPECT_EQ(layer->type, kLayer8);
    EXPECT_EQ(layer->image8.PixelGet(0, 0).c, 0);
    EXPECT_EQ(layer->image8.PixelGet(1, 0).c, 128);
    EXPECT_EQ(layer->image8.PixelGet(2, 0).c, 255);
}

TEST_F(ConvertTest, OneBitToDensityAppliesTheLayerColourWhenAsked) {
    for (const bool apply : {true, false}) {
        SCOPED_TRACE(apply);
        CDidudLayer* layer = Start(kLayer1);
        layer->color = kConvertRed;
        Put(layer->image1, 3, 4, Bpp1(1));
        doc.ConvertLayerTo8bpp(layer, apply, nullptr);
        // Red weighs about 0.299 in the usual brightness formula, or 76 of 255, which leaves a
        // darkness of 255 - 76 = 179. Without applying the colour, an inked pixel is simply full
        // density.
        EXPECT_EQ(layer->image8.PixelGet(3, 4).c, apply ? 179 : 255);
        EXPECT_EQ(layer->image8.PixelGet(4, 4).c, 0);
        // Once the colour's darkness has gone into the density, the layer turns black, or the
        // colour would count twice. Otherwise the layer keeps its red.
        EXPECT_EQ(layer->color.c, apply ? 0xFF000000u : kConvertRed.c);
        EXPECT_TRUE(layer->image1.AllocatedRect().IsNull());
    }
}

TEST_F(ConvertTest, InkToColourPaintsTheLayerColour) {
    CDidudLayer* layer = Start(kLayer8);
    layer->color = kConvertRed;
    Put(layer->image8, 0, 0, Bpp8(255));
    Put(layer->image8, 1, 0, Bpp8(128));
    doc.ConvertLayerTo32bpp(layer, nullptr);
    EXPECT_EQ(layer->type, kLayer32);
    EXPECT_EQ(layer->image32.PixelGet(0, 0).c, kConvertRed.c);
    // Density becomes alpha while the colour stays at full strength, so red is 255 here and not
    // scaled down to 128.
    EXPECT_EQ(layer->image32.PixelGet(1, 0).A(), 128);
    EXPECT_EQ(layer->image32.PixelGet(1, 0).R(), 255);
    EXPECT_EQ(layer->image32.PixelGet(2, 0).c, 0u);

    layer = Start(kLayer1);
    layer->color = kConvertRed;
    Put(layer->image1, 5, 5, Bpp1(1));
    doc.ConvertLayerTo32bpp(layer, nullptr);
    EXPECT_EQ(layer->image32.PixelGet(5, 5).c, kConvertRed.c);
    EXPECT_EQ(layer->image32.PixelGet(6, 5).c, 0u);
}

TEST_F(ConvertTest, OpaqueAndLineArtRewriteTheActiveColourLayer) {
    CDidudLayer* layer = Start(kLayer32);
    Put(layer->image32, 0, 0, Bpp32(0xFFFFFFFF));
    Put(layer->image32, 1, 0, Bpp32(0xFF000000));
    // This call takes no layer and works on the active one. Brightness turns into transparency:
    // white vanishes, and black becomes the given colour at full opacity.
    doc.ConvertLayerBright(kConvertRed, nullptr);
    EXPECT_EQ(layer->image32.PixelGet(0, 0).A(), 0);
    EXPECT_EQ(layer->image32.PixelGet(1, 0).c, kConvertRed.c);
    EXPECT_EQ(layer->image32.PixelGet(2, 0).A(), 0);

    layer = Start(kLayer32);
    Put(layer->image32, 0, 0, Bpp32(0x80000000));
    doc.ConvertLayerDisableAlpha(nullptr);
    EXPECT_EQ(layer->image32.PixelGet(0, 0).A(), 255);
    // Half-transparent black over white is 255 - 128 = 127, with one step allowed for rounding.
    EXPECT_NEAR(layer->image32.PixelGet(0, 0).R(), 127, 1);
    // Transparent areas become white paper, as fills, without a tile per cell.
    EXPECT_EQ(layer->image32.PixelGet(200, 200).c, 0xFFFFFFFFu);
    EXPECT_EQ(layer->image32.Tile(1, 1), nullptr);

    layer = Start(kLayer8);
    Put(layer->image8, 0, 0, Bpp8(200));
    // On an 8-bit layer both calls must leave the density as it is.
    doc.ConvertLayerDisableAlpha(nullptr);
    doc.ConvertLayerBright(kConvertRed, nullptr);
    EXPECT_EQ(layer->image8.PixelGet(0, 0).c, 200);
}

TEST_F(ConvertTest, FixHalftoneBakesTheShownDots) {
    CDidudLayer* layer = Start(kLayer8);
    layer->InitializeOnMove(384, 384);
    layer->ofsx = layer->ofsy = -128;
    layer->SetHalftone(kHalftoneCircle, 60, true);
    Put(layer->image8, 0, 0, Bpp8(100), 150, 150);
    ASSERT_TRUE(layer->OnUpdate());
    CImageTile1 shown;
    ASSERT_TRUE(shown.Copy(layer->image1));
    doc.ConvertFixHalftone(nullptr);
    EXPECT_EQ(layer->halftoneType, kHalftoneNone);
    // The layer keeps its 8-bit type, so each dot is now stored as density 255 and each gap as 0.
    // The range runs 10 pixels past the filled square.
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(layer->image8.PixelGet(x, y).c, shown.PixelGet(x, y).c ? 255 : 0) << x << "," << y;
}

TEST_F(ConvertTest, TypeOptimizeFindsTheSmallestKind) {
    struct Case {
        TBpp32 second;  // beside an opaque red pixel
        bool changed;
        int32_t type;
        int secondInk;  // the second pixel's bit or density after
    };
    // A second pixel in the same red fits one bit, and so does a transparent one, as no ink. The
    // same red at alpha 80 needs 8 bits to keep its 128. Green is a second colour, so the layer
    // stays 32-bit.
    const Case cases[] = {
        {kConvertRed, true, kLayer1, 1},
        {Bpp32(0x80FF0000), true, kLayer8, 128},
        {Bpp32(0xFF00FF00), false, kLayer32, 0},
        {Bpp32(0), true, kLayer1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second.c);
        CDidudLayer* layer = Start(kLayer32);
        Put(layer->image32, 0, 0, kConvertRed);
        Put(layer->image32, 1, 0, c.second);
        EXPECT_EQ(LayerTypeOptimize(layer), c.changed);
        EXPECT_EQ(layer->type, c.type);
        // An unchanged layer has no ink to compare, so the secondInk of that case is not read.
        if (!c.changed) continue;
        EXPECT_EQ(layer->color.c, kConvertRed.c);
        const int ink = c.type == kLayer1 ? layer->image1.PixelGet(1, 0).c : layer->image8.PixelGet(1, 0).c;
        EXPECT_EQ(ink, c.secondInk);
        EXPECT_TRUE(layer->image32.AllocatedRect().IsNull());
    }
    // A layer without any pixels has no colour to take over, so it becomes 1-bit with opaque
    // black.
    CDidudLayer* empty = Start(kLayer32);
    EXPECT_TRUE(LayerTypeOptimize(empty));
    EXPECT_EQ(empty->type, kLayer1);
    EXPECT_EQ(empty->color.c, 0xFF000000u);
}

TEST_F(ConvertTest, TypeOptimize8NeedsTwoTones) {
    CDidudLayer* layer = Start(kLayer8);
    Put(layer->image8, 0, 0, Bpp8(255));
    // One pixel at 254 is enough to refuse, since one bit can stand for 0 and 255 alone.
    Put(layer->image8, 1, 0, Bpp8(254));
    EXPECT_FALSE(LayerTypeOptimize(layer));
    EXPECT_EQ(layer->type, kLayer8);
    Put(layer->image8, 1, 0, Bpp8(0));
    // A uniform cell without a tile must be carried over too, which pixel (200, 200) confirms
    // below.
    layer->image8.SetFillValue(1, 1, Bpp8(255));
    EXPECT_TRUE(LayerTypeOptimize(layer));
    EXPECT_EQ(layer->type, kLayer1);
    EXPECT_EQ(layer->image1.PixelGet(0, 0).c, 1);
    EXPECT_EQ(layer->image1.PixelGet(1, 0).c, 0);
    EXPECT_EQ(layer->image1.PixelGet(200, 200).c, 1);
}

}  // namespace
}  // namespace vuvo
