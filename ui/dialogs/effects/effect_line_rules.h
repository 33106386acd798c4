// What the effect-line dialogs (radial lines, sea-urchin lines) compute beside their controls: the line
// record from the control positions, the width label, the centre they open on, the preview's fast form,
// the settle rule of their timer, and the commit of the lines into the active layer.
// Free functions over positions and documents, so that they are tested as tables without a form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "algorithms/effect/effect_lines.h"
#include "core/geometry/rect.h"

namespace vuvo {

class CDidudEngine;
class CDidudUndo;
class ViewServices;

// The track-bar, up-down and check-box positions the dialogs hand to a generator. The defaults are the
// controls' designed positions, which Reset brings back.
struct TEffectLinePositions {
    int length = 50;         // 4 .. 100
    int width = 33;          // 4 .. 100
    int density = 25;        // 1 .. 100
    int lengthRandom = 20;   // 0 .. 100
    int densityRandom = 20;  // 0 .. 100
    int widthRandom = 0;     // 0 .. 100
    int waveNum = 0;         // 0 .. 1024
    int wavePower = 10;      // 0 .. 50
    int wavePhase = 0;       // 0 .. 100
    bool antiAlias = true;
    int aspect = 0;          // radial lines: -100 .. 100
    bool outside = true;     // sea-urchin lines: the tapers, their centre and the position jitter
    bool inside = true;
    int center = 50;         // 0 .. 100
    int offsetRandom = 0;    // 0 .. 100
    bool taper = true;       // speed lines: the fading ends

    bool operator==(const TEffectLinePositions&) const = default;
};

// The record's parameters from the positions (the area, mask, offsets and callback are the caller's).
void EffectLineRecord(const TEffectLinePositions& p, CFilterLineBase* record);
void EffectLineRecord(const TEffectLinePositions& p, CFilterLine* record);
void EffectLineRecord(const TEffectLinePositions& p, CFilterUni* record);
// Speed lines: no waves; the angle in radians.
void EffectLineRecord(const TEffectLinePositions& p, double angle, CFilterRyusen* record);

// The speed lines' angle text in whole degrees as radians; 0 for a text that is not an integer.
double EffectRyusenAngle(const std::u16string& text);
// The whole degrees (-180 .. 180) of a point of the direction needle's box of w x h, from its centre.
int EffectNeedleDegrees(int x, int y, int w, int h);
// The speed lines' presets: 0 "Default", 1 "Line"; the angle text and the taper beside the positions.
struct TEffectRyusenPreset {
    TEffectLinePositions positions;
    const char16_t* angle;
};
TEffectRyusenPreset EffectRyusenPreset(int type);

// The line width a width position gives, in pixels.
inline double EffectLineWidthPixels(int position) { return position * 0.5; }
// "16.50 px / 0.70 mm" for the width position at dpi; 600 dpi when dpi is not positive (no document).
std::u16string EffectLineWidthText(int position, int dpi);

// The exact bounds of the active selection's non-zero pixels; false (and *bounds untouched) when the
// selection has no allocated tile.
bool EffectSelectionBounds(const CDidudEngine& engine, NRECT* bounds);
// The centre the dialogs open on: the middle of the selection's bounds, else of the canvas, in integer
// halves.
void EffectLineCentre(const CDidudEngine& engine, double* cx, double* cy);

// A fast preview draws one-pixel strokes once a full preview took 151 ms or more.
inline bool EffectQuickMode(bool fast, int lastFullMs) { return fast && lastFullMs >= 151; }
// The timer redraws at full quality after more than 800 ms without a change.
inline bool EffectSettleDue(bool changed, uint32_t now, uint32_t lastChange) {
    return changed && now - lastChange > 800u;
}
// The wave amplitude and phase apply only to waved lines.
inline bool EffectWaveControlsEnabled(int waveNum) { return waveNum != 0; }

// Rasterises the lines into the canvas-sized coverage (255 = full ink) at scale 1 over the rectangle given.
using TEffectRasterise = std::function<void(CImageTile8& coverage, NRECT* rect)>;

// Commits the lines to the active layer in the colour: the generator seeded with seed on this thread, its
// coverage filled into a 1-, 8- or 32-bit layer with one undo step of the label (the selection masks it),
// and the layer refreshed. Answers the changed rectangle in layer coordinates; null, with nothing pushed,
// for any other layer kind or lines that cover nothing.
// With halftone, a 1-bit layer takes the coverage as a dot screen of 70 lines at the document's resolution.
NRECT EffectLinesCommit(CDidudEngine& engine, CDidudUndo& undo, ViewServices* view, TBpp32 colour, uint32_t seed,
                        const std::string& label, const TEffectRasterise& rasterise, bool halftone = false);

}  // namespace vuvo
