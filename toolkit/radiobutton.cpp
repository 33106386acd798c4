#include "toolkit/radiobutton.h"

#include <QRadioButton>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

// A click checks it and never clears it; the group is the toolkit's own (Qt's would take in the radio
// buttons of nested panels too).
class RadioButtonWidget : public QRadioButton {
protected:
    void nextCheckState() override {
        if (!isChecked()) setChecked(true);
    }
};

}  // namespace

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
    auto* button = new RadioButtonWidget;
    button->setAutoExclusive(false);
    BindWidget(*this, button);
    Impl().clickOnMouse = false;
    Impl().releaseBeforeMouseUp = true;
    button->resize(113, 17);
    QObject::connect(button, &QRadioButton::toggled, button, [this](bool checked) {
        if (!checked) return;
        // The siblings are clear before the handler runs.
        if (TWinControl* parent = Parent()) {
            for (int i = 0; i < parent->ControlCount(); ++i) {
                auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
                if (sibling && sibling != this) sibling->SetChecked(false);
            }
        }
        if (OnClick) OnClick(this);
    });
}

}  // namespace vuvo
