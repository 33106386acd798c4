// The brush window's files: the brush list, the size candidates and the two folders brushes draw from.
#include <cstdio>
#include <ctime>

#include "brush/script/script_host.h"
#include "core/dialog/dialog.h"
#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "engine/text/engine_strings.h"
#include "fileformats/xml/brush_file.h"
#include "fileformats/xml/brush_size_file.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_sizes.h"
#include "ui/brushes/builtin_brushes.h"
#include "ui/languages/own_texts.h"
#include "ui/main/main_form.h"
#include "ui/main/startup/main_config.h"

namespace vuvo {

namespace {
// Empty while there is no main window. Loading and saving test for that first, since the names
// below are built by plain concatenation and would turn into bare relative paths. For the same
// reason the folder has to end with its separator.
std::u16string ConfigFolderOf() { return MainForm ? MainForm->ConfigFolder : std::u16string(); }
}  // namespace

std::u16string TFormBrush::BrushFileName() const { return ConfigFolderOf() + u"brush.xml"; }
std::u16string TFormBrush::BrushSizeFileName() const { return ConfigFolderOf() + u"brush_size.xml"; }
std::u16string TFormBrush::BrushScriptFolder() const { return ConfigFolderOf() + u"brush_script/"; }
std::u16string TFormBrush::BitmapBrushFolder() const { return ConfigFolderOf() + u"brush_bitmap/"; }

void TFormBrush::InitSizeList() { vuvo::InitSizeList(SizeList); }

bool TFormBrush::OpenBrushFile(int* active) {
    return OpenBrush(BrushFileName(), Brushes, BrushView.groups, active);
}

bool TFormBrush::SaveBrushFile() {
    // The flag marks an unreadable file that could not be moved aside; writing now would destroy
    // it.
    if (ConfigFolderOf().empty() || listUntouchable_) return false;
    const std::u16string path = BrushFileName();
    // An empty list is stored as no file at all: an existing file is removed, and a missing one
    // already counts as saved.
    if (Brushes.empty()) return !IsFileExists(path) || NRemoveFile(path);
    return SaveBrush(path, Brushes, BrushView.groups, BrushView.activeIndex);
}

void TFormBrush::OpenBrushSizeFile() {
    if (ConfigFolderOf().empty()) return;
    OpenBrushSize(BrushSizeFileName(), SizeList);
}

bool TFormBrush::SaveBrushSizeFile() {
    if (ConfigFolderOf().empty()) return false;
    return SaveBrushSize(BrushSizeFileName(), SizeList);
}

void TFormBrush::SaveLists() {
    if (ConfigFolderOf().empty()) return;
    // A list held back on purpose counts as saved, so it raises no warning. The sizes are
    // attempted even when the list fails; if both fail, the message names the brush list.
    const bool list = SaveBrushFile() || listUntouchable_;
    const bool sizes = SaveBrushSizeFile();
    if (list && sizes) {
        saveFailureTold_ = false;
        return;
    }
    // Told once until a save works again: a full disk would otherwise ask after every click.
    if (saveFailureTold_) return;
    // Set before the dialog opens, so a save that happens while it is up asks nothing more.
    saveFailureTold_ = true;
    ShowDialog(MainForm ? MainForm->Handle() : nullptr,
               OwnStr(kOwnBrushListSaveFailed) + u"\n\n" + (list ? BrushSizeFileName() : BrushFileName()), kDialogWarning,
               kDialogOk);
}

void TFormBrush::LoadLists() {
    const std::u16string folder = ConfigFolderOf();
    if (!folder.empty()) {
        MakeFolders(BrushScriptFolder());
        MakeFolders(BitmapBrushFolder());
        CBrushScript::SetRoot(BrushScriptFolder());
    }
    const int language = SLocale();
    CBrushScript::SetLang(language == kLanguageEnglish ? "en" : language == kLanguageChinese ? "zh" : "ja");
    int active = 0;
    if (folder.empty() || !OpenBrushFile(&active)) {
        const std::u16string path = BrushFileName();
        if (!folder.empty() && IsFileExists(path)) {
            // The list that cannot be read would be written over by the built-in set: it goes aside first.
            const std::u16string aside = StampedName(path, static_cast<long long>(std::time(nullptr)));
            if (std::rename(unicode_to_utf8(path).c_str(), unicode_to_utf8(aside).c_str()) == 0) {
                ShowDialog(MainForm ? MainForm->Handle() : nullptr, OwnStr(kOwnBrushListUnreadable) + u"\n" + aside,
                           kDialogWarning, kDialogOk);
            } else {
                listUntouchable_ = true;
            }
        }
        // A failed read may have filled part of the list or the groups, so both are emptied before
        // the built-in set goes in. Without a configuration folder the list stays empty.
        Brushes.clear();
        BrushView.groups.clear();
        if (!folder.empty()) InitBrush(Brushes, BrushScriptFolder());
        active = 0;
    }
    // The stored index is forced into the list: with 5 brushes, -3 becomes 0 and 12 becomes 4. An
    // empty list ends at -1, no active brush, because 0 >= 0 holds and the size less one is taken.
    active = std::max(active, 0);
    if (active >= static_cast<int>(Brushes.size())) active = static_cast<int>(Brushes.size()) - 1;
    BrushView.SetActiveIndex(active);
    // Comes last, so read and built-in brushes alike point at the tips this window owns.
    for (CBrushInfo& b : Brushes) b.tips = &BrushMaterial;
}

}  // namespace vuvo
