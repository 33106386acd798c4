/*
 * Encodes bytes as Base64 text and decodes them again, both through the one alphabet string. The
 * encoder works in groups of three bytes, while the decoder places single bits into a zeroed
 * buffer whose size it fixes beforehand. Base64Test runs random data through both and compares the
 * bytes.
 */
#include "core/text/base64.h"

#include "platform/random.h"

namespace vuvo {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string EncodeBase64(const void* data, int length) {
    std::string out;
    if (!data || length <= 0) return out;
    const auto* p = static_cast<const uint8_t*>(data);
    const size_t n = static_cast<size_t>(length);
    out.reserve((n + 2) / 3 * 4);
    for (size_t i = 0; i < n; i += 3) {
        // Missing bytes count as zero bits: the single byte 0x4D gives the indices 19 and 16, then
        // padding, "TQ==".
        uint32_t group = static_cast<uint32_t>(p[i]) << 16;
        if (i + 1 < n) group |= static_cast<uint32_t>(p[i + 1]) << 8;
        if (i + 2 < n) group |= p[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += i + 1 < n ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < n ? kAlphabet[group & 63] : '=';
    }
    return out;
}

bool DecodeBase64(const char* text, int length, std::vector<uint8_t>& out) {
    if (!text || length < 4) return false;
    static const auto table = [] {
        std::vector<uint8_t> t(256, 0);
        // Stops at 64 so that the string's terminating zero gets no entry of its own.
        for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
        return t;
    }();
    size_t size = 3 * (static_cast<size_t>(length) / 4);
    for (int i = length - 3; i < length; ++i)
        if (text[i] == '=') --size;
    // The zero fill matters because the loop only ever sets bits.
    out.assign(size, 0);
    // Character i gives six bits at bit 6i of the output, most significant first; bits past the end drop.
    for (size_t i = 0; i < static_cast<size_t>(length); ++i) {
        uint32_t bits = table[static_cast<uint8_t>(text[i])];
        for (int b = 0; b < 6; ++b) {
            size_t at = 6 * i + static_cast<size_t>(b);
            // For "TQ==" size is 1, so the second character stops at its third bit and the padding
            // is never reached.
            if (at / 8 >= size) return true;
            if (bits & (32u >> b)) out[at / 8] = static_cast<uint8_t>(out[at / 8] | (0x80u >> (at % 8)));
        }
    }
    return true;
}

bool Base64Test(int count) {
    for (int trial = 0; trial < count; ++trial) {
        int n = vuvo::rand() % 256;
        std::vector<uint8_t> data(static_cast<size_t>(n));
        for (uint8_t& b : data) b = static_cast<uint8_t>(vuvo::rand() & 0xFF);
        std::string text = EncodeBase64(data.data(), n);
        std::vector<uint8_t> back;
        // The result can be ignored: for n = 0 the decoder refuses the empty text, and back stays
        // empty like data.
        DecodeBase64(text.data(), static_cast<int>(text.size()), back);
        if (back != data) return false;
    }
    return true;
}

}  // namespace vuvo
