// The clipboard functions that need the engine's images or text but no tiled image: texts out, any
// program's bitmap in, and the questions the edit menus ask. Tiled images are copied out by
// tiles/clipboard_image.h; the private marker block lives in platform/clipboard_own.h.
//
// Every function opens the current clipboard (platform/clipboard.h), does its work and closes it; a
// clipboard held by another program makes it fail at once (false, or nothing done).
#pragma once

#include <string>

namespace vuvo {

class CImage1;
class CImage8;
class CImage32;

// Empties the clipboard and places the text (UTF-8) as the clipboard's text. False when the clipboard
// cannot be opened or refuses it.
bool SetClipboard(const std::string& text);

// Whether the clipboard yields a bitmap; whether it yields text. False when it cannot be opened.
bool ClipboardIsImage();
bool ClipboardIsText();

// Reads the bitmap on the clipboard into the image of its depth and reports the depth in *depth:
//   1 bit      -> image1, 1 (palette index 0 becomes a set pixel)
//   8 bits     -> image8, 8 (255 minus the luminance of the palette colour)
//   16, 24, 32 -> image32, 32 (16 and 24 bits opaque; a 32-bit pixel's fourth byte is its alpha, except
//                 that another program's bitmap whose alpha is 0 in every pixel is read opaque: a copy
//                 of ours, marked by the private block, keeps its alpha exactly)
// The image is resized to the bitmap first. A depth is reported and true answered even when the matching
// image pointer is null. False, images and depth untouched, when there is no bitmap, when it is not a
// DIB this program can read (another depth, compressed, or malformed), or when the image cannot be
// resized to it (the image then holds its 1 x 1 fallback).
bool GetClipImage(CImage32* image32, CImage8* image8, CImage1* image1, int* depth);

}  // namespace vuvo
