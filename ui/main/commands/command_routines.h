// The routines the main window's commands share and other windows call: undo and redo, the three basic
// selection commands, the parallel snap, view mirror and turns, the two monochrome filters, the colour
// reset and swap, cut, copy and paste, the transparent background and the paper colour, clearing the
// active layer, hiding the tool windows, the stroke taper before a press, the Window menu's document list
// and the vertical limit of tool windows. Each works on the active document window and does nothing
// without one unless it says otherwise.
#pragma once

#include <string>

namespace vuvo {

class TMainForm;
class TMDIChild;

enum TUndoRedoMode : int { kUndoStep = 0, kRedoStep = 1 };
enum TSelectCommand : int { kSelectCommandAll = 0, kSelectCommandClear = 1, kSelectCommandInverse = 2 };
enum TViewCommand : int { kViewMirror = 0, kViewReset = 2, kViewTurnLeft = 3, kViewTurnRight = 4 };
enum TMonoFilter : int { kMonoLuminance = 0, kMonoAverage = 1 };
enum TColorCommand : int { kColorReset = 0, kColorSwap = 1 };

// The selection display mode after the ants (ants true) or the colour command: one display stays on.
int NextSelectView(int mode, bool ants);
// A track bar position as a stored opacity: truncated, then clamped to 16 .. 240.
int SelectAlphaFromPosition(double position);

// A caption without its accelerator group: "(&V)" goes when the first ")" stands three characters after the
// first "("; any other text comes back unchanged.
std::u16string RemoveKakko(const std::u16string& caption);

// Whether a brush stroke of the active document is open; the colour commands wait for it to close.
bool StrokeInProgress();

void UndoRedo(TMainForm& form, int mode);
void DoSelect(TMainForm& form, int kind);
void DoSnapBrush(TMainForm& form, int kind);
void SetView(TMainForm& form, int kind);
void FilterMono(TMainForm& form, int kind);
void DoColor(TMainForm& form, int kind);
void DoCut(TMainForm& form);
void DoCopy(TMainForm& form);
void DoPaste(TMainForm& form);
void DoTransBG(TMainForm& form);
void DoBGColor(TMainForm& form);
// The paper colour of the document in front changed: its window is drawn again at once, whole.
void RedrawActivePaper();
void LayerClear(TMainForm& form);
void ChangeTabState(TMainForm& form);
// Before a press: the stroke taper follows the normal brush's own taper option (pen brushes only).
void UpdateIriNuki(TMainForm& form);
// The document window number index of the frame's list comes to the front, restored when minimised.
void MDIChildItemClick(TMainForm& form, int index);
// A tool window's top kept below the main window's menu bar.
int MaxTop(const TMainForm& form, int top);

}  // namespace vuvo
