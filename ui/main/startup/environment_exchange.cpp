#include "ui/main/startup/environment_exchange.h"

#include <charconv>
#include <string>

#include "core/text/text_encoding.h"
#include "engine/settings/system.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/updown.h"
#include "ui/dialogs/environment_form.h"
#include "ui/main/child_form.h"
#include "ui/main/startup/main_config.h"
#include "ui/main/main_form.h"
#include "ui/main/window_table.h"
#include "ui/main/windows.h"
#include "ui/ui_helpers.h"

namespace vuvo {

namespace {

constexpr int kEnvExchangeRotSteps[] = {90, 45, 30, 15};

}  // namespace

std::optional<int> EnvThumbWidth(const std::u16string& text) {
    std::string s = unicode_to_utf8(text);
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::nullopt;
    s = s.substr(a, s.find_last_not_of(" \t") - a + 1);
    long long v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number too long for any width is still a number: it is clamped like the others.
    if (error == std::errc::result_out_of_range) {
        const bool negative = !s.empty() && s[0] == '-';
        return negative ? 1 : 2048;
    }
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (v <= 0) return 1;
    if (v > 2048) return 2048;
    return static_cast<int>(v);
}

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

void EnvFillDialog(TFormEnv& d, const CMainConfig& config, const CDidudSystem& system, const TEnvLockSettings& lock,
                   bool documentsOpen) {
    d.CheckBoxThumb->SetChecked(config.ThumbSave);
    d.CheckBoxThumbFolder->SetChecked(config.ThumbFolder);
    d.EditFolderThumb->SetText(config.ThumbFolderName);
    d.ComboBoxLong->SetText(UiNumber(config.ThumbWidth));
    d.CheckBoxText->SetChecked(config.TextSave);
    d.UpdateControl();
    d.CheckBoxBackup->SetChecked(config.AutoBackup);
    d.EditFolderBackup->SetText(config.AutoBackupFolderName);
    d.CheckBoxAutoSave->SetChecked(config.AutoSave);
    d.CheckBoxFontCaution->SetChecked(config.FontCaution);
    d.UpdateControl();
    d.ComboBoxTail->SetItemIndex(config.TailMode);
    d.UpDownFrameMarginX->SetPosition(system.frameMarginX);
    d.UpDownFrameMarginY->SetPosition(system.frameMarginY);
    d.ComboBoxFrameMarginUnit->SetItemIndex(system.frameMarginUnit);
    d.CheckBoxSkipGrid->SetChecked(system.skipGrid);
    d.CheckBoxLock->SetEnabled(!documentsOpen);
    d.EditLockUser->SetEnabled(!documentsOpen);
    d.LabelLockUser->SetEnabled(!documentsOpen);
    d.CheckBoxLock->SetChecked(lock.enabled);
    d.EditLockUser->SetText(lock.user);
    d.CheckBoxNavi->SetChecked(config.NaviHQ);
    d.CheckBoxFullPath->SetChecked(config.DisplayFullPath);
    for (int i = 0; i < kEnvPaletteNames; ++i) d.EditPalette[i]->SetText(config.paletteNames[i]);
    for (int i = 0; i < kEnvLayerNames; ++i) d.EditLayer[i]->SetText(config.layerNames[i]);
    d.ComboBoxRotDeg->SetItemIndex(EnvRotDegIndex(system.viewRotDeg));
    d.ComboBoxDragType->SetItemIndex(system.dragZoomType);
    d.ComboBoxDragDir->SetItemIndex(system.dragZoomSense);
    d.CheckBoxRightSpoit->SetChecked(system.rightSpoit);
}

void EnvTakeDialog(const TFormEnv& d, CMainConfig& config, CDidudSystem& system, TEnvLockSettings& lock) {
    config.ThumbSave = d.CheckBoxThumb->Checked();
    config.ThumbFolder = d.CheckBoxThumbFolder->Checked();
    config.ThumbFolderName = d.EditFolderThumb->Text();
    config.TextSave = d.CheckBoxText->Checked();
    config.AutoBackup = d.CheckBoxBackup->Checked();
    config.AutoBackupFolderName = d.EditFolderBackup->Text();
    config.AutoSave = d.CheckBoxAutoSave->Checked();
    config.FontCaution = d.CheckBoxFontCaution->Checked();
    config.TailMode = d.ComboBoxTail->ItemIndex();
    lock.enabled = d.CheckBoxLock->Checked();
    lock.user = d.EditLockUser->Text();
    config.NaviHQ = d.CheckBoxNavi->Checked();
    config.DisplayFullPath = d.CheckBoxFullPath->Checked();
    system.frameMarginX = d.UpDownFrameMarginX->Position();
    system.frameMarginY = d.UpDownFrameMarginY->Position();
    system.frameMarginUnit = d.ComboBoxFrameMarginUnit->ItemIndex();
    system.skipGrid = d.CheckBoxSkipGrid->Checked();
    if (const std::optional<int> step = EnvRotDegOfIndex(d.ComboBoxRotDeg->ItemIndex())) system.viewRotDeg = *step;
    system.dragZoomType = d.ComboBoxDragType->ItemIndex();
    system.dragZoomSense = d.ComboBoxDragDir->ItemIndex();
    system.rightSpoit = d.CheckBoxRightSpoit->Checked();
    if (const std::optional<int> width = EnvThumbWidth(d.ComboBoxLong->Text())) config.ThumbWidth = *width;
    for (int i = 0; i < kEnvPaletteNames; ++i) config.paletteNames[i] = d.EditPalette[i]->Text();
    for (int i = 0; i < kEnvLayerNames; ++i) config.layerNames[i] = d.EditLayer[i]->Text();
}

void ActionFileEnvExecute(TMainForm& form) {
    if (!FormEnv) return;
    TEnvLockSettings lock{form.FileLock, form.FileLockUser};
    EnvFillDialog(*FormEnv, form.mainConfig, form.system, lock, form.MDIChildCount() > 0);
    if (FormEnv->ShowModal() != mrOk) return;
    EnvTakeDialog(*FormEnv, form.mainConfig, form.system, lock);
    form.FileLock = lock.enabled;
    form.FileLockUser = lock.user;
    if (TMDIChild* child = ActiveChild()) {
        child->UpdateView();
        child->UpdateCaption();
        form.FormUpdate(RefreshNaviResize);
    }
    if (auto* toolbar = Windows().Get<IRefreshTarget>(u"FormToolbar")) toolbar->SetActiveTool();
}

}  // namespace vuvo
