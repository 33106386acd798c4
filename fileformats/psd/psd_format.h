// What the PSD reader and writer share: the blend-mode keys, the limits a reader holds a file to, and
// big-endian byte helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuvo::psd {

inline constexpr int kMaxSide = 32760;           // the canvas limit (smaller than the PSB limit)
inline constexpr int kPsdMaxSide = 30000;        // larger canvases are written as PSB
inline constexpr int kMaxLayers = 1024;
inline constexpr int kMaxChannels = 56;
inline constexpr int kMaxLayerSide = 65536;
inline constexpr int64_t kMaxLayerPixels = int64_t{1} << 30;
inline constexpr int64_t kMaxCoordinate = int64_t{1} << 24;
inline constexpr int kMaxFolderDepth = 256;
inline constexpr size_t kMaxUnicodeName = 1024;

// Section divider types of the "lsct" block.
enum TSectionType : uint32_t { kSectionOther = 0, kSectionOpen = 1, kSectionClosed = 2, kSectionDivider = 3 };

inline constexpr char kDividerName[] = "</Layer group>";

// The key written for a layer mode (pass-through only on folders).
const char* BlendKeyOfMode(int32_t mode, bool folder);
// The mode of a key read from a file; unknown keys read as normal, "pass" as pass-through on folders.
int32_t ModeOfBlendKey(const char key[4], bool folder);

// Big-endian fields appended to a byte vector.
inline void Put8(std::vector<uint8_t>& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}
inline void Put64(std::vector<uint8_t>& b, uint64_t v) {
    Put32(b, static_cast<uint32_t>(v >> 32));
    Put32(b, static_cast<uint32_t>(v));
}
inline void PutBytes(std::vector<uint8_t>& b, const char* s, size_t n) { b.insert(b.end(), s, s + n); }
inline void Set32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}
inline uint32_t Get16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
inline uint32_t Get32(const uint8_t* p) { return (Get16(p) << 16) | Get16(p + 2); }
inline uint64_t Get64(const uint8_t* p) { return (uint64_t{Get32(p)} << 32) | Get32(p + 4); }

}  // namespace vuvo::psd
