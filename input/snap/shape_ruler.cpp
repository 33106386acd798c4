/*
 * Snaps a shape tool's point through DidudSnapImage, or returns it unchanged when the tool, the
 * shape kind or a missing record rules snapping out.
 */
#include "input/snap/shape_ruler.h"

#include "engine/tool/didud_tool.h"

namespace vuvo {

TAlignPoint SnapShapePoint(const CDidudTool& tool, const CDidudAlign* align, const CDidudGrid* grid, int dpi,
                           TAlignPoint p) {
    if (align == nullptr || grid == nullptr || !tool.ShapeSnappable() || align->Shape() == kAlignShapeOff) return p;
    TAlignPoint out = p;
    DidudSnapImage(align, grid, dpi, p.x, p.y, &out.x, &out.y);
    return out;
}

}  // namespace vuvo
