/*
 * Appends bytes to a heap buffer that grows by doubling. The typed appenders and Align all end in
 * the two-argument Add, which works out the capacity, grows through Reserve and copies. A refused
 * growth sets the failed flag, which Add and Extend test first; Clear resets it by way of Start.
 */
#include "core/buffer/string_merge.h"

#include <cstring>

#include "core/buffer/byte_alloc.h"

namespace vuvo {

namespace {

constexpr uint64_t kInitialCapacity = 16;
// Doubling stops here; no file assembled in memory comes near it.
constexpr uint64_t kMaxCapacity = uint64_t{1} << 47;

const uint8_t kEmpty[1] = {0};

}  // namespace

CStringMerge::CStringMerge() { Start(); }

CStringMerge::~CStringMerge() { ByteFree(buffer_); }

void CStringMerge::Start() {
    buffer_ = static_cast<uint8_t*>(ByteRealloc(nullptr, kInitialCapacity));
    length_ = 0;
    failed_ = buffer_ == nullptr;
    capacity_ = buffer_ ? kInitialCapacity : 0;
    if (buffer_) std::memset(buffer_, 0, kInitialCapacity);
}

void CStringMerge::Clear() {
    ByteFree(buffer_);
    buffer_ = nullptr;
    Start();
}

// A static zero byte stands in for a missing buffer, so callers get an empty string and not null.
const uint8_t* CStringMerge::Buffer() const { return buffer_ ? buffer_ : kEmpty; }

bool CStringMerge::Reserve(uint64_t capacity) {
    if (capacity > kMaxCapacity) {
        failed_ = true;
        return false;
    }
    // When this fails, buffer_ still owns the old block, so what was appended before stays
    // readable.
    auto* grown = static_cast<uint8_t*>(ByteRealloc(buffer_, static_cast<size_t>(capacity)));
    if (!grown) {
        failed_ = true;
        return false;
    }
    std::memset(grown + capacity_, 0, static_cast<size_t>(capacity - capacity_));
    buffer_ = grown;
    capacity_ = capacity;
    return true;
}

bool CStringMerge::Extend() {
    if (failed_) return false;
    return Reserve(capacity_ * 2);
}

bool CStringMerge::Add(const void* p, uint64_t n) {
    if (failed_) return false;
    if (n == 0) return true;
    if (n > kMaxCapacity - length_) {
        failed_ = true;
        return false;
    }
    // The loop keeps one byte for the terminator: at length 10 and capacity 16, 5 more bytes fit
    // and 6 double it to 32. It ends because a stream that has not failed has a capacity of at
    // least 16.
    uint64_t capacity = capacity_;
    while (length_ + n > capacity - 1) capacity *= 2;
    if (capacity != capacity_ && !Reserve(capacity)) return false;
    std::memcpy(buffer_ + length_, p, static_cast<size_t>(n));
    length_ += n;
    return true;
}

bool CStringMerge::Add(const void* s) { return Add(s, std::strlen(static_cast<const char*>(s))); }

bool CStringMerge::AddCRLF() { return Add("\r\n", 2); }

bool CStringMerge::AddBYTE(uint8_t v) { return Add(&v, 1); }

bool CStringMerge::AddWORD(uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return Add(b, 2);
}

bool CStringMerge::AddDWORD(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    return Add(b, 4);
}

bool CStringMerge::Align(uint64_t n) {
    if (n != 2 && n != 4) return true;
    static const uint8_t zeros[4] = {};
    // The outer remainder turns a full pad into none: for n = 4, length 5 gives 3 and length 8
    // gives 0.
    uint64_t pad = (n - length_ % n) % n;
    return Add(zeros, pad);
}

}  // namespace vuvo
