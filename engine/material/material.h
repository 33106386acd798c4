// Layer materials: pictures pinned on a layer with a position, scale and rotation, and comic panel frames
// (outlined rectangles or polygons). They stay editable objects; their rendering lives in one canvas-sized
// 32-bit image per layer, which the compositor draws above the layer's pixels. Materials are drawn in list
// order, later above earlier. A picture not shown at its own size is texture-mapped from the mipmap level
// its mean scale asks for, so a reduced picture is sampled from a prefiltered level instead of aliasing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/image/image32.h"
#include "core/pixel/pixel.h"
#include "tiles/container/class_array_sel.h"
#include "tiles/geometry/vector2.h"
#include "tiles/mipmap/mipmap_tile.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

inline constexpr int kMaxMaterials = 1024;

enum TMaterialKind : int32_t { kMaterialImage = 0, kMaterialFrameRect = 1, kMaterialFramePoly = 2 };

// The placement properties (document keys "x", "y", "mulx", "muly", "rot", "x0", "y0", "x1", "y1", "fw").
struct CDidudLayerOverlayProp {
    double x = 0.0, y = 0.0;
    double mulx = 1.0, muly = 1.0;
    double rot = 0.0;
    double x0 = 0.0, y0 = 0.0, x1 = 100.0, y1 = 100.0;
    std::vector<CVector2<double>> points;
    TBpp32 color = Bpp32(0xFF000000);
    int32_t fw = 1;
};

// The mipmap level a picture is drawn from at mean scale s, and the level's scale f (0.5^k): level 0 when
// s > 0.5, else the smallest k >= 1 with s > 0.5^(k+1), at most 7.
int MaterialLevel(double s, double* f);

class CDidudLayerOverlayData : public CDidudLayerOverlayProp {
public:
    CDidudLayerOverlayData();
    CDidudLayerOverlayData(const CDidudLayerOverlayData&) = delete;
    CDidudLayerOverlayData& operator=(const CDidudLayerOverlayData&) = delete;

    const CDidudLayerOverlayProp& Prop() const { return *this; }
    void SetProp(const CDidudLayerOverlayProp& p) { static_cast<CDidudLayerOverlayProp&>(*this) = p; }

    // The four corners (frame polygons: four zero points).
    void GetCoordinate(CVector2<double>* p0, CVector2<double>* p1, CVector2<double>* p2, CVector2<double>* p3) const;
    // The eight handles: corners and edge midpoints, clockwise from the top-left (frame polygons: none).
    std::vector<CVector2<double>> GetCoordinate8() const;
    CVector2<double> GetCenterCoordinate() const;
    // The corner (or polygon point) with the greatest y; the earliest on ties.
    CVector2<double> GetBottomCoordinate() const;
    // The scales that would put a corner of the picture at (px, py).
    void GetMul(double px, double py, double* mx, double* my) const;
    void SetImagePos(double px, double py, double mx, double my, double r);
    void SetFrameRectPos(double ax, double ay, double bx, double by, int width);
    void SetFramePolyPos(const std::vector<CVector2<double>>& pts, int width);
    // Moves the material by (dx, dy).
    void Move(double dx, double dy);
    // Scales positions (and a picture's scales) by fx, fy.
    void Scale(double fx, double fy);
    // The picture's pixel shown at a canvas point (nearest sample); 0 outside it and for frames.
    TBpp32 GetPixel(int px, int py) const;
    // Inside the convex outline; a polygon of fewer than 3 points contains nothing.
    bool IsInside(int px, int py) const;
    // Frames: ordered corners, whole pixels (halves away from zero).
    void Align();
    bool IsNormal() const { return mulx == 1.0 && muly == 1.0 && rot == 0.0; }
    // Bytes of the picture and its levels: 65536 per allocated tile.
    int64_t Size() const;
    // The picture becomes a tiled copy with its levels built; false when memory ran out.
    bool SetPicture(const CImage32& picture);
    static int64_t AllocatedTiles(const CImageTile32& img);

    CImageTile32 image;
    CMipmapTile32 mipmap;
    int32_t kind = kMaterialImage;
};

class CDidudLayerOverlay {
public:
    CDidudLayerOverlay();
    ~CDidudLayerOverlay() = default;
    CDidudLayerOverlay(const CDidudLayerOverlay&) = delete;
    CDidudLayerOverlay& operator=(const CDidudLayerOverlay&) = delete;

    // Appends (index -1) or inserts a picture; nothing at 1024 materials. False when nothing was added.
    bool AddImg(int index, const CImage32& picture, const CDidudLayerOverlayProp& prop, bool update);
    bool AddImg(const CImage32& picture, const CDidudLayerOverlayProp& prop, bool update) {
        return AddImg(-1, picture, prop, update);
    }
    bool AddImg(const CImageTile32& picture, const CDidudLayerOverlayProp& prop, bool update);
    bool AddFrame(int index, const CDidudLayerOverlayProp& prop, bool rectangle, bool update);
    bool AddFrame(const CDidudLayerOverlayProp& prop, bool rectangle, bool update) {
        return AddFrame(-1, prop, rectangle, update);
    }
    // Rebuilds this list from other's materials, sized like other, and redraws.
    void Copy(const CDidudLayerOverlay& other);
    // Resizes the rendered image and its levels without redrawing.
    void Resize(int w, int h);
    // Redraws every material in list order and rebuilds the levels.
    void Update();
    void Clear();
    bool Exists() const { return materials.count > 0; }
    bool ExistsFrame() const;
    // The last material containing the point; -1 and false when none.
    bool IsInside(int px, int py, int* index) const;
    // The last picture showing a visible pixel at the point.
    TBpp32 GetPixel(int px, int py, int* index) const;
    bool CanAddMaterial() const { return materials.count < kMaxMaterials; }
    bool CanDeleteMaterial() const { return materials.count > 0; }
    bool CanResetMul() const;
    bool CanResetRot() const;
    // Moves every material by (dx, dy) and gives the rendered image the size w x h, then redraws.
    void Trim(int dx, int dy, int w, int h);
    // Scales every material and the rendered image (sides rounded, kept within the canvas limits), then
    // redraws.
    void Resolution(double fx, double fy);
    // Every picture turned grey (for a layer becoming 1-bit or 8-bit); the caller redraws.
    void Convert1bpp() { ConvertGrey(); }
    void Convert8bpp() { ConvertGrey(); }
    // Fast redraw while a material is dragged: the pictures only, nearest sampling, into the level the
    // zoom shows, and the next level from it. Update() restores the full rendering.
    void UpdateMoving(double zoom);
    int64_t Size() const;

    CImageTile32 image;
    CMipmapTile32 mipmap;
    class_array_sel<CDidudLayerOverlayData, kMaxMaterials> materials;

private:
    void ConvertGrey();
    CDidudLayerOverlayData* AddAt(int index);
    void DrawImage(const CDidudLayerOverlayData& m);
    void DrawFrame(const CDidudLayerOverlayData& m);
};

}  // namespace vuvo
