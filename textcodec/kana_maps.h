// Half-width katakana helpers of the ISO-2022-JP writer and the library's one-time set-up.
//
// ISO-2022-JP has no half-width katakana, so the writer replaces each with its full-width JIS X 0208 form
// and joins a kana with a following voiced or semi-voiced mark into one character. Keys are JIS X 0201
// katakana codes in their 7-bit form (0x21..0x5F, the Shift_JIS byte less 0x80); values are JIS X 0208
// codes (row + 0x20) * 256 + (cell + 0x20).
#pragma once

#include <cstdint>
#include <map>

namespace vuvo::textcodec {

// Full-width JIS X 0208 code of each half-width katakana, indexed by code - 0x21. The two sound marks
// (0x5E, 0x5F) become the spacing marks 0x212B and 0x212C.
extern const int32_t halfwidth_katakana_table[63];

// Kana that take the voiced mark, and kana that take the semi-voiced mark, to the combined character.
// Both are empty until init_textcodec has run.
const std::map<uint32_t, uint32_t>& voiced_mark_map();
const std::map<uint32_t, uint32_t>& semi_voiced_mark_map();

// Fills the two voiced kana maps on its first call; later calls return at once. Must have run before an
// ISO-2022-JP writer translates; no other engine needs it.
void init_textcodec();

}  // namespace vuvo::textcodec
