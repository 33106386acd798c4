// The checked headers of a bitmap file, shared by the bitmap readers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/bridge/dib.h"
#include "core/files/file_seek.h"

namespace vuvo {

inline constexpr uint32_t kBiRle8 = 1;
inline constexpr uint32_t kBiRle4 = 2;

struct TBmpHeader {
    uint64_t fileSize = 0;
    uint64_t bitsOffset = 0;  // where the pixel data starts
    TBitmapInfoHeader info;
    int width = 0;
    int height = 0;  // positive; topDown gives the row order
    bool topDown = false;
    int paletteCount = 0;
    uint8_t palette[256][4] = {};  // blue, green, red, reserved
    bool bitfields = false;
    TDibMasks masks;
    int64_t rowBytes = 0;
    int dpi = 600;
};

// What the parse got through, for CheckBitmapHeader's outputs.
enum class TBmpStage { Nothing, InfoHeader, Complete };

// Reads and checks the file and information headers, the masks and the palette of any bitmap the general
// decoder takes. Uncompressed pixel rows must lie inside the file; an RLE stream must start inside it.
// On failure *error says why; *stage tells how far the headers were read.
bool ReadBmpHeader(CFileSeek& file, TBmpHeader* header, TBmpStage* stage, std::string* error);
// The text BitmapError() gives, for the readers outside bmp_codec.cpp.
std::string& BitmapErrorSlot();

}  // namespace vuvo

namespace vuvo {

// The stored rows of an uncompressed bitmap, handed out by picture row (0 the top) in order, read from the
// file in blocks of about 1 MiB whatever the row order.
class CBmpRowReader {
public:
    CBmpRowReader(CFileSeek& file, const TBmpHeader& header);
    // Null when the file cannot be read there or memory runs out.
    const uint8_t* Row(int y);

private:
    CFileSeek& file_;
    const TBmpHeader& h_;
    int blockRows_ = 0;
    int first_ = 0;  // stored row index of the block's first row
    int count_ = 0;  // stored rows held
    std::unique_ptr<uint8_t[]> buffer_;
};

}  // namespace vuvo
