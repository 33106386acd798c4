// CFileSeek: a binary file with a running byte position and sticky error flags.
//
// Every format reader and writer goes through it. The position counts the bytes read, written or skipped
// since the file was opened or rewound, kept here rather than asked of the system. readError and
// writeError start set, are cleared by a successful open in their direction and set again by any failed
// transfer, so a writer reports success exactly when no write failed since OpenWrite.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vuvo {

class CFileSeek {
public:
    CFileSeek() = default;
    virtual ~CFileSeek();
    CFileSeek(const CFileSeek&) = delete;
    CFileSeek& operator=(const CFileSeek&) = delete;

    // Close whatever is open, then open for binary reading / for writing (created or truncated).
    bool OpenRead(const std::u16string& path);
    bool OpenWrite(const std::u16string& path);
    // A write stream whose buffered data cannot be flushed on closing sets writeError.
    void Close();

    // n <= 0: false and nothing happens. The position grows by n whether or not the transfer succeeded.
    bool Read(void* buffer, int n);
    bool Write(const void* buffer, int n);
    // The low n bytes of value, least significant first; n from 1 to 4, else false and nothing written.
    bool WriteNum(int value, int n);

    // Moves by offset bytes from the current place; the position follows only when the system accepted it.
    bool Seek(int offset);
    bool SeekSet();
    // Skip / write zero bytes forward to the next multiple of n.
    void AlignSeek(int n);
    void AlignWrite(int n);

    // Copies n bytes from source to destination in pieces of bufferSize bytes through buffer. Failures set
    // the flags of the side that failed and do not stop the copy.
    static void ReadAndWrite(CFileSeek& destination, CFileSeek& source, void* buffer, int bufferSize, int n);

    bool IsOpen() const { return file_ != nullptr; }
    uint64_t Position() const { return position_; }
    bool ReadError() const { return readError_; }
    bool WriteError() const { return writeError_; }
    // Size of the open file in bytes, 0 when nothing is open or the system cannot tell.
    uint64_t FileSize() const;

private:
    bool Open(const std::u16string& path, bool write);

    std::FILE* file_ = nullptr;
    bool writing_ = false;
    uint64_t position_ = 0;
    bool readError_ = true;
    bool writeError_ = true;
};

}  // namespace vuvo
