/*
 * Colours an image through an 8-bit coverage mask, either onto a cleared target or over existing
 * pixels.
 */
#include "vector/text/coverage_paint.h"

#include "core/blit/blt_info.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

void PaintCoverageOntoClear(CImage32* target, const CImage8& mask, TBpp32 color) {
    target->Resize(mask.width, mask.height);
    // A translucent colour needs its alpha combined with the coverage, so it goes through the
    // blit.
    if (color.A() != 255) {
        target->Fill(Bpp32(0));
        PaintCoverageOver(target, mask, color);
        return;
    }
    const uint32_t rgb = color.c & 0x00FFFFFFu;
    for (int y = 0; y < mask.height; ++y) {
        const TBpp8* src = mask.PixelAddressNC(0, y);
        TBpp32* dst = target->PixelAddressNC(0, y);
        // Coverage becomes the alpha directly: coverage 0x80 with colour 0xFF102030 gives
        // 0x80102030, and coverage 0 clears the whole pixel.
        for (int x = 0; x < mask.width; ++x) dst[x].c = src[x].c ? (rgb | static_cast<uint32_t>(src[x].c) << 24) : 0u;
    }
}

void PaintCoverageOver(CImage32* target, const CImage8& mask, TBpp32 color) {
    CBltInfo<TBpp32> info;
    info.operation = kBltNormalDA;
    info.color = color;
    BltPP(&info, target, 0, 0, &mask, 0, 0, mask.width, mask.height);
}

}  // namespace vuvo
