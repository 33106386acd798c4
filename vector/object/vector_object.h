// CDidudVector: one object of a vector layer (shape, panel frame, stroke, line, image, text, comic template
// or 3D scene). It owns everything it holds except its document core. Objects are changed on the
// user-interface thread only; compositor workers read them while drawing, each with a cache of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/geometry/rect.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "engine/services/vector_services.h"
#include "threed/object3d.h"
#include "threed/scene.h"
#include "tiles/mipmap/mipmap_tile.h"
#include "tiles/mipmap/mipmap_tile2.h"
#include "tiles/tile/image_tile.h"
#include "vector/object/vector_limits.h"
#include "vector/object/vector_prop.h"
#include "vector/render/render_request.h"
#include "vector/text/text_balloon.h"

namespace vuvo {

class CDidudAlign;
class CDidudCore;
struct CDidudGrid;

class CDidudVector : public CVectorObject {
public:
    CDidudVector();
    ~CDidudVector() override;
    CDidudVector(const CDidudVector&) = delete;
    CDidudVector& operator=(const CDidudVector&) = delete;

    // ---- Model ----
    void SetParent(CDidudCore* parent) override { core = parent; }
    void Copy(const CDidudVector* source, CDidudCore* parent);

    // Setters give the object its kind and geometry; other fields stay. Point lists and images larger than
    // the limits of vector_limits.h are refused (false, the object unchanged).
    void SetRect(double x, double y, double w, double h);
    void SetEllipse(double x, double y, double w, double h);
    void SetFrameRect(double x, double y, double w, double h, double width);
    bool SetPolygon(const CPointList& points, bool round, double roundRate);
    bool SetLine(const CPointList& points, bool round, double roundRate, double width);
    bool SetFrame(const CPointList& points, double width);
    bool SetStroke(const std::vector<CStrokePoint>& points, double width, double minWidthRate, bool usePressure);
    bool SetImg32(CImageTile32* source, TVectorType kind);
    bool SetImg8(CImageTile8* source, TVectorType kind);
    bool SetImg1(CImageTile1* source, TVectorType kind);
    bool SetImg32(const CImage32* source, TVectorType kind);
    bool SetImg8(const CImage8* source, TVectorType kind);
    bool SetImg1(const CImage1* source, TVectorType kind);
    void SetImg32Data(const unsigned char* bytes, size_t length, const std::u16string& name);
    void SetText(const std::u16string& text);
    void SetComic(const std::u16string& name);
    void Set3D(const std::u16string& name);
    // A shape fill's new object: geometry through the setters above, then style and name.
    void SetShape(const TVectorShape& shape) override;

    // ---- Geometry (vector_geometry.cpp) ----
    void SetOffset(int x, int y);
    int OfsX() const { return rect.x; }
    int OfsY() const { return rect.y; }
    void MoveOffset(int dx, int dy) override;
    void AddRoting(double angle, double cx, double cy) override;
    void SnapOffset(CDidudAlign* align, CDidudGrid* grid, int dpi);
    void Resample(double sx, double sy, bool keep) override;
    // Turns within a canvas of w x h (the size before the turn); the plain forms use the document's size.
    void RotRight(int w, int h) override;
    void RotLeft(int w, int h) override;
    void Rot180(int w, int h) override;
    void Mirror(int w, int h) override;
    void UpsideDown(int w, int h) override;
    void RotRight();
    void RotLeft();
    void Rot180();
    void Mirror();
    void UpsideDown();
    bool CanMoveCenter() const { return prop.type != kVectorComic; }
    void MoveCenter();
    CVector2<double> RectVertex(int i) const;
    static int RectVertexMax() { return 8; }
    NRECT RectVertexRect() const;
    NRECT RegionRect() const;
    void RegionCenter(double* x, double* y) const override;
    CPointList Anchor2() const;
    // Displayed size of an image object (zooms, dpi quotient and repeats); rect's size for other kinds.
    double DisplayWidth() const;
    double DisplayHeight() const;

    // ---- Images and thumbnails (vector_thumb.cpp) ----
    void OnImageUpdate();
    int ThumbBpp() const;
    void ResizeThumb() override;
    void UpdateThumb() override;
    void UpdateThumb(CImage32* image, CImage8* image8);

    // ---- Drawing (vector_edge_cache.cpp, vector_paint.cpp) ----
    bool UpdateEdgeCache(CDidudVectorCache& target, int width, int height, const CRenderVectorInfo* info) const;
    bool RenderObjectMT(CImage32* image, const CRenderVectorInfo* info, CDidudVectorCache& target,
                        int thread) const;
    // The pair on the object's own cache, on the calling thread (thread index -1).
    bool RenderObject(CImage32* image, const CRenderVectorInfo* info);
    // The pair for a compositor worker: a cache of the call's own, the worker's row caches.
    bool RenderObjectWorker(CImage32* image, const CRenderVectorInfo* info, int thread) const;
    // False only when the object surely paints nothing into a target of width x height under the request
    // (a worker then skips it); true whenever its extent is not known exactly.
    bool MayTouch(const CRenderVectorInfo* info, int width, int height) const;
    int64_t RenderTime() const { return renderTime.load(std::memory_order_relaxed); }

    // ---- What the engine asks ----
    int32_t Kind() const override { return prop.type; }
    bool Visible() const override { return prop.visible; }
    TBpp32 Color() const override { return prop.color; }
    std::u16string FontName() const override;
    bool CutMark() const override { return prop.cutState; }
    void SetCutMark(bool cut) override { prop.cutState = cut; }
    bool Movable() const override { return prop.Movable(); }
    bool Rotable() const override { return prop.Rotable(); }
    void Copy(const CVectorObject& source, CDidudCore* parent) override;
    // The style record, copied whole (the undo of a property change).
    std::unique_ptr<CVectorProp> CopyProp() const override;
    bool SetProp(const CVectorProp& prop) override;
    int64_t Size() const override;
    void UpdateText() override;
    double RotationSum() const override { return rotAccum; }
    void SetRotationSum(double angle) override { rotAccum = angle; }
    void Render(CImage32* target, const TVectorRenderRequest& request) const override;
    void RenderSlot(CImage32* target, const TVectorRenderRequest& request, int thread) const override;

    CDidudCore* core = nullptr;
    TDidudVectorProp prop;
    int32_t bpp = 0;
    CImageTile32 img32;
    CImageTile8 img8;
    CImageTile1 img1;
    CMipmapTile32 mip32;
    CMipmapTile8 mip8;
    CMipmapTile2 mip1;
    std::vector<unsigned char> srcData;
    std::u16string srcName;
    CTextBalloon balloon;
    std::unique_ptr<CObjects3DList> objects3d;
    CScene3D scene;
    NRECT sceneRect;
    double sceneX = 0.0;
    double sceneY = 0.0;
    double sceneOffsetX = 0.0;
    double sceneOffsetY = 0.0;
    NRECT rect;
    CPointList vertices;
    std::vector<CStrokePoint> strokePoints;
    CImage32 thumb;
    CImage8 thumb8;
    CDidudVectorCache cache;
    double rot = 0.0;
    double rotAccum = 0.0;

private:
    bool PaintScene(CImage32* image, const CRenderVectorInfo* info);
    void PaintImage(CImage32* image, const CRenderVectorInfo* info, CDidudVectorCache& target, int thread) const;
    void PaintFrame(CImage32* image, const CRenderVectorInfo* info, CDidudVectorCache& target) const;
    void PaintComic(CImage32* image, const CRenderVectorInfo* info) const;
    void CopyImageFrom(const CDidudVector& source);
    void TransformCanvas(int op, double W, double H);

    // Single-threaded renders rebuild `cache`; the lock keeps a reader of it (anchors) from seeing a
    // rebuild half done.
    mutable std::mutex cacheMutex_;
    mutable std::atomic<int64_t> renderTime{0};
};

// Renders the balloon into the text object's image and makes it an image of text.
void UpdateText(CDidudVector* object, CTextBalloon& balloon);

// Thick axis-parallel lines: two or three 1-pixel lines side by side.
void DrawLineX2(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity);
void DrawLineX3(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity);
void DrawLineY2(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity);
void DrawLineY3(CImage32* image, int x0, int y0, int x1, int y1, TBpp32 colour, unsigned char opacity);

}  // namespace vuvo
