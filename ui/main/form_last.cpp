/*
 * Finishes start-up once the other windows exist: it brings a lost main window back on screen,
 * selects the first tool, sets the option panel to suit the tablet and starts the timers.
 * MakeFormLast constructs the form and then calls DoCreate, so the handler set in the constructor
 * is in place by then.
 */
#include "ui/main/form_last.h"

#include "core/dialog/dialog.h"
#include "engine/text/engine_strings.h"
#include "toolkit/action.h"
#include "toolkit/display_list.h"
#include "toolkit/screen.h"
#include "input/tablet.h"
#include "toolkit/checkbox.h"
#include "toolkit/timer.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/tool_option_form.h"

namespace vuvo {

TFormLast* FormLast = nullptr;

TFormLast::TFormLast(TComponent* owner) : TForm(owner) {
    SetName(u"FormLast");
    SetCaption(u"FormLast");
    OnCreate = [this](TObject*) { FormCreate(); };
}

void TFormLast::FormCreate() {
    TMainForm* main = MainForm;
    // Without a main window the whole sequence is skipped, the timers included.
    if (!main) return;
    CDisplayList displays;
    displays.ListUpDisplay();
    // The window's centre is what counts: at left 3000 and 800 wide, x = 3400 is tested. The
    // question is asked only when that point lies outside the displays.
    if (!displays.IsInsideDisplay(main->Left() + main->Width() / 2, main->Top() + main->Height() / 2) &&
        ShowDialog(nullptr, S(1), kDialogInformation, kDialogYesNo) == kAnswerYes) {
        main->SetWindowState(wsNormal);
        main->SetBounds(0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
        if (TAction* init = main->Action(u"ActionWindowInit")) init->Execute();
    }
    // The program starts with the normal brush as the user's choice; the option panel's copy starts after it.
    if (auto* tools = Windows().Get<IToolbarCommands>(u"FormToolbar")) tools->SetActiveTool(0, false);
    if (FormControl) {
        // Both a missing tablet and one that is not open switch the pressure boxes off.
        if (!(main->pen.Tablet && main->pen.Tablet->open)) {
            FormControl->CheckBoxBrushPress->SetEnabled(false);
            FormControl->CheckBoxErasePressureSize->SetEnabled(false);
            FormControl->CheckBoxErasePressureTrans->SetEnabled(false);
        }
        FormControl->TimerUpdate->SetEnabled(true);
    }
    main->StartTimers();
}

TForm* MakeFormLast(TComponent* owner) {
    auto* form = new TFormLast(owner);
    form->DoCreate();
    return form;
}

}  // namespace vuvo
