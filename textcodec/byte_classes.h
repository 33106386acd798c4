// Byte classes of Shift_JIS and EUC-JP as the conversion engines read them.
#pragma once

#include <cstdint>

namespace vuvo::textcodec {

constexpr bool is_sjis_lead(uint32_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// Trail bytes as the engines accept them (wider than the assigned codes).
constexpr bool is_sjis_trail(uint32_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
constexpr bool is_sjis_halfwidth_katakana(uint32_t b) { return b >= 0xA1 && b <= 0xDF; }
// The user-defined area 0xF040..0xF9FC, which no other encoding has.
constexpr bool is_sjis_user_defined_lead(uint32_t b) { return b >= 0xF0 && b <= 0xF9; }
// Leads of a two-byte EUC-JP character (0x8E: half-width katakana). 0x8F, the three-byte introducer, is apart.
constexpr bool is_euc_lead(uint32_t b) { return b == 0x8E || (b >= 0x90 && b <= 0x9F) || (b >= 0xA1 && b <= 0xFE); }
constexpr uint32_t kEucSs3 = 0x8F;
constexpr bool is_private_use(uint32_t u) { return u >= 0xE000 && u <= 0xF8FF; }

}  // namespace vuvo::textcodec
