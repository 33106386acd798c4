/*
 * Provides the shared layer under the XML list files: guarded parsing, atomic saving, and typed
 * attribute access. OpenGuardedXml checks the file on disk and passes its bytes to
 * ParseGuardedXml, which applies the limits and reports a reason through an optional string. The
 * list readers pass the per-thread error slot as that string and add their own reasons with
 * XmlListFail. They clear the slot before each read, which is what makes it empty after a success.
 */
#include "fileformats/xml/xml_file.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "core/files/file_read.h"
#include "core/files/file_system.h"
#include "core/files/xml_helpers.h"
#include "core/text/string_helpers.h"

namespace vuvo {

namespace {

// Ignores case by lowering only the file's bytes, so the pattern must stay in lower case. The
// whole text is searched, so a match inside an XML comment counts too.
bool HasDoctype(std::string_view bytes) {
    static constexpr std::string_view kDoctype = "<!doctype";
    const auto it = std::search(bytes.begin(), bytes.end(), kDoctype.begin(), kDoctype.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    });
    return it != bytes.end();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Writes to value only on success, so callers can preset a default. Surrounding blanks are
// allowed, as in " 12 "; infinities and NaN are refused, which lets callers clamp and compare the
// result without special cases.
template <class T>
bool ParseNumber(const TiXmlElement* element, const char* name, T* value) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text) return false;
    T v{};
    if (!ParseNumberC(Trim(text), v)) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return false;
    }
    *value = v;
    return true;
}

// One text per thread, so reads running on different threads do not overwrite each other's reason.
thread_local std::string gXmlListError;

}  // namespace

const std::string& XmlListError() { return gXmlListError; }
std::string& XmlListErrorSlot() { return gXmlListError; }
bool XmlListFail(const char* why) {
    gXmlListError = why;
    return false;
}

bool ParseGuardedXml(std::string_view bytes, size_t maxBytes, TiXmlDocument& doc, std::string* why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (bytes.size() > maxBytes) return fail("the file is too large");
    if (HasDoctype(bytes)) return fail("the file carries a document type declaration");
    TiLimits limits;
    limits.maxBytes = maxBytes;
    limits.maxDepth = kXmlMaxDepth;
    try {
        // Two kinds of failure are kept apart: a false result here means a limit was hit, while
        // bad syntax shows up in doc.Error() afterwards.
        if (!TiParseDocument(doc, bytes, limits)) return fail("the file nests too deeply or has too many attributes");
    } catch (const std::bad_alloc&) {
        return fail("not enough memory to read the file");
    }
    if (doc.Error()) return fail("the file is not well-formed XML");
    return true;
}

bool OpenGuardedXml(const std::u16string& path, size_t maxBytes, TiXmlDocument& doc, std::string* why) {
    if (!IsFileExists(path)) {
        if (why) *why = "the file does not exist";
        return false;
    }
    // Refuses a large file before loading it; ParseGuardedXml checks again against the number of
    // bytes actually read.
    if (GetFileSize(path) > maxBytes) {
        if (why) *why = "the file is too large";
        return false;
    }
    CFileRead file;
    if (!file.Open(path)) {
        if (why) *why = "the file cannot be read";
        return false;
    }
    return ParseGuardedXml(std::string_view(reinterpret_cast<const char*>(file.Data()), file.Size()), maxBytes, doc,
                           why);
}

bool SaveXmlFile(const std::u16string& path, const TiXmlDocument& doc) {
    try {
        TiXmlPrinter printer;
        doc.Accept(&printer);
        return SaveFileAtomic(path, printer.CStr(), printer.Size());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

TiXmlElement* NewXmlDocument(TiXmlDocument& doc, const char* rootName) {
    doc.Clear();
    // The document takes ownership of linked nodes, so neither is deleted here and the returned
    // root lives only as long as doc keeps it.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    return static_cast<TiXmlElement*>(doc.LinkEndChild(new TiXmlElement(rootName)));
}

bool ReadIntAttribute(const TiXmlElement* element, const char* name, int* value) {
    return ParseNumber(element, name, value);
}

bool ReadDoubleAttribute(const TiXmlElement* element, const char* name, double* value) {
    return ParseNumber(element, name, value);
}

bool ReadBoolAttribute(const TiXmlElement* element, const char* name, bool* value) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text) return false;
    const std::string s(text);
    if (s != "true" && s != "false") return false;
    *value = ToBool(s);
    return true;
}

void WriteIntAttribute(TiXmlElement* element, const char* name, int value) {
    // A 32-bit int needs at most 11 characters, as in -2147483648. to_chars adds no terminating
    // zero, so the string is built from the end pointer it returns.
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    element->SetAttribute(name, std::string(buffer, r.ptr).c_str());
}

void WriteDoubleAttribute(TiXmlElement* element, const char* name, double value) {
    element->SetAttribute(name, DoubleToString(value).c_str());
}

void WriteBoolAttribute(TiXmlElement* element, const char* name, bool value) {
    element->SetAttribute(name, value ? "true" : "false");
}

}  // namespace vuvo
