// The small helpers every window shares: whole numbers as text, a typed text without the spaces around it,
// and the blits that draw the panels' pictures.
#pragma once

#include <cstdint>
#include <string>

#include "core/blit/blt_info.h"
#include "core/pixel/pixel.h"

namespace vuvo {

class CImage32;
class CImage8;

// "42", "-7".
std::u16string UiNumber(int64_t n);
// The text in UTF-8 without the spaces and tabs at either end.
std::string UiTrimmed(const std::u16string& text);

// Draws src onto dst at (x, y) with the operation and opacity; colour is the paint of the operations that
// take one, colorKey the key of the keyed copy. Nothing for a null source.
void UiBlit(CImage32* dst, const CImage32* src, int x, int y, TBltType op = kBltNormal, uint8_t opacity = 255,
            TBpp32 colour = TBpp32{0}, TBpp32 colorKey = TBpp32{0});
// An 8-bit picture drawn onto dst in the colour (its 0 pixels are the ink).
void UiBlit8(CImage32* dst, const CImage8& src, int x, int y, TBpp32 colour);

}  // namespace vuvo
