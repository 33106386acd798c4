// Shrinking an imported layer to the smallest kind that holds its pixels exactly: an 8-bit layer whose
// densities are all 0 or 255 becomes 1-bit; a 32-bit layer whose visible pixels share one colour becomes
// 1-bit (all opaque) or 8-bit (densities from alpha) in that colour. Each answers whether it changed the
// layer.
#pragma once

namespace vuvo {

class CDidudLayer;

bool LayerTypeOptimize(CDidudLayer* layer);
bool LayerTypeOptimize8(CDidudLayer* layer);
bool LayerTypeOptimize32(CDidudLayer* layer);

}  // namespace vuvo
