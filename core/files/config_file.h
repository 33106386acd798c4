// The typed settings store: ordered folders of ordered, named values of five kinds, kept in memory and
// read from and written to an XML file ("config.xml" for every window's state, "label.xml" for palette
// labels).
//
// The file, written by TinyXML's printer:
//   <?xml version="1.0" encoding="UTF-8" ?>
//   <Config>
//       <AlignWindow>
//           <Left type="num" value="12" />
//           <Visible type="bool" value="true" />
//       </AlignWindow>
//   </Config>
// Windows preset their defaults and then read through the ConfigGet functions, which leave the caller's
// variable alone when the key is missing or holds another kind; a value in the file that does not parse
// is skipped on reading, so its default stays. Names are compared byte for byte and must be XML names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vuvo {

// The largest settings file Open reads and Save writes: a few hundred values take some 20 KB, and the
// bound keeps a damaged or hostile file from costing much time or memory.
inline constexpr size_t kConfigFileMaxBytes = 2u << 20;

enum : int { kConfigNone = 0, kConfigBool = 1, kConfigStr = 2, kConfigReal = 3, kConfigNum = 4, kConfigBin = 5 };

// One typed value. Each setter sets the type, the name and its own field and leaves the other fields alone.
class CConfigValue {
public:
    void SetBool(const std::string& key, bool value);
    void SetStr(const std::string& key, const std::string& bytes);
    void SetStrSJIS(const std::string& key, const std::string& text);     // stored as UTF-8
    void SetStrW(const std::string& key, const std::u16string& text);     // stored as UTF-8
    void SetReal(const std::string& key, double value);
    void SetNum(const std::string& key, int value);
    void SetBin(const std::string& key, const std::vector<uint8_t>& bytes);  // has no form in the file
    void Copy(const CConfigValue& other) { *this = other; }

    std::string name;
    int type = kConfigNone;
    bool boolValue = false;
    std::string strValue;
    double realValue = 0.0;
    int32_t numValue = 0;
    std::vector<uint8_t> binValue;
};

class CConfigFile {
public:
    // The root element's name, "Config" unless set.
    void SetRootStr(const std::string& name) { rootName_ = name; }

    // index may be null.
    bool FolderExists(const std::string& folder, uint64_t* index) const;
    bool ValueExists(const std::vector<CConfigValue>& values, const std::string& key, uint64_t* index) const;
    // The folder's position; it is appended, empty, when missing.
    void SetFolder(const std::string& folder, uint64_t* index);
    bool RemoveFolder(const std::string& folder);
    bool RemoveValue(const std::string& folder, const std::string& key);
    // A pointer into the store, valid until the store changes; false (nothing created) when missing.
    bool GetValue(const std::string& folder, const std::string& key, CConfigValue** value);
    const CConfigValue* FindValue(const std::string& folder, const std::string& key) const;
    // Stores a copy under value.name, creating the folder when missing. An existing key is overwritten in
    // place and the result is false; a new key is appended and the result is true.
    bool SetValue(const std::string& folder, const CConfigValue& value);

    // Adds what the file holds to the store (a folder met again joins the one held, a key met again
    // overwrites in place). A missing or unreadable file, or one without the root element, changes nothing
    // and gives true; XML cut off or broken gives what came before the break. False when a value had no
    // known type or did not parse (it is skipped), or the file was refused as larger than
    // kConfigFileMaxBytes, too deep or with too many attributes; a refused file is also reported to the
    // user through ShowDialog.
    bool Open(const std::u16string& path);
    // Open's reading of a file's bytes, without the message.
    bool Load(std::string_view bytes);
    // Writes the whole store through a temporary file renamed over path, so a failed save leaves the old
    // file whole. False when the file could not be written, or when the text would exceed
    // kConfigFileMaxBytes (nothing is written and the user is told, since Open would refuse it). Folders
    // and keys that are not XML names, and values without a type, are left out, since the file could not
    // be read back otherwise.
    bool Save(const std::u16string& path) const;
    // The text Save writes.
    std::string Print() const;

    const std::vector<std::string>& FolderNames() const { return folderNames_; }
    const std::vector<std::vector<CConfigValue>>& FolderValues() const { return folderValues_; }

private:
    // A folder's key positions by name, kept only once the folder holds more than a few keys: most hold
    // a handful, where a scan is quicker than hashing and costs no memory. Copies copy the table.
    class KeyIndex {
    public:
        KeyIndex() = default;
        KeyIndex(const KeyIndex& other);
        KeyIndex& operator=(const KeyIndex& other);
        KeyIndex(KeyIndex&&) noexcept = default;
        KeyIndex& operator=(KeyIndex&&) noexcept = default;
        std::unique_ptr<std::unordered_map<std::string, size_t>> table;
    };

    bool Read(std::string_view bytes, bool& refused);
    bool FindKey(size_t folder, const std::string& key, uint64_t* index) const;
    bool SetValueAt(size_t folder, const CConfigValue& value);

    std::string rootName_ = "Config";
    std::vector<std::string> folderNames_;
    std::vector<std::vector<CConfigValue>> folderValues_;
    // Positions by name, so that reading a file of many names stays linear.
    std::unordered_map<std::string, size_t> folderIndex_;
    std::vector<KeyIndex> keyIndex_;
};

// Settings for the windows. Each set replaces the key's value and kind; each get is true, with out set,
// only when the key exists with the kind it reads (any string getter reads a str value).
void ConfigSetNum(CConfigFile& file, const std::string& folder, const std::string& key, int value);
void ConfigSetReal(CConfigFile& file, const std::string& folder, const std::string& key, double value);
void ConfigSetBool(CConfigFile& file, const std::string& folder, const std::string& key, bool value);
void ConfigSetStr(CConfigFile& file, const std::string& folder, const std::string& key, const std::string& value);
void ConfigSetStrSJIS(CConfigFile& file, const std::string& folder, const std::string& key, const std::string& value);
void ConfigSetStrW(CConfigFile& file, const std::string& folder, const std::string& key, const std::u16string& value);
void ConfigSetStrN(CConfigFile& file, const std::string& folder, const std::string& key, const std::u16string& value);
bool ConfigGetNum(const CConfigFile& file, const std::string& folder, const std::string& key, int& out);
bool ConfigGetReal(const CConfigFile& file, const std::string& folder, const std::string& key, double& out);
bool ConfigGetBool(const CConfigFile& file, const std::string& folder, const std::string& key, bool& out);
bool ConfigGetStr(const CConfigFile& file, const std::string& folder, const std::string& key, std::string& out);
bool ConfigGetStrSJIS(const CConfigFile& file, const std::string& folder, const std::string& key, std::string& out);
bool ConfigGetStrW(const CConfigFile& file, const std::string& folder, const std::string& key, std::u16string& out);
bool ConfigGetStrN(const CConfigFile& file, const std::string& folder, const std::string& key, std::u16string& out);
bool ConfigRemoveValue(CConfigFile& file, const std::string& folder, const std::string& key);
bool ConfigRemoveFolder(CConfigFile& file, const std::string& folder);

}  // namespace vuvo
