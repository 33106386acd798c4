// CLockInfo: advisory locks on documents in shared folders. With locking on, every document this
// installation has open gets a lock file beside it, the document's path + ".lock", holding the user's name
// (UTF-16 little-endian, no byte-order mark, no terminator). The lock files this installation made are
// listed in "lock.xml" in the configuration folder, so that they can go when the document closes, when the
// program ends, and at the next start after an end that left them.
//
// The list and the lock files come from disk and may have been edited or planted: a release deletes only a
// listed name that ends in ".lock" and whose file still holds this user's name (another user may have taken
// the lock over since), and a lock file is read for at most kLockFileMaxBytes. Both files of the two-file
// form share one lock, the one of the ".pmi".
//
// All file errors are silent: the locks are a notice, never a reason for an open or a save to fail.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vuvo {

inline constexpr size_t kLockFileMaxBytes = 512;

class CLockInfo {
public:
    CLockInfo() = default;
    CLockInfo(bool on, const std::u16string& user) : enabled(on), userName(user) {}

    // Appends the "name" of every "File" of the folder's "lock.xml"; a missing or damaged file adds nothing.
    static void GetLockList(const std::u16string& folder, std::vector<std::u16string>& list);
    static bool SaveLockList(const std::u16string& folder, const std::vector<std::u16string>& list);

    // Takes the lock of a document (nothing when off or for "Untitled"): listed once (the list before the
    // file), its file made new. False, with nothing listed, when something other than a plain file (a
    // symbolic link) stands at the lock file's name: it is left alone.
    bool LockAdd(const std::u16string& folder, const std::u16string& path) const;
    // Gives it up: the entry leaves the list; its file goes when it still holds this user's name.
    void LockRelease(const std::u16string& folder, const std::u16string& path) const;
    // Gives up every listed lock of this user and deletes "lock.xml", whatever the switch says.
    void LockReleaseAll(const std::u16string& folder) const;

    // The lock file of a document: a ".pmibin" shares the lock of its ".pmi".
    static std::u16string LockFileOf(const std::u16string& path);
    // The name a lock file holds, from its first kLockFileMaxBytes bytes (a last odd byte ignored); false
    // when there is no lock file. An unreadable one gives an empty name.
    static bool ReadLockHolder(const std::u16string& lockFile, std::u16string* name);
    // The name as a lock file stores it: cut to what a reader takes back.
    static std::u16string StoredName(const std::u16string& user);

    bool enabled = false;
    std::u16string userName = u"UserName";

private:
    bool HoldsThisUser(const std::u16string& lockFile) const;
};

}  // namespace vuvo
