// The document window's two transform bars: the rotate-and-zoom bar and the mesh bar, docked at the window's
// bottom while the selected part is being transformed, with their interpolation lists and their OK and
// cancel buttons. At most one of them shows at a time.
#pragma once

#include "toolkit/hook_message.h"

namespace vuvo {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TMDIChild;
class TPanel;

class CChildTransformBars {
public:
    explicit CChildTransformBars(TMDIChild& owner) : owner_(owner) {}

    // The bars' controls, built hidden on the window.
    void Build();
    // Keys and the wheel on the bars' lists and boxes reach the window, so tool keys keep working there.
    void HookKeys();

    // A transform or mesh bar is open.
    bool Transforming() const;
    // Kind 0 lifts the selected part into a rotate-and-zoom transform, 1 into a mesh.
    void BeginTransforming(int kind);
    void CancelTransform();
    void ApplyTransform();
    // Ends an open transform, asking when it changed something; false when the user keeps transforming.
    bool EndTransforming();
    void TransformRot(bool right);
    void UpdateDrawFilter();
    // After a release on the canvas: OK follows whether the transform changes anything; the mesh size is
    // fixed once the mesh is dragged.
    void AfterRelease();
    // The height the shown bar takes from the canvas.
    int ShownHeight() const;

    TPanel* PanelTransform = nullptr;
    TPanel* PanelMesh = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnOk2 = nullptr;
    TCheckBox* CheckBoxPersp = nullptr;
    TCheckBox* CheckBoxLock = nullptr;
    TComboBox* ComboBoxFilter = nullptr;
    TComboBox* ComboBoxFilter2 = nullptr;
    TComboBox* ComboBoxMeshX = nullptr;
    TComboBox* ComboBoxMeshY = nullptr;

private:
    TMDIChild& owner_;
    CHookMessage hooks_[4];
};

}  // namespace vuvo
