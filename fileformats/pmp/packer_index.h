// CPackerIndex: the records of a block range ("PAC " records, core/files/packer.h) of a file on disk, found
// by one walk over their headers with seeks, so that a document's blocks can be read one at a time without
// holding the block file in memory. Every header is checked on the walk (it fits the bytes left, its sizes
// agree, its name is terminated, a raw record's sizes match, a zlib record's size is one zlib can reach
// from its payload); one bad header refuses the whole range. The first record of a name wins.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/files/packer.h"

namespace vuvo {

// Read-only file with 64-bit positioned reads; several threads may read at once.
class CPmpFile {
public:
    CPmpFile() = default;
    ~CPmpFile() { Close(); }
    CPmpFile(const CPmpFile&) = delete;
    CPmpFile& operator=(const CPmpFile&) = delete;
    bool Open(const std::u16string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    uint64_t Size() const { return size_; }
    // Exactly n bytes at offset, false otherwise (also past the end).
    bool ReadAt(uint64_t offset, void* buffer, size_t n) const;

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

class CPackerIndex {
public:
    struct Entry {
        uint64_t offset = 0;  // of the record's header in the file
        TPackerHeader header{};
    };
    // Indexes [offset, offset + length) of the open file. False, with a reason, on the first bad header.
    bool Build(CPmpFile* file, uint64_t offset, uint64_t length, std::string* why);
    const Entry* Find(const std::string& name) const;
    // The length of the indexed range.
    uint64_t Bytes() const { return length_; }
    // The record's data (inflated), at most cap bytes; a missing record gives false with *missing set.
    // False for a method other than 0 and 1 (or not the one required, when required >= 0), a size above
    // cap, a payload that cannot be read or does not inflate to exactly its size.
    bool Read(const std::string& name, uint64_t cap, int required, std::vector<uint8_t>* out, bool* missing,
              std::string* why) const;
    // The whole records (header and payload) whose names start with prefix, back to back, in file order.
    bool CopyRecords(const std::string& prefix, std::vector<uint8_t>* out) const;

private:
    CPmpFile* file_ = nullptr;
    uint64_t length_ = 0;
    std::map<std::string, Entry> entries_;
};

}  // namespace vuvo
