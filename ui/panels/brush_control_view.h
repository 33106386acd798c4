// CDidudBrushControlView: the panel of the brush control window. It shows the current brush (the brush of
// the current settings' stroke): a 64 x 64 preview of the tip at the document's zoom, sliders for the
// size, the minimum width under pressure and the opacity, and one row per option of the brush type (check
// box, row of cells or bar, by the option's range). Presses and drags write straight into the brush record.
//
// Option labels are stored in Japanese in the record; the panel draws them in the interface language and
// never writes them back, since the record is shared with the brush list and saved from there.
// Metrics are fixed pixels.
#pragma once

#include "core/geometry/rect.h"
#include "core/image/image_view.h"
#include "platform/window_handle.h"
#include "ui/panels/multi_track_bar.h"
#include "ui/panels/single_track_bar.h"

namespace vuvo {

class CBrushInfo;
class CDidudControl;

// The control of an option row.
enum TBrushOptionKind : int { kOptionBar = 0, kOptionCheck = 1, kOptionCells = 2 };

class CDidudBrushControlView {
public:
    CDidudBrushControlView();
    ~CDidudBrushControlView();
    CDidudBrushControlView(const CDidudBrushControlView&) = delete;
    CDidudBrushControlView& operator=(const CDidudBrushControlView&) = delete;

    // The pictures are not owned; the settings neither.
    void Initialize(CImageViewWin32* sizeIcon, CImageViewWin32* minWidthIcon, CImageViewWin32* opacityIcon,
                    CImageViewWin32* unticked, CImageViewWin32* ticked, CDidudControl* settings);
    // Renders the panel for the current brush and copies it to the window at (0, 0).
    void UpdateView(HWND window, double zoom);
    void OnMouseDown(int x, int y, int button);
    void OnMouseMove(int x, int y, int button);
    void OnMouseUp(int x, int y, int button);
    void OnResize(int w, int h) { view.Resize(w, h); }

    static int OptionType(const CBrushInfo* brush, int i);
    static NRECT OptionTrackRect(int i);
    NRECT OptionCheckRect(int i) const;
    // The brush the panel edits; null without settings or stroke brush.
    CBrushInfo* Brush() const;
    // Option i exists (below the record's count) and its governing check box, if any, is ticked.
    static bool OptionUsable(const CBrushInfo* brush, int i);
    // The number of option rows, the record's count kept to 0 .. 10.
    static int OptionCount(const CBrushInfo* brush);

    CImageViewWin32 view;
    CImageViewWin32 preview{64, 64};
    CSingleTrackBar sizeBar;
    CMultiTrackBar minWidthBar;
    CMultiTrackBar opacityBar;
    CImageViewWin32* icons[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    CDidudControl* control = nullptr;
    bool pressed = false;
    int mouseX = -1;
    int mouseY = -1;
    int optionIndex = 0;
    bool optionDragging = false;

private:
    void DrawPreview(const CBrushInfo& brush, double zoom);
    void DrawOption(const CBrushInfo& brush, int i);
};

}  // namespace vuvo
