// The engine's vocabulary on top of TinyXML: child elements by name, attribute values converted between
// the UTF-8 of every XML file and the program's narrow, Shift_JIS or wide strings, and a guarded parse
// for XML that comes from outside.
//
// Lookups walk the parent's children from the first every time; the files are small.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;

namespace vuvo {

// How many direct child elements of parent are named name.
int TiChildNum(const TiXmlElement* parent, const char* name);
// The index-th child element named name (0 the first), or null.
const TiXmlElement* TiChildElement(const TiXmlElement* parent, const char* name, int index);
TiXmlElement* TiChildElement(TiXmlElement* parent, const char* name, int index);
// The first child element named name whose attribute attributeName exists and equals attributeValue.
const TiXmlElement* TiChildElement(const TiXmlElement* parent, const char* name, const char* attributeName,
                                   const char* attributeValue);
TiXmlElement* TiChildElement(TiXmlElement* parent, const char* name, const char* attributeName,
                             const char* attributeValue);
// The last child element named name, or null.
const TiXmlElement* TiLastChild(const TiXmlElement* parent, const char* name);
TiXmlElement* TiLastChild(TiXmlElement* parent, const char* name);

// The attribute's UTF-8 text, entities decoded; a missing attribute gives "" like an empty one.
std::string Attribute(const TiXmlElement* element, const char* name);
std::string AttributeSJIS(const TiXmlElement* element, const char* name);
void SetAttributeSJIS(TiXmlElement* element, const char* name, const char* value);
std::u16string AttributeUnicode(const TiXmlElement* element, const char* name);
void SetAttributeUnicode(TiXmlElement* element, const char* name, const std::u16string& value);
std::u16string AttributeNstring(const TiXmlElement* element, const char* name);
void SetAttributeNstring(TiXmlElement* element, const char* name, const std::u16string& value);

// Bounds for XML read from files. TinyXML parses by recursion and looks for duplicate attributes by a
// linear search, so unbounded nesting would overflow the stack and huge attribute lists would take hours.
struct TiLimits {
    size_t maxBytes = 16u << 20;
    int maxDepth = 256;
    int maxAttributes = 1024;  // per element
};

// Whether bytes stay within the depth and attribute limits; a conservative scan of the markup that
// follows TinyXML's reading of tags, comments, CDATA sections and quoted values.
bool TiWithinLimits(std::string_view bytes, const TiLimits& limits);

// Parses bytes as a file's contents into doc, reading them up to the first zero byte as TinyXML does
// for files, with line ends made "\n" and the encoding taken from the document (a byte-order mark or a
// UTF-8 declaration). Text that is not valid UTF-8 is read byte by byte, so a damaged sequence cannot
// make the parser step over markup. False, with doc untouched, when bytes exceed the limits; otherwise
// true, and doc holds what TinyXML built up to any error (doc.Error() tells).
bool TiParseDocument(TiXmlDocument& doc, std::string_view bytes, const TiLimits& limits);

}  // namespace vuvo
