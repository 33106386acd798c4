/*
 * Wraps a stdio stream opened for either reading or writing and keeps its own count of the
 * position, which the align functions work from. Open closes the earlier file before it starts on
 * the new one. Failed reads and writes are also remembered in error flags, so a caller can make
 * many calls and look at the outcome once.
 */
#include "core/files/file_seek.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/native_path.h"

namespace vuvo {

CFileSeek::~CFileSeek() { Close(); }

bool CFileSeek::Open(const std::u16string& path, bool write) {
    Close();
    std::string native;
    if (!NativePath(path, native)) return false;
    // Opened without blocking and checked to be a regular file, so a pipe or a device named by a damaged
    // list can neither hang the program nor pass for a file.
    int flags = (write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(native.c_str(), flags, 0666);
    if (fd < 0) return false;
    struct stat st;
    std::FILE* f = nullptr;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        f = ::fdopen(fd, write ? "wb" : "rb");
    // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose closes it
    // along with the stream.
    if (!f) {
        ::close(fd);
        return false;
    }
    file_ = f;
    // Only the flag of the mode being opened is cleared, so a write error outlives a later opening
    // for reading.
    writing_ = write;
    (write ? writeError_ : readError_) = false;
    return true;
}

bool CFileSeek::OpenRead(const std::u16string& path) { return Open(path, false); }

bool CFileSeek::OpenWrite(const std::u16string& path) { return Open(path, true); }

void CFileSeek::Close() {
    if (file_) {
        // Buffered bytes may reach the disk only here, so a full disk can first show up as a
        // failing fclose.
        if (std::fclose(file_) != 0 && writing_) writeError_ = true;
        file_ = nullptr;
    }
    writing_ = false;
    position_ = 0;
}

bool CFileSeek::Read(void* buffer, int n) {
    if (n <= 0) return false;
    // The position moves on by the full n even when the read falls short, so after an error it
    // need not match the stream.
    position_ += static_cast<uint64_t>(n);
    if (!file_ || std::fread(buffer, 1, static_cast<size_t>(n), file_) != static_cast<size_t>(n)) {
        readError_ = true;
        return false;
    }
    return true;
}

bool CFileSeek::Write(const void* buffer, int n) {
    if (n <= 0) return false;
    position_ += static_cast<uint64_t>(n);
    if (!file_ || std::fwrite(buffer, 1, static_cast<size_t>(n), file_) != static_cast<size_t>(n)) {
        writeError_ = true;
        return false;
    }
    return true;
}

bool CFileSeek::WriteNum(int value, int n) {
    if (n < 1 || n > 4) return false;
    // The low n bytes go out, lowest first, whatever the machine's byte order: 0x1234 with n of 2
    // writes 34 12. Higher bytes are dropped.
    auto v = static_cast<uint32_t>(value);
    unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return Write(bytes, n);
}

bool CFileSeek::Seek(int offset) {
    if (!file_) return false;
    if (fseeko(file_, offset, SEEK_CUR) != 0) return false;
    // A negative offset wraps to a large unsigned number, and the addition wraps back: 10 with an
    // offset of -4 gives 6.
    position_ += static_cast<uint64_t>(static_cast<int64_t>(offset));
    return true;
}

bool CFileSeek::SeekSet() {
    if (!file_) return false;
    if (fseeko(file_, 0, SEEK_SET) != 0) return false;
    position_ = 0;
    return true;
}

void CFileSeek::AlignSeek(int n) {
    if (!file_ || n <= 0) return;
    // At position 10 with n of 8 the rest is 2, so 6 bytes are skipped to reach 16; a position
    // already on a multiple stays put.
    int rest = static_cast<int>(position_ % static_cast<uint64_t>(n));
    if (rest != 0) Seek(n - rest);
}

void CFileSeek::AlignWrite(int n) {
    if (!file_ || n <= 0) return;
    int rest = static_cast<int>(position_ % static_cast<uint64_t>(n));
    if (rest == 0) return;
    static const unsigned char zeros[256] = {};
    // The padding goes out in pieces no larger than the zero block: 700 bytes are written as 256,
    // 256 and 188.
    for (int left = n - rest; left > 0;) {
        int piece = left < 256 ? left : 256;
        Write(zeros, piece);
        left -= piece;
    }
}

void CFileSeek::ReadAndWrite(CFileSeek& destination, CFileSeek& source, void* buffer, int bufferSize, int n) {
    if (n <= 0 || bufferSize <= 0) return;
    // With a buffer of 1000, 2500 bytes move as 1000, 1000 and 500. Failures are recorded in the
    // error flags of the two files.
    for (int left = n; left > 0;) {
        int piece = left < bufferSize ? left : bufferSize;
        source.Read(buffer, piece);
        destination.Write(buffer, piece);
        left -= piece;
    }
}

uint64_t CFileSeek::FileSize() const {
    struct stat st;
    // 0 stands for an empty file as well as for a failure. Bytes still waiting in the stream's
    // buffer are not counted.
    if (!file_ || ::fstat(fileno(file_), &st) != 0 || st.st_size < 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

}  // namespace vuvo
