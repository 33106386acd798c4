/*
 * Converts tiled images to sparse row records and back, with one template per direction shared by
 * the three pixel depths. Packing assembles each row in a flat buffer from tile chunks or fill
 * values, and appends it to the stream only if some byte is non-zero. Extraction checks the record
 * list in a first pass, then splits each row into chunks and copies them into tiles, allocating
 * where needed. Both directions take their sizes from the same two helpers, so stored length and
 * used length must stay in step between them.
 */
#include "tiles/tile/packed_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tiles/tile/tile_kinds.h"

namespace vuvo {

namespace {

// Width 100 rounds up to 128 pixels: 16 bytes at 1 bit, 128 at 8 bits, 512 at 32 bits.
size_t RowBytes(int width, int bits) {
    const size_t w64 = (static_cast<size_t>(width) + 63) / 64 * 64;
    return w64 * static_cast<size_t>(bits) / 8;
}

// Bytes of the first `width` pixels of a row; the 1-bit kind may end inside a byte.
size_t UsedBytes(int width, int bits) { return (static_cast<size_t>(width) * bits + 7) / 8; }

// Row y as stored: every tile column's chunk (its tile's row or its fill value), then zeros from the
// width on.
template <class TTiled>
void ReadRow(const TTiled& image, int y, uint8_t* out, size_t rowBytes) {
    constexpr int kBits = kTiledBits<TTiled>;
    constexpr int kChunk = TTiled::kChunkBytes;
    constexpr int kSide = TTiled::kTileSize;
    const int row = y / kSide, inTile = y % kSide;
    const size_t used = UsedBytes(image.width, kBits);
    // Zeroing the whole buffer first lets cells with a zero fill be skipped below and leaves the
    // padding clear.
    std::memset(out, 0, rowBytes);
    const int columns = (image.width + kSide - 1) / kSide;
    for (int c = 0; c < columns; ++c) {
        const size_t at = static_cast<size_t>(c) * kChunk;
        // The last column may be cut by the image width, so only its used bytes are copied. If a
        // chunk were 64 bytes at 8 bits, width 100 would give 64 and then 36.
        const size_t n = std::min<size_t>(kChunk, used - at);
        if (const auto* tile = image.Tile(c, row)) {
            std::memcpy(out + at, TileBytes<TTiled>(tile) + static_cast<size_t>(inTile) * kChunk, n);
            continue;
        }
        const uint32_t fill = FillNumber<TTiled>(image.FillValue(c, row));
        if (fill == 0) continue;
        if constexpr (kBits == 32) {
            for (size_t i = 0; i < n; i += 4) std::memcpy(out + at + i, &fill, 4);
        } else {
            // At 1 bit a non-zero fill sets all eight pixels of each byte, hence 0xFF rather than
            // the fill number itself.
            std::memset(out + at, kBits == 1 ? 0xFF : static_cast<int>(fill), n);
        }
    }
    // Clear the bits past the width in a last partial byte of the 1-bit kind.
    if (kBits == 1 && image.width % 8 != 0) out[used - 1] &= static_cast<uint8_t>((1u << (image.width % 8)) - 1);
}

template <class TTiled>
bool Pack(const TTiled& image, CBitStream* out) {
    constexpr int kBits = kTiledBits<TTiled>;
    const size_t rowBytes = RowBytes(image.width, kBits);
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < image.height; ++y) {
        ReadRow(image, y, row.data(), rowBytes);
        // The padding is already zero, so only real pixels decide. Extract does not clear rows
        // that have no record, so the target must already be zero there to reproduce the source.
        if (std::all_of(row.begin(), row.end(), [](uint8_t b) { return b == 0; })) continue;
        if (!out->WriteDWORD(static_cast<uint32_t>(y))) return false;
        if (!out->WriteBufferByte(row.data(), static_cast<int>(rowBytes))) return false;
    }
    return true;
}

// Assembled byte by byte, so neither host byte order nor alignment matters: 2C 01 00 00 gives 300.
uint32_t ReadLE32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

template <class TTiled>
bool Extract(TTiled& image, const unsigned char* data, size_t size) {
    constexpr int kBits = kTiledBits<TTiled>;
    constexpr int kChunk = TTiled::kChunkBytes;
    constexpr int kSide = TTiled::kTileSize;
    // Tested before the pointer, so an empty block is accepted even with null data.
    if (size == 0) return true;
    if (data == nullptr || image.width < 1 || image.height < 1) return false;
    const size_t rowBytes = RowBytes(image.width, kBits);
    const size_t record = 4 + rowBytes;
    // At width 100 and 8 bits a record is 132 bytes: 264 bytes hold two records, 200 are refused.
    if (size % record != 0) return false;
    const size_t count = size / record;
    // Starting at -1 admits row 0 as the first record; 64 bits hold every possible index without
    // wrapping.
    int64_t previous = -1;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t y = ReadLE32(data + i * record);
        // The range test is unsigned, so an index such as 0xFFFFFFFF is refused here and the later
        // cast to int stays within the image height.
        if (y >= static_cast<uint32_t>(image.height) || static_cast<int64_t>(y) <= previous) return false;
        previous = y;
    }
    const size_t used = UsedBytes(image.width, kBits);
    const int columns = (image.width + kSide - 1) / kSide;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* rec = data + i * record;
        const int y = static_cast<int>(ReadLE32(rec));
        const unsigned char* pixels = rec + 4;
        for (int c = 0; c < columns; ++c) {
            const size_t at = static_cast<size_t>(c) * kChunk;
            const size_t n = std::min<size_t>(kChunk, used - at);
            auto* tile = image.Tile(c, y / kSide);
            if (!tile) {
                // Zero pixels over a zero fill change nothing, so no tile is allocated. Over a
                // non-zero fill they must be stored, which needs a real tile.
                if (std::all_of(pixels + at, pixels + at + n, [](unsigned char b) { return b == 0; }) &&
                    FillNumber<TTiled>(image.FillValue(c, y / kSide)) == 0)
                    continue;
                tile = image.TileAlloc(c, y / kSide);
                if (!tile) return false;
            }
            uint8_t* dst = TileBytes<TTiled>(tile) + static_cast<size_t>(y % kSide) * kChunk;
            if (kBits == 1 && n == used - at && image.width % 8 != 0) {
                // Keep the tile's bits past the width; take the used bits of the last byte.
                std::memcpy(dst, pixels + at, n - 1);
                // Width 100 leaves 4 pixels in the last byte, so the mask is 0x0F: the low four
                // bits come from the record, the high four stay.
                const uint8_t mask = static_cast<uint8_t>((1u << (image.width % 8)) - 1);
                dst[n - 1] = static_cast<uint8_t>((dst[n - 1] & ~mask) | (pixels[at + n - 1] & mask));
            } else {
                std::memcpy(dst, pixels + at, n);
            }
        }
    }
    NRECT all(0, 0, image.width, image.height);
    image.Optimize(&all);
    return true;
}

}  // namespace

size_t PackedRowRecordBytes(int width, int bitsPerPixel) { return 4 + RowBytes(width, bitsPerPixel); }

bool GetPackedTile(const CImageTile32& image, CBitStream* out) { return Pack(image, out); }
bool GetPackedTile(const CImageTile8& image, CBitStream* out) { return Pack(image, out); }
bool GetPackedTile(const CImageTile1& image, CBitStream* out) { return Pack(image, out); }

bool ExtractPackedTile(CImageTile32& image, const unsigned char* data, size_t size) { return Extract(image, data, size); }
bool ExtractPackedTile(CImageTile8& image, const unsigned char* data, size_t size) { return Extract(image, data, size); }
bool ExtractPackedTile(CImageTile1& image, const unsigned char* data, size_t size) { return Extract(image, data, size); }

}  // namespace vuvo
