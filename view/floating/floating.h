// CDidudViewFloating: the pixels lifted off the active layer while the user drags a selected part (move or
// copy) or transforms it (rotate and scale, free four-corner warp, mesh warp). While they float the layer
// holds a hole where they came from (unless copied); the saved copy of the lifted rectangle is the only place
// the original pixels live until RestoreFloating puts them back.
//
// Coordinates: the lifted rectangle, the transform offset, the free corners and the mesh are canvas pixels;
// the source origin is in the layer's own pixels (canvas minus the layer's offset). The selection mask is
// canvas-sized without an offset.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/rect.h"
#include "tiles/geometry/vector2.h"
#include "tiles/mipmap/mipmap_tile.h"
#include "tiles/mipmap/mipmap_tile2.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudView;
class CDidudLayer;
class CDidudSelect;
class CDidudEngine;

// How the floating image is mapped while transformed.
enum TTransformType : int32_t {
    kTransformRotZoom = 0,  // the lifted rectangle scaled, turned and moved
    kTransformFree = 1,     // the quadrilateral of the four free corners
    kTransformMesh = 2,     // the grid of mesh vertices
};

class CDidudViewFloating {
public:
    explicit CDidudViewFloating(CDidudView* owner);
    ~CDidudViewFloating();
    CDidudViewFloating(const CDidudViewFloating&) = delete;
    CDidudViewFloating& operator=(const CDidudViewFloating&) = delete;

    // ---- Lifting and moving ------------------------------------------------------------------------------
    // Lifts the selected pixels of the layer (all its content without a selection); with cut they are
    // removed from it. A transform rectangle is grown by 1 and aligned to even edges.
    void CreateFloating(CDidudLayer* layer, CDidudSelect* select, bool cut, bool forTransform);
    // Puts the saved, unmasked rectangle (or a folder's backups) back into the layer.
    void RestoreFloating(CDidudLayer* layer);
    // Drops the floating data and leaves both modes; the rectangle, flags and transform keep their values.
    void ClearFloatingData();

    void BeginMovePart(bool cut);
    void AddMovePartOfs(double dx, double dy) {
        moveOfsX += dx;
        moveOfsY += dy;
    }
    // The move offset shown and applied: with constrain, the axis of strictly smaller drag is 0.
    double MovePartOfsX(bool constrain) const;
    double MovePartOfsY(bool constrain) const;
    // The rectangle in the layer's pixels that a committed move changes (source and destination for a cut,
    // the destination for a copy), with a 2-pixel margin.
    NRECT RangeMovePart(const CDidudLayer* layer, bool constrain) const;
    // Stamps the floating pixels at the rounded offset (after the layer was restored) and clears. A lifted
    // folder stamps each of its raster layers.
    void EndMovePart();
    void CancelMovePart();
    bool MoveMode() const { return moveFlag; }
    // The layers a committed move changes: the active layer, or for a lifted folder the slots of its range
    // (lowest first), so that the committing operation records all of them.
    std::vector<int> MovePartLayers() const;

    // ---- Transforms ----------------------------------------------------------------------------------------
    void BeginTransform();
    void BeginTransformFree();
    void BeginTransformMesh();
    void EndTransform() { ClearFloatingData(); }
    bool TransformMode() const { return transformFlag; }
    bool TypeRotZoom() const { return transformType == kTransformRotZoom; }
    bool TypeFree() const { return transformType == kTransformFree; }
    bool TypeMesh() const { return transformType == kTransformMesh; }
    void SetTransformType(int32_t type) { transformType = type; }
    bool TransformEnabled() const;
    double TransformOfsX() const { return transformOfsX; }
    double TransformOfsY() const { return transformOfsY; }
    double TransformRot() const { return transformRot; }
    double TransformZoomX() const { return transformZoomX; }
    double TransformZoomY() const { return transformZoomY; }
    void SetTransformOfs(double x, double y) {
        transformOfsX = x;
        transformOfsY = y;
    }
    void SetTransformZoom(double x, double y) {
        transformZoomX = x;
        transformZoomY = y;
    }
    // Stored in [0, 2 pi) for inputs in (-2 pi, 4 pi).
    void SetTransformRot(double a);
    bool TransformCenter() const { return centreFlag; }
    void SetTransformCenter(bool v) { centreFlag = v; }

    CVector2<double>& FreeV(int i) { return freeCorner[i & 3]; }
    const CVector2<double>& FreeV(int i) const { return freeCorner[i & 3]; }
    double FreeZoom() const;
    void FreeCenter(double* x, double* y) const;
    void FreeRotate(double cx, double cy, double a);

    // Vertex (i, j), the indices held inside the mesh.
    CVector2<double>& Mesh(int i, int j);
    const CVector2<double>& Mesh(int i, int j) const;
    // Sizes (each side at least 2) and resets the mesh to the grid over the transformed rectangle; type mesh.
    void MeshResize(int w, int h);
    double MeshZoom() const { return 1.0; }
    void MeshMove(double dx, double dy);
    void MeshCenter(double* x, double* y) const;
    void MeshRotate(double cx, double cy, double a);
    void MeshInteger();
    int MeshWidth() const { return meshW; }
    int MeshHeight() const { return meshH; }
    const std::vector<CVector2<double>>& MeshVertices() const { return mesh; }

    void MoveOffset(double dx, double dy);
    void StoreTransformV();
    void StoreTransformM();
    void GetTransformAnchor8(std::vector<CVector2<double>>& out) const;
    void GetTransformAnchor4(std::vector<CVector2<double>>& out) const;

    // ---- Read access -------------------------------------------------------------------------------------
    const NRECT& LiftedRect() const { return rect; }
    bool Cut() const { return cutFlag; }
    int SourceX() const { return srcX; }
    int SourceY() const { return srcY; }
    bool Perspective() const { return perspective; }
    // The type of the layer last lifted (a folder lifts 32-bit pixels); -1 before any lift.
    int32_t LiftedType() const { return liftedType; }
    void SetPerspective(bool v) { perspective = v; }
    // A lifted folder's layers as they were, lowest slot first, each with its id.
    const std::vector<std::unique_ptr<CDidudLayer>>& FolderBackups() const { return backups; }

    // The floating images (only the one of the lifted layer's depth holds pixels; 32-bit for a folder) and
    // their reduced levels 1..7.
    CImageTile32 floating32;
    CImageTile8 floating8;
    CImageTile1 floating1;
    CMipmapTile32 mip32;
    CMipmapTile8 mip8;
    CMipmapTile2 mip1;
    // The unmasked lifted rectangle as it was.
    CImageTile32 saved32;
    CImageTile8 saved8;
    CImageTile1 saved1;
    // The handle points the input dispatcher last stored for hit-testing; never read here.
    std::vector<CVector2<double>> handles;

private:
    CDidudEngine* Engine() const;
    void RebuildMipmaps(int32_t layerType);
    void LiftFolder(CDidudLayer* folder, CDidudSelect* select, bool hasSelect, bool cut);
    void StampFolder(int dx, int dy);

    CDidudView* view;
    bool moveFlag = false;
    bool transformFlag = false;
    int32_t transformType = kTransformRotZoom;
    bool centreFlag = true;
    NRECT rect;
    bool cutFlag = false;
    double transformOfsX = 0.0;
    double transformOfsY = 0.0;
    double transformRot = 0.0;
    double transformZoomX = 1.0;
    double transformZoomY = 1.0;
    bool perspective = true;
    CVector2<double> freeCorner[4] = {};
    std::vector<CVector2<double>> mesh;
    int meshW = 5;
    int meshH = 5;
    std::vector<std::unique_ptr<CDidudLayer>> backups;
    // The kind of what was lifted (a layer type), for the commit; -1 before any lift.
    int32_t liftedType = -1;
    int srcX = 0;
    int srcY = 0;
    double moveOfsX = 0.0;
    double moveOfsY = 0.0;
};

}  // namespace vuvo
