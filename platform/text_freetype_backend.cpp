// no unity: Impl holds a type of this file's anonymous namespace, which GCC warns about in an included file.
#include "platform/text_freetype_backend.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/text_fixed_backend.h"
#include "platform/text_internal.h"

namespace vuvo {
namespace {

// Bounds of the caches: a document uses a handful of faces and a few thousand characters.
constexpr size_t kMaxFaces = 32;
// When a face's map reaches this size the whole map is dropped; glyphs that callers still hold
// live on through their shared_ptr.
constexpr size_t kMaxGlyphsPerFace = 8192;

// FreeType's 26.6 fixed point (64 units to a pixel) to the nearest pixel. Halves go up on both
// sides of zero: 96 gives 2, -96 gives -1.
int Round64(FT_Pos v) { return static_cast<int>(std::floor((static_cast<double>(v) + 32.0) / 64.0)); }

// One face file at one size and style, with its glyph cache. FreeType faces are not thread-safe, so every
// use goes through the face's own lock.
class FtFace : public TextFace, public std::enable_shared_from_this<FtFace> {
public:
    // Takes ownership of both handles; hb may be null, and vertical forms are then not looked up.
    FtFace(FT_Face face, hb_font_t* hb, std::u16string family) : face_(face), hb_(hb), family_(std::move(family)) {}
    ~FtFace() override {
        hb_font_destroy(hb_);
        FT_Done_Face(face_);  // the library outlives every face (see LibraryHolder)
    }

    bool SetSize(const TextFaceRequest& r);
    void SetFallback(std::shared_ptr<TextFace> f) {
        std::lock_guard lock(mutex_);
        if (!fallback_) fallback_ = std::move(f);
    }

    const TextFaceMetrics& Metrics() const override { return metrics_; }
    std::u16string FamilyName() const override { return family_; }
    std::shared_ptr<const TextGlyph> Glyph(char32_t code, bool vertical) override;

private:
    FT_UInt VerticalForm(char32_t code, FT_UInt gid);
    std::shared_ptr<TextGlyph> Render(char32_t code, FT_UInt gid, bool upright);

    FT_Face face_;
    hb_font_t* hb_;
    std::u16string family_;
    TextFaceMetrics metrics_;
    bool fakeBold_ = false;
    bool fakeItalic_ = false;
    std::shared_ptr<TextFace> fallback_;
    // Guards face_ with its single glyph slot, fallback_ and glyphs_. metrics_ needs no lock
    // because SetSize fills it before Load hands the face out.
    std::mutex mutex_;
    std::unordered_map<uint64_t, std::shared_ptr<const TextGlyph>> glyphs_;
};

bool FtFace::SetSize(const TextFaceRequest& r) {
    const double upem = face_->units_per_EM > 0 ? face_->units_per_EM : 1000.0;
    // The descender is negative below the baseline, so subtracting it adds its depth.
    double cellUnits = static_cast<double>(face_->ascender) - face_->descender;
    double ascUnits = face_->ascender;
    double strikePos = upem * 0.3;
    double strikeSize = face_->underline_thickness;
    // FreeType sets version 0xFFFF when the font has no OS/2 table; the hhea-style values above
    // then stay in force.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        // Windows measures the cell by these, so sizes in documents mean the same here.
        cellUnits = static_cast<double>(os2->usWinAscent) + os2->usWinDescent;
        ascUnits = os2->usWinAscent;
        if (os2->yStrikeoutSize > 0) {
            strikePos = os2->yStrikeoutPosition;
            strikeSize = os2->yStrikeoutSize;
        }
    }
    // A font without usable heights would otherwise lead to a division by zero below.
    if (cellUnits <= 0) {
        cellUnits = upem;
        ascUnits = upem * 0.88;
    }
    const int request = r.height == 0 ? kTextDefaultCellHeight : r.height;
    const int asked = std::clamp(std::abs(request), 1, kTextMaxCellHeight);
    double em;
    int cell;
    // A positive height is the whole cell, a negative one the em. With 1000 units per em and a
    // cell of 1200 units, 24 gives em 20 and cell 24, and -20 gives the same pair.
    if (request > 0) {
        cell = asked;
        em = asked * upem / cellUnits;
    } else {
        em = asked;
        cell = std::clamp(static_cast<int>(std::lround(asked * cellUnits / upem)), 1, kTextMaxCellHeight);
    }
    // At 72 dpi a point is a pixel, so the size passed is the em in 1/64 pixel; the minimum of 1
    // keeps it from rounding to zero.
    if (FT_Set_Char_Size(face_, 0, std::max<FT_F26Dot6>(1, std::lround(em * 64.0)), 72, 72) != 0) return false;
    const double s = em / upem;
    TextFaceMetrics& m = metrics_;
    m.cellHeight = cell;
    m.ascent = std::clamp(static_cast<int>(std::lround(ascUnits * s)), 0, cell);
    // Taken as the remainder instead of being rounded by itself, so ascent and descent always add
    // up to the cell; the clamp above keeps it from going negative.
    m.descent = cell - m.ascent;
    m.underlineThickness = std::max(1, static_cast<int>(std::lround(face_->underline_thickness * s)));
    // Font positions count upwards from the baseline, rows downwards from the cell's top, hence
    // the minus. The position is the line's centre, so half the thickness comes off: ascent 20,
    // position -2 and thickness 2 give row 21.
    m.underlineTop = m.ascent - static_cast<int>(std::lround(face_->underline_position * s)) -
                     m.underlineThickness / 2;
    m.underlineTop = std::clamp(m.underlineTop, 0, std::max(0, cell - m.underlineThickness));
    m.strikeThickness = std::max(1, static_cast<int>(std::lround(strikeSize * s)));
    m.strikeTop = std::clamp(m.ascent - static_cast<int>(std::lround(strikePos * s)), 0,
                             std::max(0, cell - m.strikeThickness));
    fakeBold_ = r.bold && !(face_->style_flags & FT_STYLE_FLAG_BOLD);
    fakeItalic_ = r.italic && !(face_->style_flags & FT_STYLE_FLAG_ITALIC);
    return true;
}

// Shapes the single character as top-to-bottom text and takes the glyph that the font substitutes.
// HarfBuzz reads the same file and face index as FreeType, so its glyph numbers are valid for
// face_.
FT_UInt FtFace::VerticalForm(char32_t code, FT_UInt gid) {
    if (!hb_) return gid;
    hb_buffer_t* buf = hb_buffer_create();
    const uint32_t cp = code;
    hb_buffer_add_utf32(buf, &cp, 1, 0, 1);
    hb_buffer_set_direction(buf, HB_DIRECTION_TTB);
    hb_buffer_set_script(buf, HB_SCRIPT_HAN);
    hb_buffer_set_language(buf, hb_language_from_string("ja", -1));
    const hb_feature_t features[] = {{HB_TAG('v', 'e', 'r', 't'), 1, 0, ~0u},
                                     {HB_TAG('v', 'r', 't', '2'), 1, 0, ~0u}};
    hb_shape(hb_, buf, features, 2);
    unsigned int n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    // After shaping, codepoint holds a glyph index, not a character. Several glyphs, or glyph 0
    // for a missing one, leave the caller's gid in place.
    const FT_UInt out = (n == 1 && info[0].codepoint != 0) ? info[0].codepoint : gid;
    hb_buffer_destroy(buf);
    return out;
}

// The caller must hold mutex_, since loading a glyph overwrites the face's only slot. A failure
// returns an empty glyph, which Glyph caches like any other.
std::shared_ptr<TextGlyph> FtFace::Render(char32_t code, FT_UInt gid, bool upright) {
    auto g = std::make_shared<TextGlyph>();
    if (upright) gid = VerticalForm(code, gid);
    if (FT_Load_Glyph(face_, gid, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return g;  // measures 0 wide
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (fakeBold_) FT_GlyphSlot_Embolden(slot);
        if (fakeItalic_) FT_GlyphSlot_Oblique(slot);
    }
    // Read after the synthetic styles, because emboldening also changes the metrics and the
    // advance.
    const FT_Glyph_Metrics gm = slot->metrics;
    const FT_Pos advance = slot->advance.x;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g->width = static_cast<int>(bm.width);
    g->height = static_cast<int>(bm.rows);
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && g->width > 0 && g->height > 0) {
        g->coverage.resize(static_cast<size_t>(g->width) * g->height);
        for (int y = 0; y < g->height; ++y) {
            // Rows lie pitch bytes apart in the bitmap, which need not equal the width, while
            // coverage is packed without gaps; so each row is copied separately.
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            std::copy(src, src + g->width, g->coverage.begin() + static_cast<ptrdiff_t>(y) * g->width);
        }
    } else {
        // Blank characters such as the space end up here: no coverage, but the advance is still
        // set below.
        g->width = g->height = 0;
    }
    if (!upright) {
        g->advance = Round64(advance);
        g->left = slot->bitmap_left;
        // bitmap_top counts up from the baseline: ascent 20 and bitmap_top 15 put the first row at
        // 5.
        g->top = metrics_.ascent - slot->bitmap_top;
        return g;
    }
    // Upright in a column: place the horizontal origin from the vertical origin at the column's top centre.
    const int cell = metrics_.cellHeight;
    g->advance = Round64(gm.vertAdvance);
    // cell * 32 is half the cell in 1/64 pixel. Both bearings lead to the same left edge of the
    // glyph, so their difference is the way from the vertical origin to the horizontal one: cell
    // 20, bearings -576 and 64 give 640 - 576 - 64 = 0.
    const int ox = Round64(static_cast<FT_Pos>(cell) * 32 + gm.vertBearingX - gm.horiBearingX);
    // Down from the vertical origin to the glyph's top, then on down to the baseline: 2 and 15
    // pixels give 17.
    const int oy = Round64(gm.vertBearingY + gm.horiBearingY);
    g->left = ox + slot->bitmap_left;
    g->top = oy - slot->bitmap_top;
    TurnGlyphForColumn(*g, cell);
    return g;
}

std::shared_ptr<const TextGlyph> FtFace::Glyph(char32_t code, bool vertical) {
    const bool upright = vertical && IsUprightInColumn(code);
    // The low bit holds the orientation: U+0041 is 0x82, or 0x83 upright. A character that is not
    // set upright in a column shares its entry with horizontal text.
    const uint64_t key = (static_cast<uint64_t>(code) << 1) | (upright ? 1u : 0u);
    std::unique_lock lock(mutex_);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    std::shared_ptr<const TextGlyph> g;
    const FT_UInt gid = FT_Get_Char_Index(face_, code);
    // Glyph 0 means the face lacks the character. ASCII never goes to the fallback, so it shows
    // this face's own missing glyph. The local copy keeps the fallback alive while the lock is
    // released.
    if (const std::shared_ptr<TextFace> fallback = fallback_; gid == 0 && fallback && code > 0x7F) {
        // Characters the face lacks come from the default Japanese face, set on this face's baseline.
        lock.unlock();
        // Called without this face's lock, so no thread holds the locks of two faces at once.
        auto from = fallback->Glyph(code, vertical);
        // The fallback's glyph is shared with its own cache, so the shift is made on a copy. With
        // ascents of 20 here and 18 there, it moves down 2 rows.
        auto moved = std::make_shared<TextGlyph>(*from);
        if (!moved->upright) moved->top += metrics_.ascent - fallback->Metrics().ascent;
        lock.lock();
        g = moved;
    } else {
        g = Render(code, gid, upright);
    }
    if (glyphs_.size() >= kMaxGlyphsPerFace) glyphs_.clear();
    // Another thread may have stored the same key while the lock was released; emplace then keeps
    // that entry, and this call still returns its own glyph.
    glyphs_.emplace(key, g);
    return g;
}

}  // namespace

// Two lookups in a row: a face name leads to a file, then file, index, height and style lead to an
// open face. mutex guards all of it, and the methods below expect OpenFace to hold it.
struct FreeTypeTextBackend::Impl {
    std::mutex mutex;
    FT_Library library = nullptr;
    Resolver resolver;
    std::map<std::u16string, FontFileRef> resolved;
    std::map<std::tuple<std::string, int, int, bool, bool>, std::shared_ptr<FtFace>> faces;
    // Kept by file and index without the size, so a file that failed to open is not tried again
    // until ClearCache.
    std::set<std::pair<std::string, int>> unloadable;
    // A flag of its own, because an empty defaultRef is also a valid answer.
    bool defaultKnown = false;
    FontFileRef defaultRef;
    FixedTextBackend boxes;  // the last resort when no font file loads at all

    // "Not found" answers are cached too. The reference stays valid while other names are added,
    // since map entries do not move.
    const FontFileRef& Resolve(const std::u16string& name) {
        auto it = resolved.find(name);
        if (it == resolved.end())
            it = resolved.emplace(name, resolver ? resolver(name) : text_internal::FontconfigMatch(name)).first;
        return it->second;
    }
    const FontFileRef& Default() {
        if (!defaultKnown) {
            defaultRef = text_internal::FontconfigMatch(u"");
            defaultKnown = true;
        }
        return defaultRef;
    }

    std::shared_ptr<FtFace> Load(const FontFileRef& ref, const TextFaceRequest& r) {
        if (!library || ref.file.empty()) return nullptr;
        auto key = std::make_tuple(ref.file, ref.index, r.height, r.bold, r.italic);
        if (auto it = faces.find(key); it != faces.end()) return it->second;
        if (unloadable.count({ref.file, ref.index})) return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(library, ref.file.c_str(), ref.index, &face) != 0 || !face) {
            unloadable.insert({ref.file, ref.index});
            return nullptr;
        }
        // Glyphs are drawn from outlines and looked up by Unicode value, so a face without either
        // is of no use here.
        if (!(face->face_flags & FT_FACE_FLAG_SCALABLE) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
            FT_Done_Face(face);
            unloadable.insert({ref.file, ref.index});
            return nullptr;
        }
        hb_font_t* hb = nullptr;
        // Optional: if the file can't be read here, hb stays null and the face still works with
        // its ordinary glyphs.
        if (hb_blob_t* blob = hb_blob_create_from_file_or_fail(ref.file.c_str())) {
            hb_face_t* hf = hb_face_create(blob, static_cast<unsigned>(ref.index));
            hb = hb_font_create(hf);
            // The font keeps its own reference to the face, and the face to the blob, so these
            // calls only give up the local ones.
            hb_face_destroy(hf);
            hb_blob_destroy(blob);
        }
        std::u16string family = ref.family;
        if (family.empty() && face->family_name) family = text_internal::FromUtf8(face->family_name);
        auto f = std::make_shared<FtFace>(face, hb, family);
        // f already owns both handles and releases them on this return. The file is not marked
        // unloadable, as another size may work.
        if (!f->SetSize(r)) return nullptr;
        // Faces still held by callers or serving as fallbacks survive the clearing.
        if (faces.size() >= kMaxFaces) faces.clear();
        faces.emplace(key, f);
        return f;
    }
};

namespace {

// FreeType's library must outlive every face a caller still holds, so the process keeps it to the end.
FT_Library SharedLibrary() {
    // Initialised once even with several threads. On failure it stays null, Load returns null for
    // every file, and OpenFace hands out the box glyphs.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

}  // namespace

FreeTypeTextBackend::FreeTypeTextBackend(Resolver resolver) : impl_(std::make_unique<Impl>()) {
    impl_->library = SharedLibrary();
    impl_->resolver = std::move(resolver);
}

FreeTypeTextBackend::~FreeTypeTextBackend() = default;

// Tries the named face, then the default, then the boxes. A named face that did load also gets the
// default, at the same size and style, as its fallback.
std::shared_ptr<TextFace> FreeTypeTextBackend::OpenFace(const TextFaceRequest& request) {
    std::lock_guard lock(impl_->mutex);
    const FontFileRef& def = impl_->Default();
    std::shared_ptr<FtFace> face;
    if (!request.face.empty()) face = impl_->Load(impl_->Resolve(request.face), request);
    if (!face) face = impl_->Load(def, request);
    if (!face) return impl_->boxes.OpenFace(request);
    if (!request.face.empty()) {
        const FontFileRef& ref = impl_->Resolve(request.face);
        // Both checks keep a face from becoming its own fallback: the first when the name leads to
        // the default file, the second when the named file failed and face already is the default.
        if (ref.file != def.file || ref.index != def.index)
            if (auto fb = impl_->Load(def, request); fb && fb != face) face->SetFallback(fb);
    }
    return face;
}

std::vector<FontFamilyInfo> FreeTypeTextBackend::ListFamilies() { return text_internal::FontconfigFamilies(); }

// Faces already handed out stay usable; the next OpenFace asks for names and the default again.
void FreeTypeTextBackend::ClearCache() {
    std::lock_guard lock(impl_->mutex);
    impl_->faces.clear();
    impl_->resolved.clear();
    impl_->unloadable.clear();
    impl_->defaultKnown = false;
}

// Bypasses the resolver and the cached names, so it needs no lock, and its answer can differ from
// the file OpenFace uses.
FontFileRef FreeTypeTextBackend::MatchFontFile(const std::u16string& face) {
    return text_internal::FontconfigMatch(face);
}

TextBackend& SystemTextBackend() { return TextBackendSlot::Default(); }

}  // namespace vuvo
