/*
 * Parses and checks the start of a bitmap file, then hands out its uncompressed pixel rows from
 * top to bottom. ReadBmpHeader reads one block from the front of the file and fills a TBmpHeader
 * from it. It has to succeed before a CBmpRowReader is built, because the reader divides by the
 * header's rowBytes and seeks by its offset and height without checking them again. The reader
 * keeps references to the file and the header, so both must outlive it.
 */
#include "fileformats/bmp_header.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "core/geometry/units.h"
#include "core/pixel/pixel.h"
#include "fileformats/save_file.h"

namespace vuvo {

namespace {

constexpr int kFileHeaderBytes = 14;
// File header, the largest information header, three masks and 256 palette entries.
constexpr int kHeadBytes = kFileHeaderBytes + 124 + 12 + 256 * 4;

uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Shifts out the trailing zeros; a solid run of ones then shares no bit with itself plus 1. 0x7C00
// becomes 0x1F, and 0x1F & 0x20 is 0, while 0x5 & 0x6 leaves 4. Zero, a channel without a mask,
// passes early because shifting by its 32 trailing zeros would be undefined.
bool IsContiguous(uint32_t mask) {
    if (mask == 0) return true;
    mask >>= std::countr_zero(mask);
    return (mask & (mask + 1)) == 0;
}

}  // namespace

bool ReadBmpHeader(CFileSeek& file, TBmpHeader* h, TBmpStage* stage, std::string* error) {
    *stage = TBmpStage::Nothing;
    auto fail = [error](const char* message) {
        *error = message;
        return false;
    };
    h->fileSize = file.FileSize();
    uint8_t head[kHeadBytes] = {};
    const int n = static_cast<int>(std::min<uint64_t>(h->fileSize, kHeadBytes));
    if (n < kFileHeaderBytes + 12 || !SeekTo(file, 0) || !file.Read(head, n)) return fail("The file is too short.");
    if (head[0] != 'B' || head[1] != 'M') return fail("This is not a bitmap file.");
    const uint8_t* dib = head + kFileHeaderBytes;
    const size_t dibBytes = static_cast<size_t>(n - kFileHeaderBytes);
    if (!ReadBitmapInfoHeader(dib, dibBytes, &h->info)) return fail("The bitmap header is unknown or cut short.");
    *stage = TBmpStage::InfoHeader;
    const TBitmapInfoHeader& info = h->info;

    const int64_t w = info.biWidth;
    // Widened before negating, since the lowest 32-bit height has no positive 32-bit counterpart.
    const int64_t ht = info.biHeight < 0 ? -int64_t{info.biHeight} : int64_t{info.biHeight};
    if (w < 1 || w > kDibMaxSide || ht < 1 || ht > kDibMaxSide)
        return fail("The bitmap size is outside 1 to 32760 pixels.");
    if (info.biPlanes != 1) return fail("The bitmap does not have one plane.");
    const int bits = info.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail("The bitmap's bit count is not read.");
    const uint32_t comp = info.biCompression;
    h->bitfields = comp == kBiBitfields && (bits == 16 || bits == 32);
    const bool rle = (comp == kBiRle8 && bits == 8) || (comp == kBiRle4 && bits == 4);
    if (comp != kBiRgb && !h->bitfields && !rle) return fail("The bitmap's compression is not read.");
    if (rle && info.biHeight < 0) return fail("A compressed bitmap cannot be stored top-down.");

    if (h->bitfields) {
        if (!DibMasks(dib, dibBytes, &info, &h->masks)) return fail("The bitmap's colour masks run past its end.");
        if (!IsContiguous(h->masks.red) || !IsContiguous(h->masks.green) || !IsContiguous(h->masks.blue) ||
            !IsContiguous(h->masks.alpha))
            return fail("The bitmap's colour masks are not runs of bits.");
    }
    // Palette: only depths up to 8 bits use it; a larger one's optional palette is skipped.
    if (bits <= 8 && info.biSize != kDibCoreHeaderBytes && info.biClrUsed > 256)
        return fail("The bitmap's palette has more than 256 entries.");
    const int count = bits <= 8 ? DibNumPals(&info) : 0;
    const int entryBytes = DibPaletteEntryBytes(&info);
    // After a 40-byte header the masks are a separate 12 bytes, which puts this at 14 + 40 + 12 =
    // 66; larger headers hold them within biSize.
    const uint64_t paletteAt =
        kFileHeaderBytes + uint64_t{info.biSize} + (h->bitfields && info.biSize == kDibInfoHeaderBytes ? 12 : 0);
    const uint64_t paletteEnd = paletteAt + uint64_t(count) * uint64_t(entryBytes);
    if (paletteEnd > static_cast<uint64_t>(n)) return fail("The bitmap's palette runs past the end of the file.");
    for (int k = 0; k < count; ++k) {
        std::memcpy(h->palette[k], head + paletteAt + uint64_t(k) * entryBytes, 3);
        h->palette[k][3] = 0;
    }
    h->paletteCount = count;

    const uint32_t offBits = Get32(head + 10);
    h->bitsOffset = offBits == 0 ? paletteEnd : offBits;
    if (h->bitsOffset < paletteAt || h->bitsOffset >= h->fileSize)
        return fail("The bitmap's pixel offset lies outside the file.");
    h->width = static_cast<int>(w);
    h->height = static_cast<int>(ht);
    h->topDown = info.biHeight < 0;
    h->rowBytes = DibRowBytes(w, bits);
    // A 100 x 50 bitmap at 24 bits with pixels at 54 needs 54 + 300 * 50 = 15054 bytes. The length
    // of run-length data doesn't follow from the dimensions, so for it just the start was checked.
    if (!rle && h->bitsOffset + static_cast<uint64_t>(h->rowBytes) * static_cast<uint64_t>(ht) > h->fileSize)
        return fail("The bitmap's pixel rows run past the end of the file.");
    if (info.biXPelsPerMeter > 0) h->dpi = PPM2dpi(info.biXPelsPerMeter);
    if (h->dpi <= 0) h->dpi = 600;
    *stage = TBmpStage::Complete;
    return true;
}

}  // namespace vuvo

namespace vuvo {

CBmpRowReader::CBmpRowReader(CFileSeek& file, const TBmpHeader& header) : file_(file), h_(header) {
    // About 1 MiB of whole rows, at least one and no more than the picture has: rows of 3000 bytes
    // give 349.
    blockRows_ = static_cast<int>(std::clamp<int64_t>((int64_t{1} << 20) / header.rowBytes, 1, header.height));
    buffer_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(blockRows_ * header.rowBytes)]);
}

const uint8_t* CBmpRowReader::Row(int y) {
    if (!buffer_) return nullptr;
    const int stored = h_.topDown ? y : h_.height - 1 - y;
    if (stored < first_ || stored >= first_ + count_) {
        // The next block continues in the direction the picture rows run through the file.
        first_ = h_.topDown ? stored : std::max(0, stored - blockRows_ + 1);
        count_ = std::min(blockRows_, h_.height - first_);
        // Ends the block at the row asked for, since in top-to-bottom reading those after it were
        // given out already. With 1000 rows and blocks of 349, the last block is asked for at
        // stored row 301: first_ is 0 and count_ drops from 349 to 302.
        if (!h_.topDown) count_ = std::min(count_, stored - first_ + 1);
        if (!SeekTo(file_, h_.bitsOffset + static_cast<uint64_t>(first_) * h_.rowBytes) ||
            !file_.Read(buffer_.get(), static_cast<int>(count_ * h_.rowBytes))) {
            // Marks the buffer as empty, so a later call reads again instead of returning bytes
            // from a failed read.
            count_ = 0;
            return nullptr;
        }
    }
    return buffer_.get() + static_cast<int64_t>(stored - first_) * h_.rowBytes;
}

}  // namespace vuvo
