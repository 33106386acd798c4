/*
 * Reads a folder's entries into one sorted list, from which both listers pick. ReadFolder tells
 * files, folders and links to folders apart; CFileEnum filters the files by extension and goes
 * down into folders when asked, while CFolderEnum keeps the folders. Each folder is read
 * completely and closed before the walk goes deeper, so one walk holds a single directory handle
 * at a time.
 */
#include "core/files/file_enum.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/files/native_path.h"
#include "core/text/string_helpers.h"

namespace vuvo {
namespace {

// Deeper than any folder a user keeps brushes or documents in; bounds the recursion on odd mounts.
constexpr int kMaxDepth = 64;

// kFolderLink is kept apart from kFolder so that CFolderEnum can list it while the recursive walk
// passes it by.
enum class EntryKind { kFile, kFolder, kFolderLink, kOther };

struct Entry {
    std::string name;
    EntryKind kind;
};

// ASCII letters are folded first, then length decides, then the raw bytes, so two different names
// never tie: "b" comes before "B1", and "A" before "a".
bool NameLess(const Entry& a, const Entry& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    size_t n = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < n; ++i) {
        int x = lower(static_cast<unsigned char>(a.name[i])), y = lower(static_cast<unsigned char>(b.name[i]));
        if (x != y) return x < y;
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
}

// The entries of folder other than "." and "..", sorted; empty when the folder cannot be read.
std::vector<Entry> ReadFolder(const std::u16string& folder) {
    std::vector<Entry> entries;
    std::string native;
    if (!NativePath(folder, native)) return entries;
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return entries;
    int fd = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st;
        // The entry itself is examined, not its target; otherwise a link to a folder would pass
        // for a real folder and be entered.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        EntryKind kind = EntryKind::kOther;
        if (S_ISDIR(st.st_mode)) {
            kind = EntryKind::kFolder;
        } else if (S_ISREG(st.st_mode)) {
            kind = EntryKind::kFile;
        } else if (S_ISLNK(st.st_mode) && ::fstatat(fd, e->d_name, &st, 0) == 0) {
            // st now describes the link's target. A broken link never gets here, stays kOther and
            // is dropped.
            if (S_ISREG(st.st_mode)) kind = EntryKind::kFile;
            else if (S_ISDIR(st.st_mode)) kind = EntryKind::kFolderLink;
        }
        if (kind != EntryKind::kOther) entries.push_back({e->d_name, kind});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), NameLess);
    return entries;
}

}  // namespace

void CFileEnum::ListUp(const std::u16string& folder, bool recursive) {
    List(AddFolderDelimiter(folder), recursive, 0);
}

void CFileEnum::List(const std::u16string& folder, bool recursive, int depth) {
    for (const Entry& e : ReadFolder(folder)) {
        std::u16string full = folder + WidePath(e.name);
        if (e.kind == EntryKind::kFolder) {
            // Folders at depth 64 still have their files listed, but nothing below them is
            // entered.
            if (recursive && depth < kMaxDepth) List(full + u'/', recursive, depth + 1);
        } else if (e.kind == EntryKind::kFile) {
            std::u16string ext = GetFileExt(WidePath(e.name));
            ToLower(ext);
            // A name without a dot has an empty extension, which an extension filter such as
            // ".png" turns away.
            if (ExtractOk(ext)) files_.push_back(full);
        }
    }
}

bool CFileEnum::ExtractOk(const std::u16string& extension) const {
    return extensions_.empty() || std::find(extensions_.begin(), extensions_.end(), extension) != extensions_.end();
}

std::u16string CFileEnum::Filename(int i) const {
    return i >= 0 && i < Count() ? files_[static_cast<size_t>(i)] : std::u16string();
}

void CFolderEnum::ListUp(const std::u16string& folder) {
    std::u16string base = AddFolderDelimiter(folder);
    for (const Entry& e : ReadFolder(base))
        if (e.kind == EntryKind::kFolder || e.kind == EntryKind::kFolderLink)
            folders_.push_back(base + WidePath(e.name));
}

std::u16string CFolderEnum::Folder(int i) const {
    return i >= 0 && i < Count() ? folders_[static_cast<size_t>(i)] : std::u16string();
}

}  // namespace vuvo
