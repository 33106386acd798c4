// The effect-line dialogs of the Filter > Draw menu: TFormFilterConcent (radial lines converging on a
// centre dragged in a thumbnail) and TFormFilterUni (sea-urchin lines about the same preset centre). Both
// preview on the canvas through the view's filter work copy, fast while a slider moves and at full quality
// after more than 800 ms of quiet, keep one seed for preview and commit until "Init Random", and commit the
// lines in the foreground colour into a 1-, 8- or 32-bit layer with one undo step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/image/image32.h"
#include "toolkit/form.h"
#include "toolkit/hook_message.h"
#include "ui/dialogs/effects/effect_line_rules.h"
#include "ui/main/window_interfaces.h"

namespace vuvo {

class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TTimer;
class TTrackBar;
class TUpDown;
class TMDIChild;
class CDidudViewFilter;

// What one rasterisation draws into: one target with its value, and the record's framing.
struct TEffectDraw {
    CImageTile32* target32 = nullptr;
    CImageTile8* target8 = nullptr;
    CImageTile1* target1 = nullptr;
    TBpp32 color32{0};
    TBpp8 color8{0};
    TBpp1 color1{0};
    NRECT clip;
    CImageTile8* mask = nullptr;
    int offsetX = 0, offsetY = 0;
    TProgressCallback callback = nullptr;
    bool quick = false;
    double scale = 1.0;
    NRECT* rect = nullptr;
};

class TFormEffectLines : public TForm, public IFilterDialog {
public:
    ~TFormEffectLines() override;

    // Runs the dialog on the active document; nothing without one.
    void Execute(int argument) override;
    // The lines into the active layer, one undo step.
    void Filter();
    // The canvas preview, fast or at full quality.
    void UpdateChild(bool fast);
    void UpdateLabel();
    TEffectLinePositions Positions() const;
    void InitState();
    bool StateChanged() const;
    // The settle timer's tick.
    void TimerTick();
    virtual void Reset();

    uint32_t Seed() const { return seed_; }
    double CentreX() const { return cx_; }
    double CentreY() const { return cy_; }
    int LastFullDraw() const { return lastFullMs_; }

    TLabel* LabelLength = nullptr;
    TTrackBar* TrackBarLen = nullptr;
    TLabel* LabelLenValue = nullptr;
    TLabel* LabelWidth = nullptr;
    TTrackBar* TrackBarWidth = nullptr;
    TLabel* LabelWidthValue = nullptr;
    TLabel* LabelDensity = nullptr;
    TTrackBar* TrackBarDensity = nullptr;
    TLabel* LabelDensityValue = nullptr;
    TLabel* LabelLengthRandom = nullptr;
    TTrackBar* TrackBarLenRandom = nullptr;
    TLabel* LabelLenRandomValue = nullptr;
    TLabel* LabelDensityRandom = nullptr;
    TTrackBar* TrackBarDensityRandom = nullptr;
    TLabel* LabelDensityRandomValue = nullptr;
    TLabel* LabelWidthRandom = nullptr;
    TTrackBar* TrackBarWidthRandom = nullptr;
    TLabel* LabelWidthRandomValue = nullptr;
    TLabel* LabelWaveNum = nullptr;
    TEdit* EditWaveNum = nullptr;
    TUpDown* UpDownWaveNum = nullptr;
    TLabel* LabelWavePower = nullptr;
    TTrackBar* TrackBarWavePower = nullptr;
    TLabel* LabelWavePowerValue = nullptr;
    TLabel* LabelWavePhase = nullptr;
    TTrackBar* TrackBarWavePhase = nullptr;
    TLabel* LabelWavePhaseValue = nullptr;
    TCheckBox* CheckBoxAADraw = nullptr;
    TButton* ButtonReset = nullptr;
    TButton* ButtonRnd = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;
    TTimer* Timer = nullptr;

protected:
    // The form is width x height; without waves the wave rows are left out (their members stay null).
    TFormEffectLines(TComponent* owner, std::u16string_view name, std::u16string_view caption, int width, int height,
                     bool waves = true);
    // Wires the shared controls; derived forms call it after building their own.
    void Wire();
    // The generator's drawing of the lines about the centre.
    virtual void Rasterise(const TEffectLinePositions& p, const TEffectDraw& draw) const = 0;
    virtual std::string UndoLabel() const = 0;
    // Beside the shared positions: the radial lines' aspect, the sea-urchin lines' tapers.
    virtual void ReadExtra(TEffectLinePositions*) const {}
    virtual void ResetExtra() {}
    virtual void Opening(TMDIChild&) {}
    void TrackChanged();
    void Changed();
    TMDIChild* Document() const;
    // Whether the lines go to a 1-bit layer as halftone dots.
    virtual bool Halftone() const { return false; }
    virtual void Opened(TMDIChild&) {}

    bool resetting_ = false;
    double cx_ = 0.0, cy_ = 0.0;
    bool moved_ = false;

private:
    uint32_t seed_ = 0;
    TEffectLinePositions reference_;
    uint64_t lastChange_ = 0;
    int lastFullMs_ = 0;
};

class TFormFilterConcent : public TFormEffectLines {
public:
    explicit TFormFilterConcent(TComponent* owner);
    ~TFormFilterConcent() override;

    // The thumbnail with the centre marker.
    void UpdateView();
    // Where the thumbnail stands in the paint box and its scale to the canvas.
    double ThumbnailScale() const { return thumbScale_; }
    int ThumbnailX() const { return thumbX_; }
    int ThumbnailY() const { return thumbY_; }

    TLabel* LabelAspect = nullptr;
    TTrackBar* TrackBarAspect = nullptr;
    TLabel* LabelAspectValue = nullptr;
    TPaintBox* PaintBox = nullptr;

protected:
    void Rasterise(const TEffectLinePositions& p, const TEffectDraw& draw) const override;
    std::string UndoLabel() const override { return "Filter (Line)"; }
    void ReadExtra(TEffectLinePositions* p) const override;
    void ResetExtra() override;
    void Opening(TMDIChild& child) override;

private:
    CImage32 thumbnail_;
    double thumbScale_ = 1.0;
    int thumbX_ = 0, thumbY_ = 0;
};

class TFormFilterUni : public TFormEffectLines {
public:
    explicit TFormFilterUni(TComponent* owner);
    ~TFormFilterUni() override;

    TLabel* LabelOffsetRandom = nullptr;
    TTrackBar* TrackBarOffsetRandom = nullptr;
    TLabel* LabelOffsetRandomValue = nullptr;
    TCheckBox* CheckBoxOutside = nullptr;
    TCheckBox* CheckBoxInside = nullptr;
    TTrackBar* TrackBarCenter = nullptr;

protected:
    void Rasterise(const TEffectLinePositions& p, const TEffectDraw& draw) const override;
    std::string UndoLabel() const override { return "Filter (Uni)"; }
    void ReadExtra(TEffectLinePositions* p) const override;
    void ResetExtra() override;

private:
    void TaperClick();
};

class TFormFilterRyusen : public TFormEffectLines {
public:
    explicit TFormFilterRyusen(TComponent* owner);
    ~TFormFilterRyusen() override;

    // The preset of the chosen type, keeping the seed and the anti-aliasing and halftone boxes.
    void Reset() override;
    // The direction needle.
    void UpdateView();
    double Angle() const;

    TLabel* LabelAngle = nullptr;
    TComboBox* ComboBoxRad = nullptr;
    TLabel* LabelDeg = nullptr;
    TComboBox* ComboBoxType = nullptr;
    TCheckBox* CheckBoxNuki = nullptr;
    TCheckBox* CheckBoxHalftone = nullptr;
    TPaintBox* PaintBox = nullptr;

protected:
    void Rasterise(const TEffectLinePositions& p, const TEffectDraw& draw) const override;
    std::string UndoLabel() const override { return "Filter (Line)"; }
    void ReadExtra(TEffectLinePositions* p) const override;
    bool Halftone() const override;
    void Opening(TMDIChild& child) override;

private:
    void AngleChanged();
    CHookMessage hook_;
};

extern TFormFilterConcent* FormFilterConcent;
extern TFormFilterRyusen* FormFilterRyusen;
extern TFormFilterUni* FormFilterUni;

}  // namespace vuvo
