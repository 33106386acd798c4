// Listing folders: CFileEnum collects the files of a folder (optionally of its sub-folders too), filtered
// by extension; CFolderEnum collects its sub-folders.
//
// Entries come in name order (letters compared without case, then byte by byte), so lists built from
// folders look the same on every file system. Both listers accumulate across calls until cleared.
#pragma once

#include <string>
#include <vector>

namespace vuvo {

class CFileEnum {
public:
    // Appends the full path of every file in folder whose extension passes the filter; with recursive,
    // a sub-folder's files are listed at the place where the sub-folder comes. Links to folders are not
    // followed, so a cycle of links cannot trap the walk.
    void ListUp(const std::u16string& folder, bool recursive);

    // The filter holds lower-case extensions with their dot (".png"); empty lets every file through.
    // A file's extension is lower-cased before the comparison, the filter's entries are not.
    void ExtractAdd(const std::u16string& extension) { extensions_.push_back(extension); }
    void ExtractClear() { extensions_.clear(); }
    bool ExtractOk(const std::u16string& extension) const;

    void Clear() { files_.clear(); }
    int Count() const { return static_cast<int>(files_.size()); }
    // The i-th path, or empty when i is out of range.
    std::u16string Filename(int i) const;

private:
    void List(const std::u16string& folder, bool recursive, int depth);

    std::vector<std::u16string> files_;
    std::vector<std::u16string> extensions_;
};

class CFolderEnum {
public:
    // Appends folder + name for every sub-folder (links to folders included), without a trailing
    // delimiter; not recursive.
    void ListUp(const std::u16string& folder);

    void Clear() { folders_.clear(); }
    int Count() const { return static_cast<int>(folders_.size()); }
    std::u16string Folder(int i) const;

private:
    std::vector<std::u16string> folders_;
};

}  // namespace vuvo
