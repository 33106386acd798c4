/*
 * Carries the environment dialog's values between their owners and one record, in both directions.
 * ActionFileEnvExecute builds a request from the main configuration, the shared settings and a
 * local copy of the file-lock pair, and shows the dialog. Once Ask returns true, EnvTakeChoice
 * writes the answer back and the windows are refreshed. Two values change form on the way, the
 * thumbnail width as text and the rotation step as a list index, so each has a converter that can
 * refuse a value, and a refused value leaves the old setting in place.
 */
#include "ui/main/startup/environment_exchange.h"

#include <charconv>
#include <string>

#include "core/text/text_encoding.h"
#include "engine/settings/system.h"
#include "ui/dialogs/environment_form.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"
#include "ui/main/startup/main_config.h"
#include "ui/main/window_table.h"
#include "ui/main/windows.h"
#include "ui/ui_helpers.h"

namespace vuvo {

namespace {

// The position in this array is what travels as rotDegIndex, so it must keep the order of the
// dialog's list.
constexpr int kEnvExchangeRotSteps[] = {90, 45, 30, 15};

}  // namespace

// Blanks and tabs around the number are dropped, and all that remains must be the number: " 300 "
// gives 300, "0" gives 1, "5000" gives 2048, while "12px" and "+5" give none.
std::optional<int> EnvThumbWidth(const std::u16string& text) {
    std::string s = unicode_to_utf8(text);
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::nullopt;
    s = s.substr(a, s.find_last_not_of(" \t") - a + 1);
    long long v = 0;
    // from_chars skips no leading blanks, which is why the text is trimmed first.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number too long for any width is still a number: it is clamped like the others.
    if (error == std::errc::result_out_of_range) {
        // On overflow from_chars leaves v at 0, so the sign has to be read from the text itself.
        const bool negative = !s.empty() && s[0] == '-';
        return negative ? 1 : 2048;
    }
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (v <= 0) return 1;
    if (v > 2048) return 2048;
    return static_cast<int>(v);
}

// The search starts at 1 because 0 is also the answer for no match: 90 and an unlisted 60 both
// give 0.
int EnvRotDegIndex(int degrees) {
    for (int i = 1; i < 4; ++i) {
        if (kEnvExchangeRotSteps[i] == degrees) return i;
    }
    return 0;
}

std::optional<int> EnvRotDegOfIndex(int index) {
    if (index < 0 || index >= 4) return std::nullopt;
    return kEnvExchangeRotSteps[index];
}

// Only reads its sources; every field set here has its counterpart in EnvTakeChoice, so a new
// setting must be added to both.
TEnvRequest EnvRequestFor(const CMainConfig& config, const CDidudSystem& system, const TEnvLockSettings& lock,
                          bool documentsOpen) {
    TEnvRequest request;
    request.lockEditable = !documentsOpen;
    TEnvSettings& s = request.settings;
    s.thumbSave = config.ThumbSave;
    s.thumbFolder = config.ThumbFolder;
    s.thumbFolderName = config.ThumbFolderName;
    s.thumbWidth = UiNumber(config.ThumbWidth);
    s.textSave = config.TextSave;
    s.autoBackup = config.AutoBackup;
    s.backupFolderName = config.AutoBackupFolderName;
    s.autoSave = config.AutoSave;
    s.fontCaution = config.FontCaution;
    s.tailMode = config.TailMode;
    s.frameMarginX = system.frameMarginX;
    s.frameMarginY = system.frameMarginY;
    s.frameMarginUnit = system.frameMarginUnit;
    s.skipGrid = system.skipGrid;
    s.lock = lock.enabled;
    s.lockUser = lock.user;
    s.naviHQ = config.NaviHQ;
    s.fullPath = config.DisplayFullPath;
    // The dialog's counts drive these loops, so they must not exceed the sizes of the
    // configuration's arrays.
    for (int i = 0; i < kEnvPaletteNames; ++i) s.paletteNames[i] = config.paletteNames[i];
    for (int i = 0; i < kEnvLayerNames; ++i) s.layerNames[i] = config.layerNames[i];
    s.rotDegIndex = EnvRotDegIndex(system.viewRotDeg);
    s.dragZoomType = system.dragZoomType;
    s.dragZoomDir = system.dragZoomSense;
    s.rightSpoit = system.rightSpoit;
    return request;
}

void EnvTakeChoice(const TEnvSettings& s, CMainConfig& config, CDidudSystem& system, TEnvLockSettings& lock) {
    config.ThumbSave = s.thumbSave;
    config.ThumbFolder = s.thumbFolder;
    config.ThumbFolderName = s.thumbFolderName;
    config.TextSave = s.textSave;
    config.AutoBackup = s.autoBackup;
    config.AutoBackupFolderName = s.backupFolderName;
    config.AutoSave = s.autoSave;
    config.FontCaution = s.fontCaution;
    config.TailMode = s.tailMode;
    lock.enabled = s.lock;
    lock.user = s.lockUser;
    config.NaviHQ = s.naviHQ;
    config.DisplayFullPath = s.fullPath;
    system.frameMarginX = s.frameMarginX;
    system.frameMarginY = s.frameMarginY;
    system.frameMarginUnit = s.frameMarginUnit;
    system.skipGrid = s.skipGrid;
    // An index outside 0 .. 3, such as -1, leaves the current step as it was.
    if (const std::optional<int> step = EnvRotDegOfIndex(s.rotDegIndex)) system.viewRotDeg = *step;
    system.dragZoomType = s.dragZoomType;
    system.dragZoomSense = s.dragZoomDir;
    system.rightSpoit = s.rightSpoit;
    if (const std::optional<int> width = EnvThumbWidth(s.thumbWidth)) config.ThumbWidth = *width;
    for (int i = 0; i < kEnvPaletteNames; ++i) config.paletteNames[i] = s.paletteNames[i];
    for (int i = 0; i < kEnvLayerNames; ++i) config.layerNames[i] = s.layerNames[i];
}

void ActionFileEnvExecute(TMainForm& form) {
    if (!FormEnv) return;
    // A copy of the pair, so that the registry itself is touched only after the dialog was
    // accepted.
    TEnvLockSettings lock{form.files->FileLock, form.files->FileLockUser};
    TEnvSettings choice;
    if (!FormEnv->Ask(EnvRequestFor(form.mainConfig, form.system, lock, form.MDIChildCount() > 0), &choice)) return;
    EnvTakeChoice(choice, form.mainConfig, form.system, lock);
    form.files->FileLock = lock.enabled;
    form.files->FileLockUser = lock.user;
    // Without an open document there is no view or caption to renew.
    if (TMDIChild* child = ActiveChild()) {
        child->UpdateView();
        child->UpdateCaption();
        form.FormUpdate(RefreshNaviResize);
    }
    if (auto* toolbar = Windows().Get<IRefreshTarget>(u"FormToolbar")) toolbar->SetActiveTool();
    // The set names may have changed.
    if (auto* palette = Windows().Get<IPaletteWindowCommands>(u"FormPalette")) palette->UpdateCombo();
}

}  // namespace vuvo
