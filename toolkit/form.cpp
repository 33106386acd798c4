#include "toolkit/form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/surface_widget.h"

namespace vuvo {

namespace {

struct FrameMetrics {
    int left, top, right, bottom;
};

FrameMetrics FrameOf(TBorderStyle style) {
    switch (style) {
        case bsNone: return {0, 0, 0, 0};
        case bsToolWindow:
        case bsSizeToolWin: return {8, 8 + 17, 8, 8};
        default: return {8, 8 + 23, 8, 8};
    }
}

// Close box, activation: the events of the window itself.
class FormEventFilter : public QObject {
public:
    explicit FormEventFilter(TForm& form) : form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != WidgetOf(form_)) return false;
        switch (event->type()) {
            case QEvent::Close:
                // The form decides: the close protocol runs instead of Qt's.
                event->ignore();
                form_.Close();
                return true;
            case QEvent::WindowActivate:
                if (form_.OnActivate) form_.OnActivate(&form_);
                return false;
            case QEvent::WindowDeactivate:
                if (form_.OnDeactivate) form_.OnDeactivate(&form_);
                return false;
            default: return false;
        }
    }

private:
    TForm& form_;
};

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    auto* widget = new SurfaceWidget;
    ControlImpl& impl = Impl();
    impl.surfaceWidget = widget;
    impl.visible = false;
    widget->setFocusPolicy(Qt::ClickFocus);
    widget->onPaint = [this] {
        if (OnPaint) OnPaint(this);
    };
    widget->onResize = [this] {
        if (OnResize) OnResize(this);
    };
    BindWidget(*this, widget);
    impl.formFilter = std::make_unique<FormEventFilter>(*this);
    widget->installEventFilter(impl.formFilter.get());
    ApplyWindowFlags();
}

TForm::~TForm() {
    if (OnDestroy) OnDestroy(this);
    if (Application && Application->MainForm() == this) Application->FormDestroyed(this);
    ControlImpl& impl = Impl();
    if (QWidget* widget = impl.widget.data()) {
        widget->removeEventFilter(impl.formFilter.get());
        if (SurfaceWidget* surface = impl.surfaceWidget) {
            surface->onPaint = nullptr;
            surface->onResize = nullptr;
        }
    }
}

void TForm::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (QWidget* widget = WidgetOf(*this)) widget->setWindowTitle(ToQString(caption));
}

void TForm::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    // The client area keeps its size; the outer size follows the new frame.
    borderStyle_ = style;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == formStyle_) return;
    formStyle_ = style;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle_) {
        case bsNone: flags |= Qt::FramelessWindowHint; break;
        case bsToolWindow:
        case bsSizeToolWin: flags = Qt::Tool; break;
        case bsDialog: flags = Qt::Dialog; break;
        default: break;
    }
    if (formStyle_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    const bool shown = widget->isVisible();
    widget->setWindowFlags(flags);
    ResizeClient(widget->width(), widget->height());
    if (shown) widget->show();
}

TWindowState TForm::WindowState() const {
    QWidget* widget = WidgetOf(*this);
    if (!widget) return wsNormal;
    if (widget->windowState() & Qt::WindowMinimized) return wsMinimized;
    if (widget->windowState() & Qt::WindowMaximized) return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    Qt::WindowStates s = widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == wsMinimized) s |= Qt::WindowMinimized;
    if (state == wsMaximized) s |= Qt::WindowMaximized;
    widget->setWindowState(s);
}

int TForm::Left() const { return WidgetOf(*this) ? WidgetOf(*this)->x() : 0; }
int TForm::Top() const { return WidgetOf(*this) ? WidgetOf(*this)->y() : 0; }

int TForm::Width() const {
    const FrameMetrics f = FrameOf(borderStyle_);
    return ClientWidth() + f.left + f.right;
}

int TForm::Height() const {
    const FrameMetrics f = FrameOf(borderStyle_);
    return ClientHeight() + f.top + f.bottom;
}

void TForm::SetBounds(int left, int top, int width, int height) {
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    const FrameMetrics f = FrameOf(borderStyle_);
    widget->move(left, top);
    ResizeClient(width - f.left - f.right, height - f.top - f.bottom);
}

bool TForm::Sizeable() const { return borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin; }

void TForm::ResizeClient(int width, int height) {
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    // Code may size any form; the user can size only the sizeable ones.
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget->resize(std::max(width, 0), std::max(height, 0));
    if (!Sizeable()) widget->setFixedSize(widget->size());
}

int TForm::ClientWidth() const { return WidgetOf(*this) ? WidgetOf(*this)->width() : 0; }
int TForm::ClientHeight() const { return WidgetOf(*this) ? WidgetOf(*this)->height() : 0; }

void TForm::SetClientWidth(int width) {
    ResizeClient(width, ClientHeight());
}

void TForm::SetClientHeight(int height) {
    ResizeClient(ClientWidth(), height);
}

void TForm::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

void TForm::ApplyPosition() {
    QWidget* widget = WidgetOf(*this);
    QRect area;
    switch (position_) {
        case poScreenCenter:
        case poDesktopCenter:
            if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
            break;
        case poMainFormCenter:
        case poOwnerFormCenter: {
            TForm* main = Application ? Application->MainForm() : nullptr;
            if (main && main != this && main->Visible()) {
                area = QRect(main->Left(), main->Top(), main->Width(), main->Height());
            } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
                area = screen->availableGeometry();
            }
            break;
        }
        default: return;
    }
    if (!widget || area.isEmpty()) return;
    widget->move(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2);
}

void TForm::Show() {
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    if (Impl().visible && widget->isVisible()) {
        widget->raise();
        widget->activateWindow();
        return;
    }
    if (!shownOnce_) {
        shownOnce_ = true;
        ApplyPosition();
    }
    Impl().visible = true;
    if (OnShow) OnShow(this);
    widget->show();
    widget->activateWindow();
}

void TForm::Hide() {
    QWidget* widget = WidgetOf(*this);
    const bool wasVisible = Impl().visible;
    Impl().visible = false;
    if (widget) widget->hide();
    if (wasVisible && OnHide) OnHide(this);
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
        case caHide: Hide(); break;
        case caMinimize: SetWindowState(wsMinimized); break;
        case caFree: Release(); break;
        default: break;
    }
}

void TForm::Release() {
    Hide();
    QWidget* widget = WidgetOf(*this);
    if (!widget || !QCoreApplication::instance()) return;
    // The widget lives exactly as long as the form, so the guard tells whether the form was deleted
    // some other way in the meantime.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, guard = QPointer<QWidget>(widget)] {
            if (guard) delete this;
        },
        Qt::QueuedConnection);
}

void TForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        if (OnClose) OnClose(this, action);
    }
    if (action == caNone) modalResult_ = mrNone;
    if (action == caFree) freeAfterModal_ = true;
}

TModalResult TForm::ShowModal() {
    QWidget* widget = WidgetOf(*this);
    if (!widget || modal_ || !QCoreApplication::instance()) return mrCancel;
    modal_ = true;
    modalResult_ = mrNone;
    freeAfterModal_ = false;
    widget->setWindowModality(Qt::ApplicationModal);
    Show();
    for (;;) {
        if (Application && Application->Terminated()) modalResult_ = mrCancel;
        if (modalResult_ != mrNone) {
            CloseModal();
            if (modalResult_ != mrNone) break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    modal_ = false;
    Hide();
    widget->setWindowModality(Qt::NonModal);
    const TModalResult result = modalResult_;
    if (freeAfterModal_) Release();
    return result;
}

CImageViewWin32& TForm::Surface() { return SurfaceOf(Impl()); }

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

}  // namespace vuvo
