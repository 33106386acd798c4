// Reading native documents: the description is parsed and the whole layer structure validated before the
// engine is touched; pixels then come from the block range one record at a time.
#include <tinyxml.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include <atomic>
#include <climits>
#include <type_traits>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/files/packer.h"
#include "core/files/xml_helpers.h"
#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/material/material.h"
#include "engine/update/layer_text.h"
#include "fileformats/open_levels.h"
#include "fileformats/pmp/packer_index.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/pmp/pmp_header.h"
#include "fileformats/pmp/pmp_internal.h"
#include "fileformats/pmp/pmp_values.h"
#include "fileformats/row_sink.h"
#include "fileformats/xml/xml_file.h"
#include "platform/threads.h"
#include "vector/serialize/vector_layer_io.h"
#include "vector/service/vector_object_services.h"
#include "vector/text/font_list.h"
#include "vector/text/text_balloon.h"

namespace vuvo {
namespace {

// Bounds what a single chunk may take once unpacked, before its tiles are counted against the
// document's budget.
constexpr uint64_t kChunkReadLimit = kTileStreamChunkReadLimit;

// Zero means the budget is computed from the machine and the file; any other value replaces it
// completely.
std::atomic<uint64_t> gBudgetForTesting{0};

// What the tiles of one document may take: the least of three quarters of the machine's memory, three
// quarters of the process's address-space limit, and what the block part can inflate to (a stored tile is
// raw, snappy or zlib, none expanding more than zlib's 1032 to 1). A small file therefore never gets a
// budget the size of the machine; a real 30000 x 30000 page of 64 KiB tiles (3.6 GB) needs at least
// 3.5 MB of blocks for it.
uint64_t MemoryBudget(uint64_t blockBytes) {
    if (const uint64_t b = gBudgetForTesting.load()) return b;
    // The added 65536 gives even a tiny file a usable floor: at 1032 to 1 that alone allows
    // 67,633,152 bytes, about 64 MiB.
    uint64_t budget = (blockBytes + 65536) * kDeflateExpansion;
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // Dividing by 4 before multiplying keeps the intermediate values small. A failed sysconf gives
    // -1, and the machine's memory is then left out of the minimum.
    if (pages > 0 && size > 0) budget = std::min(budget, static_cast<uint64_t>(pages) / 4 * 3 * static_cast<uint64_t>(size));
    rlimit limit{};
    // A process without an address-space limit reports RLIM_INFINITY, which must not enter the
    // minimum as if it were a size.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        budget = std::min(budget, static_cast<uint64_t>(limit.rlim_cur) / 4 * 3);
    return budget;
}

// The "Layer" start tags of a description, counted on its bytes before any parsing, so that a description
// of 100 000 layers is refused at once. Markup cannot hold a bare '<' elsewhere, so this counts at least
// the layers there are.
size_t PmpLayerTagsIn(std::string_view xml) {
    size_t n = 0;
    for (size_t at = xml.find("<Layer"); at != std::string_view::npos; at = xml.find("<Layer", at + 6)) {
        // The character after "<Layer" must end the tag name, so an element such as "<LayerSet" is
        // not counted. At the end of the text '\0' stands in and counts as no match.
        const char next = at + 6 < xml.size() ? xml[at + 6] : '\0';
        if (next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\n' || next == '\r') ++n;
    }
    return n;
}

// The cells of one tile stream chunk that hold a whole tile; -1 when the chunk cannot be walked (the
// stream reader then says why).
int64_t StoredTiles(const std::vector<uint8_t>& s) {
    // Assembles little-endian bytes one at a time, so neither alignment nor the machine's byte
    // order matters. It has no bounds check; each caller makes sure four bytes are there.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(s[at]) | static_cast<uint32_t>(s[at + 1]) << 8 |
               static_cast<uint32_t>(s[at + 2]) << 16 | static_cast<uint32_t>(s[at + 3]) << 24;
    };
    // The fixed head is 20 bytes, of which the pixel depth at 4 and the cell count at 16 are used
    // here.
    if (s.size() < 20) return -1;
    const uint32_t bits = u32(4), n = u32(16);
    size_t pos = 20;
    int64_t tiles = 0;
    // The count comes from the file, but every round moves on by at least 12 bytes or returns, so
    // a huge n ends with the data.
    for (uint32_t i = 0; i < n; ++i) {
        // The subtraction cannot wrap because pos never exceeds s.size() here: it starts at 20 and
        // is checked again at the end of each round.
        if (s.size() - pos < 12) return -1;
        const uint32_t code = u32(pos + 8);
        pos += 12;
        // Code 255 marks a cell that holds one fill value instead of a tile: four bytes at 32
        // bits, otherwise one. It is not counted as a tile.
        if (code == 255) {
            pos += bits == 32 ? 4 : 1;
        } else {
            if (s.size() - pos < 4) return -1;
            const uint32_t length = u32(pos);
            pos += 4;
            // Compared against what remains, not as pos + length, so a large length cannot
            // overflow the sum.
            if (length > s.size() - pos) return -1;
            pos += length;
            ++tiles;
        }
        // Cells start on multiples of four. An 8-bit fill cell at 20 has its head up to 32 and its
        // value up to 33, so the next cell starts at 36.
        pos = (pos + 3) & ~size_t{3};
        if (pos > s.size()) return -1;
    }
    return tiles;
}

// The bytes of tiles the document may still take, shared by the workers that read layers at once.
class CTileBudget {
public:
    explicit CTileBudget(uint64_t bytes) : left_(bytes) {}
    // Takes the whole amount or nothing. When another worker changes the counter in between,
    // compare_exchange_weak reloads left and the test runs again on the new value, so the total
    // can never go below zero. Relaxed order is enough because the counter guards no other data.
    // Nothing is ever given back.
    bool Take(uint64_t bytes) {
        uint64_t left = left_.load(std::memory_order_relaxed);
        do {
            if (bytes > left) return false;
        } while (!left_.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed));
        return true;
    }

private:
    std::atomic<uint64_t> left_;
};

// Answers false so that a caller can record the reason and leave in a single return statement.
bool ReadFail(CPMIOpenInfo* info, int status, const std::string& why) {
    info->status = status;
    info->message = why;
    return false;
}

// One "Layer" element, read and checked.
struct TLayerPlan {
    // Points into the parsed TiXmlDocument, which therefore has to outlive the plan; ReadDocument
    // keeps both until the build is over.
    const TiXmlElement* element = nullptr;
    int32_t type = kLayer32;
    std::u16string name;
    // -1 stands for no parent and no link group.
    int32_t id = 0, parentId = -1, group = -1, mode = kModeNormal;
    bool visible = true, draft = false, locked = false, clipping = false, protectAlpha = false, masking = false;
    int32_t alpha = 255;
    TBpp32 color = Bpp32(0xFF000000);
    // The size of 1 is only a placeholder: ReadLayerPlan sets the document's size before it reads
    // the attributes.
    int32_t maskingType = 0, ofsx = 0, ofsy = 0, width = 1, height = 1;
    int32_t effect = 0, wcEdgePx = 3, wcEdgeAlpha = 255;
    int32_t halftoneType = 0, halftoneLine = 60, halftoneDensityType = 0, halftoneDensityValue = 10;
    int32_t aa = 0;
    bool folderOpen = true;
    int32_t tofsx = 0, tofsy = 0, vectorCount = 0;
};

struct TDocPlan {
    int32_t width = 1, height = 1, dpi = 600;
    bool checkerBG = true;
    int32_t bgR = 255, bgG = 255, bgB = 255;
    int32_t layerCount = 0, activeLayer = 0;
    // Stays -1 when the attribute is absent, which CheckPair refuses.
    int64_t binLength = -1;
    std::string pairId;
    int64_t createTime = 0, revision = 0;
    bool comicGuide = false, comicGuideVisible = false, spread = false;
    double nuritashi = 0.3, innerWidth = 5.0, innerHeight = 5.0, outerWidth = 10.0, outerHeight = 10.0, spineWidth = 0.0;
    std::vector<TDidudGuide> guides;
    std::vector<CSnapData> snaps;
    // In document order: the index here is the slot in the engine's stack and the number in the
    // block names.
    std::vector<TLayerPlan> layers;
};

template <size_t N>
bool Word(CPmpAttrReader& r, const char* name, const std::array<const char*, N>& words, int32_t* field) {
    // An absent attribute leaves the default already in the field.
    if (!r.Has(name)) return true;
    const int k = PmpWordIndex(words, r.Text(name));
    *field = k >= 0 ? k : 0;  // an unknown word takes the default: the lists may grow
    return true;
}

bool ReadLayerPlan(const TiXmlElement* e, const TDocPlan& doc, TLayerPlan* p, std::string* why) {
    // The attribute reads below are not checked one by one; r.Ok() after the last of them covers
    // them all.
    CPmpAttrReader r(e);
    p->element = e;
    if (!r.Has("type") || !LayerTypeFromName(r.Text("type"), &p->type)) return *why = "unknown layer type", false;
    if (!r.Has("id")) return *why = "a layer has no id", false;
    // Set before the width and height attributes are read, so that a layer without them covers the
    // canvas. ReadPlan has already read the document's size at this point.
    p->width = doc.width;
    p->height = doc.height;
    p->name = AttributeUnicode(e, "name");
    if (p->name.size() > 4096) p->name.resize(4096);
    r.Int("id", 0, kPmpMaxLayerId, &p->id);
    r.Int("parentId", -1, kPmpMaxLayerId, &p->parentId);
    r.Int("group", -1, INT32_MAX, &p->group);
    if (r.Has("mode")) {
        int32_t mode = kModeNormal;
        // An unknown mode becomes normal instead of failing the file. The through mode is kept on
        // folders only.
        p->mode = LayerModeFromName(r.Text("mode"), &mode) ? mode : kModeNormal;
        if (p->mode == kModeThrough && p->type != kLayerFolder) p->mode = kModeNormal;
    } else if (p->type == kLayerFolder) {
        p->mode = kModeNormal;
    }
    r.Bool("visible", &p->visible);
    r.Bool("draft", &p->draft);
    r.Bool("locked", &p->locked);
    r.Bool("clipping", &p->clipping);
    r.Bool("protectAlpha", &p->protectAlpha);
    r.Bool("masking", &p->masking);
    r.Int("alpha", 0, 255, &p->alpha);
    r.Colour("color", &p->color);
    r.Int("maskingType", 0, 1, &p->maskingType);
    r.Int("ofsx", -kPmpMaxOffset, kPmpMaxOffset, &p->ofsx);
    r.Int("ofsy", -kPmpMaxOffset, kPmpMaxOffset, &p->ofsy);
    r.Int("width", 1, kPmpMaxLayerSide, &p->width);
    r.Int("height", 1, kPmpMaxLayerSide, &p->height);
    Word(r, "effect", kPmpEffectWords, &p->effect);
    r.IntClamped("wcEdgePx", 1, 10, &p->wcEdgePx);
    r.IntClamped("wcEdgeAlpha", 0, 255, &p->wcEdgeAlpha);
    Word(r, "halftoneType", kPmpHalftoneWords, &p->halftoneType);
    r.IntClamped("halftoneLine", 5, 1000, &p->halftoneLine);
    Word(r, "halftoneDensityType", kPmpDensityWords, &p->halftoneDensityType);
    r.IntClamped("halftoneDensityValue", 0, 255, &p->halftoneDensityValue);
    r.Int("aa", 0, 2, &p->aa);
    r.Bool("folderOpen", &p->folderOpen);
    r.Int("tofsx", -kPmpMaxOffset, kPmpMaxOffset, &p->tofsx);
    r.Int("tofsy", -kPmpMaxOffset, kPmpMaxOffset, &p->tofsy);
    r.Int("vectorCount", 0, INT32_MAX, &p->vectorCount);
    if (!r.Ok()) return *why = "layer: " + r.Why(), false;
    // Offsets must lie on the 128-pixel grid: -256 passes, 100 does not. The remainder of a
    // negative number is zero or negative in C++, so testing for nonzero covers both signs.
    if (p->ofsx % 128 != 0 || p->ofsy % 128 != 0) return *why = "a layer offset is not a multiple of 128", false;
    return true;
}

// Parent links, folder runs and ids: the engine's folder code relies on these without checking.
bool CheckStructure(std::vector<TLayerPlan>& layers, std::string* why) {
    const int n = static_cast<int>(layers.size());
    std::map<int32_t, int> slotOf;
    for (int s = 0; s < n; ++s)
        if (!slotOf.emplace(layers[static_cast<size_t>(s)].id, s).second) return *why = "two layers share an id", false;
    std::vector<int> parent(static_cast<size_t>(n), -1);
    for (int s = 0; s < n; ++s) {
        const int32_t pid = layers[static_cast<size_t>(s)].parentId;
        if (pid == -1) continue;
        auto it = slotOf.find(pid);
        if (it == slotOf.end()) return *why = "a parent id names no layer", false;
        if (layers[static_cast<size_t>(it->second)].type != kLayerFolder) return *why = "a parent is not a folder", false;
        // Slots count from the bottom, so a parent needs a higher slot than its child. Equality is
        // refused too, which rules out a folder that is its own parent.
        if (it->second <= s) return *why = "a folder lies below its contents", false;
        parent[static_cast<size_t>(s)] = it->second;
    }
    // Parents lie strictly above, so every walk ends within n steps; count each folder's descendants and
    // their lowest slot: contiguous exactly when that is the folder's slot minus the count.
    std::vector<int> count(static_cast<size_t>(n), 0), lowest(static_cast<size_t>(n), INT_MAX);
    for (int s = 0; s < n; ++s) {
        int steps = 0;
        // Every layer is added to all the folders above it, not just its direct parent. A folder
        // in slot 3 with slots 0 to 2 inside has count 3 and lowest 0, and 0 = 3 - 3. If slot 1
        // were outside, count 2 and lowest 0 would not match 3 - 2 = 1, and the folder would be
        // refused as split.
        for (int a = parent[static_cast<size_t>(s)]; a != -1; a = parent[static_cast<size_t>(a)]) {
            if (++steps > n) return *why = "a parent chain does not end", false;
            ++count[static_cast<size_t>(a)];
            lowest[static_cast<size_t>(a)] = std::min(lowest[static_cast<size_t>(a)], s);
        }
    }
    for (int s = 0; s < n; ++s)
        if (count[static_cast<size_t>(s)] > 0 && lowest[static_cast<size_t>(s)] != s - count[static_cast<size_t>(s)])
            return *why = "a folder's contents are split", false;
    // A link group held by one layer only means nothing.
    std::map<int32_t, int> groups;
    // All members are counted before any group is cleared, so the outcome does not depend on layer
    // order.
    for (const TLayerPlan& p : layers)
        if (p.group >= 0) ++groups[p.group];
    for (TLayerPlan& p : layers)
        if (p.group >= 0 && groups[p.group] < 2) p.group = -1;
    return true;
}

bool ReadSnap(const TiXmlElement* e, CSnapData* s, bool* skip, std::string* why) {
    CPmpAttrReader r(e);
    *skip = false;
    const int kind = PmpWordIndex(kPmpSnapWords, r.Text("kind"));
    // An unknown kind of ruler is skipped, not an error: the answer is true with skip set, and the
    // caller drops it.
    if (kind < 0) {
        *skip = true;
        return true;
    }
    s->kind = kind;
    s->name = AttributeUnicode(e, "name");
    if (s->name.size() > 4096) s->name.resize(4096);
    r.Real("angle", &s->angle);
    r.Bool("ellipse", &s->ellipse);
    r.Int("centerX", INT32_MIN, INT32_MAX, &s->centerX);
    r.Int("centerY", INT32_MIN, INT32_MAX, &s->centerY);
    r.Int("vanishState", INT32_MIN, INT32_MAX, &s->vanishState);
    if (r.Has("vanish")) {
        std::vector<CVector2<double>> v;
        r.List("vanish", 4, &v);
        // std::copy below has no bound of its own, so exactly four points must have arrived before
        // it runs.
        if (r.Ok() && v.size() != 4) r.Fail("a vanishing ruler needs four points");
        if (r.Ok()) std::copy(v.begin(), v.end(), s->vanishPoints.begin());
    }
    r.List("p", kPmpMaxListPoints, &s->points);
    if (!r.Ok()) return *why = "snap: " + r.Why(), false;
    return true;
}

// On failure *status already holds kPmpBadContent; only the version test changes it.
bool ReadPlan(const TiXmlElement* root, TDocPlan* d, int* status, std::string* why) {
    *status = kPmpBadContent;
    CPmpAttrReader r(root);
    // "major.minor": a greater major is a newer format.
    const std::string version = r.Text("version");
    int64_t major = 1;
    if (!version.empty()) {
        const size_t dot = version.find('.');
        // Only the part before the dot counts, so "1.7" opens and "2.0" is refused as newer.
        // Without a dot npos takes the whole text, and a missing version is treated as 1.
        if (!PmpParseInt(std::string_view(version).substr(0, dot), 0, INT32_MAX, &major)) return *why = "bad version", false;
        if (major > kPmpFormatMajor) {
            *status = kPmpNewerVersion;
            return *why = "the document was written by a newer version", false;
        }
    }
    if (!r.Has("width") || !r.Has("height") || !r.Has("layerCount")) return *why = "the document has no size", false;
    r.Int("width", 1, 32760, &d->width);
    r.Int("height", 1, 32760, &d->height);
    r.Int("dpi", 1, kPmpMaxDpi, &d->dpi);
    r.Bool("checkerBG", &d->checkerBG);
    r.Int("bgColorR", 0, 255, &d->bgR);
    r.Int("bgColorG", 0, 255, &d->bgG);
    r.Int("bgColorB", 0, 255, &d->bgB);
    // The lower bound of 1 matters later: BuildDocument clamps the active layer to 0 .. n - 1,
    // which needs at least one layer.
    r.Int("layerCount", 1, kMaxLayers, &d->layerCount);
    // Any number is let through here, because BuildDocument clamps it to the layers there are.
    r.Int("activeLayer", INT32_MIN, INT32_MAX, &d->activeLayer);
    r.Int64("binLength", 0, INT64_MAX, &d->binLength);
    d->pairId = r.Text("pairId");
    // The size must be known to be good before the loop, since each layer takes its default size
    // from it.
    if (!r.Ok()) return *why = r.Why(), false;

    // One pass over the direct children in document order; elements with other names are ignored.
    // The order of the "Layer" elements fixes their slots.
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string tag = e->ValueStr();
        CPmpAttrReader a(e);
        if (tag == "CreateTime") {
            a.Int64("time", 0, INT64_MAX, &d->createTime);
        } else if (tag == "UpdateTime") {
            a.Int64("rev", 0, INT64_MAX, &d->revision);
        } else if (tag == "ComicGuide") {
            d->comicGuide = true;
            a.Bool("visible", &d->comicGuideVisible);
            a.Bool("spread", &d->spread);
            a.Real("nuritashi", &d->nuritashi);
            a.Real("innerWidth", &d->innerWidth);
            a.Real("innerHeight", &d->innerHeight);
            a.Real("outerWidth", &d->outerWidth);
            a.Real("outerHeight", &d->outerHeight);
            a.Real("spineWidth", &d->spineWidth);
        } else if (tag == "Guide") {
            if (d->guides.size() >= kPmpMaxGuides) return *why = "too many guides", false;
            TDidudGuide g;
            a.Int("dir", 0, 1, &g.dir);
            a.Real("pos", &g.pos);
            d->guides.push_back(g);
        } else if (tag == "Snap") {
            CSnapData s;
            bool skip = false;
            if (!ReadSnap(e, &s, &skip, why)) return false;
            // A ruler past the limit is dropped without an error, but only after ReadSnap has
            // accepted it, so a malformed one still fails the document.
            if (!skip && d->snaps.size() < kPmpMaxSnaps) d->snaps.push_back(std::move(s));
        } else if (tag == "Layer") {
            if (d->layers.size() >= static_cast<size_t>(kMaxLayers)) return *why = "more than 1024 layers", false;
            TLayerPlan p;
            if (!ReadLayerPlan(e, *d, &p, why)) return false;
            d->layers.push_back(std::move(p));
        }
        // Checks the attributes read in this loop. Layers and rulers use readers of their own and
        // have reported their errors already.
        if (!a.Ok()) return *why = tag + ": " + a.Why(), false;
    }
    // A mismatch means that layers are missing or added, and the block names, which go by slot,
    // could no longer be relied on.
    if (static_cast<int>(d->layers.size()) != d->layerCount) return *why = "the layer count does not match", false;
    return CheckStructure(d->layers, why);
}

// Collects the chunks of one image, charges its tiles to the budget, then decodes them. A negative
// width skips the size test, for pictures whose size the description does not record.
template <class TTiled>
bool ReadPixels(const CPackerIndex& blocks, const std::string& name, int width, int height, TTiled* image,
                CTileBudget& budget, int* status, std::string* why) {
    std::vector<std::vector<uint8_t>> chunks;
    *status = kPmpBadBlocks;
    for (int k = 0;; ++k) {
        const std::string chunk = k == 0 ? name : name + "." + std::to_string(k);
        bool missing = false;
        std::vector<uint8_t> bytes;
        if (!blocks.Read(chunk, kChunkReadLimit, kPackerRaw, &bytes, &missing, why)) {
            // The number of chunks is not stored: the first absent name after chunk 0 ends the
            // list. An absent chunk 0, or a chunk that exists but cannot be read, is an error.
            if (missing && k > 0) break;
            return false;
        }
        chunks.push_back(std::move(bytes));
    }
    // A small file can name many tiles that compress well: refuse before they pass the memory budget.
    constexpr uint64_t kTileBytes = sizeof(typename TTiled::FillType) == 4 ? 65536
                                    : std::is_same_v<TTiled, CImageTile1> ? 2048 : 16384;
    // A tile of 128 x 128 pixels takes 65536 bytes at four bytes a pixel, 16384 at one byte and
    // 2048 at one bit. Ten stored 32-bit tiles thus need 655,360 bytes. A chunk that StoredTiles
    // cannot walk adds nothing, since ReadTileStream turns to it next and reports the reason.
    uint64_t need = 0;
    for (const auto& chunk : chunks)
        if (const int64_t tiles = StoredTiles(chunk); tiles > 0) need += static_cast<uint64_t>(tiles) * kTileBytes;
    // The charge must come before ReadTileStream, which is where the tiles are allocated.
    if (!budget.Take(need)) {
        *status = kPmpNoMemory;
        return *why = "the document's pixels would not fit in memory", false;
    }
    // The spans only refer to the bytes in chunks, so chunks must stay unchanged until the stream
    // has been read.
    std::vector<std::span<const uint8_t>> spans(chunks.begin(), chunks.end());
    if (!ReadTileStream(spans, image, why)) return false;
    if (width >= 0 && (image->width != width || image->height != height)) {
        *status = kPmpBadContent;
        return *why = "a layer's pixels do not have its size", false;
    }
    return true;
}

// Adds the layer's pictures and frames in element order. The overlay is created at the first
// usable one, so a layer without any keeps a null pointer.
bool ReadMaterials(CDidudLayer* layer, const TiXmlElement* e, int slot, const CPackerIndex& blocks, int canvasW,
                   int canvasH, CTileBudget& budget, int* status, std::string* why) {
    int k = 0;
    // k advances for skipped elements too, because continue still runs the loop's increment. A
    // picture's block name therefore matches its element's position: after one unknown kind, the
    // next picture is still number 1.
    for (const TiXmlElement* m = e->FirstChildElement("Material"); m; m = m->NextSiblingElement("Material"), ++k) {
        if (k >= kMaxMaterials) return *why = "more than 1024 materials", false;
        CPmpAttrReader r(m);
        const int kind = PmpWordIndex(kPmpMaterialWords, r.Text("kind"));
        if (kind < 0) continue;
        CDidudLayerOverlayProp prop;
        int32_t red = 0, green = 0, blue = 0;
        r.Int("fw", 1, INT32_MAX, &prop.fw);
        r.Int("red", 0, 255, &red);
        r.Int("green", 0, 255, &green);
        r.Int("blue", 0, 255, &blue);
        prop.color = MakeBpp32(255, red, green, blue);
        if (kind == kMaterialImage) {
            r.Real("x", &prop.x);
            r.Real("y", &prop.y);
            r.Real("mulx", &prop.mulx);
            r.Real("muly", &prop.muly);
            r.Real("rot", &prop.rot);
        } else if (kind == kMaterialFrameRect) {
            r.Real("x0", &prop.x0);
            r.Real("y0", &prop.y0);
            r.Real("x1", &prop.x1);
            r.Real("y1", &prop.y1);
        } else {
            r.List("p", kPmpMaxListPoints, &prop.points);
            // Tested only while the reader is still good, so that an earlier error keeps its own
            // message.
            if (r.Ok() && prop.points.size() < 3) r.Fail("a polygon frame needs three points");
        }
        if (!r.Ok()) return *why = "material: " + r.Why(), false;
        if (!layer->materials) {
            layer->materials.reset(new (std::nothrow) CDidudLayerOverlay());
            if (!layer->materials) return *status = kPmpNoMemory, *why = "out of memory", false;
            // The overlay covers the canvas, whatever the size of the layer it belongs to.
            layer->materials->Resize(canvasW, canvasH);
        }
        if (kind == kMaterialImage) {
            const std::string name = PmpMaterialBlock(slot, k);
            if (!blocks.Find(name)) continue;  // a picture without its block is left out
            CImageTile32 picture;
            // The description gives no pixel size for a picture, hence -1; the limits below are
            // applied to the size found in the stream.
            if (!ReadPixels(blocks, name, -1, -1, &picture, budget, status, why)) return false;
            if (picture.width < 1 || picture.height < 1 || picture.width > 32760 || picture.height > 32760)
                return *status = kPmpBadContent, *why = "a material picture has a bad size", false;
            if (!layer->materials->AddImg(picture, prop, false)) return *status = kPmpNoMemory, *why = "out of memory", false;
        } else if (!layer->materials->AddFrame(prop, kind == kMaterialFrameRect, false)) {
            return *status = kPmpNoMemory, *why = "out of memory", false;
        }
    }
    // Runs once after the loop, when all pictures and frames are in place.
    if (layer->materials) layer->materials->Update();
    return true;
}

// Raster layers and folders have their images sized on the pool (SizedLater), beside their pixels.
bool SizedLater(int type) { return type == kLayer1 || type == kLayer8 || type == kLayer32 || type == kLayerFolder; }

// A layer with everything but its stored pixels, which *pixelsLater asks ReadLayerPixels for.
bool BuildLayer(CDidudEngine* engine, const TLayerPlan& p, int slot, const CPackerIndex& blocks, const CFontList& fonts,
                TProgressCallback callback, CTileBudget& budget, bool* pixelsLater, int* status, std::string* why) {
    // Layers are appended in plan order, so slot is also the index that LayerAt takes later.
    CDidudLayer* layer = engine->AppendLayer();
    if (!layer) return *status = kPmpNoMemory, *why = "out of memory", false;
    layer->type = p.type;
    // Text and vector layers get their content within this function, so they have to be sized now.
    // The raster kinds and folders wait for the pool.
    if (!SizedLater(p.type)) layer->Initialize(engine->width, engine->height);
    layer->name = p.name;
    layer->id = p.id;
    layer->parentId = p.parentId;
    layer->group = p.group;
    layer->mode = p.mode;
    layer->visible = p.visible;
    layer->draft = p.draft;
    layer->locked = p.locked;
    layer->clipping = p.clipping;
    layer->protectAlpha = p.protectAlpha;
    layer->masking = p.masking;
    // ReadLayerPlan limits alpha to 0 .. 255, so the cast loses nothing.
    layer->alpha = static_cast<uint8_t>(p.alpha);
    layer->color = p.color;
    layer->maskingType = p.maskingType;
    layer->ofsx = p.ofsx;
    layer->ofsy = p.ofsy;
    layer->effect = p.effect;
    layer->SetEffectWcPixel(p.wcEdgePx);
    layer->wcEdgeAlpha = p.wcEdgeAlpha;
    layer->halftoneType = p.halftoneType;
    layer->halftoneLine = p.halftoneLine;
    layer->halftoneDensityType = p.halftoneDensityType;
    layer->halftoneDensityValue = p.halftoneDensityValue;
    layer->aa = p.aa;
    layer->folderOpen = p.folderOpen;
    layer->tofsx = p.tofsx;
    layer->tofsy = p.tofsy;

    const std::string img = PmpLayerBlock(slot);
    bool ok = true;
    *pixelsLater = false;
    switch (p.type) {
        case kLayer1:
        case kLayer8:
        case kLayer32: *pixelsLater = true; break;
        case kLayerText: {
            // The cast gives null when the layer has no text content of this class; the text
            // attributes are then skipped.
            auto* content = dynamic_cast<CTextLayerContent*>(layer->text.get());
            if (const TiXmlElement* t = p.element->FirstChildElement("Text"); t && content) {
                GetTextProperty(t, &content->text.balloon, fonts);
                CPmpAttrReader r(t);
                r.Colour("textColor", &content->text.balloon.textColor);
                r.Bool("aa", &content->text.balloon.aa);
                if (!r.Ok()) return *status = kPmpBadContent, *why = "text: " + r.Why(), false;
            }
            // A stored picture of the text is preferred. Only without one is the text drawn here,
            // with the fonts at hand and the document's resolution, which BuildDocument has set
            // before any layer is built.
            if (blocks.Find(img)) {
                *pixelsLater = true;
            } else if (content) {
                content->text.Render(engine->dpi);
                ok = UpdateText(layer, content->text.image);
                if (!ok) *status = kPmpNoMemory, *why = "out of memory";
            }
            break;
        }
        case kLayerVector: {
            const std::string prefix = PmpVectorPrefix(slot);
            std::vector<uint8_t> records;
            // OpenMem takes the length as an int, so a larger copy has to be refused before the
            // cast.
            if (!blocks.CopyRecords(prefix, &records) || records.size() > static_cast<size_t>(INT_MAX))
                return *status = kPmpBadBlocks, *why = "vector blocks cannot be read", false;
            CPackerDecode container;
            container.OpenMem(records.data(), static_cast<int>(records.size()));
            if (!OpenVectorLayer(layer, p.element, &container, prefix, &fonts, callback))
                return *status = kPmpBadContent, *why = "a vector layer is damaged", false;
            layer->SetVectorCount(p.vectorCount);
            break;
        }
        default: break;
    }
    if (!ok) return false;
    // Materials may hang on a layer of any type, so this follows the switch instead of sitting in
    // one of its cases.
    if (!ReadMaterials(layer, p.element, slot, blocks, engine->width, engine->height, budget, status, why)) return false;
    return true;
}

// The stored pixels of a raster or text layer.
bool ReadLayerPixels(CDidudLayer* layer, const TLayerPlan& p, int slot, const CPackerIndex& blocks, CTileBudget& budget,
                     int* status, std::string* why) {
    const std::string img = PmpLayerBlock(slot);
    switch (p.type) {
        case kLayer1: return ReadPixels(blocks, img, p.width, p.height, &layer->image1, budget, status, why);
        case kLayer8: return ReadPixels(blocks, img, p.width, p.height, &layer->image8, budget, status, why);
        // Covers 32-bit layers and the stored pictures of text layers alike; both live in image32.
        default: return ReadPixels(blocks, img, p.width, p.height, &layer->image32, budget, status, why);
    }
}

// The derived images of a loaded layer: levels, screen, watercolour edge, thumbnail, histograms; the levels
// are then left to be built when first shown.
void FinishLayer(CDidudEngine* engine, CDidudLayer* layer) {
    // Raster and text layers have an image of their own size, which may differ from the canvas;
    // the other types are worked out over the canvas.
    if (layer->TypeBitmap() || layer->type == kLayerText)
        LayerAfterResize(layer, layer->Width(), layer->Height());
    else
        LayerAfterResize(layer, engine->width, engine->height);
    layer->UpdateHistogram();
    // Building the derived images is part of opening, so it must not leave the layer marked as
    // changed.
    layer->edited = false;
    DeferOpenedLevels(layer);
}

bool CheckPair(const TDocPlan& d, const CPackerIndex& blocks, uint64_t blockLength, CPMIOpenInfo* info) {
    // The sign is tested before the cast, because -1, meaning no recorded length, would turn into
    // a huge unsigned number.
    if (d.binLength < 0 || static_cast<uint64_t>(d.binLength) != blockLength)
        return ReadFail(info, kPmpBadBlocks, "the block part has the wrong length");
    std::vector<uint8_t> pair;
    std::string why;
    if (!blocks.Read("pair", 16, kPackerRaw, &pair, nullptr, &why) || pair.size() != 16)
        return ReadFail(info, kPmpBadBlocks, "the block part has no pair identifier");
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : pair) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    // The digits must come out as PairHex makes them, high half first and lower case. A
    // description without an identifier has an empty pairId and can never match the 32 digits.
    if (hex != d.pairId) return ReadFail(info, kPmpBadBlocks, "the block part belongs to another description");
    return true;
}

// Fills engine (already a fresh document) from the plan.
bool BuildDocument(CDidudEngine* engine, const TDocPlan& d, const CPackerIndex& blocks, const CFontList& fonts,
                   TProgressCallback callback, CPMIOpenInfo* info) {
    // Four stages follow: every layer is built in order on this thread, vector layers are finished
    // here, an oversized layer is read here, and the rest go to the pool. On failure the engine is
    // left partly filled; the caller clears or discards it.
    engine->Initialize(d.width, d.height);
    engine->SetDpi(d.dpi);
    engine->checkerBG = d.checkerBG;
    engine->bgColor = MakeBpp32(255, d.bgR, d.bgG, d.bgB);
    engine->comicGuide = d.comicGuide;
    engine->comicGuideVisible = d.comicGuideVisible;
    engine->spread = d.spread;
    engine->nuritashi = d.nuritashi;
    engine->innerWidth = d.innerWidth;
    engine->innerHeight = d.innerHeight;
    engine->outerWidth = d.outerWidth;
    engine->outerHeight = d.outerHeight;
    engine->spineWidth = d.spineWidth;
    engine->guides = d.guides;
    engine->snaps = d.snaps;
    engine->createTime = d.createTime;
    engine->revision = d.revision;
    const int n = static_cast<int>(d.layers.size());
    // One budget for the whole document, so many modest layers are refused just like a single huge
    // one.
    CTileBudget budget(MemoryBudget(blocks.Bytes()));
    std::vector<uint8_t> pixelsLater(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        int status = kPmpBadContent;
        std::string why;
        bool later = false;
        if (!BuildLayer(engine, d.layers[static_cast<size_t>(i)], i, blocks, fonts, callback, budget, &later, &status, &why))
            return ReadFail(info, status, why);
        // Notes which layers still need pixels; vector layers and text drawn just now do not.
        pixelsLater[static_cast<size_t>(i)] = later;
    }
    // Vector layers draw their objects, which only the calling thread may do for 3D scenes, so they are
    // finished here. Every other layer is read and finished by one worker, start to end: its tiles are made
    // on that worker, and no layer waits for another. The costliest go first so that the last to finish
    // are small.
    std::vector<int> pooled;
    // Counts vector layers and pooled layers together, so the progress reaches n.
    std::atomic<int> done{0};
    for (int i = 0; i < n; ++i) {
        CDidudLayer* layer = engine->LayerAt(i);
        if (layer->type == kLayerVector) {
            FinishLayer(engine, layer);
            CallbackStep(callback, ++done, n);
        } else {
            pooled.push_back(i);
        }
    }
    // Rank by kind (a screen or a watercolour edge adds a pass over the layer), then by stored bytes.
    auto cost = [&](int i) {
        // With nothing stored to read, the layer ranks last and takes no part in the byte total.
        if (!pixelsLater[static_cast<size_t>(i)]) return std::pair<int, uint64_t>{0, 0};
        const TLayerPlan& p = d.layers[static_cast<size_t>(i)];
        const int rank = p.type == kLayer1 ? 1 : p.type == kLayer8 ? (p.halftoneType != kHalftoneNone ? 3 : 2)
                                                                   : (p.effect != 0 ? 5 : 4);
        uint64_t bytes = 0;
        // Follows the chunk names until one is absent, just as ReadPixels does, but reads only the
        // sizes in the index.
        for (int k = 0;; ++k) {
            const CPackerIndex::Entry* e = blocks.Find(PmpChunkBlock(i, k));
            if (!e) break;
            bytes += e->header.rawSize;
        }
        return std::pair<int, uint64_t>{rank, bytes};
    };
    std::vector<std::pair<std::pair<int, uint64_t>, int>> order;
    for (int i : pooled) order.push_back({cost(i), i});
    // Pairs compare by rank first and bytes second, so {4, 10} goes ahead of {2, 9000}. Layers of
    // equal cost keep their slot order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<uint8_t> sizeLater(static_cast<size_t>(n), 0);
    // Bytes instead of a recomputed test, because a layer read ahead of the pool has its flag
    // cleared below.
    for (int i : pooled) sizeLater[static_cast<size_t>(i)] = SizedLater(engine->LayerAt(i)->type);
    // A layer holding more than one worker's share of the stored pixels would keep the others waiting at
    // the end: it is read first, here, its tiles decoded on every worker, and only finished on the pool.
    uint64_t total = 0;
    for (const auto& o : order) total += o.first.second;
    const uint64_t workers = static_cast<uint64_t>(WorkersFor(NProcessorNum()));
    for (const auto& o : order) {
        const size_t i = static_cast<size_t>(o.second);
        // The product avoids a rounded division. With 4 workers and 100 MB in all, a layer of 30
        // MB is read here since 120 > 100, while one of 25 MB stays with the pool since 100 <=
        // 100. With a single worker there is nothing to balance.
        if (!pixelsLater[i] || workers <= 1 || o.first.second * workers <= total) continue;
        CDidudLayer* layer = engine->LayerAt(o.second);
        // The images are sized before the pixels go in, in the same order as on the pool.
        if (sizeLater[i]) layer->Initialize(engine->width, engine->height);
        // Both flags are cleared so that the pool only finishes this layer; otherwise it would
        // initialize it again after its pixels were read and charge the budget twice.
        sizeLater[i] = pixelsLater[i] = 0;
        int status = kPmpBadContent;
        std::string why;
        if (!ReadLayerPixels(layer, d.layers[i], o.second, blocks, budget, &status, &why)) return ReadFail(info, status, why);
    }
    struct TResult {
        bool failed = false;
        int status = kPmpOk;
        std::string why;
    };
    // One entry per slot. Each layer is handled by one worker, which writes that layer's entry
    // alone, so no lock is needed.
    std::vector<TResult> results(static_cast<size_t>(n));
    std::atomic<bool> failed{false};
    // Each band is one layer, taken from order and not from the slot number, so that the costly
    // ones are handed out first.
    RunBands(static_cast<int>(order.size()), [&](int band, int worker) {
        const int i = order[static_cast<size_t>(band)].second;
        TResult& r = results[static_cast<size_t>(i)];
        CDidudLayer* layer = engine->LayerAt(i);
        // After one failure the remaining layers are passed over, though still counted as done. A
        // worker that sees the flag late merely does some needless work, so relaxed order is
        // enough.
        if (!failed.load(std::memory_order_relaxed)) {
            // Exceptions are turned into a result inside the worker, so that the calling thread
            // can report them like any other failure.
            try {
                if (sizeLater[static_cast<size_t>(i)]) layer->Initialize(engine->width, engine->height);
                if (pixelsLater[static_cast<size_t>(i)] &&
                    !ReadLayerPixels(layer, d.layers[static_cast<size_t>(i)], i, blocks, budget, &r.status, &r.why))
                    r.failed = true;
                else
                    FinishLayer(engine, layer);
            } catch (const std::bad_alloc&) {
                r = {true, kPmpNoMemory, "out of memory"};
            } catch (...) {
                r = {true, kPmpBadContent, "the document cannot be read"};
            }
            // Set after the catch blocks, so it covers both a refused read and an exception.
            if (r.failed) failed = true;
        }
        const int finished = ++done;
        // Progress is reported from the calling thread only, which is worker 0.
        if (worker == 0) CallbackStep(callback, finished, n);
    });
    // The lowest failed slot is reported, no matter which worker failed first.
    for (const TResult& r : results)
        if (r.failed) return ReadFail(info, r.status, r.why);
    // Worker 0 may not have handled the last layer to finish, so the full count is reported once
    // more here.
    CallbackStep(callback, n, n);
    engine->SetActive(std::clamp(d.activeLayer, 0, n - 1));
    // Cleared last, after the calls above that fill the document.
    engine->edited = false;
    return true;
}

// Moves every layer of source on top of target's stack with fresh ids and link groups.
void MoveLayers(CDidudEngine* target, CDidudEngine* source) {
    // New ids are base plus the slot: with base 10, a folder with id 7 in slot 2 becomes 12.
    const int base = target->NextLayerID();
    int maxGroup = -1;
    // Stays -1 when the target has no link groups, so incoming groups then keep their numbers. If
    // the highest is 4, incoming groups 0 and 2 become 5 and 7.
    for (int i = 0; i < target->layers.count; ++i) maxGroup = std::max(maxGroup, target->layers.items[i]->group);
    std::map<int32_t, int32_t> ids;
    // The whole table is filled before any layer is changed, because a parent sits in a higher
    // slot than its children and would not be in it yet.
    for (int i = 0; i < source->layers.count; ++i) ids[source->layers.items[i]->id] = base + i;
    for (int i = 0; i < source->layers.count; ++i) {
        CDidudLayer* layer = source->LayerAt(i);
        layer->id = ids[layer->id];
        // The lookup always finds an entry: CheckStructure has refused parent ids that name no
        // layer.
        if (layer->parentId != -1) layer->parentId = ids[layer->parentId];
        if (layer->group >= 0) layer->group += maxGroup + 1;
    }
    const int first = target->layers.count;
    if (!target->AppendLayers(*source)) return;
    // The new layers were made for the source's canvas, so they and their materials are fitted to
    // the target's.
    for (int i = first; i < target->layers.count; ++i) {
        CDidudLayer* layer = target->LayerAt(i);
        LayerAdjustSize(layer, target->width, target->height);
        if (layer->materials) layer->materials->Trim(0, 0, target->width, target->height);
    }
    target->SetActive(target->layers.count - 1);
}

// The common path of both file forms. The steps up to CheckPair leave the engine alone, so a
// description that does not hold up costs the open document nothing. The importLayers flag then
// decides between replacing the document and adding to it.
bool ReadDocument(CDidudEngine* engine, std::string_view xml, const CPackerIndex& blocks, uint64_t blockLength,
                  const CFontList* fonts, CPMIOpenInfo* info, TProgressCallback callback) {
    // Comes before parsing, so that an excessive number of layers never becomes an element tree.
    if (PmpLayerTagsIn(xml) > static_cast<size_t>(kMaxLayers)) return ReadFail(info, kPmpBadContent, "more than 1024 layers");
    TiXmlDocument doc;
    std::string why;
    if (!ParseGuardedXml(xml, kPmpMaxXmlBytes, doc, &why)) return ReadFail(info, kPmpBadXml, "description: " + why);
    const TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != kPmpRoot) return ReadFail(info, kPmpBadXml, "not a native document description");
    TDocPlan plan;
    int status = kPmpBadContent;
    if (!ReadPlan(root, &plan, &status, &why)) return ReadFail(info, status, why);
    if (!CheckPair(plan, blocks, blockLength, info)) return false;
    // Takes the place of a null font list and is declared here so that the reference lives through
    // the build.
    CFontList noFonts;
    const CFontList& fontList = fonts ? *fonts : noFonts;
    if (!info->importLayers) {
        if (!BuildDocument(engine, plan, blocks, fontList, callback, info)) {
            // The build may have stopped with some layers in place; initializing again at the size
            // the engine now has clears them.
            engine->Initialize(engine->width, engine->height);
            return false;
        }
        info->createTime = plan.createTime;
        info->revision = plan.revision;
        info->status = kPmpOk;
        return true;
    }
    // Tested before the build, so that no pixels are read for an import that cannot fit.
    if (engine->layers.count + plan.layerCount > kMaxLayers)
        return ReadFail(info, kPmpTooManyLayers, "the layers would not fit in the document");
    // An import is built in a separate engine, so a failed read leaves the target document as it
    // was.
    auto temp = std::make_unique<CDidudEngine>(engine->align, engine->system);
    if (!BuildDocument(temp.get(), plan, blocks, fontList, callback, info)) return false;
    MoveLayers(engine, temp.get());
    // Unlike opening, an import changes the document that was already there, so it is recorded as
    // an edit.
    engine->Edit();
    info->createTime = plan.createTime;
    info->revision = plan.revision;
    info->status = kPmpOk;
    return true;
}

bool ReadXmlPart(CPmpFile& file, uint64_t offset, uint64_t length, std::string* xml) {
    // The length is allocated before anything is read, so it has to be bounded beforehand;
    // OpenPMIProject, for instance, compares the file size with kPmpMaxXmlBytes.
    xml->resize(length);
    return file.ReadAt(offset, xml->data(), length);
}

// Header of an open ".pmp"; status 0 when sound.
int OpenHeader(CPmpFile& file, TPmpHeader* header, std::string* why) {
    uint8_t bytes[kPmpHeaderSize];
    // A file shorter than the header is refused before the read, and gets the status for a foreign
    // file instead of a read error.
    if (file.Size() < kPmpHeaderSize || !file.ReadAt(0, bytes, kPmpHeaderSize)) {
        *why = "not a native document (too short)";
        return kPmpNotNative;
    }
    return DecodePmpHeader(bytes, file.Size(), header, why);
}

}  // namespace

// Passing 0 returns to the computed budget.
void SetPmpMemoryBudgetForTesting(uint64_t bytes) { gBudgetForTesting.store(bytes); }

bool OpenPMPProject(CDidudEngine* engine, const std::u16string& path, const CFontList* fonts, CPMIOpenInfo* info,
                    TProgressCallback callback) {
    CPMIOpenInfo local;
    // With a local record in place of a null info, everything below can report a status without
    // testing the pointer.
    if (!info) info = &local;
    try {
        if (!engine) return ReadFail(info, kPmpUnreadable, "no document");
        CPmpFile file;
        if (!file.Open(path)) return ReadFail(info, kPmpUnreadable, "the file cannot be opened");
        TPmpHeader header;
        std::string why;
        if (const int status = OpenHeader(file, &header, &why); status != 0) return ReadFail(info, status, why);
        std::string xml;
        if (!ReadXmlPart(file, header.xmlOffset, header.xmlLength, &xml))
            return ReadFail(info, kPmpUnreadable, "the description cannot be read");
        // The checksum is compared before parsing, so damaged text is reported as damage and not
        // as some odd XML error.
        if (PmpCrc32(0, xml.data(), xml.size()) != header.xmlCrc32)
            return ReadFail(info, kPmpBadXml, "the description is damaged (checksum)");
        // The index is given the address of file, so file is declared first and outlives it.
        CPackerIndex blocks;
        if (!blocks.Build(&file, header.blocksOffset, header.blocksLength, &why)) return ReadFail(info, kPmpBadBlocks, why);
        return ReadDocument(engine, xml, blocks, header.blocksLength, fonts, info, callback);
    } catch (const std::bad_alloc&) {
        return ReadFail(info, kPmpNoMemory, "out of memory");
    } catch (...) {
        return ReadFail(info, kPmpBadContent, "the document cannot be read");
    }
}

// The block part is given as a range, so it may be a section of a larger file. Without a header
// there is no checksum; the description and blocks are matched by the length and identifier in
// CheckPair.
bool OpenPMIProject(CDidudEngine* engine, const std::u16string& descriptionPath, const std::u16string& blockPath,
                    int64_t blockOffset, int64_t blockLength, const CFontList* fonts, CPMIOpenInfo* info,
                    TProgressCallback callback) {
    CPMIOpenInfo local;
    if (!info) info = &local;
    try {
        if (!engine) return ReadFail(info, kPmpUnreadable, "no document");
        CPmpFile description;
        if (!description.Open(descriptionPath)) return ReadFail(info, kPmpUnreadable, "the description cannot be opened");
        // An empty description is refused here, and the upper bound limits the allocation in
        // ReadXmlPart.
        if (description.Size() < 1 || description.Size() > kPmpMaxXmlBytes)
            return ReadFail(info, kPmpBadXml, "the description is empty or too large");
        std::string xml;
        if (!ReadXmlPart(description, 0, description.Size(), &xml))
            return ReadFail(info, kPmpUnreadable, "the description cannot be read");
        description.Close();
        CPmpFile file;
        if (!file.Open(blockPath)) return ReadFail(info, kPmpBadBlocks, "the block file cannot be opened");
        // The signs are tested before the casts below, which would turn a negative number into a
        // huge offset or length.
        if (blockOffset < 0 || blockLength < 0) return ReadFail(info, kPmpBadBlocks, "bad block range");
        std::string why;
        CPackerIndex blocks;
        if (!blocks.Build(&file, static_cast<uint64_t>(blockOffset), static_cast<uint64_t>(blockLength), &why))
            return ReadFail(info, kPmpBadBlocks, why);
        return ReadDocument(engine, xml, blocks, static_cast<uint64_t>(blockLength), fonts, info, callback);
    } catch (const std::bad_alloc&) {
        return ReadFail(info, kPmpNoMemory, "out of memory");
    } catch (...) {
        return ReadFail(info, kPmpBadContent, "the document cannot be read");
    }
}

// Reads the "thumb" block alone; the description is neither read nor checked. width and height
// receive the size of the document, not of the picture, and either may be null.
bool OpenPMPThumb(CImage32* image, const std::u16string& path, int* width, int* height) {
    try {
        CPmpFile file;
        if (!image || !file.Open(path)) return false;
        TPmpHeader header;
        std::string why;
        if (OpenHeader(file, &header, &why) != 0) return false;
        CPackerIndex blocks;
        if (!blocks.Build(&file, header.blocksOffset, header.blocksLength, &why)) return false;
        std::vector<uint8_t> b;
        // The largest valid block: a 24-byte head and a square picture of the greatest side at
        // four bytes a pixel.
        const uint64_t cap = 24 + uint64_t{kPmpThumbnailMaxSide} * kPmpThumbnailMaxSide * 4;
        if (!blocks.Read("thumb", cap, -1, &b, nullptr, &why) || b.size() < 24) return false;
        auto u32 = [&](size_t at) {
            return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                   static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
        };
        // The head is the tag "PTHB", a word that must be 1, the document's width and height, then
        // the picture's; pixels follow from byte 24, row by row.
        if (std::memcmp(b.data(), "PTHB", 4) != 0 || u32(4) != 1) return false;
        const uint32_t cw = u32(8), ch = u32(12), w = u32(16), h = u32(20);
        if (cw < 1 || ch < 1 || cw > 32760 || ch > 32760) return false;
        if (w < 1 || h < 1 || w > kPmpThumbnailMaxSide || h > kPmpThumbnailMaxSide) return false;
        // The length must match exactly, which is what keeps the loop below within b: a picture of
        // 2 x 3 needs 24 + 24 = 48 bytes.
        if (b.size() != 24 + uint64_t{w} * h * 4) return false;
        CImage32 out;
        if (!out.Resize(static_cast<int>(w), static_cast<int>(h))) return false;
        size_t at = 24;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x, at += 4)
                *out.PixelAddressNC(static_cast<int>(x), static_cast<int>(y)) = Bpp32(u32(at));
        // The picture is put together in out first, so image is not touched while the block is
        // still being checked.
        if (!image->Copy(out)) return false;
        if (width) *width = static_cast<int>(cw);
        if (height) *height = static_cast<int>(ch);
        return true;
    } catch (...) {
        return false;
    }
}

// Answers from the description alone. The block part is not opened, so true says nothing about
// whether the pixels can be read.
bool OpenPMPDocumentInfo(const std::u16string& path, CPMIDocumentInfo* info) {
    try {
        CPmpFile file;
        if (!info || !file.Open(path)) return false;
        TPmpHeader header;
        std::string why, xml;
        if (OpenHeader(file, &header, &why) != 0) return false;
        if (!ReadXmlPart(file, header.xmlOffset, header.xmlLength, &xml)) return false;
        if (PmpCrc32(0, xml.data(), xml.size()) != header.xmlCrc32) return false;
        if (PmpLayerTagsIn(xml) > static_cast<size_t>(kMaxLayers)) return false;
        TiXmlDocument doc;
        if (!ParseGuardedXml(xml, kPmpMaxXmlBytes, doc, &why)) return false;
        const TiXmlElement* root = doc.RootElement();
        if (!root || root->ValueStr() != kPmpRoot) return false;
        // Filled locally and copied out at the end, so a failure leaves the caller's record
        // unchanged.
        CPMIDocumentInfo out;
        CPmpAttrReader r(root);
        r.Int("width", 1, 32760, &out.width);
        r.Int("height", 1, 32760, &out.height);
        r.Int("dpi", 1, kPmpMaxDpi, &out.dpi);
        if (!r.Ok()) return false;
        for (const TiXmlElement* e = root->FirstChildElement("Layer"); e; e = e->NextSiblingElement("Layer")) {
            // Counts the elements themselves and does not consult the layerCount attribute.
            ++out.layerCount;
            if (Attribute(e, "type") != "vector") continue;
            // Only "S" elements directly below a vector layer are looked at, and of these only the
            // comic ones count as templates.
            for (const TiXmlElement* s = e->FirstChildElement("S"); s; s = s->NextSiblingElement("S")) {
                if (Attribute(s, "type") != "comic") continue;
                ++out.comicTemplateCount;
                GetComicTemplateInfo(s, out.comic);
            }
        }
        *info = out;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace vuvo
