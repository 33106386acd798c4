// CDidudCore: what a document is apart from its layers: canvas size, resolution, name, paper colour, the
// comic guide, the ruler guides, the shared snap rulers and settings, the stroke buffers and working copies
// of the active layer, and the held-key flags. CDidudEngine (engine/document/engine.h) adds the layers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/image/image32.h"
#include "core/pixel/pixel.h"
#include "engine/document/canvas_size.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudAlign;
class CDidudSystem;

inline constexpr int kDefaultDpi = 600;

// A ruler guide: dir 0 a vertical guide at x = pos, 1 a horizontal guide at y = pos (canvas pixels).
struct TDidudGuide {
    int32_t dir = 0;
    double pos = 0.0;
    friend bool operator==(const TDidudGuide&, const TDidudGuide&) = default;
};

class CDidudCore {
public:
    CDidudCore(CDidudAlign* align, CDidudSystem* system);
    ~CDidudCore();
    CDidudCore(const CDidudCore&) = delete;
    CDidudCore& operator=(const CDidudCore&) = delete;

    // The document properties of source: comic guide, edited, name, guides, times, size, resolution and
    // paper; not the pointers, previews, buffers or key flags.
    void Copy(const CDidudCore& source);

    // A number no other document of this process had or will have: the copy record names the document a
    // copy came from by it, since an address may be reused by a document opened after this one closed.
    uint64_t Serial() const { return serial_; }

    int Dpi() const { return dpi; }
    // A value of 0 or less stores 600.
    void SetDpi(int value) { dpi = value > 0 ? value : kDefaultDpi; }

    // Empties the five stroke buffers.
    void ClearBrushTmp();

    // Samples Shift and Ctrl through the platform's key state.
    void UpdateKeyState();
    bool IsShiftKeyDown() const { return shiftDown; }
    bool IsCtrlKeyDown() const { return ctrlDown; }

    CDidudAlign* align;
    CDidudSystem* system;
    bool comicGuideVisible = false;
    bool comicGuide = false;
    bool spread = false;
    double nuritashi = 0.3;
    double innerWidth = 5.0;
    double innerHeight = 5.0;
    double outerWidth = 10.0;
    double outerHeight = 10.0;
    double spineWidth = 0.0;
    bool edited = false;
    std::u16string name = u"Untitled";
    int64_t createTime = 0;
    int64_t revision = 0;
    int32_t width = 10;
    int32_t height = 10;
    int32_t dpi = kDefaultDpi;
    bool checkerBG = true;
    TBpp32 bgColor = Bpp32(0xFFFFFFFF);
    std::unique_ptr<CImage32> preview;
    std::unique_ptr<CImage32> previewSmall;
    double previewScale = 0.25;
    CImageTile8 strokeDensity1;
    CImageTile8 strokeDensity2;
    CImageTile32 strokeWork32;
    CImageTile32 strokeLayer32;
    CImageTile8 strokeLayer8;
    CImageTile32 copy32;
    CImageTile8 copy8;
    CImageTile1 copy1;
    CImageTile8 copySelect;
    std::vector<TDidudGuide> guides;
    bool shiftDown = false;
    bool ctrlDown = false;
    // The compositor's per-thread layer buffers (the document's raster); null for a core alone.
    class CLayerCompositeScratch* compositeScratch = nullptr;

private:
    uint64_t serial_;
};

}  // namespace vuvo
