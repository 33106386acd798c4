// CMRU: an ordered list of distinct paths, most recent first, with a fixed maximum, bound to one section
// of the settings store and one key prefix (the keys are the prefix and the index, from 0).
#pragma once

#include <string>
#include <vector>

namespace vuvo {

class CConfigFile;

class CMRU {
public:
    void Initialize(CConfigFile* store, int maximum, const std::string& section, const std::string& prefix);
    // Loads the distinct stored values in key order; a missing key leaves no gap. Always true.
    bool Open();
    // Writes the entries in use; the keys beyond them are left as they are, but for those of an index past
    // the maximum, which go. Always true.
    bool Save();
    bool Exists(const std::u16string& path) const;
    // True when the path went in as a new entry; false for an empty path or one listed already (moved
    // to the front). A full list drops its last entry.
    bool Add(const std::u16string& path);
    bool Top(int index);
    void Remove(int index);

    int Count() const { return count_; }
    int Maximum() const { return maximum_; }
    // Entry index; empty outside the entries in use.
    std::u16string Entry(int index) const;

private:
    CConfigFile* store_ = nullptr;
    int maximum_ = 0;
    std::string section_;
    std::string prefix_;
    std::vector<std::u16string> entries_;
    int count_ = 0;
};

// The File menu's caption prefix of recent file i: "&1  " to "&9  ", then "&0  ", "&q  ", "&w  ", "&e  ",
// "&r  ", "&t  ", "&y  "; empty outside 0 .. 15.
std::u16string RecentFilePrefix(int index);
// The prefix of recent folder i: "&", i + 1 and two spaces.
std::u16string RecentFolderPrefix(int index);

}  // namespace vuvo
