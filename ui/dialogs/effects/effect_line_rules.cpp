/*
 * Scales slider positions into the generators' parameter records and lays finished strokes into
 * the active layer. The records share one base conversion, to which the radial, sea-urchin and
 * speed-line overloads add their own fields. A commit picks the fill for the layer's kind, seeds
 * the random generator, lets the callback rasterise into a temporary 8-bit coverage, then fills
 * from that coverage and refreshes the view if something changed.
 */
#include "ui/dialogs/effects/effect_line_rules.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "core/geometry/units.h"
#include "core/pixel/pixel.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "engine/undo/after.h"
#include "platform/random.h"

namespace vuvo {

namespace {
// A whole number, spaces around it allowed; none for anything else or a value beyond int.
std::optional<int> EffectWholeNumber(const std::u16string& text) {
    // Only spaces are trimmed, and the parse must reach the last non-space character: " 45 " gives
    // 45, while "45.5" stops at the point and gives none. A leading minus is accepted, a leading
    // plus is not.
    std::string s;
    for (char16_t c : text) {
        if (c > 0x7F) return std::nullopt;
        s.push_back(static_cast<char>(c));
    }
    size_t i = s.find_first_not_of(' ');
    const size_t end = s.find_last_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    int value = 0;
    const auto [p, error] = std::from_chars(s.data() + i, s.data() + end + 1, value);
    if (error != std::errc() || p != s.data() + end + 1) return std::nullopt;
    return value;
}
}  // namespace

void EffectLineRecord(const TEffectLinePositions& p, CFilterLineBase* record) {
    record->antiAlias = p.antiAlias;
    record->length = p.length / 100.0;
    // Position 33 stores 8.25, half the 16.5 px that the width label shows for it; the percentages
    // become fractions, so 75 becomes 0.75.
    record->width = p.width * 0.25;
    record->density = p.density / 100.0;
    record->lengthRandom = p.lengthRandom / 100.0;
    record->densityRandom = p.densityRandom / 100.0;
    record->widthRandom = p.widthRandom / 100.0;
    record->waveCount = p.waveNum;
    record->wavePower = p.wavePower / 100.0;
    record->wavePhase = p.wavePhase / 100.0;
}

void EffectLineRecord(const TEffectLinePositions& p, CFilterLine* record) {
    // The cast selects the base overload; without it this call would resolve to the same function
    // again and recurse without end.
    EffectLineRecord(p, static_cast<CFilterLineBase*>(record));
    record->aspect = p.aspect / 100.0;
}

void EffectLineRecord(const TEffectLinePositions& p, CFilterUni* record) {
    EffectLineRecord(p, static_cast<CFilterLineBase*>(record));
    record->outside = p.outside;
    record->inside = p.inside;
    record->center = p.center / 100.0;
    record->offsetRandom = p.offsetRandom / 100.0;
}

void EffectLineRecord(const TEffectLinePositions& p, double angle, CFilterRyusen* record) {
    // Works on a copy, so the caller's wave positions survive while the record gets a wave count
    // of 0.
    TEffectLinePositions still = p;
    still.waveNum = 0;
    still.wavePower = 10;
    still.wavePhase = 0;
    EffectLineRecord(still, static_cast<CFilterLineBase*>(record));
    record->taper = p.taper;
    record->angle = angle;
}

double EffectRyusenAngle(const std::u16string& text) {
    const std::optional<int> degrees = EffectWholeNumber(text);
    return degrees ? Rad(*degrees) : 0.0;
}

int EffectNeedleDegrees(int x, int y, int w, int h) {
    // The cast drops the fraction towards zero, so 44.9 gives 44 and -44.9 gives -44.
    return static_cast<int>(Deg(Atan3(y - h / 2, x - w / 2)));
}

TEffectRyusenPreset EffectRyusenPreset(int type) {
    // Fields not set below, such as the wave and anti-alias ones, keep the struct's defaults. A
    // type other than 1 takes the second set.
    TEffectRyusenPreset preset;
    TEffectLinePositions& p = preset.positions;
    if (type == 1) {
        p.length = 100;
        p.width = 25;
        p.density = 25;
        p.lengthRandom = 0;
        p.densityRandom = 0;
        p.widthRandom = 0;
        p.taper = false;
        preset.angle = u"0";
    } else {
        p.length = 75;
        p.width = 33;
        p.density = 25;
        p.lengthRandom = 20;
        p.densityRandom = 20;
        p.widthRandom = 0;
        p.taper = true;
        preset.angle = u"90";
    }
    return preset;
}

std::u16string EffectLineWidthText(int position, int dpi) {
    const double pixels = EffectLineWidthPixels(position);
    // Centimetres times ten: position 4 at 600 dpi is 2 px, printed as 0.08 mm.
    const double mm = Pixel2Cm(pixels, dpi > 0 ? dpi : 600) * 10.0;
    char text[96];
    std::snprintf(text, sizeof text, "%.2f px / %.2f mm", pixels, mm);
    return utf8_to_unicode(text);
}

bool EffectSelectionBounds(const CDidudEngine& engine, NRECT* bounds) {
    const CDidudSelect* select = engine.ActiveSelect();
    if (!select || !select->mask.HasAnyTile()) return false;
    *bounds = select->mask.AllocatedRectDetail();
    return true;
}

void EffectLineCentre(const CDidudEngine& engine, double* cx, double* cy) {
    NRECT r;
    if (EffectSelectionBounds(engine, &r)) {
        *cx = r.x + r.w / 2;
        *cy = r.y + r.h / 2;
    } else {
        *cx = engine.width / 2;
        *cy = engine.height / 2;
    }
}

NRECT EffectLinesCommit(CDidudEngine& engine, CDidudUndo& undo, ViewServices* view, TBpp32 colour, uint32_t seed,
                        const std::string& label, const TEffectRasterise& rasterise, bool halftone) {
    CDidudLayer* layer = engine.ActiveLayer();
    if (!layer || engine.width <= 0 || engine.height <= 0) return NRECT();
    // Chosen before anything is allocated or drawn, so an unsupported layer kind leaves without
    // touching the random generator or the undo stack.
    NRECT (*fill)(TBpp32, CImageTile8&, CDidudEngine&, CDidudUndo&, const std::string&) = nullptr;
    switch (layer->type) {
        case kLayer32: fill = &CDidudAfter::Fill32_; break;
        case kLayer8: fill = &CDidudAfter::Fill8_; break;
        case kLayer1: fill = &CDidudAfter::Fill1_; break;
        default: return NRECT();
    }
    CImageTile8 coverage;
    if (!coverage.Resize(engine.width, engine.height)) return NRECT();
    // The generators draw from this thread's generator: the same seed gives the preview's lines.
    srand(seed);
    NRECT rect(0, 0, engine.width, engine.height);
    rasterise(coverage, &rect);
    // The halftone flag counts only for a 1-bit layer; on 8- and 32-bit layers the plain fill
    // chosen above runs even when it is set.
    const NRECT changed = halftone && layer->type == kLayer1
                              ? CDidudAfter::Fill1HT_(colour, coverage, 70, engine.Dpi(), engine, undo, label)
                              : fill(colour, coverage, engine, undo, label);
    if (!changed.IsNull()) CDidudAfter::LayerEdit(view, engine, layer, changed);
    return changed;
}

}  // namespace vuvo
