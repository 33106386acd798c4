/*
 * Checks the in-place growing of a mask against a slow reference that applies the definition pixel
 * by pixel.
 */
#include "vector/text/mask_grow.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace vuvo {
namespace {

// The definition: the largest value within the round footprint.
CImage8 GrowByDefinition(const CImage8& src, int r) {
    // Writes to a separate image, since grown values must not feed later pixels. A radius of 1
    // covers the pixel and its four direct neighbours; near the borders the reads go outside the
    // mask.
    CImage8 out(src.width, src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            int m = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= r * r) m = std::max<int>(m, src.PixelGet(x + dx, y + dy).c);
            out.PixelSetNC(x, y, Bpp8(static_cast<uint8_t>(m)));
        }
    return out;
}

TEST(GrowMaskRound, MatchesTheDefinitionOnSparseRandomMasks) {
    // The fixed seed repeats the same masks on each run. The generator is not reset between radii,
    // so each radius gets new pixels.
    CRandom rnd(7);
    for (int r : {1, 2, 3, 5, 8, 16, 17, 25}) {
        // Smaller than the footprint of the larger radii: 25 reaches past the full height of 23.
        CImage8 mask(37, 23);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                mask.PixelSetNC(x, y, Bpp8(rnd.Next() % 40 == 0 ? static_cast<uint8_t>(rnd.Next() & 0xFF) : 0));
        // Must be computed first, because the next call overwrites the mask.
        const CImage8 expected = GrowByDefinition(mask, r);
        GrowMaskRound(&mask, r);
        EXPECT_TRUE(mask.IsSame(&expected)) << "radius " << r;
    }
}

TEST(GrowMaskRound, RadiusZeroOrLessChangesNothing) {
    CImage8 mask(3, 3);
    mask.Fill(Bpp8(0));
    mask.PixelSetNC(1, 1, Bpp8(200));
    const CImage8 before(mask);
    GrowMaskRound(&mask, 0);
    GrowMaskRound(&mask, -4);
    EXPECT_TRUE(mask.IsSame(&before));
}

}  // namespace
}  // namespace vuvo
