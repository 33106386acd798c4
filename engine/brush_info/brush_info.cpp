/*
 * Keeps a brush's settings and the block of adjustable parameters that belongs to its type.
 * SetType leads to one setter per type; BeginType clears the block when the type really changes,
 * and the setter then fills numbered slots through Param and the SetDefaultProp helpers.
 * ForceRanges pulls settings back into their limits. The Convert functions move stored values from
 * an earlier slot order into the one the setters declare, so a change to a setter's slots must be
 * matched there.
 */
#include "engine/brush_info/brush_info.h"

#include <algorithm>
#include <cmath>

namespace vuvo {

namespace {

constexpr char16_t kMix[] = u"混ざりやすさ";
constexpr char16_t kLoad[] = u"色補充";
constexpr char16_t kForeColor[] = u"前景色の適用";
constexpr char16_t kSpacing[] = u"描画間隔";
constexpr char16_t kColorJitter[] = u"色ジッター";
constexpr char16_t kHueJitter[] = u"色相ジッター";

bool InBlock(int i) { return i >= 0 && i < CBrushProperty::kMax; }

}  // namespace

// Copies exactly the fields listed, so a new field that should follow the brush needs its own
// line. o must not be null.
void CBrushInfo::Copy(const CBrushInfo* o) {
    if (o == this) return;
    type = o->type;
    name = o->name;
    group = o->group;
    scriptFile = o->scriptFile;
    bitmapFile = o->bitmapFile;
    tips = o->tips;
    useBase = o->useBase;
    size = o->size;
    storedSize = o->storedSize;
    alpha = o->alpha;
    minR = o->minR;
    pressWidth = o->pressWidth;
    pressTrans = o->pressTrans;
    control = o->control;
    softEdge = o->softEdge;
    iriNuki = o->iriNuki;
    correction = o->correction;
    patternX = o->patternX;
    patternY = o->patternY;
    dotSize = o->dotSize;
    scatterPhase = o->scatterPhase;
    prop = o->prop;
}

// False means the brush already has this type. The setters then return at once, so choosing the
// same type again keeps the adjusted values instead of restoring defaults.
bool CBrushInfo::BeginType(TBrushType t) {
    if (type == t) return false;
    type = t;
    prop.Clear();
    return true;
}

void CBrushInfo::Param(int i, const char16_t* label, int32_t lo, int32_t hi, int32_t def) {
    // An index outside the block is ignored. Callers set count themselves, and write offset and
    // link after this call.
    if (!InBlock(i)) return;
    prop.name[i] = label;
    prop.Init(i, lo, hi, def);
}

void CBrushInfo::SetPen() { BeginType(btPen); }
void CBrushInfo::SetErase() { BeginType(btErase); }
void CBrushInfo::SetAir() { BeginType(btAir); }
void CBrushInfo::SetProgram() { BeginType(btProgram); }  // the script declares its own parameters
void CBrushInfo::SetFinger() { BeginType(btFinger); }

void CBrushInfo::SetWC() {
    if (!BeginType(btWC)) return;
    prop.count = 2;
    SetDefaultPropWc(0, 1);
}

void CBrushInfo::SetEdge() {
    if (!BeginType(btEdge)) return;
    prop.count = 1;
    Param(0, u"ふち幅", 5, 80, 25);
}

void CBrushInfo::SetBlur() {
    if (!BeginType(btBlur)) return;
    prop.count = 1;
    Param(0, u"ぼかし量", 0, 100, 40);
}

void CBrushInfo::SetPattern() {
    if (!BeginType(btPattern)) return;
    prop.count = 1;
    Param(0, kForeColor, 0, 1, 0);
}

void CBrushInfo::SetBitmap() {
    if (!BeginType(btBitmap)) return;
    prop.count = 7;
    Param(0, kSpacing, 5, 100, 50);
    SetDefaultPropRot(1, 2, 3, false);
    Param(4, kForeColor, 0, 1, 1);
    Param(5, kColorJitter, 0, 100, 0);
    // link holds the slot number of the foreground colour switch, so it must change if that switch
    // moves.
    prop.link[5] = 4;
    Param(6, kHueJitter, 0, 100, 0);
    prop.link[6] = 4;
}

void CBrushInfo::SetScatter() {
    if (!BeginType(btScatter)) return;
    // Set only on a real change of type, so a later choice by the user survives selecting scatter
    // again. Setters that do not mention pressTrans leave it as the previous type had it.
    pressTrans = true;
    prop.count = 9;
    SetDefaultPropParticle(0, 1, 2, false);
    SetDefaultPropRot(3, 4, 5, true);
    Param(6, kForeColor, 0, 1, 1);
    Param(7, kColorJitter, 0, 100, 40);
    prop.link[7] = 6;
    Param(8, kHueJitter, 0, 100, 0);
    prop.link[8] = 6;
}

void CBrushInfo::SetScatterWC() {
    if (!BeginType(btScatterWC)) return;
    pressTrans = true;
    prop.count = 8;
    // Slots 0 to 5 have the same meaning as in SetScatter; only the particle defaults differ. The
    // two mixing slots replace the colour ones.
    SetDefaultPropParticle(0, 1, 2, true);
    SetDefaultPropRot(3, 4, 5, true);
    SetDefaultPropWc(6, 7);
}

void CBrushInfo::SetBitmapWC() {
    if (!BeginType(btBitmapWC)) return;
    pressTrans = true;
    prop.count = 6;
    Param(0, kSpacing, 5, 100, 25);
    SetDefaultPropRot(1, 2, 3, false);
    SetDefaultPropWc(4, 5);
}

void CBrushInfo::SetType(TBrushType t) {
    switch (t) {
        case btPen: SetPen(); break;
        case btErase: SetErase(); break;
        case btWC: SetWC(); break;
        case btAir: SetAir(); break;
        case btEdge: SetEdge(); break;
        case btBlur: SetBlur(); break;
        case btPattern: SetPattern(); break;
        case btProgram: SetProgram(); break;
        case btBitmap: SetBitmap(); break;
        case btScatter: SetScatter(); break;
        case btScatterWC: SetScatterWC(); break;
        case btFinger: SetFinger(); break;
        case btBitmapWC: SetBitmapWC(); break;
        // An unknown type leaves the brush as it was.
        default: break;
    }
}

void CBrushInfo::SetDefaultPropRot(int a, int b, int c, bool randomOn) {
    Param(a, u"沿って回転", 0, 1, 1);
    Param(b, u"回転角", 0, 100, 50);
    // With the offset added, the range 0 to 100 becomes -50 to 50 and the default 50 becomes 0.
    if (InBlock(b)) prop.offset[b] = -50;
    Param(c, u"ランダム回転", 0, 100, randomOn ? 100 : 0);
}

void CBrushInfo::SetDefaultPropJitter(int a, int b, bool jitterOn) {
    Param(a, kColorJitter, 0, 100, jitterOn ? 40 : 0);
    Param(b, kHueJitter, 0, 100, 0);
    // Both jitters link to the slot just before a, so the switch must sit there: a = 5 links both
    // to 4.
    if (InBlock(a)) prop.link[a] = a - 1;
    if (InBlock(b)) prop.link[b] = a - 1;
}

void CBrushInfo::SetDefaultPropParticle(int a, int b, int c, bool wc) {
    Param(a, u"散布強さ", 1, 100, wc ? 80 : 20);
    Param(b, u"粒子サイズ", 5, 100, wc ? 50 : 30);
    Param(c, u"粒子ランダム", 0, 100, 20);
}

void CBrushInfo::SetDefaultPropWc(int a, int b) {
    Param(a, kMix, 0, 100, 70);
    Param(b, kLoad, 0, 100, 30);
}

// Takes the numbers unchecked; ForceRanges is what limits them. Both sizes are set here, while
// SetR changes size alone.
void CBrushInfo::SetStatus(double r, bool width, bool trans, double minimum) {
    size = r;
    storedSize = r;
    pressWidth = width;
    pressTrans = trans;
    minR = minimum;
}

// A negative base with a fractional exponent would give NaN, hence the cut at 0. With control 2 a
// pressure of 0.5 becomes 0.25, with 1 it stays the same, and with 0 every pressure from 0 up
// gives 1.
double CBrushInfo::Control(double p) const { return p < 0.0 ? 0.0 : std::pow(p, control); }

namespace {

double ClampOr(double v, double lo, double hi, double fallback) {
    // std::clamp lets NaN through, so it is caught first. Infinities also take the fallback rather
    // than the nearer limit.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

void CBrushInfo::ForceR() {
    size = ClampOr(size, 1.0, kMaxSize, 10.0);
    storedSize = ClampOr(storedSize, 1.0, kMaxSize, 10.0);
}

// The fallback is the present size, so a NaN or infinite x changes nothing.
void CBrushInfo::SetR(double x) { size = ClampOr(x, 1.0, kMaxSize, size); }

void CBrushInfo::SetRMin(double x) { minR = ClampOr(x, 0.0, 1.0, minR); }

void CBrushInfo::ForceRanges() {
    ForceR();
    alpha = ClampOr(alpha, 0.0, 1.0, 1.0);
    minR = ClampOr(minR, 0.0, 1.0, 0.0);
    // The exponent has no user range; bounded so pow stays meaningful.
    control = ClampOr(control, 0.0, 100.0, 1.0);
    correction = std::clamp(correction, -1, kMaxCorrection);
    dotSize = std::clamp(dotSize, 1, 3);
    // Limited before ForceValue runs, so that it sees a count that fits the arrays.
    prop.count = std::clamp(prop.count, 0, CBrushProperty::kMax);
    prop.ForceValue();
}

bool CBrushInfo::DitherEnabled() const {
    // The range test relies on the order of TBrushType: a type added between btProgram and
    // btBitmapWC is excluded as well.
    return !(type == btBlur || type == btPattern || (type >= btProgram && type <= btBitmapWC));
}

bool CBrushInfo::ExtendType() const {
    // These three qualify whatever softEdge says; the three below need it.
    if (type == btAir || type == btBlur || type == btFinger) return true;
    return softEdge && (type == btErase || type == btWC || type == btPattern);
}

bool CBrushInfo::UseBitmapFile() const {
    return type == btPattern || type == btBitmap || type == btScatter || type == btScatterWC ||
           type == btBitmapWC;
}

namespace {

// Rewrites prop->value from the stored order: `from[i]` is the stored index of new index i, or -1 for a
// constant; `scale` multiplies the value (the old on/off switch becoming 0 or 100).
struct Slot {
    int from;
    // Used only when from is negative, and scale is not applied to it.
    int constant;
    int scale;
};

template <size_t N>
void Reorder(CBrushProperty* prop, const Slot (&slots)[N]) {
    // The values are rewritten in place, so the old ones are needed aside: in the bitmap order,
    // new slot 3 reads old slot 2 after new slot 2 has been overwritten with 50.
    int32_t old[CBrushProperty::kMax];
    std::copy(std::begin(prop->value), std::end(prop->value), old);
    for (size_t i = 0; i < N; ++i) {
        const Slot& s = slots[i];
        // The product is formed in 64 bits and then limited: 30000000 times 100 becomes 2147483647
        // instead of overflowing.
        const int64_t v = s.from < 0 ? s.constant : static_cast<int64_t>(old[s.from]) * s.scale;
        prop->value[i] = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    }
    prop->ForceValue();
}

}  // namespace

void ConvertBrushPropBitmap(CBrushProperty* prop) {
    // Inserts the rotation angle at its default and turns the random rotation switch into a
    // strength: 40, 1, 1, 1, 30, 0 becomes 40, 1, 50, 100, 1, 30, 0.
    static constexpr Slot kSlots[] = {{0, 0, 1}, {1, 0, 1}, {-1, 50, 1}, {2, 0, 100}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}};
    Reorder(prop, kSlots);
}

void ConvertBrushPropScatter(CBrushProperty* prop) {
    // Two slots are new here. Rotation along the stroke gets 0, not the 1 that SetScatter gives a
    // new brush, and the angle gets 50. Old slot 3 becomes 0 or 100 in slot 5.
    static constexpr Slot kSlots[] = {{0, 0, 1},  {1, 0, 1},   {2, 0, 1}, {-1, 0, 1}, {-1, 50, 1},
                                      {3, 0, 100}, {4, 0, 1}, {5, 0, 1},  {6, 0, 1}};
    Reorder(prop, kSlots);
}

void ConvertBrushPropScatterWc(CBrushProperty* prop) {
    // The first six entries match the scatter order; the mixing values move from slots 4 and 5 to
    // 6 and 7.
    static constexpr Slot kSlots[] = {{0, 0, 1},   {1, 0, 1}, {2, 0, 1}, {-1, 0, 1},
                                      {-1, 50, 1}, {3, 0, 100}, {4, 0, 1}, {5, 0, 1}};
    Reorder(prop, kSlots);
}

void ConvertBrushPropBitmapWc(CBrushProperty* prop) {
    // 25, 1, 0, 70, 30 becomes 25, 1, 50, 0, 70, 30, which is the slot order of SetBitmapWC.
    static constexpr Slot kSlots[] = {{0, 0, 1}, {1, 0, 1}, {-1, 50, 1}, {2, 0, 100}, {3, 0, 1}, {4, 0, 1}};
    Reorder(prop, kSlots);
}

}  // namespace vuvo
