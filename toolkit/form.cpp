#include "toolkit/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QWindow>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/screen.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/menu_impl.h"
#include "toolkit/qt/surface_widget.h"
#include "toolkit/qt/test_hooks.h"

namespace vuvo {

// What a form has around its own widget: the window that adds a menu bar, the MDI area of a frame, the
// sub-window of a document window.
struct FormFrame {
    // Follows the pointer during a move the window manager does not do.
    std::unique_ptr<QObject> follower;
    QPointer<QWidget> menuWindow;
    QPointer<QMenuBar> menuBar;
    QPointer<QMdiArea> mdiArea;
    QPointer<QMdiSubWindow> mdiSub;
};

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

// The paths of the drop a WM_DROPFILES message carries.
struct TDropFiles {
    std::vector<UnicodeString> paths;
};

std::vector<UnicodeString> LocalPathsOf(const QMimeData* data) {
    std::vector<UnicodeString> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths.push_back(FromQString(url.toLocalFile()));
    }
    return paths;
}

// Close box, activation, drops: the events of the window itself.
class FormEventFilter : public QObject {
public:
    explicit FormEventFilter(TForm& form) : form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* own = WidgetOf(form_);
        QWidget* window = FormAccess::Frame(form_);
        if (watched != own && watched != window) return false;
        switch (event->type()) {
            case QEvent::Close:
                // The form decides: the close protocol runs instead of Qt's.
                event->ignore();
                form_.Close();
                return true;
            case QEvent::WindowActivate:
                // An activation a window manager delivers after the form has gone again (a progress form
                // shown and hidden within a moment) goes on to the main form: the keys must not follow a
                // window nobody sees.
                if (watched == window && window->isWindow() && !form_.Visible()) {
                    FormAccess::ActivateMainForm(&form_);
                    return false;
                }
                // A document window's activation comes from its MDI area; Qt also passes the frame's
                // activation down to every widget inside it.
                if (watched == window && window->isWindow() && form_.OnActivate) form_.OnActivate(&form_);
                return false;
            case QEvent::WindowDeactivate:
                if (watched == window && window->isWindow() && form_.OnDeactivate) form_.OnDeactivate(&form_);
                return false;
            case QEvent::WindowStateChange:
                if (watched == window && Application && Application->MainForm() == &form_) {
                    auto* change = static_cast<QWindowStateChangeEvent*>(event);
                    if ((change->oldState() & Qt::WindowMinimized) && !(window->windowState() & Qt::WindowMinimized))
                        Application->DoRestore();
                }
                return false;
            case QEvent::DragEnter: {
                if (watched != own || !form_.AcceptFiles()) return false;
                auto* drag = static_cast<QDragEnterEvent*>(event);
                if (LocalPathsOf(drag->mimeData()).empty()) return false;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                if (watched != own || !form_.AcceptFiles()) return false;
                auto* drop = static_cast<QDropEvent*>(event);
                const std::vector<UnicodeString> paths = LocalPathsOf(drop->mimeData());
                if (paths.empty()) return false;
                drop->acceptProposedAction();
                FormAccess::DeliverDrop(form_, paths);
                return true;
            }
            default: return false;
        }
    }

private:
    TForm& form_;
};

// Moves the window with the pointer while the left button is down: the fallback of a system move. It
// takes the moves and the release, as the window manager's move does, and ends at the release, at the
// first move without the button or the next press (a release that went elsewhere), or when the program
// loses the focus.
class FormMoveFollower : public QObject {
public:
    FormMoveFollower(TForm& form, QWidget* window, QPoint grab) : form_(form), window_(window), grab_(grab) {
        // The press that began the move is still on its way (to the parents of the pressed widget); only a
        // later one ends it.
        QMetaObject::invokeMethod(this, [this] { armed_ = true; }, Qt::QueuedConnection);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!window_) return false;
        if (event->type() == QEvent::ApplicationDeactivate) {
            End();
            return false;
        }
        // At the widgets, after Qt's window has seen the event and kept its own press state right.
        if (!watched->isWidgetType()) return false;
        switch (event->type()) {
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (!(mouse->buttons() & Qt::LeftButton)) {
                    End();
                    return false;
                }
                window_->move(mouse->globalPosition().toPoint() - grab_);
                return true;
            }
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
                End();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A new press: the release went elsewhere. The press is the widget's own.
                if (armed_) End();
                return false;
            default: return false;
        }
    }

    bool Active() const { return window_ != nullptr; }

private:
    void End() {
        // The form deletes this filter later; from now on it lets every event pass.
        window_ = nullptr;
        QMetaObject::invokeMethod(qApp, [this, guard = QPointer<QObject>(this), &form = form_] {
            if (guard) FormAccess::StopFollowing(form);
        }, Qt::QueuedConnection);
        ImplOf(form_).leftPressed = false;
    }

    TForm& form_;
    QPointer<QWidget> window_;
    QPoint grab_;
    bool armed_ = false;
};

}  // namespace

ToolkitTestHooks& TestHooks() {
    static ToolkitTestHooks hooks;
    return hooks;
}

QWidget* FormAccess::Frame(const TForm& form) {
    if (form.frame_) {
        if (form.frame_->mdiSub) return form.frame_->mdiSub;
        if (form.frame_->menuWindow) return form.frame_->menuWindow;
    }
    return WidgetOf(form);
}

void FormAccess::AbortModal(TForm& form, TModalResult result) {
    if (!form.modal_) return;
    form.modalResult_ = result;
    form.modalEnded_ = true;
}

void FormAccess::StopFollowing(TForm& form) { form.StopFollowing(); }

void FormAccess::ActivateMainForm(const TForm* leaving) {
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (!main || main == leaving || !main->Visible()) return;
    QWidget* window = FormAccess::Frame(*main)->window();
    if (!window->isVisible()) return;
    window->activateWindow();
    // Qt keeps its own active window, for the access keys and shortcuts: not the form that has gone.
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
}

void FormAccess::DeliverDrop(TForm& form, const std::vector<UnicodeString>& paths) {
    TDropFiles drop{paths};
    TMessage message;
    message.Msg = WM_DROPFILES;
    message.WParam = reinterpret_cast<uintptr_t>(&drop);
    form.Dispatch(message);
}

std::vector<UnicodeString> DragQueryFiles(const TMessage& message) {
    if (message.Msg != WM_DROPFILES || message.WParam == 0) return {};
    return reinterpret_cast<const TDropFiles*>(message.WParam)->paths;
}

TForm::TForm(TComponent* owner) : TWinControl(owner), frame_(std::make_unique<FormFrame>()) {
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
    StopFollowing();
    if (Application && Application->MainForm() == this) Application->FormDestroyed(this);
    // Children outlive their frame only as hidden forms; a gone child leaves its frame's list.
    for (TForm* child : mdiChildren_) child->mdiFrame_ = nullptr;
    mdiChildren_.clear();
    if (mdiFrame_) {
        auto& list = mdiFrame_->mdiChildren_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    ControlImpl& impl = Impl();
    if (QWidget* widget = impl.widget.data()) {
        widget->removeEventFilter(impl.formFilter.get());
        if (SurfaceWidget* surface = impl.surfaceWidget) {
            surface->onPaint = nullptr;
            surface->onResize = nullptr;
        }
    }
    // The form's widget goes with the form (TControl); what was built around it goes now.
    if (QMdiSubWindow* sub = frame_->mdiSub) {
        if (QWidget* widget = impl.widget.data()) {
            widget->hide();
            widget->setParent(nullptr);
        }
        delete sub;
    }
    if (QWidget* window = frame_->menuWindow) {
        window->removeEventFilter(impl.formFilter.get());
        if (QWidget* widget = impl.widget.data()) {
            widget->hide();
            widget->setParent(nullptr);
        }
        // The menu bar belongs to its menu.
        if (frame_->menuBar) frame_->menuBar->setParent(nullptr);
        delete window;
    }
}

void TForm::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (QWidget* window = FormAccess::Frame(*this)) window->setWindowTitle(ToQString(caption));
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
    // A form becomes an MDI frame or child once; it does not go back.
    if (formStyle_ == fsMDIChild || formStyle_ == fsMDIForm) return;
    formStyle_ = style;
    if (style == fsMDIForm) BecomeMDIFrame();
    if (style == fsMDIChild) BecomeMDIChild();
    ApplyWindowFlags();
}

void TForm::BecomeMDIFrame() {
    auto* area = new QMdiArea(WidgetOf(*this));
    area->setObjectName("MDIClient");
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    frame_->mdiArea = area;
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* sub) {
        if (!sub) return;
        if (auto* child = dynamic_cast<TForm*>(ControlOfWidget(sub->widget()))) MDIChildActivated(child);
    });
    area->show();
    Realign();
}

void TForm::BecomeMDIChild() {
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (!main || main == this || main->formStyle_ != fsMDIForm || !main->frame_->mdiArea) {
        // Without an MDI frame to live in, the form stays a window of its own.
        formStyle_ = fsNormal;
        return;
    }
    QWidget* widget = WidgetOf(*this);
    const QSize client = widget->size();
    auto* sub = new QMdiSubWindow;
    sub->setObjectName(widget->objectName() + "Frame");
    sub->setWidget(widget);
    frame_->mdiSub = sub;
    mdiFrame_ = main;
    main->mdiChildren_.insert(main->mdiChildren_.begin(), this);
    main->frame_->mdiArea->addSubWindow(sub);
    sub->resize(client + (sub->size() - widget->size()));
    sub->setWindowTitle(ToQString(caption_));
    // Document windows show as they are made, and the new one is the active one at once.
    shownOnce_ = true;
    Impl().visible = true;
    if (OnShow) OnShow(this);
    sub->show();
    main->frame_->mdiArea->setActiveSubWindow(sub);
}

void TForm::MDIChildActivated(TForm* child) {
    auto it = std::find(mdiChildren_.begin(), mdiChildren_.end(), child);
    if (it == mdiChildren_.end()) return;
    std::rotate(mdiChildren_.begin(), it, it + 1);
    if (child->OnActivate) child->OnActivate(child);
}

TForm* TForm::ActiveMDIChild() const {
    if (!frame_->mdiArea) return nullptr;
    // currentSubWindow, unlike activeSubWindow, keeps the child while the application is inactive.
    QMdiSubWindow* sub = frame_->mdiArea->currentSubWindow();
    if (!sub) return nullptr;
    auto* child = dynamic_cast<TForm*>(ControlOfWidget(sub->widget()));
    if (!child || std::find(mdiChildren_.begin(), mdiChildren_.end(), child) == mdiChildren_.end()) return nullptr;
    return child;
}

TForm* TForm::MDIChildren(int index) const {
    if (index < 0 || index >= MDIChildCount()) return nullptr;
    return mdiChildren_[static_cast<size_t>(index)];
}

void TForm::AlignedRemainder(int left, int top, int width, int height) {
    if (frame_ && frame_->mdiArea) frame_->mdiArea->setGeometry(left, top, width, height);
}

int TForm::MenuHeight() const {
    if (!frame_->menuWindow || !frame_->menuBar) return 0;
    return frame_->menuBar->sizeHint().height();
}

void TForm::SetMenu(TMainMenu* menu) {
    if (menu == menu_ || formStyle_ == fsMDIChild) return;
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    if (frame_->menuBar) {
        frame_->menuBar->hide();
        frame_->menuBar->setParent(nullptr);
        frame_->menuBar = nullptr;
    }
    menu_ = menu;
    if (!menu) {
        ResizeClient(ClientWidth(), ClientHeight());
        return;
    }
    if (!frame_->menuWindow) {
        // The menu bar sits above the client area, outside it, as a window's menu does: the form's
        // widget moves into a window that holds both.
        const bool shown = widget->isVisible();
        const QPoint pos = widget->pos();
        auto* window = new QWidget;
        window->setObjectName(widget->objectName() + "Window");
        window->setWindowTitle(ToQString(caption_));
        window->installEventFilter(Impl().formFilter.get());
        frame_->menuWindow = window;
        widget->setParent(window);
        widget->move(0, 0);
        widget->show();
        window->move(pos);
        ApplyWindowFlags();
        if (shown) window->show();
    }
    QMenuBar* bar = MenuBarOf(*menu);
    bar->setParent(frame_->menuWindow);
    frame_->menuBar = bar;
    bar->show();
    ResizeClient(ClientWidth(), ClientHeight());
}

void TForm::SetAcceptFiles(bool accept) {
    acceptFiles_ = accept;
    if (QWidget* widget = WidgetOf(*this)) widget->setAcceptDrops(accept);
}

void TForm::Dispatch(TMessage&) {}

void TForm::SetPopup(bool popup) {
    if (popup == popup_) return;
    popup_ = popup;
    ApplyWindowFlags();
}

QWidget* TForm::OwnerWindow() const {
    // A form shown inside another control keeps that parent.
    if (Parent()) return WidgetOf(*Parent());
    const bool tool = borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin;
    if (!tool && formStyle_ != fsStayOnTop && !popup_) return nullptr;
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (!main || main == this) return nullptr;
    QWidget* window = FormAccess::Frame(*main);
    return window ? window->window() : nullptr;
}

void TForm::ApplyWindowFlags() {
    QWidget* window = FormAccess::Frame(*this);
    if (!window || frame_->mdiSub) return;
    // An owned window stays above its owner by being its transient; only a form of its own stays above
    // every program.
    QWidget* owner = OwnerWindow();
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle_) {
        // Window managers keep a plain window with a parent below its owner once that is activated: an
        // owned borderless form is a frameless tool window, which they keep above it.
        case bsNone: flags = (owner ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint; break;
        case bsToolWindow:
        case bsSizeToolWin: flags = Qt::Tool; break;
        case bsDialog: flags = Qt::Dialog; break;
        default: break;
    }
    if (formStyle_ == fsStayOnTop && !owner) flags |= Qt::WindowStaysOnTopHint;
    if (popup_) {
        // Above everything while it shows, placed where it is put, and never the focus window.
        flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    }
    // Showing a floating palette leaves the keyboard where it was: the main window keeps it at start-up,
    // when the tool windows show around it.
    window->setAttribute(Qt::WA_ShowWithoutActivating, popup_ || (owner && (flags & Qt::Tool) == Qt::Tool));
    const bool shown = window->isVisible();
    const QPoint pos = window->pos();
    if (window->parentWidget() != owner) {
        window->setParent(owner, flags);
        window->move(pos);
    } else {
        window->setWindowFlags(flags);
    }
    ResizeClient(ClientWidth(), ClientHeight());
    if (shown) window->show();
}

void TForm::BeginSystemMove() {
    QWidget* window = FormAccess::Frame(*this);
    if (!window || frame_->mdiSub || !window->isVisible()) return;
    StopFollowing();
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) && !Impl().leftPressed) return;
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove()) {
        // The window manager has the pointer now; the release goes to it, not to the form.
        Impl().leftPressed = false;
        return;
    }
    // From where the press was: moves the program has not yet seen count too.
    const TPoint pointer = Mouse->CursorPos();
    const QPoint from = Impl().leftPressed ? Impl().pressScreen : QPoint(pointer.x, pointer.y);
    auto follower = std::make_unique<FormMoveFollower>(*this, window, from - window->pos());
    qApp->installEventFilter(follower.get());
    frame_->follower = std::move(follower);
}

bool TForm::Moving() const {
    const auto* follower = dynamic_cast<const FormMoveFollower*>(frame_->follower.get());
    return follower && follower->Active();
}

void TForm::StopFollowing() {
    if (!frame_->follower) return;
    if (qApp) qApp->removeEventFilter(frame_->follower.get());
    frame_->follower.reset();
}

TWindowState TForm::WindowState() const {
    QWidget* window = FormAccess::Frame(*this);
    if (!window) return wsNormal;
    if (window->windowState() & Qt::WindowMinimized) return wsMinimized;
    if (window->windowState() & Qt::WindowMaximized) return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
    QWidget* window = FormAccess::Frame(*this);
    if (!window) return;
    Qt::WindowStates s = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == wsMinimized) s |= Qt::WindowMinimized;
    if (state == wsMaximized) s |= Qt::WindowMaximized;
    window->setWindowState(s);
}

int TForm::Left() const {
    QWidget* window = FormAccess::Frame(*this);
    return window ? window->x() : 0;
}

int TForm::Top() const {
    QWidget* window = FormAccess::Frame(*this);
    return window ? window->y() : 0;
}

int TForm::Width() const {
    if (frame_->mdiSub) return frame_->mdiSub->width();
    const FrameMetrics f = FrameOf(borderStyle_);
    return ClientWidth() + f.left + f.right;
}

int TForm::Height() const {
    if (frame_->mdiSub) return frame_->mdiSub->height();
    const FrameMetrics f = FrameOf(borderStyle_);
    return ClientHeight() + f.top + f.bottom + MenuHeight();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    if (QMdiSubWindow* sub = frame_->mdiSub) {
        sub->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
        if (sub->layout()) sub->layout()->activate();
        return;
    }
    const FrameMetrics f = FrameOf(borderStyle_);
    FormAccess::Frame(*this)->move(left, top);
    ResizeClient(width - f.left - f.right, height - f.top - f.bottom - MenuHeight());
}

bool TForm::Sizeable() const { return borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin; }

void TForm::ResizeClient(int width, int height) {
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (QMdiSubWindow* sub = frame_->mdiSub) {
        const QSize margin = sub->size() - widget->size();
        sub->resize(width + margin.width(), height + margin.height());
        if (sub->layout()) sub->layout()->activate();
        Realign();
        return;
    }
    // Code may size any form; the user can size only the sizeable ones.
    if (QWidget* window = frame_->menuWindow) {
        const int bar = MenuHeight();
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(width, height + bar);
        if (frame_->menuBar) frame_->menuBar->setGeometry(0, 0, width, bar);
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget->setGeometry(0, bar, width, height);
        if (!Sizeable()) window->setFixedSize(window->size());
        Realign();
        return;
    }
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget->resize(width, height);
    if (!Sizeable()) widget->setFixedSize(widget->size());
    // A hidden form hears of its size only when it shows; its aligned controls follow now.
    Realign();
}

int TForm::ClientWidth() const { return WidgetOf(*this) ? WidgetOf(*this)->width() : 0; }
int TForm::ClientHeight() const { return WidgetOf(*this) ? WidgetOf(*this)->height() : 0; }

void TForm::SetClientWidth(int width) { ResizeClient(width, ClientHeight()); }

void TForm::SetClientHeight(int height) { ResizeClient(ClientWidth(), height); }

void TForm::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

void TForm::ApplyPosition() {
    QWidget* window = FormAccess::Frame(*this);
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
    if (!window || area.isEmpty()) return;
    window->move(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2);
}

namespace {

// The owned forms shown before the main form: they show with it.
struct FormWaiting {
    TForm* form;
    QPointer<QWidget> frame;
};
std::vector<FormWaiting>& FormWaitingForOwner() {
    static std::vector<FormWaiting> waiting;
    return waiting;
}

}  // namespace

void TForm::Show() {
    QWidget* window = FormAccess::Frame(*this);
    if (!window) return;
    if (Impl().visible && window->isVisible()) {
        if (frame_->mdiSub && mdiFrame_ && mdiFrame_->frame_->mdiArea) {
            mdiFrame_->frame_->mdiArea->setActiveSubWindow(frame_->mdiSub);
            return;
        }
        window->raise();
        if (!popup_) window->activateWindow();
        return;
    }
    if (!shownOnce_) {
        shownOnce_ = true;
        ApplyPosition();
    }
    // A form made before the main form is owned once both exist.
    if (!frame_->mdiSub && window->parentWidget() != OwnerWindow()) ApplyWindowFlags();
    Impl().visible = true;
    if (OnShow) OnShow(this);
    if (!frame_->mdiSub && !popup_) {
        // Mapped before its owner, a window would stay below it once the owner shows and takes the focus:
        // it waits and shows with the owner.
        if (QWidget* owner = OwnerWindow(); owner && !owner->isVisible()) {
            FormWaitingForOwner().push_back({this, window});
            return;
        }
    }
    if (frame_->mdiSub) WidgetOf(*this)->show();
    window->show();
    if (Application && Application->MainForm() == this) {
        std::vector<FormWaiting> waiting;
        waiting.swap(FormWaitingForOwner());
        for (const FormWaiting& w : waiting) {
            if (w.frame && w.form->Visible()) w.frame->show();
        }
    }
    if (frame_->mdiSub && mdiFrame_ && mdiFrame_->frame_->mdiArea) {
        mdiFrame_->frame_->mdiArea->setActiveSubWindow(frame_->mdiSub);
        return;
    }
    if (!popup_) window->activateWindow();
}

void TForm::Hide() {
    QWidget* window = FormAccess::Frame(*this);
    const bool wasVisible = Impl().visible;
    const bool wasActive = window && window->isVisible() && window->isActiveWindow() && !frame_->mdiSub;
    Impl().visible = false;
    if (window) window->hide();
    // The activation goes back to the main form, as it does to an owner: a window manager may hand the
    // focus elsewhere or nowhere, and the keys would go to a window that is gone.
    if (wasActive) FormAccess::ActivateMainForm(this);
    if (wasVisible && OnHide) OnHide(this);
}

bool TForm::CloseQuery() {
    // A frame asks its documents first, the most recently active first, and stops at a refusal.
    const std::vector<TForm*> children = mdiChildren_;
    for (TForm* child : children) {
        if (!child->CloseQuery()) return false;
    }
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    // A document window is minimised unless its handler says otherwise, as an MDI child is.
    if (frame_->mdiSub) action = caMinimize;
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

void TForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (!modal_ || result == mrNone) return;
    // The close protocol runs once the handler that set the result has returned.
    QWidget* widget = WidgetOf(*this);
    if (!widget || !QCoreApplication::instance()) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, guard = QPointer<QWidget>(widget)] {
            if (guard) CheckModal();
        },
        Qt::QueuedConnection);
}

void TForm::CheckModal() {
    if (!modal_ || modalEnded_ || modalResult_ == mrNone) return;
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        if (OnClose) OnClose(this, action);
    }
    if (action == caNone) {
        modalResult_ = mrNone;
        return;
    }
    if (action == caFree) freeAfterModal_ = true;
    modalEnded_ = true;
}

TModalResult TForm::ShowModal() {
    QWidget* window = FormAccess::Frame(*this);
    if (!window || modal_ || !QCoreApplication::instance() || frame_->mdiSub) return mrCancel;
    modal_ = true;
    ++modalRuns_;
    modalEnded_ = false;
    modalResult_ = mrNone;
    freeAfterModal_ = false;
    window->setWindowModality(Qt::ApplicationModal);
    Show();
    if (TestHooks().modalStarted) TestHooks().modalStarted(*this);
    while (!modalEnded_) {
        if (Application && Application->Terminated()) FormAccess::AbortModal(*this, mrCancel);
        if (modalResult_ != mrNone) CheckModal();
        if (modalEnded_) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    modal_ = false;
    Hide();
    window->setWindowModality(Qt::NonModal);
    const TModalResult result = modalResult_;
    if (freeAfterModal_) Release();
    return result;
}

CImageViewWin32& TForm::Surface() { return SurfaceOf(Impl()); }

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

}  // namespace vuvo
