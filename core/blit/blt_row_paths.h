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
// Whether this processor runs the fast loops at all (else they fall back to the plain ones).
bool BltFastAvailable();
// Whether the fast loops may take their AVX-512 forms (some modes have one beside the AVX2 loop): the
// processor has AVX-512 F, BW, VL, DQ and VBMI, and AllowBltWide(false) has not turned them off. The tests and
// benchmarks turn them off to reach the AVX2 loops on such a processor; both give the same bytes.
bool BltWideAvailable();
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
