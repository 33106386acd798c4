// UTF-16 <-> UTF-8 engines.
#include "textcodec/utf8_engines.h"

namespace vuvo::textcodec {

namespace {

// Sequence length by lead byte (0: not a lead byte) and the bits the lead byte contributes.
constexpr int Utf8Length(uint8_t b) {
    if (b < 0x80) return 1;
    // Continuation bytes, 0x80 to 0xBF, get 0, so the decoder steps over a stray one singly and
    // resumes at the next byte.
    if (b < 0xC0) return 0;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF8) return 4;
    if (b < 0xFC) return 5;
    if (b < 0xFE) return 6;
    return 0;
}
// Indexed by sequence length: 0xE3 has length 3 and contributes 0xE3 & 0x0F = 3. Length 0 is
// handled before the lookup.
constexpr uint32_t kLeadMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

}  // namespace

void unicode_to_utf8_engine::translate() {
    const wide_string& in = input_buffer;
    const size_t count = in.size();
    size_t i = 0;
    tc_chunk<narrow_string> out(output_buffer);
    while (i < count) {
        out.step();
        uint32_t c = in[i];
        // At the break i still points at the high surrogate, so the erase at the end keeps it. If
        // the next unit is no low surrogate, c keeps its own value and only one unit is consumed.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == count) break;  // wait for the partner
            uint32_t low = in[i + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step of i consumes the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        ++i;
        if (c < 0x80) {
            out.put(c);
        } else if (c < 0x800) {
            out.put(0xC0 | (c >> 6), 0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out.put(0xE0 | (c >> 12), 0x80 | ((c >> 6) & 0x3F), 0x80 | (c & 0x3F));
        } else {
            out.put(0xF0 | (c >> 18), 0x80 | ((c >> 12) & 0x3F));
            out.put(0x80 | ((c >> 6) & 0x3F), 0x80 | (c & 0x3F));
        }
    }
    out.spill();
    input_buffer.erase(0, i);
}

void utf8_to_unicode_engine::translate() {
    const narrow_string& in = input_buffer;
    const size_t count = in.size();
    size_t i = 0;
    tc_chunk<wide_string> out(output_buffer);
    while (i < count) {
        out.step();
        const uint8_t lead = static_cast<uint8_t>(in[i]);
        const int length = Utf8Length(lead);
        if (length == 0) {
            out.put_unknown();
            ++i;
            continue;
        }
        if (count - i < static_cast<size_t>(length)) break;  // incomplete tail
        uint32_t c = lead & kLeadMask[length];
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<uint8_t>(in[i + k]) & 0x3F);
        // Surrogate values pass here as single units: ED A0 80 yields 0xD800, which brings back
        // the encoder's lone surrogates. Above 0xFFFF the value is split: 0x1F600 becomes D83D
        // DE00.
        if (c <= 0xFFFF)
            out.put(c);
        else if (c <= 0x10FFFF)
            out.put(0xD800 + ((c - 0x10000) >> 10), 0xDC00 + (c & 0x3FF));
        else
            out.put_unknown();
        // The whole announced length is skipped even when the value became "?", so a five-byte
        // sequence with too large a value costs one "?", not five.
        i += static_cast<size_t>(length);
    }
    out.spill();
    input_buffer.erase(0, i);
}

}  // namespace vuvo::textcodec
