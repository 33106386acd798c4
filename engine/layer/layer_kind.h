// One dispatch over the three pixel kinds of a layer. Code that differs only by kind is written once as a
// generic lambda over a kind's traits and dispatched once:
//
//     DispatchByLayerKind(*layer, [&](auto kind) { kind.Image(*layer).Clear(); });
//
// The traits name the kind's pixel and tiled image types and reach the members of that kind (the layer's
// image and mipmap chain, the working copy of the document), so the lambda never switches again.
#pragma once

#include <cstdint>

#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"

namespace vuvo {

template <int Bits>
struct TLayerKind;

template <>
struct TLayerKind<32> {
    static constexpr int kBits = 32;
    static constexpr TLayerType kType = kLayer32;
    // Bytes of one tile of the image and of one tile of its mipmap levels, in memory estimates.
    static constexpr int64_t kTileBytes = kTileBytes32;
    static constexpr int64_t kLevelTileBytes = kTileBytes32;
    using Pixel = TBpp32;
    using Tiled = CImageTile32;
    template <class L>
    static auto& Image(L& layer) { return layer.image32; }
    template <class L>
    static auto& Mipmap(L& layer) { return layer.mipmap32; }
    // The document's working copy of the active layer's image (CDidudCore::copy32).
    template <class C>
    static auto& WorkingCopy(C& core) { return core.copy32; }
};

template <>
struct TLayerKind<8> {
    static constexpr int kBits = 8;
    static constexpr TLayerType kType = kLayer8;
    static constexpr int64_t kTileBytes = kTileBytes8;
    static constexpr int64_t kLevelTileBytes = kTileBytes8;
    using Pixel = TBpp8;
    using Tiled = CImageTile8;
    template <class L>
    static auto& Image(L& layer) { return layer.image8; }
    template <class L>
    static auto& Mipmap(L& layer) { return layer.mipmap8; }
    template <class C>
    static auto& WorkingCopy(C& core) { return core.copy8; }
};

template <>
struct TLayerKind<1> {
    static constexpr int kBits = 1;
    static constexpr TLayerType kType = kLayer1;
    static constexpr int64_t kTileBytes = kTileBytes1;
    static constexpr int64_t kLevelTileBytes = kTileBytes8;  // the levels of a bit image are grey
    using Pixel = TBpp1;
    using Tiled = CImageTile1;
    template <class L>
    static auto& Image(L& layer) { return layer.image1; }
    template <class L>
    static auto& Mipmap(L& layer) { return layer.mipmap1; }
    template <class C>
    static auto& WorkingCopy(C& core) { return core.copy1; }
};

using TLayerKind32 = TLayerKind<32>;
using TLayerKind8 = TLayerKind<8>;
using TLayerKind1 = TLayerKind<1>;

// Whether a text layer, which draws its objects into image32, counts as a 32-bit layer.
enum class TTextLayers { kExcluded, kAs32 };

// Calls f with the traits of a pixel kind: kLayer32, kLayer8 and kLayer1 (and kLayerText with kAs32). True
// when f was called; any other type calls nothing and answers false.
template <class F>
bool DispatchByLayerType(int32_t type, F&& f, TTextLayers text = TTextLayers::kExcluded) {
    switch (type) {
        case kLayer32: f(TLayerKind32{}); return true;
        case kLayer8: f(TLayerKind8{}); return true;
        case kLayer1: f(TLayerKind1{}); return true;
        case kLayerText:
            if (text != TTextLayers::kAs32) return false;
            f(TLayerKind32{});
            return true;
        default: return false;
    }
}

template <class F>
bool DispatchByLayerKind(const CDidudLayer& layer, F&& f, TTextLayers text = TTextLayers::kExcluded) {
    return DispatchByLayerType(layer.type, static_cast<F&&>(f), text);
}

}  // namespace vuvo
