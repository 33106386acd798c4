// A preloaded library for the save tests: it counts the calls that change files (write, pwrite, fwrite,
// fclose, fsync, fdatasync, rename) while armed, and makes the chosen one fail with EIO or end the process
// on the spot, after writing only part of its bytes. The test process arms it through pimola_shim_arm,
// found with dlsym, so that preparing the old files is not counted. With PIMOLA_SHIM_WATCH naming a
// folder, it also records the most disk space the folder's files took at any counted call.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace {

std::atomic<bool> gArmed{false};
std::atomic<long> gCount{0};
long gAt = 0;
int gMode = 0;             // 0: the call fails, 1: the process ends in it
double gPartial = 0.0;     // with mode 1, the share of a write's bytes that reach the file first

template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool IsFile(int fd) {
    struct stat st;
    return fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

long long gPeakBytes = 0;
// The counted calls in order: W a write, S a file flushed, D a folder flushed, R a rename.
char gLog[4096];
size_t gLogLength = 0;

void Log(char c) {
    if (gArmed.load() && gLogLength + 1 < sizeof gLog) gLog[gLogLength++] = c;
}

bool IsFolder(int fd) {
    struct stat st;
    return fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

void Watch() {
    const char* folder = getenv("PIMOLA_SHIM_WATCH");
    if (folder == nullptr) return;
    DIR* dir = opendir(folder);
    if (dir == nullptr) return;
    long long bytes = 0;
    while (const dirent* e = readdir(dir)) {
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", folder, e->d_name);
        struct stat st;
        if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) bytes += static_cast<long long>(st.st_blocks) * 512;
    }
    closedir(dir);
    if (bytes > gPeakBytes) gPeakBytes = bytes;
}

// 0: go on; 1: fail the call; 2: end the process (after the partial write the caller makes).
int Hit(bool counts) {
    if (!counts || !gArmed.load()) return 0;
    Watch();
    const long n = ++gCount;
    if (n != gAt) return 0;
    return gMode == 0 ? 1 : 2;
}

[[noreturn]] void Die() { _exit(77); }

size_t PartOf(size_t n) { return static_cast<size_t>(static_cast<double>(n) * gPartial); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void pimola_shim_arm(long at, int mode, double partial) {
    gCount = 0;
    gAt = at;
    gMode = mode;
    gPartial = partial < 0.0 ? 0.0 : partial > 1.0 ? 1.0 : partial;
    gLogLength = 0;
    gArmed = true;
}

__attribute__((visibility("default"))) long long pimola_shim_peak_bytes() { return gPeakBytes; }

__attribute__((visibility("default"))) const char* pimola_shim_log() {
    gLog[gLogLength] = '\0';
    return gLog;
}

__attribute__((visibility("default"))) long pimola_shim_disarm() {
    gArmed = false;
    return gCount.load();
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* buf, size_t n) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (IsFile(fd)) Log('W');
    switch (Hit(IsFile(fd))) {
        case 1: errno = EIO; return -1;
        case 2: real(fd, buf, PartOf(n)); Die();
        default: return real(fd, buf, n);
    }
}

__attribute__((visibility("default"))) ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (IsFile(fd)) Log('W');
    switch (Hit(IsFile(fd))) {
        case 1: errno = EIO; return -1;
        case 2: real(fd, buf, PartOf(n), at); Die();
        default: return real(fd, buf, n, at);
    }
}

__attribute__((visibility("default"))) ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
    return pwrite(fd, buf, n, at);
}

__attribute__((visibility("default"))) size_t fwrite(const void* buf, size_t size, size_t count, FILE* f) {
    static auto real = Real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    if (IsFile(fileno(f))) Log('W');
    switch (Hit(IsFile(fileno(f)))) {
        case 1: errno = EIO; return 0;
        case 2:
            real(buf, 1, PartOf(size * count), f);
            fflush(f);
            Die();
        default: return real(buf, size, count, f);
    }
}

__attribute__((visibility("default"))) int fclose(FILE* f) {
    static auto real = Real<int (*)(FILE*)>("fclose");
    switch (Hit(IsFile(fileno(f)))) {
        case 1: real(f); errno = EIO; return EOF;
        case 2: Die();  // what the buffer held never reaches the file
        default: return real(f);
    }
}

__attribute__((visibility("default"))) int fsync(int fd) {
    static auto real = Real<int (*)(int)>("fsync");
    Log(IsFolder(fd) ? 'D' : 'S');
    switch (Hit(true)) {
        case 1: errno = EIO; return -1;
        case 2: Die();
        default: return real(fd);
    }
}

__attribute__((visibility("default"))) int fdatasync(int fd) {
    static auto real = Real<int (*)(int)>("fdatasync");
    switch (Hit(true)) {
        case 1: errno = EIO; return -1;
        case 2: Die();
        default: return real(fd);
    }
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    static auto real = Real<int (*)(const char*, const char*)>("rename");
    Log('R');
    switch (Hit(true)) {
        case 1: errno = EIO; return -1;
        case 2: Die();
        default: return real(from, to);
    }
}

}  // extern "C"
