// The document window's pop-up menus: the snap menu of the brushes, the ruler menu of the selection tools
// and the frame-division menu, opened by a click without a drag (right button, or middle button released
// quickly) on the canvas.
#pragma once

#include <functional>

#include "ui/main/child_rules.h"

namespace vuvo {

class TMDIChild;
class TMenuItem;
class TPopupMenu;

class CChildPopups {
public:
    explicit CChildPopups(TMDIChild& owner);

    // The three menus and their items, on the window.
    void Build();
    // After a release at a client point: the tool's menu when the press and the release make a pop-up click.
    void OpenAfterRelease(int x, int y);

    TPopupMenu* PopupMenuBrush = nullptr;
    TPopupMenu* PopupMenuShape = nullptr;
    TPopupMenu* PopupMenuDiv = nullptr;
    // The pop-up that the last click opened (or would open, in tests that do not show menus).
    TChildPopup LastPopup = TChildPopup::None;
    // Shows a pop-up menu at a screen point; tests replace it so that no menu waits for a user.
    std::function<void(TPopupMenu*, int, int)> ShowPopup;

    // The panel frame under the division point (where the pop-up's click pressed): cut in two, as a row
    // (upper and lower) or a column, or into the rows and columns the division dialog asks.
    void DivFrameRect(bool row);
    void DivFrameRectN();

private:
    bool FrameUnderDivision() const;
    void AfterDivision();
    void CaptionPopup(TChildPopup popup);
    TMenuItem* AddItem(TPopupMenu* menu, const char16_t* name, int captionEntry);

    TMDIChild& owner_;
};

}  // namespace vuvo
