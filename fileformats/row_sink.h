// Row sinks and row sources: the image readers and writers of this folder are written once against them,
// and work on plain images (CImage32/8/1) and tiled images (CImageTile32/8/1) alike.
//
// A row of kind P holds `width` pixels: 4 bytes a pixel (B, G, R, A, straight alpha), 1 byte (density), or
// (width + 7) / 8 bytes of bits, least significant bit first (ink set), as in the engine's images.
//
// The tiled sink collects one band of 128 rows and then hands each cell over as a fill value when it is
// uniform, or as a tile otherwise; rows given a band at a time go straight into the tiles instead. Opening a huge flat file therefore never holds more than one band
// beyond the tiles the picture really needs.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/pixel/pixel.h"
#include "core/dialog/progress.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Bytes of a row of w pixels of kind P.
template <class P>
constexpr int64_t RowBytesOf(int w) {
    if constexpr (sizeof(P) == 4)
        return int64_t{w} * 4;
    else if constexpr (std::is_same_v<P, TBpp8>)
        return w;
    else
        return (int64_t{w} + 7) / 8;
}

// The most pixels a reader makes a plain image of (default: any size up to 32760 x 32760). Fuzzing lowers
// it so that a tiny file claiming a huge picture cannot exhaust the fuzzer's memory budget.
uint64_t DecodePixelLimit();
void SetDecodePixelLimit(uint64_t pixels);
// Whether a plain w x h image fits the limit.
inline bool WithinDecodeLimit(int w, int h) { return uint64_t(w) * uint64_t(h) <= DecodePixelLimit(); }

// The most bytes one stored byte expands to, per coding: a tiny file that claims a huge picture is refused
// before any picture memory is taken, while no real file of that coding can ever exceed its bound.
inline constexpr uint64_t kDeflateExpansion = 1032;  // 258-byte matches in 2 bits
inline constexpr uint64_t kLzwExpansion = 2731;      // a 12-bit code repeating a 4096-byte string
inline constexpr uint64_t kPackBitsExpansion = 64;   // 128 bytes from a 2-byte run
// Whether `decodedBytes` can come out of `storedBytes` of data of a coding expanding by at most `ratio`
// (a little room for the coding's headers).
inline bool WithinExpansion(uint64_t decodedBytes, uint64_t storedBytes, uint64_t ratio) {
    return decodedBytes / ratio <= storedBytes + 64;
}

// A reference to a callable convert(y, x0, n, dst) that writes pixels x0 .. x0 + n - 1 of picture row y to
// dst (for the 1-bit kind x0 is a multiple of 8 and dst takes (n + 7) / 8 bytes). It does not own the
// callable, which must outlive it.
class CRowConvert {
public:
    template <class F>
    explicit CRowConvert(const F& f)
        : object_(&f), call_([](const void* o, int y, int x0, int n, uint8_t* dst) {
              (*static_cast<const F*>(o))(y, x0, n, dst);
          }) {}
    void operator()(int y, int x0, int n, uint8_t* dst) const { call_(object_, y, x0, n, dst); }

private:
    const void* object_;
    void (*call_)(const void*, int, int, int, uint8_t*);
};

// Where a reader puts its rows. SetSize comes first; then, for each y from 0 to height - 1 in order, the
// reader fills Row(y) and commits it with PutRow(y). Progress is reported per committed row.
template <class P>
class CRowSink {
public:
    explicit CRowSink(TProgressCallback callback) : callback_(callback) {}
    virtual ~CRowSink() = default;
    CRowSink(const CRowSink&) = delete;
    CRowSink& operator=(const CRowSink&) = delete;

    // False when the target cannot take that size (it is then left empty or 1 x 1).
    virtual bool SetSize(int w, int h) = 0;
    // The buffer of row y: RowBytesOf<P>(width) bytes, valid until PutRow(y).
    virtual P* Row(int y) = 0;
    virtual void PutRow(int y) = 0;
    // Rows first .. first + count - 1 at once, made by convert: the same as convert(y, 0, width, Row(y))
    // and PutRow(y) for each row, which is what it does unless the target takes the pixels straight into
    // place (a tiled image, for a whole band of 128 rows: first a multiple of 128, count 128 or the rest).
    virtual void PutRows(int first, int count, const CRowConvert& convert) {
        for (int y = first; y < first + count; ++y) {
            convert(y, 0, width_, reinterpret_cast<uint8_t*>(Row(y)));
            PutRow(y);
        }
    }

    // Whether PutRows takes a band straight into place (else it is PutRow row by row, and a reader that can
    // fill Row(y) itself should).
    virtual bool TakesBands() const { return false; }
    int Width() const { return width_; }
    int Height() const { return height_; }

protected:
    void Progress(int y) { CallbackStep(callback_, y + 1, height_); }
    int width_ = 0;
    int height_ = 0;

private:
    TProgressCallback callback_;
};

// Rows straight into a plain image, in place.
template <class Image, class P>
class CPlainRowSink final : public CRowSink<P> {
public:
    CPlainRowSink(Image& image, TProgressCallback callback) : CRowSink<P>(callback), image_(image) {}
    bool SetSize(int w, int h) override;
    P* Row(int y) override;
    void PutRow(int y) override { this->Progress(y); }

private:
    Image& image_;
};

using CImage32Sink = CPlainRowSink<CImage32, TBpp32>;
using CImage8Sink = CPlainRowSink<CImage8, TBpp8>;
using CImage1Sink = CPlainRowSink<CImage1, TBpp1>;

// Rows into a tiled image through a band of tile rows.
template <class Tiled>
class CTileRowSink final : public CRowSink<typename Tiled::PixelType> {
public:
    using P = typename Tiled::PixelType;
    CTileRowSink(Tiled& image, TProgressCallback callback) : CRowSink<P>(callback), image_(image) {}
    bool SetSize(int w, int h) override;
    P* Row(int y) override;
    void PutRow(int y) override;
    void PutRows(int first, int count, const CRowConvert& convert) override;
    bool TakesBands() const override { return true; }

private:
    void FlushBand(int band, int rows);
    Tiled& image_;
    std::unique_ptr<uint8_t[]> band_;  // Tiled::kTileSize rows of whole chunks
    int64_t bandRowBytes_ = 0;
    // PutRows: the first rows of the band's tiles, the first 8 bytes of each cell and whether the cell is known to differ.
    std::vector<void*> tiles_;
    std::vector<uint64_t> patterns_;
    std::vector<uint8_t> differs_;
};

using CTile32Sink = CTileRowSink<CImageTile32>;
using CTile8Sink = CTileRowSink<CImageTile8>;
using CTile1Sink = CTileRowSink<CImageTile1>;

// Where a writer takes its rows from: Row(y) is valid until the next call.
template <class P>
class CRowSource {
public:
    virtual ~CRowSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual const P* Row(int y) = 0;
};

template <class Image, class P>
class CPlainRowSource final : public CRowSource<P> {
public:
    explicit CPlainRowSource(const Image& image) : image_(image) {}
    int Width() const override { return image_.width; }
    int Height() const override { return image_.height; }
    const P* Row(int y) override;

private:
    const Image& image_;
};

using CImage32Source = CPlainRowSource<CImage32, TBpp32>;
using CImage8Source = CPlainRowSource<CImage8, TBpp8>;
using CImage1Source = CPlainRowSource<CImage1, TBpp1>;

// Rows gathered from the tiles and fill values of a tiled image (the image is not changed).
template <class Tiled>
class CTileRowSource final : public CRowSource<typename Tiled::PixelType> {
public:
    using P = typename Tiled::PixelType;
    explicit CTileRowSource(const Tiled& image);
    int Width() const override { return image_.width; }
    int Height() const override { return image_.height; }
    const P* Row(int y) override;

private:
    const Tiled& image_;
    std::vector<uint8_t> row_;
};

using CTile32Source = CTileRowSource<CImageTile32>;
using CTile8Source = CTileRowSource<CImageTile8>;
using CTile1Source = CTileRowSource<CImageTile1>;

// One colour composited over white, per channel (c * a + 255 * (255 - a)) / 255 rounded half up; an opaque
// colour is unchanged. Writes B, G, R to out.
inline void OverWhite(TBpp32 c, uint8_t* out) {
    const int a = c.A();
    if (a == 255) {
        out[0] = static_cast<uint8_t>(c.B());
        out[1] = static_cast<uint8_t>(c.G());
        out[2] = static_cast<uint8_t>(c.R());
        return;
    }
    const int white = 255 * (255 - a) + 127;
    out[0] = static_cast<uint8_t>((c.B() * a + white) / 255);
    out[1] = static_cast<uint8_t>((c.G() * a + white) / 255);
    out[2] = static_cast<uint8_t>((c.R() * a + white) / 255);
}

}  // namespace vuvo
