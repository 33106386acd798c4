/*
 * Turns pictures into brush tips and picks one for each request. Setting a slot builds the
 * picture, its density and the halvings of both; the pickers then go through SafeSM, which falls
 * back on slot 0, so that slot has to stay filled.
 */
#include "engine/brush_info/stroke_material.h"

#include <algorithm>

#include "core/pixel/blend.h"
#include "platform/random.h"

namespace vuvo {

namespace {

template <class TImage>
void Rebuild(CMipmap<TImage>& mip) {
    // Each level is made from the one before it, so the loop must run upwards.
    mip.Resize();
    for (int k = 1; k <= kMipmapLevels; ++k) mip.CreateMipmap(mip.Level(k), mip.Level(k - 1));
}

int LargerSide(const CStrokeMaterial& tip) { return std::max(tip.image.width, tip.image.height); }

}  // namespace

CStrokeMaterial::CStrokeMaterial() {
    // The mipmaps point at members of this same object, which is why a tip cannot be copied.
    imageMip.base = &image;
    densityMip.base = &density;
    imageMip.Resize();
    densityMip.Resize();
}

void CStrokeMaterial::Set(const CImage32* src) {
    hasAlpha = false;
    image.Copy(src);
    Rebuild(imageMip);
    density.Resize(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        const TBpp32* row = image.PixelAddressNC(0, y);
        TBpp8* out = density.PixelAddressNC(0, y);
        for (int x = 0; x < image.width; ++x) {
            if (row[x].A() != 255) hasAlpha = true;
            // Starts from fresh white for each pixel: a fully transparent one leaves the paper
            // white and gets density 0, opaque black gets 255.
            TBpp32 paper{0xFFFFFFFFu};
            PixelSetDA(&paper, &row[x], 255);
            out[x].c = static_cast<uint8_t>(255 - ARGB2Y(paper));
        }
    }
    Rebuild(densityMip);
}

CStrokeMaterialMulti::CStrokeMaterialMulti() { tips[0] = std::make_unique<CStrokeMaterial>(); }

void CStrokeMaterialMulti::Clear() {
    for (int i = 1; i < kSlots; ++i) tips[i].reset();
}

void CStrokeMaterialMulti::Set(const CImage32* src, int i) {
    if (i < 0 || i >= kSlots) return;
    // Destroys the slot's former tip, so pointers handed out for it earlier become invalid.
    tips[i] = std::make_unique<CStrokeMaterial>();
    tips[i]->Set(src);
}

int CStrokeMaterialMulti::Num() const {
    return static_cast<int>(std::count_if(std::begin(tips), std::end(tips), [](const auto& t) { return t != nullptr; }));
}

double CStrokeMaterialMulti::GetZ(int i) const {
    if (i < 0 || i >= kSlots || !tips[i]) return 1.0;
    // Starting at 1 keeps the divisor above zero even when the tips are empty images. With larger
    // sides 100 and 50 the second tip gets 0.5.
    int largest = 1;
    for (const auto& t : tips)
        if (t) largest = std::max(largest, LargerSide(*t));
    return static_cast<double>(LargerSide(*tips[i])) / largest;
}

CStrokeMaterial* CStrokeMaterialMulti::SafeSM(int i, double* z) const {
    if (i < 0 || i >= kSlots || !tips[i]) i = 0;
    *z = GetZ(i);
    return tips[i].get();
}

CStrokeMaterial* CStrokeMaterialMulti::RandomSM(double* z) const {
    // The index stays below the number of filled slots, so tips are expected in consecutive slots
    // from 0.
    const int n = std::max(Num(), 1);
    return SafeSM(rand() % n, z);
}

CStrokeMaterial* CStrokeMaterialMulti::OrderSM(double* z) {
    const int n = std::max(Num(), 1);
    CStrokeMaterial* tip = SafeSM(static_cast<int>(static_cast<uint32_t>(counter) % static_cast<uint32_t>(n)), z);
    ++counter;
    return tip;
}

}  // namespace vuvo
