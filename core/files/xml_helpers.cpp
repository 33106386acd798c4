#include "core/files/xml_helpers.h"

#include <tinyxml.h>

#include <cstring>

#include "core/text/text_encoding.h"

namespace vuvo {
namespace {

bool StartsWith(std::string_view s, size_t at, std::string_view prefix) {
    return s.substr(at, prefix.size()) == prefix;
}

// Position just after the first occurrence of end at or after from, or the end of s.
size_t After(std::string_view s, size_t from, std::string_view end) {
    size_t p = s.find(end, from);
    return p == std::string_view::npos ? s.size() : p + end.size();
}

// TinyXML starts an element at '<' followed by a letter, '_' or any byte from 127 up.
bool StartsName(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127; }

bool IsNameChar(unsigned char c) { return StartsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':'; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - at < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k) {
        char c = s[at + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != prefix[k]) return false;
    }
    return true;
}

// TinyXML reads "<?xml" as a declaration that ends at the first '>' outside the quoted values of its
// version, encoding and standalone attributes, and skips anything else in it by runs. The position after
// it, or npos where TinyXML gives up on the document.
size_t AfterDeclaration(std::string_view s, size_t i) {
    const size_t n = s.size();
    for (i += 5; i < n;) {
        if (s[i] == '>') return i + 1;
        while (i < n && IsSpace(s[i])) ++i;
        if (i >= n) break;
        if (StartsWithNoCase(s, i, "version") || StartsWithNoCase(s, i, "encoding") ||
            StartsWithNoCase(s, i, "standalone")) {
            while (i < n && IsNameChar(static_cast<unsigned char>(s[i]))) ++i;
            while (i < n && IsSpace(s[i])) ++i;
            if (i >= n || s[i] != '=') break;
            ++i;
            while (i < n && IsSpace(s[i])) ++i;
            if (i >= n) break;
            if (s[i] == '"' || s[i] == '\'') {
                size_t close = s.find(s[i], i + 1);
                if (close == std::string_view::npos) break;
                i = close + 1;
            } else {
                for (; i < n && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>'; ++i)
                    if (s[i] == '"' || s[i] == '\'') return std::string_view::npos;
            }
        } else {
            while (i < n && s[i] != '>' && !IsSpace(s[i])) ++i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

int TiChildNum(const TiXmlElement* parent, const char* name) {
    int n = 0;
    for (const TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name)) ++n;
    return n;
}

const TiXmlElement* TiChildElement(const TiXmlElement* parent, const char* name, int index) {
    if (index < 0) return nullptr;
    for (const TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name))
        if (index-- == 0) return e;
    return nullptr;
}

TiXmlElement* TiChildElement(TiXmlElement* parent, const char* name, int index) {
    return const_cast<TiXmlElement*>(TiChildElement(static_cast<const TiXmlElement*>(parent), name, index));
}

const TiXmlElement* TiChildElement(const TiXmlElement* parent, const char* name, const char* attributeName,
                                   const char* attributeValue) {
    for (const TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
        const char* v = e->Attribute(attributeName);
        if (v && std::strcmp(v, attributeValue) == 0) return e;
    }
    return nullptr;
}

TiXmlElement* TiChildElement(TiXmlElement* parent, const char* name, const char* attributeName,
                             const char* attributeValue) {
    return const_cast<TiXmlElement*>(
        TiChildElement(static_cast<const TiXmlElement*>(parent), name, attributeName, attributeValue));
}

const TiXmlElement* TiLastChild(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* last = nullptr;
    for (const TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name)) last = e;
    return last;
}

TiXmlElement* TiLastChild(TiXmlElement* parent, const char* name) {
    return const_cast<TiXmlElement*>(TiLastChild(static_cast<const TiXmlElement*>(parent), name));
}

std::string Attribute(const TiXmlElement* element, const char* name) {
    const char* v = element->Attribute(name);
    return v ? std::string(v) : std::string();
}

std::string AttributeSJIS(const TiXmlElement* element, const char* name) {
    return utf8_to_sjis(Attribute(element, name));
}

void SetAttributeSJIS(TiXmlElement* element, const char* name, const char* value) {
    element->SetAttribute(name, sjis_to_utf8(value ? value : "").c_str());
}

std::u16string AttributeUnicode(const TiXmlElement* element, const char* name) {
    return utf8_to_unicode(Attribute(element, name));
}

void SetAttributeUnicode(TiXmlElement* element, const char* name, const std::u16string& value) {
    element->SetAttribute(name, unicode_to_utf8(value).c_str());
}

std::u16string AttributeNstring(const TiXmlElement* element, const char* name) {
    return AttributeUnicode(element, name);
}

void SetAttributeNstring(TiXmlElement* element, const char* name, const std::u16string& value) {
    SetAttributeUnicode(element, name, value);
}

bool TiWithinLimits(std::string_view s, const TiLimits& limits) {
    // Follows TinyXML's reading of markup closely enough that every element it would open is counted
    // and no end it would not see is: comments, CDATA sections, declarations and quoted attribute values
    // are skipped as TinyXML skips them. Where the two could differ, this scan counts more, never less.
    int depth = 0;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        if (s[i] != '<') {
            ++i;
        } else if (StartsWith(s, i, "<!--")) {
            i = After(s, i + 4, "-->");
        } else if (StartsWith(s, i, "<![CDATA[")) {
            i = After(s, i + 9, "]]>");
        } else if (StartsWithNoCase(s, i, "<?xml")) {
            i = AfterDeclaration(s, i);
            if (i == std::string_view::npos) return true;  // TinyXML reads nothing after it
        } else if (StartsWith(s, i, "</")) {
            if (depth > 0) --depth;
            i = After(s, i + 2, ">");
        } else if (i + 1 < n && StartsName(static_cast<unsigned char>(s[i + 1]))) {
            // A start tag: open until "/>" or its end tag; its attributes counted by their '='.
            if (++depth > limits.maxDepth) return false;
            int attributes = 0;
            size_t j = i + 1;
            while (j < n) {
                char c = s[j];
                if (c == '"' || c == '\'') {
                    j = After(s, j + 1, std::string_view(&c, 1));
                } else if (c == '=') {
                    if (++attributes > limits.maxAttributes) return false;
                    ++j;
                } else if (c == '/' && j + 1 < n && s[j + 1] == '>') {
                    --depth;
                    j += 2;
                    break;
                } else if (c == '>') {
                    ++j;
                    break;
                } else {
                    ++j;
                }
            }
            i = j;
        } else {
            // Other "<!" and "<?" markup, and '<' before anything else, run to the next '>'.
            i = After(s, i + 1, ">");
        }
    }
    return true;
}

bool TiParseDocument(TiXmlDocument& doc, std::string_view bytes, const TiLimits& limits) {
    bytes = bytes.substr(0, bytes.find('\0'));
    if (bytes.size() > limits.maxBytes || !TiWithinLimits(bytes, limits)) return false;
    std::string text;
    text.reserve(bytes.size() + 8);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text.push_back('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            text.push_back(bytes[i]);
        }
    }
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    size_t start = 0;
    if (!IsValidUtf8(text)) {
        encoding = TIXML_ENCODING_LEGACY;
        if (StartsWith(text, 0, "\xEF\xBB\xBF")) start = 3;
    }
    // TinyXML may step a few bytes past a terminator inside a multi-byte sequence; it finds more zeros.
    text.append(8, '\0');
    doc.Parse(text.c_str() + start, nullptr, encoding);
    return true;
}

}  // namespace vuvo
