/*
 * Converts values to and from attribute text, and fills fields from the attributes of a TinyXML
 * element. The writers and parsers are free functions built on std::to_chars and std::from_chars,
 * and the parsers assign their output only once the whole text has been accepted. CPmpAttrReader
 * looks up an attribute, hands its text to the matching parser and records a failure in ok_ and
 * why_. Reading goes on after a failure, so a caller can read a run of attributes and check Ok()
 * once at the end. The reader only borrows the element, which must outlive it.
 */
#include "fileformats/pmp/pmp_values.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vuvo {

std::string PmpIntText(int64_t value) {
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// With no precision given, to_chars writes the shortest digits that parse back to the same double,
// so 0.1 becomes "0.1".
std::string PmpRealText(double value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string PmpColourText(TBpp32 value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s(8, '0');
    // Takes the highest four bits first: 0x80FF0000 shifted by 28 gives 8, and the last shift is
    // 0. Leading zeros stay, so the text is eight digits long.
    for (int i = 0; i < 8; ++i) s[static_cast<size_t>(i)] = kHex[(value.c >> (28 - 4 * i)) & 0xF];
    return s;
}

std::string PmpListText(const std::vector<CVector2<double>>& points) {
    std::string s;
    for (const auto& p : points) {
        // A written number is never empty, so s is empty only before the first point.
        if (!s.empty()) s += ',';
        s += PmpRealText(p.x);
        s += ',';
        s += PmpRealText(p.y);
    }
    return s;
}

bool PmpParseInt(std::string_view text, int64_t lo, int64_t hi, int64_t* out) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // Comparing r.ptr with end refuses trailing characters such as "12px". from_chars itself
    // refuses leading spaces and a plus sign, and reports overflow through r.ec.
    if (text.empty() || r.ec != std::errc() || r.ptr != end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool PmpParseReal(std::string_view text, double* out) {
    double v = 0.0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // from_chars accepts "inf" and "nan", so the isfinite test is what keeps them out.
    if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool PmpParseBool(std::string_view text, bool* out) {
    if (text == "true") *out = true;
    else if (text == "false") *out = false;
    else return false;
    return true;
}

bool PmpParseColour(std::string_view text, TBpp32* out) {
    // Eight digits fill the 32 bits; a ninth would push the first one out. Shorter text fills from
    // the low end, so "FF" gives 0x000000FF.
    if (text.empty() || text.size() > 8) return false;
    uint32_t v = 0;
    for (char ch : text) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else return false;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    out->c = v;
    return true;
}

bool PmpParseList(std::string_view text, size_t maxPoints, std::vector<CVector2<double>>* out) {
    std::vector<CVector2<double>> points;
    if (text.empty()) {
        out->clear();
        return true;
    }
    // Count first, so a huge list is refused before anything is allocated.
    const size_t numbers = static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1;
    // "1,2,3,4" has three commas, hence four numbers and two points.
    if (numbers % 2 != 0 || numbers / 2 > maxPoints) return false;
    points.reserve(numbers / 2);
    size_t pos = 0;
    double pending = 0.0;
    bool half = false;
    // The bound includes text.size() so that a trailing comma yields an empty last piece, which
    // PmpParseReal refuses. After the final number pos is size + 1 and the loop ends.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) comma = text.size();
        double v = 0.0;
        if (!PmpParseReal(text.substr(pos, comma - pos), &v)) return false;
        if (half) points.push_back({pending, v});
        else pending = v;
        half = !half;
        pos = comma + 1;
    }
    *out = std::move(points);
    return true;
}

const char* CPmpAttrReader::Raw(const char* name) const { return element_->Attribute(name); }
bool CPmpAttrReader::Has(const char* name) const { return Raw(name) != nullptr; }
// A missing and an empty attribute look the same here; Has tells them apart.
std::string CPmpAttrReader::Text(const char* name) const {
    const char* s = Raw(name);
    return s ? std::string(s) : std::string();
}
void CPmpAttrReader::Fail(const std::string& why) {
    if (ok_) why_ = why;
    ok_ = false;
}

// The result is narrowed to 32 bits, so lo and hi must lie within the int32_t range.
void CPmpAttrReader::Int(const char* name, int64_t lo, int64_t hi, int32_t* field) {
    const char* s = Raw(name);
    if (!s) return;
    int64_t v = 0;
    if (!PmpParseInt(s, lo, hi, &v)) return Fail(std::string("bad value of \"") + name + "\"");
    *field = static_cast<int32_t>(v);
}

void CPmpAttrReader::Int64(const char* name, int64_t lo, int64_t hi, int64_t* field) {
    const char* s = Raw(name);
    if (!s) return;
    // The field can be passed straight in because PmpParseInt leaves it alone on failure.
    if (!PmpParseInt(s, lo, hi, field)) Fail(std::string("bad value of \"") + name + "\"");
}

void CPmpAttrReader::IntClamped(const char* name, int64_t lo, int64_t hi, int32_t* field) {
    const char* s = Raw(name);
    if (!s) return;
    int64_t v = 0;
    // Clamping applies only to values that fit 32 bits: with limits 0 and 100, "250" becomes 100,
    // but "3000000000" is refused. lo must not exceed hi, as std::clamp requires.
    if (!PmpParseInt(s, INT32_MIN, INT32_MAX, &v)) return Fail(std::string("bad value of \"") + name + "\"");
    *field = static_cast<int32_t>(std::clamp(v, lo, hi));
}

void CPmpAttrReader::Real(const char* name, double* field) {
    const char* s = Raw(name);
    if (s && !PmpParseReal(s, field)) Fail(std::string("bad value of \"") + name + "\"");
}

void CPmpAttrReader::Bool(const char* name, bool* field) {
    const char* s = Raw(name);
    if (s && !PmpParseBool(s, field)) Fail(std::string("bad value of \"") + name + "\"");
}

void CPmpAttrReader::Colour(const char* name, TBpp32* field) {
    const char* s = Raw(name);
    if (s && !PmpParseColour(s, field)) Fail(std::string("bad value of \"") + name + "\"");
}

// A present but empty attribute clears the field, while a missing one keeps its points.
void CPmpAttrReader::List(const char* name, size_t maxPoints, std::vector<CVector2<double>>* field) {
    const char* s = Raw(name);
    if (s && !PmpParseList(s, maxPoints, field)) Fail(std::string("bad value of \"") + name + "\"");
}

}  // namespace vuvo
