// The document-wide commands in tests: the real main window with documents, the dialogs they ask replaced
// by recording fakes that answer from a script, and the progress window recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/services/window_services.h"
#include "tests/ui/main/main_frame.h"
#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "ui/main/child_form.h"
#include "ui/main/document/document_dialogs.h"

namespace vuvo::main_test {

// A stand-in for a window of the window table: a form of the row's name, found by the directory as the real
// one is (a name cleared takes it out again).
class FakeWindow : public TForm {
public:
    explicit FakeWindow(const char16_t* formName) : TForm(Application) { SetName(formName); }
};

// One dialog: records every request, answers OK with the scripted values unless told to cancel.
template <class TInterface, class TRequest, class TChoice>
class FakeDocumentDialog : public FakeWindow, public TInterface {
public:
    using FakeWindow::FakeWindow;
    bool Ask(const TRequest& request, TChoice* choice) override {
        requests.push_back(request);
        if (!ok) return false;
        *choice = answer;
        return true;
    }
    bool ok = true;
    TChoice answer;
    std::vector<TRequest> requests;
};

using FakeRasterizeDialog = FakeDocumentDialog<IRasterizeOptionDialog, TRasterizeRequest, TRasterizeChoice>;
using FakeResoDialog = FakeDocumentDialog<ICanvasResoDialog, TCanvasRequest, TResampleChoice>;
using FakeSizeDialog = FakeDocumentDialog<ICanvasSizeDialog, TCanvasRequest, TResizeChoice>;
using FakeExtendDialog = FakeDocumentDialog<ISelectExtendDialog, TSelectRequest, TSelectExtendChoice>;
using FakeBorderDialog = FakeDocumentDialog<ISelectBorderDialog, TSelectRequest, TSelectBorderChoice>;

class FakeRotateDialog : public FakeWindow, public IRotateDialog {
public:
    FakeRotateDialog() : FakeWindow(u"FormRot") {}
    int PreviewBoxSize() const override { return 100; }
    bool Ask(const CImage32& preview, TRotateChoice* choice) override {
        previewW = preview.width;
        previewH = preview.height;
        previewCentre = preview.PixelGet(preview.width / 2, preview.height / 2).c;
        ++asked;
        if (!ok) return false;
        *choice = answer;
        return true;
    }
    bool ok = true;
    TRotateChoice answer;
    int asked = 0;
    int previewW = 0, previewH = 0;
    uint32_t previewCentre = 0;
};

class FakeGridDialog : public FakeWindow, public IGridDialog {
public:
    FakeGridDialog() : FakeWindow(u"FormGridSet") {}
    bool Ask(TGridFields* fields) override {
        shown.push_back(*fields);
        if (edit) edit(*fields);
        return ok;
    }
    bool ok = true;
    std::function<void(TGridFields&)> edit;
    std::vector<TGridFields> shown;
};

class FakeDither : public FakeWindow, public IDitherUpdate {
public:
    FakeDither() : FakeWindow(u"FormDither") {}
    void DitherUpdate(CDidudEngine&, bool force) override { calls.push_back(force); }
    std::vector<bool> calls;
};

// The progress window's calls, in order.
class RecordingProgress : public WindowServices {
public:
    void BeginProgress() override { events.push_back("begin"); }
    bool ReportProgress(const CProgressCallbackInfo&) override { return true; }
    void EndProgress() override { events.push_back("end"); }
    void SetCancelEnabled(bool enabled) override { events.push_back(enabled ? "cancel on" : "cancel off"); }
    void ShowProgress() override { events.push_back("show"); }
    std::vector<std::string> events;
};

class DocumentCommandTest : public MainWindowTest {
protected:
    void TearDown() override {
        CloseDocumentWindows(form.get());
        MainWindowTest::TearDown();
    }
    TMainForm& OpenFrame() { return form ? *form : MakeMainFrame(form); }
    // A document in front with one layer of the type, at 300 dpi on white paper.
    TMDIChild& NewDocument(int w, int h, int32_t layerType = kLayer32) {
        OpenFrame();
        TMDIChild* child = CreateDocument(w, h, 300, layerType, true, TBpp32{0xFFFFFFFFu}, -1);
        EXPECT_NE(child, nullptr);
        return *child;
    }
    CDidudEngine& Doc() { return *ActiveChild()->Engine(); }
    CDidudUndo& History() { return ActiveChild()->Undo; }
    std::string LastLabel() {
        const TUndoData* d = History().NextUndo();
        return d ? d->label : std::string();
    }
    // Selects the canvas rectangle (mask 255).
    void SelectRect(int x, int y, int w, int h, uint8_t value = 255) {
        CDidudSelect* s = Doc().ActiveSelect();
        for (int j = y; j < y + h; ++j) s->mask.DrawXLine(x, x + w - 1, j, Bpp8(value), 255);
        s->selectType = kSelectShape;
    }
    void Paint32(int x, int y, int w, int h, uint32_t colour) {
        CDidudLayer* layer = Doc().ActiveLayer();
        for (int j = y; j < y + h; ++j) layer->image32.DrawXLine(x, x + w - 1, j, Bpp32(colour), 255);
        layer->OnUpdate();
        Doc().UpdateCopy();
    }

    RecordingProgress progress;
    ScopedWindowServices scopedProgress{&progress};
};

}  // namespace vuvo::main_test
