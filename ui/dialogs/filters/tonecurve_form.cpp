/*
 * Edits tone curves with the mouse and maps a layer's pixels through them. The form itself handles
 * the mouse and the painting; the hidden paint box only marks where the editor lies. Events are
 * converted to editor coordinates and passed to curve_, then Redraw renews the image, and a
 * release also refreshes the canvas preview. Curve 0 is the master and curves 1 to 3 belong to the
 * colour channels, an order that the channel list shares.
 */
#include "ui/dialogs/filters/tonecurve_form.h"

#include "algorithms/tone/tone_table.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/screen.h"
#include "toolkit/statusbar.h"
#include "toolkit/types.h"
#include "ui/main/child_form.h"

namespace vuvo {

TFormFilterTonecurve* FormFilterTonecurve = nullptr;

// Points are tested before the line, so where both match the move cursor wins.
int ToneCurveCursor(const CToneCurveData& curve, int x, int y) {
    int index = 0, segment = 0;
    double position = 0;
    if (curve.OnVertex(x, y, &index)) return crSizeAll;
    if (curve.OnLine(x, y, &segment, &position)) return crCross;
    return crDefault;
}

TFormFilterTonecurve::TFormFilterTonecurve(TComponent* owner) : TFormFilter(owner, u"FormFilterTonecurve") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterTonecurve", u"トーンカーブ", 370, 300});
    BuildControls(*this, {
        {K::PaintBox, u"PaintBoxView", {}, {12, 12, 256, 256}, {}, Into(PaintBoxView), {.flags = rfHidden}},
        {K::Label, u"LabelEdit", {}, {280, 80, 80, 18}, u"編集チャンネル", Into(LabelEdit)},
        {K::ComboBox, u"ComboBoxCh", {}, {280, 100, 80, 22}, {}, Into(ComboBoxCh),
         {.style = csDropDownList, .items = u"RGB\nR\nG\nB", .itemIndex = 0}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    BuildButtons(280, 12);
    BitBtnCancel->SetBounds(280, 44, 75, 25);
    curveImage_.Resize(256, 256);
    // Editor y grows upward: with the box's top at 12, a mouse y of 12 becomes 255 and 267 becomes
    // 0. The left button is passed on as 1 and any other as 2.
    OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        curve_.OnMouseDown(ToneCurveX(x, PaintBoxView->Left()), ToneCurveY(y, PaintBoxView->Top()),
                           button == mbLeft ? 1 : 2);
        Redraw();
    };
    OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        const int cx = ToneCurveX(x, PaintBoxView->Left()), cy = ToneCurveY(y, PaintBoxView->Top());
        curve_.OnMouseMove(cx, cy, 1);
        Redraw();
        // The cursor is chosen after the move has been handled, so it fits the curve as it now
        // stands.
        SetCursor(ToneCurveCursor(curve_.Active(), cx, cy));
        // While the master is being dragged the channel curves follow it at once, not just on
        // release.
        if (shift.Contains(ssLeft) && curve_.channel == 0) CopyMaster();
        if (!StatusBar->SimpleText().empty()) StatusBar->SetSimpleText(u"");
    };
    OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        curve_.OnMouseUp(ToneCurveX(x, PaintBoxView->Left()), ToneCurveY(y, PaintBoxView->Top()),
                         button == mbLeft ? 1 : 2);
        // The copy must come before UpdateChild: a colour layer is filtered through curves 1 to 3,
        // so a preview made first would miss the last change to the master.
        if (curve_.channel == 0) CopyMaster();
        Redraw();
        UpdateChild();
    };
    ComboBoxCh->OnSelect = [this](TObject*) {
        // The list index serves directly as the curve index, so the items must stay in the order
        // RGB, R, G, B.
        curve_.channel = ComboBoxCh->ItemIndex();
        Redraw();
    };
    OnPaint = [this](TObject*) {
        // The background fill has to come first, as the curve image is drawn on the same surface
        // and would be erased by a later fill.
        Surface().Fill(FaceColourPixel());
        curve_.Draw(&curveImage_);
        Surface().Blt(PaintBoxView->Left(), PaintBoxView->Top(), &curveImage_);
    };
    OnResize = [this](TObject*) { Redraw(); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
    curve_.Init();
}

TFormFilterTonecurve::~TFormFilterTonecurve() = default;

// Overwrites whatever was edited in the single channels; the master is not combined with them.
void TFormFilterTonecurve::CopyMaster() {
    for (int i = 1; i < 4; ++i) curve_.curves[i].Copy(&curve_.curves[0]);
}

void TFormFilterTonecurve::Redraw() {
    curve_.Draw(&curveImage_);
    Invalidate();
}

void TFormFilterTonecurve::ResetOnOpen(TMDIChild& child, int) {
    curve_.Init();
    // The edited channel and the list are reset together so that they agree. With the list
    // disabled for other layers, editing stays on the master, the one curve that RunFilter uses
    // for 8-bit.
    curve_.channel = 0;
    ComboBoxCh->SetItemIndex(0);
    const CDidudLayer* layer = child.Engine()->ActiveLayer();
    const bool colour = layer && layer->type == kLayer32;
    ComboBoxCh->SetEnabled(colour);
    LabelEdit->SetEnabled(colour);
    Redraw();
}

void TFormFilterTonecurve::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    if (target.image32) {
        // The master is not read here; its effect arrives through the copies in curves 1 to 3.
        FilterCurve(&info, target.image32, curve_.curves[1].Curve().data(), curve_.curves[2].Curve().data(),
                    curve_.curves[3].Curve().data());
    }
    if (target.image8) FilterCurve(&info, target.image8, curve_.curves[0].Curve().data());
}

}  // namespace vuvo
