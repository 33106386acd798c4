// TFormCustomLayer: the small dialog that stores the active layer's settings into one of the layer window's
// eight presets: the slot, the preset's name, and a line describing the layer.
#pragma once

#include <array>
#include <string>

#include "toolkit/form.h"

namespace vuvo {

class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TStatusBar;

struct TCustomLayerRequest {
    std::array<std::u16string, 8> names;  // the presets' names, empty for a free slot
    std::u16string layerName;
    std::u16string description;  // "8bpp 100% [Multiply] ..."
};
struct TCustomLayerChoice {
    int slot = 0;
    std::u16string name;
};

// The slot the dialog proposes: the first free one, else the first.
int CustomLayerFirstFreeSlot(const std::array<std::u16string, 8>& names);

class TFormCustomLayer : public TForm {
public:
    explicit TFormCustomLayer(TComponent* owner);
    ~TFormCustomLayer() override;

    bool Ask(const TCustomLayerRequest& request, TCustomLayerChoice* choice);

    TLabel* LabelUpdate = nullptr;
    TComboBox* ComboBox = nullptr;
    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;
    TStatusBar* StatusBar = nullptr;
};

extern TFormCustomLayer* FormCustomLayer;

}  // namespace vuvo
