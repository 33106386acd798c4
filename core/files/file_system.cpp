#include "core/files/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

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

std::u16string AddFolderDelimiter(const std::u16string& path) {
    return EndsWithDelimiter(path) ? path : path + u'/';
}

bool SaveFileAtomic(const std::u16string& path, const void* data, size_t n) {
    std::string target;
    if (!NativePath(path, target) || target.empty() || target.back() == '/') return false;
    struct stat old;
    bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return false;

    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, n);
    if (ok && replacing) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace vuvo
