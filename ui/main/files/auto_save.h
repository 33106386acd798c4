// The main window's side of auto-save: it schedules each document window's copy from the ant timer in
// steps of about 100 ms, names its files, keeps the last five finished copies in the backup folder, cleans
// the copy away when the document is saved or closed, and offers what is left at the next start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuvo {

class TMainForm;
class TMDIChild;

// The main window's auto-save road (its `autoSave`): each document's copy under AutoSaveFolder + its id.
class CAutoSaveRoad {
public:
    explicit CAutoSaveRoad(TMainForm& form) : form_(form) {}

    // A tick of the ant timer: the document in front, unless a press, a held key, a transform, a filter
    // preview, the engine or the progress window is busy.
    void AutoSave();
    void AutoSave(TMDIChild* child);
    void AutoSavePath(const std::string& id, std::u16string& pmiPath, std::u16string& pmibinPath,
                      std::u16string& xmlPath, std::u16string& pmpPath);
    void AutoSaveBackup(const std::string& id);
    void AutoSaveClean(const std::string& id, bool all);
    void AutoSaveRecover();

    std::u16string AutoSaveFolder;
    std::u16string AutoSaveBackupFolder;

private:
    TMainForm& form_;
};

// The names of the four files in a window's auto-save folder.
inline constexpr const char16_t* kAutoSavePmi = u"auto_save.pmi";
inline constexpr const char16_t* kAutoSavePmibin = u"auto_save.pmibin";
inline constexpr const char16_t* kAutoSaveXml = u"auto_save_path.xml";
inline constexpr const char16_t* kAutoSavePmp = u"auto_save.pmp";
inline constexpr int kAutoSaveBackupsKept = 5;
// A tick runs layer steps until they have taken this long together.
inline constexpr uint64_t kAutoSaveTickMs = 100;

// An identifier that may name a folder under the auto-save folder: a bare, non-empty name.
bool AutoSaveIdUsable(const std::string& id);

// Of the backup copies (file names without folder), the one to delete: with more than five, the one whose
// name without extension is the smallest decimal number (the first listed among equals); -1 for none,
// also when no name is a number.
int AutoSaveBackupToDelete(const std::vector<std::u16string>& names);

}  // namespace vuvo
