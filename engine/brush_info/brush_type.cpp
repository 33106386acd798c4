/*
 * Converts brush kinds to their stored words and back through one table, so a word obtained for a
 * kind leads back to the same kind.
 */
#include "engine/brush_info/brush_type.h"

#include <iterator>

namespace vuvo {

namespace {

struct TypeWord {
    TBrushType type;
    std::string_view key;
};

constexpr TypeWord kTypeWords[] = {
    {btPen, "pen"},         {btErase, "erase"},     {btWC, "wc"},           {btAir, "air"},
    {btEdge, "edge"},       {btBlur, "blur"},       {btPattern, "pattern"}, {btProgram, "program"},
    {btBitmap, "bitmap"},   {btScatter, "scatter"}, {btScatterWC, "scatterwc"}, {btFinger, "finger"},
    {btBitmapWC, "bitmapwc"},
};

}  // namespace

std::string_view BrushTypeKey(TBrushType type) {
    for (const TypeWord& w : kTypeWords)
        if (w.type == type) return w.key;
    // Reached for btStamp, btDot and btDotErase, which have no row.
    return {};
}

std::optional<TBrushType> BrushTypeFromKey(std::string_view key) {
    // The comparison is exact, so "Pen" is not found.
    for (const TypeWord& w : kTypeWords)
        if (w.key == key) return w.type;
    return std::nullopt;
}

}  // namespace vuvo
