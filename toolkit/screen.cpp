/*
 * Answers Windows-style questions about screen, monitors, pointer, cursors and face colour from
 * Qt's data. The global Screen and Mouse point at static objects that live as long as the program.
 * Cursor numbers are resolved through one table, which SetCursors can change and ApplyCursor reads
 * for a widget. Without a usable primary screen, sizes fall back to 1920 x 1080 and the density to
 * 96.
 */
#include "toolkit/screen.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <map>

#include "toolkit/display_list.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/test_hooks.h"

namespace vuvo {

namespace {

TScreen gScreen;

// Frame metrics, matching the fixed frame of toolkit/form.cpp.
constexpr int kCaptionHeight = 23;
constexpr int kFrameSize = 8;
constexpr int kMenuHeight = 19;

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The available area leaves out what the desktop reserves, such as task bars; the fallback makes
// no such difference.
QRect PrimaryGeometry(bool available) {
    if (!HasGuiApplication()) return QRect(0, 0, 1920, 1080);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return QRect(0, 0, 1920, 1080);
    return available ? screen->availableGeometry() : screen->geometry();
}

// Numbers without a case of their own get the arrow, so the table can be filled over a whole
// range.
Qt::CursorShape StandardShape(TCursor cursor) {
    switch (cursor) {
        case crNone: return Qt::BlankCursor;
        case crCross: return Qt::CrossCursor;
        case crIBeam: return Qt::IBeamCursor;
        case crSizeNESW: return Qt::SizeBDiagCursor;
        case crSizeNS: return Qt::SizeVerCursor;
        case crSizeNWSE: return Qt::SizeFDiagCursor;
        case crSizeWE: return Qt::SizeHorCursor;
        case crUpArrow: return Qt::UpArrowCursor;
        case crHourGlass:
        case crSQLWait: return Qt::WaitCursor;
        case crDrag:
        case crMultiDrag: return Qt::DragCopyCursor;
        case crNoDrop:
        case crNo: return Qt::ForbiddenCursor;
        case crHSplit: return Qt::SplitHCursor;
        case crVSplit: return Qt::SplitVCursor;
        case crAppStart: return Qt::BusyCursor;
        case crHelp: return Qt::WhatsThisCursor;
        case crHandPoint: return Qt::PointingHandCursor;
        case crSizeAll: return Qt::SizeAllCursor;
        default: return Qt::ArrowCursor;
    }
}

// The table: the standard cursors and the program's placeholders, made on first use.
struct CursorTable {
    // Entries point into this container, so it must keep its elements in place as it grows; a
    // vector would leave them dangling.
    std::deque<TCursorHandle> handles;
    std::map<TCursor, HCURSOR> entries;

    CursorTable() {
        // Counts upward, so crSizeAll has to be the lowest of the standard numbers and crDefault
        // the highest.
        for (TCursor c = crSizeAll; c <= crDefault; ++c) entries[c] = Make(QCursor(StandardShape(c)));
        // The program's own cursors go at 5 .. 66; a cross stands in until they are loaded.
        for (TCursor c = 5; c <= 66; ++c) entries[c] = Make(QCursor(Qt::CrossCursor));
    }
    HCURSOR Make(const QCursor& cursor) {
        handles.push_back(TCursorHandle{0, cursor});
        return &handles.back();
    }
};

// Built on first use rather than with the globals above, which are constructed before main can
// create the application object.
CursorTable& Table() {
    static CursorTable table;
    return table;
}

}  // namespace

TScreen* const Screen = &gScreen;

namespace {
TMouse gMouse;
}  // namespace

TMouse* const Mouse = &gMouse;

TPoint TMouse::CursorPos() const {
    // A position set by the test driver wins over the real pointer, even without a GUI
    // application.
    if (const std::optional<TPoint>& scripted = TestHooks().cursorPos) return *scripted;
    if (!HasGuiApplication()) return {};
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void ApplyCursor(QWidget* widget, TCursor cursor) {
    // Unsetting lets the widget take its parent's cursor again, which setting an arrow would
    // prevent.
    if (cursor == crDefault) {
        widget->unsetCursor();
        return;
    }
    HCURSOR handle = Screen->Cursors(cursor);
    widget->setCursor(handle ? handle->cursor : QCursor(Qt::ArrowCursor));
}

// Mixes live screen sizes with the fixed frame constants above; an index not handled here gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return PrimaryGeometry(false).width();
        case SM_CYSCREEN: return PrimaryGeometry(false).height();
        case SM_CYCAPTION: return kCaptionHeight;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CYMENU: return kMenuHeight;
        case SM_CXFULLSCREEN: return PrimaryGeometry(true).width();
        // The height left for a client area under a caption: with 1040 available pixels the result
        // is 1040 - 23 = 1017.
        case SM_CYFULLSCREEN: return PrimaryGeometry(true).height() - kCaptionHeight;
        case SM_CXFRAME:
        case SM_CYFRAME: return kFrameSize;
        // The origin can be negative: a 1920 pixel wide monitor to the left of the primary one
        // gives -1920.
        case SM_XVIRTUALSCREEN: return Screen->DesktopRect().x;
        case SM_YVIRTUALSCREEN: return Screen->DesktopRect().y;
        case SM_CXVIRTUALSCREEN: return Screen->DesktopRect().w;
        case SM_CYVIRTUALSCREEN: return Screen->DesktopRect().h;
        default: return 0;
    }
}

HCURSOR TScreen::Cursors(TCursor index) const {
    const auto& entries = Table().entries;
    auto it = entries.find(index);
    return it == entries.end() ? nullptr : it->second;
}

// Null removes the entry, after which Cursors returns null and ApplyCursor shows the arrow.
// Otherwise only the pointer is stored, so the handle must outlive its place in the table.
void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
    if (!cursor) {
        Table().entries.erase(index);
        return;
    }
    Table().entries[index] = cursor;
}

int TScreen::Width() const { return PrimaryGeometry(false).width(); }
int TScreen::Height() const { return PrimaryGeometry(false).height(); }

int TScreen::PixelsPerInch() const {
    QScreen* screen = HasGuiApplication() ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return 96;
    // Rounded and kept at 1 or more, so that a caller can divide by it.
    return std::max(qRound(screen->logicalDotsPerInchY()), 1);
}

std::vector<NRECT> TScreen::Monitors() const {
    // The displays are listed afresh on each call, so a monitor added or removed shows up in the
    // next answer.
    CDisplayList list;
    list.ListUpDisplay();
    std::vector<NRECT> rects;
    for (int i = 0; i < list.Num(); ++i) rects.push_back(list.Rect(i));
    return rects;
}

NRECT TScreen::DesktopRect() const {
    if (!HasGuiApplication() || !QGuiApplication::primaryScreen()) return NRECT(0, 0, 1920, 1080);
    // The virtual geometry spans all screens of the desktop, not just the primary one it is asked
    // from.
    const QRect r = QGuiApplication::primaryScreen()->virtualGeometry();
    return NRECT(r.x(), r.y(), r.width(), r.height());
}

}  // namespace vuvo

namespace vuvo {

TBpp32 FaceColourPixel() {
    // Packs the window colour as opaque 0xAARRGGBB: red, green and blue of 240 each give
    // 0xFFF0F0F0.
    const QColor c = QApplication::palette().color(QPalette::Window);
    return TBpp32{0xFF000000u | static_cast<uint32_t>(c.red()) << 16 | static_cast<uint32_t>(c.green()) << 8 |
                  static_cast<uint32_t>(c.blue())};
}

}  // namespace vuvo
