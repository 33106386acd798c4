// For readers that take a path: each input goes to a scratch file of this process, named by its process
// id, which is removed when the run ends. A run killed by a crash cannot remove its own, so each run first
// removes the scratch files of runs whose process is gone.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "core/files/native_path.h"

namespace vuvo {

inline constexpr char kFuzzScratchFolder[] = "/tmp";
inline constexpr char kFuzzScratchPrefix[] = "pimola-fuzz-";

// The names this run made, removed at exit. Never destroyed: the exit handler runs after the statics.
inline std::set<std::string>& FuzzScratchNames() {
    static auto* names = new std::set<std::string>;
    return *names;
}

inline void FuzzRemoveScratch() {
    for (const std::string& name : FuzzScratchNames()) std::remove(name.c_str());
}

// Removes "pimola-fuzz-<pid>.<suffix>" files whose process no longer exists.
inline void FuzzRemoveStaleScratch() {
    DIR* dir = ::opendir(kFuzzScratchFolder);
    if (!dir) return;
    const size_t prefix = std::strlen(kFuzzScratchPrefix);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name.substr(0, prefix) != kFuzzScratchPrefix) continue;
        char* end = nullptr;
        const long pid = std::strtol(e->d_name + prefix, &end, 10);
        if (pid > 0 && *end == '.' && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::remove((std::string(kFuzzScratchFolder) + "/" + e->d_name).c_str());
    }
    ::closedir(dir);
}

// Writes bytes to this run's scratch file of the given suffix (".png", ".pmi", or "" for none).
inline std::u16string FuzzScratchFile(std::string_view bytes, const char* suffix) {
    static std::once_flag once;
    std::call_once(once, [] {
        FuzzRemoveStaleScratch();
        std::atexit(FuzzRemoveScratch);
    });
    const std::string path = std::string(kFuzzScratchFolder) + "/" + kFuzzScratchPrefix + std::to_string(::getpid()) + suffix;
    FuzzScratchNames().insert(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    return WidePath(path);
}

inline std::u16string FuzzInputFile(const uint8_t* data, size_t size) {
    return FuzzScratchFile(std::string_view(reinterpret_cast<const char*>(data), size), ".in");
}

}  // namespace vuvo
