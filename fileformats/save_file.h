// Saving without destroying: every writer of this folder writes to "<target>.~tmp" in the target's folder
// and commits it over the target (CommitSaveTemp: flushed, the old file's mode and owner, the folder flushed)
// only when every write succeeded. The temporary file is removed on every other way out, so a failed save
// leaves the previous file as it was.
#pragma once

#include <cstdint>
#include <string>

#include "core/files/file_seek.h"

namespace vuvo {

class CSaveFile {
public:
    explicit CSaveFile(const std::u16string& target) : target_(target), temp_(target + u".~tmp") {}
    ~CSaveFile();
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    const std::u16string& TempPath() const { return temp_; }
    // Opens the temporary file as a stream (for writers that write through CFileSeek).
    bool OpenStream() { return stream_.OpenWrite(temp_); }
    CFileSeek& Stream() { return stream_; }
    // Closes the stream, and when ok is true and no write failed renames the temporary file over the
    // target. False, the temporary file removed, otherwise.
    bool Commit(bool ok);

private:
    std::u16string target_;
    std::u16string temp_;
    CFileSeek stream_;
    bool done_ = false;
};

// Moves to an absolute position of a file opened for reading; false when the system refuses.
bool SeekTo(CFileSeek& file, uint64_t position);

}  // namespace vuvo
