// CDidudBrush: the brush engine of one document. It walks a growing stroke between two input-point indices,
// places round stamps along it at a spacing that depends on the stamp radius, hands each stamp to the
// drawer of its brush type (which fills the stroke buffers, the colour buffer or, on 1-bit layers, the layer
// itself), and then rebuilds the touched rectangle of the layer from the layer's copy taken before the
// stroke plus the whole stroke buffer once, so a stroke never darkens where it crosses itself.
//
// Coordinates: stroke points, the layer and its before-copy (and the layer-sized work images) are in layer
// coordinates; the stroke buffers, the colour buffer and the selection mask are in canvas coordinates
// (layer coordinate + the mask offset).
//
// Every document window owns one engine; nothing of a stroke lives outside it, so two documents may stroke
// one after the other without disturbing each other. All calls come from one thread; discs of radius 100
// and more, the fast discs of that size and large compositing rectangles are shared with the worker pool
// inside a call, which returns only when they are done. The engine never pushes undo records and never
// repaints: it answers the changed rectangle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "brush/composite/stroke_composite.h"
#include "brush/stroke_target.h"
#include "core/geometry/dirty_rect.h"
#include "core/geometry/rect.h"
#include "core/pixel/pixel.h"
#include "engine/brush_info/brush_info.h"
#include "engine/brush_info/stroke_material.h"
#include "engine/stroke/brush_stroke.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// The state of a new engine: no drawer acts. 10 is not used either.
inline constexpr TBrushType kBrushTypeNone = static_cast<TBrushType>(17);

// What the caller gives each brush call; read only.
struct CDidudBrushUpdateInfo {
    double width = 10.0;                    // brush size at full pressure (CBrushInfo::Width(1.0))
    TBpp32 color = MakeBpp32(255, 0, 0, 0); // paint colour
    TBpp32 colorBG = MakeBpp32(255, 255, 255, 255);  // background colour: the edge brush's inner colour
    bool showBrushSize = false;             // the first stamp also reports the box of the full-size brush
    bool antialias = true;
    bool dither = false;
    bool unitStep = false;                  // stamps 1 % of the radius apart instead of the size rule
};

// The per-stamp record Update builds once per call and hands to every drawer.
struct CDidudBrushParam {
    NRECT rect;                             // union of what the drawers touched during this call
    CBrushStroke* stroke = nullptr;
    const CDidudBrushUpdateInfo* info = nullptr;
    int resolution = 5;                     // sub-pixel sampling of anti-aliased discs
    int stepX = 1;
    int stepY = 1;
    double radius = 0.0;
    double radiusMax = 0.0;                 // half of Size(width, 1.0)
    double radiusMin = 0.0;                 // half of Size(width, 0.0)
    double x = 0.0;                         // stamp centre, layer coordinates
    double y = 0.0;
    int opacity = 255;
    double distance = 0.0;                  // pixels from the last drawn stamp
    double fastRadius = 10.0;               // above it pens and erasers may use the fast hard disc
    bool ownRect = false;                   // a drawer reported two corners instead of its box
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double pressureOut = 1.0;
    double lengthOut = 0.0;
    bool scriptRectSet = false;
    NRECT scriptRect;
    double boxScale = 1.0;
};

// The particle density factor of the scatter brushes for the parameter value at index (0 outside 0..9).
double ScatterStrong(const CBrushProperty& prop, int index);
// The reduced level (0..7) a tip drawn at g times its full size is read from, and the scale left for the
// turned blit (never below one half except at level 7).
void TipLevel(double g, int* level, double* scale);
class CBrushScriptHost;

class CDidudBrush {
public:
    // Radii the drawers are given are kept inside the disc fills' limits (0.1 .. 2000).
    static constexpr double kMinRadius = 0.1;
    static constexpr double kMaxRadius = 2000.0;
    // No segment is cut into more stamps than this, however long it is or however small the spacing.
    static constexpr int kMaxStampsPerSegment = 1 << 18;
    // Stamp centres farther than this from the origin are not drawn (the disc fills refuse them as well).
    static constexpr double kMaxCoordinate = 33554432.0;

    // The images bound for one layer depth.
    template <class P>
    using TStrokeTarget = brush_detail::TStrokeTarget<P>;
    using TStrokeTarget32 = TStrokeTarget<TBpp32>;
    using TStrokeTarget8 = TStrokeTarget<TBpp8>;
    using TStrokeTarget1 = TStrokeTarget<TBpp1>;

    CDidudBrush() = default;
    CDidudBrush(const CDidudBrush&) = delete;
    CDidudBrush& operator=(const CDidudBrush&) = delete;

    // ---- Binding (the caller owns everything it passes; rebinds before every call) ----
    void Set32(CBrushStroke* stroke, CImageTile32* layer, CImageTile32* before, CImageTile8* strokeA,
               CImageTile8* strokeB, CImageTile32* color, CImageTile8* mask, CImageTile32* work);
    void Set8(CBrushStroke* stroke, CImageTile8* layer, CImageTile8* before, CImageTile8* strokeA,
              CImageTile8* strokeB, CImageTile8* mask, CImageTile8* work);
    void Set1(CBrushStroke* stroke, CImageTile1* layer, CImageTile1* before, CImageTile8* strokeA,
              CImageTile8* strokeB, CImageTile8* mask);
    void ClearSet();
    int Bpp() const { return bpp_; }

    // The pattern images of the stamp tool's pattern mode; at most one is used, in the order 32, 8, 1.
    void SetTexture(CImage32* image32, CImage8* image8, CImage1* image1);
    // Where the pattern brush takes its pattern, set by whoever starts the stroke: the brush's first tip
    // (the brush tool and the selection pen) or the pattern images above (the stamp tool).
    enum class TPatternSource : uint8_t { kTip, kStampImage };
    void SetPatternSource(TPatternSource source) { patternSource_ = source; }
    TPatternSource PatternSource() const { return patternSource_; }
    void SetType(TBrushType type) { type_ = type; }
    TBrushType Type() const { return type_; }
    void SetProtectAlpha(bool on) { protectAlpha_ = on; }
    // Offsets beyond 2^30 read outside every buffer all the same; kept there so sums cannot overflow.
    void SetMaskOffset(int x, int y) {
        maskOffsetX_ = x < -(1 << 30) ? -(1 << 30) : x > (1 << 30) ? (1 << 30) : x;
        maskOffsetY_ = y < -(1 << 30) ? -(1 << 30) : y > (1 << 30) ? (1 << 30) : y;
    }
    void SetEraseMode(bool on) { eraseMode_ = on; }
    bool EraseMode() const { return eraseMode_; }
    // The millisecond tick at the first point of a stroke.
    void UpdateSeed();
    uint64_t Seed() const { return seed_; }
    // The tip brushes reseed the program's generator with this at the start of every stroke, so a stroke
    // replayed with the same seed draws the same pixels.
    void SetSeed(uint64_t seed) { seed_ = seed; }
    // The drawing mode of script brushes: 0 into the layer, 1 through the stroke buffer. Other values are
    // ignored. Kept per engine.
    void SetBrushScriptMode(int mode);
    int BrushScriptMode() const { return scriptMode_; }
    // The tips of the stroke's brush (the pattern brush reads its first tip); not owned, may be null.
    void SetTipSet(const CStrokeMaterialMulti* tips) { tips_ = tips; }
    const CStrokeMaterialMulti* TipSet() const { return tips_; }
    // Set only while a brush preview draws with this engine: the pattern then comes from the brush's tips.
    void SetDrawingPreview(bool on) { drawingPreview_ = on; }
    // The cells script shapes touched since the last compositing (sized by the script host).
    CDirtyRect& ScriptDirty() { return scriptDirty_; }
    // The host of script brushes (brush/script): its Lua state, canvas values and error text; made on
    // first use and owned by this engine.
    CBrushScriptHost& ScriptHost();

    // False only for the types a 1-bit layer cannot take (watercolour, blur, watercolour scatter, finger,
    // watercolour bitmap). bpp: 32, 8 or 1.
    static bool Enabled(int type, int bpp);

    // ---- Drawing ----
    // The segment that lags two points (three with Bezier interpolation) behind the newest point; true when
    // a stamp was drawn. rect receives the changed rectangle in layer coordinates.
    bool Update(CBrushStroke* stroke, NRECT& rect, const CDidudBrushUpdateInfo& info, bool smooth);
    // The stroke from segment parameter `from` up to (not including) `to`: the flush at the end of a stroke,
    // a whole redraw (0, count), the preview.
    bool Update(CBrushStroke* stroke, NRECT& rect, const CDidudBrushUpdateInfo& info, int from, int to);
    // Update(from, to) in shape mode: spacing starts afresh at every point.
    bool UpdateShape(CBrushStroke* stroke, NRECT& rect, const CDidudBrushUpdateInfo& info, int from, int to);

    // ---- Shared operations of the stamp drawers ----
    static void MwMh(int w, int h, double scale, double angle, int* outW, int* outH);
    static void GetXY(const CStroke* stroke, int index, double t, double* x1, double* y1, double* x2, double* y2);
    static void ApplyRotParam(const CBrushInfo* info, int i, int j, double* angle);
    static void ApplyRotParam2(const CBrushInfo* info, int i, int j, int k, double* angle);
    struct TPoint {
        double x;
        double y;
    };
    static TBpp32 PixelGetAverage(const CImageTile32* image, const std::vector<TPoint>& points);
    static TBpp8 PixelGetAverage(const CImageTile8* image, const std::vector<TPoint>& points);
    static void SetAveragePos(std::vector<TPoint>& points, double x, double y, double size);

    // Called with every stamp the loop offers the drawers (its record and segment parameter), before they
    // run; for tests and the developer bench. Empty: nothing is called.
    void SetStampObserver(std::function<void(const CDidudBrushParam&, double t)> observer) {
        observer_ = std::move(observer);
    }

    // The last stamp centre and the previous call's rectangle (tests and the later drawers read them).
    double LastX() const { return lastX_; }
    double LastY() const { return lastY_; }
    const NRECT& LastRect() const { return lastRect_; }
    bool FirstStamp() const { return firstStamp_; }
    // The coverage the compositing last showed in this stroke, and its row floors; for tests.
    const CShownCoverage& ShownForTesting() const { return shown_; }

private:
    void UpdateInit(CBrushStroke* stroke, const CDidudBrushUpdateInfo& info);
    // One stamp through the drawer of the current type.
    void DrawStampOf(CDidudBrushParam& param, int index, double dist, double t, bool& drawn);

    // Round tips and dots.
    void DrawPen(CDidudBrushParam& param, double dist, bool& drawn);
    void DrawErase(CDidudBrushParam& param, double dist, bool& drawn);
    void DrawEdge(CDidudBrushParam& param, double dist, bool& drawn);
    void DrawAir(CDidudBrushParam& param, double dist, bool& drawn);
    void DrawPattern(CDidudBrushParam& param, double dist, bool& drawn);
    void DrawBlur(CDidudBrushParam& param, double dist, bool& drawn);
    void DrawDot(CDidudBrushParam& param, int index, bool& drawn);

    // Image tips, watercolour, finger and clone stamp.
    void DrawBitmap(CDidudBrushParam& param, int index, double dist, double t, bool& drawn);
    void DrawScatter(CDidudBrushParam& param, int index, double dist, double t, bool& drawn);
    void DrawBitmapWC(CDidudBrushParam& param, int index, double dist, double t, bool& drawn);
    void DrawScatterWC(CDidudBrushParam& param, int index, double dist, double t, bool& drawn);
    void DrawWC(CDidudBrushParam& param, double dist, bool& drawn);
    void DrawFinger(CDidudBrushParam& param, double dist, bool& drawn);
    void DrawStamp(CDidudBrushParam& param, double dist, bool& drawn);
    // The canvas pick-up of the watercolour brushes: four samples under the stamp mixed into the record's
    // running paint colour.
    void PickUpWC(CBrushInfo* brush, double x, double y, double r, double mix, double load) const;
    // One tip through the tip pipeline: reduced, turned by angle, coloured and composed into the layer
    // with its centre at (x, y).
    struct TTipRequest {
        CStrokeMaterial* tip = nullptr;
        double relative = 1.0;    // the tip's size relative to the largest of its set
        double diameter = 0.0;
        bool foreColor = false;   // the density painted in the paint colour instead of the tip's colours
        int colorJitter = 0;      // 0..100
        int hueJitter = 0;        // 0..100
        bool wc = false;          // watercolour: the density in the running paint colour, no jitter
        bool wcColourWork = false;  // watercolour scatter on 32-bit layers: through a colour work image
    };
    void DrawTip(CDidudBrushParam& param, const TTipRequest& request, double angle, double x, double y);
    // The stroke direction at the stamp and the turn of a tip from three rotation parameters.
    double Direction(const CDidudBrushParam& param, int index, double t) const;
    static double TipAngle(const CBrushInfo* brush, int along, int angle, int random, double direction);
    // Script brushes: the host runs the script's main for the stamp.
    void DrawProgram(CDidudBrushParam& param, int index, double dist, double t, bool& drawn);
    // The coverage disc of the pen, eraser, edge and pattern drawers into an 8-bit stroke buffer (canvas
    // coordinates), fast or anti-aliased as the request allows.
    void FillCoverage(CImageTile8* buffer, const CImageTile8* mask, const CDidudBrushParam& param, double r,
                      bool fade, bool maximum, bool allowFast);

    // Compositing of the touched rectangle.
    // The stroke over the before-copy for colour and density layers (one body for both depths).
    template <class P>
    void UpdateBlt(const TStrokeTarget<P>& target, const CBrushInfo* info, const CDidudBrushUpdateInfo& updateInfo,
                   const NRECT& rect);
    void UpdateBlt1(const CBrushInfo* info, const CDidudBrushUpdateInfo& updateInfo, const NRECT& rect);
    void BltParam(const CBrushInfo* info, double radius, double* blur, int* margin, bool* paint, bool* erase) const;
    bool UseDirty(bool paint, bool erase) const;
    template <class Tiled>
    void Blur(Tiled* layer, Tiled* before, Tiled* work, const NRECT& rect, double blur, int margin);
    void Blend(const NRECT& rect, CImageTile32* layer, const CImageTile32* blurred, const CImageTile32* before,
               const CImageTile8* coverage) const;
    void Blend(const NRECT& rect, CImageTile8* layer, const CImageTile8* blurred, const CImageTile8* before,
               const CImageTile8* coverage) const;
    void BltStamp(CImageTile32* layer, const CImageTile32* before, const NRECT& rect, const CImageTile8* coverage,
                  int sourceX, int sourceY, int offsetX, int offsetY) const;
    // Where the pattern comes from: the brush's first tip, or the stamp tool's images.
    bool PatternFromTip() const;
    void PatternBlt32(const CBrushInfo* info, const CDidudBrushUpdateInfo& updateInfo, const NRECT& rect);
    void PatternBlt8(const CBrushInfo* info, const NRECT& rect);
    void PatternBlt1(const CBrushInfo* info, const NRECT& rect);

    TBrushType type_ = kBrushTypeNone;
    int bpp_ = 0;
    bool shapeMode_ = false;

    // The images of the bound depth (bpp_); the others stay unbound.
    TStrokeTarget32 t32_;
    TStrokeTarget8 t8_;
    TStrokeTarget1 t1_;

    bool protectAlpha_ = false;
    int maskOffsetX_ = 0;
    int maskOffsetY_ = 0;
    uint64_t seed_ = 0;
    bool eraseMode_ = false;
    CImage32* texture32_ = nullptr;
    CImage8* texture8_ = nullptr;
    CImage1* texture1_ = nullptr;
    TPatternSource patternSource_ = TPatternSource::kTip;
    const CStrokeMaterialMulti* tips_ = nullptr;
    double lastX_ = 0.0;
    double lastY_ = 0.0;
    NRECT lastRect_;
    int lastTo_ = 0;
    bool firstStamp_ = true;

    int scriptMode_ = 0;
    bool drawingPreview_ = false;
    CDirtyRect scriptDirty_;
    // The coverage each layer pixel was last rebuilt with during this stroke (single-buffer brushes), so a
    // call rebuilds only where the coverage changed; emptied when a stroke starts.
    CShownCoverage shown_;
    CShownCoverage* Shown(const CImageTile8* source);
    // The largest value the stamps of this call can have raised the coverage to, for the compositing
    // (256: not known, as outside a call of Update).
    int rise_ = 256;
    // The last large disc of the pen or the hard eraser in this call, drawn by the compositing together
    // with its rebuild (deferDisc_: this call's discs may wait for it).
    bool deferDisc_ = false;
    bool discPending_ = false;
    // Something besides the waiting disc was drawn into a stroke buffer in this call.
    bool bufferDrawn_ = false;
    CImageTile8* discBuffer_ = nullptr;
    TStrokeDisc disc_;
    // Draws the waiting disc, if any, into its buffer.
    void FlushDisc();
    // Takes the waiting disc for a rebuild from buffer: true when there is one for it.
    bool TakeDisc(const CImageTile8* buffer);
    // The rebuilt pixel of each coverage value over a uniform copy, kept from call to call.
    TCoverageTable<TBpp32> table32_;
    TCoverageTable<TBpp8> table8_;
    std::function<void(const CDidudBrushParam&, double)> observer_;
    std::vector<NRECT> pieces_;  // scratch of the blur's new parts
    // Scratch of the tip brushes and the finger; kept per engine so two engines never share them.
    CImage8 tipWork8_;
    CImage32 tipWork32_;
    CImage32 fingerSource32_;
    CImage8 fingerSource8_;
    // Grows whenever a new stroke starts over an earlier one, so the script host tells strokes apart.
    uint64_t strokeSerial_ = 0;
    std::shared_ptr<CBrushScriptHost> scriptHost_;
    friend class CBrushScriptHost;
};

}  // namespace vuvo
