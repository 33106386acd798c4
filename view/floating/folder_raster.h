// The picture of a folder that a transform or move of the folder lifts: its visible raster layers composed
// in stack order with their opacity (normal blend), 8-bit and 1-bit layers in their colour, into a
// canvas-sized 32-bit tiled image. Stands in for the display compositor's folder rendering.
#pragma once

#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudEngine;
class CDidudLayer;

// Nothing (an empty canvas-sized image) for a layer that is not a folder.
void RasterizeFolderForTransform(CDidudEngine& engine, CDidudLayer* folder, CImageTile32* out);

}  // namespace vuvo
