// The reader of vector layers. Every size, count and index that comes from the element or a block is
// checked before it is used; a failure removes what the read appended.
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/files/file_read.h"
#include "core/files/file_system.h"
#include "core/files/packer.h"
#include "core/files/xml_helpers.h"
#include "core/text/string_helpers.h"
#include "engine/layer/layer.h"
#include "vector/object/vector_object.h"
#include "tiles/tile/packed_rows.h"
#include "vector/serialize/vector_layer_io.h"
#include "vector/serialize/vector_numbers.h"
#include "vector/serialize/vector_xml_forms.h"
#include "vector/text/font_list.h"

namespace vuvo {
namespace {

// A ".rvl" file: the whole file is read, so its size is bounded first.
constexpr uint64_t kMaxRvlBytes = 64u << 20;

// Splits at ',' (empty pieces dropped) and takes the numbers `group` at a time, a short last group
// completed with 0. False for a piece that is not a number or too many points.
bool ReadNumbers(const std::string& text, size_t group, std::vector<double>* out) {
    // Counting commas first refuses an oversized text before a number is parsed or stored. Empty
    // pieces count here although they are dropped below, so a long run of bare commas can be
    // refused too. With group 2, "1,2,3" has 3 pieces, passes as 3 / 2 = 1 and comes out as 1, 2,
    // 3, 0.
    const size_t pieces = static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1;
    if (pieces / group > static_cast<size_t>(kVectorMaxPoints)) return false;
    out->clear();
    size_t at = 0;
    // The test is <= so that an empty text and a text ending in ',' end on one empty piece, which
    // is skipped; the step to end + 1 then leaves the loop.
    while (at <= text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) {
            double v = 0.0;
            if (!ParseVectorDouble(std::string_view(text).substr(at, end - at), &v)) return false;
            out->push_back(v);
        }
        at = end + 1;
    }
    while (out->size() % group != 0) out->push_back(0.0);
    return true;
}

// A missing "p" gives an empty list and true. ReadNumbers returns whole pairs, so v[i + 1] exists
// for every i, and the caller's list is cleared after the parse has succeeded.
bool ReadPoints(const TiXmlElement* e, CPointList* points) {
    std::vector<double> v;
    if (!ReadNumbers(Attribute(e, "p"), 2, &v)) return false;
    points->clear();
    for (size_t i = 0; i < v.size(); i += 2) points->push_back({v[i], v[i + 1]});
    return true;
}

// Triples of x, y and the point's third value; a text "5,6" gives one point whose third value is
// 0.
bool ReadStrokePoints(const TiXmlElement* e, std::vector<CStrokePoint>* points) {
    std::vector<double> v;
    if (!ReadNumbers(Attribute(e, "p"), 3, &v)) return false;
    points->clear();
    for (size_t i = 0; i < v.size(); i += 3) points->push_back({v[i], v[i + 1], v[i + 2]});
    return true;
}

// The callers treat the four differently: kBad fails the whole read, kMissing makes ReadText
// render the text again, kEmpty keeps the object without pixels, and kImage means the object has
// taken the image.
enum class BlockResult { kMissing, kEmpty, kImage, kBad };

size_t RowRecordBytes(int width, int bits) { return PackedRowRecordBytes(width, bits); }

// The image gets the element's width and height before the rows are unpacked into it, so the
// declared size decides the storage and not the data.
template <class TTiled>
bool FillImage(TTiled& image, int w, int h, const unsigned char* data, size_t size) {
    if (!image.Resize(w, h)) return false;
    return ExtractPackedTile(image, data, size);
}

// The block prefix + index as the object's image of kind `kind`. The raw size the block may inflate to is
// capped by what an image of that size and depth can hold, before anything is inflated.
BlockResult ReadBlock(CDidudVector* o, CPackerDecode* container, const std::string& name, const std::string& bpp,
                      int w, int h, TVectorType kind) {
    // An unknown depth becomes 0, which also makes the cap 0; a block found under such a depth
    // ends as kEmpty.
    const int bits = bpp == "32" ? 32 : bpp == "8" ? 8 : bpp == "1" ? 1 : 0;
    // An empty image is written with a side of 0 and an empty block; a negative or oversized side is damage.
    if (w < 0 || h < 0 || w > kVectorMaxImageSide || h > kVectorMaxImageSide) return BlockResult::kBad;
    // The cast comes before the multiplication so that the product is formed in 64 bits. With 100
    // rows of 404 record bytes, the block may inflate to 40400 bytes.
    const uint64_t cap = bits != 0 && w > 0 ? static_cast<uint64_t>(h) * RowRecordBytes(w, bits) : 0;
    const uint64_t left = container->RawBudgetLeft();
    // The container's budget is shared by the blocks read from it, so it is narrowed for this one
    // and then put back less what was used. With 1000 left, a cap of 300 and a block of 200, the
    // container shows 100 afterwards, used is 200 and the budget becomes 800.
    container->SetRawBudget(std::min(left, cap));
    void* raw = nullptr;
    TPackerHeader header{};
    const bool found = container->Get(name, &header, &raw);
    const uint64_t used = std::min(left, cap) - container->RawBudgetLeft();
    // Restored before the first return below, or a missing or empty block would leave the narrowed
    // budget in force for the blocks after it.
    container->SetRawBudget(left - used);
    // The buffer belongs to this function once Get returns; the holder releases it with free on
    // each return path, whatever Get answered.
    std::unique_ptr<void, decltype(&std::free)> data(raw, &std::free);
    if (!found) return BlockResult::kMissing;
    if (data == nullptr || header.rawSize == 0 || bits == 0) return BlockResult::kEmpty;
    const auto* bytes = static_cast<const unsigned char*>(data.get());
    bool ok = false;
    // Each depth has its own image type, but the rule is the same: both the unpacking and the
    // object's acceptance must succeed, or the block is kBad.
    if (bits == 32) {
        CImageTile32 image;
        ok = FillImage(image, w, h, bytes, header.rawSize) && o->SetImg32(&image, kind);
    } else if (bits == 8) {
        CImageTile8 image;
        ok = FillImage(image, w, h, bytes, header.rawSize) && o->SetImg8(&image, kind);
    } else {
        CImageTile1 image;
        ok = FillImage(image, w, h, bytes, header.rawSize) && o->SetImg1(&image, kind);
    }
    return ok ? BlockResult::kImage : BlockResult::kBad;
}

// The four sides are read for all three types, a missing one as 0; "r" is read for "frect" alone.
// The setter runs before "round" and "roundRate", which change the object's properties when they
// are present and otherwise leave them as they are.
bool ReadRectKind(CDidudVector* o, const TiXmlElement* e, const std::string& type) {
    double x = 0, y = 0, w = 0, h = 0, r = 0;
    if (!GetDouble(e, "x", &x) || !GetDouble(e, "y", &y) || !GetDouble(e, "w", &w) || !GetDouble(e, "h", &h))
        return false;
    if (type == "rect") {
        o->SetRect(x, y, w, h);
    } else if (type == "ellipse") {
        o->SetEllipse(x, y, w, h);
    } else {
        if (!GetDouble(e, "r", &r)) return false;
        o->SetFrameRect(x, y, w, h, r);
    }
    if (Present(e, "round")) o->prop.round = GetBool(e, "round");
    return GetDoubleIfPresent(e, "roundRate", &o->prop.roundRate);
}

bool ReadVertexKind(CDidudVector* o, const TiXmlElement* e, const std::string& type) {
    CPointList points;
    double r = 0;
    // "r" is skipped for "poly", so a damaged "r" there does not fail the read; for "frame" and
    // "line" it must convert, and a missing one gives 0.
    if (!ReadPoints(e, &points) || (type != "poly" && !GetDouble(e, "r", &r))) return false;
    if (type == "poly") {
        if (!o->SetPolygon(points, false, 1.0)) return false;
        if (Present(e, "round")) o->prop.round = GetBool(e, "round");
        if (Present(e, "oddEven")) o->prop.oddEven = GetBool(e, "oddEven");
        return GetDoubleIfPresent(e, "roundRate", &o->prop.roundRate);
    }
    if (type == "frame") return o->SetFrame(points, r);
    return o->SetLine(points, false, 0.5, r);
}

// Reads the numbers first, so a text that does not convert fails before a block is inflated.
// Without a container the object keeps its zoom, dpi and repeat values but gets no pixels.
bool ReadImage(CDidudVector* o, const TiXmlElement* e, CPackerDecode* container, const std::string& name) {
    double x = 0, y = 0, zoomx = 0, zoomy = 0;
    int w = 0, h = 0, dpi = 0;
    if (!GetDouble(e, "x", &x) || !GetDouble(e, "y", &y) || !GetInt(e, "width", &w) || !GetInt(e, "height", &h) ||
        !GetInt(e, "dpi", &dpi) || !GetDouble(e, "zoomx", &zoomx) || !GetDouble(e, "zoomy", &zoomy) ||
        !GetIntIfPresent(e, "repeatx", &o->prop.repeatx) || !GetIntIfPresent(e, "repeaty", &o->prop.repeaty))
        return false;
    if (container != nullptr) {
        const BlockResult r = ReadBlock(o, container, name, Attribute(e, "bpp"), w, h, kVectorImageObject);
        if (r == BlockResult::kBad) return false;
        // A missing or empty block is no failure: the object stays in the list without an image,
        // and the read goes on.
        if (r == BlockResult::kImage) o->SetOffset(TruncClamp(x), TruncClamp(y));
    }
    o->prop.zoomx = zoomx;
    o->prop.zoomy = zoomy;
    o->prop.dpi = dpi;
    return true;
}

// The text comes either from its stored picture or from a fresh rendering of the balloon. The
// stored picture is tried when there is a container and "bpp" is present; UpdateText serves the
// other cases and a missing block.
bool ReadText(CDidudVector* o, const TiXmlElement* e, CPackerDecode* container, const std::string& name,
              const CFontList& fonts) {
    o->SetText(std::u16string());
    GetTextProperty(e, &o->balloon, fonts);
    // Replaces the name ReadObject took from the "name" attribute, so a text object is named after
    // its first line.
    o->prop.name = o->balloon.FirstLine();
    int x = o->OfsX(), y = o->OfsY(), w = 0, h = 0;
    // The results are ignored on purpose of tolerance: an offset that does not convert leaves the
    // object's present one, while a missing attribute sets 0.
    ParseVectorInt(Attribute(e, "ofsx"), &x);
    ParseVectorInt(Attribute(e, "ofsy"), &y);
    o->SetOffset(x, y);
    if (!GetInt(e, "width", &w) || !GetInt(e, "height", &h)) return false;
    const std::string bpp = Attribute(e, "bpp");
    if (container != nullptr && !bpp.empty()) {
        const BlockResult r = ReadBlock(o, container, name, bpp, w, h, kVectorText);
        if (r == BlockResult::kBad) return false;
        // The offset is applied again once the image is in the object, so the stored position is
        // the one that holds.
        if (r == BlockResult::kImage) o->SetOffset(x, y);
        // An empty block also ends here, so a text saved without pixels is not rendered again.
        if (r != BlockResult::kMissing) return true;
    }
    UpdateText(o, o->balloon);
    return true;
}

// Reads the attributes common to the types, then hands over by "type". Any false here makes
// OpenVectorLayer undo the whole read, so the object may be left half filled.
bool ReadObject(CDidudVector* o, const TiXmlElement* e, CPackerDecode* container, const std::string& blockName,
                const CFontList& fonts) {
    // The writer leaves "c" out for opaque black, which is why a missing colour becomes
    // 0xFF000000.
    o->prop.color = Present(e, "c") ? GetColour(e, "c") : Bpp32(0xFF000000u);
    if (!GetDoubleIfPresent(e, "rot", &o->rot)) return false;
    o->prop.aa = GetBool(e, "aa");
    o->prop.name = AttributeNstring(e, "name");
    if (Present(e, "visible")) o->prop.visible = GetBool(e, "visible");
    int alpha = 0;
    // Kept to the low byte, so 256 becomes 0 and -1 becomes 255. A text that does not convert
    // leaves the object's alpha and does not fail the read.
    if (Present(e, "alpha") && ParseVectorInt(Attribute(e, "alpha"), &alpha))
        o->prop.alpha = static_cast<uint8_t>(alpha & 0xFF);

    const std::string type = Attribute(e, "type");
    // A stroke is the type written without a "type" attribute. The writer also omits "m" when it
    // is 0, and GetDouble turns that back into 0.
    if (type.empty()) {
        std::vector<CStrokePoint> points;
        double r = 0, m = 0;
        return GetDouble(e, "r", &r) && GetDouble(e, "m", &m) && ReadStrokePoints(e, &points) &&
               o->SetStroke(points, r, m, true);
    }
    if (type == "rect" || type == "ellipse" || type == "frect") return ReadRectKind(o, e, type);
    if (type == "poly" || type == "frame" || type == "line") return ReadVertexKind(o, e, type);
    if (type == "img") return ReadImage(o, e, container, blockName);
    if (type == "text") return ReadText(o, e, container, blockName, fonts);
    if (type == "comic") {
        o->SetComic(o->prop.name);
        return GetComicTemplateInfo(e, o->prop.comic);
    }
    if (type == "3d") return ReadScene3D(o, e);
    // An unknown type is accepted with the common attributes alone, so the entry keeps its place
    // in the list.
    return true;
}

// What the read may have to give back: the list's length, current entry and selection.
struct TListState {
    int count = 0;
    int current = 0;
    int flagCurrent = 0;
    std::vector<bool> selected;
};

TListState SaveState(const CDidudLayer* layer) {
    TListState s;
    s.count = layer->vectors.count;
    s.current = layer->vectors.current;
    s.flagCurrent = layer->vectors.flags.current;
    for (int i = 0; i < layer->vectors.flags.count; ++i) s.selected.push_back(*layer->vectors.flags.items[i]);
    return s;
}

// Undoes a failed read. New entries are at the end, so erasing from the last one down leaves the
// earlier objects untouched; with 3 entries before and 5 now, indices 4 and 3 go.
void RestoreState(CDidudLayer* layer, const TListState& s) {
    auto& list = layer->vectors;
    while (list.count > s.count) list.erase(list.count - 1);
    while (list.flags.count > s.count) list.flags.erase(list.flags.count - 1);
    for (int i = 0; i < list.flags.count && i < static_cast<int>(s.selected.size()); ++i)
        *list.flags.items[i] = s.selected[i];
    // Set after the erasures, so that whatever these do to the current entry does not last.
    list.current = s.current;
    list.flags.current = s.flagCurrent;
}

// Appends one entry for each "S" child. The counter i follows the elements and not the list, so
// block names match the writer's indices even when the layer already held objects.
bool ReadAll(CDidudLayer* layer, const TiXmlElement* element, CPackerDecode* container,
             const std::string& prefix, const CFontList& fonts, TProgressCallback callback) {
    const int n = TiChildNum(element, "S");
    int i = 0;
    for (const TiXmlElement* e = element->FirstChildElement("S"); e; e = e->NextSiblingElement("S"), ++i) {
        CVectorEntry* entry = layer->vectors.add();
        if (entry == nullptr) break;  // the list is full: the rest is left out
        auto* o = dynamic_cast<CDidudVector*>(entry->object.get());
        // The rest of the read needs a CDidudVector; an entry that came with another kind of
        // object, or none, has it replaced.
        if (o == nullptr) {
            entry->object = std::make_unique<CDidudVector>();
            o = static_cast<CDidudVector*>(entry->object.get());
        }
        o->SetParent(layer->engine);
        // Returns with the unfinished entry still in the list; OpenVectorLayer removes it through
        // RestoreState.
        if (!ReadObject(o, e, container, prefix + IntToString(i), fonts)) return false;
        o->ResizeThumb();
        o->UpdateThumb();
        CallbackStep(callback, i, n);
    }
    return true;
}

}  // namespace

// Stops at the first number that does not convert, leaving the later ones as they were; "open" is
// read even then. Missing numbers become 0.
bool GetComicTemplateInfo(const TiXmlElement* e, TComicTemplate& out) {
    bool ok = GetDouble(e, "innerWidth", &out.innerWidth) && GetDouble(e, "innerHeight", &out.innerHeight) &&
              GetDouble(e, "outerWidth", &out.outerWidth) && GetDouble(e, "outerHeight", &out.outerHeight) &&
              GetDouble(e, "cutSize", &out.cutSize);
    out.open = GetBool(e, "open");
    return ok && GetDouble(e, "openOffset", &out.openOffset);
}

bool OpenVectorLayer(CDidudLayer* layer, const TiXmlElement* element, CPackerDecode* container,
                     const std::string& prefix, const CFontList* fonts, TProgressCallback callback) {
    if (layer == nullptr || element == nullptr) return false;
    // Taken before the first append, since RestoreState relies on the old count to tell old
    // entries from new ones.
    const TListState before = SaveState(layer);
    const CFontList noFonts;
    bool ok = false;
    try {
        // Running out of memory is handled like damaged input, so both end in the same restoration
        // below.
        ok = ReadAll(layer, element, container, prefix, fonts ? *fonts : noFonts, callback);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        RestoreState(layer, before);
        return false;
    }
    layer->ResizeThumb();
    layer->UpdateThumb();
    return true;
}

bool OpenVectorLayer(CDidudLayer* layer, const TiXmlDocument& document, const CFontList* fonts,
                     TProgressCallback callback) {
    const TiXmlElement* root = document.FirstChildElement("VL");
    if (root == nullptr) return false;
    // A document has no container, so image objects come without pixels and texts are rendered
    // from their balloons.
    return OpenVectorLayer(layer, root, nullptr, std::string(), fonts, callback);
}

bool OpenVectorLayer(CDidudLayer* layer, const std::u16string& path, const CFontList* fonts,
                     TProgressCallback callback) {
    try {
        // Checked on the file's size before Open, so an oversized file is turned away without
        // being loaded.
        if (GetFileSize(path) > kMaxRvlBytes) return false;
        CFileRead file;
        if (!file.Open(path)) return false;
        TiXmlDocument document;
        TiLimits limits;
        limits.maxBytes = kMaxRvlBytes;
        limits.maxDepth = 64;
        // The view points into the data held by file, which therefore has to outlive the parse.
        if (!TiParseDocument(document,
                             std::string_view(reinterpret_cast<const char*>(file.Data()), file.Size()), limits) ||
            document.Error())
            return false;
        return OpenVectorLayer(layer, document, fonts, callback);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vuvo
