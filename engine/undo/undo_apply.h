// Undo and redo of one history step: what the document looks like now is captured into the step's redo
// record before an undo, each kind's record is written back into the document, and the answer names the
// windows the main window must refresh.
//
// A step is applied whole or not at all. Pixels, layers and selections are restored into scratch images,
// layers or a scratch document first and put in place only once everything they need is allocated, so a
// step that runs out of memory leaves the document as it was, answers failure and is not counted. Every
// record is checked against the document before anything changes: an index out of range, a layer whose id
// is not the one the step recorded, or a layer of the wrong kind refuses the step (a damaged history is
// never applied to another layer).
#pragma once

#include "engine/services/view_services.h"
#include "engine/undo/undo.h"
#include "engine/update_flags.h"
#include "platform/window_handle.h"

namespace vuvo {


enum : int { kUndoModeUndo = 0, kUndoModeRedo = 1 };

// The update flags a step of the kind answers (0 for a kind that is never recorded).
int UndoKindMask(TUndoType kind);
// The CDidudEngine::Rotate code that undoes (redo false) or redoes a canvas rotation; -1 for none.
int UndoRotateCode(TUndoRotType rot, bool redo);

struct TUndoApplied {
    bool applied = false;  // a step was undone or redone
    int mask = 0;          // update flags (0 when nothing was applied)
    int kind = -1;         // kind of the step fetched, -1 when none
};

// One step back (kUndoModeUndo) or forward (kUndoModeRedo). A null view is the document's (CDidudEngine::Views).
TUndoApplied UndoRedoApply(int mode, CDidudEngine& doc, CDidudUndo& undo, ViewServices* view = nullptr);

// The main window's form: answers the update flags, *kind the step's kind (-1 when none was fetched).
int UndoRedoAct(int mode, HWND window, CDidudEngine* doc, ViewServices* view, CDidudUndo* undo, int* kind);

// Fills the ids of the layers a freshly pushed record names by index (CDidudUndo::Bind).
void RecordLayerIds(const CDidudEngine& doc, TUndoData* d);

}  // namespace vuvo
