#include "ui/main/startup/startup.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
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
#include "platform/folders.h"
#include "platform/threads.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/psd/psd_reader.h"
#include "toolkit/application.h"
#include "toolkit/bring_to_front.h"
#include "toolkit/install.h"
#include "ui/languages/language.h"
#include "ui/languages/own_texts.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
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

// Before the main window there is nothing to save: a request to end ends the program at once, also while a
// message is up. True when one came already.
bool StartupEndAtOnce() {
    StartupSetEndSignals(SIG_DFL);
    return gStartupEndRequested != 0;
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

}  // namespace

std::u16string StartupPathArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tour") continue;
        if (arg.empty() || arg.front() == '/') return utf8_to_unicode(arg);
        // A running instance has a working folder of its own, and the recent lists outlive this one.
        std::error_code error;
        std::filesystem::path full = std::filesystem::absolute(arg, error);
        if (error) return utf8_to_unicode(arg);
        // "./" and "a/./b" go; ".." stays, since it means the parent of a link's target.
        std::string text;
        for (const auto& part : full) {
            if (part == ".") continue;
            if (!text.empty() && text.back() != '/') text += '/';
            text += part.string();
        }
        return utf8_to_unicode(text);
    }
    return {};
}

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
    InstanceFolderState state = InstanceFolderState::Ready;
    std::string tried;
    const std::string instanceFolder = InstanceFolder(&state, &tried);
    CSingleInstance instance(instanceFolder);
    bool alone = false;
    if (state == InstanceFolderState::Ready && !instance.Acquire()) {
        if (instance.HeldElsewhere()) {
            // Another start holds the lock: hand the file over and let it come to the front.
            instance.SendToRunning(path);
            return 0;
        }
        alone = true;
    }
    if (state == InstanceFolderState::Unusable || alone) {
        // Without the folder there is no hand-over, but the user still gets the program.
        ChooseLanguage(kLangIndexAuto);
        std::fprintf(stderr, "pimola+: %s\n\n%s\n", unicode_to_utf8(OwnStr(kOwnInstanceAlone)).c_str(), tried.c_str());
    }

    TApplication app(argc, argv);
    InstallQtServices();
    InstallProgramServices();
    app.SetTitle(u"pimola+");
    SetDialogTitle(u"pimola+");

    if (state == InstanceFolderState::Foreign) {
        // Another user's folder in our place: starting could hand that user's files to us or ours to them.
        if (StartupEndAtOnce()) {
            UninstallQtServices();
            return 1;
        }
        ChooseLanguage(kLangIndexAuto);
        const std::u16string text = OwnStr(kOwnInstanceFolderForeign) + u"\n\n" + utf8_to_unicode(tried);
        std::fprintf(stderr, "pimola+: %s\n", unicode_to_utf8(text).c_str());
        ShowDialog(nullptr, text, kDialogWarning, kDialogOk);
        UninstallQtServices();
        return 1;
    }

    const std::u16string folder = ConfigFolderPath();
    // Made private here only when missing: the main window warns about one that others could write to.
    if (folder.empty() || !MakeFolderTree(unicode_to_utf8(folder), 0700)) {
        if (StartupEndAtOnce()) {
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
        MakeWindow(row, &app);
    }
    // Long operations report to the progress window from here on.
    ScopedWindowServices progressWindow(FormProgress);
    main->OnWatchTick = [&instance, main]() {
        // A message box of this batch runs the timer again inside it: no second batch starts meanwhile.
        static bool handing = false;
        if (!handing) {
            handing = true;
            std::vector<std::u16string> paths;
            bool front = false;
            for (const HandOver& h : instance.Poll()) {
                if (!h.path.empty()) paths.push_back(h.path);
                front = true;
            }
            main->OpenHandedPaths(paths);
            if (front) BringToFront(*main);
            handing = false;
        }
        // Files handed over before the request to end are opened first: they came first; so is the one
        // named on the command line when the window was never activated (a desktop that keeps the focus
        // elsewhere). Inside a batch's message box the request waits for the answer.
        if (gStartupEndRequested && !handing) main->OpenCommandLineFile();
        if (gStartupEndRequested && !handing && !StartupCloseMustWait(*main)) {
            gStartupEndRequested = 0;
            main->Close();
        }
    };
    main->files->CommandLinePath = path;
    app.Run();
    UninstallQtServices();
    return 0;
}

}  // namespace vuvo
