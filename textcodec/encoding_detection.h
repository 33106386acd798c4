// Guessing the encoding of a byte string.
//
// A first stage looks for unambiguous marks: a byte-order mark at the start, a pair of zero bytes (UTF-32),
// the designations of 7-bit JIS. A second stage takes a window of at most 256 bytes starting near the first
// byte that is not plain 7-bit text and reads it as Shift_JIS, as EUC-JP and as UTF-8 side by side: every
// well-formed character adds its weight (common Japanese characters weigh most) and every byte that an
// encoding forbids costs as much as the heaviest character. The best total wins; ties are settled by the
// line-break convention and by charset names written in the text. Zero bytes in the window mean UTF-16.
//
// The answer is a pair of base_encoding ids: the guess, and a confirmation that repeats the guess when the
// evidence is conclusive and is `unconfirmed` otherwise. Detection never answers iso2022jp.
#pragma once

#include "textcodec/translate_engine.h"

#include <utility>

namespace vuvo::textcodec {

using encoding_pair = std::pair<base_encoding::id, base_encoding::id>;

// Looks at the first min(text.size(), max_length) bytes only. An empty prefix gives (unknown, unconfirmed).
encoding_pair analyze_base_encoding(const narrow_string& text, uint32_t max_length);

// The position of the first byte that is 00, 0F, 1B or 80..FF, rounded down to a multiple of 4;
// narrow_string::npos when there is none.
size_t get_aspect_position(const narrow_string& text);

}  // namespace vuvo::textcodec
