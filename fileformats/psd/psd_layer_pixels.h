// The pixels of a layer record: channel planes to the layer's tiles, one row at a time.
#pragma once

#include <string>
#include <vector>

#include "core/pixel/pixel.h"
#include "fileformats/psd/psd_parse.h"

namespace vuvo {
class CDidudLayer;
}

namespace vuvo::psd {

// One pixel from the channel values of the file's colour mode (c holds channels 0 .. 3).
inline TBpp32 Colour(const TPsdFile& f, const uint8_t* c, int a) {
    switch (f.mode) {
        case 3:
            return MakeBpp32(a, c[0], c[1], c[2]);
        case 4: {
            const int k = c[3];
            return MakeBpp32(a, c[0] * k / 255, c[1] * k / 255, c[2] * k / 255);
        }
        case 2:
            if (f.paletteLength >= 768) {
                const uint8_t* p = f.data.data() + f.paletteAt;
                return MakeBpp32(a, p[c[0]], p[256 + c[0]], p[512 + c[0]]);
            }
            [[fallthrough]];
        default:
            return MakeBpp32(a, c[0], c[0], c[0]);
    }
}

inline int ColourChannels(int mode) { return mode == 3 ? 3 : mode == 4 ? 4 : 1; }

// What a layer read by ReadLayerPixels still needs once every layer is in place.
enum class TLayerRefresh {
    kPlain,      // OnUpdate
    kReduced,    // it became a 1- or 8-bit layer: ResizeThumb, OnUpdate and UpdateHistogram
    kTryReduce,  // LayerTypeOptimize when reducing kinds, OnUpdate when that changes nothing
};

// Decodes one layer record into layer (sized and placed here): tiles only for the cells that hold
// something, uniform ones left as fill values. whiteToTransparent makes a greyscale file's layer an 8-bit
// layer of black ink. reduce: a colour layer of a single colour becomes a 1-bit layer (all its visible
// pixels opaque) or an 8-bit one, as LayerTypeOptimize would turn it, without a colour tile being made.
// False, with *error, for a channel that breaks the file's rules.
bool ReadLayerPixels(const TPsdFile& f, const TLayerRecord& r, CDidudLayer* layer, bool whiteToTransparent,
                     bool reduce, TLayerRefresh* refresh, std::u16string* error);
// The same for the merged image's prepared planes (colour, then the transparency when alpha), as a layer
// over the canvas. The planes are taken over.
bool ReadMergedPixels(const TPsdFile& f, std::vector<CChannelRows>& planes, bool alpha, CDidudLayer* layer,
                      bool whiteToTransparent, bool reduce, TLayerRefresh* refresh, std::u16string* error);

}  // namespace vuvo::psd
