// The two dialogs that ask for a new document size. TFormCanvasSize: a canvas size without scaling, with a
// 3 x 3 anchor picker and a thumbnail on which the new canvas shows as a red frame. TFormCanvasReso: a size
// to scale to, with the resolution (the whole document, or the active layer with the resolution shown but
// disabled). Both hold the size in a CUnitSizeManager; neither changes the document: the caller reads the
// pixel size after OK, rounds and bounds it.
#pragma once

#include <optional>
#include <string>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "toolkit/form.h"
#include "toolkit/unit_size_manager.h"
#include "ui/main/document/document_dialogs.h"

namespace vuvo {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;

inline constexpr int kCanvasAnchorBox = 60;     // the anchor picker's side
inline constexpr int kCanvasPreviewWidth = 125;  // the preview area
inline constexpr int kCanvasPreviewHeight = 137;
inline constexpr int kCanvasDefaultDpi = 600;

// The anchor cell under (x, y) of the picker; clicks outside the picker keep the nearest row and column.
int CanvasAnchorAt(int x, int y, int boxSide = kCanvasAnchorBox);
// The anchor's square outline in the picker: x, y its top-left corner, w = h the side (at least 1); the
// outline runs from x to x + w inclusive.
NRECT CanvasAnchorSquare(int anchor, int boxSide = kCanvasAnchorBox);

// The thumbnail in the preview area and its scales per axis.
struct TCanvasThumbnail {
    NRECT rect;  // centred in the preview area
    double scaleX = 1.0;
    double scaleY = 1.0;
};
TCanvasThumbnail CanvasThumbnailPlace(int canvasWidth, int canvasHeight);
// The red frame of the new canvas over the thumbnail: offset (dx, dy) is where the old canvas's origin goes
// inside the new one, negated (CDidudEngine::TrimOffset). The outline runs from x to x + w inclusive.
NRECT CanvasNewFrame(const TCanvasThumbnail& thumbnail, int dx, int dy, double newWidth, double newHeight);

// The other side kept at the reference's aspect; the reference itself when it is empty.
double CanvasAspectSide(double referenceThis, double referenceOther, double pixelsOther);
// The resolution edit's value: a whole number of at least 1, 600 otherwise.
int CanvasResoDpi(const std::u16string& text);

class TFormCanvasSize : public TForm, public ICanvasSizeDialog {
public:
    explicit TFormCanvasSize(TComponent* owner);
    ~TFormCanvasSize() override;

    // The size in pixels of the request, the anchor and the aspect box as left the time before.
    bool Ask(const TCanvasRequest& request, TResizeChoice* choice) override;

    int Anchor() const { return anchor_; }

    TLabel* LabelWidth = nullptr;
    TLabel* LabelHeight = nullptr;
    TEdit* EditWidth = nullptr;
    TEdit* EditHeight = nullptr;
    TComboBox* ComboBoxX = nullptr;
    TComboBox* ComboBoxY = nullptr;
    TCheckBox* CheckBoxAspect = nullptr;
    TLabel* LabelDatums = nullptr;
    TPaintBox* PaintBox = nullptr;
    TPaintBox* PaintBox2 = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;

private:
    void Initialize();
    void UpdateView();
    void PaintBoxMouseDown(int x, int y);
    void EditWidthKeyUp();
    void EditHeightKeyUp();

    CUnitSizeManager size_;
    CDidudEngine* engine_ = nullptr;
    int canvasWidth_ = 1;
    int canvasHeight_ = 1;
    int dpi_ = kCanvasDefaultDpi;
    int anchor_ = 4;
    CImage32 thumbnail_;
    TCanvasThumbnail place_;
};

class TFormCanvasReso : public TForm, public ICanvasResoDialog {
public:
    explicit TFormCanvasReso(TComponent* owner);
    ~TFormCanvasReso() override;

    // Caption, size and resolution from the request; the request's size is the aspect's reference and 100 %.
    bool Ask(const TCanvasRequest& request, TResampleChoice* choice) override;

    int Dpi() const;

    TLabel* LabelWidth = nullptr;
    TLabel* LabelHeight = nullptr;
    TEdit* EditWidth = nullptr;
    TEdit* EditHeight = nullptr;
    TComboBox* ComboBoxX = nullptr;
    TComboBox* ComboBoxY = nullptr;
    TLabel* LabelReso = nullptr;
    TEdit* EditDpi = nullptr;
    TLabel* LabelDpi = nullptr;
    TCheckBox* CheckBoxAspect = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;

private:
    void EditWidthKeyUp();
    void EditHeightKeyUp();
    void SelectUnit(bool fromX);
    void EditDpiKeyUp();

    CUnitSizeManager size_;
    bool busy_ = false;
    double referenceWidth_ = 1.0;
    double referenceHeight_ = 1.0;
};

extern TFormCanvasSize* FormCanvasSize;
extern TFormCanvasReso* FormCanvasReso;

}  // namespace vuvo
