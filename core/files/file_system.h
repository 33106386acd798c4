// Free functions on files and folders: sizes, existence, deletion, creation, the temporary and
// configuration folders, the trailing folder delimiter, and a save that never destroys the old file.
//
// Paths are UTF-16 with '/' as the separator; folder strings end with '/'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vuvo {

// Size in bytes of a regular file; 0 when there is no such file.
uint64_t GetFileSize(const std::u16string& path);
// Whether anything (file or folder) exists at path.
bool IsFileExists(const std::u16string& path);
// Whether path names a folder. A path that ends with a delimiter is not found.
bool IsFolderExists(const std::u16string& path);

bool NRemoveFile(const std::u16string& path);
// The folder must be empty.
bool NRemoveDir(const std::u16string& path);
// One level; an existing folder is a failure.
bool NCreateDir(const std::u16string& path);

// The user's temporary folder, ending with '/'.
std::u16string NTempPath();
// The configuration folder (see platform/folders.h), ending with '/'; empty when there is none.
// It is not created.
std::u16string ConfigFolderPath();
// Creates folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::u16string& folder);
// The same for a folder of the user's own data: what it creates is 0700, and the folder itself, when it
// is the user's, loses every bit of group and others. wasOpen (may be null) tells whether it was writable by
// group or others before.
bool MakePrivateFolders(const std::u16string& folder, bool* wasOpen);

// path with '/' appended unless it already ends with a delimiter ('\' counts, as in lists written on
// Windows); the empty path gives "/".
std::u16string AddFolderDelimiter(const std::u16string& path);

// Every save puts its file in place through CommitSaveTemp, the one commit step: the new file takes the
// permission bits of the file it replaces and, where the process may give it, its owner and group; it is
// flushed to disk (fsync) before the rename, and the folder after it, so that a power cut leaves the old
// file or the whole new one, never an empty or a half-written one. A path that is a symbolic link saves
// into the file the link finally names (the temporary lies beside that file) and the link stays; a link
// that names nothing is refused.
//
// SaveFileAtomic writes n bytes to a new file beside path and commits it. False, with nothing changed,
// when any step fails. Before writing, temporaries of path left by saves that were killed half-way are
// removed (see CreateSaveTemp); a failed save removes its own.
bool SaveFileAtomic(const std::u16string& path, const void* data, size_t n);

// The same for writers that stream: CreateSaveTemp creates a new, empty file beside path (its name
// path + ".tmp<pid>-<n>") for the writer to fill, after removing temporaries of that pattern whose process
// is gone or that are over an hour old. False when path is a folder or another non-file, or no file could
// be created. CommitSaveTemp then commits the filled temp (any file in path's folder, also one of the
// writer's own naming) over path; on a failure before the rename it removes temp (unless removeOnFailure
// is false: a file that is still needed where it is) and leaves path as it was. False after the rename
// only when the folder could not be flushed.
// A writer that gives up removes temp itself (NRemoveFile).
bool CreateSaveTemp(const std::u16string& path, std::u16string& temp);
// The file a save of path replaces: path itself, or the final target of the link it is; false for a link
// that names nothing. For writers that put pieces of their own beside the file.
bool ResolveSavePath(const std::u16string& path, std::u16string& target);
// The sweep CreateSaveTemp makes before it creates one, for writers that name their temporaries alike
// (path + ".tmp<pid>-<n>") without the rest of it; path is taken as it stands, links unresolved.
void RemoveStaleSaveTemps(const std::u16string& path);
bool CommitSaveTemp(const std::u16string& temp, const std::u16string& path, bool removeOnFailure = true);

}  // namespace vuvo
