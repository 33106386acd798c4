#include "toolkit/application.h"

#include <QApplication>
#include <QPointer>

#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/qt_ui_services.h"

namespace vuvo {

TApplication* Application = nullptr;

namespace {

// Keys and the wheel reach the VCL handlers here, once per event, before Qt hands them to the widget and
// its parents.
class ToolkitQApplication : public QApplication {
public:
    ToolkitQApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        TrackInputEvent(event);
        // A handler may delete the receiver (a control closing its window); Qt must not deliver to it then.
        const QPointer<QObject> alive(receiver);
        if (DispatchInputEvent(receiver, event) || !alive) return true;
        return QApplication::notify(receiver, event);
    }
};

}  // namespace

struct ApplicationImpl {
    std::unique_ptr<QApplication> app;
};

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr), impl_(std::make_unique<ApplicationImpl>()) {
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (!QCoreApplication::instance()) impl_->app = std::make_unique<ToolkitQApplication>(argc, argv);
    // The main form's close ends the program, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    Application = this;
}

TApplication::~TApplication() {
    // The forms go while Qt is still there.
    DestroyComponents();
    mainForm_ = nullptr;
    if (Application == this) Application = nullptr;
    impl_->app.reset();
}

void TApplication::SetTitle(const UnicodeString& title) {
    title_ = title;
    QGuiApplication::setApplicationDisplayName(ToQString(title));
}

void TApplication::FormCreated(TForm* form) {
    if (!mainForm_) mainForm_ = form;
    form->DoCreate();
}

void TApplication::FormDestroyed(TForm* form) {
    if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::Run() {
    if (terminated_) return;
    if (mainForm_) mainForm_->Show();
    // Terminate may come from a handler that ran inside Show.
    if (terminated_) return;
    QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace vuvo
