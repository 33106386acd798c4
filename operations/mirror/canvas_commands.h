// Menu commands on the whole document: turning or flipping the canvas, cropping it to the selection,
// flattening it while keeping its text layers, and removing the draft layers. Each answers the main window's
// update flags.
#pragma once

#include <string>

#include "core/dialog/progress.h"
#include "operations/frame/operation_context.h"

namespace vuvo {

// The canvas turns of the rotation command, by argument.
enum TRotateArgument : int {
    kRotateRight = 0, kRotateLeft = 1, kRotateMirror = 2, kRotateUpsideDown = 3, kRotate180 = 4
};

// The undo label of an argument; empty outside 0 .. 4.
std::string RotateLabel(int argument);
// One undo step that holds the turn, not the pixels. An argument outside 0 .. 4 changes nothing, the edited
// mark included, and answers 0.
int EventRotate(const COperationContext& context, int argument);

// Crops the canvas to the exact bounds of the selection's non-zero pixels (the caller records the document
// first). A plain rectangle selection is dropped; any other is cropped with the document. 0, changing
// nothing, while the edit lock is set or when nothing is selected.
int EventTrim(const COperationContext& context, TProgressCallback progress);

// Flattens every layer but the text layers into one 32-bit layer and puts the text layers back above it,
// bottom to top, as one undo step "Merge". The document keeps its size, resolution and selections.
int EventMergeWithoutTextLayer(const COperationContext& context);

// Whether removing the drafts would leave a layer: some layer is a draft and some layer lies outside
// every draft (not a draft itself nor inside a draft folder).
bool CanDraftDelete(const COperationContext& context);
// Removes every draft layer and draft folder with its contents as one undo step and makes the top layer
// active; refused (0) when CanDraftDelete does not hold, so the stack is never emptied.
int EventDraftDelete(const COperationContext& context);

}  // namespace vuvo
