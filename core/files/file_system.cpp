#include "core/files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <ctime>

#include "core/files/native_path.h"
#include "platform/folders.h"

namespace vuvo {
namespace {

bool StatPath(const std::u16string& path, struct stat& st) {
    std::string native;
    return NativePath(path, native) && ::stat(native.c_str(), &st) == 0;
}

bool EndsWithDelimiter(const std::u16string& path) {
    return !path.empty() && (path.back() == u'/' || path.back() == u'\\');
}

bool WriteAll(int fd, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        ssize_t done = ::write(fd, p, n);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

}  // namespace

uint64_t GetFileSize(const std::u16string& path) {
    struct stat st;
    if (!StatPath(path, st) || !S_ISREG(st.st_mode) || st.st_size < 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool IsFileExists(const std::u16string& path) {
    struct stat st;
    return StatPath(path, st);
}

bool IsFolderExists(const std::u16string& path) {
    struct stat st;
    return !EndsWithDelimiter(path) && StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool NRemoveFile(const std::u16string& path) {
    std::string native;
    return NativePath(path, native) && ::unlink(native.c_str()) == 0;
}

bool NRemoveDir(const std::u16string& path) {
    std::string native;
    return NativePath(path, native) && ::rmdir(native.c_str()) == 0;
}

bool NCreateDir(const std::u16string& path) {
    std::string native;
    return NativePath(path, native) && ::mkdir(native.c_str(), 0777) == 0;
}

std::u16string NTempPath() { return WidePath(TempFolder()); }

std::u16string ConfigFolderPath() { return WidePath(ConfigFolder()); }

bool MakeFolders(const std::u16string& folder) {
    std::string native;
    return NativePath(folder, native) && MakeFolderTree(native);
}

bool MakePrivateFolders(const std::u16string& folder, bool* wasOpen) {
    if (wasOpen) *wasOpen = false;
    std::string native;
    if (!NativePath(folder, native) || !MakeFolderTree(native, 0700)) return false;
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return true;
    if (wasOpen) *wasOpen = (st.st_mode & 022) != 0;
    if ((st.st_mode & 077) != 0) ::chmod(native.c_str(), st.st_mode & 07700);
    return true;
}

std::u16string AddFolderDelimiter(const std::u16string& path) {
    return EndsWithDelimiter(path) ? path : path + u'/';
}

namespace {

constexpr const char* kTempMark = ".tmp";

// Whether name is target's base name followed by ".tmp<pid>-<n>", and the pid it names.
bool IsTempOf(const std::string& name, const std::string& base, long& pid) {
    if (name.size() <= base.size() + 4 || name.compare(0, base.size(), base) != 0 ||
        name.compare(base.size(), 4, kTempMark) != 0)
        return false;
    const char* p = name.c_str() + base.size() + 4;
    const char* end = name.c_str() + name.size();
    const auto [dash, ec] = std::from_chars(p, end, pid);
    if (ec != std::errc() || dash == p || dash == end || *dash != '-' || pid <= 0) return false;
    unsigned long counter = 0;
    const auto [last, ec2] = std::from_chars(dash + 1, end, counter);
    return ec2 == std::errc() && last == end && last != dash + 1;
}

// Removes the temporaries of target that saves killed half-way left behind: those of a process that no
// longer exists, and any older than an hour (the pid may have been reused). A live save of another
// process or thread keeps its own.
void RemoveStaleTemps(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const long self = static_cast<long>(::getpid());
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        long pid = 0;
        const std::string name = entry->d_name;
        if (!IsTempOf(name, base, pid)) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool gone = pid != self && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        const bool old = now - st.st_mtime > 3600;
        if (gone || old) ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

// A new file beside target, opened for writing; -1 when none could be created.
int CreateTemp(const std::string& target, std::string& temp) {
    RemoveStaleTemps(target);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// What a replacement keeps of the file it replaces.
struct TReplaced {
    bool exists = false;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Whether target may be replaced (missing or a regular file), and what the new file keeps of it.
bool Replaceable(const std::string& target, TReplaced& old) {
    old = TReplaced{};
    if (target.empty() || target.back() == '/') return false;
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) return false;
    old.exists = true;
    old.mode = st.st_mode & 07777;
    old.uid = st.st_uid;
    old.gid = st.st_gid;
    return true;
}

// The folder's entry changes (the rename) survive a power cut only once the folder itself is flushed.
bool SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot flush a folder
    if (::close(fd) != 0) ok = false;
    return ok;
}

// Gives the written temp what it keeps of target (owner first: a change of owner may clear the set-id
// bits), flushes it, renames it over target and flushes the folder; removes temp on any failure before the
// rename. fd is closed. A folder flush that fails after the rename is a failure too: the new file is in
// place but not known to be on disk.
bool Commit(int fd, const std::string& temp, const std::string& target, const TReplaced& old,
            bool removeOnFailure = true) {
    bool ok = true;
    if (old.exists) {
        // Giving the file away is allowed only to the superuser; the group only to a member of it.
        if (::fchown(fd, old.uid, old.gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.gid);
        ok = ::fchmod(fd, old.mode) == 0;
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        if (removeOnFailure) ::unlink(temp.c_str());
        return false;
    }
    return SyncFolderOf(target);
}

// The file a save replaces: a symbolic link's final target, so that the link stays a link and the file it
// names gets the new contents. A link that names nothing, or loops, is no place to save to.
bool SaveTargetOf(const std::u16string& path, std::string& target) {
    if (!NativePath(path, target)) return false;
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char* real = ::realpath(target.c_str(), nullptr);
    if (!real) return false;
    target = real;
    std::free(real);
    return true;
}

}  // namespace

bool SaveFileAtomic(const std::u16string& path, const void* data, size_t n) {
    std::string target, temp;
    TReplaced old;
    if (!SaveTargetOf(path, target) || !Replaceable(target, old)) return false;
    int fd = CreateTemp(target, temp);
    if (fd < 0) return false;
    if (!WriteAll(fd, data, n)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    return Commit(fd, temp, target, old);
}

bool ResolveSavePath(const std::u16string& path, std::u16string& target) {
    std::string native;
    if (!SaveTargetOf(path, native)) return false;
    target = WidePath(native);
    return true;
}

void RemoveStaleSaveTemps(const std::u16string& path) {
    std::string native;
    if (NativePath(path, native)) RemoveStaleTemps(native);
}

bool CreateSaveTemp(const std::u16string& path, std::u16string& temp) {
    std::string target, native;
    TReplaced old;
    if (!SaveTargetOf(path, target) || !Replaceable(target, old)) return false;
    int fd = CreateTemp(target, native);
    if (fd < 0) return false;
    ::close(fd);
    temp = WidePath(native);
    return true;
}

bool CommitSaveTemp(const std::u16string& temp, const std::u16string& path, bool removeOnFailure) {
    std::string target, native;
    TReplaced old;
    if (!NativePath(temp, native)) return false;
    if (!SaveTargetOf(path, target) || !Replaceable(target, old)) {
        if (removeOnFailure) ::unlink(native.c_str());
        return false;
    }
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (removeOnFailure) ::unlink(native.c_str());
        return false;
    }
    return Commit(fd, native, target, old, removeOnFailure);
}

}  // namespace vuvo
