/*
 * Converts between attributes and values for the vector-layer reader and writer. The setters
 * format a value and store it as text, and the getters fetch the text and parse it, the number
 * getters passing on whether it converted.
 */
#include "vector/serialize/vector_xml_forms.h"

#include <tinyxml.h>

#include "core/files/xml_helpers.h"
#include "core/text/string_helpers.h"
#include "vector/serialize/vector_numbers.h"

namespace vuvo {

void SetNumber(TiXmlElement* element, const char* name, double value) {
    element->SetAttribute(name, ToString(value).c_str());
}
void SetGeneral(TiXmlElement* element, const char* name, double value) {
    element->SetAttribute(name, GeneralToString(value).c_str());
}
void SetInt(TiXmlElement* element, const char* name, int value) {
    element->SetAttribute(name, IntToString(value).c_str());
}
void SetBool(TiXmlElement* element, const char* name, bool value) {
    element->SetAttribute(name, value ? "true" : "false");
}
// Masking off alpha keeps the number within six digits: 0x80102030 is stored as "102030".
void SetColour(TiXmlElement* element, const char* name, TBpp32 colour) {
    element->SetAttribute(name, NumToHexStr(colour.c & 0x00FFFFFFu, 6).c_str());
}

// An empty attribute counts as absent, so the readers below keep the caller's value for it.
bool Present(const TiXmlElement* element, const char* name) {
    const char* v = element->Attribute(name);
    return v != nullptr && *v != '\0';
}
bool GetDouble(const TiXmlElement* element, const char* name, double* out) {
    return ParseVectorDouble(Attribute(element, name), out);
}
bool GetInt(const TiXmlElement* element, const char* name, int* out) {
    return ParseVectorInt(Attribute(element, name), out);
}
// True when absent, so callers can chain it; false is left for a damaged text.
bool GetDoubleIfPresent(const TiXmlElement* element, const char* name, double* out) {
    return !Present(element, name) || GetDouble(element, name, out);
}
bool GetIntIfPresent(const TiXmlElement* element, const char* name, int* out) {
    return !Present(element, name) || GetInt(element, name, out);
}
// Exactly "true" counts; "1" or "True" reads as false.
bool GetBool(const TiXmlElement* element, const char* name) { return Attribute(element, name) == "true"; }
TBpp32 GetColour(const TiXmlElement* element, const char* name) {
    return Bpp32(HexStrToNum(Attribute(element, name)) | 0xFF000000u);
}

}  // namespace vuvo
