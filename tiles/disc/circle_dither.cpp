// The brush dither noise.
#include "tiles/disc/circle_dither.h"

#include "platform/clock.h"
#include "platform/random.h"

namespace vuvo {

namespace {

// Built on the first call, so the functions below share one image whatever the order of static
// initialisation.
CImage8& Noise() {
    static CImage8 noise;
    return noise;
}

}  // namespace

void DitherTableUpdate() {
    CImage8& noise = Noise();
    if (noise.width != kDitherTableSize || noise.height != kDitherTableSize) {
        if (!noise.Resize(kDitherTableSize, kDitherTableSize)) return;
    }
    CRandom random(static_cast<uint32_t>(NTick()));
    TBpp8* p = noise.PixelAddressNC(0, 0);
    // The index runs straight across row ends, so this relies on the image's rows lying end to end
    // without padding.
    for (int i = 0; i < kDitherTableSize * kDitherTableSize; ++i) p[i].c = static_cast<uint8_t>(random.Next() & 0xFF);
}

const uint8_t* DitherTableData() {
    const CImage8& noise = Noise();
    if (noise.width != kDitherTableSize) return nullptr;
    return &noise.PixelAddressNC(0, 0)->c;
}

int DitherTableGet(int x, int y) {
    const uint8_t* noise = DitherTableData();
    if (noise == nullptr) return 0;
    // The unsigned casts make negative coordinates wrap: (-1, 1) gives 512 | 511, byte 1023, the
    // last of row 1.
    return noise[((static_cast<uint32_t>(y) << 9) & 0x3FE00u) | (static_cast<uint32_t>(x) & 0x1FFu)];
}

const CImage8& DitherTableImage() { return Noise(); }

}  // namespace vuvo
