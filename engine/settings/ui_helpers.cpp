/*
 * Holds the process-wide interface magnification and small helpers that adjust sizes and points in
 * place. ShiftSnap and NoShiftSnap share one axis rule and differ only in whether Shift must be
 * down or up.
 */
#include "engine/settings/ui_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <tinyxml.h>

#include "engine/document/canvas_size.h"
#include "platform/clipboard.h"
#include "platform/ui_services.h"
#include "core/files/xml_helpers.h"
#include "core/text/text_encoding.h"

namespace vuvo {

namespace {

constexpr uint16_t kUiKeyShift = 16;
double gUIMag = 1.0;

// With the anchor at (10, 10), the point (13, 17) moved 7 down and 3 across, so x becomes 10. The
// differences are taken in long long because two far apart int values could overflow.
void SnapToAxis(int ax, int ay, int& x, int& y) {
    if (std::abs(static_cast<long long>(ay) - y) >= std::abs(static_cast<long long>(ax) - x))
        x = ax;
    else
        y = ay;
}

}  // namespace

double UIMag() { return gUIMag; }

// NaN is caught first because it compares false with both bounds and would pass through the clamp.
void SetUIMag(double m) { gUIMag = std::isnan(m) ? 1.0 : std::clamp(m, 0.1, 3.0); }

void ForceResolution(int& w, int& h) {
    w = ClampCanvasSide(w);
    h = ClampCanvasSide(h);
}

// For w 30 and h -50, w becomes 50 and h stays. Equal magnitudes are left alone, so 0 and 0
// remain.
void FixAspect(double& w, double& h) {
    const double aw = std::fabs(w), ah = std::fabs(h);
    if (aw > ah) {
        h = h > 0.0 ? aw : -aw;
    } else if (ah > aw) {
        w = w > 0.0 ? ah : -ah;
    }
}

void ShiftSnapHeld(bool shiftHeld, int ax, int ay, int& x, int& y) {
    if (shiftHeld) SnapToAxis(ax, ay, x, y);
}

void ShiftSnap(int ax, int ay, int& x, int& y) { ShiftSnapHeld(CurrentUiServices().IsKeyDown(kUiKeyShift), ax, ay, x, y); }

void NoShiftSnap(int ax, int ay, int& x, int& y) {
    ShiftSnapHeld(!CurrentUiServices().IsKeyDown(kUiKeyShift), ax, ay, x, y);
}

bool ClipboardIsXML() {
    std::u16string text;
    {
        // The session lives only in this block, so it ends before the parsing starts.
        ClipboardSession session;
        if (!session.IsOpen() || !session->Has(ClipboardFormat::Text) || !session->GetText(&text)) return false;
    }
    if (text.empty()) return false;
    const std::string utf8 = unicode_to_utf8(text);
    // Outside text: the same bounds as the program's own XML files, so deep nesting cannot overflow the stack.
    TiLimits limits;
    limits.maxDepth = 64;
    TiXmlDocument doc;
    if (!TiParseDocument(doc, utf8, limits)) return false;
    return !doc.Error() && doc.RootElement() != nullptr;
}

}  // namespace vuvo
