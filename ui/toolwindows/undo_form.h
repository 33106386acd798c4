// TFormUndo: the small borderless sky-blue bar with Undo, Redo and a menu button (clear the layer), for a
// pen user who undoes without the keyboard. The strip left of the buttons is its grip. Every command that
// changes a document calls its UpdateControl, so the buttons follow the active document's history.
#pragma once

#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class TImageList;
class TMenuItem;
class TPopupMenu;
class TToolBar;
class TToolButton;

class TFormUndo : public TToolWindow {
public:
    explicit TFormUndo(TComponent* owner);

    // Undo and Redo enabled by whether the active document can; both disabled without one.
    void UpdateControl() override;

    TToolBar* ToolBar = nullptr;
    TToolButton* ToolButtonUndo = nullptr;
    TToolButton* ToolButtonRedo = nullptr;
    TToolButton* ToolButtonMenu = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TMenuItem* ItemClearLayer = nullptr;
    TImageList* ImageList = nullptr;

private:
    void ToolButtonMenuClick();
};

extern TFormUndo* FormUndo;

}  // namespace vuvo
