// The machine's memory figures, as the developer windows print them and as their allocation tests cap
// themselves by. Under Linux overcommit an allocation loop never sees malloc fail before the kernel kills
// this or another program, so a loop that means to "take what there is" must stop at what the system
// reports available.
//
// The default reads sysinfo(2): physical is the RAM, available physical the free RAM plus the buffers (the
// page cache is left out, so the figure errs low); virtual is RAM plus swap, available virtual the
// available physical plus the free swap. Tests install a scripted service.
#pragma once

#include <cstdint>

#include "platform/service_slot.h"

namespace vuvo {

struct TMemoryStatus {
    uint64_t totalPhys = 0;
    uint64_t availPhys = 0;
    uint64_t totalVirtual = 0;
    uint64_t availVirtual = 0;
    friend bool operator==(const TMemoryStatus&, const TMemoryStatus&) = default;
};

class MemoryStatusService {
public:
    virtual ~MemoryStatusService() = default;
    // False when the figures cannot be read (status then unchanged).
    virtual bool Read(TMemoryStatus* status) = 0;
};

class SysinfoMemoryStatus : public MemoryStatusService {
public:
    bool Read(TMemoryStatus* status) override;
};

using MemoryStatusSlot = ServiceSlot<MemoryStatusService, SysinfoMemoryStatus>;

inline bool ReadMemoryStatus(TMemoryStatus* status) { return MemoryStatusSlot::Get().Read(status); }

// What an allocation test may take: the available physical memory less kMemoryCapMargin (0 when less is
// available or the figures cannot be read).
inline constexpr uint64_t kMemoryCapMargin = uint64_t{512} << 20;
uint64_t AllocationCap();

}  // namespace vuvo
