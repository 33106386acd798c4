// TFormLayer: the layer window. The active document's layer stack as a list (CDidudViewLayer), with the
// active layer's blend mode, opacity, lock alpha, clipping and lock above it, the add and delete buttons
// below it and the memory line at the bottom; its menus carry the layer commands. Presses on the list
// pick, show and hide, open folders, drag layers to a new place and, with Alt, Alt+Shift and Shift, clip,
// mask and link them; Ctrl selects a layer's pixels; resting on a row previews that layer alone.
//
// Files dropped on it (or picked from Layer > Add From File...) are imported as layers: a native document
// adds its layers as one step and a picture one layer.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/image/image_view.h"
#include "toolkit/hook_message.h"
#include "ui/layers/layer_rules.h"
#include "ui/panels/layer_list_view.h"
#include "ui/panels/multi_track_bar.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class CDidudEngine;
class CDidudLayer;
class TCheckBox;
class TComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TMDIChild;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TScrollBar;
class TSpeedButton;
class TStatusBar;

inline constexpr int kLayerPresetCount = 8;

class TFormLayer : public TToolWindow, public ILayerWindowCommands {
public:
    explicit TFormLayer(TComponent* owner);
    ~TFormLayer() override;

    // ---- Refresh ----------------------------------------------------------------------------------------
    void FormResize() override;
    void UpdateView() override;
    void UpdateControl() override;
    void ShowActiveTop() override;
    void AutoScroll() override;
    void UpdateStatus() override;
    void LayerItemClick();

    // ---- Adding, importing, removing ---------------------------------------------------------------------
    void AddLayer1() override { AddLayer(1); }
    void AddLayer8() override { AddLayer(8); }
    void AddLayer32() override { AddLayer(32); }
    void AddLayerVector() override { AddLayer(-1); }
    void AddLayerFolder() override { AddLayer(0); }
    void AddLayerFile(const std::u16string& path) override;
    void LayerAddFileItemClick();
    void RemoveLayer(bool ask);
    void OnDelete() override { RemoveLayer(false); }
    void Dispatch(TMessage& message) override;

    // ---- Opacity, blend mode and flags -------------------------------------------------------------------
    void PaintBoxAlphaMouseDown(int x, int y);
    void PaintBoxAlphaMouseMove(int x, int y);
    void PaintBoxAlphaMouseUp(int x, int y);
    void ComboBoxModeSelect();
    void CheckBoxProtectClick();
    void CheckBoxLockClick();
    void OnProtectAlpha(bool fromBox) override;
    void OnLock(bool fromBox) override;
    void OnClipping(bool fromBox) override;
    void OnMask() override { SwitchMask(false); }
    void OnMaskInv() override { SwitchMask(true); }
    void OnFore2Layer() override;
    void OnLayer2Fore() override;
    void PopupFore2LayerClick();
    void PopupLayer2ForeClick();
    // Fills the blend list for the layer and selects its mode.
    static void SetBlendCombo(TComboBox* combo, const CDidudLayer* layer);

    // ---- Conversions and Rasterize ----------------------------------------------------------------------
    void ConvertItemClick();
    void Convert1bppItemClick();
    void Convert8bppItemClick();
    void Convert32bppItemClick();
    void ConvertHalftoneItemClick();
    void ConvertAlphaItemClick() { ConvertPixels(false); }
    void ConvertBrightItemClick() { ConvertPixels(true); }
    void FixHalftone();
    void OnRasterize() override;
    bool RasterizeBuilt() const override { return true; }

    // ---- Edits and merges ---------------------------------------------------------------------------------
    void EditItemClick();
    void OnDuplicate() override;
    void OnMergeDown() override;
    void OnMergeFolder() override;
    // Horizontal or vertical.
    void FlipLayer(bool vertical);
    // 0 clockwise, 1 counter-clockwise, 2 half a turn, -1 the free angle of the rotation dialog.
    void TurnLayer(int direction);
    void EditStretchItemClick();
    void GrowLayer(bool shrink);
    void EditHomogenItemClick();
    bool EditsBuilt() const override { return true; }

    // ---- The property and halftone dialogs ---------------------------------------------------------------
    void OnProp() override;
    bool PropertyBuilt() const override;
    // The property dialog for the layer at the engine index; on OK one undo step, on Cancel the layer back.
    // Nothing while Ctrl or Alt is held.
    void PopupProp(int index) override;
    // The halftone dialog for the layer at the engine index; on OK one undo step, on Cancel its screen back.
    void PopupHalftone(int index) override;

    // ---- The list ----------------------------------------------------------------------------------------
    void FormMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TShiftState shift, int x, int y);
    void FormMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void FormDblClick();
    void UpdateCursor();
    // The pointer lies over the list.
    bool CursorIsInsideView() const;
    void ClearLayerPreview() override;
    bool LayerPreviewShowing() const override { return PreviewIndex != -1; }
    // The list's area in client pixels.
    NRECT ListRect() const;

    // ---- Components -------------------------------------------------------------------------------------
    TPanel* Panel = nullptr;
    TLabel* LabelMode = nullptr;
    TComboBox* ComboBoxMode = nullptr;
    TLabel* LabelAlpha = nullptr;
    TPaintBox* PaintBoxAlpha = nullptr;
    TLabel* LabelAlphaValue = nullptr;
    TCheckBox* CheckBoxProtect = nullptr;
    TCheckBox* CheckBoxClipping = nullptr;
    TCheckBox* CheckBoxLock = nullptr;
    TScrollBar* ScrollBarY = nullptr;
    TPanel* PanelLayerOp = nullptr;
    TSpeedButton* SpeedButtonAdd1 = nullptr;
    TSpeedButton* SpeedButtonAdd8 = nullptr;
    TSpeedButton* SpeedButtonAdd32 = nullptr;
    TSpeedButton* SpeedButtonAddVector = nullptr;
    TSpeedButton* SpeedButtonAddCustom = nullptr;
    TSpeedButton* SpeedButtonAddFolder = nullptr;
    TSpeedButton* SpeedButtonRemove = nullptr;
    TStatusBar* StatusBar = nullptr;
    TMainMenu* MainMenu = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TPopupMenu* PopupMenuCustom = nullptr;

    std::unique_ptr<CDidudViewLayer> LayerView;
    std::array<CImageViewWin32, 7> LayerIcons;
    std::array<CImageViewWin32, 2> PinIcons;
    CImageViewWin32 DraftIcon, LockIcon, ClipIcon;
    std::array<CImageViewWin32, 2> FolderIcons;
    CImageViewWin32 GearIcon;
    CMultiTrackBar AlphaTrackBar;
    int PressButton = 0;
    int PreviewIndex = -1;
    uint64_t PressTick = 0;
    // ---- Custom presets ----------------------------------------------------------------------------------
    void AddCustomLayer(int index);
    void LayerAddCustomCurrentItemClick();
    void SpeedButtonAddCustomClick();
    std::array<CustomLayerPreset, kLayerPresetCount> CustomLayers;
    std::array<TMenuItem*, kLayerPresetCount> LayerAddCustomItems{};
    std::array<TMenuItem*, kLayerPresetCount> CustomItems{};

protected:
    void LoadOwnSettings(const CConfigFile& config) override;
    void SaveOwnSettings(CConfigFile& config) override;
    void KeyForwarded() override;
    NRECT HoverRect() const override { return ListRect(); }
    void ClearHover() override;
    bool HoverSuspended() const override { return LayerView && LayerView->pressed; }

private:
    void BuildControls();
    void BuildMenus();
    void LoadIcons();
    void AddLayer(int kind);
    void ImportNative(TMDIChild& child, const std::u16string& path);
    void SwitchMask(bool stencil);
    void SetPresetItems(const std::array<TMenuItem*, kLayerPresetCount>& items);
    void ConvertPixels(bool lineart);
    void PushProp(TMDIChild& child, int index, const char* label);
    void SetForeFromLayer(const CDidudLayer& layer);
    void SetLayerFromFore(TMDIChild& child, int index);
    // The layer of the row under the pointer, -1 when none.
    int RowLayerIndex() const;
    void ShowAlpha();
    void UpdatePreview(int x, int y);

    CHookMessage hookMode_, hookProtect_, hookLock_, hookClipping_;
    const void* shownDocument_ = nullptr;
    struct TStatusKey {
        const void* doc = nullptr;
        uint64_t serial = 0;
        int undone = 0;
        int layers = 0;
        uint64_t editTime = 0;
        bool edited = false;
        bool operator==(const TStatusKey&) const = default;
    };
    TStatusKey statusKey_;
    std::u16string statusText_;
    bool updating_ = false;
};

extern TFormLayer* FormLayer;

// The document window in front that layer commands may change: none without one or during a free transform.
TMDIChild* LayerCommandDocument();

}  // namespace vuvo
