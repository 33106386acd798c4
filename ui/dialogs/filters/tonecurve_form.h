// TFormFilterTonecurve: tone curves of a 32-bit colour or 8-bit layer, edited in a 256 x 256 editor drawn
// on the dialog's surface: a master curve and one per colour channel. On a colour layer the master acts
// only through its copies (editing it overwrites the three channel curves); an 8-bit layer takes the
// master alone. Every opening starts from the identity; each release previews on the canvas.
#pragma once

#include "core/image/image32.h"
#include "ui/dialogs/filters/filter_form.h"
#include "ui/panels/tone_curve.h"

namespace vuvo {

class TComboBox;
class TLabel;
class TPaintBox;
class TStatusBar;

// Editor coordinates of a point of the dialog: x from the editor's left, y up from its bottom row.
inline int ToneCurveX(int x, int left) { return x - left; }
inline int ToneCurveY(int y, int top) { return top - y + 255; }
// The cursor over the editor: the move cursor on a point of the edited curve, the cross on the curve.
int ToneCurveCursor(const CToneCurveData& curve, int x, int y);

class TFormFilterTonecurve : public TFormFilter {
public:
    explicit TFormFilterTonecurve(TComponent* owner);
    ~TFormFilterTonecurve() override;

    void UpdateChild() { PreviewCanvas(); }
    CToneCurve& Curves() { return curve_; }
    const CImage32& CurveImage() const { return curveImage_; }

    TPaintBox* PaintBoxView = nullptr;
    TLabel* LabelEdit = nullptr;
    TComboBox* ComboBoxCh = nullptr;
    TStatusBar* StatusBar = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int argument) override;
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    void CopyMaster();
    void Redraw();
    CToneCurve curve_;
    CImage32 curveImage_;
};

extern TFormFilterTonecurve* FormFilterTonecurve;

}  // namespace vuvo
