/*
 * Fills a single owned buffer either from a file, through CFileSeek, or from memory, and sets the
 * pointer and size only once the bytes are all there.
 */
#include "core/files/file_read.h"

#include <cstdlib>
#include <cstring>

#include "core/files/file_seek.h"

namespace vuvo {

CFileRead::~CFileRead() { Release(); }

void CFileRead::Release() {
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
}

bool CFileRead::Open(const std::u16string& path) {
    CFileSeek file;
    if (!file.OpenRead(path)) return false;
    uint64_t size = file.FileSize();
    if (size == 0 || size > kFileReadMaxSize) return false;
    // The failures above keep the old contents; from here on a failure leaves the object empty.
    Release();
    auto* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (!buffer) return false;
    // The size check above keeps this cast within int. A file that has shrunk since then fails
    // here.
    if (!file.Read(buffer, static_cast<int>(size))) {
        std::free(buffer);
        return false;
    }
    data_ = buffer;
    size_ = size;
    return true;
}

bool CFileRead::OpenMem(const void* pointer, uint64_t n) {
    if (n > kFileReadMaxSize || (n > 0 && !pointer)) return false;
    Release();
    if (n == 0) return true;
    auto* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
    if (!buffer) return false;
    std::memcpy(buffer, pointer, static_cast<size_t>(n));
    data_ = buffer;
    size_ = n;
    return true;
}

}  // namespace vuvo
