/*
 * Translates Qt's tablet events into the program's own message record and switches the pen service
 * by the devices Qt lists. A record starts cleared, takes the eraser flag and device id, and then
 * becomes either a proximity change or a packet with position, pressure, tilt and buttons.
 */
#include "toolkit/qt/tablet_record.h"

#include <QInputDevice>
#include <QPointingDevice>
#include <QTabletEvent>

namespace vuvo {

// For any other event type m is left untouched, so the caller may read it only after true.
bool TabletRecordOf(const QEvent& event, TTabletMessage* m) {
    const QEvent::Type type = event.type();
    // The common case first: every other event leaves after one comparison of its type.
    if (type != QEvent::TabletMove && type != QEvent::TabletPress && type != QEvent::TabletRelease &&
        type != QEvent::TabletEnterProximity && type != QEvent::TabletLeaveProximity) {
        return false;
    }
    const auto& tablet = static_cast<const QTabletEvent&>(event);
    *m = TTabletMessage{};
    const QPointingDevice* device = tablet.pointingDevice();
    m->eraser = tablet.pointerType() == QPointingDevice::PointerType::Eraser;
    m->deviceId = device ? static_cast<uint64_t>(device->systemId()) : 0;
    if (type == QEvent::TabletEnterProximity || type == QEvent::TabletLeaveProximity) {
        m->kind = TTabletMessage::Kind::Proximity;
        m->entering = type == QEvent::TabletEnterProximity;
        // Proximity records leave position, pressure and buttons at their defaults.
        return true;
    }
    m->kind = TTabletMessage::Kind::Packet;
    // The position stays in floating point, so parts of a pixel survive.
    const QPointF global = tablet.globalPosition();
    m->screenX = global.x();
    m->screenY = global.y();
    m->pressure = type == QEvent::TabletRelease ? 0.0 : tablet.pressure();
    m->xTilt = tablet.xTilt();
    m->yTilt = tablet.yTilt();
    m->rotation = tablet.rotation();
    m->buttons = static_cast<uint32_t>(tablet.buttons().toInt());
    return true;
}

bool QtListsPen() {
    const QList<const QInputDevice*> devices = QInputDevice::devices();
    if (devices.isEmpty()) return true;
    for (const QInputDevice* device : devices) {
        const QInputDevice::DeviceType type = device->type();
        if (type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush ||
            type == QInputDevice::DeviceType::Puck) {
            return true;
        }
    }
    return false;
}

// Judges the device list as it stands now; a pen that appears later counts only after another
// call.
void InstallQtPenService() { SetPenServiceInstalled(QtListsPen()); }

}  // namespace vuvo
