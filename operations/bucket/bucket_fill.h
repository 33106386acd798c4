// The fill tool's bucket: fills the 4-connected region of the seed's exact colour, found in the composited
// picture or in the active layer, in one colour (0 erases) through the selection, as one undo step
// "Fill (Bucket)". Line-art protection, the spread under anti-aliased edges, edge smoothing and the
// gap-closing search come from the current settings. Holds the edit lock for its whole run; a cancelled
// spread leaves layer and history untouched.
#pragma once

#include <cstdint>

#include "core/dialog/progress.h"
#include "core/pixel/pixel.h"
#include "operations/frame/operation_context.h"

namespace vuvo {

class CDidudLayer;
struct NRECT;

enum TBucketReference : int32_t { kBucketMerged = 0, kBucketActiveLayer = 1 };

// (x, y): the seed on the canvas. The opacity is not read: a region is always committed at full strength.
void EventFillBucket(const COperationContext& context, int x, int y, TBpp32 colour, uint8_t opacity, int spread,
                     TProgressCallback progress);

// The gap-closing search of the merged reference and its commit; limit may be null.
void BucketCanvasLeak(const COperationContext& context, int x, int y, TBpp32 colour, CDidudLayer* layer,
                      const NRECT* limit);

}  // namespace vuvo
