// The 32-bit tiled image: every member of CImageTile made once here.
#include "tiles/tile/image_tile_impl.h"

namespace vuvo {

template class CImageTile<CImage32, 128, TBpp32, TBpp32>;

}  // namespace vuvo
