// The message tables of the windows, one function per table, named after its window. Each answers its entry
// in the current interface language and the empty text for an index without an entry (message_table.h).
// ProjectDeleteStr alone puts the engine's message parameters into its texts; the "%0" of LayerStr is left
// for the layer window's NStr wrapper (ReplacedText).
#pragma once

#include <string>

namespace vuvo {

// Main window and document window.
std::u16string MainStr(int index);
std::u16string ChildStr(int index);

// Tool windows and the dialogs that belong to them.
std::u16string LayerStr(int index);
std::u16string ControlStr(int index);
std::u16string ToolbarStr(int index);
std::u16string PaletteStr(int index);
std::u16string AlignStr(int index);
std::u16string BrushStr(int index);
std::u16string BrushControlStr(int index);
std::u16string BrushDesignStr(int index);
std::u16string ObjectStr(int index);
std::u16string Object3DStr(int index);
std::u16string ObjectComicStr(int index);

// Dialogs and the project window.
std::u16string EnvStr(int index);
std::u16string FilterBalanceStr(int index);
std::u16string FilterLevelStr(int index);
std::u16string FilterMosaicStr(int index);
std::u16string PrintOutStr(int index);
std::u16string ProjectStr(int index);
std::u16string NewStr(int index);
std::u16string NewProjectStr(int index);
std::u16string ObjectTextStr(int index);
std::u16string DitherStr(int index);
std::u16string LayerHalftoneStr(int index);
std::u16string LayerPropertyStr(int index);
std::u16string RasterizeOptionStr(int index);
std::u16string ProjectDeleteStr(int index);
std::u16string ProjectExportStr(int index);
std::u16string ProjectWebStr(int index);
std::u16string PSDOptionStr(int index);
std::u16string SelectBorderStr(int index);
std::u16string ShortcutStr(int index);
std::u16string ShortcutInputStr(int index);
std::u16string TextureNameStr(int index);
std::u16string ShortcutMenuStr(int index);

}  // namespace vuvo
