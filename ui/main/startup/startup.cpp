#include "ui/main/startup/startup.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/dialog/dialog.h"
#include "core/files/file_system.h"
#include "core/image/image32.h"
#include "core/text/text_encoding.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/services/window_services.h"
#include "platform/threads.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/psd/psd_reader.h"
#include "toolkit/application.h"
#include "toolkit/bring_to_front.h"
#include "toolkit/install.h"
#include "ui/languages/language.h"
#include "ui/languages/own_texts.h"
#include "ui/main/child_form.h"
#include "ui/main/form_last.h"
#include "ui/main/main_form.h"
#include "ui/main/progress_form.h"
#include "ui/main/startup/single_instance.h"
#include "ui/main/window_table.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

// The thumbnail of a saved document: the flattened canvas on white, sampled at the centre of each thumbnail
// pixel. Only the canvas rows the thumbnail samples are composed, one row each on the pool's workers: a
// whole-canvas composite of a large page took over a second at every save and auto-save.
bool StartupThumbnail(CDidudEngine* engine, CImage32* dst) {
    if (!engine || engine->width < 1 || engine->height < 1 || dst->width < 1 || dst->height < 1) return false;
    CDidudEngineRaster own(engine);
    CDidudEngineRaster& raster = engine->raster ? *engine->raster : own;
    CRasterizeOption option;
    option.bgColor = Bpp32(0xFFFFFFFFu);
    const int workers = WorkersFor(dst->height, kRasterMaxWorkers);
    std::vector<CImage32> rows(static_cast<size_t>(workers));
    for (CImage32& row : rows)
        if (!row.Resize(engine->width, 1)) return false;
    RunBands(
        dst->height,
        [&](int y, int w) {
            const int sy = std::min(engine->height - 1, static_cast<int>((y + 0.5) * engine->height / dst->height));
            raster.RasterizeRect(&rows[w], &option, 0, sy, w);
            const TBpp32* src = rows[w].PixelAddress(0, 0);
            TBpp32* out = dst->PixelAddress(0, y);
            for (int x = 0; x < dst->width; ++x) {
                out[x] = src[std::min(engine->width - 1, static_cast<int>((x + 0.5) * engine->width / dst->width))];
            }
        },
        kRasterMaxWorkers);
    return true;
}

class CStartupThumbnail final : public ThumbnailRenderer {
public:
    bool Render(CDidudEngine* engine, CImage32* dst) override { return StartupThumbnail(engine, dst); }
};

// A request to end from the session (logout, kill): the window closes as if the user closed it, so every
// setting is saved.
volatile sig_atomic_t gStartupEndRequested = 0;

void StartupRequestEnd(int) { gStartupEndRequested = 1; }

void StartupSetEndSignals(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    // Calls the signal meets half-way go on: start-up code (the X connection, the instance lock, reading the
    // settings) is not written for EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// A request waits while closing would be refused for a while only: a document still opening or saving (its
// progress window pumps the events, so the watch tick meets it half-way), a filter previewing. Taken then,
// it was lost, and the program outlived the session.
bool StartupCloseMustWait(TMainForm& main) {
    if (CurrentWindowServices().ProgressVisible()) return true;
    for (int i = 0; i < main.MDIChildCount(); ++i) {
        const auto* child = dynamic_cast<const TMDIChild*>(main.MDIChildren(i));
        if (child && child->CloseBlocked()) return true;
    }
    return false;
}

// The first argument, when there is one: the file to open.
std::u16string StartupPathArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tour") continue;
        return utf8_to_unicode(arg);
    }
    return {};
}

}  // namespace

void InstallProgramServices() {
    InstallVectorObjectServices();
    InstallPsdMergedImageLoader();
    static CStartupThumbnail thumbnail;
    ThumbnailRendererSlot::Install(&thumbnail);
}

int RunPimola(int argc, char** argv) {
    // From the first moment: a request that comes while the windows are still made waits for the first
    // watch tick, which closes them as the user would.
    StartupSetEndSignals(&StartupRequestEnd);
    const std::u16string path = StartupPathArgument(argc, argv);
    CSingleInstance instance(InstanceFolder());
    if (!instance.Acquire()) {
        // Another start holds the lock: hand the file over and let it come to the front.
        instance.SendToRunning(path);
        return 0;
    }

    TApplication app(argc, argv);
    InstallQtServices();
    InstallProgramServices();
    app.SetTitle(u"pimola+");
    SetDialogTitle(u"pimola+");

    const std::u16string folder = ConfigFolderPath();
    if (folder.empty() || !MakeFolders(folder)) {
        // Nothing to save: a request to end ends the program at once, also while the message is up.
        StartupSetEndSignals(SIG_DFL);
        if (gStartupEndRequested) {
            UninstallQtServices();
            return 1;
        }
        // No settings to choose from: the user's locale says the language of the one message.
        ChooseLanguage(kLangIndexAuto);
        const std::u16string text = OwnStr(kOwnConfigFolderFailed) + u"\n\n" + folder;
        std::fprintf(stderr, "pimola+: %s\n", unicode_to_utf8(text).c_str());
        ShowDialog(nullptr, text, kDialogWarning, kDialogOk);
        UninstallQtServices();
        return 1;
    }

    TMainForm* main = nullptr;
    app.CreateForm(main);
    for (const WindowRow& row : kWindowRows) {
        if (row.make) row.make(&app);
    }
    // Long operations report to the progress window from here on.
    ScopedWindowServices progressWindow(FormProgress);
    main->OnWatchTick = [&instance, main]() {
        // Files handed over before the request to end are opened first: they came first.
        for (const HandOver& h : instance.Poll()) {
            if (!h.path.empty()) main->OpenHandedPath(h.path);
            BringToFront(*main);
        }
        if (gStartupEndRequested && !StartupCloseMustWait(*main)) {
            gStartupEndRequested = 0;
            main->Close();
        }
    };
    main->CommandLinePath = path;
    app.Run();
    UninstallQtServices();
    return 0;
}

}  // namespace vuvo
