/*
 * Answers a window's request for a text by pairing a function with one constant table and handing
 * the table and index to LookupText. No state is kept here, so the choice of language and the
 * treatment of an index without an entry rest with that shared lookup. One function passes the
 * found text through ReplacedText before returning it; the others return it as looked up.
 */
#include "ui/languages/message_tables.h"

#include "ui/languages/message_table_data.h"

namespace vuvo {

// The index is passed on unchecked, as in the functions below, because LookupText answers a
// missing entry with the empty text. The caller receives a string of its own.
std::u16string MainStr(int index) { return LookupText(kMainStr, index); }
std::u16string ChildStr(int index) { return LookupText(kChildStr, index); }
// A "%0" in the found text reaches the caller unreplaced, so wrapping this result in ReplacedText
// here would use up the placeholder before the layer window's own wrapper sees it.
std::u16string LayerStr(int index) { return LookupText(kLayerStr, index); }
std::u16string ControlStr(int index) { return LookupText(kControlStr, index); }
std::u16string ToolbarStr(int index) { return LookupText(kToolbarStr, index); }
std::u16string PaletteStr(int index) { return LookupText(kPaletteStr, index); }
std::u16string AlignStr(int index) { return LookupText(kAlignStr, index); }
std::u16string BrushStr(int index) { return LookupText(kBrushStr, index); }
std::u16string BrushControlStr(int index) { return LookupText(kBrushControlStr, index); }
std::u16string BrushDesignStr(int index) { return LookupText(kBrushDesignStr, index); }
std::u16string ObjectStr(int index) { return LookupText(kObjectStr, index); }
std::u16string Object3DStr(int index) { return LookupText(kObject3DStr, index); }
std::u16string ObjectComicStr(int index) { return LookupText(kObjectComicStr, index); }
std::u16string EnvStr(int index) { return LookupText(kEnvStr, index); }
std::u16string FilterBalanceStr(int index) { return LookupText(kFilterBalanceStr, index); }
std::u16string FilterLevelStr(int index) { return LookupText(kFilterLevelStr, index); }
std::u16string FilterMosaicStr(int index) { return LookupText(kFilterMosaicStr, index); }
std::u16string PrintOutStr(int index) { return LookupText(kPrintOutStr, index); }
std::u16string ProjectStr(int index) { return LookupText(kProjectStr, index); }
std::u16string NewStr(int index) { return LookupText(kNewStr, index); }
std::u16string NewProjectStr(int index) { return LookupText(kNewProjectStr, index); }
std::u16string ObjectTextStr(int index) { return LookupText(kObjectTextStr, index); }
std::u16string DitherStr(int index) { return LookupText(kDitherStr, index); }
std::u16string LayerHalftoneStr(int index) { return LookupText(kLayerHalftoneStr, index); }
std::u16string LayerPropertyStr(int index) { return LookupText(kLayerPropertyStr, index); }
std::u16string RasterizeOptionStr(int index) { return LookupText(kRasterizeOptionStr, index); }
// The lookup comes first, since the placeholders stand in the text of the chosen language. The
// replacement happens during this call, so the message parameters must be set beforehand; changing
// them later does not alter a string already returned. For an index without an entry, ReplacedText
// is handed the empty text.
std::u16string ProjectDeleteStr(int index) { return ReplacedText(LookupText(kProjectDeleteStr, index)); }
std::u16string ProjectExportStr(int index) { return LookupText(kProjectExportStr, index); }
std::u16string ProjectWebStr(int index) { return LookupText(kProjectWebStr, index); }
std::u16string PSDOptionStr(int index) { return LookupText(kPSDOptionStr, index); }
std::u16string SelectBorderStr(int index) { return LookupText(kSelectBorderStr, index); }
std::u16string ShortcutStr(int index) { return LookupText(kShortcutStr, index); }
std::u16string ShortcutInputStr(int index) { return LookupText(kShortcutInputStr, index); }
std::u16string TextureNameStr(int index) { return LookupText(kTextureNameStr, index); }
std::u16string ShortcutMenuStr(int index) { return LookupText(kShortcutMenuStr, index); }

}  // namespace vuvo
