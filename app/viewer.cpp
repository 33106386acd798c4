#if PIMOLA_WITH_GUI
#include "app/viewer.h"

#include "app/test_image.h"
#include "core/dialog.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/install.h"
#include "toolkit/paintbox.h"
#include "toolkit/surface.h"

namespace vuvo {

namespace {

class TViewerForm : public TForm {
public:
    explicit TViewerForm(TComponent* owner) : TForm(owner) {
        SetName(u"MainForm");
        SetCaption(u"pimola+");
        SetPosition(poScreenCenter);
        const TTestImage image = MakeTestImage(640, 400);
        SetClientWidth(image.width);
        SetClientHeight(image.height);
        box_ = new TPaintBox(this);
        box_->SetName(u"PaintBoxPicture");
        box_->SetParent(this);
        box_->SetBounds(0, 0, image.width, image.height);
        // The surface keeps the picture; every repaint shows it again.
        box_->Surface().Copy(0, 0, image.pixels.data(), image.width, image.height, image.width);
    }

private:
    TPaintBox* box_ = nullptr;
};

}  // namespace

int RunViewer(int& argc, char** argv) {
    TApplication app(argc, argv);
    InstallQtUiServices();
    app.SetTitle(u"pimola+");
    SetDialogTitle(u"pimola+");
    TViewerForm* form = nullptr;
    app.CreateForm(form);
    app.Run();
    InstallUiServices(nullptr);
    return 0;
}

}  // namespace vuvo
#endif
