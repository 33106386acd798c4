// Tiled images onto the clipboard, as packed DIBs that any program can paste, marked with our private
// block so that a later paste can tell the image is still the one we copied.
//
// The DIB is built straight from the tiles (an absent cell as its fill value), bottom row first:
//   32-bit  blue, green, red, alpha of each pixel (straight alpha), no palette
//   8-bit   the density as the palette index; palette entry k = 255 - k grey (density 0 white)
//   1-bit   leftmost pixel in the top bit, ink as index 0 (black), palette entry 0 black, entry 1 white;
//           bits past the width in a row's last byte carry what the tile or fill holds there
// Reading images back from the clipboard is core/clipboard.h (GetClipImage).
#pragma once

#include "tiles/tile/image_tile.h"

namespace vuvo {

class CPackedDib;

// The packed DIB of the image into dib. False, dib empty, for an image that was never sized or is wider
// or taller than 32760 pixels, or when memory runs out. The images are only read (through CachePush
// into a row buffer of this function's own).
bool PackedDibFromTiles(CImageTile32* img, CPackedDib* dib);
bool PackedDibFromTiles(CImageTile8* img, CPackedDib* dib);
bool PackedDibFromTiles(CImageTile1* img, CPackedDib* dib);

// Empties the clipboard, places the image's packed DIB and, when the clipboard accepted it, adds the
// private block {"VUVO", kClipKindLocalBitmap, no payload} beside it. True when the DIB was accepted;
// false when the DIB cannot be built, the clipboard cannot be opened, or it refused the DIB.
bool SetClipboard(CImageTile32* img);
bool SetClipboard(CImageTile8* img);
bool SetClipboard(CImageTile1* img);

}  // namespace vuvo
