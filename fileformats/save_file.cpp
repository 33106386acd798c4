/*
 * Settles a save by committing or deleting its temporary file, and reaches 64-bit file positions
 * through relative seeks.
 */
#include "fileformats/save_file.h"

#include <algorithm>

#include "core/files/file_system.h"

namespace vuvo {

CSaveFile::~CSaveFile() {
    if (done_) return;
    stream_.Close();
    NRemoveFile(temp_);
}

bool CSaveFile::Commit(bool ok) {
    if (stream_.IsOpen()) {
        // Closed before WriteError is read, so a failure while closing also stops the commit.
        stream_.Close();
        if (stream_.WriteError()) ok = false;
    }
    if (ok)
        ok = CommitSaveTemp(temp_, target_);  // removes the temporary file when it fails
    else
        NRemoveFile(temp_);
    done_ = true;
    return ok;
}

bool SeekTo(CFileSeek& file, uint64_t position) {
    if (position < file.Position() && !file.SeekSet()) return false;
    while (file.Position() < position) {
        // Seek takes an int, so 2.5 GiB forward becomes steps of 1, 1 and 0.5 GiB.
        const uint64_t step = std::min<uint64_t>(position - file.Position(), uint64_t{1} << 30);
        if (!file.Seek(static_cast<int>(step))) return false;
    }
    return true;
}

}  // namespace vuvo
