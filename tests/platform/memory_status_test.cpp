// The memory figures from sysinfo, and the allocation cap taken from a scripted stand-in.
#include "platform/memory_status.h"

#include <gtest/gtest.h>

namespace vuvo {
namespace {

// Stands in for the system reader; the test changes its fields between calls. A failed read leaves
// the output untouched.
struct ScriptedMemoryStatus : MemoryStatusService {
    bool readable = true;
    TMemoryStatus status;
    bool Read(TMemoryStatus* out) override {
        if (!readable) return false;
        *out = status;
        return true;
    }
};

TEST(MemoryStatus, SysinfoFiguresAreConsistent) {
    TMemoryStatus status;
    ASSERT_TRUE(SysinfoMemoryStatus().Read(&status));
    // The floor is 64 MiB, 67108864 bytes. It also catches a wrong unit: 16 GiB given in KiB would
    // be only 16777216.
    EXPECT_GT(status.totalPhys, uint64_t{64} << 20);
    EXPECT_LE(status.availPhys, status.totalPhys);
    EXPECT_GE(status.totalVirtual, status.totalPhys);
    EXPECT_GE(status.availVirtual, status.availPhys);
    EXPECT_LE(status.availVirtual, status.totalVirtual);
    EXPECT_FALSE(SysinfoMemoryStatus().Read(nullptr));
}

TEST(MemoryStatus, CapIsTheAvailableMemoryLessTheMarginAndNothingWhenUnknown) {
    ScriptedMemoryStatus scripted;
    // Declared after the scripted service, so it is destroyed first and the slot never points at a
    // dead object.
    const MemoryStatusSlot::Scoped installed(&scripted);
    // At or below the margin the cap must be 0, where a plain unsigned subtraction would wrap to a
    // huge number. The unreadable row still offers 8 GiB, so its 0 can only come from the failed
    // read.
    const struct {
        bool readable;
        uint64_t available;
        uint64_t cap;
    } cases[] = {
        {true, uint64_t{8} << 30, (uint64_t{8} << 30) - kMemoryCapMargin},
        {true, kMemoryCapMargin + 100, 100},
        {true, kMemoryCapMargin, 0},
        {true, 1000, 0},
        {false, uint64_t{8} << 30, 0},
    };
    for (const auto& c : cases) {
        scripted.readable = c.readable;
        scripted.status.availPhys = c.available;
        scripted.status.totalPhys = uint64_t{16} << 30;
        EXPECT_EQ(AllocationCap(), c.cap) << c.available << (c.readable ? "" : " unreadable");
    }
}

}  // namespace
}  // namespace vuvo
