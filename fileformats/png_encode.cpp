/*
 * Builds a PNG file from rows that a callback supplies, compressing on several threads but writing
 * in order. EncodePng writes the signature and IHDR, then works in rounds: workers deflate bands
 * of rows into separate results, after which the calling thread joins their checksums and writes
 * each band as one IDAT chunk. No band waits for another, since each asks for the preceding rows
 * again to prime its own window. A failed band or write, or a cancel between rounds, returns false
 * and leaves the chunks already written in the file.
 */
#include "fileformats/png_encode.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/threads.h"

namespace vuvo {

namespace {

// The zlib header that EncodePng puts ahead of the first band announces the default level, so the
// two belong together.
constexpr int kPngLevel = 6;
// zlib's memory level: 9 made the page's file 0.03 % smaller than libpng's 8 at the same speed.
constexpr int kPngMemLevel = 9;
// Matches the window bits of 15 given to deflateInit2: 1 << 15 = 32768 bytes.
constexpr size_t kPngWindow = size_t{1} << 15;
// Raw bytes of a band: large enough that the borders cost nothing measurable, small enough that a few
// bands per worker balance the pool.
constexpr size_t kPngBandBytes = size_t{1} << 20;

// One worker's result. ok turns true only at the very end of PngDeflateBand, so each early return
// there counts as a failure.
struct TPngBand {
    std::vector<uint8_t> out;
    uLong adler = 1;
    // Length before compression, filter bytes included; adler32_combine needs it to append this
    // band's sum to the earlier ones.
    uLong rawBytes = 0;
    bool ok = false;
};

void PngPut32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// The length field counts the data alone, while the CRC runs over type and data, hence its start
// at head + 4. The size limit keeps n within PNG's 31-bit length and the int passed to Write.
bool PngChunk(CFileSeek& file, const char* type, const uint8_t* data, size_t n) {
    if (n > 0x7FFFFFFFu - 12) return false;
    uint8_t head[8];
    PngPut32(head, static_cast<uint32_t>(n));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (n > 0) crc = crc32_z(crc, data, n);
    uint8_t tail[4];
    PngPut32(tail, static_cast<uint32_t>(crc));
    return file.Write(head, 8) && (n == 0 || file.Write(data, static_cast<int>(n))) && file.Write(tail, 4);
}

// The rows [y0, y1) as stored in the image data: each row's filter byte (0) and its bytes.
bool PngStoredRows(const TPngRows& rows, size_t rowBytes, int y0, int y1, std::vector<uint8_t>* packed,
                   std::vector<uint8_t>* stored) {
    const size_t n = static_cast<size_t>(y1 - y0);
    try {
        packed->resize(n * rowBytes);
        stored->resize(n * (rowBytes + 1));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The callback packs rows without gaps, so they get a buffer of their own and are then spread
    // out to make room for the filter bytes.
    rows(y0, y1, packed->data());
    for (size_t i = 0; i < n; ++i) {
        uint8_t* s = stored->data() + i * (rowBytes + 1);
        s[0] = 0;
        std::memcpy(s + 1, packed->data() + i * rowBytes, rowBytes);
    }
    return true;
}

void PngDeflateBand(const TPngRows& rows, size_t rowBytes, int y0, int y1, bool last, TPngBand* band) {
    const size_t stride = rowBytes + 1;
    std::vector<uint8_t> packed, stored;
    z_stream z{};
    // Negative window bits give raw deflate without zlib header or checksum; EncodePng adds those
    // once for the joined stream.
    if (deflateInit2(&z, kPngLevel, Z_DEFLATED, -15, kPngMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) return;
    struct TEnd {
        z_stream* z;
        ~TEnd() { deflateEnd(z); }
    } end{&z};
    if (y0 > 0) {
        // The window the one-stream encoder would have here: the last 32 KiB of the rows before.
        const int before = static_cast<int>(std::min<size_t>(static_cast<size_t>(y0), (kPngWindow + stride - 1) / stride));
        // With a stride of 3001 bytes, (32768 + 3000) / 3001 gives 11 rows, 33011 bytes, of which
        // the last 32768 are used.
        if (!PngStoredRows(rows, rowBytes, y0 - before, y0, &packed, &stored)) return;
        const size_t take = std::min(stored.size(), kPngWindow);
        if (deflateSetDictionary(&z, stored.data() + stored.size() - take, static_cast<uInt>(take)) != Z_OK) return;
    }
    // Replaces the dictionary rows, so the size and checksum below cover this band alone.
    if (!PngStoredRows(rows, rowBytes, y0, y1, &packed, &stored)) return;
    std::vector<uint8_t>().swap(packed);
    band->rawBytes = static_cast<uLong>(stored.size());
    band->adler = adler32_z(1, stored.data(), stored.size());
    try {
        band->out.resize(deflateBound(&z, static_cast<uLong>(stored.size())) + 64);
    } catch (const std::bad_alloc&) {
        return;
    }
    z.next_in = stored.data();
    z.avail_in = static_cast<uInt>(stored.size());
    size_t done = 0;
    for (;;) {
        z.next_out = band->out.data() + done;
        z.avail_out = static_cast<uInt>(band->out.size() - done);
        const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        done = band->out.size() - z.avail_out;
        // A sync flush is complete only when output space is left over. A full buffer may mean
        // bytes are still pending, so it is doubled and deflate continues at done.
        if (last ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_in == 0 && z.avail_out > 0)) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) return;
        try {
            band->out.resize(band->out.size() * 2);
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    band->out.resize(done);
    band->ok = true;
}

}  // namespace

size_t PngRowBytes(const TPngFormat& format) {
    const int channels = format.colourType == 6 ? 4 : format.colourType == 2 ? 3 : 1;
    // Rounds up to whole bytes: 10 pixels of 1-bit grey take (10 + 7) / 8 = 2.
    return (static_cast<size_t>(format.width) * channels * format.bitDepth + 7) / 8;
}

bool EncodePng(CFileSeek& file, const TPngFormat& format, const TPngRows& rows, TProgressCallback callback) {
    if (format.width < 1 || format.height < 1) return false;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13];
    PngPut32(header, static_cast<uint32_t>(format.width));
    PngPut32(header + 4, static_cast<uint32_t>(format.height));
    header[8] = static_cast<uint8_t>(format.bitDepth);
    header[9] = static_cast<uint8_t>(format.colourType);
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filtering, no interlace
    if (!file.Write(kSignature, 8) || !PngChunk(file, "IHDR", header, sizeof header)) return false;

    const size_t rowBytes = PngRowBytes(format);
    // For 1000 RGB pixels a stored row is 3001 bytes, so a band holds 1048576 / 3001 = 349 rows,
    // and a height of 1000 makes 3 bands.
    const int bandRows = static_cast<int>(std::clamp<size_t>(kPngBandBytes / (rowBytes + 1), 1, 1 << 20));
    const int bands = (format.height + bandRows - 1) / bandRows;
    // Rounds of a few bands per worker: the file is written in order while only one round's output is held.
    const int perRound = std::max(1, 4 * WorkersFor(bands));
    uLong adler = 1;
    bool first = true;
    for (int b0 = 0; b0 < bands; b0 += perRound) {
        const int count = std::min(perRound, bands - b0);
        std::vector<TPngBand> round(static_cast<size_t>(count));
        RunBands(count, [&](int k, int) {
            const int y0 = (b0 + k) * bandRows;
            const int y1 = std::min(format.height, y0 + bandRows);
            // Only the band reaching the bottom row ends the deflate stream; an earlier end would
            // cut off the bands after it.
            PngDeflateBand(rows, rowBytes, y0, y1, y1 == format.height, &round[static_cast<size_t>(k)]);
        });
        for (TPngBand& band : round) {
            if (!band.ok) return false;
            adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawBytes));
            if (first) {
                // The zlib header of a 32 KiB window at the default level, ahead of the first band.
                band.out.insert(band.out.begin(), {0x78, 0x9C});
                first = false;
            }
            // The zlib trailer is the big-endian checksum of all stored rows, known only once the
            // last band is combined.
            if (&band == &round.back() && b0 + count == bands) {
                uint8_t sum[4];
                PngPut32(sum, static_cast<uint32_t>(adler));
                band.out.insert(band.out.end(), sum, sum + 4);
            }
            if (!PngChunk(file, "IDAT", band.out.data(), band.out.size())) return false;
            std::vector<uint8_t>().swap(band.out);
        }
        const int y = std::min(format.height, (b0 + count) * bandRows);
        // A cancel after the final round is ignored, since only IEND remains to be written.
        if (!CallbackStep(callback, y, format.height) && y < format.height) return false;
    }
    return PngChunk(file, "IEND", nullptr, 0);
}

}  // namespace vuvo
