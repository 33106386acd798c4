// The memory figures from sysinfo(2).
#include "platform/memory_status.h"

#include <sys/sysinfo.h>

namespace vuvo {

// The structure is written only after sysinfo succeeds, so a failed read leaves the caller's
// figures as they were.
bool SysinfoMemoryStatus::Read(TMemoryStatus* status) {
    if (status == nullptr) return false;
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return false;
    // A unit of 0 counts as one byte; multiplying by it would turn all four figures into zero.
    const uint64_t unit = info.mem_unit != 0 ? info.mem_unit : 1;
    status->totalPhys = uint64_t{info.totalram} * unit;
    status->availPhys = (uint64_t{info.freeram} + uint64_t{info.bufferram}) * unit;
    status->totalVirtual = status->totalPhys + uint64_t{info.totalswap} * unit;
    status->availVirtual = status->availPhys + uint64_t{info.freeswap} * unit;
    return true;
}

uint64_t AllocationCap() {
    TMemoryStatus status;
    if (!ReadMemoryStatus(&status)) return 0;
    // Compared before subtracting because the unsigned difference would wrap: 600 MiB available
    // gives 88 MiB, 512 MiB or less gives 0.
    return status.availPhys > kMemoryCapMargin ? status.availPhys - kMemoryCapMargin : 0;
}

}  // namespace vuvo
