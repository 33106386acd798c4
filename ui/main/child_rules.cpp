/*
 * Turns plain values such as window sizes, tool state, timers and typed text into the document
 * window's decisions and texts. The functions keep no state between calls, and what they need from
 * a user or a disk write comes in as callbacks, so they run without a window. Three reach further:
 * the two placement functions write to the configuration they are given, and the auto-save id
 * search looks at the disk. Small local helpers do the centimetre, percentage and whole-number
 * work.
 */
#include "ui/main/child_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/dialog/dialog.h"
#include "core/geometry/rect.h"
#include "core/text/text_encoding.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "ui/languages/message_tables.h"
#include "ui/main/startup/main_config.h"
#include "ui/ui_helpers.h"

namespace vuvo {

namespace {

// Two decimals with the locale's separator, as the size panel shows centimetres.
std::u16string ChildRulesCm(int pixels, int dpi, char16_t separator) {
    // 600 pixels at 300 dpi give 5.08; a dpi of 0 or less gives 0.00 instead of a division by
    // zero.
    const double cm = dpi > 0 ? pixels * 2.54 / dpi : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", cm);
    std::u16string out = utf8_to_unicode(text);
    std::replace(out.begin(), out.end(), u'.', separator);
    return out;
}

// The cast cuts the fraction off, so three equal parts show as 33 each and the shares may add up
// to less than 100.
int ChildRulesShare(int part, int sum) { return sum == 0 ? 0 : static_cast<int>(part * 100.0 / sum); }

}  // namespace

void ChildInitWindowPos(CMainConfig& config, int mainWidth, int mainHeight, int toolWidth) {
    config.ChildLeft = 0;
    config.ChildTop = 0;
    config.ChildWidth = std::max(200, mainWidth - (toolWidth + 492));
    config.ChildHeight = std::max(200, mainHeight - 125);
}

TChildRect ChildPlacement(CMainConfig& config, int childCount, int mainWidth, int mainHeight, int toolWidth) {
    if (config.defaultPlacement) ChildInitWindowPos(config, mainWidth, mainHeight, toolWidth);
    // The stored place comes from a file: a window of no size, or one far outside the main window, would
    // open its document unseen. It is kept within the main window and at least the smallest window.
    const int width = std::clamp(config.ChildWidth, kChildMinSize, std::max(kChildMinSize, mainWidth));
    // The inner max keeps the upper bound from falling below the lower one in a small main window,
    // since std::clamp has undefined behaviour when its bounds cross.
    const int height = std::clamp(config.ChildHeight, kChildMinSize, std::max(kChildMinSize, mainHeight));
    const int left = std::clamp(config.ChildLeft, 0, std::max(0, mainWidth - kChildMinSize));
    const int top = std::clamp(config.ChildTop, 0, std::max(0, mainHeight - kChildMinSize));
    // The count includes the new window, so the first opens at offset 0 and the third at 50.
    const int offset = 25 * childCount - 25;
    return {left + offset, top + offset, width, height};
}

TCloseOutcome ChildCloseQuestion(const TCloseFacts& facts, const std::function<int(const std::u16string&)>& ask,
                                 const std::function<TSaveResult(const std::u16string&)>& save) {
    if (facts.blocked) return TCloseOutcome::Refuse;
    // A recovered document asks even when nothing was changed since it opened; otherwise both the
    // change count and the edited flag must be set.
    const bool changed = (facts.changeCount != 0 && facts.edited) || facts.recovered;
    if (!changed) return TCloseOutcome::Close;
    const int answer = ask(ChildStr(5) + u"\n\n" + facts.path);
    if (answer == kAnswerNo) return TCloseOutcome::Close;
    // Any answer but yes or no, such as closing the dialog, counts as a refusal and keeps the
    // document open.
    if (answer != kAnswerYes) return TCloseOutcome::Refuse;
    // A document without a file (new, pasted or flattened) has nowhere to be saved but through the dialog.
    if (facts.path == u"Untitled" || facts.path.empty()) return TCloseOutcome::SaveAs;
    switch (save(facts.path)) {
    case TSaveResult::Saved: return TCloseOutcome::SavedClose;
    case TSaveResult::Cancelled: return TCloseOutcome::SaveCancelled;
    case TSaveResult::Failed: break;
    }
    return TCloseOutcome::SaveFailed;
}

// SaveAs is not among the closing outcomes, because nothing has been written yet when it is
// returned.
bool ChildCloseAllowed(TCloseOutcome outcome) {
    return outcome == TCloseOutcome::Close || outcome == TCloseOutcome::SavedClose;
}

std::u16string ChildCaption(const std::u16string& path, double zoom, bool fullPath) {
    std::u16string name = u"Untitled";
    if (path != u"Untitled") {
        const size_t slash = path.find_last_of(u"/\\");
        name = slash == std::u16string::npos ? path : path.substr(slash + 1);
        if (fullPath) name += u" - " + path;
    }
    // The percentage is cut, not rounded: a zoom of 0.125 reads 12%.
    return name + u" ( " + UiNumber(static_cast<int64_t>(zoom * 100.0)) + u"% )";
}

std::vector<std::u16string> ChildPanels(double zoom, bool mirrored, int width, int height, int dpi,
                                        const std::u16string& readout, char16_t decimalSeparator) {
    std::u16string zoomText = UiNumber(static_cast<int64_t>(zoom * 100.0)) + u"%";
    if (mirrored) zoomText += ChildStr(6);
    return {zoomText, UiNumber(width) + u" * " + UiNumber(height) + u" pixel",
            ChildRulesCm(width, dpi, decimalSeparator) + u" * " + ChildRulesCm(height, dpi, decimalSeparator) + u" cm",
            UiNumber(dpi) + u"dpi", readout};
}

TCursor ChildCursorFor(int toolCursor) {
    struct Row {
        int value;
        TCursor cursor;
    };
    static constexpr Row kRows[] = {
        {1, 5},   {2, 52},  {3, 57},  {4, 53},  {6, 15},  {7, 16},  {8, 29},  {10, 6},  {12, 8},  {13, 9},
        {14, 10}, {15, 12}, {16, 13}, {17, 14}, {18, 11}, {19, 17}, {20, 18}, {21, crNo}, {22, 19}, {23, 20},
        {26, 66}, {27, 24}, {28, 25}, {29, 26}, {30, 27}, {31, 28}, {32, 30}, {33, 31}, {34, 32}, {35, 33},
        {36, crHourGlass}, {37, 34}, {38, 35}, {39, 36}, {40, 37}, {41, 38}, {42, 39}, {43, 40}, {44, 41},
        {45, 42}, {46, 43}, {47, 44}, {48, 45}, {49, 46}, {50, 47}, {51, 48}, {52, 49}, {53, 50}, {54, 51},
        {55, 54}, {56, 55}, {57, crIBeam}, {58, 56}, {59, 58}, {62, 29},
    };
    // Tool cursors without a row, such as 5 or 9, fall through to the default cursor. Two values
    // may share a screen cursor, as 8 and 62 do.
    for (const Row& row : kRows) {
        if (row.value == toolCursor) return row.cursor;
    }
    return crDefault;
}

double ChildFitZoom(int viewWidth, int viewHeight, int canvasWidth, int canvasHeight, bool rulers,
                    double rotation) {
    double w = viewWidth, h = viewHeight;
    if (rulers) {
        w -= 20;
        h -= 20;
    }
    if (w < 10 || h < 10) return 0.0;
    double cw = canvasWidth, ch = canvasHeight;
    if (rotation != 0.0) {
        NRECT r;
        r.w = canvasWidth;
        r.h = canvasHeight;
        MinRotRect(&r, rotation, &cw, &ch);
        // One is added before the cut, so a fractional side is rounded up and a whole one grows by
        // a pixel: 100.2 and 100.0 both become 101.
        cw = std::trunc(cw + 1.0);
        ch = std::trunc(ch + 1.0);
    }
    if (cw <= 0 || ch <= 0) return 0.0;
    // The tighter side decides, and 1% is left as a margin. With rulers, an 820 by 620 view leaves
    // 800 by 600; a 1600 by 1000 canvas gives ratios 0.5 and 0.6, so the zoom is 0.495.
    return std::min(h / ch, w / cw) * 0.99;
}

bool ChildIsPopupClick(const TReleaseFacts& f) {
    if (f.keyHeld) return false;
    if (f.button == 2) return f.releaseX == f.pressX && f.releaseY == f.pressY;
    if (f.button == 4) {
        // The distance is tested per axis, so a move of 9 right and 9 down still counts. The ticks
        // are unsigned: a release tick before the press tick wraps to a huge difference and fails
        // the test.
        return std::abs(f.releaseX - f.pressX) <= 9 && std::abs(f.releaseY - f.pressY) <= 9 &&
               f.releaseTick - f.pressTick <= 299;
    }
    return false;
}

TChildPopup ChildPopupFor(const CDidudTool& tool, int64_t brushLineMode, int brushSnap, bool rulerSetting) {
    if (tool.IsBrush()) {
        if (brushSnap == 6 && rulerSetting) return TChildPopup::None;
        if (brushLineMode == lmPolyline || brushLineMode == lmPolygon || brushLineMode == lmCurve) {
            return TChildPopup::None;
        }
        return TChildPopup::Brush;
    }
    if (tool.IsSelect() || tool.IsFill()) {
        if (tool.IsSelectPolygon() || tool.IsFillPolygon() || tool.IsFillLine() || tool.IsFillFrame()) {
            return TChildPopup::None;
        }
        return TChildPopup::Shape;
    }
    if (tool.IsView()) return TChildPopup::None;
    return TChildPopup::Div;
}

namespace {

bool ChildRulesWhole(const std::u16string& text, int* value) {
    const std::string s = unicode_to_utf8(text);
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    size_t end = s.size();
    while (end > i && s[end - 1] == ' ') --end;
    if (i == end) return false;
    // The number must reach the end of the trimmed text, so " 12 " gives 12 while "12a", "5.5" and
    // "+5" fail, as does a value too large for an int. A failed call may still have written to
    // value ("12a" leaves 12 there), so callers must look at the result first.
    const auto [p, error] = std::from_chars(s.data() + i, s.data() + end, *value);
    return error == std::errc() && p == s.data() + end;
}

}  // namespace

// "250" and "-3" give 100 and 0; "8" and "x" give 8 and 0; "x" and "8" give 0 and 0, because the
// first failure ends the reading.
void ChildFrameGaps(const std::u16string& horizontal, const std::u16string& vertical, int* gapX, int* gapY) {
    *gapX = 0;
    *gapY = 0;
    int x = 0, y = 0;
    // The up-downs' range: a typed gap beyond it used to reach the division.
    if (!ChildRulesWhole(horizontal, &x)) return;
    *gapX = std::clamp(x, 0, kChildFrameGapMax);
    if (ChildRulesWhole(vertical, &y)) *gapY = std::clamp(y, 0, kChildFrameGapMax);
}

void ChildMeshLists(bool xChosen, int* xIndex, int* yIndex) {
    // Index 0 stands for "1". The list the user just chose keeps its value and the other one
    // moves: choosing 1 for X while Y is 1 sets Y to 2.
    if (*xIndex == 0 && *yIndex == 0) (xChosen ? *yIndex : *xIndex) = 1;
}

std::vector<std::u16string> ChildStrokeLogLines(const int (&t)[24], bool watercolour) {
    std::vector<std::u16string> lines;
    const int a = t[0], b = t[1], c = t[2], d = t[3], sum = a + b + c + d;
    auto n = [](int v) { return UiNumber(v); };
    // A stroke with no draw time loses just this line of shares; the lines below are still
    // written.
    if (a != 0) {
        lines.push_back(u"draw " + n(a) + u" (" + n(ChildRulesShare(a, sum)) + u" %), " +
                        (watercolour ? u"mm+wc " : u"mm ") + n(b) + u" (" + n(ChildRulesShare(b, sum)) + u" %), view " +
                        n(c) + u" (" + n(ChildRulesShare(c, sum)) + u" %), ht " + n(d) + u" (" +
                        n(ChildRulesShare(d, sum)) + u" %)");
    }
    lines.push_back(u"draw:draw " + n(t[11]) + u", draw:blt " + n(t[12]));
    if (watercolour) {
        lines.push_back(u"wc:get " + n(t[13]) + u", wc:ext " + n(t[14]) + u", wc:cpy " + n(t[15]) + u", wc:apl " +
                        n(t[16]) + u", wc:upd " + n(t[17]));
    }
    lines.push_back(u"");
    return lines;
}

std::u16string ChildBucketLogLine(const int (&t)[24]) {
    // The slots are not in rising order: 23 is printed before 22.
    return u"Rst " + UiNumber(t[21]) + u", Exp " + UiNumber(t[23]) + u", Shr " + UiNumber(t[22]);
}

std::string ChildUniqueAutoSaveId(int64_t seconds, const std::vector<std::string>& openIds,
                                  const std::u16string& autoSaveFolder) {
    const std::filesystem::path folder(unicode_to_utf8(autoSaveFolder));
    // With 1000 held by an open window and a folder named 1001 on disk, the result is 1002.
    // Nothing is created here, so a second call with the same inputs gives the same id until the
    // caller has put the first to use.
    for (int64_t id = static_cast<int32_t>(seconds);; ++id) {
        const std::string text = std::to_string(id);
        if (std::find(openIds.begin(), openIds.end(), text) != openIds.end()) continue;
        std::error_code error;
        // An empty folder path skips the disk test. The error_code form of exists does not throw
        // on a file system error but returns false, so the id then counts as free.
        if (!autoSaveFolder.empty() && std::filesystem::exists(folder / text, error)) continue;
        return text;
    }
}

}  // namespace vuvo
