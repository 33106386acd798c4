/*
 * Gives the document commands a common closing refresh, a size question, number parsing and their
 * own message text. Tool windows are looked up by name on each call, so a refresh keeps no pointer
 * to them. The parsers answer nullopt rather than a default, which leaves the caller to decide
 * what bad input means, and DocumentRound brings a dialog's double into the int range.
 */
#include "ui/main/document/document_common.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "core/dialog/dialog.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "ui/languages/message_table.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/window_table.h"
#include "ui/main/windows.h"
#include "ui/ui_helpers.h"

namespace vuvo {

namespace {

constexpr MessageEntry kDocumentStrEntries[] = {
    {kDocumentDpiNotNumber,
     {u"解像度が数値ではありません", u"The resolution is not a number.", u"分辨率不是数字"},
     false},
};
constexpr MessageTable kDocumentStr = {"DocumentStr", kDocumentStrEntries};

}  // namespace

void DocumentRefreshNaviResize() {
    if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormNavi")) w->FormResize();
}
void DocumentRefreshLayerResize() {
    if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormLayer")) w->FormResize();
}
void DocumentRefreshLayerControl() {
    if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormLayer")) w->UpdateControl();
}
void DocumentRefreshObjectResize() {
    if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormObject")) w->FormResize();
}
void DocumentRefreshUndoControl() {
    if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormUndo")) w->UpdateControl();
}

void AfterEditXXX(TMDIChild* child, bool center) {
    if (!child || !child->Engine()) return;
    // Comes before FormResize so that the window is laid out with the new centre. The undo window
    // is not refreshed by this function.
    if (center) child->View.SetViewCenter();
    child->FormResize();
    child->Engine()->Edit();
    DocumentRefreshNaviResize();
    DocumentRefreshLayerControl();
    DocumentRefreshLayerResize();
    DocumentRefreshObjectResize();
}

bool AskLargeChange(const std::u16string& message, int width, int height, const std::u16string& separator,
                    const std::u16string& unit) {
    // With the separator " px * " and the unit " px" the last line reads as width px * height px.
    const std::u16string text =
        message + u"\n\n" + UiNumber(width) + separator + UiNumber(height) + unit;
    return ShowDialog(MainForm ? MainForm->Handle() : nullptr, text, kDialogInformation, kDialogOkCancel) ==
           kAnswerOk;
}

std::optional<int> DocumentInteger(const std::u16string& text) {
    const std::string s = UiTrimmed(text);
    int v = 0;
    const char* first = s.data();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
    if (!s.empty() && s[0] == '+') ++first;
    const auto [end, error] = std::from_chars(first, s.data() + s.size(), v);
    // Parsing must end at the end of the text, so "12px" is refused; 3000000000 fails through the
    // error code because it does not fit an int.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> DocumentNumber(const std::u16string& text) {
    const std::string s = UiTrimmed(text);
    double v = 0;
    const char* first = s.data();
    if (!s.empty() && s[0] == '+') ++first;
    const auto [end, error] = std::from_chars(first, s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", which the isfinite test turns away.
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

int DocumentRound(double value) {
    // NaN and both infinities give 0, not a limit.
    if (!std::isfinite(value)) return 0;
    const double r = std::round(value);
    // Compared as doubles before the cast, since casting an out-of-range double to int is
    // undefined. 2.5 gives 3, -2.5 gives -3 and 1e12 gives INT_MAX.
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

std::u16string DocumentStr(int index) { return LookupText(kDocumentStr, index); }

}  // namespace vuvo
