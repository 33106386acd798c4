// The memory figure the layer list shows: the tiles of the layer's kind and their levels, plus its pinned
// pictures for a layer of any kind.
#include <gtest/gtest.h>

#include <memory>

#include "engine/layer/layer.h"
#include "engine/material/material.h"

namespace vuvo {
namespace {

CImage32 SizeViewPicture(int w, int h) {
    CImage32 picture(w, h);
    picture.Fill(Bpp32(0xFF336699));
    return picture;
}

TEST(LayerSizeView, CountsTilesOfTheKindAndThePinnedPictures) {
    struct Case {
        int32_t type;
        int tiles;        // allocated in the image of the kind
        int64_t tileKb;   // kilobytes one such tile counts
        bool material;
    } cases[] = {
        {kLayer32, 3, 64, false}, {kLayer8, 3, 16, false}, {kLayer1, 3, 2, false},
        {kLayer32, 2, 64, true},  {kLayer1, 1, 2, true},   {kLayerFolder, 0, 0, true},
        {kLayerVector, 0, 0, true}, {kLayerFolder, 0, 0, false},
    };
    for (const Case& c : cases) {
        CDidudLayer layer;
        layer.Initialize(512, 512);
        layer.type = c.type;
        for (int i = 0; i < c.tiles; ++i) {
            if (c.type == kLayer32) layer.image32.TileAlloc(i, 0);
            if (c.type == kLayer8) layer.image8.TileAlloc(i, 0);
            if (c.type == kLayer1) layer.image1.TileAlloc(i, 0);
        }
        int64_t materialKb = 0;
        if (c.material) {
            layer.materials = std::make_unique<CDidudLayerOverlay>();
            layer.materials->Resize(512, 512);
            CDidudLayerOverlayProp at;
            at.x = 200;
            at.y = 100;
            ASSERT_TRUE(layer.materials->AddImg(SizeViewPicture(300, 150), at, true));
            materialKb = layer.materials->Size() / 1024;
            // A 300 x 150 picture takes at least 3 x 2 tiles of 64 kB.
            ASSERT_GE(materialKb, 6 * 64);
        }
        EXPECT_EQ(layer.SizeView(), c.tiles * c.tileKb + materialKb) << c.type << " " << c.material;
    }
}

TEST(LayerSizeView, AnEmptiedMaterialListCountsNothing) {
    CDidudLayer layer;
    layer.Initialize(256, 256);
    layer.materials = std::make_unique<CDidudLayerOverlay>();
    layer.materials->Resize(256, 256);
    ASSERT_TRUE(layer.materials->AddImg(SizeViewPicture(64, 64), CDidudLayerOverlayProp{}, true));
    EXPECT_GT(layer.SizeView(), 0);
    layer.materials->Clear();
    EXPECT_EQ(layer.SizeView(), 0);
}

}  // namespace
}  // namespace vuvo
