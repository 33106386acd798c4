// The cursor the canvas asks for: a TToolCursor value for the tool, its sub-mode, the held keys and what lies
// under the pointer. The document window maps each value to a cursor of its table; values without a cursor
// there (0, 5, 9, 11, 24, 25, 60, 61) show the default one.
#pragma once

#include "input/key_mode.h"

namespace vuvo {

class CDidudTool;
class CDidudControl;

enum TToolCursor : int {
    CurDefault = 0,
    CurBrush = 1,
    CurMove = 2,
    CurHandMove = 3,
    CurRotate = 4,
    CurZoomIn = 6,
    CurZoomOut = 7,
    CurCross = 8,
    CurEraser = 10,
    CurSelect = 12,
    CurSelectPlus = 13,
    CurSelectMinus = 14,
    CurWand = 15,
    CurWandPlus = 16,
    CurWandMinus = 17,
    CurBucket = 18,
    CurSpoit = 19,
    CurRuler = 20,
    CurNo = 21,
    CurStamp = 22,
    CurStampGet = 23,
    CurMoveLink = 26,
    CurBrushDisabled = 27,
    CurSelectMove = 28,
    CurBrushRuler = 29,
    CurGradation = 30,
    CurBrushSize = 31,
    CurBrushStraight = 32,
    CurMoveSelect = 33,
    CurMoveSelectCopy = 34,
    CurLayerActive = 35,
    CurHourGlass = 36,
    CurRope = 37,
    CurRopePlus = 38,
    CurRopeMinus = 39,
    CurSelectPolygon = 40,
    CurSelectPolygonPlus = 41,
    CurSelectPolygonMinus = 42,
    CurSelectEllipse = 43,
    CurSelectEllipsePlus = 44,
    CurSelectEllipseMinus = 45,
    CurPath = 46,
    CurPathMove = 47,
    CurPathPlus = 48,
    CurPathMinus = 49,
    CurPathWidth = 50,
    CurPath2 = 51,        // 51 .. 54: the path cursors over layer materials
    CurPathLR = 55,
    CurPathUD = 56,
    CurIBeam = 57,
    CurStampPattern = 58,
    CurHandRot = 59,
    CurCross2 = 62,
};

// Where the pointer lies on a floating transform's frame.
enum class TTransformHit { Outside, Inside, Corner, EdgeTopBottom, EdgeLeftRight };

// Where the pointer lies for the path tool.
enum class TPathHover { Nothing, SelectedObject, HandleLeftRight, HandleUpDown };

enum class TCursorLayer { None, Raster, Text, Folder, Vector };

// Everything besides the tool that the cursor depends on; the dispatcher fills it from its parts.
struct TCursorState {
    bool busy = false;               // the engine runs a long operation or the edit lock is set
    THandMode handMode = HandNone;   // of the running drag
    TKeyMode keyMode = KeyNone;
    THeldKeys keys;
    bool transform = false;          // a floating transform is running
    TTransformHit transformHit = TTransformHit::Outside;
    bool rulerSetup = false;         // a brush ruler is being placed
    bool brushRuler = false;         // the brush ruler constrains strokes
    // The active layer.
    TCursorLayer layer = TCursorLayer::Raster;
    bool layerLocked = false;
    bool layerHidden = false;
    bool brushEnabled = true;        // the brush engine draws this brush kind on the layer's depth
    bool layerMaterials = false;     // a raster layer with materials (the path tool edits them)
    bool layerGroup = false;         // the active layer is a folder or in a link group (moves with others)
    bool selectionPixels = false;    // a selection with pixels exists
    bool overSelection = false;      // a plain press of the selection tool would drag the selection
    bool stampPicked = false;        // the clone source is picked
    bool canAddText = false;         // the text tool would place a text at the pointer
    TPathHover pathHover = TPathHover::Nothing;
};

// The selection operation for the keys: 2 subtract (Ctrl, or the tool's own subtract), 1 add (Shift, or the
// tool's add), else 0; subtract wins when both apply.
int SelectOpFor(const CDidudTool& tool, const THeldKeys& keys);

TToolCursor DidudCursor(const CDidudTool& tool, const CDidudControl& control, const TCursorState& state);

}  // namespace vuvo
