// The two paths behind the row functions of core/blt_row.h, for the row functions themselves, the tests
// and the benchmark.
//
// blt_plain holds the reference loops: one scalar loop per operation, pixel by pixel, written from the
// blending rules. blt_fast holds the vectorised loops; an operation without one is passed on to the plain
// loop. Both give identical bytes for every input. Their arguments are already checked and offset: the row
// pointers are non-null and point at the first pixel of the run (for bit rows: the row and the bit index),
// and count is positive.
//
// The public row functions take the fast path unless PIMOLA_SCALAR=1 was set when the program started, or
// the processor lacks the instructions of the fast loops.
#pragma once

#include <cstdint>

#include "core/blit/blt_info.h"
#include "core/pixel/pixel.h"

namespace vuvo {

// True when the plain loops are to be used: PIMOLA_SCALAR=1, or no vector unit the fast loops need.
bool BltPlainOnly();

// The instruction sets the fast loops use, as bits of one table read from the processor once.
enum BltFeature : unsigned {
    kBltAvx2Fma = 1u << 0,     // AVX2 and FMA: every fast loop
    kBltAvx512F = 1u << 1,
    kBltAvx512BW = 1u << 2,
    kBltAvx512VL = 1u << 3,
    kBltAvx512DQ = 1u << 4,
    kBltAvx512Vbmi = 1u << 5,  // byte permutes
};
// The table as the loops see it: what the processor has, less what LimitBltFeatures took away.
unsigned BltFeatures();
// Test hook: the AVX-512 sets outside `allowed` count as missing (a set the processor lacks stays missing;
// AVX2 and FMA stay as read). ~0u gives the processor's table back.
void LimitBltFeatures(unsigned allowed);

// Whether this processor runs the fast loops at all (else they fall back to the plain ones).
bool BltFastAvailable();
// Whether the fast loops may take their AVX-512 forms (some modes have one beside the AVX2 loop), unless
// AllowBltWide(false) turned them off; the tests and benchmarks do that to reach the AVX2 loops on such a
// processor, which give the same bytes. Each wide loop names the gate it needs:
//  - BltWideAvailable: AVX-512 F, BW, VL and DQ;
//  - BltWideVbmiAvailable: those and VBMI.
bool BltWideAvailable();
bool BltWideVbmiAvailable();
void AllowBltWide(bool allowed);

namespace blt_plain {
void Blt32From32(const CBltInfo<TBpp32>& info, const TBpp32* src, TBpp32* dst, int count);
void Blt32From8(const CBltInfo<TBpp32>& info, const TBpp8* src, TBpp32* dst, int count);
void Blt8From8(const CBltInfo<TBpp8>& info, const TBpp8* src, TBpp8* dst, int count);
void Blt8From32(const CBltInfo<TBpp8>& info, const TBpp32* src, TBpp8* dst, int count);
void Fill32(const CFillInfo<TBpp32>& info, TBpp32* row, int count);
}  // namespace blt_plain

namespace blt_fast {
void Blt32From32(const CBltInfo<TBpp32>& info, const TBpp32* src, TBpp32* dst, int count);
void Blt32From8(const CBltInfo<TBpp32>& info, const TBpp8* src, TBpp32* dst, int count);
void Blt8From8(const CBltInfo<TBpp8>& info, const TBpp8* src, TBpp8* dst, int count);
void Blt8From32(const CBltInfo<TBpp8>& info, const TBpp32* src, TBpp8* dst, int count);
void Fill32(const CFillInfo<TBpp32>& info, TBpp32* row, int count);
}  // namespace blt_fast

}  // namespace vuvo
