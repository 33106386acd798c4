// The MD5 message digest of RFC 1321 over a block of bytes in memory. The document files store the digest
// of their creation and update times with it.
#pragma once

#include <cstdint>
#include <string>

namespace vuvo {

class CMD5Hash {
public:
    CMD5Hash();

    // Digests the n bytes at data from the initial state; n <= 0 digests nothing. Always true.
    bool Set(const void* data, int n);
    // The four state words as they stand; the first digest byte is the low byte of a.
    void GetMD5Value(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d) const;
    // The 16 digest bytes as 32 lower-case hexadecimal digits.
    std::string GetMD5String() const;

private:
    static uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
    static uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
    static uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
    static uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
    void Block();

    uint32_t state_[4];
    uint8_t block_[64];
    uint32_t sine_[64];
};

// The digest of text's bytes as lower-case hexadecimal.
std::string MD5Hash(const std::string& text);

}  // namespace vuvo
