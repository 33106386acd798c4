/*
 * Keeps settings as typed values in ordered folders and moves them to and from XML. Open and Load
 * both go through Read, which parses under limits and merges the elements into what is already
 * held; Save writes the text Print builds. Three vectors run in parallel, one entry per folder,
 * and folderIndex_ maps a folder's name to its position in them, so adding or removing a folder
 * must change all four together. The free functions at the end add access by type.
 */
#include "core/files/config_file.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>

#include "core/dialog/dialog.h"
#include "core/files/file_read.h"
#include "core/files/file_system.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "core/files/xml_helpers.h"

namespace vuvo {
namespace {

// A settings file holds a few hundred values in three levels; these bounds leave wide room for that and
// keep a damaged or hostile file from costing much time or memory.
TiLimits SettingsLimits() {
    TiLimits limits;
    limits.maxBytes = kConfigFileMaxBytes;
    limits.maxDepth = 16;
    limits.maxAttributes = 64;
    return limits;
}

// Whether TinyXML reads name back as the same element name. The first character is an ASCII letter or
// '_': TinyXML would skip some non-ASCII starts (a byte-order mark) as white space.
bool IsXmlName(const std::string& name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool other = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c >= 0x80;
        // The first character must be a letter or underscore, so "a9" passes and "9a" does not. A
        // space fails anywhere.
        if (!start && (i == 0 || !other)) return false;
    }
    return true;
}

// The value an element of the file describes; false when its type is unknown or its text does not parse.
bool ReadValue(const TiXmlElement* e, CConfigValue& v) {
    const std::string key = e->Value();
    const std::string kind = Attribute(e, "type");
    const std::string text = Attribute(e, "value");
    if (kind == "bool") {
        // Any text other than "true" reads as false, so a bool element is never rejected.
        v.SetBool(key, text == "true");
    } else if (kind == "str") {
        v.SetStr(key, text);
    } else if (kind == "real") {
        double d = 0.0;
        // Empty text counts as 0; text that is present must parse to a finite number.
        if (!text.empty() && (!ParseNumberC(text, d) || !std::isfinite(d))) return false;
        v.SetReal(key, d);
    } else if (kind == "num") {
        int32_t n = 0;
        if (!text.empty() && !ParseNumberC(text, n)) return false;
        v.SetNum(key, n);
    } else {
        // Read then leaves this element out, but goes on with those after it.
        return false;
    }
    return true;
}

std::u16string TooLargeText(const std::u16string& path, const char16_t* what) {
    // Shifting by 20 turns the byte limit into whole megabytes.
    return u"The settings file \"" + path + u"\" " + what + u" more than " +
           utf8_to_unicode(std::to_string(kConfigFileMaxBytes >> 20)) + u" MB.";
}

}  // namespace

// Each setter fills the type, the name and its own member, and leaves the other members as they
// were. In a reused value, only the member that type names is current.
void CConfigValue::SetBool(const std::string& key, bool value) {
    type = kConfigBool, name = key, boolValue = value;
}
void CConfigValue::SetStr(const std::string& key, const std::string& bytes) {
    type = kConfigStr, name = key, strValue = bytes;
}
// Text is held as UTF-8 whatever the caller's encoding, so this setter and the UTF-16 one convert
// first and share SetStr.
void CConfigValue::SetStrSJIS(const std::string& key, const std::string& text) { SetStr(key, sjis_to_utf8(text)); }
void CConfigValue::SetStrW(const std::string& key, const std::u16string& text) { SetStr(key, unicode_to_utf8(text)); }
void CConfigValue::SetReal(const std::string& key, double value) {
    type = kConfigReal, name = key, realValue = value;
}
void CConfigValue::SetNum(const std::string& key, int value) {
    type = kConfigNum, name = key, numValue = value;
}
void CConfigValue::SetBin(const std::string& key, const std::vector<uint8_t>& bytes) {
    type = kConfigBin, name = key, binValue = bytes;
}

// The position is written only on success, and index may be null. It holds until a folder is
// removed, since RemoveFolder moves later folders down.
bool CConfigFile::FolderExists(const std::string& folder, uint64_t* index) const {
    auto found = folderIndex_.find(folder);
    if (found == folderIndex_.end()) return false;
    if (index) *index = found->second;
    return true;
}

// A linear search, used while a folder has no key table.
bool CConfigFile::ValueExists(const std::vector<CConfigValue>& values, const std::string& key, uint64_t* index) const {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].name == key) {
            if (index) *index = i;
            return true;
        }
    return false;
}

namespace {

// Folders with up to this many keys are searched by a scan.
constexpr size_t kKeysScanned = 8;

}  // namespace

// A copy gets a table of its own, so later changes to one folder's positions do not reach the
// other. A folder without a table is copied without one.
CConfigFile::KeyIndex::KeyIndex(const KeyIndex& other)
    : table(other.table ? std::make_unique<std::unordered_map<std::string, size_t>>(*other.table) : nullptr) {}

CConfigFile::KeyIndex& CConfigFile::KeyIndex::operator=(const KeyIndex& other) {
    // The new table is complete before the old one is released, so a failed allocation leaves this
    // object as it was.
    if (this != &other) table = other.table ? std::make_unique<std::unordered_map<std::string, size_t>>(*other.table)
                                            : nullptr;
    return *this;
}

// Uses the folder's table once it has one and scans its values before that. The folder position
// must be valid: it is not checked here.
bool CConfigFile::FindKey(size_t folder, const std::string& key, uint64_t* index) const {
    const auto& table = keyIndex_[folder].table;
    if (!table) return ValueExists(folderValues_[folder], key, index);
    auto found = table->find(key);
    if (found == table->end()) return false;
    if (index) *index = found->second;
    return true;
}

void CConfigFile::SetFolder(const std::string& folder, uint64_t* index) {
    // Looks up and inserts in one step. The number of folders before the push is the position the
    // new one gets, so the map and the vectors agree. A folder that already exists keeps its
    // values.
    auto [at, added] = folderIndex_.try_emplace(folder, folderNames_.size());
    if (added) {
        folderNames_.push_back(folder);
        folderValues_.emplace_back();
        keyIndex_.emplace_back();
    }
    if (index) *index = at->second;
}

bool CConfigFile::RemoveFolder(const std::string& folder) {
    uint64_t at = 0;
    if (!FolderExists(folder, &at)) return false;
    const auto offset = static_cast<std::ptrdiff_t>(at);
    folderNames_.erase(folderNames_.begin() + offset);
    folderValues_.erase(folderValues_.begin() + offset);
    keyIndex_.erase(keyIndex_.begin() + offset);
    folderIndex_.erase(folder);
    // Folders behind the removed one have moved down. With A at 0, B at 1 and C at 2, removing B
    // must leave C at 1; otherwise looking up C would reach past the end of the vectors.
    for (auto& [name, index] : folderIndex_)
        if (index > at) --index;
    return true;
}

bool CConfigFile::RemoveValue(const std::string& folder, const std::string& key) {
    uint64_t f = 0, v = 0;
    if (!FolderExists(folder, &f) || !FindKey(f, key, &v)) return false;
    std::vector<CConfigValue>& values = folderValues_[f];
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(v));
    // A table stays once it is built, even if removals bring the folder back to a size that would
    // be scanned. It therefore has to follow each removal: the key goes, and the positions behind
    // it drop by one.
    if (auto& table = keyIndex_[f].table) {
        table->erase(key);
        for (auto& [name, index] : *table)
            if (index > v) --index;
    }
    return true;
}

// The pointer leads into the folder's vector, so adding or removing values or folders may
// invalidate it. Use it before the next change, or copy the value.
const CConfigValue* CConfigFile::FindValue(const std::string& folder, const std::string& key) const {
    uint64_t f = 0, v = 0;
    if (!FolderExists(folder, &f) || !FindKey(f, key, &v)) return nullptr;
    return &folderValues_[f][v];
}

// The cast drops a const that FindValue added, as this method itself is not const. *value stays
// untouched when nothing is found. Callers may change the value through the pointer but not its
// name, which the key table would not follow.
bool CConfigFile::GetValue(const std::string& folder, const std::string& key, CConfigValue** value) {
    auto* found = const_cast<CConfigValue*>(FindValue(folder, key));
    if (found && value) *value = found;
    return found != nullptr;
}

// Creates the folder if needed. True means the key was new and false that an existing value was
// replaced, so false is not a failure.
bool CConfigFile::SetValue(const std::string& folder, const CConfigValue& value) {
    uint64_t f = 0;
    SetFolder(folder, &f);
    return SetValueAt(f, value);
}

bool CConfigFile::SetValueAt(size_t folder, const CConfigValue& value) {
    std::vector<CConfigValue>& values = folderValues_[folder];
    auto& table = keyIndex_[folder].table;
    // A small folder is scanned, and the value replaces its namesake or goes to the end. The ninth
    // key makes the size exceed 8, which builds a table over all nine; later calls take the path
    // below.
    if (!table) {
        uint64_t v = 0;
        if (ValueExists(values, value.name, &v)) {
            values[v] = value;
            return false;
        }
        values.push_back(value);
        if (values.size() > kKeysScanned) {
            table = std::make_unique<std::unordered_map<std::string, size_t>>();
            for (size_t i = 0; i < values.size(); ++i) table->try_emplace(values[i].name, i);
        }
        return true;
    }
    // values.size() is the position the push below will fill, so it has to be taken before the
    // push. When the key exists, the entry keeps its old position and the value is replaced there,
    // which preserves the order.
    auto [at, added] = table->try_emplace(value.name, values.size());
    if (!added) {
        values[at->second] = value;
        return false;
    }
    values.push_back(value);
    return true;
}

bool CConfigFile::Open(const std::u16string& path) {
    // The size is checked before reading, so a huge file costs nothing; Save writes no larger file.
    if (GetFileSize(path) > kConfigFileMaxBytes) {
        ShowDialog(nullptr, TooLargeText(path, u"was not read: it holds"), kDialogWarning, kDialogOk);
        return false;
    }
    CFileRead file;
    // A file that cannot be opened, such as one not yet created, is no error: the answer is true
    // and the settings stay as they are.
    if (!file.Open(path)) return true;
    bool refused = false;
    // refused tells a document turned away by the parser from one with a few unusable values. Only
    // the first shows a box; in the second case the usable values are loaded and the answer is
    // still false.
    bool ok = Read(std::string_view(reinterpret_cast<const char*>(file.Data()), file.Size()), refused);
    if (refused)
        ShowDialog(nullptr, u"The settings file \"" + path + u"\" was not read: it is nested too deeply or has too "
                            u"many attributes.", kDialogWarning, kDialogOk);
    return ok;
}

// Reads from memory without any message box. A refused document and a skipped value both answer
// false, and the caller cannot tell them apart.
bool CConfigFile::Load(std::string_view bytes) {
    bool refused = false;
    return Read(bytes, refused);
}

bool CConfigFile::Read(std::string_view bytes, bool& refused) {
    TiXmlDocument doc;
    refused = !TiParseDocument(doc, bytes, SettingsLimits());
    if (refused) return false;
    const TiXmlElement* root = doc.FirstChildElement(rootName_.c_str());
    // Without the expected root element there is nothing to take over, and this counts as success.
    if (!root) return true;
    bool result = true;
    for (const TiXmlElement* folder = root->FirstChildElement(); folder; folder = folder->NextSiblingElement()) {
        uint64_t f = 0;
        // Values merge into a folder already held: equal keys are replaced and the others stay.
        // The position remains valid through the inner loop, which adds no folders.
        SetFolder(folder->Value(), &f);
        for (const TiXmlElement* e = folder->FirstChildElement(); e; e = e->NextSiblingElement()) {
            // A fresh value for each element, so nothing carries over from the one before.
            CConfigValue value;
            if (ReadValue(e, value)) SetValueAt(f, value);
            else result = false;
        }
    }
    return result;
}

std::string CConfigFile::Print() const {
    TiXmlDocument doc;
    // LinkEndChild hands the node to its parent, so everything created with new here is deleted
    // along with doc.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement(rootName_.c_str());
    doc.LinkEndChild(root);
    // Walking the vectors rather than the hash maps keeps folders and keys in the order they were
    // first added.
    for (size_t f = 0; f < folderNames_.size(); ++f) {
        // A folder whose name could not be read back is left out together with its values, though
        // it stays in memory. Keys are treated the same way below.
        if (!IsXmlName(folderNames_[f])) continue;
        auto* folder = new TiXmlElement(folderNames_[f].c_str());
        root->LinkEndChild(folder);
        for (const CConfigValue& v : folderValues_[f]) {
            if (!IsXmlName(v.name)) continue;
            auto* e = new TiXmlElement(v.name.c_str());
            switch (v.type) {
                case kConfigBool:
                    e->SetAttribute("type", "bool");
                    e->SetAttribute("value", BoolToString(v.boolValue).c_str());
                    break;
                case kConfigStr:
                    e->SetAttribute("type", "str");
                    e->SetAttribute("value", v.strValue.c_str());
                    break;
                case kConfigReal:
                    e->SetAttribute("type", "real");
                    e->SetAttribute("value", DoubleToString(v.realValue).c_str());
                    break;
                case kConfigNum:
                    e->SetAttribute("type", "num");
                    e->SetAttribute("value", IntToString(v.numValue).c_str());
                    break;
                default:
                    break;  // no form in the file: the key alone
            }
            folder->LinkEndChild(e);
        }
    }
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    return printer.Str();
}

bool CConfigFile::Save(const std::u16string& path) const {
    std::string text = Print();
    // The check comes before any writing, so an existing file at path is left as it was.
    if (text.size() > kConfigFileMaxBytes) {
        ShowDialog(nullptr, TooLargeText(path, u"was not saved: the settings would take"), kDialogWarning,
                   kDialogOk);
        return false;
    }
    return SaveFileAtomic(path, text.data(), text.size());
}

namespace {

// Common body of the setters below: builds a value with the given call and stores it. Whether the
// key was new or replaced is not passed on.
template <typename Set>
void Store(CConfigFile& file, const std::string& folder, Set set) {
    CConfigValue v;
    set(v);
    file.SetValue(folder, v);
}

// Null when the key is missing or holds another type. Nothing is converted between types: a value
// stored by ConfigSetNum is not found by ConfigGetReal.
const CConfigValue* Typed(const CConfigFile& file, const std::string& folder, const std::string& key, int type) {
    const CConfigValue* v = file.FindValue(folder, key);
    return v && v->type == type ? v : nullptr;
}

}  // namespace

void ConfigSetNum(CConfigFile& file, const std::string& folder, const std::string& key, int value) {
    Store(file, folder, [&](CConfigValue& v) { v.SetNum(key, value); });
}
void ConfigSetReal(CConfigFile& file, const std::string& folder, const std::string& key, double value) {
    Store(file, folder, [&](CConfigValue& v) { v.SetReal(key, value); });
}
void ConfigSetBool(CConfigFile& file, const std::string& folder, const std::string& key, bool value) {
    Store(file, folder, [&](CConfigValue& v) { v.SetBool(key, value); });
}
void ConfigSetStr(CConfigFile& file, const std::string& folder, const std::string& key, const std::string& value) {
    Store(file, folder, [&](CConfigValue& v) { v.SetStr(key, value); });
}
void ConfigSetStrSJIS(CConfigFile& file, const std::string& folder, const std::string& key, const std::string& value) {
    Store(file, folder, [&](CConfigValue& v) { v.SetStrSJIS(key, value); });
}
void ConfigSetStrW(CConfigFile& file, const std::string& folder, const std::string& key, const std::u16string& value) {
    Store(file, folder, [&](CConfigValue& v) { v.SetStrW(key, value); });
}
// Forwards to ConfigSetStrW, so both store the same bytes.
void ConfigSetStrN(CConfigFile& file, const std::string& folder, const std::string& key, const std::u16string& value) {
    ConfigSetStrW(file, folder, key, value);
}

// As in the other getters, out is left alone when the answer is false, so a caller can put its
// default there first.
bool ConfigGetNum(const CConfigFile& file, const std::string& folder, const std::string& key, int& out) {
    const CConfigValue* v = Typed(file, folder, key, kConfigNum);
    if (v) out = v->numValue;
    return v != nullptr;
}
bool ConfigGetReal(const CConfigFile& file, const std::string& folder, const std::string& key, double& out) {
    const CConfigValue* v = Typed(file, folder, key, kConfigReal);
    if (v) out = v->realValue;
    return v != nullptr;
}
bool ConfigGetBool(const CConfigFile& file, const std::string& folder, const std::string& key, bool& out) {
    const CConfigValue* v = Typed(file, folder, key, kConfigBool);
    if (v) out = v->boolValue;
    return v != nullptr;
}
bool ConfigGetStr(const CConfigFile& file, const std::string& folder, const std::string& key, std::string& out) {
    const CConfigValue* v = Typed(file, folder, key, kConfigStr);
    if (v) out = v->strValue;
    return v != nullptr;
}
// All string setters store the same type, so text saved through one encoding can be read through
// another.
bool ConfigGetStrSJIS(const CConfigFile& file, const std::string& folder, const std::string& key, std::string& out) {
    const CConfigValue* v = Typed(file, folder, key, kConfigStr);
    if (v) out = utf8_to_sjis(v->strValue);
    return v != nullptr;
}
bool ConfigGetStrW(const CConfigFile& file, const std::string& folder, const std::string& key, std::u16string& out) {
    const CConfigValue* v = Typed(file, folder, key, kConfigStr);
    if (v) out = utf8_to_unicode(v->strValue);
    return v != nullptr;
}
bool ConfigGetStrN(const CConfigFile& file, const std::string& folder, const std::string& key, std::u16string& out) {
    return ConfigGetStrW(file, folder, key, out);
}

// A folder that loses its last key this way still exists, and Print still writes it as an empty
// element.
bool ConfigRemoveValue(CConfigFile& file, const std::string& folder, const std::string& key) {
    return file.RemoveValue(folder, key);
}
bool ConfigRemoveFolder(CConfigFile& file, const std::string& folder) { return file.RemoveFolder(folder); }

}  // namespace vuvo
