// The structure of a PSD or PSB file held in memory, checked against the file as it is parsed, and the
// decoding of its channels row by row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fileformats/psd/packbits.h"

namespace vuvo::psd {

struct TChannelRef {
    int16_t id = 0;
    uint64_t offset = 0;  // of the compression field in the file
    uint64_t length = 0;  // compression field included
};

struct TLayerRecord {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<TChannelRef> channels;
    char key[4] = {'n', 'o', 'r', 'm'};
    uint8_t opacity = 255, clipping = 0, flags = 0;
    std::u16string name;
    bool hasSection = false;
    uint32_t section = 0;
    bool hasSectionKey = false;
    char sectionKey[4] = {'n', 'o', 'r', 'm'};
    uint32_t protection = 0;
    // The user mask (channel -2) of the layer mask data: its rectangle, the value outside it, its flags
    // (bit 1: disabled, bit 2: inverted).
    bool hasMask = false;
    int32_t maskTop = 0, maskLeft = 0, maskBottom = 0, maskRight = 0;
    uint8_t maskDefault = 255, maskFlags = 0;
    int MaskWidth() const { return maskRight - maskLeft; }
    int MaskHeight() const { return maskBottom - maskTop; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The file's bytes. Not cleared when sized: they are read over at once.
class CPsdBytes {
public:
    const uint8_t* data() const { return bytes_.get(); }
    uint8_t* data() { return bytes_.get(); }
    size_t size() const { return size_; }
    // Room for n bytes of unspecified value (what was held is dropped); throws bad_alloc like a vector.
    void resize(size_t n) {
        bytes_.reset();
        size_ = 0;
        if (n > 0) bytes_.reset(new uint8_t[n]);
        size_ = n;
    }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0;
};

struct TPsdFile {
    CPsdBytes data;
    int version = 1, channels = 0, width = 0, height = 0, depth = 8, mode = 3;
    uint64_t paletteAt = 0, paletteLength = 0;
    int dpi = 600;
    uint64_t thumbAt = 0, thumbLength = 0;
    int thumbId = 0;
    int16_t layerCount = 0;  // as stored (negative: the merged image's first extra channel is its alpha)
    std::vector<TLayerRecord> layers;
    uint64_t mergedAt = 0;
    bool Psb() const { return version == 2; }
};

// The 26-byte header checked (signature, version, channels, size, depth and mode combination).
bool ParseHeader(const uint8_t* p, size_t n, TPsdFile& f, std::u16string* error);
// Reads the file (at most maxBytes) and parses it; layers only when asked.
bool LoadPsd(const std::u16string& path, TPsdFile& f, bool layers, std::u16string* error);
// Parses header, colour data and resources (only) from the first bytes of a file.
bool ParsePsd(TPsdFile& f, bool layers, std::u16string* error);

// One channel ready to be read row by row: checked counts (RLE) or inflated bytes (zip).
class CChannelRows {
public:
    // rowBytes: bytes of a row as stored (w, 2w for 16-bit, (w + 7) / 8 for bitmap).
    bool Prepare(const TPsdFile& f, uint64_t offset, uint64_t length, int rowBytes, int rows, int compression,
                 uint64_t countsAt, std::u16string* error);
    // For a layer channel: the compression field at offset, the counts following it.
    bool Prepare(const TPsdFile& f, const TChannelRef& c, int rowBytes, int rows, std::u16string* error);
    // A plane already inflated (the merged image's zip stream holds every plane): rows x rowBytes bytes.
    void PrepareInflated(const TPsdFile& f, std::vector<uint8_t>&& plane, int rowBytes, int rows);
    // Row y's stored bytes into out (rowBytes); thread-safe.
    void Row(int y, uint8_t* out) const;
    // Only bytes from .. to - 1 of the row, into the same places of out.
    void RowRange(int y, uint8_t* out, int from, int to) const;
    // Calls span(begin, end) for byte ranges of row y that may hold something other than 0, without
    // unpacking it; the bytes outside them are 0. Thread-safe.
    template <class Span>
    void NonZero(int y, Span span) const;

private:
    const TPsdFile* file_ = nullptr;
    int compression_ = 0, rowBytes_ = 0, rows_ = 0;
    uint64_t dataAt_ = 0;
    std::vector<uint64_t> starts_;  // RLE: rows + 1 offsets
    std::vector<uint8_t> inflated_;
};

template <class Span>
void CChannelRows::NonZero(int y, Span span) const {
    if (y < 0 || y >= rows_) return;
    const size_t n = static_cast<size_t>(rowBytes_);
    const uint8_t* d = file_->data.data();
    const uint8_t* row = nullptr;
    switch (compression_) {
        case 0: row = d + dataAt_ + static_cast<uint64_t>(y) * n; break;
        case 1: {
            const uint64_t at = starts_[static_cast<size_t>(y)];
            PackBitsNonZero(d + at, static_cast<size_t>(starts_[static_cast<size_t>(y) + 1] - at), n, span);
            return;
        }
        default: row = inflated_.data() + static_cast<size_t>(y) * n; break;
    }
    for (size_t x = 0; x < n;) {
        if (row[x] == 0) {
            ++x;
            continue;
        }
        const size_t begin = x;
        while (x < n && row[x] != 0) ++x;
        span(begin, x);
    }
}

// The merged image's channels (header channel count), prepared. Without decode a zip-compressed image is
// only checked to be there (its planes are not inflated).
bool PrepareMerged(const TPsdFile& f, std::vector<CChannelRows>& planes, std::u16string* error, bool decode = true);

}  // namespace vuvo::psd
