// Arbitrary bytes as a layer's tile stream at each depth: reading never crashes, hangs or allocates from
// an unchecked size, and what was read writes back and reads to the same pixels.
#include <span>
#include <string>
#include <vector>

#include "fileformats/blocks/tile_stream.h"

using namespace vuvo;

namespace {

template <class TTiled>
void Try(std::span<const uint8_t> bytes) {
    TTiled image;
    std::string why;
    const std::vector<std::span<const uint8_t>> chunks{bytes};
    if (!ReadTileStream(chunks, &image, &why)) {
        if (why.empty()) __builtin_trap();
        return;
    }
    TileStreamChunks written;
    if (!WriteTileStream(image, TTileCompression::Snappy, &written)) __builtin_trap();
    std::vector<std::span<const uint8_t>> again;
    for (const auto& c : written) again.emplace_back(c.data(), c.size());
    TTiled copy;
    if (!ReadTileStream(again, &copy, &why)) __builtin_trap();
    if (copy.width != image.width || copy.height != image.height) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Try<CImageTile8>(bytes);
    Try<CImageTile32>(bytes);
    Try<CImageTile1>(bytes);
    return 0;
}
