/*
 * Checks the rules that turn a tool, its settings and the held keys into a key mode, a hand mode
 * and a cursor. The mode is worked out first, because both the hand mode and the cursor take it as
 * input. The last test covers the base marker flag, whose update also says whether a repaint is
 * due.
 */
#include "input/key_mode.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"
#include "input/cursor/tool_cursor.h"

namespace vuvo {
namespace {

// Sets one flag for each letter, so order and repeats do not matter and "" sets none. An unknown
// letter fails the test but the loop goes on with the rest.
THeldKeys Keys(const char* held) {
    THeldKeys k;
    for (const char* c = held; *c; ++c) {
        switch (*c) {
            case ' ': k.space = true; break;
            case 'S': k.shift = true; break;
            case 'C': k.ctrl = true; break;
            case 'A': k.alt = true; break;
            default: ADD_FAILURE() << "unknown key " << *c;
        }
    }
    return k;
}

// One table row: setUp prepares a fresh tool and control, keys are the ones held, and the last
// three fields are the expected results.
struct KeyModeCase {
    const char* name;
    std::function<void(CDidudTool&, CDidudControl&)> setUp;
    const char* keys;  // ' ' Space, S Shift, C Ctrl, A Alt
    TKeyMode mode;
    // Expected for a drag without the middle button, which has a test of its own.
    THandMode handDuringDrag;
    TToolCursor cursor;
};

TEST(KeyMode, ModeHandModeAndCursorForToolAndKeys) {
    auto brush = [](CDidudTool& t, CDidudControl&) { t.SetBrushNormal(); };
    const KeyModeCase cases[] = {
        {"brush Space", brush, " ", KeyHand, HandMove, CurHandMove},
        {"brush Space+Shift", brush, " S", KeyHandRot, HandRotate, CurHandRot},
        {"fill rect Space+Ctrl", [](CDidudTool& t, CDidudControl&) { t.SetFillRect(); }, " C", KeyZoomIn, HandNone,
         CurZoomIn},
        {"selection Space+Alt", [](CDidudTool& t, CDidudControl&) { t.SetSelectRect(); }, " A", KeyZoomOut, HandNone,
         CurZoomOut},
        {"brush Alt", brush, "A", KeySpoit, HandNone, CurSpoit},
        {"stamp copy Alt",
         [](CDidudTool& t, CDidudControl& c) {
             t.SetBrushStamp();
             // stampMode decides what Alt means for the stamp: 0 gives KeyStampPick, while 1 in
             // the next row gives KeySpoit, as for a brush.
             c.stampMode = 0;
         },
         "A", KeyStampPick, HandNone, CurStampGet},
        {"stamp pattern Alt",
         [](CDidudTool& t, CDidudControl& c) {
             t.SetBrushStamp();
             c.stampMode = 1;
         },
         "A", KeySpoit, HandNone, CurSpoit},
        {"brush Ctrl+Alt", brush, "CA", KeyBrushSize, HandNone, CurBrushSize},
        {"brush Shift", brush, "S", KeyStraight, HandNone, CurBrushStraight},
        {"base-point brush Ctrl",
         [](CDidudTool& t, CDidudControl& c) {
             t.SetBrushNormal();
             // Ctrl gives KeyBasePoint only because of useBase; the plain brush row below holds
             // the same key and stays at KeyNone.
             c.BrushNormal()->useBase = true;
         },
         "C", KeyBasePoint, HandNone, CurCross},
        {"selection rect Shift", [](CDidudTool& t, CDidudControl&) { t.SetSelectRect(); }, "S", KeyNone, HandNone,
         CurSelectPlus},
        // Keys that no mode takes leave the tool to read them.
        {"plain brush Ctrl", brush, "C", KeyNone, HandNone, CurBrush},
        {"brush line mode Shift",
         [](CDidudTool& t, CDidudControl& c) {
             t.SetBrushNormal();
             // With lmLine set, Shift no longer gives KeyStraight as it does in the "brush Shift"
             // row.
             c.lineMode = lmLine;
         },
         "S", KeyNone, HandNone, CurBrush},
        {"selection pen Shift", [](CDidudTool& t, CDidudControl&) { t.SetSelectPen(); }, "S", KeyNone, HandNone,
         CurBrush},
        {"selection pen Ctrl+Alt", [](CDidudTool& t, CDidudControl&) { t.SetSelectPen(); }, "CA", KeyBrushSize,
         HandNone, CurBrushSize},
        {"move Alt", [](CDidudTool& t, CDidudControl&) { t.SetMove(); }, "A", KeyNone, HandNone, CurMove},
        {"view rotation no key", [](CDidudTool& t, CDidudControl&) { t.SetViewRot(); }, "", KeyNone, HandRotate,
         CurHandRot},
    };
    for (const KeyModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New objects for each row keep settings such as useBase or lineMode from reaching the
        // next one.
        CDidudTool tool;
        CDidudControl control;
        c.setUp(tool, control);
        const THeldKeys keys = Keys(c.keys);
        const TKeyMode mode = KeyModeFor(tool, control, keys);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(HandModeFor(tool, mode, false), c.handDuringDrag);
        TCursorState state;
        state.keyMode = mode;
        // The cursor needs the keys besides the mode: the selection rect with Shift has mode
        // KeyNone, yet must show CurSelectPlus.
        state.keys = keys;
        EXPECT_EQ(DidudCursor(tool, control, state), c.cursor);
    }
}

TEST(KeyMode, MiddleButtonMovesTheViewWhateverTheMode) {
    CDidudTool tool;
    tool.SetFillRect();
    // The table expects HandNone for this same tool and mode without the middle button, so
    // HandMove here comes from the last argument.
    EXPECT_EQ(HandModeFor(tool, KeyZoomIn, true), HandMove);
    EXPECT_EQ(HandModeFor(tool, KeyNone, true), HandMove);
    // A latched mode other than the Space ones wins over the view tool's own drag.
    tool.SetViewMove();
    EXPECT_EQ(HandModeFor(tool, KeySpoit, false), HandNone);
}

// The flag and the return value are checked apart: the flag follows Ctrl even when the call
// returns 0.
TEST(KeyMode, TheBaseMarkerFollowsCtrlAndRepaintsOnlyWhenThereIsOne) {
    CDidudAlign align;
    bool mark = false;
    EXPECT_EQ(UpdateBrushSnapMark(&mark, true, align), 0);  // no base point: nothing to show
    EXPECT_TRUE(mark);
    // The point is added while the flag is already true, so the next call shows that a base point
    // alone asks for no repaint; only the change to false after it does.
    align.marks[0] = {30, 40};
    EXPECT_EQ(UpdateBrushSnapMark(&mark, true, align), 0);  // unchanged
    EXPECT_EQ(UpdateBrushSnapMark(&mark, false, align), RefreshChildView);
    EXPECT_FALSE(mark);
}

}  // namespace
}  // namespace vuvo
