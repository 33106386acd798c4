// Reading and writing the program's small XML files. A read goes through a guard before TinyXML sees the
// bytes: a size cap, no document type declaration, and element nesting of at most 64 (TinyXML parses by
// recursion, so a crafted file of 100 000 nested elements would overflow the stack). A write goes to a
// temporary file beside the target and replaces it only when complete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;

namespace vuvo {

// Cap for the small settings-like files.
inline constexpr size_t kSmallXmlMaxBytes = size_t{16} << 20;
inline constexpr int kXmlMaxDepth = 64;

// False, with a reason, when the bytes break a guard rule or do not parse.
bool ParseGuardedXml(std::string_view bytes, size_t maxBytes, TiXmlDocument& doc, std::string* why);
// The same for a whole file; a missing file, a folder or a file over maxBytes is refused before reading.
bool OpenGuardedXml(const std::u16string& path, size_t maxBytes, TiXmlDocument& doc, std::string* why);
// Why the last read of one of the small list files (brushes, brush sizes, palette, styles) on this thread
// failed; empty after a success. XmlListFail sets it and answers false.
const std::string& XmlListError();
std::string& XmlListErrorSlot();
bool XmlListFail(const char* why);
// Prints doc and replaces the file atomically.
bool SaveXmlFile(const std::u16string& path, const TiXmlDocument& doc);

// A new document holding the declaration "1.0", "UTF-8" and a root element of this name (returned).
TiXmlElement* NewXmlDocument(TiXmlDocument& doc, const char* rootName);

// Attribute values read as the user's own settings files are read: a value that does not parse leaves the
// field as it was. Numbers are read independently of the locale.
bool ReadIntAttribute(const TiXmlElement* element, const char* name, int* value);
bool ReadDoubleAttribute(const TiXmlElement* element, const char* name, double* value);
bool ReadBoolAttribute(const TiXmlElement* element, const char* name, bool* value);
void WriteIntAttribute(TiXmlElement* element, const char* name, int value);
// Six significant digits, as every settings-like file writes its reals.
void WriteDoubleAttribute(TiXmlElement* element, const char* name, double value);
void WriteBoolAttribute(TiXmlElement* element, const char* name, bool value);

}  // namespace vuvo
