// One brush: kind, name, group, size, opacity, pressure behaviour, soft edge, taper, hand-shake correction,
// its parameter block, the file it draws with and the running watercolour mix. Records are values: the
// brush list and the current settings own theirs; a stroke only points at the one it draws with.
#pragma once

#include <cstdint>
#include <string>

#include "core/pixel/pixel.h"
#include "engine/brush_info/brush_property.h"
#include "engine/brush_info/brush_type.h"
#include "engine/brush_info/water_color.h"

namespace vuvo {

class CStrokeMaterialMulti;

class CBrushInfo {
public:
    static constexpr double kMaxSize = 2000.0;
    static constexpr int32_t kMaxCorrection = 40;

    TBrushType type = btPen;
    std::u16string name = u"NONAME";
    int32_t group = -1;         // group in the brush list, -1 for none
    double size = 10.0;         // working size in pixels, 1..2000
    double storedSize = 10.0;   // the size kept with the brush ("R")
    double alpha = 1.0;         // opacity 0..1
    double minR = 0.0;          // minimum size as a fraction of the size, 0..1
    bool pressWidth = true;
    bool pressTrans = false;
    double control = 1.0;       // exponent of the pressure curve
    bool softEdge = false;
    bool iriNuki = false;       // taper both ends; pen only
    int32_t correction = -1;    // hand-shake correction; -1: the tool's default
    int32_t patternX = 0;       // offset added to the canvas position when a looping pattern is sampled
    int32_t patternY = 0;
    int32_t dotSize = 1;
    CWaterColor wc;             // set at the start of each watercolour stroke; never copied
    CBrushProperty prop;
    double scatterPhase = 0.0;
    std::u16string scriptFile;
    bool useBase = false;       // the script draws from a base point set with Ctrl+click
    std::u16string bitmapFile;
    // The tip images a bitmap-based brush stamps with, owned by the brush list's window; null for none.
    const CStrokeMaterialMulti* tips = nullptr;

    CBrushInfo() = default;
    CBrushInfo(const CBrushInfo& other) { Copy(&other); }
    CBrushInfo& operator=(const CBrushInfo& other) {
        Copy(&other);
        return *this;
    }
    // Everything but the watercolour mix.
    void Copy(const CBrushInfo* other);

    // Each does nothing when the brush already has that type; otherwise sets it and installs its parameters.
    void SetPen();
    void SetErase();
    void SetWC();
    void SetAir();
    void SetEdge();
    void SetBlur();
    void SetPattern();
    void SetProgram();
    void SetBitmap();
    void SetScatter();
    void SetScatterWC();
    void SetBitmapWC();
    void SetFinger();
    // The setter of a stored type; engine-only kinds (6, 7, 8) and unknown values are ignored.
    void SetType(TBrushType t);

    // Shared parameter groups at the given indexes; indexes above 9 are skipped and `count` is not changed.
    void SetDefaultPropRot(int a, int b, int c, bool randomOn);
    void SetDefaultPropJitter(int a, int b, bool jitterOn);
    void SetDefaultPropParticle(int a, int b, int c, bool wc);
    void SetDefaultPropWc(int a, int b);

    void SetStatus(double r, bool width, bool trans, double minimum);
    double Width(double p) const { return Size(size, p); }
    double Size(double r, double p) const { return pressWidth ? (1.0 - minR) * r * p + minR * r : r; }
    double Control(double p) const;
    void ForceR();
    void SetR(double x);
    static double MinR() { return 1.0; }
    void SetRMin(double x);
    static double MinRMin() { return 0.0; }
    // Every field that can come from a brush list brought into its range (non-numbers to the defaults),
    // parameter values included.
    void ForceRanges();

    static TBpp8 Color8(TBpp32 c) { return TBpp8{static_cast<uint8_t>(255 - ARGB2Y2(c))}; }
    static TBpp1 Color1(TBpp32 c) { return TBpp1{static_cast<uint8_t>(ARGB2Y2(c) < 128 ? 1 : 0)}; }

    bool SoftEdgeEnabled() const { return type == btErase || type == btWC || type == btPattern; }
    bool RedrawEnabled() const { return type == btPen || type == btEdge; }
    bool DitherEnabled() const;
    bool ExtendType() const;
    bool UseMouseEvent() const { return type == btBlur; }
    bool UseBitmapFile() const;
    bool UseWC() const { return type == btWC || type == btScatterWC || type == btBitmapWC; }
    bool CanKeepEdge() const { return alpha == 1.0 && !pressTrans; }

private:
    // Sets the type and clears the parameter block for the new layout.
    bool BeginType(TBrushType t);
    void Param(int i, const char16_t* label, int32_t lo, int32_t hi, int32_t def);
};

// Upgrade of parameter values stored by brush lists without a version into the current order, then
// ForceValue. The values were read into prop.value in their stored order.
void ConvertBrushPropBitmap(CBrushProperty* prop);
void ConvertBrushPropScatter(CBrushProperty* prop);
void ConvertBrushPropScatterWc(CBrushProperty* prop);
void ConvertBrushPropBitmapWc(CBrushProperty* prop);

}  // namespace vuvo
