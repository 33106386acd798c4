// The document window's decisions that need no window: where a new one sits, what the close question
// does with each answer, the caption and status texts, the cursor for each tool cursor, the zoom of a
// fit, whether a release opens a pop-up menu, the stroke timing lines and the auto-save ids. The window
// (child_form.h) applies them; the tests drive them through tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/types.h"

namespace vuvo {

class CDidudTool;
class CMainConfig;

struct TChildRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The remembered document-window size reset from the main window's size and the tool window's width.
void ChildInitWindowPos(CMainConfig& config, int mainWidth, int mainHeight, int toolWidth);
// The smallest document window a stored size gives.
inline constexpr int kChildMinSize = 200;
// The place of a new window when childCount windows exist, this one included; cascades by 25 pixels. The
// stored place is kept inside the main window and the size at least kChildMinSize.
TChildRect ChildPlacement(CMainConfig& config, int childCount, int mainWidth, int mainHeight, int toolWidth);

// The close question. The window gathers the facts; the result says what happens.
struct TCloseFacts {
    bool blocked = false;  // filter preview, busy engine or progress window
    int changeCount = 0;
    bool edited = false;
    bool recovered = false;
    std::u16string path;
};
enum class TCloseOutcome { Close, Refuse, SaveAs, SavedClose, SaveFailed, SaveCancelled };
enum class TSaveResult { Saved, Failed, Cancelled };
// ask shows the question (the text it is given) and answers a kAnswer* value; save writes under a path.
// Only a refusal, a save-as road or a failed save keep the window open.
TCloseOutcome ChildCloseQuestion(const TCloseFacts& facts, const std::function<int(const std::u16string&)>& ask,
                                 const std::function<TSaveResult(const std::u16string&)>& save);
bool ChildCloseAllowed(TCloseOutcome outcome);

// "sketch.pmp ( 50% )"; a path of "Untitled" is the bare name, an empty path an empty name.
std::u16string ChildCaption(const std::u16string& path, double zoom, bool fullPath);
// The five status panels of the window.
std::vector<std::u16string> ChildPanels(double zoom, bool mirrored, int width, int height, int dpi,
                                        const std::u16string& readout, char16_t decimalSeparator);

// The screen cursor for a tool cursor value.
TCursor ChildCursorFor(int toolCursor);

// The zoom that fits the canvas in the view, or 0 when the view is too small to fit anything.
double ChildFitZoom(int viewWidth, int viewHeight, int canvasWidth, int canvasHeight, bool rulers,
                    double rotation);

// A release that counts as a click for the pop-up menus: right at the press point, middle within 9
// pixels and 299 ms of the press; never while a key is held.
struct TReleaseFacts {
    int button = 0;  // 1 left, 2 right, 4 middle
    bool keyHeld = false;
    double releaseX = 0, releaseY = 0;
    double pressX = 0, pressY = 0;  // the dispatcher's press point (right) or the window's (middle)
    uint64_t releaseTick = 0, pressTick = 0;
};
bool ChildIsPopupClick(const TReleaseFacts& facts);

// Which pop-up opens for the tool after a click: the brush's unless it draws polylines, polygons or
// curves (or a curve ruler is being set), the shape snap's for selections and fills except the point-list
// ones, the division menu for the rest but the view tools.
enum class TChildPopup { None, Brush, Shape, Div };
TChildPopup ChildPopupFor(const CDidudTool& tool, int64_t brushLineMode, int brushSnap, bool rulerSetting);

// The two gaps of a frame division, read in order: a text that is not a whole number ends the reading, and
// it and every gap not read yet are 0. Each gap is held to 0 .. 100, the division dialog's range.
inline constexpr int kChildFrameGapMax = 100;
void ChildFrameGaps(const std::u16string& horizontal, const std::u16string& vertical, int* gapX, int* gapY);
// The mesh lists after one of them was chosen: a 1 by 1 mesh never occurs, the other list goes to "2".
void ChildMeshLists(bool xChosen, int* xIndex, int* yIndex);

// The lines a finished stroke writes into the debug log; timers are the 24 benchmark slots in ms.
std::vector<std::u16string> ChildStrokeLogLines(const int (&timers)[24], bool watercolour);
std::u16string ChildBucketLogLine(const int (&timers)[24]);

// An auto-save id no open window holds and no folder under autoSaveFolder is named by: the seconds
// since 1970, raised by one until free.
std::string ChildUniqueAutoSaveId(int64_t seconds, const std::vector<std::string>& openIds,
                                  const std::u16string& autoSaveFolder);

}  // namespace vuvo
