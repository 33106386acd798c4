// The checksum every benchmark compares its output by before timing, so that a fast but wrong path stops
// with an error instead of reporting a good time: 64-bit FNV-1a over the bytes, in the order given.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace vuvo {

inline constexpr uint64_t kChecksumSeed = 1469598103934665603ull;

// Continues from h, so that several blocks chain into one checksum.
inline uint64_t Checksum(const void* data, size_t bytes, uint64_t h = kChecksumSeed) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

template <class P>
uint64_t Checksum(const std::vector<P>& values, uint64_t h = kChecksumSeed) {
    return Checksum(values.data(), values.size() * sizeof(P), h);
}

// A plain image, row by row (the bytes of its pixels only).
template <class Image>
    requires requires(const Image& image) { image.PixelAddressNC(0, 0); }
uint64_t Checksum(const Image& image, uint64_t h = kChecksumSeed) {
    const size_t rowBytes = static_cast<size_t>(image.width) * sizeof(*image.PixelAddressNC(0, 0));
    for (int y = 0; y < image.height; ++y) h = Checksum(image.PixelAddressNC(0, y), rowBytes, h);
    return h;
}

// A tiled image, cell by cell: a present tile whole (its pixels past the image's edge too, which a wrong
// path may also write), an absent cell by its fill value.
template <class Tiled>
    requires requires(const Tiled& image) { image.TilesX(); }
uint64_t Checksum(const Tiled& image, uint64_t h = kChecksumSeed) {
    for (int row = 0; row < image.TilesY(); ++row)
        for (int column = 0; column < image.TilesX(); ++column) {
            if (const auto* tile = image.Tile(column, row)) {
                h = Checksum(tile->PixelAddress(0, 0), size_t{Tiled::kChunkBytes} * Tiled::kTileSize, h);
            } else {
                const auto fill = image.FillValue(column, row);
                h = Checksum(&fill, sizeof(fill), h);
            }
        }
    return h;
}

// The checksum of a tiled image's pixels as a plain image of its size holding them gives, for comparison
// with the result of a plain-image path.
template <class Tiled>
uint64_t ChecksumAsPlain(const Tiled& image, uint64_t h = kChecksumSeed) {
    typename Tiled::TileType plain(image.width, image.height);
    image.Export(&plain);
    return Checksum(plain, h);
}

// False, the entry stopped with an error naming both checksums, when they differ.
inline bool VerifyChecksum(benchmark::State& state, uint64_t sum, uint64_t expected) {
    if (sum == expected) return true;
    char message[96];
    std::snprintf(message, sizeof message, "checksum 0x%016llx, expected 0x%016llx",
                  static_cast<unsigned long long>(sum), static_cast<unsigned long long>(expected));
    state.SkipWithError(message);
    return false;
}

}  // namespace vuvo
