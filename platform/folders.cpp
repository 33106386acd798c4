/*
 * Works out folder paths from environment variables first, then from the user database, the
 * executable's place or a fixed path, and creates folder trees. An empty variable counts as unset,
 * and each lookup reads the environment afresh, keeping no state. The path lookups create nothing;
 * MakeFolderTree does that when a caller asks.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vuvo {
namespace {

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string ConfigFolder() {
    if (const char* dir = NonEmptyEnv("PIMOLA_CONFIG_DIR")) return WithSlash(dir);
    if (const char* xdg = NonEmptyEnv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return WithSlash(xdg) + "pimola++/";
    std::string home;
    if (const char* h = NonEmptyEnv("HOME")) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return WithSlash(home) + ".config/pimola++/";
}

std::string DataFolder() {
    if (const char* dir = NonEmptyEnv("PIMOLA_DATA_DIR")) return WithSlash(dir);
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink adds no terminator and cuts silently, so a result that fills the buffer may be
    // incomplete and is refused.
    if (n <= 0 || static_cast<size_t>(n) >= exe.size()) return {};
    exe.resize(static_cast<size_t>(n));
    const std::string folder = exe.substr(0, exe.rfind('/') + 1);
    if (IsFolder(folder + "data")) return folder + "data/";
    return folder + "../share/pimola/";
}

std::string TempFolder() {
    if (const char* t = NonEmptyEnv("TMPDIR"); t && t[0] == '/') return WithSlash(t);
    return "/tmp/";
}

bool MakeFolderTree(const std::string& folder, unsigned mode) {
    if (folder.empty()) return false;
    // Create each prefix ending before a '/', then the whole path; existing levels are fine.
    for (size_t i = 1; i <= folder.size(); ++i) {
        // For "/a/b" the stops are i = 2 and i = 4, making "/a" and then "/a/b".
        if (i < folder.size() && folder[i] != '/') continue;
        std::string part = folder.substr(0, i);
        if (part.back() == '/') continue;
        if (::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
    }
    // mkdir also reports EEXIST for a plain file, so this last check decides.
    return IsFolder(folder);
}

}  // namespace vuvo
