// CDidudSystem: the application-wide settings the engine and the view read: zoom steps, the origin and
// resolution of the last clipboard copy, the quick-mask and selection colours, the grid, frame margins,
// the view rotation step, the layer thumbnail size, the dither tables and the view flags. The main window
// owns the one instance and every document keeps a pointer to it; most fields persist in the "MainWindow"
// section of the settings file under the field's key.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pixel/pixel.h"
#include "engine/snap/align.h"
#include "tiles/screen/dither.h"

namespace vuvo {

class CConfigFile;

inline constexpr const char* kSystemConfigFolder = "MainWindow";
// Steps of the standard and of the fine zoom table.
inline constexpr int kZoomSteps = 25;
// Side in pixels of the square layer thumbnails until the settings say otherwise.
inline constexpr int32_t kDefaultLayerThumb = 36;
inline constexpr int kZoomStepsFine = 73;
inline constexpr int kSystemConfigGroups = 3;

class CDidudSystem {
public:
    CDidudSystem();

    // The 25 standard steps, 1/64 .. 64.
    void SetZoomConstant();
    // 73 steps: each standard step a, then a + 0.2 (b - a) and a + 0.5 (b - a) toward the next one b; 64 last.
    void SetZoomConstant2();

    // 0 stores 600.
    void SetCopyDpi(int dpi) { copyDpi = dpi == 0 ? 600 : dpi; }
    // The last copy's position when document is the one it came from, else the origin.
    void GetCopyPos(int* x, int* y, const void* document) const;
    // The same by the document's serial number (CDidudCore::Serial), which no later document reuses.
    void GetCopyPosBySerial(int* x, int* y, uint64_t documentSerial) const;

    int32_t LayerThumb() const { return layerThumb; }
    void SetLayerThumb(int32_t n) { layerThumb = n; }

    // The background of custom-drawn panels: the desktop's panel colour, opaque.
    TBpp32 BGColor() const;

    // The persisted fields, under the keys of the "MainWindow" section. A key that is missing or holds a
    // value of another kind keeps the field's default: FitZoom true, GridShow false, DragZoomType 1 and
    // RightSpoit false are set before their keys, the others keep their current value. Grid spacings are
    // clamped (pixels 5..1000, centimetres 0.1..100), the two alphas keep their low byte, the colours are
    // made opaque. Every load also scales the layer thumbnail side by the interface magnification.
    void LoadConfig(const CConfigFile& file);
    // All the keys; or one of the kSystemConfigGroups groups, for a caller that writes its own keys between
    // them (0: grid, views and selection colours; 1: frame margins; 2: view rotation, zoom, right button).
    void SaveConfig(CConfigFile& file) const;
    void SaveConfig(CConfigFile& file, int group) const;
    // Pixel spacing (unit pixels) and centimetre spacing (unit centimetres), clamped.
    void SetGridPixels(int x, int y);
    void SetGridCm(double x, double y);

    int32_t copyX = 0;
    int32_t copyY = 0;
    int32_t copyDpi = 600;
    const void* copySource = nullptr;  // compared only, never used to reach the document
    uint64_t copySerial = 0;           // serial number of the document copied from; 0 none
    bool multiThread = false;
    bool antsShown = true;
    bool fitZoom = false;
    bool layerPreview = false;
    bool selectPen = false;
    int32_t selectPenErase = 0;
    TBpp32 quickMaskColor = Bpp32(0xFFFF0000);
    uint8_t quickMaskAlpha = 96;
    int32_t selectView = 1;  // 1 marching ants, 2 colour overlay, 3 both
    TBpp32 selectColor = Bpp32(0xFF0000FF);
    uint8_t selectColorAlpha = 96;
    bool rulerShow = true;
    int32_t rulerUnit = 0;
    CDidudGrid grid{1, true, 100, 100, 1.0, 1.0};
    int32_t gridZoom = 8;
    bool gridZoomEnabled = true;
    bool brushSizeShow = false;
    bool skipGrid = false;
    bool viewCache = true;
    int32_t viewRotDeg = 30;
    int32_t frameMarginX = 2;
    int32_t frameMarginY = 6;
    int32_t frameMarginUnit = 0;
    int32_t layerThumb = kDefaultLayerThumb;
    bool zoomCenter = false;
    int32_t dragZoomType = 0;
    int32_t dragZoomSense = 0;  // "DragZoomDir": 0 up and down, 1 left and right
    bool rightSpoit = false;
    std::vector<double> zoomTable;
    CDither dither;
};

}  // namespace vuvo
