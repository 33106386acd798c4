/*
 * Builds the texts that go with the current tool: a hint on what can be done, a short caption and
 * a longer info line. SetCaptionDefault takes the hint from DefaultHint, which picks one by tool
 * and state, and empties info while leaving caption alone. The other setters turn the numbers of a
 * running action into caption and, except for SetPointer, info, and they leave hint as it was.
 * Wording comes from the numbered string table through S, while numbers go through Int and Real.
 */
#include "input/caption/didud_caption.h"

#include <charconv>
#include <cmath>

#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"

namespace vuvo {

namespace {

// Widens char by char, which is right only for ASCII, the sole output of to_chars.
std::u16string Ascii(const char* first, const char* last) { return std::u16string(first, last); }

// The longest long long takes 20 characters with its sign, so the buffer is large enough and the
// result needs no error check.
std::u16string Int(long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return Ascii(buf, r.ptr);
}

// One decimal with a point whatever the locale, since to_chars ignores it. NaN and infinity also
// read "0.0".
std::u16string Real(double v) {
    // A value that rounds to zero reads "0.0", never "-0.0".
    if (!std::isfinite(v) || std::abs(v) < 0.05) v = 0.0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return Ascii(buf, r.ptr);
}

std::u16string Label(int key, const std::u16string& value) { return S(key) + u" : " + value; }

constexpr const char16_t* kGap = u"  ";

std::u16string BrushHint(const CDidudTool& tool, const CDidudControl& control) {
    if (tool.IsBrushStamp()) return control.stampMode == 0 ? S(58) : S(57);
    const CBrushInfo* brush = control.BrushNormal();
    if (tool.IsBrushBrush() && brush != nullptr) {
        // The edge type is tested before useBase, so an edge brush with a base still gets an edge
        // hint. A null brush falls through to the general one.
        if (brush->type == btEdge) return brush->CanKeepEdge() ? S(66) : S(67);
        if (brush->useBase) return S(68) + kGap + S(57);
    }
    return S(57);
}

// A turned view outranks the keys, and the keys outrank the path mode. Ctrl or Alt alone changes
// nothing here.
std::u16string PathHint(const CDidudTool& tool, const THintState& state) {
    if (state.viewTurned) return S(77);
    if (state.keys.ctrl && state.keys.alt) return S(76);
    switch (tool.pathMode) {
        case pmAdd: return S(73);
        case pmDelete: return S(74);
        case pmPick: return S(75);
        default: return S(72);
    }
}

std::u16string ViewHint(const CDidudTool& tool, const THintState& state) {
    const std::u16string drag = S(state.dragZoomDir == 1 ? 82 : 81);
    switch (tool.viewMode) {
        case vmMove: return S(69);
        case vmRotate: return state.viewTurned ? S(54) + S(64) : S(64);
        case vmZoomIn: return S(79) + drag;
        case vmZoomOut: return S(80) + drag;
        case vmRuler: return S(71);
        default: return {};
    }
}

}  // namespace

// The order of the tests is the priority: ruler setup, then the brush size key, then a locked
// layer, and the tool kind last. A ruler in setup that is neither of the two named falls through
// to the later tests. An empty result means there is no hint.
std::u16string DefaultHint(const CDidudTool& tool, const CDidudControl& control, const THintState& state) {
    if (state.rulerSetup && tool.BrushSnappable()) {
        if (state.ruler == kAlignBrushVanish) return S(62);
        if (state.ruler == kAlignBrushCurve) return S(63) + kGap + S(65);
    }
    if (state.keyMode == KeyBrushSize) return S(55);
    if (tool.TypeEdit() && state.layerLocked) return S(59);
    switch (tool.kind) {
        case tkBrush: return BrushHint(tool, control);
        case tkFill: return tool.IsFillBucket() && control.bucketProtect ? S(70) : std::u16string();
        case tkPath: return PathHint(tool, state);
        case tkDiv: return state.vectorLayer || state.layerMaterials ? S(78) : S(61);
        case tkSelect: return tool.IsSelectPen() ? S(57) : S(53);
        case tkMove:
            if (tool.IsMoveRot()) return S(64);
            return control.moveActive ? S(52) + kGap + S(56) : S(56);
        case tkView: return ViewHint(tool, state);
        case tkText: return state.vectorLayer ? std::u16string() : S(60);
        case tkGrad: return S(71);
        default: return {};
    }
}

void CDidudCaption::SetCaptionDefault(const CDidudTool& tool, const CDidudControl& control, const THintState& state) {
    hint = DefaultHint(tool, control, state);
    info.clear();
}

// The cast drops the fraction towards zero, so 12.9 reads 12 and -0.5 reads 0.
void CDidudCaption::SetPointer(double x, double y) {
    caption = Int(static_cast<long long>(x)) + u"," + Int(static_cast<long long>(y));
}

void CDidudCaption::SetBox(int w, int h) {
    caption = Int(w) + u" x " + Int(h);
    info = Label(25, caption);
}

// A move of 3 and -4 gives the caption "3,-4", while info has the label and a space after the
// comma.
void CDidudCaption::SetMove(int dx, int dy) {
    caption = Int(dx) + u"," + Int(dy);
    info = Label(43, Int(dx) + u", " + Int(dy));
}

void CDidudCaption::SetLine(double distance, double degrees) {
    caption = Real(distance);
    info = Label(45, caption) + kGap + Label(46, Real(degrees)) + S(47);
}

void CDidudCaption::SetRotation(double degrees) {
    caption = Real(degrees);
    info = Label(46, caption) + S(27);
}

void CDidudCaption::SetBrushSize(double size) {
    caption = Real(size);
    info = Label(26, caption);
}

// The caption holds the merged colour alone. Info adds the layer's own value by its depth: four
// channels at 32, a single number at 8 or 1, and nothing for another depth.
void CDidudCaption::SetSpoit(const TSpoitReadout& r) {
    const TBpp32 m = r.merged;
    caption = Int(m.R()) + u"," + Int(m.G()) + u"," + Int(m.B());
    info = Label(48, Int(m.R()) + u", " + Int(m.G()) + u", " + Int(m.B()));
    switch (r.layerBpp) {
        case 32: {
            const TBpp32 l = r.layer32;
            info += kGap + Label(49, Int(l.R()) + u", " + Int(l.G()) + u", " + Int(l.B()) + u", " + Int(l.A()));
            break;
        }
        case 8: info += kGap + Label(50, Int(r.layerValue)); break;
        case 1: info += kGap + Label(51, Int(r.layerValue)); break;
        default: break;
    }
}

void CDidudCaption::SetPolygon(int points) {
    caption = Int(points);
    info = Label(39, caption);
}

void CDidudCaption::SetPathWidth(double width) {
    caption = Real(width);
    info = Label(38, caption);
}

}  // namespace vuvo
