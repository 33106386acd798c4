#include "ui/main/auto_save.h"

#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "fileformats/pmp/pmp_pair.h"
#include "ui/main/main_form.h"

namespace vuvo {

bool AutoSaveIdUsable(const std::string& id) { return !id.empty() && IsGoodFilename(utf8_to_unicode(id)); }

void TMainForm::AutoSavePath(const std::string& id, std::u16string& pmiPath, std::u16string& pmibinPath,
                             std::u16string& xmlPath, std::u16string& pmpPath) {
    const std::u16string folder = AutoSaveFolder + utf8_to_unicode(id) + u"/";
    const std::u16string bare = folder.substr(0, folder.size() - 1);
    if (AutoSaveIdUsable(id) && !AutoSaveFolder.empty() && !IsFolderExists(bare)) NCreateDir(bare);
    pmiPath = folder + kAutoSavePmi;
    pmibinPath = folder + kAutoSavePmibin;
    xmlPath = folder + kAutoSaveXml;
    pmpPath = folder + kAutoSavePmp;
}

void TMainForm::AutoSaveClean(const std::string& id, bool all) {
    // An empty or odd identifier would name the auto-save folder itself or a place outside it.
    if (!AutoSaveIdUsable(id) || AutoSaveFolder.empty()) return;
    const std::u16string folder = AutoSaveFolder + utf8_to_unicode(id);
    if (!IsFolderExists(folder)) return;
    std::u16string pmi, pmibin, xml, pmp;
    AutoSavePath(id, pmi, pmibin, xml, pmp);
    // The block file of a pass lives under a name of its own until the pass finishes.
    RemovePMIPairPieces(pmi, pmibin, "");
    NRemoveFile(pmi);
    NRemoveFile(pmibin);
    if (!all) return;
    NRemoveFile(xml);
    NRemoveFile(pmp);
    NRemoveDir(folder);
}

}  // namespace vuvo
