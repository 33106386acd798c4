#include "fileformats/psd/psd_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/blit/blt_row.h"
#include "core/files/native_path.h"
#include "core/text/text_encoding.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/material/material.h"
#include "fileformats/psd/packbits.h"
#include "fileformats/psd/psd_format.h"
#include "fileformats/psd/psd_rows.h"
#include "fileformats/save_file.h"
#include "platform/threads.h"

namespace vuvo {

using namespace psd;

namespace {

constexpr int kBandRows = 64;

// Where a record's pixels come from: a tiled image placed at (ox, oy) on the canvas, read in a colour.
struct TSource {
    enum Kind { kNone, k32, k8, k1, kUniform } kind = kNone;
    const CImageTile32* image32 = nullptr;
    const CImageTile8* image8 = nullptr;
    const CImageTile1* image1 = nullptr;
    int ox = 0, oy = 0;
    TBpp32 colour{};
    bool invert = false;
    NRECT rect;  // canvas coordinates; empty for no pixels
    // The layer's materials (a canvas-sized image at the canvas origin), composited over its pixels; the
    // rectangle then covers both.
    const CImageTile32* material = nullptr;
};

// n pixels of an 8- or 1-bit source from (x, y) of its image: its colour at the pixels' coverage.
void PsdWriterMaskRow(const TSource& s, int x, int y, int n, std::vector<uint8_t>& bytes, TBpp32* px) {
    const uint32_t rgb = s.colour.c & 0xFFFFFFu;
    bytes.resize(static_cast<size_t>(n));
    if (s.kind == TSource::k8) ReadRow(*s.image8, x, y, n, bytes.data());
    else ReadRow(*s.image1, x, y, n, bytes.data());
    for (int i = 0; i < n; ++i) {
        const uint32_t a = s.kind == TSource::k8 ? bytes[i] : (bytes[i] ? 255u : 0u);
        px[i] = Bpp32(a << 24 | rgb);
    }
}

struct TRecord {
    const CDidudLayer* layer = nullptr;  // null for the paper and for dividers
    TSource source;
    uint32_t section = kSectionOther;
    std::u16string name;
    const char* key = "norm";
    uint8_t opacity = 255, clipping = 0, flags = 0;
    bool locked = false;
    std::unique_ptr<CImageTile32> rendered;  // vector layers rendered at scale 1
    uint64_t lengthAt = 0;                   // file position of the first channel length
};

class CWriter {
public:
    CWriter(CDidudEngine& doc, const CSavePSDInfo& info) : doc_(doc), info_(info) {}
    bool Write(FILE* f, const CImage32* thumbnail, JpegEncoder encoder, TProgressCallback callback);

private:
    bool Grey() const;
    TBpp32 LayerColour(const CDidudLayer* layer) const {
        return info_.forceBlackWhite ? CDidudEngine::IgnoredColor(layer->color) : layer->color;
    }
    void BuildRecords();
    void AddLayer(const CDidudLayer* layer);
    std::vector<uint8_t> RecordBytes(const TRecord& r, size_t* lengthOffset) const;
    // The channel data of a few records at once, packed in one operation of the pool into the writer's
    // band buffers (slot k for sources[k]; kept from record to record, so that a page's fifty layers fault
    // their memory in once, and the pool waits for its slowest band once for several records).
    void PackChannels(const std::vector<const TSource*>& sources);
    // Channel c of slot k of the last packing: its bytes in the file (the compression field, the row sizes
    // and the data), and writing the row sizes or the data.
    uint64_t PackedBytes(int k, int c) const;
    bool PutRowSizes(int k, int c);
    bool PutPacked(int k, int c);
    // Pixels seg .. seg + n - 1 of row `row` of the record's rectangle as channel planes (R, G, B, A or
    // grey, A). Answers true, with one pixel's values only, when the span lies in one absent cell (or a
    // uniform source) and so is one value per channel.
    bool Rows(const TSource& s, int row, int seg, int n, std::vector<uint8_t>* planes, std::vector<TBpp32>& scratch,
              std::vector<uint8_t>& bytes) const;
    void Convert(const TSource& s, const TBpp32* px, int n, std::vector<uint8_t>* planes) const;

    bool Put(const std::vector<uint8_t>& b) {
        if (!b.empty() && std::fwrite(b.data(), 1, b.size(), f_) != b.size()) ok_ = false;
        return ok_;
    }
    uint64_t Tell() const { return static_cast<uint64_t>(ftello(f_)); }
    bool PatchLength(uint64_t at, uint64_t value, bool wide);

    CDidudEngine& doc_;
    const CSavePSDInfo& info_;
    FILE* f_ = nullptr;
    bool ok_ = true;
    bool psb_ = false;
    bool grey_ = false;
    int channels_ = 4;
    std::vector<TRecord> records_;
    // Per slot of a packing, by band and channel: packed bytes, and the row sizes.
    struct TPacked {
        int bands = 0;  // 0: no pixels
        std::vector<std::vector<uint8_t>> bytes;
        std::vector<std::vector<uint32_t>> rowSizes;
    };
    std::vector<TPacked> packs_;
};

// Colour mode: grey when every layer is a folder or a 1- or 8-bit layer in opaque black or white, nothing
// holds a material, and the paper is transparent or grey.
bool CWriter::Grey() const {
    if (!doc_.checkerBG && !(doc_.bgColor.R() == doc_.bgColor.G() && doc_.bgColor.G() == doc_.bgColor.B()))
        return false;
    for (int i = 0; i < doc_.layers.count; ++i) {
        const CDidudLayer* l = doc_.LayerAt(i);
        if (l->materials && l->materials->Exists()) return false;
        if (l->TypeFolder()) continue;
        if (l->type != kLayer1 && l->type != kLayer8) return false;
        const uint32_t c = LayerColour(l).c;
        if (c != 0xFF000000u && c != 0xFFFFFFFFu) return false;
    }
    return true;
}

void CWriter::AddLayer(const CDidudLayer* l) {
    TRecord r;
    r.layer = l;
    r.name = l->name;
    r.opacity = l->alpha;
    r.clipping = l->clipping || l->masking ? 1 : 0;
    const bool hidden = !l->visible || l->draft || l->masking;
    r.flags = static_cast<uint8_t>((l->protectAlpha ? 1 : 0) | (hidden ? 2 : 0));
    r.locked = l->locked;
    r.key = BlendKeyOfMode(l->mode, l->TypeFolder());
    TSource& s = r.source;
    s.invert = l->mode == kModeInverse;
    s.ox = l->ofsx;
    s.oy = l->ofsy;
    auto place = [&](const NRECT& allocated, int w, int h) {
        NRECT a = allocated;
        if (a.w <= 0 || a.h <= 0) return;
        if (a.x + a.w > w) a.w = w - a.x;
        if (a.y + a.h > h) a.h = h - a.y;
        if (a.w <= 0 || a.h <= 0) return;
        s.rect = NRECT(a.x + s.ox, a.y + s.oy, a.w, a.h);
    };
    switch (l->type) {
        case kLayer32: {
            s.kind = TSource::k32;
            s.image32 = l->EffectTypeWc() ? &l->wcImage : &l->image32;
            place(s.image32->AllocatedRect(), s.image32->width, s.image32->height);
            break;
        }
        case kLayerText:
            s.kind = TSource::k32;
            s.image32 = &l->image32;
            s.ox += l->tofsx;
            s.oy += l->tofsy;
            place(l->image32.AllocatedRect(), l->image32.width, l->image32.height);
            break;
        case kLayerVector: {
            r.rendered = std::make_unique<CImageTile32>();
            if (r.rendered->Resize(doc_.width, doc_.height) &&
                const_cast<CDidudLayer*>(l)->RenderObjects(r.rendered.get(), nullptr)) {
                s.kind = TSource::k32;
                s.image32 = r.rendered.get();
                s.ox = s.oy = 0;
                place(NRECT(0, 0, doc_.width, doc_.height), doc_.width, doc_.height);
            }
            break;
        }
        case kLayer8:
            s.colour = LayerColour(l);
            if (l->halftoneType != 0 && !info_.ignoreHalftone) {
                s.kind = TSource::k1;
                s.image1 = &l->image1;
                place(l->image1.AllocatedRect(), l->image1.width, l->image1.height);
            } else {
                s.kind = TSource::k8;
                s.image8 = &l->image8;
                place(l->image8.AllocatedRect(), l->image8.width, l->image8.height);
            }
            break;
        case kLayer1:
            s.colour = LayerColour(l);
            s.kind = TSource::k1;
            s.image1 = &l->image1;
            place(l->image1.AllocatedRect(), l->image1.width, l->image1.height);
            break;
        default:
            break;
    }
    if (s.rect.w <= 0) s.kind = TSource::kNone;
    if (l->materials && l->materials->Exists() && !l->TypeFolder()) {
        const CImageTile32& m = l->materials->image;
        NRECT a = m.AllocatedRect();
        if (a.x + a.w > m.width) a.w = m.width - a.x;
        if (a.y + a.h > m.height) a.h = m.height - a.y;
        if (a.w > 0 && a.h > 0) {
            s.material = &m;
            if (s.kind == TSource::kNone) {
                // Materials on an empty layer: over transparent pixels.
                s.kind = TSource::kUniform;
                s.colour = Bpp32(0);
                s.rect = a;
            } else {
                const int x0 = std::min(s.rect.x, a.x), y0 = std::min(s.rect.y, a.y);
                const int x1 = std::max(s.rect.x + s.rect.w, a.x + a.w), y1 = std::max(s.rect.y + s.rect.h, a.y + a.h);
                s.rect = NRECT(x0, y0, x1 - x0, y1 - y0);
            }
        }
    }
    if (l->TypeFolder()) {
        r.section = l->folderOpen ? kSectionOpen : kSectionClosed;
        r.flags |= 0x18;
    }
    records_.push_back(std::move(r));
}

void CWriter::BuildRecords() {
    if (!doc_.checkerBG) {
        TRecord bg;
        // With the length spelled out: GCC 12 warns falsely (stringop-overread) on the plain assignment
        // once the standard headers come precompiled.
        bg.name.assign(u"BG", 2);
        bg.source.kind = TSource::kUniform;
        bg.source.colour = MakeBpp32(255, doc_.bgColor.R(), doc_.bgColor.G(), doc_.bgColor.B());
        bg.source.rect = NRECT(0, 0, doc_.width, doc_.height);
        records_.push_back(std::move(bg));
    }
    // first[i]: the folders whose contents start at slot i, outermost first.
    const int n = doc_.layers.count;
    std::vector<std::vector<int>> opens(static_cast<size_t>(n));
    for (int i = n - 1; i >= 0; --i) {
        if (!doc_.LayerAt(i)->TypeFolder()) continue;
        int first = -1, last = -1;
        if (!doc_.FolderRange(i, &first, &last)) first = i;
        opens[static_cast<size_t>(first)].push_back(i);
    }
    for (int i = 0; i < n; ++i) {
        for (size_t k = 0; k < opens[static_cast<size_t>(i)].size(); ++k) {
            TRecord d;
            d.name = u"</Layer group>";
            d.section = kSectionDivider;
            d.flags = 0x18;
            records_.push_back(std::move(d));
        }
        AddLayer(doc_.LayerAt(i));
    }
}

// Pascal name in Shift_JIS, cut at a character boundary to 255 bytes, padded to a multiple of 4.
void PutPascalName(std::vector<uint8_t>& b, const std::u16string& name) {
    std::string s = unicode_to_sjis(name);
    if (s.size() > 255) {
        size_t cut = 0;
        for (size_t i = 0; i < s.size();) {
            const uint8_t c = static_cast<uint8_t>(s[i]);
            const size_t step = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
            if (i + step > 255) break;
            i += step;
            cut = i;
        }
        s.resize(cut);
    }
    Put8(b, static_cast<uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    while ((s.size() + 1) % 4 != 0) {
        b.push_back(0);
        s.push_back('\0');
    }
}

void PutBlock(std::vector<uint8_t>& b, const char* key, const std::vector<uint8_t>& data) {
    PutBytes(b, "8BIM", 4);
    PutBytes(b, key, 4);
    const size_t padded = (data.size() + 3) / 4 * 4;
    Put32(b, static_cast<uint32_t>(padded));
    b.insert(b.end(), data.begin(), data.end());
    b.resize(b.size() + padded - data.size(), 0);
}

std::vector<uint8_t> CWriter::RecordBytes(const TRecord& r, size_t* lengthOffset) const {
    std::vector<uint8_t> b;
    const NRECT& q = r.source.rect;
    const bool empty = r.source.kind == TSource::kNone;
    Put32(b, static_cast<uint32_t>(empty ? 0 : q.y));
    Put32(b, static_cast<uint32_t>(empty ? 0 : q.x));
    Put32(b, static_cast<uint32_t>(empty ? 0 : q.y + q.h));
    Put32(b, static_cast<uint32_t>(empty ? 0 : q.x + q.w));
    Put16(b, static_cast<uint32_t>(channels_));
    *lengthOffset = b.size();
    for (int c = 0; c < channels_; ++c) {
        Put16(b, c == channels_ - 1 ? 0xFFFFu : static_cast<uint32_t>(c));
        if (psb_) Put64(b, 0);
        else Put32(b, 0);
    }
    PutBytes(b, "8BIM", 4);
    PutBytes(b, r.section == kSectionDivider ? "norm" : r.key, 4);
    Put8(b, r.opacity);
    Put8(b, r.clipping);
    Put8(b, r.flags);
    Put8(b, 0);
    const size_t extraAt = b.size();
    Put32(b, 0);
    Put32(b, 0);  // layer mask
    Put32(b, 0);  // blending ranges
    PutPascalName(b, r.name);
    std::vector<uint8_t> d;
    Put32(d, static_cast<uint32_t>(r.name.size()));
    for (char16_t u : r.name) Put16(d, u);
    PutBlock(b, "luni", d);
    if (r.section != kSectionOther) {
        d.clear();
        Put32(d, r.section);
        PutBytes(d, "8BIM", 4);
        PutBytes(d, r.section == kSectionDivider ? "norm" : r.key, 4);
        PutBlock(b, "lsct", d);
    }
    if (r.locked) {
        d.clear();
        Put32(d, 0x80000000u);
        PutBlock(b, "lspf", d);
    }
    if (r.layer) {
        d.clear();
        Put32(d, static_cast<uint32_t>(r.layer->id));
        PutBlock(b, "lyid", d);
    }
    Set32(b.data() + extraAt, static_cast<uint32_t>(b.size() - extraAt - 4));
    return b;
}

void CWriter::Convert(const TSource& s, const TBpp32* px, int n, std::vector<uint8_t>* planes) const {
    // The planes' pointers held apart from their vectors, so that the stores cannot be taken to change them.
    uint8_t* __restrict p0 = planes[0].data();
    uint8_t* __restrict p1 = planes[1].data();
    if (grey_) {
        for (int i = 0; i < n; ++i) {
            p0[i] = static_cast<uint8_t>(ARGB2Y(px[i]));
            p1[i] = static_cast<uint8_t>(px[i].A());
        }
        return;
    }
    uint8_t* __restrict p2 = planes[2].data();
    uint8_t* __restrict p3 = planes[3].data();
    const uint32_t inv = s.invert ? 0x00FFFFFFu : 0;
    for (int i = 0; i < n; ++i) {
        const uint32_t c = px[i].c ^ inv;
        p0[i] = static_cast<uint8_t>(c >> 16);
        p1[i] = static_cast<uint8_t>(c >> 8);
        p2[i] = static_cast<uint8_t>(c);
        p3[i] = static_cast<uint8_t>(c >> 24);
    }
}

bool CWriter::Rows(const TSource& s, int row, int seg, int n, std::vector<uint8_t>* planes, std::vector<TBpp32>& px,
                   std::vector<uint8_t>& bytes) const {
    const int x = s.rect.x + seg - s.ox, y = s.rect.y + row - s.oy;
    px.resize(static_cast<size_t>(n));
    const uint32_t rgb = s.colour.c & 0xFFFFFFu;
    if (s.material) {
        // The layer's pixels in its colour (the rectangle may reach past its image: 0 there), then the
        // materials over them as the compositor draws them.
        switch (s.kind) {
            case TSource::k32: ReadRow(*s.image32, x, y, n, px.data()); break;
            case TSource::k8:
            case TSource::k1:
                PsdWriterMaskRow(s, x, y, n, bytes, px.data());
                break;
            default:
                for (int i = 0; i < n; ++i) px[i] = s.colour;
                break;
        }
        std::vector<TBpp32> over(static_cast<size_t>(n));
        ReadRow(*s.material, s.rect.x + seg, s.rect.y + row, n, over.data());
        CBltInfo<TBpp32> blend;
        blend.operation = kBltNormalDA;
        Blt(&blend, over.data(), 0, px.data(), 0, n);
        Convert(s, px.data(), n, planes);
        return false;
    }
    const int col = x >> 7, cell = y >> 7;
    bool uniform = false;
    TBpp32 one{};
    switch (s.kind) {
        case TSource::k32:
            if ((uniform = s.image32->Tile(col, cell) == nullptr)) one = s.image32->FillValue(col, cell);
            else ReadRow(*s.image32, x, y, n, px.data());
            break;
        case TSource::k8:
            if ((uniform = s.image8->Tile(col, cell) == nullptr)) {
                one = Bpp32(uint32_t{s.image8->FillValue(col, cell).c} << 24 | rgb);
                break;
            }
            [[fallthrough]];
        case TSource::k1: {
            if (s.kind == TSource::k1 && (uniform = s.image1->Tile(col, cell) == nullptr)) {
                one = Bpp32((s.image1->FillValue(col, cell).c & 1 ? 0xFF000000u : 0u) | rgb);
                break;
            }
            PsdWriterMaskRow(s, x, y, n, bytes, px.data());
            break;
        }
        case TSource::kUniform:
            uniform = true;
            one = s.colour;
            break;
        case TSource::kNone:
            return false;
    }
    if (uniform) px[0] = one;
    Convert(s, px.data(), uniform ? 1 : n, planes);
    return uniform;
}

// Packs every row of every channel in bands on the worker pool; each band's bytes land in its own buffer
// and are written in row order, so the output is the same for any number of workers.
void CWriter::PackChannels(const std::vector<const TSource*>& sources) {
    const int nc = channels_;
    if (packs_.size() < sources.size()) packs_.resize(sources.size());
    std::vector<int> first(sources.size() + 1, 0);  // the slots' first bands in the operation
    for (size_t k = 0; k < sources.size(); ++k) {
        const TSource& s = *sources[k];
        TPacked& pack = packs_[k];
        pack.bands = s.kind == TSource::kNone ? 0 : (s.rect.h + kBandRows - 1) / kBandRows;
        if (pack.bytes.size() < static_cast<size_t>(pack.bands * nc)) {
            pack.bytes.resize(static_cast<size_t>(pack.bands * nc));
            pack.rowSizes.resize(static_cast<size_t>(pack.bands * nc));
        }
        first[k + 1] = first[k] + pack.bands;
    }
    RunBands(first.back(), [&](int index, int) {
        size_t slot = 0;
        while (index >= first[slot + 1]) ++slot;
        const int band = index - first[slot];
        const TSource& s = *sources[slot];
        TPacked& pack = packs_[slot];
        const int w = s.rect.w, h = s.rect.h;
        std::vector<uint8_t> planes[4];
        for (auto& p : planes) p.resize(static_cast<size_t>(w));
        std::vector<TBpp32> px;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> packed(PackBitsBound(static_cast<size_t>(w)));
        for (int c = 0; c < nc; ++c) {
            pack.bytes[static_cast<size_t>(band * nc + c)].clear();
            pack.rowSizes[static_cast<size_t>(band * nc + c)].clear();
        }
        const int end = std::min(h, (band + 1) * kBandRows);
        // Rows are packed a cell (128 pixels) at a time, so that an absent cell costs one packet per
        // channel instead of a pass over its bytes. The rectangle starts at a cell edge of its image.
        const int x0 = s.rect.x - s.ox;
        for (int row = band * kBandRows; row < end; ++row) {
            uint32_t rowBytes[4] = {0, 0, 0, 0};
            for (int seg = 0, n = 0; seg < w; seg += n) {
                n = std::min(w - seg, 128 - ((x0 + seg) & 127));
                const bool uniform = Rows(s, row, seg, n, planes, px, bytes);
                for (int c = 0; c < nc; ++c) {
                    auto& d = pack.bytes[static_cast<size_t>(band * nc + c)];
                    const uint8_t* p = planes[c].data();
                    if (uniform && info_.compress) {
                        const uint8_t packet[3] = {static_cast<uint8_t>(n >= 2 ? 257 - n : 0), p[0]};
                        d.insert(d.end(), packet, packet + 2);
                        rowBytes[c] += 2;
                    } else if (uniform) {
                        d.insert(d.end(), static_cast<size_t>(n), p[0]);
                    } else if (info_.compress) {
                        const size_t k = PackBitsEncode(p, static_cast<size_t>(n), packed.data());
                        d.insert(d.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(k));
                        rowBytes[c] += static_cast<uint32_t>(k);
                    } else {
                        d.insert(d.end(), p, p + n);
                    }
                }
            }
            if (info_.compress)
                for (int c = 0; c < nc; ++c) pack.rowSizes[static_cast<size_t>(band * nc + c)].push_back(rowBytes[c]);
        }
    });
}

uint64_t CWriter::PackedBytes(int k, int c) const {
    const TPacked& pack = packs_[static_cast<size_t>(k)];
    uint64_t n = 2;
    for (int b = 0; b < pack.bands; ++b) {
        n += pack.bytes[static_cast<size_t>(b * channels_ + c)].size();
        if (info_.compress) n += pack.rowSizes[static_cast<size_t>(b * channels_ + c)].size() * (psb_ ? 4 : 2);
    }
    return n;
}

bool CWriter::PutRowSizes(int k, int c) {
    if (!info_.compress) return ok_;
    const TPacked& pack = packs_[static_cast<size_t>(k)];
    std::vector<uint8_t> b;
    for (int band = 0; band < pack.bands; ++band)
        for (uint32_t n : pack.rowSizes[static_cast<size_t>(band * channels_ + c)]) psb_ ? Put32(b, n) : Put16(b, n);
    return Put(b);
}

bool CWriter::PutPacked(int k, int c) {
    const TPacked& pack = packs_[static_cast<size_t>(k)];
    for (int band = 0; band < pack.bands; ++band) Put(pack.bytes[static_cast<size_t>(band * channels_ + c)]);
    return ok_;
}

bool CWriter::PatchLength(uint64_t at, uint64_t value, bool wide) {
    std::vector<uint8_t> b;
    if (wide) Put64(b, value);
    else Put32(b, static_cast<uint32_t>(value));
    const off_t back = ftello(f_);
    if (fseeko(f_, static_cast<off_t>(at), SEEK_SET) != 0) return ok_ = false;
    Put(b);
    if (fseeko(f_, back, SEEK_SET) != 0) ok_ = false;
    return ok_;
}

bool CWriter::Write(FILE* f, const CImage32* thumbnail, JpegEncoder encoder, TProgressCallback callback) {
    f_ = f;
    psb_ = doc_.width > kPsdMaxSide || doc_.height > kPsdMaxSide;
    grey_ = Grey();
    channels_ = grey_ ? 2 : 4;
    std::vector<uint8_t> b;
    // Header.
    PutBytes(b, "8BPS", 4);
    Put16(b, psb_ ? 2 : 1);
    b.resize(b.size() + 6, 0);
    Put16(b, grey_ ? 1 : 3);
    Put32(b, static_cast<uint32_t>(doc_.height));
    Put32(b, static_cast<uint32_t>(doc_.width));
    Put16(b, 8);
    Put16(b, grey_ ? 1 : 3);
    Put32(b, 0);  // colour mode data
    // Image resources.
    std::vector<uint8_t> res;
    auto resource = [&res](uint32_t id, const std::vector<uint8_t>& data) {
        PutBytes(res, "8BIM", 4);
        Put16(res, id);
        Put16(res, 0);  // empty name
        Put32(res, static_cast<uint32_t>(data.size()));
        res.insert(res.end(), data.begin(), data.end());
        if (data.size() % 2) res.push_back(0);
    };
    std::vector<uint8_t> d;
    const uint32_t fixed = static_cast<uint32_t>(doc_.dpi) << 16;
    for (int k = 0; k < 2; ++k) {
        Put32(d, fixed);
        Put16(d, 1);
        Put16(d, 1);
    }
    resource(1005, d);
    if (thumbnail && encoder) {
        unsigned char* jpeg = nullptr;
        int length = 0;
        if (encoder(*thumbnail, &jpeg, &length) && jpeg && length > 0) {
            d.clear();
            const uint32_t tw = static_cast<uint32_t>(thumbnail->width), th = static_cast<uint32_t>(thumbnail->height);
            const uint32_t widthBytes = (tw * 24 + 31) / 32 * 4;
            Put32(d, 1);
            Put32(d, tw);
            Put32(d, th);
            Put32(d, widthBytes);
            Put32(d, widthBytes * th);
            Put32(d, static_cast<uint32_t>(length));
            Put16(d, 24);
            Put16(d, 1);
            d.insert(d.end(), jpeg, jpeg + length);
            resource(1036, d);
        }
        std::free(jpeg);
    }
    Put32(b, static_cast<uint32_t>(res.size()));
    b.insert(b.end(), res.begin(), res.end());
    if (!Put(b)) return false;

    // Layer and mask information.
    BuildRecords();
    const uint64_t sectionAt = Tell();
    b.clear();
    if (psb_) Put64(b, 0), Put64(b, 0);
    else Put32(b, 0), Put32(b, 0);
    Put16(b, static_cast<uint32_t>(records_.size()));
    Put(b);
    for (TRecord& r : records_) {
        size_t offset = 0;
        const std::vector<uint8_t> rec = RecordBytes(r, &offset);
        r.lengthAt = Tell() + offset;
        if (!Put(rec)) return false;
    }
    const int total = static_cast<int>(records_.size()) + 1;
    // Records packed a few at a time (the packed bytes of eight layers at most are held at once).
    constexpr size_t kRecordsPerPacking = 8;
    for (size_t g = 0; g < records_.size() && ok_; g += kRecordsPerPacking) {
        const size_t count = std::min(kRecordsPerPacking, records_.size() - g);
        std::vector<const TSource*> sources;
        for (size_t k = 0; k < count; ++k) sources.push_back(&records_[g + k].source);
        PackChannels(sources);
        for (size_t k = 0; k < count && ok_; ++k) {
            TRecord& r = records_[g + k];
            const int slot = static_cast<int>(k);
            const bool pixels = packs_[k].bands > 0;
            for (int c = 0; c < channels_; ++c) {
                std::vector<uint8_t> head;
                Put16(head, pixels && info_.compress ? 1 : 0);
                Put(head);
                if (pixels) {
                    PutRowSizes(slot, c);
                    PutPacked(slot, c);
                }
                PatchLength(r.lengthAt + static_cast<uint64_t>(c) * (psb_ ? 10 : 6) + 2, PackedBytes(slot, c), psb_);
            }
            r.rendered.reset();
            CallbackStep(callback, static_cast<int>(g + k), total);
        }
    }
    if (!ok_) return false;
    const int lenBytes = psb_ ? 8 : 4;
    uint64_t infoLength = Tell() - sectionAt - 2 * static_cast<uint64_t>(lenBytes);
    b.assign(static_cast<size_t>((4 - infoLength % 4) % 4), 0);
    Put(b);
    infoLength += b.size();
    b.clear();
    Put32(b, 0);  // global layer mask
    Put(b);
    PatchLength(sectionAt + static_cast<uint64_t>(lenBytes), infoLength, psb_);
    PatchLength(sectionAt, Tell() - sectionAt - static_cast<uint64_t>(lenBytes), psb_);

    // Merged image: the composite over the paper (white when transparent), drafts left out.
    {
        CImageTile32 merged;
        if (!merged.Resize(doc_.width, doc_.height)) return false;
        merged.TileAllocPosRect(0, 0, doc_.width, doc_.height);
        CRasterizeOption opt;
        opt.bgColor = doc_.checkerBG ? Bpp32(0xFFFFFFFFu) : MakeBpp32(255, doc_.bgColor.R(), doc_.bgColor.G(), doc_.bgColor.B());
        opt.forceBlackWhite = info_.forceBlackWhite;
        opt.ignoreHalftone = info_.ignoreHalftone;
        RasterizeFast(&merged, nullptr, &doc_, &opt, nullptr);
        TSource s;
        s.kind = TSource::k32;
        s.image32 = &merged;
        s.rect = NRECT(0, 0, doc_.width, doc_.height);
        PackChannels({&s});
        const int colour = grey_ ? 1 : 3;
        b.clear();
        Put16(b, info_.compress ? 1 : 0);
        Put(b);
        for (int c = 0; c < colour; ++c) PutRowSizes(0, c);
        for (int c = 0; c < colour; ++c) PutPacked(0, c);
    }
    CallbackStep(callback, total, total);
    return ok_;
}

}  // namespace

bool SavePSD(const std::u16string& path, CDidudEngine* engine, const CSavePSDInfo& info, const CImage32* thumbnail,
             JpegEncoder encoder, TProgressCallback callback) {
    if (engine == nullptr) return false;
    CSaveFile save(path);
    std::string native;
    if (!NativePath(save.TempPath(), native)) return save.Commit(false);
    bool ok = false;
    FILE* f = std::fopen(native.c_str(), "wb");
    if (f == nullptr) return save.Commit(false);
    try {
        CWriter writer(*engine, info);
        ok = writer.Write(f, thumbnail, encoder, callback);
    } catch (...) {
        ok = false;
    }
    if (std::fflush(f) != 0) ok = false;
    if (std::fclose(f) != 0) ok = false;
    return save.Commit(ok);
}

}  // namespace vuvo
