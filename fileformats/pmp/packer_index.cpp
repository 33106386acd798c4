/*
 * Finds and reads named records in a block range on disk. Build walks the headers once, stepping
 * over the payloads, and keeps each record's offset and header in a map by name; Read and
 * CopyRecords then go back to the file for the bytes. The index holds only a pointer to the
 * CPmpFile, which must stay open and outlive it, and Build has to succeed before anything is read.
 */
#include "fileformats/pmp/packer_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/files/native_path.h"
#include "core/files/zlib_oneshot.h"

namespace vuvo {
namespace {

// One record's data is never larger than this, whatever its kind allows.
constexpr uint64_t kRecordMax = uint64_t{1} << 30;
// deflate cannot shrink data by more than about 1032 to 1; a larger claim is a lie.
constexpr uint64_t kZlibMaxRatio = 1032;

bool IndexFail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

}  // namespace

bool CPmpFile::Open(const std::u16string& path) {
    Close();
    std::string native;
    if (!NativePath(path, native)) return false;
    fd_ = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0) {
        Close();
        return false;
    }
    // The size is taken once, and ReadAt checks against this value. The file position left at the
    // end does not matter, as pread ignores it.
    size_ = static_cast<uint64_t>(end);
    return true;
}

void CPmpFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool CPmpFile::ReadAt(uint64_t offset, void* buffer, size_t n) const {
    // Comparing n with the bytes left, after offset is known to be within the file, avoids a sum
    // offset + n that could wrap.
    if (fd_ < 0 || offset > size_ || n > size_ - offset) return false;
    auto* at = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        // pread takes its own offset and moves no shared position, which is what lets threads read
        // at once. It may return fewer bytes than asked, hence the loop; 0 means the file has
        // become shorter since Open.
        const ssize_t got = ::pread(fd_, at, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        offset += static_cast<uint64_t>(got);
        n -= static_cast<size_t>(got);
    }
    return true;
}

// After a false result the records found before the bad one can still be in entries_, so callers
// must go by the result.
bool CPackerIndex::Build(CPmpFile* file, uint64_t offset, uint64_t length, std::string* why) {
    file_ = file;
    entries_.clear();
    if (!file || offset > file->Size() || length > file->Size() - offset)
        return IndexFail(why, "the block part lies outside the file");
    length_ = length;
    const uint64_t end = offset + length;
    uint64_t pos = offset;
    uint8_t raw[kPackerHeaderSize];
    while (pos < end) {
        if (end - pos < kPackerHeaderSize) return IndexFail(why, "a block header is cut off");
        if (!file->ReadAt(pos, raw, kPackerHeaderSize)) return IndexFail(why, "the block file cannot be read");
        const TPackerHeader h = ReadPackerHeader(raw);
        if (std::memcmp(h.magic, "PAC ", 4) != 0) return IndexFail(why, "a block has no record mark");
        // The lower bound makes every step move forward, so the walk ends; the upper bound keeps
        // pos from passing end. It also keeps the subtraction in the next check from wrapping.
        if (h.recordSize < kPackerHeaderSize || h.recordSize > end - pos) return IndexFail(why, "a block has a bad size");
        if (h.storedSize != h.recordSize - kPackerHeaderSize) return IndexFail(why, "a block's sizes disagree");
        // Needed before the name is made into a string below, which reads up to the terminator.
        if (std::memchr(h.name, 0, sizeof h.name) == nullptr) return IndexFail(why, "a block name is not terminated");
        if (h.rawSize > kRecordMax) return IndexFail(why, "a block is too large");
        if (h.method == kPackerRaw && h.rawSize != h.storedSize) return IndexFail(why, "a raw block's sizes disagree");
        // With 100 stored bytes the most accepted is (100 + 64) * 1032 = 169248 bytes.
        if (h.method == kPackerZlib && h.rawSize > (uint64_t{h.storedSize} + 64) * kZlibMaxRatio)
            return IndexFail(why, "a compressed block claims more than it can hold");
        const std::string name(h.name);
        // An unknown method is indexed all the same; only Read refuses it, so it does no harm to a
        // range whose other records are wanted.
        entries_.try_emplace(name, Entry{pos, h});
        pos += h.recordSize;
    }
    return true;
}

const CPackerIndex::Entry* CPackerIndex::Find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

bool CPackerIndex::Read(const std::string& name, uint64_t cap, int required, std::vector<uint8_t>* out,
                        bool* missing, std::string* why) const {
    out->clear();
    const Entry* e = Find(name);
    if (missing) *missing = e == nullptr;
    if (!e) return IndexFail(why, "block \"" + name + "\" is missing");
    const TPackerHeader& h = e->header;
    if (h.method != kPackerRaw && h.method != kPackerZlib) return IndexFail(why, "block \"" + name + "\" has an unknown method");
    if (required >= 0 && h.method != static_cast<uint32_t>(required))
        return IndexFail(why, "block \"" + name + "\" has the wrong method");
    // Tested before any buffer is sized, so the caller's cap also bounds the memory taken for the
    // data.
    if (h.rawSize > cap) return IndexFail(why, "block \"" + name + "\" is larger than its kind allows");
    const uint64_t payload = e->offset + kPackerHeaderSize;
    if (h.method == kPackerRaw) {
        out->resize(h.rawSize);
        if (!file_->ReadAt(payload, out->data(), out->size())) return IndexFail(why, "block \"" + name + "\" cannot be read");
        return true;
    }
    std::vector<uint8_t> stored(h.storedSize);
    if (!file_->ReadAt(payload, stored.data(), stored.size())) return IndexFail(why, "block \"" + name + "\" cannot be read");
    out->resize(h.rawSize);
    int got = 0;
    if (h.rawSize == 0) {
        // An empty record holds a zlib stream of nothing; accept it without inflating.
        return true;
    }
    if (!ZlibDecode(stored.data(), static_cast<int>(stored.size()), out->data(), &got, static_cast<int>(out->size())) ||
        static_cast<uint64_t>(got) != h.rawSize) {
        // Inflating may have filled part of the buffer; it is emptied so that no damaged data is
        // left with the caller.
        out->clear();
        return IndexFail(why, "block \"" + name + "\" is damaged");
    }
    return true;
}

bool CPackerIndex::CopyRecords(const std::string& prefix, std::vector<uint8_t>* out) const {
    out->clear();
    std::vector<const Entry*> list;
    // The map is sorted by name, so names sharing a prefix stand together from lower_bound on and
    // the loop can stop at the first other one. An empty prefix takes every entry.
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        list.push_back(&it->second);
    // The map yields name order; sorting by offset restores the order in the file.
    std::sort(list.begin(), list.end(), [](const Entry* a, const Entry* b) { return a->offset < b->offset; });
    for (const Entry* e : list) {
        const size_t at = out->size();
        out->resize(at + e->header.recordSize);
        if (!file_->ReadAt(e->offset, out->data() + at, e->header.recordSize)) return false;
    }
    return true;
}

}  // namespace vuvo
