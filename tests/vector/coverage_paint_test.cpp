/*
 * Compares the direct painting of a coverage mask with the general blit, which serves as the
 * reference. Both start from the same mask and colour, and the results must be the same image.
 */
#include "vector/text/coverage_paint.h"

#include <gtest/gtest.h>

#include "core/blit/blt_info.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {
namespace {

TEST(CoveragePaint, OntoClearGivesTheBlitsBytesForEveryCoverage) {
    // Row 0 rises from 0 to 255 and row 1 falls, so every coverage value occurs in both rows.
    CImage8 mask(256, 2);
    for (int x = 0; x < 256; ++x) {
        mask.PixelSetNC(x, 0, Bpp8(static_cast<uint8_t>(x)));
        mask.PixelSetNC(x, 1, Bpp8(static_cast<uint8_t>(255 - x)));
    }
    // The colours include a half and a zero alpha.
    for (uint32_t color : {0xFFFFFFFFu, 0xFF123456u, 0xFF000000u, 0x80FF8001u, 0x00FFFFFFu}) {
        CImage32 expected(256, 2);
        expected.Fill(Bpp32(0));
        CBltInfo<TBpp32> info;
        info.operation = kBltNormalDA;
        info.color = Bpp32(color);
        BltPP(&info, &expected, 0, 0, &mask, 0, 0, 256, 2);
        // Passed unsized, unlike the reference, which is sized and cleared by hand.
        CImage32 got;
        PaintCoverageOntoClear(&got, mask, Bpp32(color));
        EXPECT_TRUE(got.IsSame(&expected)) << std::hex << color;
    }
}

}  // namespace
}  // namespace vuvo
