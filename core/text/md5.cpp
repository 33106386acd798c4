/*
 * Computes an MD5 digest of one complete buffer. Set resets state_, feeds each full 64-byte piece
 * through block_ into Block, then pads the tail and feeds that too. The getters only read state_,
 * so they report the latest Set. Input cannot be supplied in parts, because a second Set starts
 * afresh.
 */
#include "core/text/md5.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vuvo {
namespace {

// s must lie between 1 and 31, since a shift by 32 is undefined; the shift table stays within 4 to
// 23.
uint32_t Rotate(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

}  // namespace

CMD5Hash::CMD5Hash() {
    // T[i] = floor(2^32 * |sin(i + 1)|); double precision gives every constant exactly.
    for (int i = 0; i < 64; ++i)
        sine_[i] = static_cast<uint32_t>(std::floor(4294967296.0 * std::fabs(std::sin(i + 1.0))));
    // The table must be filled first, because Set runs Block. This leaves the digest of empty
    // input in a new object.
    Set(nullptr, 0);
}

void CMD5Hash::Block() {
    static const int shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
    uint32_t x[16];
    // Words are built low byte first, whatever the machine's byte order. The casts come before the
    // shifts so that a byte of 0x80 or more does not reach the sign bit of an int.
    for (int i = 0; i < 16; ++i)
        x[i] = static_cast<uint32_t>(block_[4 * i]) | (static_cast<uint32_t>(block_[4 * i + 1]) << 8) |
               (static_cast<uint32_t>(block_[4 * i + 2]) << 16) | (static_cast<uint32_t>(block_[4 * i + 3]) << 24);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        int round = i / 16;
        uint32_t f;
        int k;
        // Each round visits all 16 words in its own order: round 1 starts with words 1, 6, 11,
        // round 2 with 5, 8, 11 and round 3 with 0, 7, 14.
        switch (round) {
            case 0: f = F(b, c, d), k = i; break;
            case 1: f = G(b, c, d), k = (5 * i + 1) & 15; break;
            case 2: f = H(b, c, d), k = (3 * i + 5) & 15; break;
            default: f = I(b, c, d), k = (7 * i) & 15; break;
        }
        uint32_t next = b + Rotate(a + f + x[k] + sine_[i], shifts[round][i & 3]);
        a = d, d = c, c = b, b = next;
    }
    state_[0] += a, state_[1] += b, state_[2] += c, state_[3] += d;
}

bool CMD5Hash::Set(const void* data, int n) {
    state_[0] = 0x67452301, state_[1] = 0xEFCDAB89, state_[2] = 0x98BADCFE, state_[3] = 0x10325476;
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t length = n > 0 && p ? static_cast<uint64_t>(n) : 0;
    uint64_t done = 0;
    for (; length - done >= 64; done += 64) {
        std::memcpy(block_, p + done, 64);
        Block();
    }
    // The tail, the 0x80 byte, zeros and the bit length in the last 8 bytes; one or two blocks.
    size_t rest = static_cast<size_t>(length - done);
    std::memset(block_, 0, 64);
    if (rest) std::memcpy(block_, p + done, rest);
    block_[rest] = 0x80;
    // The bit length needs bytes 56 to 63. With a rest of 55 the 0x80 byte lands at 55 and
    // everything fits; with 56 it would take the length's place, so this block goes out and a
    // zeroed one carries the length.
    if (rest >= 56) {
        Block();
        std::memset(block_, 0, 64);
    }
    uint64_t bits = length * 8;
    for (int i = 0; i < 8; ++i) block_[56 + i] = static_cast<uint8_t>(bits >> (8 * i));
    Block();
    return true;
}

void CMD5Hash::GetMD5Value(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d) const {
    *a = state_[0], *b = state_[1], *c = state_[2], *d = state_[3];
}

std::string CMD5Hash::GetMD5String() const {
    char text[33];
    uint32_t w[4];
    // Reverses the bytes of each word, so that %08x prints the low byte first: 0x67452301 becomes
    // 0x01234567.
    for (int i = 0; i < 4; ++i)
        w[i] = (state_[i] >> 24) | ((state_[i] >> 8) & 0xFF00) | ((state_[i] << 8) & 0xFF0000) | (state_[i] << 24);
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", w[0], w[1], w[2], w[3]);
    return text;
}

std::string MD5Hash(const std::string& text) {
    CMD5Hash hash;
    hash.Set(text.data(), static_cast<int>(text.size()));
    return hash.GetMD5String();
}

}  // namespace vuvo
