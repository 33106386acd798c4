// CFontList: the installed font families as the text back end lists them, each name once, with the
// character set a face is used with: 128 (Shift_JIS) for families that cover Japanese, listed first when
// asked to, and 0 for the others. Windows also listed its "@" vertical variants; vertical writing here is a
// mode of the renderer instead, so no such names appear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuvo {

inline constexpr uint8_t kCharsetAnsi = 0;
inline constexpr uint8_t kCharsetShiftJis = 128;

// What the list keeps of a family.
struct CFontRecord {
    std::u16string family;
    uint8_t charset = kCharsetAnsi;

    friend bool operator==(const CFontRecord&, const CFontRecord&) = default;
};

class CFontList {
public:
    // Rebuilds the list from the current text back end: with shiftJisFirst the Japanese families come first
    // with character set 128, then every family not yet listed with character set 0.
    void ListUpFonts(bool shiftJisFirst);
    // Adds the font unless the name is listed; true when added.
    bool AddFont(const std::u16string& name, const CFontRecord& record);
    // Exact, case-sensitive match of the whole name; index -1 when absent.
    bool FontExists(const std::u16string& name, int* index) const;
    // Empty for an index out of range.
    std::u16string FontName(int index) const;
    // Null for an index out of range.
    const CFontRecord* FontEx(int index) const;
    int FontNum() const { return static_cast<int>(names_.size()); }
    // The listed font's character set, 0 when the name is not listed.
    uint8_t Charset(const std::u16string& name) const;

private:
    std::vector<CFontRecord> records_;
    std::vector<std::u16string> names_;
};

}  // namespace vuvo
