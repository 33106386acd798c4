// The 8-bit tiled image: every member of CImageTile made once here.
#include "tiles/tile/image_tile_impl.h"

namespace vuvo {

template class CImageTile<CImage8, 128, TBpp8, TBpp8>;

}  // namespace vuvo
