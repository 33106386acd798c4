/*
 * Builds the list of installed font families and answers lookups by name or index. Names and
 * records sit in two vectors where the same index means the same font, so both are cleared
 * together and grow together in AddFont. Lookups go through FontExists, a linear search.
 */
#include "vector/text/font_list.h"

#include <algorithm>

#include "platform/text_backend.h"

namespace vuvo {

void CFontList::ListUpFonts(bool shiftJisFirst) {
    records_.clear();
    names_.clear();
    const std::vector<FontFamilyInfo> families = CurrentTextBackend().ListFamilies();
    // This pass must run first: AddFont refuses a listed name, so the second pass cannot overwrite
    // 128 with 0. Without shiftJisFirst even Japanese families get 0.
    if (shiftJisFirst)
        for (const FontFamilyInfo& f : families)
            if (f.japanese) AddFont(f.name, {f.name, kCharsetShiftJis});
    for (const FontFamilyInfo& f : families) AddFont(f.name, {f.name, kCharsetAnsi});
}

bool CFontList::AddFont(const std::u16string& name, const CFontRecord& record) {
    if (FontExists(name, nullptr)) return false;
    names_.push_back(name);
    records_.push_back(record);
    return true;
}

bool CFontList::FontExists(const std::u16string& name, int* index) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    const bool found = it != names_.end();
    if (index) *index = found ? static_cast<int>(it - names_.begin()) : -1;
    return found;
}

std::u16string CFontList::FontName(int index) const {
    return index >= 0 && index < FontNum() ? names_[static_cast<size_t>(index)] : std::u16string();
}

const CFontRecord* CFontList::FontEx(int index) const {
    return index >= 0 && index < FontNum() ? &records_[static_cast<size_t>(index)] : nullptr;
}

// A result of 0 can mean either a listed font with character set 0 or an unlisted name.
uint8_t CFontList::Charset(const std::u16string& name) const {
    int index = -1;
    return FontExists(name, &index) ? records_[static_cast<size_t>(index)].charset : 0;
}

}  // namespace vuvo
