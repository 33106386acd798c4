// The one dispatch over pixel kinds: which traits each layer type reaches, and that the traits reach the
// images of that kind.
#include <gtest/gtest.h>

#include "engine/layer/layer_kind.h"

namespace vuvo {
namespace {

// Text is the only type whose answer depends on the third argument: under kExcluded f is not
// called and the result is false, under kAs32 f gets the 32-bit kind. Vector, folder and the
// unused number 3 are refused even under kAs32.
TEST(LayerKind, EachTypeReachesItsKindAndNoOther) {
    struct Case {
        TLayerType type;
        TTextLayers text;
        int bits;  // 0: f is not called
    };
    const Case cases[] = {
        {kLayer32, TTextLayers::kExcluded, 32}, {kLayer8, TTextLayers::kExcluded, 8},
        {kLayer1, TTextLayers::kExcluded, 1},   {kLayerText, TTextLayers::kExcluded, 0},
        {kLayerText, TTextLayers::kAs32, 32},   {kLayerVector, TTextLayers::kAs32, 0},
        {kLayerFolder, TTextLayers::kAs32, 0},  {static_cast<TLayerType>(3), TTextLayers::kAs32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        int bits = 0, calls = 0;
        // The lambda is generic because each kind arrives as a type of its own. Counting the calls
        // catches a dispatch that runs f twice, and bits stays 0 when f is not run, which is what
        // the rows with 0 expect.
        const bool called = DispatchByLayerType(c.type, [&](auto kind) { bits = kind.kBits, ++calls; }, c.text);
        EXPECT_EQ(called, c.bits != 0);
        EXPECT_EQ(calls, c.bits != 0 ? 1 : 0);
        EXPECT_EQ(bits, c.bits);
    }
}

TEST(LayerKind, TraitsReachTheImagesOfTheirKind) {
    CDidudLayer layer;
    layer.Initialize(300, 200);
    for (TLayerType type : {kLayer32, kLayer8, kLayer1}) {
        // Only the tag changes between passes. Initialize ran once, while the type was still the
        // default kLayer32, so the width of 300 checked below must hold for the 8-bit and 1-bit
        // images too.
        layer.type = type;
        const void* image = nullptr;
        const void* mipmap = nullptr;
        ASSERT_TRUE(DispatchByLayerKind(layer, [&](auto kind) {
            image = &kind.Image(layer);
            mipmap = &kind.Mipmap(layer);
        }));
        // The three image types differ, so their addresses are compared as void pointers.
        const void* wantImage = type == kLayer32 ? static_cast<const void*>(&layer.image32)
                                : type == kLayer8 ? static_cast<const void*>(&layer.image8)
                                                  : static_cast<const void*>(&layer.image1);
        const void* wantMipmap = type == kLayer32 ? static_cast<const void*>(&layer.mipmap32)
                                 : type == kLayer8 ? static_cast<const void*>(&layer.mipmap8)
                                                   : static_cast<const void*>(&layer.mipmap1);
        EXPECT_EQ(image, wantImage) << type;
        EXPECT_EQ(mipmap, wantMipmap) << type;
        EXPECT_EQ(layer.Width(), 300) << type;
    }
}

}  // namespace
}  // namespace vuvo
