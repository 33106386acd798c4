// TFormObjectAddPolygon: a star-shaped polygon ("gear") by its diameter, the inner radius in percent of the
// outer and the number of points, with a preview in the foreground colour.
#pragma once

#include <string>

#include "core/image/image32.h"
#include "core/pixel/pixel.h"
#include "toolkit/form.h"
#include "toolkit/unit_size_manager.h"

namespace vuvo {

class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TPaintBox;
class TTabSheet;
class TTrackBar;
class TUpDown;

inline constexpr int kGearPreviewSize = 100;
inline constexpr int kGearMinCorners = 3;
inline constexpr int kGearMaxCorners = 200;

struct TGearRequest {
    std::u16string caption;
    int dpi = 600;
    TBpp32 colour{0xFF000000u};  // the preview's fill
    bool antiAliased = false;
};

struct TGearChoice {
    double radius = 0.0;  // pixels
    double ratio = 0.0;   // inner radius / outer radius
    int corners = 0;
};

// The preview: a 4 x 4 checkerboard, and the gear of radius 45 centred in it unless corners is below 1.
void DrawGearPreview(CImage32& image, double ratio, int corners, TBpp32 colour, bool antiAliased);

class TFormObjectAddPolygon : public TForm {
public:
    explicit TFormObjectAddPolygon(TComponent* owner);
    ~TFormObjectAddPolygon() override;

    // The values on OK; false too when the count of points cannot be read.
    bool Ask(const TGearRequest& request, TGearChoice* choice);
    // radius and ratio are written even when the count cannot be read (false).
    bool GetGear(double* radius, double* ratio, int* corners) const;
    void SetDpi(int dpi);
    void UpdateGearView();
    const CImage32& Preview() const { return preview_; }

    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheetGear = nullptr;
    TLabel* LabelDia = nullptr;
    TEdit* EditR = nullptr;
    TComboBox* ComboBox = nullptr;
    TLabel* LabelRound = nullptr;
    TTrackBar* TrackBar = nullptr;
    TLabel* LabelPer = nullptr;
    TLabel* LabelVertex = nullptr;
    TEdit* EditNum = nullptr;
    TUpDown* UpDown = nullptr;
    TPaintBox* PaintBox = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

private:
    CUnitSizeManager size_;
    CImage32 preview_;
    int dpi_ = 600;
    TBpp32 colour_{0xFF000000u};
    bool antiAliased_ = false;
};

extern TFormObjectAddPolygon* FormObjectAddPolygon;

}  // namespace vuvo
