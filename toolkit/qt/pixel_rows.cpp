/*
 * Copies a block of rows by one of two routes, chosen by the block's total size. Small blocks are
 * copied with memcpy on the calling thread; large ones are cut into bands of whole rows, which
 * RunBands hands out and streaming stores write. The two buffers must not overlap, and they may
 * have different strides.
 */
#include "toolkit/qt/pixel_rows.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/threads.h"

namespace vuvo {

namespace {

// Total bytes from which the threaded route is taken: 512 x 512 pixels of 4 bytes are exactly
// 1048576 and already go that way.
constexpr size_t kThreadedRowBytes = size_t{1} << 20;
// Bands of at least this many rows, so a band's start-up stays small against its copy.
constexpr int kRowsPerBand = 32;

void CopyRowRange(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, size_t rowBytes,
                  int from, int to) {
    for (int row = from; row < to; ++row) std::memcpy(dst + row * dstStride, src + row * srcStride, rowBytes);
}

// Rows written past the caches: a block this large is not read again soon, and streaming stores skip
// reading the destination lines in first.
void StreamRowRange(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, size_t rowBytes,
                    int from, int to) {
    for (int row = from; row < to; ++row) {
        uint8_t* d = dst + row * dstStride;
        const uint8_t* s = src + row * srcStride;
        size_t n = rowBytes;
        // Streaming stores fault on an address that is not a multiple of 16, so the bytes up to
        // the next multiple are copied first. An address ending in 5 needs 11, an aligned one 0; a
        // row shorter than that is copied whole here.
        const size_t head = std::min(n, (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15);
        std::memcpy(d, s, head);
        d += head;
        s += head;
        n -= head;
        for (; n >= 64; n -= 64, d += 64, s += 64) {
            // Only the destination has been aligned; the source may lie at any offset, hence the
            // unaligned loads.
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
            const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48));
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), a);
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), b);
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + 32), c);
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + 48), e);
        }
        std::memcpy(d, s, n);
    }
    // Streaming stores are weakly ordered. The fence puts them ahead of whatever this thread
    // stores next, so each band needs its own before it counts as finished.
    _mm_sfence();
}

}  // namespace

void CopyPixelRows(uint8_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, size_t rowBytes,
                   int rows) {
    if (rows <= 0 || rowBytes == 0) return;
    if (rowBytes * static_cast<size_t>(rows) < kThreadedRowBytes) {
        CopyRowRange(dst, dstStride, src, srcStride, rowBytes, 0, rows);
        return;
    }
    // Rounded up, so 100 rows ask for 4 bands, unless WorkersFor allows fewer.
    const int bands = std::min((rows + kRowsPerBand - 1) / kRowsPerBand, WorkersFor(rows));
    RunBands(bands, [&](int band, int) {
        // One band's end is computed like the next one's start, so no row is skipped or copied
        // twice: 100 rows in 3 bands give 0-33, 33-66 and 66-100. The product is taken in 64 bits
        // so it cannot overflow.
        const int from = static_cast<int>(int64_t{rows} * band / bands);
        const int to = static_cast<int>(int64_t{rows} * (band + 1) / bands);
        StreamRowRange(dst, dstStride, src, srcStride, rowBytes, from, to);
    });
}

}  // namespace vuvo
