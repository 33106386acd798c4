// The document window's rules, as tables: placement, the close question, caption and panels, cursors,
// fit, the pop-up click rule and the menu for each tool, the stroke log lines and the auto-save ids.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/dialog/dialog.h"
#include "core/text/text_encoding.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/text/engine_strings.h"
#include "ui/main/child_rules.h"
#include "ui/main/startup/main_config.h"

namespace vuvo {
namespace {

// Each further window steps 25 pixels right and down from the stored corner, so the fifth lands at
// 10 + 4 * 25 = 110 and 20 + 4 * 25 = 120. The count starts at 1, and that window takes the corner
// itself.
TEST(ChildRules, NewWindowsCascadeFromTheRememberedPlace) {
    CMainConfig config;
    config.defaultPlacement = false;
    config.ChildLeft = 10;
    config.ChildTop = 20;
    struct Case {
        int count, left, top;
    };
    for (const Case& c : {Case{1, 10, 20}, Case{2, 35, 45}, Case{5, 110, 120}}) {
        const TChildRect r = ChildPlacement(config, c.count, 1000, 800, 150);
        EXPECT_EQ(r.left, c.left) << c.count;
        EXPECT_EQ(r.top, c.top) << c.count;
        EXPECT_EQ(r.width, 550);
    }
    // Without a stored size the place is reset from the main window: max(200, 1000 - 642) and at least 200.
    CMainConfig fresh;
    // The main window is only 300 high here, which brings the height down to its floor.
    const TChildRect r = ChildPlacement(fresh, 1, 1000, 300, 150);
    EXPECT_EQ(r.width, 358);
    EXPECT_EQ(r.height, 200);
    EXPECT_EQ(r.left, 0);
}

// The question comes up when the count is above zero and the document is edited, or when it was
// recovered, even untouched. Busy refuses without asking. After Yes the save runs only for a path
// that names a file; "Untitled" and "" lead to SaveAs without calling it.
TEST(ChildRules, CloseQuestionByStateAndAnswer) {
    // The question is compared word for word, so the language is fixed here and set to Japanese
    // again at the end for later tests.
    SetSLocale(kLanguageEnglish);
    struct Case {
        const char* what;
        TCloseFacts facts;
        int answer;  // -1: no question expected
        TSaveResult save;
        TCloseOutcome outcome;
        bool saveCalled;
    };
    const TCloseFacts changed{false, 2, true, false, u"/w/sketch.pmp"};
    const Case cases[] = {
        {"unchanged", {false, 0, true, false, u"/w/a.pmp"}, -1, TSaveResult::Saved, TCloseOutcome::Close, false},
        {"counted but not edited", {false, 3, false, false, u"/w/a.pmp"}, -1, TSaveResult::Saved, TCloseOutcome::Close, false},
        {"busy", {true, 2, true, false, u"/w/a.pmp"}, -1, TSaveResult::Saved, TCloseOutcome::Refuse, false},
        {"recovered, untouched", {false, 0, false, true, u"/w/a.pmp"}, kAnswerNo, TSaveResult::Saved, TCloseOutcome::Close, false},
        {"no", changed, kAnswerNo, TSaveResult::Saved, TCloseOutcome::Close, false},
        {"cancel", changed, kAnswerCancel, TSaveResult::Saved, TCloseOutcome::Refuse, false},
        {"closed box", changed, kAnswerNone, TSaveResult::Saved, TCloseOutcome::Refuse, false},
        {"yes, saved", changed, kAnswerYes, TSaveResult::Saved, TCloseOutcome::SavedClose, true},
        {"yes, failed", changed, kAnswerYes, TSaveResult::Failed, TCloseOutcome::SaveFailed, true},
        {"yes, cancelled", changed, kAnswerYes, TSaveResult::Cancelled, TCloseOutcome::SaveCancelled, true},
        {"yes, untitled", {false, 1, true, false, u"Untitled"}, kAnswerYes, TSaveResult::Saved, TCloseOutcome::SaveAs, false},
        // A pasted or flattened document has no file either: never a save to "".
        {"yes, empty path", {false, 1, true, false, u""}, kAnswerYes, TSaveResult::Saved, TCloseOutcome::SaveAs, false},
    };
    for (const Case& c : cases) {
        std::u16string asked;
        bool saveCalled = false;
        // The callbacks hand back the row's answer and the row's save result, so no dialog opens
        // and no file is written.
        const TCloseOutcome outcome = ChildCloseQuestion(
            c.facts,
            [&](const std::u16string& text) {
                asked = text;
                return c.answer;
            },
            [&](const std::u16string& path) {
                saveCalled = true;
                EXPECT_EQ(path, c.facts.path);
                return c.save;
            });
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(saveCalled, c.saveCalled) << c.what;
        // An empty string means the first callback never ran, which is what -1 stands for; a box
        // closed without an answer still counts as asked.
        EXPECT_EQ(asked.empty(), c.answer == -1) << c.what;
        if (!asked.empty()) {
            EXPECT_EQ(asked, u"Save before closing?\n\n" + c.facts.path) << c.what;
        }
        EXPECT_EQ(ChildCloseAllowed(outcome), c.outcome == TCloseOutcome::Close || c.outcome == TCloseOutcome::SavedClose);
    }
    SetSLocale(kLanguageJapanese);
}

TEST(ChildRules, CaptionAndPanels) {
    SetSLocale(kLanguageEnglish);
    struct Case {
        std::u16string path;
        double zoom;
        bool full;
        std::u16string caption;
    };
    // The full form adds " - " and the path, but not for "Untitled". An empty path still gets the
    // separator, hence the two spaces in the last row. Zooms of 12.5 and 66.5 percent show as 12
    // and 66; as both are even, these rows fit truncation as well as rounding half to even.
    for (const Case& c : {Case{u"/work/sketch.pmp", 0.5, false, u"sketch.pmp ( 50% )"},
                          Case{u"/work/sketch.pmp", 0.5, true, u"sketch.pmp - /work/sketch.pmp ( 50% )"},
                          Case{u"Untitled", 1.0, true, u"Untitled ( 100% )"},
                          Case{u"Untitled", 0.125, false, u"Untitled ( 12% )"},
                          Case{u"Untitled", 0.665, false, u"Untitled ( 66% )"},
                          Case{u"", 1.0, false, u" ( 100% )"},
                          Case{u"", 1.0, true, u" -  ( 100% )"}}) {
        EXPECT_EQ(unicode_to_utf8(ChildCaption(c.path, c.zoom, c.full)), unicode_to_utf8(c.caption));
    }
    // Centimetres are pixels / dpi * 2.54: 1000 / 300 * 2.54 = 8.47 and 1414 / 300 * 2.54 = 11.97,
    // written with the separator passed last.
    const std::vector<std::u16string> panels = ChildPanels(0.5, true, 1000, 1414, 300, u"12, 34", u',');
    ASSERT_EQ(panels.size(), 5u);
    EXPECT_EQ(unicode_to_utf8(panels[0]), "50% (Invert)");
    EXPECT_EQ(unicode_to_utf8(panels[1]), "1000 * 1414 pixel");
    EXPECT_EQ(unicode_to_utf8(panels[2]), "8,47 * 11,97 cm");
    EXPECT_EQ(unicode_to_utf8(panels[3]), "300dpi");
    EXPECT_EQ(unicode_to_utf8(panels[4]), "12, 34");
    // With 0 dpi there is no size to work out, and the panel shows zeros instead of dividing by
    // zero.
    EXPECT_EQ(unicode_to_utf8(ChildPanels(1.0, false, 10, 10, 0, u"", u'.')[2]), "0.00 * 0.00 cm");
    SetSLocale(kLanguageJapanese);
}

TEST(ChildRules, CursorMap) {
    struct Case {
        int value;
        TCursor cursor;
    };
    // Values 0, 9, 60, 63 and -1 fall back to crDefault. Value and cursor number are separate: 59
    // gives 58 while 58 gives 56, and 8 and 62 share 29.
    for (const Case& c : {Case{1, 5}, Case{2, 52}, Case{8, 29}, Case{62, 29}, Case{9, crDefault}, Case{0, crDefault},
                          Case{21, crNo}, Case{36, crHourGlass}, Case{57, crIBeam}, Case{26, 66}, Case{59, 58},
                          Case{58, 56}, Case{60, crDefault}, Case{63, crDefault}, Case{-1, crDefault}}) {
        EXPECT_EQ(ChildCursorFor(c.value), c.cursor) << c.value;
    }
}

// The zoom is the smaller of the two view-to-canvas ratios times 0.99, and 0.0 stands for no
// change. In the quarter-turn case the canvas's 1000 side lies across the view and is counted as
// 1001, so the width, not the height, sets the limit.
TEST(ChildRules, FitZoom) {
    // With the flag set, 20 pixels come off the view height first, 300 - 20 = 280; without it the
    // whole 300 counts, giving 0.3 * 0.99 = 0.297.
    EXPECT_NEAR(ChildFitZoom(500, 300, 1000, 1000, true, 0.0), 280.0 / 1000 * 0.99, 1e-12);
    EXPECT_NEAR(ChildFitZoom(500, 300, 1000, 1000, false, 0.0), 0.297, 1e-12);
    EXPECT_EQ(ChildFitZoom(15, 8, 1000, 1000, false, 0.0), 0.0) << "too small a view keeps the zoom";
    // 25 less those 20 leaves 5, too small as well.
    EXPECT_EQ(ChildFitZoom(25, 25, 1000, 1000, true, 0.0), 0.0);
    // A quarter turn fits the canvas's other side.
    EXPECT_NEAR(ChildFitZoom(1000, 500, 400, 1000, false, 1.5707963267948966), 1000.0 / 1001 * 0.99, 1e-9);
}

TEST(ChildRules, PopupClickRule) {
    struct Case {
        const char* what;
        TReleaseFacts f;
        bool click;
    };
    // The facts run: button, key held, release point, press point, release time, press time. The
    // right button must come up on the very pixel, and 500 ms is still a click. The middle button
    // must stay under 10 pixels and 300 ms; the distance is taken per axis, since 9 off on both is
    // about 12.7 in a straight line.
    const Case cases[] = {
        {"right at the press", {2, false, 10, 10, 10, 10, 500, 0}, true},
        {"right one pixel off", {2, false, 11, 10, 10, 10, 0, 0}, false},
        {"right with a key", {2, true, 10, 10, 10, 10, 0, 0}, false},
        {"middle 9 away in 299 ms", {4, false, 19, 1, 10, 10, 1299, 1000}, true},
        {"middle 10 away", {4, false, 20, 10, 10, 10, 1000, 1000}, false},
        {"middle after 300 ms", {4, false, 10, 10, 10, 10, 1300, 1000}, false},
        {"left never", {1, false, 10, 10, 10, 10, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ChildIsPopupClick(c.f), c.click) << c.what;
}

TEST(ChildRules, WhichPopupForEachTool) {
    auto tool = [](TToolKind kind, int sub) {
        CDidudTool t;
        t.kind = kind;
        t.selectMode = static_cast<TSelectMode>(sub);
        t.fillMode = static_cast<TFillMode>(sub);
        t.viewMode = static_cast<TViewMode>(sub);
        return t;
    };
    struct Case {
        const char* what;
        CDidudTool tool;
        int64_t line;
        int snap;
        bool ruler;
        TChildPopup popup;
    };
    // Row four differs from the first just in snap 6 and the ruler flag, so these alone take the
    // freehand brush's pop-up away. Rectangle modes get Shape and polygon modes None, for
    // selecting and filling alike.
    const Case cases[] = {
        {"brush freehand", tool(tkBrush, 0), lmFreehand, 0, false, TChildPopup::Brush},
        {"brush polyline", tool(tkBrush, 0), lmPolyline, 0, false, TChildPopup::None},
        {"brush curve", tool(tkBrush, 0), lmCurve, 0, false, TChildPopup::None},
        {"brush curve snap while a ruler is set", tool(tkBrush, 0), lmFreehand, 6, true, TChildPopup::None},
        {"rectangle selection", tool(tkSelect, smRect), 0, 0, false, TChildPopup::Shape},
        {"polygon selection", tool(tkSelect, smPolygon), 0, 0, false, TChildPopup::None},
        {"filled polygon", tool(tkFill, fmPolygon), 0, 0, false, TChildPopup::None},
        {"filled rectangle", tool(tkFill, fmRect), 0, 0, false, TChildPopup::Shape},
        {"hand", tool(tkView, vmMove), 0, 0, false, TChildPopup::None},
        {"text", tool(tkText, 0), 0, 0, false, TChildPopup::Div},
        {"move", tool(tkMove, 0), 0, 0, false, TChildPopup::Div},
    };
    for (const Case& c : cases) EXPECT_EQ(ChildPopupFor(c.tool, c.line, c.snap, c.ruler), c.popup) << c.what;
}

TEST(ChildRules, StrokeLogLines) {
    int t[24] = {};
    // Under a millisecond of drawing: no "draw " line, still the merge line and the blank one.
    EXPECT_EQ(ChildStrokeLogLines(t, false), (std::vector<std::u16string>{u"draw:draw 0, draw:blt 0", u""}));
    // Three equal times out of a total of 3 give 33 percent each. The slots below get different
    // values, so a label fed from the wrong slot shows up in the text.
    t[0] = t[1] = t[2] = 1;
    t[11] = 4;
    t[12] = 5;
    t[13] = 6;
    t[17] = 7;
    const std::vector<std::u16string> lines = ChildStrokeLogLines(t, true);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(unicode_to_utf8(lines[0]), "draw 1 (33 %), mm+wc 1 (33 %), view 1 (33 %), ht 0 (0 %)");
    EXPECT_EQ(unicode_to_utf8(lines[1]), "draw:draw 4, draw:blt 5");
    EXPECT_EQ(unicode_to_utf8(lines[2]), "wc:get 6, wc:ext 0, wc:cpy 0, wc:apl 0, wc:upd 7");
    EXPECT_EQ(ChildStrokeLogLines(t, false)[0].substr(0, 16), u"draw 1 (33 %), m");
    t[21] = 1;
    t[22] = 2;
    t[23] = 3;
    EXPECT_EQ(unicode_to_utf8(ChildBucketLogLine(t)), "Rst 1, Exp 3, Shr 2");
}

// X is read first: when it is not a whole number both gaps become 0, as with "abc" and "5". A bad
// Y costs only itself: "4" and "abc" give 4 and 0. Spaces around a number are ignored.
TEST(ChildRules, DivisionGapsAndMeshLists) {
    struct Gap {
        const char16_t* x;
        const char16_t* y;
        int gx, gy;
    };
    for (const Gap& c : {Gap{u"3", u"3", 3, 3}, Gap{u"abc", u"5", 0, 0}, Gap{u"4", u"abc", 4, 0}, Gap{u"", u"2", 0, 0},
                         Gap{u" 7 ", u"-2", 7, 0}, Gap{u"1.5", u"2", 0, 0},
                         // Typed gaps beyond the up-downs' 0 .. 100 are held to it.
                         Gap{u"250", u"100", 100, 100}, Gap{u"100000", u"101", 100, 100}, Gap{u"-5", u"0", 0, 0}}) {
        // No valid gap is -1, so a result left unwritten would show.
        int gx = -1, gy = -1;
        ChildFrameGaps(c.x, c.y, &gx, &gy);
        EXPECT_EQ(gx, c.gx) << unicode_to_utf8(c.x) << " " << unicode_to_utf8(c.y);
        EXPECT_EQ(gy, c.gy) << unicode_to_utf8(c.x) << " " << unicode_to_utf8(c.y);
    }
    // These are list positions: 0 stands for 1 and 1 for 2. The first argument tells which list
    // was just changed; the other gives way when both are at 0, while a Y at 3 is left alone.
    int x = 0, y = 0;
    ChildMeshLists(true, &x, &y);
    EXPECT_EQ(y, 1) << "choosing 1 in X while Y is 1 sets Y to 2";
    x = 0;
    y = 0;
    ChildMeshLists(false, &x, &y);
    EXPECT_EQ(x, 1);
    x = 0;
    y = 3;
    ChildMeshLists(true, &x, &y);
    EXPECT_EQ(y, 3);
}

TEST(ChildRules, AutoSaveIdsStayUniqueWithinOneSecond) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pimola-autosave-ids";
    // Clears what an interrupted run may have left, since a stray folder named 999 or 1001 would
    // shift the expected ids.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "1000");
    const std::u16string f = utf8_to_unicode(folder.string() + "/");
    EXPECT_EQ(ChildUniqueAutoSaveId(999, {}, f), "999");
    // An existing folder and the ids of open windows are passed over.
    EXPECT_EQ(ChildUniqueAutoSaveId(1000, {}, f), "1001");
    // 999 and 1001 are open and 1000 is on disk, so the search counts up past all three.
    EXPECT_EQ(ChildUniqueAutoSaveId(999, {"999", "1001"}, f), "1002");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vuvo
