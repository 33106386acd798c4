// Tablet records: what the application-wide filter makes of Qt's tablet events for the main window's
// hook (in place of a tablet driver's packet and proximity messages). Qt sends proximity changes to the
// application and presses, moves and releases to the widget under the pen; a release is a packet with
// pressure 0. The events stay unaccepted, so Qt still makes the mouse events the other tools draw from.
//
// The pen service: installed when Qt lists a stylus, or lists no device at all (some compositors announce
// devices only on first use).
#pragma once

#include <QEvent>

#include "platform/pen.h"

namespace vuvo {

// True for the five tablet event types; m receives the record.
bool TabletRecordOf(const QEvent& event, TTabletMessage* m);

// Whether a pen may be present, from the devices Qt lists; installs or removes the pen service with it.
bool QtListsPen();
void InstallQtPenService();

}  // namespace vuvo
