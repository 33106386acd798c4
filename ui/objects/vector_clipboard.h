// Cut, copy and paste of vector objects, within one document and between open ones. The clipboard carries
// a reference (the document window's id, its layer, that layer's object count and the selected indices),
// never the objects: a paste copies them straight out of the source layer, after checking that the
// reference still fits it. A cut only marks its objects; the paste of a cut removes them, once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clipboard_own.h"

namespace vuvo {

class CVectorObject;
class TMDIChild;

// A block resolved against the open documents.
struct TClipVector {
    TClipboardHeader header;
    TMDIChild* document = nullptr;
    int layerIndex = -1;
    std::vector<int> indices;
    std::vector<CVectorObject*> objects;
};

// Writes the reference of the active layer's selected objects (kind copied or cut), emptying the
// clipboard first. False when the clipboard cannot take it.
bool WriteVectorClipboard(int32_t kind, const TMDIChild& child);

// Reads the block and resolves it: a block of this process naming an open document window, a vector
// layer there with the object count it had, and indices within it. False otherwise.
bool GetClipVector(TClipVector* out);

// Writes the cleared block beside what the clipboard holds, only while this process owns the clipboard:
// taking it from another program would lose the user's copy there.
void ClearVectorClipboard();

// Whether the clipboard holds a copy or cut block of ours (stale or not).
bool ClipboardHoldsVectors();

// Clears every cut mark in every open document, then marks the objects of a cut that still resolves.
void MarkCutObjects();

// Pastes the clipboard's objects on top of destination's active layer (a vector layer) with its undo
// records; a cut is removed from its source. Answers the number of objects pasted, -1 when the block did not
// resolve (it is cleared then).
int PasteVectorClipboard(TMDIChild& destination);

}  // namespace vuvo
