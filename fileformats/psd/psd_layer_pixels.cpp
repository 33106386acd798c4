#include "fileformats/psd/psd_layer_pixels.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "engine/layer/layer.h"
#include "fileformats/psd/psd_format.h"
#include "platform/threads.h"

namespace vuvo::psd {

namespace {

constexpr int kSide = 128;  // tile side: a band is one row of tiles

// Channel planes to pixels for one layer, a span at a time.
struct TConvert {
    const TPsdFile* f = nullptr;
    bool invert = false;

    void Span(const uint8_t* const p[5], int fx, int n, TBpp32* out) const {
        const uint8_t *c0 = p[0] + fx, *c1 = p[1] + fx, *c2 = p[2] + fx, *c3 = p[3] + fx, *a = p[4] + fx;
        const uint32_t flip = invert ? 255 : 0;  // 255 - v for a byte
        const int mode = f->mode;
        if (mode == 3) {
            for (int k = 0; k < n; ++k)
                out[k].c = (uint32_t{a[k]} << 24) | ((c0[k] ^ flip) << 16) | ((c1[k] ^ flip) << 8) | (c2[k] ^ flip);
        } else if (mode != 4 && !(mode == 2 && f->paletteLength >= 768)) {
            for (int k = 0; k < n; ++k) out[k].c = (uint32_t{a[k]} << 24) | ((c0[k] ^ flip) * 0x010101u);
        } else {
            for (int k = 0; k < n; ++k) {
                uint8_t c[4] = {c0[k], c1[k], c2[k], c3[k]};
                if (invert)
                    for (uint8_t& v : c) v = static_cast<uint8_t>(255 - v);
                out[k] = Colour(*f, c, a[k]);
            }
        }
    }
    // Density: the grey's darkness under its transparency.
    void Span(const uint8_t* const p[5], int fx, int n, TBpp8* out) const {
        const uint8_t *g = p[0] + fx, *a = p[4] + fx;
        for (int k = 0; k < n; ++k) out[k].c = static_cast<uint8_t>((255 - g[k]) * a[k] / 255);
    }
};

// One record's geometry and channels, shared by the steps that read it.
struct TLayerPlan {
    const TPsdFile* f = nullptr;
    const TLayerRecord* r = nullptr;
    const std::vector<CChannelRows>* rows = nullptr;
    int slot[5] = {-1, -1, -1, -1, -1};
    TConvert convert;
    int bps = 1, w = 0;
    int dx = 0, oy = 0;  // layer column of the record's first pixel; the layer's vertical offset
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // the rectangle inside the layer image
    int tilesX = 0, firstBand = 0, bands = 0, cx0 = 0, cx1 = 0;
    std::vector<uint8_t> zeros, opaque;  // planes of the channels the record lacks
    // The user mask, when the record has one in use: its rows (of its own rectangle), its value outside
    // the rectangle, and whether it is inverted.
    const CChannelRows* mask = nullptr;
    uint8_t maskDefault = 255;
    bool maskInvert = false;

    int FileRow(int ly) const { return ly + oy - r->top; }
    // The transparency of record pixels pa .. pb - 1 of row ly times the mask (inside its rectangle, else
    // its default value); raw holds a mask row.
    void ApplyMask(int ly, int pa, int pb, uint8_t* alpha, std::vector<uint8_t>& raw) const {
        const int cy = ly + oy;
        const int mw = r->MaskWidth();
        const bool rowInside = cy >= r->maskTop && cy < r->maskBottom;
        const int ia = rowInside ? std::clamp(r->maskLeft - r->left, pa, pb) : pb;
        const int ib = rowInside ? std::clamp(r->maskRight - r->left, pa, pb) : pb;
        auto scale = [](uint8_t& a, uint32_t m) { a = static_cast<uint8_t>((a * m + 127) / 255); };
        const uint32_t outside = maskInvert ? 255u - maskDefault : maskDefault;
        if (outside != 255) {
            for (int x = pa; x < ia; ++x) scale(alpha[x], outside);
            for (int x = ib; x < pb; ++x) scale(alpha[x], outside);
        }
        if (ia >= ib) return;
        // Mask columns of record pixels ia .. ib - 1.
        const int ma = ia + r->left - r->maskLeft, mb = ib + r->left - r->maskLeft;
        raw.resize(static_cast<size_t>(mw) * static_cast<size_t>(bps));
        mask->RowRange(cy - r->maskTop, raw.data(), ma * bps, mb * bps);
        for (int x = ia; x < ib; ++x) {
            const uint32_t m = raw[static_cast<size_t>(x + r->left - r->maskLeft) * static_cast<size_t>(bps)];
            scale(alpha[x], maskInvert ? 255 - m : m);
        }
    }
    // The transparency plane of a row, when the record has none of its own but a mask.
    void MaskedOpaque(int ly, int pa, int pb, uint8_t* alpha, std::vector<uint8_t>& raw) const {
        std::fill(alpha + pa, alpha + pb, uint8_t{255});
        ApplyMask(ly, pa, pb, alpha, raw);
    }
    const CChannelRows& Channel(int s) const { return (*rows)[static_cast<size_t>(slot[s])]; }
    // Pixels pa .. pb - 1 of row ly of channel slot s into the same places of plane (w bytes: the high
    // byte of each sample); raw holds w * bps.
    void Plane(int s, int ly, int pa, int pb, uint8_t* plane, uint8_t* raw) const {
        const CChannelRows& ch = Channel(s);
        if (bps == 1) {
            ch.RowRange(FileRow(ly), plane, pa, pb);
            return;
        }
        ch.RowRange(FileRow(ly), raw, pa * bps, pb * bps);
        for (int x = pa; x < pb; ++x) plane[x] = raw[static_cast<size_t>(x) * static_cast<size_t>(bps)];
    }
    // Calls cells(lo, hi) with the layer columns [lo, hi] inside the rectangle where channel slot s of
    // row ly may hold something.
    template <class Cells>
    void NonZero(int s, int ly, Cells cells) const {
        Channel(s).NonZero(FileRow(ly), [&](size_t begin, size_t end) {
            const int lo = std::max(x0, static_cast<int>(begin / static_cast<size_t>(bps)) + dx);
            const int hi = std::min(x1 - 1, static_cast<int>((end - 1) / static_cast<size_t>(bps)) + dx);
            if (lo <= hi) cells(lo, hi);
        });
    }
    // Marks the cells of tile row cy that the channel slots `which` may fill; all cells of the rectangle
    // when `all`.
    void Mark(int cy, bool all, const bool which[5], uint8_t* mark) const {
        if (all) {
            std::fill(mark + cx0, mark + cx1 + 1, uint8_t{1});
            return;
        }
        int left = cx1 - cx0 + 1;  // cells not yet marked
        auto cells = [&](int lo, int hi) {
            for (int c = lo >> 7; c <= hi >> 7; ++c)
                if (!mark[c]) {
                    mark[c] = 1;
                    --left;
                }
        };
        const int ya = std::max(y0, cy * kSide), yb = std::min(y1, (cy + 1) * kSide);
        for (int ly = ya; ly < yb && left > 0; ++ly)
            for (int s = 0; s < 5; ++s)
                if (which[s] && slot[s] >= 0) NonZero(s, ly, cells);
    }
};

// What a band's pixels say about the layer's kind: the colours of its visible pixels (more than one
// rules out a single-colour layer) and whether they are all opaque.
struct TBandLook {
    bool have = false, mixed = false, opaque = true;
    uint32_t rgb = 0;
};

void LookAtBand(const TLayerPlan& plan, int cy, std::atomic<bool>& mixed, TBandLook& look) {
    const int w = plan.w;
    std::vector<uint8_t> raw(plan.bps > 1 ? static_cast<size_t>(w) * static_cast<size_t>(plan.bps) : 0);
    std::vector<uint8_t> planes[5];
    const uint8_t* p[5];
    for (int s = 0; s < 5; ++s) {
        if (plan.slot[s] >= 0 || (s == 4 && plan.mask)) {
            planes[s].resize(static_cast<size_t>(w));
            p[s] = planes[s].data();
        } else {
            p[s] = s == 4 ? plan.opaque.data() : plan.zeros.data();
        }
    }
    std::vector<uint8_t> maskRaw;
    std::vector<std::pair<int, int>> spans;
    TBpp32 px[kSide];
    const int ya = std::max(plan.y0, cy * kSide), yb = std::min(plan.y1, (cy + 1) * kSide);
    for (int ly = ya; ly < yb; ++ly) {
        if (mixed.load(std::memory_order_relaxed)) return;
        // Only where the transparency is not 0.
        spans.clear();
        if (plan.slot[4] >= 0)
            plan.NonZero(4, ly, [&](int lo, int hi) { spans.emplace_back(lo, hi + 1); });
        else
            spans.emplace_back(plan.x0, plan.x1);
        if (spans.empty()) continue;
        int pa = plan.x1, pb = plan.x0;
        for (const auto& [lo, hi] : spans) pa = std::min(pa, lo), pb = std::max(pb, hi);
        for (int s = 0; s < 5; ++s)
            if (plan.slot[s] >= 0) plan.Plane(s, ly, pa - plan.dx, pb - plan.dx, planes[s].data(), raw.data());
        if (plan.mask && plan.slot[4] >= 0) plan.ApplyMask(ly, pa - plan.dx, pb - plan.dx, planes[4].data(), maskRaw);
        if (plan.mask && plan.slot[4] < 0) plan.MaskedOpaque(ly, pa - plan.dx, pb - plan.dx, planes[4].data(), maskRaw);
        for (const auto& [lo, hi] : spans)
            for (int x = lo; x < hi; x += kSide) {
                const int n = std::min(kSide, hi - x);
                plan.convert.Span(p, x - plan.dx, n, px);
                for (int k = 0; k < n; ++k) {
                    const uint32_t a = px[k].c >> 24;
                    if (a == 0) continue;
                    if (a != 255) look.opaque = false;
                    const uint32_t rgb = px[k].c & 0xFFFFFFu;
                    if (!look.have) {
                        look.have = true;
                        look.rgb = rgb;
                    } else if (rgb != look.rgb) {
                        look.mixed = true;
                        mixed.store(true, std::memory_order_relaxed);
                        return;
                    }
                }
            }
    }
}

// Writes the marked cells' tiles of one kind: the calling thread gives the cells tiles, unfilled, so that
// workers never allocate; the workers unpack each row once and write whole tile rows (Make fills the
// rectangle's part of a row, the rest is 0), noting tiles of one value, which then become fill values.
// Make answers the row's bytes: kRowBytes of them, in pixels of kUnitBytes.
template <int kUnitBytes, int kRowBytes, class TImage, class Make>
void WriteTiles(const TLayerPlan& plan, const std::vector<uint8_t>& used, const bool needs[5], TImage& image,
                Make make) {
    const int tilesX = plan.tilesX;
    const size_t cells = used.size();
    std::vector<decltype(image.Tile(0, 0))> tiles(cells, nullptr);
    for (size_t i = 0; i < cells; ++i)
        if (used[i])
            tiles[i] = image.TileAllocUnfilled(static_cast<int>(i % static_cast<size_t>(tilesX)),
                                               static_cast<int>(i / static_cast<size_t>(tilesX)));
    std::vector<uint8_t> uniform(cells, 0);
    const int w = plan.w;
    RunBands(plan.bands, [&](int band, int) {
        const int cy = plan.firstBand + band;
        const size_t rowCell = static_cast<size_t>(cy) * static_cast<size_t>(tilesX);
        std::vector<int> columns;
        for (int c = plan.cx0; c <= plan.cx1; ++c)
            if (tiles[rowCell + static_cast<size_t>(c)]) columns.push_back(c);
        if (columns.empty()) return;
        // The record's pixels that the band's tiles take.
        const int pa = std::max(plan.x0, columns.front() * kSide) - plan.dx;
        const int pb = std::min(plan.x1, (columns.back() + 1) * kSide) - plan.dx;
        std::vector<uint8_t> raw(plan.bps > 1 ? static_cast<size_t>(w) * static_cast<size_t>(plan.bps) : 0);
        std::vector<uint8_t> planes[5];
        const uint8_t* p[5];
        for (int s = 0; s < 5; ++s) {
            if ((plan.slot[s] >= 0 || (s == 4 && plan.mask)) && needs[s]) {
                planes[s].resize(static_cast<size_t>(w));
                p[s] = planes[s].data();
            } else {
                p[s] = s == 4 ? plan.opaque.data() : plan.zeros.data();
            }
        }
        std::vector<uint8_t> maskRaw;
        // Each tile's first pixel repeated over a row: a tile of one value has only such rows.
        std::vector<uint8_t> first(columns.size() * kRowBytes);
        std::vector<uint8_t> same(columns.size(), 1);
        for (int ty = 0; ty < kSide; ++ty) {
            const int ly = cy * kSide + ty;
            const bool inside = ly >= plan.y0 && ly < plan.y1;
            if (inside) {
                for (int s = 0; s < 5; ++s)
                    if (plan.slot[s] >= 0 && needs[s]) plan.Plane(s, ly, pa, pb, planes[s].data(), raw.data());
                if (plan.mask && needs[4]) {
                    if (plan.slot[4] >= 0) plan.ApplyMask(ly, pa, pb, planes[4].data(), maskRaw);
                    else plan.MaskedOpaque(ly, pa, pb, planes[4].data(), maskRaw);
                }
            }
            for (size_t i = 0; i < columns.size(); ++i) {
                const int c = columns[i];
                const int ca = c * kSide;
                const int lo = inside ? std::max(plan.x0, ca) : ca, hi = inside ? std::min(plan.x1, ca + kSide) : ca;
                const uint8_t* d = make(tiles[rowCell + static_cast<size_t>(c)], ty, p, ca, lo, hi);
                uint8_t* ref = first.data() + i * kRowBytes;
                if (ty == 0)
                    for (int k = 0; k < kRowBytes; k += kUnitBytes) std::memcpy(ref + k, d, kUnitBytes);
                if (same[i]) same[i] = std::memcmp(d, ref, kRowBytes) == 0;
            }
        }
        for (size_t i = 0; i < columns.size(); ++i) uniform[rowCell + static_cast<size_t>(columns[i])] = same[i];
    });
    // Tiles of one value become fill values, as a whole-image Optimize would make them.
    for (size_t i = 0; i < cells; ++i)
        if (uniform[i])
            image.Optimize(static_cast<int>(i % static_cast<size_t>(tilesX)), static_cast<int>(i / static_cast<size_t>(tilesX)));
}

}  // namespace

namespace {

bool ReadPlanes(const TPsdFile& f, const TLayerRecord& r, std::vector<CChannelRows>& rows, bool prepared,
                CDidudLayer* layer, bool whiteToTransparent, bool reduce, TLayerRefresh* refresh,
                std::u16string* error);

}  // namespace

bool ReadLayerPixels(const TPsdFile& f, const TLayerRecord& r, CDidudLayer* layer, bool whiteToTransparent,
                     bool reduce, TLayerRefresh* refresh, std::u16string* error) {
    std::vector<CChannelRows> rows(r.channels.size());
    return ReadPlanes(f, r, rows, false, layer, whiteToTransparent, reduce, refresh, error);
}

bool ReadMergedPixels(const TPsdFile& f, std::vector<CChannelRows>& planes, bool alpha, CDidudLayer* layer,
                      bool whiteToTransparent, bool reduce, TLayerRefresh* refresh, std::u16string* error) {
    // The merged image as the record of a layer over the canvas: planes 0 .. nc - 1, then the transparency.
    TLayerRecord r;
    r.top = r.left = 0;
    r.bottom = f.height;
    r.right = f.width;
    const int nc = ColourChannels(f.mode);
    if (static_cast<int>(planes.size()) < nc + (alpha ? 1 : 0)) {
        if (error) *error = u"The merged image lacks colour channels.";
        return false;
    }
    planes.resize(static_cast<size_t>(nc + (alpha ? 1 : 0)));
    for (int k = 0; k < nc; ++k) r.channels.push_back({static_cast<int16_t>(k), 0, 0});
    if (alpha) r.channels.push_back({-1, 0, 0});
    return ReadPlanes(f, r, planes, true, layer, whiteToTransparent, reduce, refresh, error);
}

namespace {

bool ReadPlanes(const TPsdFile& f, const TLayerRecord& r, std::vector<CChannelRows>& rows, bool prepared,
                CDidudLayer* layer, bool whiteToTransparent, bool reduce, TLayerRefresh* refresh,
                std::u16string* error) {
    if (refresh) *refresh = TLayerRefresh::kTryReduce;
    TLayerPlan plan;
    plan.f = &f;
    plan.r = &r;
    const int bps = f.depth / 8;
    const int w = r.Width(), h = r.Height();
    const int nc = ColourChannels(f.mode);
    // Channels of interest: colour 0 .. nc - 1 and transparency.
    for (size_t i = 0; i < r.channels.size(); ++i) {
        const int id = r.channels[i].id;
        if (id == -2 && bps >= 1 && r.hasMask && (r.maskFlags & 2) == 0 && r.MaskWidth() > 0 && r.MaskHeight() > 0) {
            // The user mask's rows span its own rectangle.
            if (!prepared && !rows[i].Prepare(f, r.channels[i], r.MaskWidth() * bps, r.MaskHeight(), error)) return false;
            plan.mask = &rows[i];
            plan.maskDefault = r.maskDefault;
            plan.maskInvert = (r.maskFlags & 4) != 0;
            continue;
        }
        const int s = id == -1 ? 4 : (id >= 0 && id < nc ? id : -2);
        if (s == -2) continue;
        if (!prepared && !rows[i].Prepare(f, r.channels[i], w * bps, h, error)) return false;
        plan.slot[s] = static_cast<int>(i);
    }
    // A record without a channel we read has no pixels of ours (and must not cost a tile grid's memory).
    const bool anyPixels = std::any_of(std::begin(plan.slot), std::end(plan.slot), [](int k) { return k >= 0; });
    // Bitmap-mode samples are bits, which no layer of ours is read from.
    if (anyPixels && bps < 1) {
        if (error) *error = u"Layers of a bitmap-mode file are not supported.";
        return false;
    }
    // The layer covers the canvas and its rectangle, at an offset that is a non-positive multiple of 128.
    const int ox = r.left < 0 ? -((-r.left + 127) / 128 * 128) : 0;
    const int oy = r.top < 0 ? -((-r.top + 127) / 128 * 128) : 0;
    const int lw = std::min(kMaxSide, std::max(f.width, r.right) - ox);
    const int lh = std::min(kMaxSide, std::max(f.height, r.bottom) - oy);
    layer->Initialize(lw, lh);
    layer->ofsx = ox;
    layer->ofsy = oy;
    const bool density = f.mode != 3 && f.mode != 4 && f.mode != 2 && whiteToTransparent;
    layer->type = density ? kLayer8 : kLayer32;
    layer->color = Bpp32(0xFF000000u);
    // The part of the rectangle inside the layer image.
    const int x0 = std::max(0, r.left - ox), x1 = std::min(lw, r.right - ox);
    const int y0 = std::max(0, r.top - oy), y1 = std::min(lh, r.bottom - oy);
    const bool empty = x1 <= x0 || y1 <= y0 || w == 0 || h == 0 || !anyPixels;
    // A colour layer of one colour becomes a 1- or 8-bit layer: decided from the channels, so that its pixels
    // go straight into tiles of that kind.
    const bool look = reduce && !density;
    if (empty) {
        if (look) {
            // No visible pixel: a 1-bit layer, as LayerTypeOptimize would make it.
            layer->type = kLayer1;
            layer->image1.Resize(lw, lh);
            layer->mipmap1.Resize();
            if (refresh) *refresh = TLayerRefresh::kReduced;
        }
        return true;
    }
    plan.rows = &rows;
    plan.convert.f = &f;
    plan.convert.invert = ModeOfBlendKey(r.key, false) == kModeInverse;
    plan.bps = bps;
    plan.w = w;
    plan.dx = r.left - ox;
    plan.oy = oy;
    plan.x0 = x0, plan.x1 = x1, plan.y0 = y0, plan.y1 = y1;
    plan.tilesX = density ? layer->image8.TilesX() : layer->image32.TilesX();
    const int tilesY = density ? layer->image8.TilesY() : layer->image32.TilesY();
    plan.firstBand = y0 / kSide;
    plan.bands = (y1 - 1) / kSide - plan.firstBand + 1;
    plan.cx0 = x0 / kSide;
    plan.cx1 = (x1 - 1) / kSide;
    plan.zeros.assign(static_cast<size_t>(w), 0);
    plan.opaque.assign(static_cast<size_t>(w), 255);
    const size_t cells = static_cast<size_t>(plan.tilesX) * static_cast<size_t>(tilesY);

    // Whether a pixel whose channels all read 0 is 0: then cells with nothing in their channels stay absent.
    bool zeroIsEmpty = false;
    {
        const uint8_t* p[5];
        for (int s = 0; s < 5; ++s) p[s] = plan.slot[s] < 0 && s == 4 ? plan.opaque.data() : plan.zeros.data();
        if (density) {
            TBpp8 v{};
            plan.convert.Span(p, 0, 1, &v);
            zeroIsEmpty = v.c == 0;
        } else {
            TBpp32 v{};
            plan.convert.Span(p, 0, 1, &v);
            zeroIsEmpty = v.c == 0;
        }
    }

    // The cells that may hold something (for a reduced kind: where the transparency is not 0), and what the
    // visible pixels say about the kind; walking packed rows without unpacking them.
    std::vector<uint8_t> used(cells, 0), usedAlpha(look ? cells : 0, 0);
    std::vector<TBandLook> looks(look ? static_cast<size_t>(plan.bands) : 0);
    std::atomic<bool> mixed{false};
    const bool all[5] = {true, true, true, true, true}, alphaOnly[5] = {false, false, false, false, true};
    RunBands(plan.bands, [&](int band, int) {
        const int cy = plan.firstBand + band;
        const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(plan.tilesX);
        plan.Mark(cy, !zeroIsEmpty, all, used.data() + row);
        if (!look) return;
        plan.Mark(cy, plan.slot[4] < 0, alphaOnly, usedAlpha.data() + row);
        LookAtBand(plan, cy, mixed, looks[static_cast<size_t>(band)]);
    });

    int kind = density ? kLayer8 : kLayer32;
    if (look && !mixed.load()) {
        bool have = false, single = true, opaque = true;
        uint32_t rgb = 0;
        for (const TBandLook& b : looks) {
            if (!b.have) continue;
            if (have && b.rgb != rgb) {
                single = false;
                break;
            }
            have = true;
            rgb = b.rgb;
            opaque = opaque && b.opaque;
        }
        if (single) {
            kind = opaque ? kLayer1 : kLayer8;
            layer->color = Bpp32(0xFF000000u | rgb);
        }
    }
    if (refresh) *refresh = !look ? TLayerRefresh::kTryReduce : kind == kLayer32 ? TLayerRefresh::kPlain : TLayerRefresh::kReduced;

    const bool colourPlanes[5] = {true, true, true, true, true};
    const int dx = plan.dx;
    const TConvert& convert = plan.convert;
    switch (kind) {
        case kLayer32:
            WriteTiles<4, kSide * 4>(plan, used, colourPlanes, layer->image32,
                                     [&](CImage32* t, int ty, const uint8_t* const p[5], int ca, int lo, int hi) {
                                         TBpp32* d = t->PixelAddressNC(0, ty);
                                         std::memset(static_cast<void*>(d), 0, sizeof(TBpp32) * static_cast<size_t>(lo - ca));
                                         if (hi > lo) convert.Span(p, lo - dx, hi - lo, d + (lo - ca));
                                         const int end = std::max(lo, hi) - ca;
                                         std::memset(static_cast<void*>(d + end), 0, sizeof(TBpp32) * static_cast<size_t>(kSide - end));
                                         return reinterpret_cast<const uint8_t*>(d);
                                     });
            break;
        case kLayer8: {
            // Density from a greyscale file, or a single colour's transparency.
            const bool fromAlpha = !density;
            const bool* needs = fromAlpha ? alphaOnly : colourPlanes;
            layer->type = kLayer8;
            if (fromAlpha) {
                layer->image8.Resize(lw, lh);
                layer->mipmap8.Resize();
            }
            WriteTiles<1, kSide>(plan, fromAlpha ? usedAlpha : used, needs, layer->image8,
                                 [&](CImage8* t, int ty, const uint8_t* const p[5], int ca, int lo, int hi) {
                                     TBpp8* d = t->PixelAddressNC(0, ty);
                                     std::memset(static_cast<void*>(d), 0, static_cast<size_t>(lo - ca));
                                     if (hi > lo) {
                                         if (fromAlpha)
                                             std::memcpy(static_cast<void*>(d + (lo - ca)), p[4] + (lo - dx), static_cast<size_t>(hi - lo));
                                         else
                                             convert.Span(p, lo - dx, hi - lo, d + (lo - ca));
                                     }
                                     const int end = std::max(lo, hi) - ca;
                                     std::memset(static_cast<void*>(d + end), 0, static_cast<size_t>(kSide - end));
                                     return reinterpret_cast<const uint8_t*>(d);
                                 });
            break;
        }
        default: {
            // One opaque colour: a bit per pixel, set where the transparency is 255.
            layer->type = kLayer1;
            layer->image1.Resize(lw, lh);
            layer->mipmap1.Resize();
            WriteTiles<1, kSide / 8>(plan, usedAlpha, alphaOnly, layer->image1,
                                     [&](CImage1* t, int ty, const uint8_t* const p[5], int ca, int lo, int hi) {
                                         uint8_t* d = reinterpret_cast<uint8_t*>(t->PixelAddressY(ty));
                                         std::memset(d, 0, kSide / 8);
                                         const uint8_t* a = p[4] + (lo - dx) - (lo - ca);
                                         for (int x = lo - ca; x < hi - ca; ++x)
                                             d[x >> 3] = static_cast<uint8_t>(d[x >> 3] | ((a[x] == 255) << (x & 7)));
                                         return static_cast<const uint8_t*>(d);
                                     });
            break;
        }
    }
    return true;
}

}  // namespace

}  // namespace vuvo::psd
