// The current settings, one per run: the stroke being drawn, the normal, eraser and pattern brushes, the
// foreground and background colours and the options of every tool. The tool option panel copies its
// controls in; the input dispatcher, the tool operations and the brush engine read them.
#pragma once

#include <cstdint>

#include "core/pixel/pixel.h"
#include "engine/brush_info/brush_info.h"
#include "engine/stroke/brush_stroke.h"

namespace vuvo {

class CImage32;
class CImage8;
class CImage1;

// How the brush tool draws.
enum TLineMode : int64_t {
    lmFreehand = 0, lmLine = 1, lmPolyline = 2, lmPolygon = 3, lmRectangle = 4, lmEllipse = 5, lmCurve = 6
};

class CDidudControl {
public:
    CDidudControl();
    CDidudControl(const CDidudControl&) = delete;
    CDidudControl& operator=(const CDidudControl&) = delete;

    CBrushInfo* brushNormal;     // the brush list's current brush, or normalBrush when none is selected
    CBrushStroke stroke;         // bound before each stroke to the brush the tool draws with
    CBrushInfo normalBrush;
    CBrushInfo eraserBrush;
    CBrushInfo patternBrush;
    TBpp32 color{0xFF000000u};
    TBpp32 colorBG{0xFFFFFFFFu};
    bool transparentColor = false;   // the brush tools erase instead of painting
    bool brushAA = true;
    bool brushPressure = true;       // off: every sample has pressure 1.0
    bool brushDither = false;
    bool eraseDither = false;
    bool lowLatency = false;
    int64_t lineMode = lmFreehand;
    bool pointerPenActive = false;
    bool pointerPenOverDoc = false;  // with pointerPenActive: mouse events do not draw
    int64_t bezier = 1;
    int64_t redraw = 0;              // 1: redraw the closed stroke with three-point smoothing
    int64_t taper = 0;               // on redraw: 0 none, 1 SetIriNuki, 2 SetIriNukiRand
    int32_t correction = 0;          // hand-shake correction when the brush's own is -1, 0..40
    bool tabletAsMouse = false;
    int32_t dotSize = 1;             // 1..3
    int64_t stampMode = 0;           // 0 copy, 1 pattern
    int64_t stampType = 0;           // 0 solid, 1 soft, 2 dither
    const CImage32* stampImage32 = nullptr;  // the current pattern, not owned
    const CImage8* stampImage8 = nullptr;
    const CImage1* stampImage1 = nullptr;
    bool spoitIgnoreLayerColor = true;
    bool spoitIgnoreDraft = false;
    bool fillAA = false;
    bool fillCenter = false;
    double fillWidth = 10.0;
    int32_t fillAlpha = 255;
    bool fillOddEven = false;
    bool fillAspect = false;
    bool fillRound = false;
    double fillRoundRate = 1.0;
    bool bucketAA = false;
    int32_t bucketRef = 0;           // 0 the merged image, 1 the active layer
    int32_t bucketExtend = 0;        // 0..32 pixels
    int32_t bucketGap = 0;
    bool bucketProtect = true;
    int32_t gradType = 0;            // 0 linear, 1 circle, 2 circle 2
    int32_t gradWrap = 0;            // 0 clamp, 1 repeat, 2 mirror
    int32_t gradFill = 1;            // 0 foreground to background, 1 foreground only
    bool selectAA = true;
    bool selectCenter = false;
    int32_t wandRef = 0;
    int32_t wandExtend = 0;
    bool wandRefSelection = true;
    bool wandAA = false;
    bool selectOddEven = false;
    bool selectAspect = false;
    bool selectRound = false;
    double selectRoundRate = 1.0;
    bool selectPenAA = true;
    bool moveActive = false;
    bool divUseSettings = true;
    int32_t divWidth = 4;
    int32_t divHeight = 8;
    int32_t divWidthUnit = 0;        // 0 pixels, 1 millimetres
    int32_t divHeightUnit = 0;

    void SetBrushNormal(CBrushInfo* brush) { brushNormal = brush ? brush : &normalBrush; }
    CBrushInfo* BrushNormal() const { return brushNormal; }

    TBpp32 Color() const { return Opaque(color); }
    TBpp32 ColorBG() const { return Opaque(colorBG); }
    void SetColor(TBpp32 c) { color = Opaque(c); }
    void SetColorBG(TBpp32 c) { colorBG = Opaque(c); }
    void SwapColor();
    void InitColor();
    TBpp8 Color8() const { return CBrushInfo::Color8(color); }
    TBpp8 ColorBG8() const { return CBrushInfo::Color8(colorBG); }
    TBpp1 Color1() const { return CBrushInfo::Color1(color); }
    TBpp1 ColorBG1() const { return CBrushInfo::Color1(colorBG); }

private:
    static TBpp32 Opaque(TBpp32 c) { return TBpp32{c.c | 0xFF000000u}; }
};

}  // namespace vuvo
