#include "core/files/config_file.h"

#include <tinyxml.h>

#include <boost/lexical_cast/try_lexical_convert.hpp>
#include <cmath>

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
    limits.maxBytes = 2u << 20;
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
        v.SetBool(key, text == "true");
    } else if (kind == "str") {
        v.SetStr(key, text);
    } else if (kind == "real") {
        double d = 0.0;
        if (!text.empty() && (!boost::conversion::try_lexical_convert(text, d) || !std::isfinite(d))) return false;
        v.SetReal(key, d);
    } else if (kind == "num") {
        int32_t n = 0;
        if (!text.empty() && !boost::conversion::try_lexical_convert(text, n)) return false;
        v.SetNum(key, n);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void CConfigValue::SetBool(const std::string& key, bool value) {
    type = kConfigBool, name = key, boolValue = value;
}
void CConfigValue::SetStr(const std::string& key, const std::string& bytes) {
    type = kConfigStr, name = key, strValue = bytes;
}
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

bool CConfigFile::FolderExists(const std::string& folder, uint64_t* index) const {
    for (size_t i = 0; i < folderNames_.size(); ++i)
        if (folderNames_[i] == folder) {
            if (index) *index = i;
            return true;
        }
    return false;
}

bool CConfigFile::ValueExists(const std::vector<CConfigValue>& values, const std::string& key, uint64_t* index) const {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].name == key) {
            if (index) *index = i;
            return true;
        }
    return false;
}

void CConfigFile::SetFolder(const std::string& folder, uint64_t* index) {
    uint64_t at = 0;
    if (!FolderExists(folder, &at)) {
        at = folderNames_.size();
        folderNames_.push_back(folder);
        folderValues_.emplace_back();
    }
    if (index) *index = at;
}

bool CConfigFile::RemoveFolder(const std::string& folder) {
    uint64_t at = 0;
    if (!FolderExists(folder, &at)) return false;
    folderNames_.erase(folderNames_.begin() + static_cast<std::ptrdiff_t>(at));
    folderValues_.erase(folderValues_.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

bool CConfigFile::RemoveValue(const std::string& folder, const std::string& key) {
    uint64_t f = 0, v = 0;
    if (!FolderExists(folder, &f) || !ValueExists(folderValues_[f], key, &v)) return false;
    folderValues_[f].erase(folderValues_[f].begin() + static_cast<std::ptrdiff_t>(v));
    return true;
}

const CConfigValue* CConfigFile::FindValue(const std::string& folder, const std::string& key) const {
    uint64_t f = 0, v = 0;
    if (!FolderExists(folder, &f) || !ValueExists(folderValues_[f], key, &v)) return nullptr;
    return &folderValues_[f][v];
}

bool CConfigFile::GetValue(const std::string& folder, const std::string& key, CConfigValue** value) {
    auto* found = const_cast<CConfigValue*>(FindValue(folder, key));
    if (found && value) *value = found;
    return found != nullptr;
}

bool CConfigFile::SetValue(const std::string& folder, const CConfigValue& value) {
    uint64_t f = 0, v = 0;
    SetFolder(folder, &f);
    std::vector<CConfigValue>& values = folderValues_[f];
    if (ValueExists(values, value.name, &v)) {
        values[v] = value;
        return false;
    }
    values.push_back(value);
    return true;
}

bool CConfigFile::Open(const std::u16string& path) {
    CFileRead file;
    if (!file.Open(path)) return true;
    return Load(std::string_view(reinterpret_cast<const char*>(file.Data()), file.Size()));
}

bool CConfigFile::Load(std::string_view bytes) {
    TiXmlDocument doc;
    if (!TiParseDocument(doc, bytes, SettingsLimits())) return false;
    const TiXmlElement* root = doc.FirstChildElement(rootName_.c_str());
    if (!root) return true;
    bool result = true;
    for (const TiXmlElement* folder = root->FirstChildElement(); folder; folder = folder->NextSiblingElement()) {
        const std::string folderName = folder->Value();
        SetFolder(folderName, nullptr);
        for (const TiXmlElement* e = folder->FirstChildElement(); e; e = e->NextSiblingElement()) {
            CConfigValue value;
            if (ReadValue(e, value)) SetValue(folderName, value);
            else result = false;
        }
    }
    return result;
}

std::string CConfigFile::Print() const {
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement(rootName_.c_str());
    doc.LinkEndChild(root);
    for (size_t f = 0; f < folderNames_.size(); ++f) {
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
    return SaveFileAtomic(path, text.data(), text.size());
}

namespace {

template <typename Set>
void Store(CConfigFile& file, const std::string& folder, Set set) {
    CConfigValue v;
    set(v);
    file.SetValue(folder, v);
}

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
void ConfigSetStrN(CConfigFile& file, const std::string& folder, const std::string& key, const std::u16string& value) {
    ConfigSetStrW(file, folder, key, value);
}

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

bool ConfigRemoveValue(CConfigFile& file, const std::string& folder, const std::string& key) {
    return file.RemoveValue(folder, key);
}
bool ConfigRemoveFolder(CConfigFile& file, const std::string& folder) { return file.RemoveFolder(folder); }

}  // namespace vuvo
