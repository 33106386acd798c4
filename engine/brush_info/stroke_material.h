// Bitmap brush tips. A tip keeps the picture as loaded, its ink-density form for 8-bit and 1-bit layers, and
// seven halvings of both so that small stamps sample a level near their size. A bitmap brush has a set of
// up to 32 tips taken in turn or at random, each with its size relative to the largest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/mipmap/mipmap_plain.h"

namespace vuvo {

class CStrokeMaterial {
public:
    CStrokeMaterial();
    CStrokeMaterial(const CStrokeMaterial&) = delete;
    CStrokeMaterial& operator=(const CStrokeMaterial&) = delete;

    // Makes the tip from src: the picture, its density over white paper, and both mipmaps.
    void Set(const CImage32* src);

    CImage32 image;                 // straight alpha
    CMipmap<CImage32> imageMip;
    CImage8 density;                // 255 - luminance of the tip over opaque white
    CMipmap<CImage8> densityMip;
    bool hasAlpha = false;          // some pixel is not fully opaque
};

class CStrokeMaterialMulti {
public:
    static constexpr int kSlots = 32;

    // Slot 0 always holds a tip while the set lives.
    CStrokeMaterialMulti();

    // Deletes the tips of slots 1..31.
    void Clear();
    // A new tip in slot i made from src; other i: nothing.
    void Set(const CImage32* src, int i);
    int Num() const;
    CStrokeMaterial* SM() const { return tips[0].get(); }
    // Size of tip i relative to the largest tip; 1.0 for an empty or unknown slot.
    double GetZ(int i) const;
    // Tip i (indexes outside the set become 0, an empty slot falls back to slot 0) and its relative size.
    CStrokeMaterial* SafeSM(int i, double* z) const;
    // A tip drawn on the program's generator.
    CStrokeMaterial* RandomSM(double* z) const;
    // The tips in turn; the turn keeps running across strokes.
    CStrokeMaterial* OrderSM(double* z);

    std::unique_ptr<CStrokeMaterial> tips[kSlots];
    int32_t counter = 0;
};

// One entry of the pattern list: the pattern, its seamless form for tiling and the two 25 x 25 list images.
struct CTextureInfo {
    std::u16string fileName;  // without folder
    std::u16string path;      // the copy kept in the pattern folder
    CImage32 image;
    CImage32 loop;
    CImage32 listImage;
    CImage32 listLoop;
};

}  // namespace vuvo
