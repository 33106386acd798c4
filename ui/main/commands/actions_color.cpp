// The Colour menu: reset and swap, the transparent-colour switch, the colour window's picker and the
// palette lock. Changing the colours waits while a brush stroke is open. Choosing the picker keeps the
// colours the user has.
#include "engine/tool/didud_control.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

enum class ColorActionSwitch { Off, On, Toggle };

void ColorActionsTransparent(TMainForm& form, ColorActionSwitch change) {
    if (StrokeInProgress() || !form.DidudControl) return;
    bool& transparent = form.DidudControl->transparentColor;
    transparent = change == ColorActionSwitch::Toggle ? !transparent : change == ColorActionSwitch::On;
    if (auto* colour = Windows().Get<IRefreshTarget>(u"FormColor")) {
        colour->UpdateView();
        colour->OnSpoit();
    }
}

void ColorActionsPicker(int type) {
    if (auto* colour = Windows().Get<IColorWindowCommands>(u"FormColor")) {
        colour->SetPickerType(type);
        colour->ReflectType();
    }
}

}  // namespace

void BindColorActions(TMainForm& form) {
    BindAction(form, u"ActionColorInit", [&form] { DoColor(form, kColorReset); });
    BindAction(form, u"ActionColorSwap", [&form] { DoColor(form, kColorSwap); });
    BindAction(form, u"ActionColorForeBg", [&form] { ColorActionsTransparent(form, ColorActionSwitch::Off); });
    BindAction(form, u"ActionColorTrans", [&form] { ColorActionsTransparent(form, ColorActionSwitch::On); });
    BindAction(form, u"ActionColorToggle", [&form] { ColorActionsTransparent(form, ColorActionSwitch::Toggle); });
    BindAction(form, u"ActionColorBar", [] { ColorActionsPicker(0); });
    BindAction(form, u"ActionColorWheel", [] { ColorActionsPicker(1); });
    BindAction(
        form, u"ActionColorLockPalette",
        [] {
            if (auto* palette = Windows().Get<IPaletteWindowCommands>(u"FormPalette")) {
                palette->SetLocked(!palette->Locked());
            }
        });
}

}  // namespace vuvo
