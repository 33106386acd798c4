#include "core/image/image_slabs.h"

#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIMOLA_SLABS_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PIMOLA_SLABS_OFF 1
#endif

namespace vuvo {

namespace {

constexpr uint64_t kChunkBytes = uint64_t{2} << 20;
// Address space only: pages are backed when first written and given back with their chunk.
constexpr uint64_t kRangeBytes = uint64_t{64} << 30;
constexpr int kChunks = static_cast<int>(kRangeBytes / kChunkBytes);
constexpr int kMinShift = 11, kMaxShift = 16;  // 2 KiB .. 64 KiB
constexpr int kClasses = kMaxShift - kMinShift + 1;
// Empty chunks kept instead of given back: a stroke frees and makes tiles over and over.
constexpr int kSpareChunks = 4;

// The size class of an exact slab size, or -1.
int ClassOf(uint64_t size) {
    for (int c = 0; c < kClasses; ++c)
        if (size == uint64_t{1} << (kMinShift + c)) return c;
    return -1;
}

struct TChunk {
    int cls = -1;       // size class while in use
    int used = 0;       // blocks handed out
    int fresh = 0;      // blocks never handed out start here
    int freeHead = -1;  // a freed block, whose first word holds the next one
    int prev = -1, next = -1;  // list of the class's chunks with room
};

class CSlabs {
public:
    static CSlabs& Get() {
        static CSlabs* slabs = new CSlabs;  // never destroyed: blocks may be freed during exit
        return *slabs;
    }

    void* Alloc(int cls) {
        if (base_ == nullptr) return nullptr;
        std::lock_guard lock(mutex_);
        int c = room_[cls];
        if (c < 0) {
            c = NewChunk();
            if (c < 0) return nullptr;
            chunks_[static_cast<size_t>(c)].cls = cls;
            Link(cls, c);
        }
        TChunk& k = chunks_[static_cast<size_t>(c)];
        const uint64_t size = uint64_t{1} << (kMinShift + cls);
        uint8_t* chunk = base_ + static_cast<uint64_t>(c) * kChunkBytes;
        int block;
        if (k.freeHead >= 0) {
            block = k.freeHead;
            k.freeHead = *reinterpret_cast<int*>(chunk + static_cast<uint64_t>(block) * size);
        } else {
            block = k.fresh++;
        }
        if (++k.used == static_cast<int>(kChunkBytes / size)) Unlink(cls, c);
        return chunk + static_cast<uint64_t>(block) * size;
    }

    bool Free(void* p) {
        uint8_t* q = static_cast<uint8_t*>(p);
        if (base_ == nullptr || q < base_ || q >= base_ + kRangeBytes) return false;
        const uint64_t offset = static_cast<uint64_t>(q - base_);
        const int c = static_cast<int>(offset / kChunkBytes);
        std::lock_guard lock(mutex_);
        TChunk& k = chunks_[static_cast<size_t>(c)];
        const int cls = k.cls;
        const uint64_t size = uint64_t{1} << (kMinShift + cls);
        const bool wasFull = k.used == static_cast<int>(kChunkBytes / size);
        const int block = static_cast<int>(offset % kChunkBytes / size);
        *reinterpret_cast<int*>(q) = k.freeHead;
        k.freeHead = block;
        --k.used;
        if (wasFull) Link(cls, c);
        if (k.used == 0) {
            Unlink(cls, c);
            k = TChunk{};
            if (static_cast<int>(spare_.size()) < kSpareChunks) {
                spare_.push_back(c);
            } else {
                Release(base_ + static_cast<uint64_t>(c) * kChunkBytes);
                released_.push_back(c);
                --inUse_;
            }
        }
        return true;
    }

    int Chunks() {
        std::lock_guard lock(mutex_);
        return inUse_;
    }

private:
    CSlabs() {
#ifndef PIMOLA_SLABS_OFF
        // One spare chunk's worth more, so that the range can start on a chunk boundary (huge pages need it).
        void* p = mmap(nullptr, kRangeBytes + kChunkBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return;
        const uintptr_t start = (reinterpret_cast<uintptr_t>(p) + kChunkBytes - 1) & ~(kChunkBytes - 1);
        base_ = reinterpret_cast<uint8_t*>(start);
        madvise(base_, kRangeBytes, MADV_HUGEPAGE);  // a hint: without it the slabs still work
        chunks_.resize(static_cast<size_t>(kChunks));
        room_.fill(-1);
#endif
    }

    // Gives a chunk's pages back lazily where the system can: it takes them when it needs the memory, and a
    // chunk used again before that is not faulted and cleared anew (a stroke frees and makes its buffers'
    // tiles again and again). Blocks promise no content, so either way is sound.
    static void Release(uint8_t* chunk) {
#ifdef MADV_FREE
        if (madvise(chunk, kChunkBytes, MADV_FREE) == 0) return;
#endif
        madvise(chunk, kChunkBytes, MADV_DONTNEED);
    }

    int NewChunk() {
        int c = -1;
        if (!spare_.empty()) {
            c = spare_.back();
            spare_.pop_back();
            return c;
        }
        if (!released_.empty()) {
            c = released_.back();
            released_.pop_back();
        } else if (next_ < kChunks) {
            c = next_++;
        } else {
            return -1;
        }
        ++inUse_;
        return c;
    }

    void Link(int cls, int c) {
        TChunk& k = chunks_[static_cast<size_t>(c)];
        k.prev = -1;
        k.next = room_[cls];
        if (k.next >= 0) chunks_[static_cast<size_t>(k.next)].prev = c;
        room_[cls] = c;
    }

    void Unlink(int cls, int c) {
        TChunk& k = chunks_[static_cast<size_t>(c)];
        if (k.prev >= 0)
            chunks_[static_cast<size_t>(k.prev)].next = k.next;
        else if (room_[cls] == c)
            room_[cls] = k.next;
        if (k.next >= 0) chunks_[static_cast<size_t>(k.next)].prev = k.prev;
        k.prev = k.next = -1;
    }

    std::mutex mutex_;
    uint8_t* base_ = nullptr;
    std::vector<TChunk> chunks_;
    std::array<int, kClasses> room_{};  // first chunk of each class with room, or -1
    std::vector<int> spare_, released_;
    int next_ = 0;   // chunks never used start here
    int inUse_ = 0;  // chunks backed (in use or spare)
};

}  // namespace

void* ImageSlabAlloc(uint64_t size) {
    const int cls = ClassOf(size);
    return cls < 0 ? nullptr : CSlabs::Get().Alloc(cls);
}

bool ImageSlabFree(void* p) { return p != nullptr && CSlabs::Get().Free(p); }

int ImageSlabChunksForTesting() { return CSlabs::Get().Chunks(); }

}  // namespace vuvo
