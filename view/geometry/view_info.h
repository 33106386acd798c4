// CDidudViewInfo: the geometry of one document view: zoom, view offset, rotation and mirror. It steps the
// zoom along the application's zoom table, says which mipmap level a zoom needs, and maps points between the
// window and the image while the view is neither turned nor mirrored (the view object adds the turned maps).
//
// The offset (viewX, viewY) is where the canvas centre lies relative to the window centre, in window pixels,
// in the view's own frame before rotation and mirror.
#pragma once

namespace vuvo {

class CDidudView;

// The mipmap level a zoom needs: the level's size relative to the image (2^-level), the scale still to
// apply to it (zoom / scale), and the level (0 full size, 1..6 reduced, -1 none fits).
struct TMipInfo {
    double scale = 1.0;
    double rest = 1.0;
    int level = 0;
};

// How a redraw splits the zoom: the scale the canvas piece is rendered at and the scale still applied when
// it is turned into the window.
struct TCzMz {
    double cz = 1.0;
    double mz = 1.0;
};

// The render and remaining scales for a zoom and its mip choice: above 1 the smallest power of two from 2
// to 64 not below the zoom (128 above 64); otherwise the mip scale and rest.
TCzMz DisplayScaleSplit(double mipScale, double mipRest, double zoom);

class CDidudViewInfo {
public:
    explicit CDidudViewInfo(CDidudView* owner);

    // The geometry of source; the owner stays.
    void Copy(const CDidudViewInfo* source);

    // Clamped to the first and last entries of the zoom table; not snapped to an entry.
    void SetZoom(double z);
    // One step along the table: from between two entries to the neighbouring one.
    void ZoomIn();
    void ZoomOut();
    // The largest entry not above z, its index and whether it equals z; with z below every entry, the
    // first entry (index 0, not exact).
    double ZoomNearest(double z, int* index, bool* exact) const;
    // The entry at the index, held to the table's ends.
    double ZoomConstant(int index) const;

    TMipInfo MipInfo() const;

    // Unturned maps between window and image points.
    void ClientToImage(double x, double y, double* ix, double* iy) const;
    void ImageToClient(double ix, double iy, double* x, double* y) const;
    // Image point to zoomed canvas point, a negative offset added on its axis.
    void ImageToCanvas(double ix, double iy, double* cx, double* cy) const;
    void ImageToCanvas(double ofsX, double ofsY, double ix, double iy, double* cx, double* cy) const;

    void AddView(double dx, double dy) {
        viewX += dx;
        viewY += dy;
    }
    void SetView(double x, double y) {
        viewX = x;
        viewY = y;
    }
    // Below 100 % the offset is truncated to whole pixels, so reduced levels land on whole pixels.
    void AlignView();
    // A drag of the pointer by (dx, dy) window pixels, turned into the view's frame.
    void AddViewOnWindow(double dx, double dy);

    // Stores the angle in [0, 2 pi) for inputs in (-2 pi, 4 pi): one correction each way.
    void SetRot(double r);
    bool UseRM() const { return rot != 0.0 || mirrorX != 1.0 || mirrorY != 1.0; }
    bool UseMirror() const { return mirrorX != 1.0; }

    CDidudView* view;
    double zoom = 1.0;
    double viewX = 0.0;
    double viewY = 0.0;
    double rot = 0.0;
    double mirrorX = 1.0;
    double mirrorY = 1.0;

private:
    // The scan shared by the two steps: the index of the entry equal to the zoom (exact set), else of the
    // last entry below it (0 when none).
    int Scan(bool* exact) const;
};

}  // namespace vuvo
