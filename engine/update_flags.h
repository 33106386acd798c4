// The update flags: bits naming the windows to refresh after an edit. The operations, the input dispatcher
// and the engine's undo and redo return them; the main window's update dispatcher acts on them.
#pragma once

namespace vuvo {

enum TUpdateFlag : int {
    RefreshLayerView = 0x1,        // the layer window's list and its controls
    RefreshObjectView = 0x2,       // the object window's list
    RefreshBrushSize = 0x4,        // the brush control
    RefreshColorView = 0x8,        // the colour window
    RefreshNaviView = 0x10,        // the navigator's image
    RefreshNaviResize = 0x20,      // the navigator, rebuilt
    RefreshSnapControl = 0x40,     // the snap window
    RefreshObjectResize = 0x80,    // the object window, rebuilt
    RefreshChildView = 0x100,      // the document window's view, repainted
    RefreshChildResize = 0x200,    // the document window, laid out and redrawn whole
    RefreshBrushList = 0x400,      // the brush window
    RefreshLayerResize = 0x800,    // the layer window, rebuilt, and its controls
    RefreshColorSpoit = 0x1000,    // the colour pick
    MarkVectorStep = 0x8000,       // marks a vector step; no window acts on it
    RefreshToolView = 0x10000,     // the tool bar and the option panel
    RefreshActiveTool = 0x20000,   // the active tool
    RefreshToolOptions = 0x80000,  // the option panel
    RefreshLayerActive = 0x100000, // the layer window shows the active layer
    RefreshScrollBars = 0x200000,  // the document window's scroll bars
    RefreshLayerPreview = 0x400000,// the layer preview
};

}  // namespace vuvo
