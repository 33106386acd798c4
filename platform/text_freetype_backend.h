// The text back end of the program: FreeType draws and measures glyphs, fontconfig lists the installed
// families and finds the file for a face name, HarfBuzz picks a font's vertical forms (the 'vert' and 'vrt2'
// features: Japanese punctuation, brackets, the long vowel mark and small kana turned or moved as in print).
//
// Names of Windows faces that documents carry ("MS UI Gothic", "ＭＳ Ｐゴシック", "Tahoma" ...) are matched
// to an installed Japanese or Latin sans face. A file that cannot be loaded falls back to the default face
// (IPA P Gothic, else any Japanese face, else any face); when no face at all can be loaded, glyphs come
// from a built-in box shape, so text never silently disappears.
//
// Glyphs are drawn from their outlines without hinting or embedded bitmaps, so one font file gives the same
// coverage on every machine. Bold and italic are synthesised when the family has no such face. Faces and
// glyphs are cached; every call is safe from any thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/text_backend.h"

namespace vuvo {

// Where a face name leads: a font file and the face index inside it; an empty file means "not found".
struct FontFileRef {
    std::string file;
    int index = 0;
    std::u16string family;
};

class FreeTypeTextBackend : public TextBackend {
public:
    using Resolver = std::function<FontFileRef(const std::u16string& face)>;

    // resolver maps a face name to a file; the default asks fontconfig. The default face is always found
    // through fontconfig.
    explicit FreeTypeTextBackend(Resolver resolver = {});
    ~FreeTypeTextBackend() override;
    FreeTypeTextBackend(const FreeTypeTextBackend&) = delete;
    FreeTypeTextBackend& operator=(const FreeTypeTextBackend&) = delete;

    std::shared_ptr<TextFace> OpenFace(const TextFaceRequest& request) override;
    std::vector<FontFamilyInfo> ListFamilies() override;
    void ClearCache() override;

    // fontconfig's answer for a face name, with the Windows names mapped (empty: the default face).
    static FontFileRef MatchFontFile(const std::u16string& face);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace vuvo
