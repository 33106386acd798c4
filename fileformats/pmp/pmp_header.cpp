/*
 * Turns the ".pmp" header into bytes at fixed offsets and back, and computes its checksums.
 * Encoding writes the checksum last, over the 60 bytes before it; decoding verifies it before
 * using any field, then requires the header, the description and the blocks to follow each other
 * without gaps up to the exact end of the file.
 */
#include "fileformats/pmp/pmp_header.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace vuvo {
namespace {

// Lowest byte first on any machine: 0x0102 in two bytes is stored as 02 01. Get reverses it by
// starting from the last byte.
void Put(uint8_t* p, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint64_t Get(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
int Fail(std::string* why, const char* text, int status = 2) {
    if (why) *why = text;
    return status;
}

}  // namespace

uint32_t PmpCrc32(uint32_t crc, const void* data, size_t n) {
    const auto* p = static_cast<const Bytef*>(data);
    while (n > 0) {
        // zlib's crc32 takes a 32-bit length, so longer data goes in steps of at most 1 GiB, each
        // continuing from the previous result.
        const uInt step = static_cast<uInt>(std::min<size_t>(n, 1u << 30));
        crc = static_cast<uint32_t>(crc32(crc, p, step));
        p += step;
        n -= step;
    }
    return crc;
}

void EncodePmpHeader(const TPmpHeader& h, uint8_t bytes[kPmpHeaderSize]) {
    // Bytes 56 to 59 belong to no field; they stay zero and are covered by the checksum.
    std::memset(bytes, 0, kPmpHeaderSize);
    std::memcpy(bytes, kPmpMagic, 8);
    Put(bytes + 8, h.headerSize, 4);
    Put(bytes + 12, h.formatMajor, 2);
    Put(bytes + 14, h.formatMinor, 2);
    Put(bytes + 16, h.xmlOffset, 8);
    Put(bytes + 24, h.xmlLength, 8);
    Put(bytes + 32, h.blocksOffset, 8);
    Put(bytes + 40, h.blocksLength, 8);
    Put(bytes + 48, h.xmlCrc32, 4);
    Put(bytes + 52, h.flags, 4);
    Put(bytes + 60, PmpCrc32(0, bytes, 60), 4);
}

int DecodePmpHeader(const uint8_t bytes[kPmpHeaderSize], uint64_t fileSize, TPmpHeader* out, std::string* why) {
    if (fileSize < kPmpHeaderSize || std::memcmp(bytes, kPmpMagic, 8) != 0)
        return Fail(why, "not a native document (no header)");
    if (PmpCrc32(0, bytes, 60) != Get(bytes + 60, 4)) return Fail(why, "the header is damaged (checksum)");
    TPmpHeader h;
    h.headerSize = static_cast<uint32_t>(Get(bytes + 8, 4));
    h.formatMajor = static_cast<uint16_t>(Get(bytes + 12, 2));
    h.formatMinor = static_cast<uint16_t>(Get(bytes + 14, 2));
    h.xmlOffset = Get(bytes + 16, 8);
    h.xmlLength = Get(bytes + 24, 8);
    h.blocksOffset = Get(bytes + 32, 8);
    h.blocksLength = Get(bytes + 40, 8);
    h.xmlCrc32 = static_cast<uint32_t>(Get(bytes + 48, 4));
    h.flags = static_cast<uint32_t>(Get(bytes + 52, 4));
    // Tested before the layout checks, so a newer format with another layout is still reported as
    // status 3 and not as damage.
    if (h.formatMajor > kPmpFormatMajor) return Fail(why, "the document was written by a newer version", 3);
    if (h.formatMajor != kPmpFormatMajor) return Fail(why, "unknown format version");
    if (h.headerSize < kPmpHeaderSize || h.headerSize > kPmpMaxHeaderSize) return Fail(why, "bad header size");
    if (h.xmlOffset != h.headerSize) return Fail(why, "bad description offset");
    if (h.xmlLength < 1 || h.xmlLength > kPmpMaxXmlBytes) return Fail(why, "bad description length");
    // With a header of 64 and a description of 1000 bytes the blocks must start at 1064; in a file
    // of 5064 bytes their length must then be 4000.
    if (h.blocksOffset != h.xmlOffset + h.xmlLength) return Fail(why, "bad block offset");
    // Every value is below 2^33 except blocksLength, so the sum cannot wrap unless it does.
    if (h.blocksLength > fileSize || h.blocksOffset + h.blocksLength != fileSize)
        return Fail(why, "the file is truncated or extended");
    *out = h;
    return 0;
}

}  // namespace vuvo
