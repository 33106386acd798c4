/*
 * Opens PSD and PSB files as an engine document, as a flat grey, one-bit or 32-bit picture, or as
 * their stored thumbnail. LoadPsd first holds and parses the file in a TPsdFile; the channel rows
 * decode out of its bytes, so it has to outlive them. For a document, the layer records are walked
 * in file order to build layers and folders, then parents are mended, then the layers are
 * refreshed on workers. ReadMerged feeds the flat pictures, and also the document of a bitmap file
 * without layers. Failure messages pass through one string per thread, which PsdLastError hands
 * out.
 */
#include "fileformats/psd/psd_reader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/files/file_seek.h"
#include "core/text/text_encoding.h"
#include "engine/convert/type_optimize.h"
#include "engine/document/engine.h"
#include "fileformats/image_auto.h"
#include "fileformats/open_levels.h"
#include "fileformats/psd/psd_format.h"
#include "fileformats/psd/psd_layer_pixels.h"
#include "fileformats/psd/psd_parse.h"
#include "fileformats/row_sink.h"
#include "platform/threads.h"

namespace vuvo {

using namespace psd;

namespace {

// One per thread, so files opened at the same time on different threads do not overwrite each
// other's message.
thread_local std::u16string gError;

// Returns false every time, so a caller can set the message and leave in one statement.
bool Fail(const char16_t* message) {
    gError = message;
    return false;
}

// The merged image into a plain image: rgb receives each pixel (grey and bitmap as grey).
template <class Put>
bool ReadMerged(const TPsdFile& f, Put put) {
    std::vector<CChannelRows> planes;
    if (!PrepareMerged(f, planes, &gError)) return false;
    const int nc = f.mode == 0 ? 1 : ColourChannels(f.mode);
    if (f.channels < nc) return Fail(u"The merged image lacks colour channels.");
    // The extra channel counts as alpha only when the stored layer count is negative; otherwise it
    // is ignored and the picture is opaque.
    const bool alpha = f.layerCount < 0 && f.channels > nc;
    const int bps = f.depth == 1 ? 1 : f.depth / 8;
    const int rowBytes = f.depth == 1 ? (f.width + 7) / 8 : f.width * bps;
    std::vector<uint8_t> raw(static_cast<size_t>(rowBytes));
    // Slots 0 to 3 hold colour and slot 4 alpha, whatever nc is. Slots that are not read keep 255,
    // which is what makes a picture without alpha opaque.
    std::vector<std::vector<uint8_t>> p(5, std::vector<uint8_t>(static_cast<size_t>(f.width), 255));
    for (int y = 0; y < f.height; ++y) {
        for (int k = 0; k < nc + (alpha ? 1 : 0); ++k) {
            planes[static_cast<size_t>(k)].Row(y, raw.data());
            auto& out = p[static_cast<size_t>(k < nc ? k : 4)];
            // Bitmap rows are packed from the high bit down and a set bit is black: x = 10 reads
            // bit 5 of byte 1. Deeper samples are big-endian, so the first byte of each is its
            // high byte: 16-bit 0x80FF becomes 0x80.
            for (int x = 0; x < f.width; ++x)
                out[static_cast<size_t>(x)] =
                    f.depth == 1 ? ((raw[static_cast<size_t>(x) / 8] >> (7 - x % 8)) & 1 ? 0 : 255) : raw[static_cast<size_t>(x) * bps];
        }
        for (int x = 0; x < f.width; ++x) {
            uint8_t c[4] = {p[0][x], p[1][x], p[2][x], p[3][x]};
            put(x, y, Colour(f, c, p[4][x]));
        }
    }
    return true;
}

// Builds the document in the caller's engine directly. A failure after Initialize returns false
// with the engine already changed, possibly holding some of the layers.
bool OpenDocument(const std::u16string& path, CDidudEngine* doc, bool reduce, bool whiteToTransparent,
                  TProgressCallback callback) {
    TPsdFile f;
    if (!LoadPsd(path, f, true, &gError)) return false;
    // The layers do not need the merged image, but a file cut inside it is cut all the same.
    if (f.mergedAt < f.data.size()) {
        std::vector<CChannelRows> planes;
        if (!PrepareMerged(f, planes, &gError, false)) return false;
    }
    doc->Initialize(f.width, f.height);
    doc->SetDpi(f.dpi);
    doc->checkerBG = true;
    int nextId = 1;
    // Gives each new layer the canvas size and a fresh id; a folder's id is replaced afterwards by
    // its divider's.
    auto append = [&](int parentId) -> CDidudLayer* {
        CDidudLayer* l = doc->AppendLayer();
        if (l == nullptr) return nullptr;
        l->Initialize(f.width, f.height);
        l->id = nextId++;
        l->parentId = parentId;
        return l;
    };
    struct TPending {
        int id, parent;
    };
    // Dividers met but not yet matched by their folder record, innermost last.
    std::vector<TPending> open;
    std::map<int, int> dropped;  // divider ids never closed -> their parent
    std::map<const CDidudLayer*, TLayerRefresh> refresh;  // layers whose kind was settled while reading
    const int total = static_cast<int>(f.layers.size());
    for (int i = 0; i < total; ++i) {
        const TLayerRecord& r = f.layers[static_cast<size_t>(i)];
        const int parent = open.empty() ? -1 : open.back().id;
        // A group is stored bottom up: divider, contents, then the folder record. The divider
        // therefore reserves the id its folder will take, so the contents can name their parent
        // before it exists. With divider, A, folder: the divider reserves 1, A gets id 2 and
        // parent 1, and the folder takes id 1.
        if (r.hasSection && r.section == kSectionDivider) {
            if (open.size() >= static_cast<size_t>(kMaxFolderDepth)) return Fail(u"Folders are nested too deeply.");
            open.push_back({nextId++, parent});
            continue;
        }
        const bool folder = r.hasSection && (r.section == kSectionOpen || r.section == kSectionClosed);
        CDidudLayer* l = nullptr;
        if (folder) {
            // Without an open divider the folder keeps this fresh id and has no children. With
            // one, the fresh id goes unused, so ids are unique but not consecutive.
            int id = nextId++, folderParent = parent;
            if (!open.empty()) {
                id = open.back().id;
                folderParent = open.back().parent;
                open.pop_back();
            }
            l = append(folderParent);
            if (l == nullptr) return Fail(u"The file has too many layers.");
            l->id = id;
            l->type = kLayerFolder;
            l->folderOpen = r.section == kSectionOpen;
            // The section's own blend key wins over the record's when both are there.
            l->mode = ModeOfBlendKey(r.hasSectionKey ? r.sectionKey : r.key, true);
        } else {
            l = append(parent);
            if (l == nullptr) return Fail(u"The file has too many layers.");
            TLayerRefresh how = TLayerRefresh::kTryReduce;
            if (!ReadLayerPixels(f, r, l, whiteToTransparent, reduce, &how, &gError)) return false;
            // Only exceptions are stored; a layer missing from the map is treated as kTryReduce in
            // the refresh below.
            if (how != TLayerRefresh::kTryReduce) refresh[l] = how;
            l->mode = ModeOfBlendKey(r.key, false);
        }
        l->name = r.name;
        l->alpha = r.opacity;
        l->visible = (r.flags & 2) == 0;
        l->protectAlpha = (r.flags & 1) != 0;
        l->clipping = r.clipping != 0;
        l->locked = (r.protection & 0x80000002u) != 0;
        CallbackStep(callback, i, total + 1);
    }
    // What is left open never got a folder record, so its id belongs to no layer and its contents
    // must move up to a parent that exists.
    for (const TPending& p : open) dropped[p.id] = p.parent;
    for (int i = 0; i < doc->layers.count; ++i) {
        CDidudLayer* l = doc->LayerAt(i);
        // Follows nested unclosed dividers outwards: if 2 lies in 1 and neither was closed, a
        // layer in 2 goes 2, 1, -1. The stack never exceeds kMaxFolderDepth, so the bound is
        // enough to reach the end of the chain.
        for (int guard = 0; guard <= kMaxFolderDepth && dropped.count(l->parentId); ++guard) l->parentId = dropped[l->parentId];
    }
    // No layer records: the merged image becomes the only layer.
    if (f.layers.empty()) {
        CDidudLayer* l = append(-1);
        if (f.mode == 0) {
            l->type = kLayer1;
            CImage8 d(f.width, f.height);
            // Density runs opposite to grey: black 0 becomes 255 and white 255 becomes 0, so the
            // nonzero pixels set below are the black ones.
            if (!ReadMerged(f, [&](int x, int y, TBpp32 c) { d.PixelSetNC(x, y, Bpp8(static_cast<uint8_t>(255 - c.R()))); }))
                return false;
            CImage1 b(f.width, f.height);
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) b.PixelSetNC(x, y, Bpp1(d.PixelGetNC(x, y).c ? 1 : 0));
            l->image1.Copy(b);
        } else {
            // Straight into the layer's tiles on the workers, as a layer record would be read: no picture of
            // the whole canvas in between.
            std::vector<CChannelRows> planes;
            if (!PrepareMerged(f, planes, &gError)) return false;
            const int nc = ColourChannels(f.mode);
            const bool alpha = f.layerCount < 0 && f.channels > nc;
            TLayerRefresh how = TLayerRefresh::kTryReduce;
            if (!ReadMergedPixels(f, planes, alpha, l, whiteToTransparent, reduce, &how, &gError)) return false;
            if (how != TLayerRefresh::kTryReduce) refresh[l] = how;
        }
        l->name = u"Layer 1";
    }
    doc->CheckLayerStack(true);
    // Each layer's refresh touches only that layer: one worker per layer (their own operations run inline).
    // A layer that changed kind was refreshed by the change. The levels are then left to be built when
    // first shown.
    RunBands(doc->layers.count, [&](int i, int) {
        CDidudLayer* l = doc->LayerAt(i);
        // find rather than operator[], which would insert missing keys into a map that all the
        // workers read at once.
        const auto it = refresh.find(l);
        const TLayerRefresh how = it == refresh.end() ? TLayerRefresh::kTryReduce : it->second;
        if (how == TLayerRefresh::kReduced) {
            l->ResizeThumb();
            l->OnUpdate();
            // Reduction is tried only for bitmap layers when the caller asked for it; if it is not
            // tried or returns false, the layer still needs its plain update here.
            l->UpdateHistogram();
        } else if (how == TLayerRefresh::kPlain || !(reduce && l->TypeBitmap() && LayerTypeOptimize(l))) {
            l->OnUpdate();
        }
        DeferOpenedLevels(l);
    });
    doc->SetActive(doc->layers.count - 1);
    return true;
}

// Whether the merged image may be made as a plain picture: within the decode limit, and no larger than the
// file's bytes can expand to (zip, the widest of its codings).
bool PsdMergedFits(const TPsdFile& f) {
    // Widened before multiplying, since the product of width, height and channels can pass 32
    // bits. A bitmap row rounds up to whole bytes: 10 pixels take 2.
    const uint64_t rowBytes = f.depth == 1 ? (uint64_t(f.width) + 7) / 8 : uint64_t(f.width) * uint64_t(f.depth / 8);
    if (!WithinDecodeLimit(f.width, f.height) ||
        !WithinExpansion(rowBytes * uint64_t(f.height) * uint64_t(std::max(f.channels, 1)), f.data.size(), kDeflateExpansion))
        return Fail(u"The picture is larger than the file's data can hold.");
    return true;
}

}  // namespace

// No exception leaves this function; whatever is thrown below it is reported as out of memory.
bool OpenPSD(const std::u16string& path, CDidudEngine* engine, bool reduceLayerKinds, bool whiteToTransparent,
             TProgressCallback callback) {
    gError.clear();
    if (engine == nullptr) return false;
    try {
        return OpenDocument(path, engine, reduceLayerKinds, whiteToTransparent, callback);
    } catch (...) {
        return Fail(u"Out of memory.");
    }
}

// The file's colour mode picks the output: greyscale goes to density, bitmap to bits. Either
// pointer may be null, but a file whose matching output is null fails. The caller's image is
// written only once the whole picture has been read.
bool OpenPSD(const std::u16string& path, CImage8* density, CImage1* bits) {
    gError.clear();
    try {
        TPsdFile f;
        if (!LoadPsd(path, f, false, &gError) || !PsdMergedFits(f)) return false;
        if (f.mode == 1 && density) {
            CImage8 d(f.width, f.height);
            if (!ReadMerged(f, [&](int x, int y, TBpp32 c) { d.PixelSetNC(x, y, Bpp8(static_cast<uint8_t>(255 - c.R()))); }))
                return false;
            return density->Copy(d);
        }
        if (f.mode == 0 && bits) {
            CImage1 b(f.width, f.height);
            b.Fill(TBpp1{0});
            if (!ReadMerged(f, [&](int x, int y, TBpp32 c) { b.PixelSetNC(x, y, Bpp1(c.R() == 0 ? 1 : 0)); }))
                return false;
            return bits->Copy(b);
        }
        return Fail(u"The file's colour mode does not fit.");
    } catch (...) {
        return Fail(u"Out of memory.");
    }
}

bool LoadPsdMergedImage(CImage32* image, const std::u16string& path, int* dpi, int* sourceBits) {
    gError.clear();
    try {
        TPsdFile f;
        if (!LoadPsd(path, f, false, &gError) || !PsdMergedFits(f)) return false;
        CImage32 out(f.width, f.height);
        const int nc = f.mode == 0 ? 1 : ColourChannels(f.mode);
        // Must stay the same test as in ReadMerged, as it decides whether the alpha delivered
        // there is kept or forced to opaque.
        const bool alpha = f.layerCount < 0 && f.channels > nc;
        if (!ReadMerged(f, [&](int x, int y, TBpp32 c) { out.PixelSetNC(x, y, alpha ? c : Bpp32(c.c | 0xFF000000u)); }))
            return false;
        if (!image->Copy(out)) return false;
        if (dpi) *dpi = f.dpi;
        // Describes the colour kind, not the stored depth: a 16-bit RGB file still reports 24, or
        // 32 with alpha.
        if (sourceBits) *sourceBits = f.mode == 0 ? 1 : (f.mode == 1 || f.mode == 8) ? 8 : alpha ? 32 : 24;
        return true;
    } catch (...) {
        return Fail(u"Out of memory.");
    }
}

void InstallPsdMergedImageLoader() { PsdMergedImageReaderSlot::Install(nullptr); }

// Leaves the thread's error message alone: failures show only as false.
bool OpenPSDThumb(const std::u16string& path, CImage32* image, int* width, int* height, JpegDecoder decoder) {
    if (image == nullptr || decoder == nullptr) return false;
    try {
        TPsdFile f;
        if (!LoadPsd(path, f, false, nullptr) || f.thumbId == 0) return false;
        // The resource starts with a 28-byte header: the format at 0, where 1 means JPEG, and the
        // compressed size at 20. The JPEG stream follows it.
        const uint8_t* p = f.data.data() + f.thumbAt;
        const uint64_t size = Get32(p + 20);
        if (Get32(p) != 1 || size > f.thumbLength - 28 || size == 0) return false;
        CImage32 out;
        if (!decoder(&out, p + 28, static_cast<int>(size))) return false;
        // Resource 1033 is the older thumbnail form, with red and blue swapped.
        if (f.thumbId == 1033)
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) {
                    const TBpp32 c = out.PixelGetNC(x, y);
                    out.PixelSetNC(x, y, MakeBpp32(c.A(), c.B(), c.G(), c.R()));
                }
        if (!image->Copy(out)) return false;
        // The size of the full picture, not of the thumbnail.
        if (width) *width = f.width;
        if (height) *height = f.height;
        return true;
    } catch (...) {
        return false;
    }
}

// The reference is to the calling thread's own string, so the next open on that thread changes it;
// copy it to keep it.
const std::u16string& PsdLastError() { return gError; }

// Reads just the 26 header bytes, and keeps its message local so that PsdLastError is not
// disturbed.
bool CPSDUtil::CheckPSDGray(const std::u16string& path) {
    int depth = 0;
    TPsdFile f;
    std::u16string error;
    (void)depth;
    CFileSeek file;
    uint8_t h[26];
    return file.OpenRead(path) && file.Read(h, 26) && ParseHeader(h, 26, f, &error) && f.mode == 1;
}

bool CPSDUtil::CheckPSDHeader(const std::u16string& path, int* depth) {
    TPsdFile f;
    std::u16string error;
    CFileSeek file;
    uint8_t h[26];
    if (!file.OpenRead(path) || !file.Read(h, 26) || !ParseHeader(h, 26, f, &error)) return false;
    // One-channel bitmap gives 1 and one-channel grey gives 8; everything else gives 32, including
    // grey with an extra channel, which CheckPSDGray still accepts.
    if (depth) *depth = f.channels == 1 && f.mode == 0 ? 1 : f.channels == 1 && f.mode == 1 ? 8 : 32;
    return true;
}

}  // namespace vuvo
