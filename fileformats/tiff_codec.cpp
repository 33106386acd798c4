// libtiff behind the TIFF reader and writers, on a file descriptor of our own with per-handle error
// handlers, so that nothing reaches the terminal and every failure becomes a message.
#include "fileformats/tiff_codec.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "core/bridge/dib.h"
#include "core/files/native_path.h"
#include "fileformats/save_file.h"
#include "fileformats/tiff_pixels.h"
#include "tiles/tile/image_tile_rows.h"
#include "tiles/tile/tile_recycling.h"

namespace vuvo {

namespace {

constexpr uint32_t kTiffMaxSide = 32760;
constexpr tmsize_t kMaxSingleAlloc = tmsize_t{256} << 20;

thread_local std::string gTiffError;
std::atomic<bool> gFastPaths{true};

int TiffOnError(TIFF*, void* user, const char*, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    if (user) *static_cast<std::string*>(user) = text;
    return 1;
}
int TiffOnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// ---- The file handle ----

struct FdHandle {
    int fd = -1;
    ~FdHandle() {
        if (fd >= 0) ::close(fd);
    }
};

int Fd(thandle_t h) { return static_cast<FdHandle*>(h)->fd; }

tmsize_t TiffOnRead(thandle_t h, void* buffer, tmsize_t n) {
    tmsize_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(Fd(h), static_cast<char*>(buffer) + done, static_cast<size_t>(n - done));
        if (got <= 0) break;
        done += got;
    }
    return done;
}
tmsize_t TiffOnWrite(thandle_t h, void* buffer, tmsize_t n) {
    tmsize_t done = 0;
    while (done < n) {
        const ssize_t put = ::write(Fd(h), static_cast<const char*>(buffer) + done, static_cast<size_t>(n - done));
        if (put <= 0) return -1;
        done += put;
    }
    return done;
}
toff_t OnSeek(thandle_t h, toff_t offset, int whence) {
    const off_t at = ::lseek(Fd(h), static_cast<off_t>(offset), whence);
    return at < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(at);
}
int OnClose(thandle_t) { return 0; }
toff_t OnSize(thandle_t h) {
    struct stat st;
    return ::fstat(Fd(h), &st) == 0 ? static_cast<toff_t>(st.st_size) : 0;
}
// The file is mapped for reading: libtiff 4.5 misreads uncompressed tiles through plain reads.
int OnMap(thandle_t h, void** base, toff_t* size) {
    const toff_t bytes = OnSize(h);
    if (bytes == 0 || bytes > static_cast<toff_t>(SIZE_MAX)) return 0;
    void* p = ::mmap(nullptr, static_cast<size_t>(bytes), PROT_READ, MAP_PRIVATE, Fd(h), 0);
    if (p == MAP_FAILED) return 0;
    *base = p;
    *size = bytes;
    return 1;
}
void OnUnmap(thandle_t, void* base, toff_t size) {
    ::munmap(base, static_cast<size_t>(size));
}

struct TiffFile {
    FdHandle handle;
    TIFF* tif = nullptr;
    std::string error;
    uint64_t size = 0;
    ~TiffFile() {
        if (tif) TIFFClose(tif);
    }
};

void SilenceGlobalHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

bool OpenFile(TiffFile& f, const std::u16string& path, bool write) {
    SilenceGlobalHandlers();
    std::string native;
    if (!NativePath(path, native)) return false;
    f.handle.fd = write ? ::open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                        : ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.handle.fd < 0) {
        f.error = "The file cannot be opened.";
        return false;
    }
    struct stat st;
    if (::fstat(f.handle.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        f.error = "This is not a file.";
        return false;
    }
    f.size = static_cast<uint64_t>(st.st_size);
    if (!write) ::fcntl(f.handle.fd, F_SETFL, ::fcntl(f.handle.fd, F_GETFL) & ~O_NONBLOCK);
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return false;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffOnError, &f.error);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffOnWarning, nullptr);
    f.tif = TIFFClientOpenExt("pimola", write ? "wl" : "r", &f.handle, TiffOnRead, TiffOnWrite, OnSeek, OnClose, OnSize,
                              OnMap, OnUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!f.tif && f.error.empty()) f.error = "This is not a readable TIFF file.";
    return f.tif != nullptr;
}

// ---- Reading ----

int ResolutionDpi(TIFF* tif) {
    float x = 0;
    if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) || !(x > 0) || !std::isfinite(x) || x > 1e6f) return 600;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    long dpi = 600;
    if (unit == RESUNIT_INCH) dpi = std::lround(x);
    else if (unit == RESUNIT_CENTIMETER) dpi = std::lround(x * 2.54);
    return dpi > 0 ? static_cast<int>(dpi) : 600;
}

// Picture rows of one sample per pixel, in order, from strips or tiles.
class CPlainRows {
public:
    CPlainRows(TIFF* tif, uint32_t width, uint32_t height) : tif_(tif), width_(width), height_(height) {}
    bool Start();
    // Row y, TIFFScanlineSize bytes; null on a read error.
    const uint8_t* Row(uint32_t y);
    // The same into dst (of at least TIFFScanlineSize bytes), read there directly from a stripped file.
    bool RowInto(uint32_t y, uint8_t* dst);

private:
    TIFF* tif_;
    uint32_t width_, height_;
    bool tiled_ = false;
    uint32_t tileW_ = 0, tileH_ = 0;
    tmsize_t tileBytes_ = 0, lineBytes_ = 0, tileLineBytes_ = 0;
    int64_t bandFirst_ = -1;
    std::vector<uint8_t> band_, tile_, line_;
};

bool CPlainRows::Start() {
    tiled_ = TIFFIsTiled(tif_);
    lineBytes_ = TIFFScanlineSize(tif_);
    if (lineBytes_ <= 0) return false;
    try {
        line_.resize(static_cast<size_t>(lineBytes_));
        if (tiled_) {
            if (!TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &tileW_) || !TIFFGetField(tif_, TIFFTAG_TILELENGTH, &tileH_) ||
                tileW_ == 0 || tileH_ == 0)
                return false;
            tileBytes_ = TIFFTileSize(tif_);
            tileLineBytes_ = TIFFTileRowSize(tif_);
            const uint64_t across = (uint64_t{width_} + tileW_ - 1) / tileW_;
            const uint64_t bandBytes = uint64_t(lineBytes_) * std::min(tileH_, height_);
            if (tileBytes_ <= 0 || tileLineBytes_ <= 0 || bandBytes > uint64_t(kMaxSingleAlloc) ||
                uint64_t(tileBytes_) > uint64_t(kMaxSingleAlloc) || across == 0)
                return false;
            band_.resize(static_cast<size_t>(bandBytes));
            tile_.resize(static_cast<size_t>(tileBytes_));
        }
    } catch (...) {
        return false;
    }
    return true;
}

bool CPlainRows::RowInto(uint32_t y, uint8_t* dst) {
    if (!tiled_) return TIFFReadScanline(tif_, dst, y, 0) == 1;
    const uint8_t* row = Row(y);
    if (row == nullptr) return false;
    std::memcpy(dst, row, static_cast<size_t>(lineBytes_));
    return true;
}

const uint8_t* CPlainRows::Row(uint32_t y) {
    if (!tiled_) return TIFFReadScanline(tif_, line_.data(), y, 0) == 1 ? line_.data() : nullptr;
    const uint32_t first = y / tileH_ * tileH_;
    if (bandFirst_ != first) {
        bandFirst_ = first;
        const uint32_t rows = std::min(tileH_, height_ - first);
        // Sample bits of one tile row line up with the picture row: tile widths are multiples of 16.
        const int bits = static_cast<int>(tileLineBytes_ * 8 / tileW_);
        for (uint32_t tx = 0; tx < width_; tx += tileW_) {
            if (TIFFReadTile(tif_, tile_.data(), tx, first, 0, 0) < 0) return nullptr;
            const uint64_t startBit = uint64_t{tx} * bits;
            const uint64_t copyBytes =
                std::min<uint64_t>(tileLineBytes_, uint64_t(lineBytes_) - startBit / 8);
            for (uint32_t r = 0; r < rows; ++r)
                std::memcpy(band_.data() + uint64_t(r) * lineBytes_ + startBit / 8,
                            tile_.data() + uint64_t(r) * tileLineBytes_, copyBytes);
        }
    }
    return band_.data() + uint64_t(y - first) * lineBytes_;
}

// The rows of an uncompressed stripped file read straight from the file, a window of rows at a time into
// a buffer that stays in the cache, so that the reader converts them into its target without libtiff's
// copy. Plain reads, not libtiff's map of the file: every page of a fresh map costs a fault on first
// touch, where a read copies from the page cache into memory already ours. Only for strips that libtiff
// would read as they stand: no compression, bits in their first order, every strip whole inside the file
// and long enough for its rows. Any other file goes through libtiff's reads, which give the same pixels or
// the same failure as before.
class CStripRows {
public:
    bool Start(const TiffFile& f, uint32_t height);
    // Row y, asked for in order (each row any number of times): valid until a later row is asked for.
    // A failed read gives a row of zeros and sets Failed().
    const uint8_t* Row(uint32_t y) {
        if (y < first_ || y >= end_) Load(y);
        return window_.data() + uint64_t{y - first_} * lineBytes_;
    }
    bool Failed() const { return failed_; }

private:
    void Load(uint32_t y);
    int fd_ = -1;
    uint32_t height_ = 0, rowsPerStrip_ = 0, windowRows_ = 0;
    uint32_t first_ = 0, end_ = 0;  // the rows in the window
    uint64_t lineBytes_ = 0;
    bool failed_ = false;
    std::vector<uint64_t> offsets_;
    std::vector<uint8_t> window_;
};

bool CStripRows::Start(const TiffFile& f, uint32_t height) {
    TIFF* tif = f.tif;
    if (!gFastPaths.load(std::memory_order_relaxed) || TIFFIsTiled(tif)) return false;
    uint16_t compression = COMPRESSION_NONE, fillOrder = FILLORDER_MSB2LSB, planar = PLANARCONFIG_CONTIG;
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const int64_t lineBytes = TIFFScanlineSize64(tif);
    struct stat st;
    const uint64_t fileSize = ::fstat(f.handle.fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    if (compression != COMPRESSION_NONE || fillOrder != FILLORDER_MSB2LSB || planar != PLANARCONFIG_CONTIG ||
        rowsPerStrip == 0 || lineBytes <= 0 || fileSize == 0)
        return false;
    rowsPerStrip = std::min(rowsPerStrip, height);
    const uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    if (TIFFNumberOfStrips(tif) != strips) return false;
    // About 128 KiB of rows, at least one (a row is at most 32760 * 4 * 2 bytes).
    constexpr uint64_t kWindowBytes = 128 << 10;
    const uint64_t windowRows = std::clamp<uint64_t>(kWindowBytes / uint64_t(lineBytes), 1, height);
    try {
        offsets_.resize(strips);
        window_.resize(static_cast<size_t>(windowRows * uint64_t(lineBytes)));
    } catch (...) {
        return false;
    }
    for (uint32_t s = 0; s < strips; ++s) {
        int error = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, s, &error);
        if (error) return false;
        const uint64_t bytes = TIFFGetStrileByteCountWithErr(tif, s, &error);
        if (error) return false;
        const uint64_t need = uint64_t(std::min(rowsPerStrip, height - s * rowsPerStrip)) * uint64_t(lineBytes);
        if (bytes < need || bytes > fileSize || offset > fileSize - bytes) return false;
        offsets_[s] = offset;
    }
    fd_ = f.handle.fd;
    height_ = height;
    rowsPerStrip_ = rowsPerStrip;
    windowRows_ = static_cast<uint32_t>(windowRows);
    lineBytes_ = uint64_t(lineBytes);
    first_ = end_ = 0;
    return true;
}

void CStripRows::Load(uint32_t y) {
    first_ = y;
    end_ = std::min(height_, y + windowRows_);
    // One read for each run of rows that lie one after another in the file (strips stored in order join).
    uint32_t row = first_;
    while (row < end_) {
        const uint64_t at = offsets_[row / rowsPerStrip_] + uint64_t{row % rowsPerStrip_} * lineBytes_;
        uint32_t last = std::min(end_, (row / rowsPerStrip_ + 1) * rowsPerStrip_);
        while (last < end_ && offsets_[last / rowsPerStrip_] == at + uint64_t{last - row} * lineBytes_)
            last = std::min(end_, last + rowsPerStrip_);
        uint8_t* dst = window_.data() + uint64_t{row - first_} * lineBytes_;
        const uint64_t bytes = uint64_t{last - row} * lineBytes_;
        uint64_t done = 0;
        while (done < bytes) {
            const ssize_t got = ::pread(fd_, dst + done, static_cast<size_t>(bytes - done), static_cast<off_t>(at + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<uint64_t>(got);
        }
        if (done < bytes) {
            std::memset(dst + done, 0, static_cast<size_t>(bytes - done));
            failed_ = true;
        }
        row = last;
    }
}

// Every row of the file into the sink, a band at a time; convert(row, x0, n, dst) converts pixels
// x0 .. x0 + n - 1 of a file row. False when a read failed.
template <class P, class Convert>
bool PutStrips(CStripRows& strips, CRowSink<P>* sink, const Convert& convert) {
    const auto each = [&](int y, int x0, int n, uint8_t* dst) {
        convert(strips.Row(static_cast<uint32_t>(y)), x0, n, dst);
    };
    const CRowConvert rows(each);
    constexpr int kBand = 128;
    for (int first = 0; first < sink->Height() && !strips.Failed(); first += kBand)
        sink->PutRows(first, std::min(kBand, sink->Height() - first), rows);
    return !strips.Failed();
}

// Straight alpha from libtiff's premultiplied ABGR raster words, into B, G, R, A pixels.
void FromRaster(const uint32_t* src, TBpp32* dst, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t p = src[x];
        if ((p >> 24) == 255) {  // opaque: only red and blue change places
            dst[x].c = (p & 0xFF00FF00u) | ((p & 0xFF) << 16) | ((p >> 16) & 0xFF);
            continue;
        }
        int r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
        const int a = TIFFGetA(p);
        if (a > 0 && a < 255) {
            r = std::min(255, (r * 255 + a / 2) / a);
            g = std::min(255, (g * 255 + a / 2) / a);
            b = std::min(255, (b * 255 + a / 2) / a);
        }
        dst[x] = MakeBpp32(a, r, g, b);
    }
}

// libtiff's RGBA interface into 32-bit rows; for the 1- and 8-bit sinks (a grey or bilevel file that is
// not stored top-left) the grey is R, and a bilevel pixel is ink when R < 128.
bool ReadRgba(TIFF* tif, uint32_t width, uint32_t height, CRowSink<TBpp32>* s32, CRowSink<TBpp8>* s8,
              CRowSink<TBpp1>* s1, std::string* error) {
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message)) {
        *error = message[0] ? message : "The TIFF layout is not read.";
        return false;
    }
    TIFFRGBAImage img;
    if (!TIFFRGBAImageBegin(&img, tif, 0, message)) {
        *error = message[0] ? message : "The TIFF layout is not read.";
        return false;
    }
    struct End {
        TIFFRGBAImage* img;
        ~End() { TIFFRGBAImageEnd(img); }
    } end{&img};
    img.req_orientation = ORIENTATION_TOPLEFT;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    // Bands of rows work for files stored top-left; another orientation is read whole and turned. A band
    // is whole strips or tiles: each call decodes every strip it touches from the strip's start, so a band
    // that cut strips would decode a tall strip again for every band.
    uint32_t bandRows = height;
    if (orientation == ORIENTATION_TOPLEFT) {
        uint32_t unit = 0;
        if (TIFFIsTiled(tif))
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
        else
            TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
        const uint64_t step = std::clamp<uint64_t>(unit, 1, height);
        bandRows = static_cast<uint32_t>(std::min<uint64_t>(height, (128 + step - 1) / step * step));
    }
    if (!WithinDecodeLimit(static_cast<int>(width), static_cast<int>(bandRows))) {
        *error = "The picture is too large.";
        return false;
    }
    std::vector<uint32_t> raster;
    std::vector<TBpp32> line;
    try {
        raster.resize(size_t{width} * bandRows);
        line.resize(width);
    } catch (...) {
        *error = "Out of memory.";
        return false;
    }
    for (uint32_t first = 0; first < height; first += bandRows) {
        const uint32_t rows = std::min(bandRows, height - first);
        img.row_offset = static_cast<int>(first);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), width, rows)) {
            if (error->empty()) *error = "The TIFF image data is damaged.";
            return false;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            const int y = static_cast<int>(first + r);
            const uint32_t* src = raster.data() + size_t{r} * width;
            if (s32) {
                FromRaster(src, s32->Row(y), width);
                s32->PutRow(y);
            } else if (s8) {
                TBpp8* d = s8->Row(y);
                for (uint32_t x = 0; x < width; ++x) d[x].c = static_cast<uint8_t>(255 - TIFFGetR(src[x]));
                s8->PutRow(y);
            } else {
                auto* d = reinterpret_cast<uint8_t*>(s1->Row(y));
                std::memset(d, 0, (width + 7) / 8);
                for (uint32_t x = 0; x < width; ++x)
                    if (TIFFGetR(src[x]) < 128) d[x / 8] |= static_cast<uint8_t>(1u << (x % 8));
                s1->PutRow(y);
            }
        }
    }
    return true;
}

bool ReadBilevel(TIFF* tif, uint32_t width, uint32_t height, bool minIsBlack, CRowSink<TBpp1>* sink) {
    CPlainRows rows(tif, width, height);
    if (!rows.Start()) return false;
    // Black is ink: MinIsWhite stores black as 1, MinIsBlack as 0.
    const DibByteTable table = MakeDibByteTable(minIsBlack);
    const uint32_t bytes = (width + 7) / 8;
    for (uint32_t y = 0; y < height; ++y) {
        auto* d = reinterpret_cast<uint8_t*>(sink->Row(static_cast<int>(y)));
        if (!rows.RowInto(y, d)) return false;
        for (uint32_t i = 0; i < bytes; ++i) d[i] = table.b[d[i]];
        sink->PutRow(static_cast<int>(y));
    }
    return true;
}

bool ReadGrey(TIFF* tif, uint32_t width, uint32_t height, int bits, bool minIsWhite, CRowSink<TBpp8>* sink) {
    CPlainRows rows(tif, width, height);
    if (!rows.Start()) return false;
    // density = 255 - grey; MinIsWhite files store 255 - grey already.
    uint8_t density[256];
    const int max = bits >= 8 ? 255 : (1 << bits) - 1;
    for (int v = 0; v <= max; ++v) {
        const int grey = (v * 255 + max / 2) / max;
        density[v] = static_cast<uint8_t>(minIsWhite ? grey : 255 - grey);
    }
    for (uint32_t y = 0; y < height; ++y) {
        TBpp8* d = sink->Row(static_cast<int>(y));
        if (bits == 8) {
            auto* out = reinterpret_cast<uint8_t*>(d);
            if (!rows.RowInto(y, out)) return false;
            if (!minIsWhite)
                for (uint32_t x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(255 - out[x]);
            sink->PutRow(static_cast<int>(y));
            continue;
        }
        const uint8_t* s = rows.Row(y);
        if (s == nullptr) return false;
        if (bits == 16) {
            const auto* s16 = reinterpret_cast<const uint16_t*>(s);
            for (uint32_t x = 0; x < width; ++x) {
                uint16_t v;
                std::memcpy(&v, s16 + x, 2);
                const int grey = (v * 255 + 32767) / 65535;
                d[x].c = static_cast<uint8_t>(minIsWhite ? grey : 255 - grey);
            }
        } else {
            for (uint32_t x = 0; x < width; ++x) {
                const uint64_t bit = uint64_t{x} * bits;
                const int v = (s[bit / 8] >> (8 - bits - bit % 8)) & max;
                d[x].c = density[v];
            }
        }
        sink->PutRow(static_cast<int>(y));
    }
    return true;
}

// Whether the picture's samples can come out of the file's bytes under its compression. A bilevel fax
// code can give a whole row for one bit (a row equal to the one above), so it is bounded by rows; a
// coding not named here by a bound no real picture of it comes near.
bool TiffFitsData(TIFF* tif, uint32_t width, uint32_t height, uint16_t spp, uint16_t bps, uint64_t fileBytes) {
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    const uint64_t rowBytes = (uint64_t{width} * spp * bps + 7) / 8;
    uint64_t ratio;
    switch (compression) {
        case COMPRESSION_NONE: ratio = 1; break;
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTRLEW:
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4: ratio = 8 * rowBytes; break;
        case COMPRESSION_LZW: ratio = kLzwExpansion; break;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE: ratio = kDeflateExpansion; break;
        case COMPRESSION_PACKBITS: ratio = kPackBitsExpansion; break;
        // At least one bit for every 8 x 8 block of the full-size component.
        case COMPRESSION_OJPEG:
        case COMPRESSION_JPEG: ratio = 512 * uint64_t{spp}; break;
        default: ratio = uint64_t{1} << 16; break;
    }
    return WithinExpansion(rowBytes * height, fileBytes, std::max<uint64_t>(ratio, 1));
}

}  // namespace

const std::string& TiffError() { return gTiffError; }

bool ReadTiff(CRowSink<TBpp32>* s32, CRowSink<TBpp8>* s8, CRowSink<TBpp1>* s1, int* dpi, int* bitDepth,
              const std::u16string& path) {
    gTiffError.clear();
    TiffFile f;
    auto fail = [&f](const char* message) {
        gTiffError = f.error.empty() ? message : f.error;
        return false;
    };
    if (!OpenFile(f, path, false)) return fail("The file cannot be opened.");
    TIFF* tif = f.tif;
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
        width < 1 || height < 1 || width > kTiffMaxSide || height > kTiffMaxSide)
        return fail("The TIFF size is outside 1 to 32760 pixels.");
    uint16_t spp = 1, bps = 1, photometric = 0, orientation = ORIENTATION_TOPLEFT, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    const bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) != 0;
    const bool grey = hasPhotometric && spp == 1 && format == SAMPLEFORMAT_UINT &&
                      (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
    const bool topLeft = orientation == ORIENTATION_TOPLEFT;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Plain 8-bit RGB gives opaque pixels through the RGBA interface: read in place, it gives the same.
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    const bool plainRgb = hasPhotometric && photometric == PHOTOMETRIC_RGB && spp == 3 && bps == 8 &&
                          format == SAMPLEFORMAT_UINT && extraCount == 0 && topLeft;
    if (!TiffFitsData(tif, width, height, spp, bps, f.size))
        return fail("The picture is larger than the file's data can hold.");
    CStripRows strips;
    bool ok;
    int depth;
    if (grey && bps == 1) {
        depth = 1;
        if (!s1) return fail("The file is bilevel.");
        if (!s1->SetSize(w, h)) return fail("Out of memory.");
        const bool minIsBlack = photometric == PHOTOMETRIC_MINISBLACK;
        ok = true;
        if (topLeft && strips.Start(f, height))
            ok = PutStrips(strips, s1, [minIsBlack](const uint8_t* row, int x0, int n, uint8_t* dst) {
                // Black is ink: MinIsWhite stores black as 1, MinIsBlack as 0.
                TiffReverseBitsRows(row + x0 / 8, 0, dst, 0, (int64_t{n} + 7) / 8, 1, minIsBlack);
            });
        else
            ok = topLeft ? ReadBilevel(tif, width, height, minIsBlack, s1)
                         : ReadRgba(tif, width, height, nullptr, nullptr, s1, &f.error);
    } else if (grey && (bps == 2 || bps == 4 || bps == 8 || bps == 16)) {
        depth = 8;
        if (!s8) return fail("The file is grey.");
        if (!s8->SetSize(w, h)) return fail("Out of memory.");
        const bool minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
        ok = true;
        if (topLeft && bps == 8 && strips.Start(f, height))
            ok = PutStrips(strips, s8, [minIsWhite](const uint8_t* row, int x0, int n, uint8_t* dst) {
                TiffInvertBytes(row + x0, dst, n, !minIsWhite);
            });
        else
            ok = topLeft ? ReadGrey(tif, width, height, bps, minIsWhite, s8)
                         : ReadRgba(tif, width, height, nullptr, s8, nullptr, &f.error);
    } else {
        depth = 24;
        if (!s32) return fail("The file is in colour.");
        if (!s32->SetSize(w, h)) return fail("Out of memory.");
        ok = true;
        if (plainRgb && strips.Start(f, height))
            ok = PutStrips(strips, s32, [](const uint8_t* row, int x0, int n, uint8_t* dst) {
                TiffBgraFromRgb(row + int64_t{x0} * 3, reinterpret_cast<TBpp32*>(dst), n);
            });
        else
            ok = ReadRgba(tif, width, height, s32, nullptr, nullptr, &f.error);
    }
    if (!ok) return fail("The TIFF image data is damaged.");
    if (dpi) *dpi = ResolutionDpi(tif);
    if (bitDepth) *bitDepth = depth;
    return true;
}

bool OpenTiff(CImageTile32* image32, CImageTile8* image8, CImageTile1* image1, int* dpi, int* bitDepth,
              const std::u16string& path, TProgressCallback callback) {
    // The tiles the targets give up when they take the new size are made again while decoding.
    CTileRecycling recycling;
    std::optional<CTile32Sink> s32;
    std::optional<CTile8Sink> s8;
    std::optional<CTile1Sink> s1;
    if (image32) s32.emplace(*image32, callback);
    if (image8) s8.emplace(*image8, callback);
    if (image1) s1.emplace(*image1, callback);
    return ReadTiff(s32 ? &*s32 : nullptr, s8 ? &*s8 : nullptr, s1 ? &*s1 : nullptr, dpi, bitDepth, path);
}

bool OpenTiff(CImage32* image32, CImage8* image8, CImage1* image1, int* dpi, int* bitDepth,
              const std::u16string& path, TProgressCallback callback) {
    std::optional<CImage32Sink> s32;
    std::optional<CImage8Sink> s8;
    std::optional<CImage1Sink> s1;
    if (image32) s32.emplace(*image32, callback);
    if (image8) s8.emplace(*image8, callback);
    if (image1) s1.emplace(*image1, callback);
    return ReadTiff(s32 ? &*s32 : nullptr, s8 ? &*s8 : nullptr, s1 ? &*s1 : nullptr, dpi, bitDepth, path);
}

// ---- Writing ----

namespace {

enum class TiffKind { Rgb, Grey, Bilevel };

// fill(first, rows, dst, lineBytes) writes the file samples of those rows to dst, lineBytes apart.
template <class Fill>
bool WriteTiff(int width, int height, int dpi, const std::u16string& path, TiffKind kind,
               TProgressCallback callback, const Fill& fill) {
    if (width < 1 || height < 1 || width > static_cast<int>(kTiffMaxSide) || height > static_cast<int>(kTiffMaxSide))
        return false;
    CSaveFile save(path);
    bool ok = false;
    {
        TiffFile f;
        if (!OpenFile(f, save.TempPath(), true)) return save.Commit(false);
        TIFF* tif = f.tif;
        const int samples = kind == TiffKind::Rgb ? 3 : 1;
        const int bits = kind == TiffKind::Bilevel ? 1 : 8;
        const int64_t lineBytes = (int64_t{width} * samples * bits + 7) / 8;
        const uint32_t rowsPerStrip =
            static_cast<uint32_t>(std::clamp<int64_t>(65536 / lineBytes, 1, height));
        const float resolution = static_cast<float>(dpi > 0 ? dpi : 600);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(samples));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bits));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     kind == TiffKind::Rgb    ? PHOTOMETRIC_RGB
                     : kind == TiffKind::Grey ? PHOTOMETRIC_MINISBLACK
                                              : PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, resolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, resolution);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_SOFTWARE, "pimola+");
        ok = true;
        if (gFastPaths.load(std::memory_order_relaxed)) {
            // Whole strips made in place and handed over raw: the same file as row by row, one copy fewer.
            const uint32_t perFill = rowsPerStrip;
            std::vector<uint8_t> strips;
            try {
                strips.assign(static_cast<size_t>(lineBytes * std::min<uint32_t>(perFill, height)), 0);
            } catch (...) {
                ok = false;
            }
            uint32_t s = 0;
            for (uint32_t first = 0; ok && first < static_cast<uint32_t>(height); first += perFill) {
                const uint32_t rows = std::min<uint32_t>(perFill, static_cast<uint32_t>(height) - first);
                fill(static_cast<int>(first), static_cast<int>(rows), strips.data(), lineBytes);
                for (uint32_t r = 0; ok && r < rows; r += rowsPerStrip, ++s) {
                    const uint32_t n = std::min(rowsPerStrip, rows - r);
                    ok = TIFFWriteRawStrip(tif, s, strips.data() + r * lineBytes, static_cast<tmsize_t>(n * lineBytes)) >= 0;
                    for (uint32_t k = 0; k < n; ++k) CallbackStep(callback, static_cast<int>(first + r + k + 1), height);
                }
            }
        } else {
            std::vector<uint8_t> line(static_cast<size_t>(lineBytes), 0);
            for (int y = 0; y < height && ok; ++y) {
                fill(y, 1, line.data(), lineBytes);
                ok = TIFFWriteScanline(tif, line.data(), static_cast<uint32_t>(y), 0) == 1;
                CallbackStep(callback, y + 1, height);
            }
        }
        ok = ok && TIFFWriteDirectory(tif) == 1;
        TIFFClose(tif);
        f.tif = nullptr;
        ok = ::close(f.handle.fd) == 0 && ok;
        f.handle.fd = -1;
    }
    return save.Commit(ok);
}

// n of our pixels at src (our row layout) into file samples at dst, per kind, for rows rows.
using ChunkFn = void (*)(const uint8_t* src, int64_t srcStride, int n, uint8_t* dst, int64_t dstStride, int rows);
void Chunk24(const uint8_t* src, int64_t srcStride, int n, uint8_t* dst, int64_t dstStride, int rows) {
    for (int r = 0; r < rows; ++r, src += srcStride, dst += dstStride) {
        // The same row of the next strip (a hint: past the tile it loads nothing): a strip holds only a
        // few rows of each tile, too short a run for the processor to fetch ahead on its own.
        for (int i = 0; i < n * 4; i += 64) __builtin_prefetch(src + rows * srcStride + i);
        TiffRgbFromBgra(reinterpret_cast<const TBpp32*>(src), dst, n);
    }
}
void Chunk8(const uint8_t* src, int64_t srcStride, int n, uint8_t* dst, int64_t dstStride, int rows) {
    for (int r = 0; r < rows; ++r, src += srcStride, dst += dstStride) {
        for (int i = 0; i < n; i += 64) __builtin_prefetch(src + rows * srcStride + i);  // as in Chunk24
        TiffInvertBytes(src, dst, n, true);
    }
}
void Chunk1(const uint8_t* src, int64_t srcStride, int n, uint8_t* dst, int64_t dstStride, int rows) {
    TiffReverseBitsRows(src, srcStride, dst, dstStride, (int64_t{n} + 7) / 8, rows, false);
    if (const int rest = n % 8)
        for (int r = 0; r < rows; ++r) dst[r * dstStride + n / 8] &= static_cast<uint8_t>(0xFF00 >> rest);
}

const uint8_t* Bytes(const TBpp32* p) { return reinterpret_cast<const uint8_t*>(p); }
const uint8_t* Bytes(const TBpp8* p) { return reinterpret_cast<const uint8_t*>(p); }
const uint8_t* Bytes(const TBpp1* p) { return reinterpret_cast<const uint8_t*>(p); }
const uint8_t* TileRow(const CImage32* t, int r) { return Bytes(t->PixelAddressNC(0, r)); }
const uint8_t* TileRow(const CImage8* t, int r) { return Bytes(t->PixelAddressNC(0, r)); }
const uint8_t* TileRow(const CImage1* t, int r) { return Bytes(t->PixelAddressY(r)); }

// A cell's fill value as a row chunk of our layout.
void FillChunk(TBpp32 v, uint8_t* chunk, int bytes) {
    for (int i = 0; i < bytes; i += 4) std::memcpy(chunk + i, &v.c, 4);
}
void FillChunk(TBpp8 v, bool bits, uint8_t* chunk, int bytes) {
    std::memset(chunk, bits ? ((v.c & 1) ? 0xFF : 0x00) : v.c, static_cast<size_t>(bytes));
}

// The rows of a tiled image converted cell by cell, straight from the tiles (and the fill values): down
// each cell's rows in turn, so that the tiles are read in their order.
template <class Tiled>
class CTileFileRows {
public:
    using T = typename Tiled::TileType;
    static constexpr int S = Tiled::kTileSize;
    static constexpr int C = Tiled::kChunkBytes;
    CTileFileRows(const Tiled& image, int outBitsPerPixel, ChunkFn chunk)
        : image_(image), outChunkBytes_(S * outBitsPerPixel / 8), chunk_(chunk),
          fills_(static_cast<size_t>(image.TilesX()) * C) {}
    void operator()(int first, int rows, uint8_t* dst, int64_t lineBytes) const {
        for (int y0 = first; y0 < first + rows;) {
            const int band = y0 / S, y1 = std::min(first + rows, (band + 1) * S);
            if (band != band_) SetBand(band);
            for (int c = 0; c < image_.TilesX(); ++c) {
                const T* tile = image_.Tile(c, band);
                // The next cell's rows are fetched while this one is converted: a strip takes only a
                // kilobyte or two of each bit tile, too short a run for the processor to fetch ahead.
                if constexpr (std::is_same_v<T, CImage1>)
                    if (const T* next = image_.Tile(c + 1, band))
                        for (int i = 0; i < (y1 - y0) * C; i += 64) __builtin_prefetch(TileRow(next, y0 % S) + i);
                const uint8_t* src = tile ? TileRow(tile, y0 % S) : fills_.data() + int64_t{c} * C;
                const int64_t stride = tile ? TileRow(tile, 1) - TileRow(tile, 0) : 0;
                chunk_(src, stride, std::min(S, image_.width - c * S),
                       dst + int64_t{y0 - first} * lineBytes + int64_t{c} * outChunkBytes_, lineBytes, y1 - y0);
            }
            y0 = y1;
        }
    }

private:
    void SetBand(int band) const {
        band_ = band;
        for (int c = 0; c < image_.TilesX(); ++c) {
            uint8_t* chunk = fills_.data() + int64_t{c} * C;
            if constexpr (std::is_same_v<T, CImage32>)
                FillChunk(image_.FillValue(c, band), chunk, C);
            else
                FillChunk(image_.FillValue(c, band), std::is_same_v<T, CImage1>, chunk, C);
        }
    }
    const Tiled& image_;
    int64_t outChunkBytes_;
    ChunkFn chunk_;
    mutable std::vector<uint8_t> fills_;
    mutable int band_ = -1;
};

// The rows through a row source, converted a row at a time (the writers' plain path).
template <class P, class Convert>
auto SourceRows(CRowSource<P>& source, Convert convert) {
    return [&source, convert](int first, int rows, uint8_t* dst, int64_t lineBytes) {
        for (int y = first; y < first + rows; ++y, dst += lineBytes) convert(source.Row(y), dst, source.Width());
    };
}

void Convert24(const TBpp32* s, uint8_t* d, int w) {
    for (int x = 0; x < w; ++x, d += 3) {
        uint8_t bgr[3];
        OverWhite(s[x], bgr);
        d[0] = bgr[2];
        d[1] = bgr[1];
        d[2] = bgr[0];
    }
}
void Convert8(const TBpp8* s, uint8_t* d, int w) {
    for (int x = 0; x < w; ++x) d[x] = static_cast<uint8_t>(255 - s[x].c);
}
void Convert1(const TBpp1* s, uint8_t* d, int w) {
    static const DibByteTable table = MakeDibByteTable(false);
    const auto* bytes = reinterpret_cast<const uint8_t*>(s);
    for (int i = 0; i < (w + 7) / 8; ++i) d[i] = table.b[bytes[i]];
    if (const int rest = w % 8) d[w / 8] &= static_cast<uint8_t>(0xFF00 >> rest);
}

template <class Tiled, class Image, class P>
bool TiffSave(const Tiled* tiled, const Image* plain, int dpi, const std::u16string& path, TiffKind kind,
          TProgressCallback callback, int outBits, ChunkFn chunk,
          void (*convert)(const P*, uint8_t*, int)) {
    const int width = tiled ? tiled->width : plain->width, height = tiled ? tiled->height : plain->height;
    if (!gFastPaths.load(std::memory_order_relaxed)) {
        if (tiled) {
            CTileRowSource<Tiled> source(*tiled);
            return WriteTiff(width, height, dpi, path, kind, callback, SourceRows(source, convert));
        }
        CPlainRowSource<Image, P> source(*plain);
        return WriteTiff(width, height, dpi, path, kind, callback, SourceRows(source, convert));
    }
    if (tiled) {
        if (width < 1 || height < 1) return false;
        const CTileFileRows<Tiled> rows(*tiled, outBits, chunk);
        return WriteTiff(width, height, dpi, path, kind, callback, rows);
    }
    return WriteTiff(width, height, dpi, path, kind, callback,
                     [plain, chunk, width](int first, int rows, uint8_t* dst, int64_t lineBytes) {
                         for (int y = first; y < first + rows; ++y, dst += lineBytes)
                             chunk(Bytes(PlainRow(*plain, y)), 0, width, dst, 0, 1);
                     });
}

}  // namespace

bool SaveTiff24(const CImageTile32& image, int dpi, const std::u16string& path, TProgressCallback callback) {
    return TiffSave<CImageTile32, CImage32, TBpp32>(&image, nullptr, dpi, path, TiffKind::Rgb, callback, 24, Chunk24,
                                                Convert24);
}
bool SaveTiff24(const CImage32& image, int dpi, const std::u16string& path, TProgressCallback callback) {
    return TiffSave<CImageTile32, CImage32, TBpp32>(nullptr, &image, dpi, path, TiffKind::Rgb, callback, 24, Chunk24,
                                                Convert24);
}
bool SaveTiff8(const CImageTile8& image, int dpi, const std::u16string& path, TProgressCallback callback) {
    return TiffSave<CImageTile8, CImage8, TBpp8>(&image, nullptr, dpi, path, TiffKind::Grey, callback, 8, Chunk8,
                                             Convert8);
}
bool SaveTiff8(const CImage8& image, int dpi, const std::u16string& path, TProgressCallback callback) {
    return TiffSave<CImageTile8, CImage8, TBpp8>(nullptr, &image, dpi, path, TiffKind::Grey, callback, 8, Chunk8,
                                             Convert8);
}
bool SaveTiff1(const CImageTile1& image, int dpi, const std::u16string& path, TProgressCallback callback) {
    return TiffSave<CImageTile1, CImage1, TBpp1>(&image, nullptr, dpi, path, TiffKind::Bilevel, callback, 1, Chunk1,
                                             Convert1);
}
bool SaveTiff1(const CImage1& image, int dpi, const std::u16string& path, TProgressCallback callback) {
    return TiffSave<CImageTile1, CImage1, TBpp1>(nullptr, &image, dpi, path, TiffKind::Bilevel, callback, 1, Chunk1,
                                             Convert1);
}

void SetTiffFastPaths(bool on) { gFastPaths.store(on, std::memory_order_relaxed); }

}  // namespace vuvo
