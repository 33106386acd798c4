// What the main window's commands decide their state by: one record of the active document, its layer,
// selection, floating part and transform, the edit lock, the clipboard, the settings the menus show and
// the windows that are there. The main window fills it when a top menu drops down, on its menu-state tick
// and before an action runs (its OnUpdate); the rules (command_rules.h) read nothing else, so they are
// tested on records made by hand.
#pragma once

#include <bitset>
#include <cstdint>

#include "engine/tool/didud_tool.h"
#include "ui/main/window_table.h"

namespace vuvo {

class TMainForm;

struct TCommandFacts {
    // ---- The document in front ----
    bool child = false;         // some document window is in front (with or without its document)
    bool document = false;      // ... with its document
    bool editLock = false;      // a long operation holds the global edit lock
    bool transforming = false;  // the transform or mesh bar is open
    bool floatingTransform = false;  // the floating part is in transform mode
    bool floatingRotZoom = false;    // ... a rotation, zoom or free transform
    bool floatingMesh = false;       // ... a mesh transform
    bool canUndo = false;
    bool canRedo = false;
    int layerCount = 0;
    bool savableName = false;   // "Untitled" or an extension the program saves
    bool animation = false;     // the document's animation is on
    bool checkerBG = false;
    bool viewMirror = false;
    bool viewRotatedOrMirrored = false;
    bool canDraftDelete = false;
    bool canTransformLayer = false;
    bool canLayerToSelect = false;
    bool childNormal = false;   // the active window is neither maximised nor minimised
    bool childMoved = false;    // ... and stands elsewhere than the stored document window place
    int childCount = 0;

    // ---- The active layer ----
    bool layer = false;
    int32_t layerType = -1;
    bool layerLocked = false;
    bool layerBitmap = false;
    int vectorCount = 0;

    // ---- The active selection ----
    bool selection = false;
    bool selectionTile = false;     // its mask has an allocated tile
    bool selectionContent = false;  // an allocated tile or a non-zero fill (select all leaves only fills)
    int32_t selectType = 0;
    bool selectionAnts = false;     // it has an outline of marching ants

    // ---- The clipboard ----
    bool clipboardXml = false;
    bool clipboardImage = false;
    bool clipboardVector = false;  // the object window's own vector objects

    // ---- Windows ----
    std::bitset<kWindowCount> landed;  // rows whose window start-up builds or that exist now
    bool objectWindow = false;         // the object window is there
    bool brushWindow = false;
    int brushPattern = -1;             // the brush window's selected pattern
    int pickerType = -1;               // the colour window's picker, -1 without it
    bool paletteWindow = false;
    bool paletteLocked = false;
    bool layerEdits = false;           // the layer window's duplicate and merges are built
    bool layerProperty = false;        // the layer window's property dialog is built
    bool layerRasterize = false;       // the layer window's Rasterize is built
    bool shownNavi = false, shownLayer = false, shownObject = false, shownBrush = false;
    bool shownBrushControl = false, shownColor = false, shownPalette = false, shownUndo = false;
    bool shownProject = false, shownDebugLog = false;

    // ---- Settings and the main window's own state ----
    CDidudTool tool;
    bool selectPen = false;
    int selectView = 1;
    bool fitZoom = false, rulerShow = false, gridShown = false, pixelGrid = false, brushSizeShow = false;
    bool layerPreview = false, multiThread = false;
    bool transparentColor = false;
    int tabletMode = 0;
    bool tabletHQ = false;
    int recentFiles = 0;
    int recentFolders = 0;
    bool toolWindowsShown = true;
    int lastFilter = 0;
    int devViewMode = 0;
    int langIndex = 0;
    // The snap rulers.
    int alignBrush = 0;
    int alignShape = 0;
    bool alignEditing = false;
    bool alignCurve = false;    // more than two curve points
    bool alignEllipse = false;
};

// The facts of the main window as it stands. The clipboard is asked only when askClipboard is true (another
// program may own it and be slow to answer); otherwise its facts are those of the last asking.
TCommandFacts GatherCommandFacts(const TMainForm& form, bool askClipboard = true);

}  // namespace vuvo
