/*
 * Loads a PSD or PSB file into memory, records where its parts lie and later hands out channel
 * rows. LoadPsd checks the header, fills f.data with the file and calls ParsePsd, which walks the
 * sections in file order through bounded cursors and stores positions in f.data instead of copying
 * pixels. CChannelRows objects are then prepared from such positions, per layer channel or by
 * PrepareMerged for the merged image, and RowRange gives bytes of one row. They keep a pointer to
 * the TPsdFile, so it must stay in place, with its data unchanged, while rows are read.
 */
#include "fileformats/psd/psd_parse.h"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/files/file_seek.h"
#include "core/files/native_path.h"
#include "core/text/text_encoding.h"
#include "fileformats/psd/packbits.h"
#include "fileformats/psd/psd_format.h"
#include "fileformats/row_sink.h"
#include "platform/threads.h"

namespace vuvo::psd {

namespace {

// Larger files are refused before anything is read.
constexpr uint64_t kMaxFileBytes = uint64_t{4} << 30;

// Returns false so that a caller can set the message and leave in one statement. A null error
// drops the message.
bool Fail(std::u16string* error, const char16_t* message) {
    if (error) *error = message;
    return false;
}

// A bounded reader over part of the file.
struct TCursor {
    // base is the start of the whole file even in a cursor over one section, so pos can be stored
    // as a position in f.data and a nested cursor takes the same base.
    const uint8_t* base;
    uint64_t pos, end;
    // Sticky: once a read does not fit, every later Need fails too. A failed read gives 0 and
    // leaves pos alone, so a run of fields can be read first and bad tested once after it.
    bool bad = false;
    uint64_t Left() const { return end - pos; }
    bool Need(uint64_t n) {
        // Comparing n with what is left, rather than pos + n with end, cannot overflow for a huge
        // length from the file. It relies on pos never passing end.
        if (bad || n > Left()) bad = true;
        return !bad;
    }
    uint32_t U8() { return Need(1) ? base[pos++] : 0; }
    uint32_t U16() {
        if (!Need(2)) return 0;
        pos += 2;
        return Get16(base + pos - 2);
    }
    uint32_t U32() {
        if (!Need(4)) return 0;
        pos += 4;
        return Get32(base + pos - 4);
    }
    uint64_t U64() {
        if (!Need(8)) return 0;
        pos += 8;
        return Get64(base + pos - 8);
    }
    bool Skip(uint64_t n) {
        if (!Need(n)) return false;
        pos += n;
        return true;
    }
    // out is left as it was when fewer than 4 bytes remain, which is why callers zero their key
    // arrays first.
    bool Key(char out[4]) {
        if (!Need(4)) return false;
        std::memcpy(out, base + pos, 4);
        pos += 4;
        return true;
    }
};

// Keys are 4 bytes without a terminating zero, so they are compared as memory; s must have at
// least 4 characters.
bool Is(const char k[4], const char* s) { return std::memcmp(k, s, 4) == 0; }

// Keys whose tagged blocks have 8-byte lengths in PSB files.
bool WideKey(const char k[4]) {
    for (const char* w : {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn", "Alph", "FMsk", "lnk2", "FEid",
                          "FXid", "PxSD"})
        if (Is(k, w)) return true;
    return false;
}

// Some writers put UTF-8 into the Pascal name. Strictly valid UTF-8 with at least one multi-byte character
// is taken as such: Shift_JIS text practically never forms it.
bool Utf8Name(const std::string& bytes, std::u16string* out) {
    std::u16string name;
    bool multi = false;
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t c = static_cast<uint8_t>(bytes[i]);
        // n is the number of continuation bytes. Four-byte sequences and stray continuation bytes
        // get -1, so a name that holds one is not taken as UTF-8.
        int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : -1;
        // For n of 1 or 2 this refuses a sequence whose last byte would lie past the end: with
        // size 5, a two-byte lead at i = 4 gives 4 + 1 >= 5. The extra 1 for n = 0 lets a plain
        // character at the last index through.
        if (n < 0 || i + static_cast<size_t>(n) >= bytes.size() + (n == 0 ? 1 : 0)) return false;
        uint32_t v = n == 0 ? c : n == 1 ? (c & 0x1Fu) : (c & 0x0Fu);
        for (int k = 1; k <= n; ++k) {
            const uint8_t t = static_cast<uint8_t>(bytes[i + static_cast<size_t>(k)]);
            if ((t & 0xC0) != 0x80) return false;
            v = (v << 6) | (t & 0x3Fu);
        }
        // Refuses overlong forms, such as C1 81 for 0x41, and surrogate values. What passes fits
        // in one char16_t.
        if ((n == 1 && v < 0x80) || (n == 2 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF)))) return false;
        multi = multi || n > 0;
        name.push_back(static_cast<char16_t>(v));
        i += static_cast<size_t>(n) + 1;
    }
    // Pure ASCII is left to the caller's Shift_JIS conversion.
    if (!multi) return false;
    *out = name;
    return true;
}

bool ParseResources(TPsdFile& f, TCursor& c, std::u16string* error) {
    const uint64_t length = c.U32();
    // Also catches a length field that was itself cut short: U32 then gives 0, but Need(0) still
    // fails on a bad cursor.
    if (!c.Need(length)) return Fail(error, u"The image resources run past the end of the file.");
    TCursor r{c.base, c.pos, c.pos + length};
    c.pos += length;
    // 12 bytes is the smallest resource: signature 4, id 2, an empty name with its padding 2, size
    // 4.
    while (r.Left() >= 12) {
        char sig[4] = {};
        r.Key(sig);
        if (!Is(sig, "8BIM") && !Is(sig, "MeSa") && !Is(sig, "PHUT") && !Is(sig, "AgHg") && !Is(sig, "DCSR")) break;
        const uint32_t id = r.U16();
        const uint32_t nameLength = r.U8();
        // The name and its length byte together take an even number of bytes. Length 0 skips 1
        // byte of padding, for 2 in all; length 3 skips just the 3, for 4 in all.
        r.Skip(nameLength + ((nameLength + 1) % 2));
        const uint32_t size = r.U32();
        if (r.bad || !r.Need(size)) return Fail(error, u"An image resource runs past its section.");
        if (id == 1005 && size >= 16) {
            const uint32_t fixed = Get32(r.base + r.pos);
            // The resolution is 16.16 fixed point, rounded to the nearest whole number: 0x00480000
            // gives 72, and 299.99 gives 300. A result of 0 leaves f.dpi as it was.
            const int dpi = static_cast<int>((fixed + 32768u) >> 16);
            if (dpi > 0) f.dpi = dpi;
        } else if ((id == 1036 || (id == 1033 && f.thumbId != 1036)) && size >= 28) {
            // Resource 1036 wins over 1033 in whichever order they come: it replaces a recorded
            // 1033, and a 1033 is passed over once thumbId is 1036.
            f.thumbAt = r.pos;
            f.thumbLength = size;
            f.thumbId = static_cast<int>(id);
        }
        // Data of odd size is followed by a padding byte, skipped only if it is there, so a last
        // resource without one does not turn the cursor bad.
        r.Skip(size + (size % 2 && r.Left() > size ? 1 : 0));
    }
    return true;
}

// Reads one record and leaves c at the next. Channel offsets are not known yet; ParseLayerInfo
// fills them in once all records are read.
bool ParseRecord(const TPsdFile& f, TCursor& c, TLayerRecord& L, std::u16string* error) {
    L.top = static_cast<int32_t>(c.U32());
    L.left = static_cast<int32_t>(c.U32());
    L.bottom = static_cast<int32_t>(c.U32());
    L.right = static_cast<int32_t>(c.U32());
    // Tested before the rectangle is used, since missing fields read as 0 and would pass for an
    // empty layer at the origin.
    if (c.bad) return Fail(error, u"A layer record is cut short.");
    for (int32_t v : {L.top, L.left, L.bottom, L.right})
        if (v > kMaxCoordinate || v < -kMaxCoordinate) return Fail(error, u"A layer lies too far off the canvas.");
    if (L.right < L.left || L.bottom < L.top) return Fail(error, u"A layer rectangle is inverted.");
    // An empty rectangle is allowed. The area is multiplied in 64 bits, so two large sides cannot
    // overflow before the comparison.
    if (L.Width() > kMaxLayerSide || L.Height() > kMaxLayerSide ||
        int64_t{L.Width()} * L.Height() > kMaxLayerPixels)
        return Fail(error, u"A layer is too large.");
    const uint32_t n = c.U16();
    if (n < 1 || n > kMaxChannels) return Fail(error, u"A layer has an invalid number of channels.");
    L.channels.resize(n);
    for (TChannelRef& ch : L.channels) {
        ch.id = static_cast<int16_t>(c.U16());
        // Lengths are 8 bytes wide in PSB files and 4 otherwise. They are checked against the
        // section only when the offsets are assigned.
        ch.length = f.Psb() ? c.U64() : c.U32();
    }
    char sig[4] = {};
    c.Key(sig);
    if (c.bad || !Is(sig, "8BIM")) return Fail(error, u"A layer record has no blend mode signature.");
    c.Key(L.key);
    L.opacity = static_cast<uint8_t>(c.U8());
    L.clipping = static_cast<uint8_t>(c.U8());
    L.flags = static_cast<uint8_t>(c.U8());
    c.U8();
    const uint32_t extra = c.U32();
    if (c.bad || !c.Need(extra)) return Fail(error, u"A layer record's extra data runs past its section.");
    TCursor e{c.base, c.pos, c.pos + extra};
    // c moves past the extra data at once, so the next record is found however much of this one e
    // goes on to read.
    c.pos += extra;
    const uint32_t mask = e.U32();
    // 18 bytes hold the four sides, the default value and the flags. A shorter block is passed
    // over without setting hasMask.
    if (!e.bad && mask >= 18 && e.Need(mask)) {
        TCursor m{e.base, e.pos, e.pos + mask};
        L.maskTop = static_cast<int32_t>(m.U32());
        L.maskLeft = static_cast<int32_t>(m.U32());
        L.maskBottom = static_cast<int32_t>(m.U32());
        L.maskRight = static_cast<int32_t>(m.U32());
        L.maskDefault = static_cast<uint8_t>(m.U8());
        L.maskFlags = static_cast<uint8_t>(m.U8());
        for (int32_t v : {L.maskTop, L.maskLeft, L.maskBottom, L.maskRight})
            if (v > kMaxCoordinate || v < -kMaxCoordinate) return Fail(error, u"A layer mask lies too far off the canvas.");
        if (L.maskRight < L.maskLeft || L.maskBottom < L.maskTop) return Fail(error, u"A layer mask rectangle is inverted.");
        if (L.MaskWidth() > kMaxLayerSide || L.MaskHeight() > kMaxLayerSide ||
            int64_t{L.MaskWidth()} * L.MaskHeight() > kMaxLayerPixels)
            return Fail(error, u"A layer mask is too large.");
        L.hasMask = true;
    }
    // m is a separate cursor, so e still stands at the start of the mask block and skips it whole,
    // including anything after the 18 bytes read. A block that does not fit turns e bad, which the
    // check at the name reports.
    e.Skip(mask);
    const uint32_t ranges = e.U32();
    e.Skip(ranges);
    const uint32_t nameLength = e.U8();
    if (e.bad || !e.Need(nameLength)) return Fail(error, u"A layer record's parts do not fit in its extra data.");
    std::string sjis(reinterpret_cast<const char*>(e.base + e.pos), nameLength);
    e.pos += nameLength;
    // The length byte and the name are padded to a multiple of 4: length 5 makes 6 bytes and needs
    // 2 more, length 3 makes 4 and needs none. Padding missing at the end of the extra data is
    // tolerated.
    const uint32_t pad = (4 - (nameLength + 1) % 4) % 4;
    e.Skip(pad <= e.Left() ? pad : e.Left());
    // This name is provisional: a luni block further on replaces it.
    if (!Utf8Name(sjis, &L.name)) L.name = sjis_to_unicode(sjis);
    bool unicode = false;
    while (e.Left() >= 12) {
        char bsig[4] = {}, key[4] = {};
        e.Key(bsig);
        if (!Is(bsig, "8BIM") && !Is(bsig, "8B64")) break;
        e.Key(key);
        // The width must be right for each key, or the cursor would land inside the block and lose
        // the ones after it.
        const uint64_t len = f.Psb() && WideKey(key) ? e.U64() : e.U32();
        if (e.bad || !e.Need(len)) return Fail(error, u"A tagged block runs past its layer record.");
        TCursor b{e.base, e.pos, e.pos + len};
        e.pos += len;
        if (Is(key, "luni") && len >= 4) {
            const uint64_t count = b.U32();
            // Dividing the room instead of doubling count avoids overflow. A block of 12 bytes has
            // room for (12 - 4) / 2 = 4 code units.
            if (count > (len - 4) / 2) return Fail(error, u"A Unicode layer name runs past its block.");
            std::u16string name;
            for (uint64_t i = 0; i < count && i < kMaxUnicodeName; ++i) name.push_back(static_cast<char16_t>(b.U16()));
            // Drops one terminating zero if the count included it.
            if (!name.empty() && name.back() == 0) name.pop_back();
            L.name = name;
            unicode = true;
        } else if (Is(key, "lsct") && len >= 4) {
            L.hasSection = true;
            L.section = b.U32();
            // The longer form adds a signature and a blend key after the section type: 4 + 4 + 4
            // bytes.
            if (len >= 12) {
                char s2[4] = {};
                b.Key(s2);
                if (Is(s2, "8BIM")) {
                    b.Key(L.sectionKey);
                    L.hasSectionKey = true;
                }
            }
        } else if (Is(key, "lspf") && len >= 4) {
            L.protection = b.U32();
        }
    }
    (void)unicode;
    return true;
}

bool ParseLayerInfo(TPsdFile& f, TCursor& c, std::u16string* error) {
    if (c.Left() == 0) return true;
    const int16_t count = static_cast<int16_t>(c.U16());
    if (c.bad) return Fail(error, u"The layer information is cut short.");
    // A negative count still means that many records: -3 reads three. layerCount keeps the sign
    // for later use. The negation is done in int, so -32768 does not overflow.
    const int n = count < 0 ? -count : count;
    if (n > kMaxLayers) return Fail(error, u"The file has too many layers.");
    f.layerCount = count;
    f.layers.resize(static_cast<size_t>(n));
    for (TLayerRecord& L : f.layers)
        if (!ParseRecord(f, c, L, error)) return false;
    // The channel data of all layers follows the last record, in record order, so this needs a
    // second loop. With data starting at 1000 and lengths of 100 and 50, the offsets are 1000 and
    // 1100. Need guarantees that each offset and length stay inside the file.
    for (TLayerRecord& L : f.layers)
        for (TChannelRef& ch : L.channels) {
            if (!c.Need(ch.length)) return Fail(error, u"Channel data runs past the layer section.");
            ch.offset = c.pos;
            c.pos += ch.length;
        }
    return true;
}

bool ParseLayers(TPsdFile& f, TCursor& c, std::u16string* error) {
    const uint64_t length = f.Psb() ? c.U64() : c.U32();
    if (c.bad || !c.Need(length)) return Fail(error, u"The layer section runs past the end of the file.");
    TCursor s{c.base, c.pos, c.pos + length};
    // Set before any early return, so the merged image can be found even when the file has no
    // layers.
    f.mergedAt = c.pos + length;
    if (length == 0) return true;
    const uint64_t infoLength = f.Psb() ? s.U64() : s.U32();
    if (s.bad || !s.Need(infoLength)) return Fail(error, u"The layer information runs past its section.");
    TCursor info{s.base, s.pos, s.pos + infoLength};
    s.pos += infoLength;
    if (!ParseLayerInfo(f, info, error)) return false;
    if (s.Left() < 4) return true;
    const uint32_t globalMask = s.U32();
    // Once the layer information is read, a global mask that does not fit just ends the search for
    // tagged blocks; it is not an error.
    if (!s.Skip(globalMask)) return true;
    // The blocks matter only while no layers have been found, because the main layer information
    // can be empty with the layers held in an Lr16 or Layr block instead. The first block that
    // yields layers ends the loop.
    while (s.Left() >= 12 && f.layers.empty()) {
        char sig[4] = {}, key[4] = {};
        s.Key(sig);
        if (!Is(sig, "8BIM") && !Is(sig, "8B64")) break;
        s.Key(key);
        const uint64_t len = f.Psb() && WideKey(key) ? s.U64() : s.U32();
        if (s.bad || !s.Need(len)) return Fail(error, u"A tagged block runs past the layer section.");
        TCursor b{s.base, s.pos, s.pos + len};
        s.pos += len;
        if (Is(key, "Lr32")) return Fail(error, u"32-bit layers are not supported.");
        if (Is(key, "Lr16") || Is(key, "Layr")) {
            if (!ParseLayerInfo(f, b, error)) return false;
        }
        // Blocks may be padded to a multiple of 4: after a length of 10, 2 bytes are skipped. The
        // zero test tells padding from the next block's signature, for files that do not pad.
        if (len % 4 && s.Left() >= 4 - len % 4 && s.base[s.pos] == 0) s.pos += 4 - len % 4;
    }
    return true;
}

}  // namespace

// Needs only the first 26 bytes, so LoadPsd can call it before allocating for the rest. On failure
// f may already hold some of the fields.
bool ParseHeader(const uint8_t* p, size_t n, TPsdFile& f, std::u16string* error) {
    if (n < 26 || std::memcmp(p, "8BPS", 4) != 0) return Fail(error, u"This is not a PSD file.");
    f.version = static_cast<int>(Get16(p + 4));
    f.channels = static_cast<int>(Get16(p + 12));
    // A value that would turn negative as an int becomes 0 here and is then refused by the size
    // check.
    f.height = static_cast<int>(Get32(p + 14) > 0x7FFFFFFF ? 0 : Get32(p + 14));
    f.width = static_cast<int>(Get32(p + 18) > 0x7FFFFFFF ? 0 : Get32(p + 18));
    f.depth = static_cast<int>(Get16(p + 22));
    f.mode = static_cast<int>(Get16(p + 24));
    if (f.version != 1 && f.version != 2) return Fail(error, u"Unknown PSD version.");
    if (f.channels < 1 || f.channels > kMaxChannels) return Fail(error, u"Invalid number of channels.");
    if (f.width < 1 || f.height < 1 || f.width > kMaxSide || f.height > kMaxSide)
        return Fail(error, u"The image size is not supported.");
    // Despite its name, grey covers each mode that is read with 8- or 16-bit samples, including 3
    // and 4, which Colour builds from several channels. Mode 0 is accepted only with 1 bit.
    const bool grey = f.mode == 1 || f.mode == 2 || f.mode == 3 || f.mode == 4 || f.mode == 8;
    if (!((f.mode == 0 && f.depth == 1) || (grey && (f.depth == 8 || f.depth == 16))))
        return Fail(error, u"This colour mode or depth is not supported.");
    return true;
}

// f.data must already hold the whole file. Without layers, just the positions of the palette,
// thumbnail and merged image are found and f.layers is not filled.
bool ParsePsd(TPsdFile& f, bool layers, std::u16string* error) {
    if (!ParseHeader(f.data.data(), f.data.size(), f, error)) return false;
    TCursor c{f.data.data(), 26, f.data.size()};
    const uint64_t palette = c.U32();
    if (c.bad || !c.Need(palette)) return Fail(error, u"The colour mode data runs past the end of the file.");
    // The palette stays in f.data and is read there by Colour, which falls back to grey when it
    // has fewer than 768 bytes.
    f.paletteAt = c.pos;
    f.paletteLength = palette;
    c.pos += palette;
    if (!ParseResources(f, c, error)) return false;
    if (!layers) {
        // The merged image still needs the section's length.
        const uint64_t length = f.Psb() ? c.U64() : c.U32();
        if (c.bad || !c.Need(length)) return Fail(error, u"The layer section runs past the end of the file.");
        f.mergedAt = c.pos + length;
        return true;
    }
    return ParseLayers(f, c, error);
}

// Bytes at .. at + n of the file into out, in pieces on the workers (the pages of a large buffer are made
// by many threads at once); false when the file ends early or cannot be read.
bool ReadAt(const std::u16string& path, uint64_t at, uint64_t n, uint8_t* out) {
    std::string native;
    if (!NativePath(path, native)) return false;
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    constexpr uint64_t kPiece = uint64_t{4} << 20;
    // Rounds up: 9 MiB makes three pieces, the last of 1 MiB.
    const int pieces = static_cast<int>((n + kPiece - 1) / kPiece);
    std::atomic<bool> ok{true};
    // Each piece writes its own range of out, and pread takes its position as an argument, so the
    // threads share fd without sharing a file offset. RunBands has to return only when all pieces
    // are done, as ok and fd are used up to then.
    RunBands(pieces, [&](int piece, int) {
        uint64_t from = static_cast<uint64_t>(piece) * kPiece;
        const uint64_t to = std::min(n, from + kPiece);
        while (from < to && ok.load(std::memory_order_relaxed)) {
            const ssize_t got = ::pread(fd, out + from, static_cast<size_t>(to - from), static_cast<off_t>(at + from));
            // A read interrupted by a signal is tried again. A result of 0 means the file ended
            // before this piece was full, which counts as a failure and stops the other pieces at
            // their next turn.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) ok.store(false);
            else from += static_cast<uint64_t>(got);
        }
    });
    ::close(fd);
    return ok.load();
}

bool LoadPsd(const std::u16string& path, TPsdFile& f, bool layers, std::u16string* error) {
    CFileSeek file;
    if (!file.OpenRead(path)) return Fail(error, u"The file could not be opened.");
    const uint64_t size = file.FileSize();
    if (size < 26) return Fail(error, u"This is not a PSD file.");
    if (size > kMaxFileBytes) return Fail(error, u"The file is too large.");
    uint8_t header[26];
    // Checked on a small buffer first, so a file of another kind is refused before memory of the
    // file's size is taken.
    if (!file.Read(header, 26) || !ParseHeader(header, 26, f, error)) {
        if (error && error->empty()) *error = u"This is not a PSD file.";
        return false;
    }
    f.data.resize(static_cast<size_t>(size));
    std::memcpy(f.data.data(), header, 26);
    // ReadAt opens the file on its own, so file still stands just after the header. The fallback
    // loop can therefore carry on from byte 26, writing over whatever ReadAt had stored.
    if (!ReadAt(path, 26, size - 26, f.data.data() + 26)) {
        // Where the file cannot be read by position, in order.
        for (uint64_t at = 26; at < size;) {
            // Steps of at most 1 GiB keep the count within an int.
            const int step = static_cast<int>(std::min<uint64_t>(size - at, uint64_t{1} << 30));
            if (!file.Read(f.data.data() + at, step)) return Fail(error, u"The file could not be read.");
            at += static_cast<uint64_t>(step);
        }
    }
    return ParsePsd(f, layers, error);
}

namespace {

// Zip with prediction stores each row as differences from the sample before (16-bit samples whole).
void PsdUndoPrediction(uint8_t* data, int rowBytes, int rows, bool wide) {
    // Each row starts afresh: its first sample is stored as it is and nothing carries over from
    // the row above.
    for (int y = 0; y < rows; ++y) {
        uint8_t* p = data + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
        if (wide) {
            for (int x = 2; x + 1 < rowBytes; x += 2) {
                // The big-endian samples are added as 16-bit values so that the carry reaches the
                // high byte: 0x00FF plus a difference of 0x0002 gives 0x0101, where adding byte by
                // byte would give 0x0001.
                const uint32_t v = ((uint32_t{p[x]} << 8) | p[x + 1]) + ((uint32_t{p[x - 2]} << 8) | p[x - 1]);
                p[x] = static_cast<uint8_t>(v >> 8);
                p[x + 1] = static_cast<uint8_t>(v);
            }
        } else {
            // Must run from left to right, since p[x - 1] has to be restored already. Sums wrap at
            // 256: 250 and a difference of 10 give 4.
            for (int x = 1; x < rowBytes; ++x) p[x] = static_cast<uint8_t>(p[x] + p[x - 1]);
        }
    }
}

}  // namespace

// Takes over a plane that is already inflated, with any prediction undone. Compression 2 is set so
// that RowRange copies from inflated_.
void CChannelRows::PrepareInflated(const TPsdFile& f, std::vector<uint8_t>&& plane, int rowBytes, int rows) {
    file_ = &f;
    compression_ = 2;
    rowBytes_ = rowBytes;
    rows_ = rows;
    inflated_ = std::move(plane);
}

// Raw and RLE data stay packed in f.data and only positions are kept; zip data is inflated here in
// full. The caller must make sure that offset + length lies within f.data. countsAt is separate
// from offset because the merged image keeps the counts of all its channels in one table ahead of
// the data.
bool CChannelRows::Prepare(const TPsdFile& f, uint64_t offset, uint64_t length, int rowBytes, int rows,
                           int compression, uint64_t countsAt, std::u16string* error) {
    file_ = &f;
    compression_ = compression;
    rowBytes_ = rowBytes;
    rows_ = rows;
    const uint64_t end = offset + length;
    const uint64_t rowSize = static_cast<uint64_t>(rowBytes);
    switch (compression) {
        case 0:
            if (rowSize * static_cast<uint64_t>(rows) > length) return Fail(error, u"Raw channel data is cut short.");
            dataAt_ = offset;
            return true;
        case 1: {
            const int width = f.Psb() ? 4 : 2;
            const uint64_t table = static_cast<uint64_t>(rows) * static_cast<uint64_t>(width);
            if (countsAt + table > f.data.size()) return Fail(error, u"The RLE count table is cut short.");
            // One entry more than there are rows, so row y runs from starts_[y] to starts_[y + 1].
            // Offset 500 with counts 10 and 12 gives 500, 510, 522.
            starts_.resize(static_cast<size_t>(rows) + 1);
            uint64_t at = offset;
            // The packed rows of this channel follow offset (the caller's data start).
            for (int y = 0; y < rows; ++y) {
                const uint8_t* p = f.data.data() + countsAt + static_cast<uint64_t>(y) * width;
                // The minimum below follows from the row width: 300 bytes need (300 + 127) / 128 =
                // 3 runs, so at least 6 packed bytes.
                const uint64_t n = width == 4 ? Get32(p) : Get16(p);
                // A packed row needs at least 2 bytes for each 128 bytes it gives.
                if (n < 2 * ((rowSize + 127) / 128)) return Fail(error, u"An RLE row is too short for its width.");
                starts_[static_cast<size_t>(y)] = at;
                at += n;
                if (at > end) return Fail(error, u"The RLE counts do not match the channel data.");
            }
            starts_[static_cast<size_t>(rows)] = at;
            return true;
        }
        case 2:
        case 3: {
            const uint64_t cap = rowSize * static_cast<uint64_t>(rows);
            // zlib counts its input and output in 32-bit fields, so both sizes must fit before the
            // casts below.
            if (length > 0xFFFFFFFFu || cap > (uint64_t{1} << 31)) return Fail(error, u"A zip channel is too large.");
            inflated_.assign(static_cast<size_t>(cap), 0);
            z_stream z{};
            if (inflateInit(&z) != Z_OK) return Fail(error, u"Out of memory.");
            z.next_in = const_cast<Bytef*>(f.data.data() + offset);
            z.avail_in = static_cast<uInt>(length);
            z.next_out = inflated_.data();
            z.avail_out = static_cast<uInt>(cap);
            // Anything but a stream that ends within width x height bytes is refused: more data would
            // inflate past the channel, less is a damaged channel.
            const int r = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (r != Z_STREAM_END) return Fail(error, u"A zip channel is damaged or inflates past its size.");
            // Done once here, so RowRange can treat compressions 2 and 3 alike.
            if (compression == 3) PsdUndoPrediction(inflated_.data(), rowBytes, rows, f.depth == 16);
            return true;
        }
        default:
            return Fail(error, u"Unknown channel compression.");
    }
}

// A layer channel starts with its own 2-byte compression field, followed for RLE by the count
// table and then the data. A PSD channel of 1000 bytes and 100 rows has a 200-byte table and 798
// bytes of data from offset 202.
bool CChannelRows::Prepare(const TPsdFile& f, const TChannelRef& c, int rowBytes, int rows, std::u16string* error) {
    if (c.length < 2) {
        // A channel without pixels may lack the field. With rows_ at 0, RowRange never reaches
        // file_, which is not set on this path.
        if (rows == 0 || rowBytes == 0) {
            compression_ = 0;
            rows_ = 0;
            return true;
        }
        return Fail(error, u"A channel has no compression field.");
    }
    const int compression = static_cast<int>(Get16(f.data.data() + c.offset));
    const uint64_t table = compression == 1 ? static_cast<uint64_t>(rows) * (f.Psb() ? 4 : 2) : 0;
    if (compression == 1 && table > c.length - 2) return Fail(error, u"The RLE count table is cut short.");
    if (!Prepare(f, c.offset + 2 + table, c.length - 2 - table, rowBytes, rows, compression, c.offset + 2, error))
        return false;
    // The other overload only refuses counts that run past the end; for a layer channel they must
    // also use up its length exactly.
    if (compression == 1 && starts_.back() != c.offset + c.length)
        return Fail(error, u"The RLE counts do not sum to the channel length.");
    return true;
}

void CChannelRows::Row(int y, uint8_t* out) const { RowRange(y, out, 0, rowBytes_); }

// out is the start of a full row buffer, not of the range: from 10 to 20 writes out[10] to
// out[19]. The range is clamped to the row, and a row outside the channel gives zeros.
void CChannelRows::RowRange(int y, uint8_t* out, int from, int to) const {
    from = std::max(from, 0);
    to = std::min(to, rowBytes_);
    if (from >= to) return;
    const size_t a = static_cast<size_t>(from), n = static_cast<size_t>(to - from);
    if (y < 0 || y >= rows_) {
        std::memset(out + a, 0, n);
        return;
    }
    const uint8_t* d = file_->data.data();
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(rowBytes_);
    switch (compression_) {
        case 0: std::memcpy(out + a, d + dataAt_ + row + a, n); break;
        case 1:
            // The packed row is passed from its beginning even for a partial range, since its runs
            // give no way to jump to a byte in the middle.
            PackBitsDecodeRange(d + starts_[static_cast<size_t>(y)],
                                starts_[static_cast<size_t>(y) + 1] - starts_[static_cast<size_t>(y)], out,
                                static_cast<size_t>(rowBytes_), a, static_cast<size_t>(to));
            break;
        default: std::memcpy(out + a, inflated_.data() + row + a, n); break;
    }
}

// Prepares one plane for each channel of the file, starting at mergedAt, so ParsePsd must have
// run. With decode false, zip data is only checked for being present: planes has its size but its
// entries are not ready for reading. Raw and RLE planes are prepared either way.
bool PrepareMerged(const TPsdFile& f, std::vector<CChannelRows>& planes, std::u16string* error, bool decode) {
    TCursor c{f.data.data(), f.mergedAt, f.data.size()};
    const int compression = static_cast<int>(c.U16());
    if (c.bad) return Fail(error, u"The merged image is missing.");
    // One-bit rows are rounded up to whole bytes: a width of 10 takes 2. At 16 bits a sample takes
    // 2 bytes.
    const int rowBytes = f.depth == 1 ? (f.width + 7) / 8 : f.width * (f.depth / 8);
    planes.resize(static_cast<size_t>(f.channels));
    const uint64_t rowSize = static_cast<uint64_t>(rowBytes), h = static_cast<uint64_t>(f.height);
    if (compression == 1) {
        const uint64_t width = f.Psb() ? 4 : 2;
        // The counts of all channels come before the first packed row. With 3 channels of 100 rows
        // in a PSD the table is 600 bytes, and the counts of channel 1 start 200 bytes into it.
        const uint64_t table = width * h * static_cast<uint64_t>(f.channels);
        if (!c.Need(table)) return Fail(error, u"The merged image's count table is cut short.");
        uint64_t at = c.pos + table;
        for (int k = 0; k < f.channels; ++k) {
            const uint64_t countsAt = c.pos + static_cast<uint64_t>(k) * h * width;
            uint64_t sum = 0;
            for (uint64_t y = 0; y < h; ++y) {
                const uint8_t* p = f.data.data() + countsAt + y * width;
                sum += width == 4 ? Get32(p) : Get16(p);
            }
            // The counts are summed first because the next channel's data starts where this one's
            // ends. at never passes the end of the data, so the subtraction cannot wrap.
            if (sum > f.data.size() - at) return Fail(error, u"The merged image's RLE data is cut short.");
            if (!planes[static_cast<size_t>(k)].Prepare(f, at, sum, rowBytes, f.height, 1, countsAt, error))
                return false;
            at += sum;
        }
        return true;
    }
    if (compression == 0) {
        const uint64_t plane = rowSize * h;
        for (int k = 0; k < f.channels; ++k) {
            if (!c.Need(plane)) return Fail(error, u"The merged image is cut short.");
            // The result needs no check: raw data fails only when its length is short, and here it
            // is exactly the plane's size.
            planes[static_cast<size_t>(k)].Prepare(f, c.pos, plane, rowBytes, f.height, 0, 0, error);
            c.pos += plane;
        }
        return true;
    }
    if (compression == 2 || compression == 3) {
        // One stream holds the planes one after the other; it must end exactly where the last one does.
        if (c.Left() == 0) return Fail(error, u"The merged image is missing.");
        if (!decode) return true;
        const uint64_t plane = rowSize * h;
        if (plane > (uint64_t{1} << 31) || c.Left() > 0xFFFFFFFFu) return Fail(error, u"A zip channel is too large.");
        // No plane is made larger than what the stream's bytes can inflate to.
        if (!WithinExpansion(plane * static_cast<uint64_t>(f.channels), c.Left(), kDeflateExpansion))
            return Fail(error, u"The merged image is larger than the file's data can hold.");
        z_stream z{};
        if (inflateInit(&z) != Z_OK) return Fail(error, u"Out of memory.");
        z.next_in = const_cast<Bytef*>(f.data.data() + c.pos);
        z.avail_in = static_cast<uInt>(c.Left());
        // r carries over from plane to plane, as they all come from one stream.
        int r = Z_OK;
        for (int k = 0; k < f.channels; ++k) {
            std::vector<uint8_t> bytes;
            // Frees zlib's state if the allocation throws, then lets the exception go on to the
            // caller.
            try {
                bytes.assign(static_cast<size_t>(plane), 0);
            } catch (...) {
                inflateEnd(&z);
                throw;
            }
            // zlib keeps its own window of earlier output, so each plane can go to a new buffer
            // and have its prediction undone without disturbing the rest of the stream.
            z.next_out = bytes.data();
            z.avail_out = static_cast<uInt>(plane);
            while (z.avail_out > 0 && r == Z_OK) r = inflate(&z, Z_NO_FLUSH);
            // The plane must be full, and the stream may end only with the last one.
            if (z.avail_out > 0 || (r != Z_OK && r != Z_STREAM_END) || (r == Z_STREAM_END && k + 1 < f.channels)) {
                inflateEnd(&z);
                return Fail(error, u"The merged image's zip data is damaged or too short.");
            }
            if (compression == 3) PsdUndoPrediction(bytes.data(), rowBytes, f.height, f.depth == 16);
            planes[static_cast<size_t>(k)].PrepareInflated(f, std::move(bytes), rowBytes, f.height);
        }
        // Anything after the last plane but the stream's end is refused.
        if (r == Z_OK) {
            // When the last plane fills exactly, zlib may not have reported the end yet. One spare
            // byte of room lets it read the trailer; if that byte gets written, the stream holds
            // more than the planes and is refused.
            uint8_t spare = 0;
            z.next_out = &spare;
            z.avail_out = 1;
            r = inflate(&z, Z_FINISH);
            if (z.avail_out == 0) r = Z_DATA_ERROR;
        }
        inflateEnd(&z);
        if (r != Z_STREAM_END) return Fail(error, u"The merged image's zip data is damaged or inflates past its size.");
        return true;
    }
    return Fail(error, u"The merged image's compression is not supported.");
}

}  // namespace vuvo::psd
