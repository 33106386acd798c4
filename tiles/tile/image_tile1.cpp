// The 1-bit tiled image: every member of CImageTile made once here.
#include "tiles/tile/image_tile_impl.h"

namespace vuvo {

template class CImageTile<CImage1, 128, TBpp1, TBpp8>;

}  // namespace vuvo
