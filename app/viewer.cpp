/*
 * Opens a window on an image drawn once in the form's constructor; repaints only present it again.
 * Without PIMOLA_WITH_GUI nothing here is compiled.
 */
#if PIMOLA_WITH_GUI
#include "app/viewer.h"

#include "app/test_image.h"
#include "core/dialog/dialog.h"
#include "core/image/image_view.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/install.h"

namespace vuvo {

namespace {

class TViewerForm : public TForm {
public:
    explicit TViewerForm(TComponent* owner) : TForm(owner), view_(640, 400) {
        SetName(u"MainForm");
        SetCaption(u"pimola+");
        SetPosition(poScreenCenter);
        DrawTestImage(&view_);
        // The client area follows the view, so the 640 by 400 above sets both.
        SetClientWidth(view_.width);
        SetClientHeight(view_.height);
        // The view is presented on every repaint, as a document view presents its surface.
        OnPaint = [this](TObject*) { view_.Display(Handle()); };
    }

private:
    CImageViewWin32 view_;
};

}  // namespace

int RunViewer(int& argc, char** argv) {
    TApplication app(argc, argv);
    InstallQtServices();
    app.SetTitle(u"pimola+");
    SetDialogTitle(u"pimola+");
    TViewerForm* form = nullptr;
    app.CreateForm(form);
    // Returns when the event loop ends; the services stay installed until then, and app outlives
    // their removal.
    app.Run();
    UninstallQtServices();
    return 0;
}

}  // namespace vuvo
#endif
