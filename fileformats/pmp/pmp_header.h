// The 64-byte header in front of a packed document (".pmp"): the XML description and the block file follow
// it unchanged, so a ".pmp" is exactly header + ".pmi" bytes + ".pmibin" bytes. Little-endian fields:
//   0  8 magic 89 50 4D 50 0D 0A 1A 0A     32 8 blocksOffset (= xmlOffset + xmlLength)
//   8  4 headerSize (64)                   40 8 blocksLength (blocksOffset + blocksLength = file size)
//   12 2 formatMajor (1)                   48 4 crc32 of the XML part
//   14 2 formatMinor (0)                   52 4 flags (0; unknown bits ignored)
//   16 8 xmlOffset (= headerSize)          56 4 reserved
//   24 8 xmlLength (1 .. 256 MiB)          60 4 crc32 of bytes 0 .. 59
// The magic's CR LF, 0x1A and high bit catch text-mode transfers and 7-bit damage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vuvo {

inline constexpr uint8_t kPmpMagic[8] = {0x89, 0x50, 0x4D, 0x50, 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr uint32_t kPmpHeaderSize = 64;
inline constexpr uint32_t kPmpMaxHeaderSize = 4096;
inline constexpr uint16_t kPmpFormatMajor = 1;
inline constexpr uint16_t kPmpFormatMinor = 0;
inline constexpr uint64_t kPmpMaxXmlBytes = uint64_t{256} << 20;

struct TPmpHeader {
    uint32_t headerSize = kPmpHeaderSize;
    uint16_t formatMajor = kPmpFormatMajor;
    uint16_t formatMinor = kPmpFormatMinor;
    uint64_t xmlOffset = kPmpHeaderSize;
    uint64_t xmlLength = 0;
    uint64_t blocksOffset = 0;
    uint64_t blocksLength = 0;
    uint32_t xmlCrc32 = 0;
    uint32_t flags = 0;
};

// The header's 64 bytes, its own CRC included.
void EncodePmpHeader(const TPmpHeader& header, uint8_t bytes[kPmpHeaderSize]);

// Checks the first 64 bytes of a file of fileSize bytes: magic, sizes, offsets that add up to the file size
// exactly, header CRC. Answers 0 when sound, else the open status: 2 not a native document or damaged
// header, 3 a newer major version. why gets the reason.
int DecodePmpHeader(const uint8_t bytes[kPmpHeaderSize], uint64_t fileSize, TPmpHeader* header, std::string* why);

// zlib's crc32 over n bytes, continuing from crc (0 to start).
uint32_t PmpCrc32(uint32_t crc, const void* data, size_t n);

}  // namespace vuvo
