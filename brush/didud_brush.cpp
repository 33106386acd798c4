// The stroke pipeline of CDidudBrush: binding, the lagging incremental update, the stamp loop with its
// spacing, radius, opacity and sampling rules, and the start of a stroke.
#include "brush/didud_brush.h"

#include <algorithm>
#include <cmath>

#include "engine/settings/bench.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace vuvo {

namespace {

// Developer timer slots of the brush group: the stamp loop and the compositing.
constexpr int kBenchStamps = 0;
constexpr int kBenchComposite = 1;

// A brush size from the caller or a record as a usable number: not a number or below 0 counts as 0, and
// nothing above the largest brush is taken.
double SaneWidth(double w) {
    // Written as a negated comparison so that a value that is not a number fails it too and
    // becomes 0; infinity is cut to the largest size below.
    if (!(w >= 0.0)) return 0.0;
    return std::min(w, 2.0 * CDidudBrush::kMaxRadius);
}

double Clamp01(double v) {
    if (!(v >= 0.0)) return 0.0;
    return v > 1.0 ? 1.0 : v;
}

// No cell of the buffer holds a tile or a value other than 0.
bool BufferEmpty(const CImageTile8* buffer) {
    // A missing buffer does not count as empty, so Update will not mark the record as synced for
    // it. A tile makes the buffer non-empty even if all its values are 0, since contents are not
    // read.
    if (buffer == nullptr) return false;
    for (int row = 0; row < buffer->TilesY(); ++row)
        for (int column = 0; column < buffer->TilesX(); ++column)
            if (buffer->Tile(column, row) != nullptr || buffer->FillValue(column, row).c != 0) return false;
    return true;
}

}  // namespace

void CDidudBrush::Set32(CBrushStroke*, CImageTile32* layer, CImageTile32* before, CImageTile8* strokeA,
                        CImageTile8* strokeB, CImageTile32* color, CImageTile8* mask, CImageTile32* work) {
    // Clearing first keeps images of a previously bound depth from staying behind; Set8 and Set1
    // do the same.
    ClearSet();
    bpp_ = 32;
    t32_.layer = layer;
    t32_.before = before;
    t32_.strokeA = strokeA;
    t32_.strokeB = strokeB;
    t32_.color = color;
    t32_.mask = mask;
    t32_.work = work;
}

void CDidudBrush::Set8(CBrushStroke*, CImageTile8* layer, CImageTile8* before, CImageTile8* strokeA,
                       CImageTile8* strokeB, CImageTile8* mask, CImageTile8* work) {
    ClearSet();
    bpp_ = 8;
    t8_.layer = layer;
    t8_.before = before;
    t8_.strokeA = strokeA;
    t8_.strokeB = strokeB;
    t8_.mask = mask;
    t8_.work = work;
}

void CDidudBrush::Set1(CBrushStroke*, CImageTile1* layer, CImageTile1* before, CImageTile8* strokeA,
                       CImageTile8* strokeB, CImageTile8* mask) {
    ClearSet();
    bpp_ = 1;
    t1_.layer = layer;
    t1_.before = before;
    t1_.strokeA = strokeA;
    t1_.strokeB = strokeB;
    t1_.mask = mask;
}

// Drops the images only. The stroke's state (lastTo_, firstStamp_, lastRect_, shown_) has to
// survive, because the caller rebinds before every call of a running stroke.
void CDidudBrush::ClearSet() {
    bpp_ = 0;
    t32_ = {};
    t8_ = {};
    t1_ = {};
}

void CDidudBrush::SetTexture(CImage32* image32, CImage8* image8, CImage1* image1) {
    texture32_ = image32;
    texture8_ = image8;
    texture1_ = image1;
}

void CDidudBrush::UpdateSeed() { seed_ = NTick(); }

void CDidudBrush::SetBrushScriptMode(int mode) {
    if (mode == 0 || mode == 1) scriptMode_ = mode;
}

bool CDidudBrush::Enabled(int type, int bpp) {
    if (bpp != 1) return true;
    return !(type == btWC || type == btBlur || type == btScatterWC || type == btFinger || type == btBitmapWC);
}

// Picks the newest segment whose neighbouring points are known. With 5 points that is 2 to 3, or 1
// to 2 with Bezier interpolation. With too few points from is negative, and the clamped segments
// before point 0 are drawn.
bool CDidudBrush::Update(CBrushStroke* stroke, NRECT& rect, const CDidudBrushUpdateInfo& info, bool smooth) {
    rect.SetNull();
    if (stroke == nullptr) return false;
    const int n = stroke->Count();
    int from;
    if (stroke->bezier) {
        from = n - 4;
        if (from >= 0 && stroke->smooth && smooth) stroke->SetAverage3(n - 3);
    } else {
        from = n - 3;
        // Point n - 2 ends the segment about to be drawn. It is smoothed before drawing, so the
        // next call, which starts there, finds it in the same place.
        if (from >= 0 && stroke->smooth && smooth) stroke->SetAverage3(n - 2);
    }
    if ((type_ == btProgram || type_ == btBitmap || type_ == btBitmapWC) && from < 0) {
        // These types draw nothing before point 0, and the flag makes the first real segment run
        // UpdateInit.
        firstStamp_ = true;
        return false;
    }
    return Update(stroke, rect, info, from, from + 1);
}

bool CDidudBrush::UpdateShape(CBrushStroke* stroke, NRECT& rect, const CDidudBrushUpdateInfo& info, int from,
                              int to) {
    shapeMode_ = true;
    const bool drew = Update(stroke, rect, info, from, to);
    shapeMode_ = false;
    return drew;
}

// Draws the stamps of the range into the buffers, collects the area they touched, and then has
// that area of the layer rebuilt. Both parts must finish before lastRect_ and scriptDirty_ move
// on, because the compositing reads them.
bool CDidudBrush::Update(CBrushStroke* stroke, NRECT& rect, const CDidudBrushUpdateInfo& info, int from, int to) {
    rect.SetNull();
    if (stroke == nullptr || stroke->Info() == nullptr) return false;
    CBrushInfo* brush = stroke->Info();
    // Calls of one stroke move forward, each from the previous end or later, so a start before
    // lastTo_ means a new stroke: after a call for 3 to 4, a start at -2 resets the state.
    if (from < lastTo_) {
        ++strokeSerial_;
        firstStamp_ = true;
        lastRect_.SetNull();
        shown_.Clear();
        // The layer shows an empty buffer: only what this stroke draws needs a rebuild.
        const CImageTile8* buffer = bpp_ == 32 ? t32_.strokeA : bpp_ == 8 ? t8_.strokeA : nullptr;
        shown_.synced = buffer != nullptr && shown_.Fit(buffer->width, buffer->height) && BufferEmpty(buffer);
    }
    bufferDrawn_ = false;
    lastTo_ = to;
    // The flag falls only when a stamp is really drawn, so until then each call starts the stroke
    // again.
    if (firstStamp_) UpdateInit(stroke, info);

    DidudBench().Begin(kBenchStamps);
    const double width = SaneWidth(info.width);
    CDidudBrushParam param;
    param.stroke = stroke;
    param.info = &info;
    param.radiusMax = SaneWidth(brush->Size(width, 1.0)) * 0.5;
    param.radiusMin = SaneWidth(brush->Size(width, 0.0)) * 0.5;
    const double alpha = Clamp01(brush->alpha);
    const bool extend = brush->ExtendType();
    const bool coarseWide = type_ == btWC || type_ == btAir;
    bool drew = false;
    // The pen's and the hard eraser's discs keep the larger of old and new and write at most their
    // opacity (a dithered disc writes 255), so no coverage rises above the largest opacity drawn.
    const bool keepsMaximum =
        (type_ == btPen || (type_ == btErase && !brush->softEdge)) && bpp_ != 1 && !info.dither;
    // The largest opacity drawn in this call; it is passed on only when keepsMaximum holds.
    int rise = 0;
    deferDisc_ = (type_ == btPen || (type_ == btErase && !brush->softEdge)) && (bpp_ == 32 || bpp_ == 8);

    double o = from;
    int seg = from;
    while (o < to) {
        // floor, not truncation: parameters below 0 belong to the clamped segment before point 0, so the
        // first calls of a stroke stamp the first point instead of a point extrapolated behind it.
        const double tf = std::floor(o);
        const int t = static_cast<int>(tf);
        const double f = o - tf;
        double x = 0.0, y = 0.0, p = 0.0, length = 0.0;
        double base = o;
        // On entering a new segment the next stamp is counted from its start: a stamp at 3.07
        // stays there, but the next one goes to 3 + step.
        if (shapeMode_ && t != seg) {
            seg = t;
            base = t;
        }
        if (!stroke->GetInterpolate(t, f, &x, &y, &p, &length) || !std::isfinite(length)) {
            // An early way out, without compositing. The waiting disc is still drawn, so that the
            // buffer holds the whole stroke for later rebuilds.
            deferDisc_ = false;
            // This call's stamps are not rebuilt.
            if (drew || discPending_) shown_.synced = false;
            FlushDisc();
            DidudBench().End(kBenchStamps);
            return false;
        }
        // Keeps the division by length in the step finite when two points coincide.
        if (length < 0.1) length = 0.1;
        p = Clamp01(brush->Control(Clamp01(p)));

        double r = brush->Size(width, p) * 0.5;
        if (!(r >= kMinRadius)) r = kMinRadius;
        if (r < 0.5 && !info.antialias) r = 0.5;
        if (extend) r *= 1.4;
        r = std::min(r, kMaxRadius);

        // The fraction is cut after adding 0.45, so an exact half goes down: alpha 0.5 gives
        // 127.95, hence 127, and pressure 0.5 then gives 63.95, hence 63.
        int o8 = static_cast<int>(alpha * 255.0 + 0.45);
        if (brush->pressTrans) o8 = static_cast<int>(o8 * p + 0.45);

        const double dx = std::fabs(x - lastX_), dy = std::fabs(y - lastY_);
        if (2.0 * r >= 250.0) {
            param.stepX = param.stepY = 1;
            param.resolution = 16;
            if (dx > dy) param.stepX = 4;
            if (dy > dx) param.stepY = 4;
        } else {
            param.resolution = 25;
            if (dx > dy) param.stepX = 5;
            if (dy > dx) param.stepY = 5;
        }
        // Overrides both cases above for an exact diagonal and for a stamp on the last centre,
        // where dx and dy are both 0.
        if (dx == dy) param.resolution = 11;

        const double distance = std::sqrt((x - lastX_) * (x - lastX_) + (y - lastY_) * (y - lastY_));
        // The distance in radii, so 30 pixels at radius 20 give 1.5. The first stamp lies on the
        // last position set by UpdateInit and would give 0, so it gets 1.
        const double dist = firstStamp_ ? 1.0 : distance / r;

        param.radius = r;
        param.x = x;
        param.y = y;
        param.opacity = o8;
        param.distance = distance;
        param.boxScale = 1.0;
        bool drawn = false;
        // A stamp that cannot be placed is skipped without ending the loop; the parameter still
        // moves on.
        const bool placeable = std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kMaxCoordinate &&
                               std::fabs(y) <= kMaxCoordinate;
        if (placeable) {
            if (observer_) observer_(param, o);
            DrawStampOf(param, t, dist, o, drawn);
            // The casts cut toward zero and lose less than a pixel, which the border of 3 covers.
            if (param.ownRect) {
                NRECT box;
                box.Set(static_cast<int>(param.x1), static_cast<int>(param.y1), 1, 1);
                box.Add(static_cast<int>(param.x2), static_cast<int>(param.y2));
                box.Extend(3, 3);
                param.rect.Add(&box);
            } else if (info.showBrushSize && firstStamp_) {
                // firstStamp_ still has its old value here, as it is cleared further down. With
                // radiusMax 10 and boxScale 1, half is 18 and a stamp at 100 reports columns 80 to
                // 119.
                const double half = param.radiusMax * param.boxScale + 8.0;
                const int side = static_cast<int>(2.0 * half + 4.0);
                NRECT box(static_cast<int>(x - half - 2.0), static_cast<int>(y - half - 2.0), side, side);
                param.rect.Add(&box);
                if (param.scriptRectSet) param.scriptRect.Extend(static_cast<int>(half), static_cast<int>(half));
            }
        }
        if (drawn) {
            firstStamp_ = false;
            drew = true;
            // The opacity is read after the drawer has run, since the drawer may change the
            // record.
            rise = std::max(rise, std::clamp(param.opacity, 0, 255));
        }

        double step;
        if (param.ownRect) {
            step = 1.0;
        } else {
            const double k = std::max(0.2, r);
            // The spacing is a percentage of the radius, turned into a segment parameter by the
            // length. Radius 10 on a length of 50 gives 10 * 0.2 / 50 = 0.04, about 25 stamps;
            // radius 20 gives 0.008, about 125.
            double n = coarseWide ? 2.0 : (k < 15.0 ? 20.0 : 2.0);
            if (info.unitStep) n = 1.0;
            step = k * (n / 100.0) / length;
        }
        // However long the segment, it is cut into a bounded number of stamps.
        step = std::max(step, 1.0 / kMaxStampsPerSegment);
        o = base + step;
        // Only drawn stamps move the last position, so the distance keeps growing over those a
        // drawer declines.
        if (drawn) {
            lastX_ = x;
            lastY_ = y;
        }
    }
    DidudBench().End(kBenchStamps);
    deferDisc_ = false;

    NRECT result = param.rect;
    // A rectangle reported by a script replaces the union of the stamp boxes instead of being
    // added to it.
    if (param.scriptRectSet) {
        result = param.scriptRect;
        result.Extend(2, 2);
    }
    if (result.IsNull()) {
        // With no area there is no rebuild, so anything drawn leaves the buffer ahead of the
        // record. The answer is false even if a stamp was drawn.
        if (drew || discPending_) shown_.synced = false;
        FlushDisc();
        return false;
    }

    DidudBench().Begin(kBenchComposite);
    // 256 lies above every floor, so no tile row is skipped for brushes that may lower coverage or
    // exceed their opacity. With 80, rows whose floor is 80 or more are passed over.
    rise_ = keepsMaximum ? rise : 256;
    if (bpp_ == 32)
        UpdateBlt(t32_, brush, info, result);
    else if (bpp_ == 8)
        UpdateBlt(t8_, brush, info, result);
    else if (bpp_ == 1)
        UpdateBlt1(brush, info, result);
    rise_ = 256;
    // A disc no pass took is drawn without its rebuild.
    if (discPending_) shown_.synced = false;
    FlushDisc();
    DidudBench().End(kBenchComposite);

    stroke->rect.Add(&result);
    // Set only now, because Blur compares the new area with the previous one during the
    // compositing.
    lastRect_ = result;
    rect = result;
    scriptDirty_.SetNull();
    return drew;
}

CShownCoverage* CDidudBrush::Shown(const CImageTile8* source) {
    // A null answer makes the rebuild work without a record, over the whole area the buffer
    // reaches.
    if (source == nullptr || !shown_.Fit(source->width, source->height)) return nullptr;
    return &shown_;
}

void CDidudBrush::UpdateInit(CBrushStroke* stroke, const CDidudBrushUpdateInfo& info) {
    if (stroke->Count() == 0) return;
    CBrushInfo* brush = stroke->Info();
    const TStrokePoint first = stroke->GetClampPos(0);
    if (brush->UseWC()) {
        const double radius = SaneWidth(brush->Size(SaneWidth(info.width), 1.0)) * 0.5;
        // The property that holds the mix sits at a different index for each watercolour type. Its
        // value is inverted: 30 gives a mix of 0.7.
        const int index = brush->type == btWC ? 1 : brush->type == btScatterWC ? 7 : 5;
        const double mix = 1.0 - std::clamp(brush->prop.value[index], 0, 100) / 100.0;
        std::vector<TPoint> grid;
        SetAveragePos(grid, first.x, first.y, radius);
        if (bpp_ == 32 && t32_.layer != nullptr) {
            brush->wc.Initialize32(PixelGetAverage(t32_.layer, grid), info.color, mix);
        } else if (bpp_ == 8 && t8_.layer != nullptr) {
            const TBpp8 a = PixelGetAverage(t8_.layer, grid);
            // The density is placed in bits 16 to 23 of a colour pixel: 128 becomes 0x00800000.
            brush->wc.Initialize8(TBpp32{static_cast<uint32_t>(a.c) << 16}, info.color, mix);
        }
    }
    // Tips, particles and their turns come from the program's generator: seeded per stroke, a stroke
    // replayed with the same seed draws the same pixels.
    if (type_ == btBitmap || type_ == btScatter || type_ == btBitmapWC || type_ == btScatterWC)
        srand(static_cast<uint32_t>(seed_));
    // Starts the distance measure at the first point, so the first stamp does not measure from the
    // end of the previous stroke.
    lastX_ = first.x;
    lastY_ = first.y;
}

// Update passes drawn as false and the drawer sets it. A type without a drawer leaves it false, so
// the stroke never counts as started.
void CDidudBrush::DrawStampOf(CDidudBrushParam& param, int index, double dist, double t, bool& drawn) {
    // Each drawer acts for its own type only; the types of the later brush families draw nothing here.
    switch (type_) {
        case btDot:
        case btDotErase: DrawDot(param, index, drawn); break;
        case btPen: DrawPen(param, dist, drawn); break;
        case btEdge: DrawEdge(param, dist, drawn); break;
        case btAir: DrawAir(param, dist, drawn); break;
        case btErase: DrawErase(param, dist, drawn); break;
        case btPattern: DrawPattern(param, dist, drawn); break;
        case btBlur: DrawBlur(param, dist, drawn); break;
        case btWC: DrawWC(param, dist, drawn); break;
        case btBitmap: DrawBitmap(param, index, dist, t, drawn); break;
        case btScatter: DrawScatter(param, index, dist, t, drawn); break;
        case btBitmapWC: DrawBitmapWC(param, index, dist, t, drawn); break;
        case btScatterWC: DrawScatterWC(param, index, dist, t, drawn); break;
        case btFinger: DrawFinger(param, dist, drawn); break;
        case btStamp: DrawStamp(param, dist, drawn); break;
        case btProgram: DrawProgram(param, index, dist, t, drawn); break;
        default: break;
    }
}

}  // namespace vuvo
