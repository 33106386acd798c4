// The Tool menu: each command makes its cell of the tool window the current tool, remembered as the
// user's own choice (the pen's eraser end returns to it).
#include "ui/main/commands/actions.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

void BindToolActions(TMainForm& form) {
    // In the order of the tool window's cells.
    static constexpr const char16_t* kToolActionNames[] = {
        u"ActionToolBrush",        u"ActionToolEraser",        u"ActionToolDot",           u"ActionToolStamp",
        u"ActionToolFillRect",     u"ActionToolFillEllipse",   u"ActionToolFillPolygon",   u"ActionToolLine",
        u"ActionToolFrame",        u"ActionToolFrameRect",     u"ActionToolObject",        u"ActionToolDivide",
        u"ActionToolBucket",       u"ActionToolGrad",          u"ActionToolText",          u"ActionToolMove",
        u"ActionToolSelectRect",   u"ActionToolSelectEllipse", u"ActionToolSelectPolygon", u"ActionToolSelectLasso",
        u"ActionToolSelectMagic",  u"ActionToolSelectPen",     u"ActionToolSpoit",         u"ActionToolRuler",
        u"ActionToolHandMove",     u"ActionToolHandRot"};
    for (int index = 0; index < static_cast<int>(std::size(kToolActionNames)); ++index) {
        BindAction(
            form, kToolActionNames[index],
            [index] {
                if (auto* tools = Windows().Get<IToolbarCommands>(u"FormToolbar")) tools->SetActiveTool(index, false);
            });
    }
}

}  // namespace vuvo
