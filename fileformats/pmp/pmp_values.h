// The value forms of the document description: integers, reals that read back exactly, "true"/"false",
// AARRGGBB colours and comma-separated point lists, written and parsed independently of the locale.
// Parsing is strict: the whole text must be the value, in range, or the document is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/pixel/pixel.h"
#include "tiles/geometry/vector2.h"

class TiXmlElement;

namespace vuvo {

std::string PmpIntText(int64_t value);
std::string PmpRealText(double value);
std::string PmpColourText(TBpp32 value);
std::string PmpListText(const std::vector<CVector2<double>>& points);

bool PmpParseInt(std::string_view text, int64_t lo, int64_t hi, int64_t* out);
bool PmpParseReal(std::string_view text, double* out);
bool PmpParseBool(std::string_view text, bool* out);
bool PmpParseColour(std::string_view text, TBpp32* out);
// At most maxPoints points; an odd count of numbers is refused.
bool PmpParseList(std::string_view text, size_t maxPoints, std::vector<CVector2<double>>* out);

// Reads the optional attributes of one element into fields; a present value that does not parse or lies
// out of range marks the reader failed (first reason kept). A missing one leaves the field as it is.
class CPmpAttrReader {
public:
    explicit CPmpAttrReader(const TiXmlElement* element) : element_(element) {}
    bool Has(const char* name) const;
    void Int(const char* name, int64_t lo, int64_t hi, int32_t* field);
    void Int64(const char* name, int64_t lo, int64_t hi, int64_t* field);
    // Out-of-range values are clamped instead of refused.
    void IntClamped(const char* name, int64_t lo, int64_t hi, int32_t* field);
    void Real(const char* name, double* field);
    void Bool(const char* name, bool* field);
    void Colour(const char* name, TBpp32* field);
    void List(const char* name, size_t maxPoints, std::vector<CVector2<double>>* field);
    // The attribute's text, or empty when missing.
    std::string Text(const char* name) const;
    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }
    void Fail(const std::string& why);

private:
    const char* Raw(const char* name) const;
    const TiXmlElement* element_;
    bool ok_ = true;
    std::string why_;
};

}  // namespace vuvo
