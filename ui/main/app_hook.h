// The main window's message hook and pen input (CPenHook, the main window's `pen`): every key message and
// tablet record of the application passes AppMessage first.
// The pen's packets and proximity changes go through the tablet reader into the document in front, whose
// canvas draws them; without a document the hint panel shows the pen's values. The pen's eraser end
// switches to the eraser while it is used (tail mode) and gives back the tool chosen before. Alt and
// Alt+Space reach the canvas even where the toolkit would take them. Leaving for another program or coming
// back ends every stroke, drag and held key.
//
// On Linux the pen-pointer messages have no source: InitTabletPC answers false and MousePressure stays 1.0.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/tool/didud_tool.h"

namespace vuvo {

class CTablet;
class TMainForm;
struct TMsg;

class CPenHook {
public:
    explicit CPenHook(TMainForm& form);
    ~CPenHook();

    // The application's message, restore, activation and deactivation hooks and the frame's key events.
    void Install();
    void AppMessage(TMsg& msg, bool& handled);
    bool InitTabletPC();
    void FreeTabletPC();
    bool ResetTablet();
    void AppRestore();
    void AppDeactivate();
    void OnWheneverKeydown(uint16_t key);
    void OnWheneverKeyup(uint16_t key);

    std::unique_ptr<CTablet> Tablet;
    bool EraserByTail = false;
    double MousePressure = 1.0;
    bool PenMessagesEnabled = false;

private:
    TMainForm& form_;
};

// The tablet commands of the File menu (initialise, the two mappings, high precision): their handlers,
// enabled.
void BindTabletActions(TMainForm& form);

}  // namespace vuvo
