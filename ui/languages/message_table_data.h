// The 35 message tables as data, for the lookups of message_tables.h and for tests that walk every entry.
#pragma once

#include "ui/languages/message_table.h"

namespace vuvo {

// Sizes kMessageTables and gives loops over it their bound, so it must equal the number of tables
// declared below. A new table needs its declaration here, its definition, its place in
// kMessageTables and a higher count; if the defining list is shorter than the count, the places
// left over are null pointers.
inline constexpr int kMessageTableCount = 35;

// A const object at namespace scope is private to its source file unless declared extern, so the
// source that defines a table has to see these declarations.
extern const MessageTable kMainStr;
extern const MessageTable kChildStr;
extern const MessageTable kLayerStr;
extern const MessageTable kControlStr;
extern const MessageTable kToolbarStr;
extern const MessageTable kPaletteStr;
extern const MessageTable kAlignStr;
extern const MessageTable kBrushStr;
extern const MessageTable kBrushControlStr;
extern const MessageTable kBrushDesignStr;
extern const MessageTable kObjectStr;
extern const MessageTable kObject3DStr;
extern const MessageTable kObjectComicStr;
extern const MessageTable kEnvStr;
extern const MessageTable kFilterBalanceStr;
extern const MessageTable kFilterLevelStr;
extern const MessageTable kFilterMosaicStr;
extern const MessageTable kPrintOutStr;
extern const MessageTable kProjectStr;
extern const MessageTable kNewStr;
extern const MessageTable kNewProjectStr;
extern const MessageTable kObjectTextStr;
extern const MessageTable kDitherStr;
extern const MessageTable kLayerHalftoneStr;
extern const MessageTable kLayerPropertyStr;
extern const MessageTable kRasterizeOptionStr;
// Holds the texts before parameter replacement, so a walk over the tables sees them differently
// from a caller of ProjectDeleteStr().
extern const MessageTable kProjectDeleteStr;
extern const MessageTable kProjectExportStr;
extern const MessageTable kProjectWebStr;
extern const MessageTable kPSDOptionStr;
extern const MessageTable kSelectBorderStr;
extern const MessageTable kShortcutStr;
extern const MessageTable kShortcutInputStr;
extern const MessageTable kTextureNameStr;
extern const MessageTable kShortcutMenuStr;

// In the order: main and document windows, tool windows, dialogs.
extern const MessageTable* const kMessageTables[kMessageTableCount];

}  // namespace vuvo
