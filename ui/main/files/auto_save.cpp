#include "ui/main/files/auto_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/dialog/dialog.h"
#include "core/files/file_enum.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/files/native_path.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/services/window_services.h"
#include "fileformats/pmp/pmp_pair.h"
#include "platform/clock.h"
#include "platform/ui_services.h"
#include "toolkit/keys.h"
#include "ui/devtools/debug_log.h"
#include "ui/main/child_form.h"
#include "ui/main/files/file_locks.h"
#include "ui/main/files/file_types.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/draw/view_filter.h"
#include "view/floating/floating.h"

namespace vuvo {

namespace {

void AutoSaveLog(const std::string& line) {
    if (FormDebugLog && FormDebugLog->Visible()) FormDebugLog->PushString(line);
}

std::string AutoSaveNumber(uint64_t n) { return std::to_string(n); }

bool AutoSaveDecimal(const std::u16string& name, int64_t* value) {
    const std::string text = unicode_to_utf8(name);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && ptr == end;
}

// The backup keeps the bytes of the finished copy. The copy is only ever replaced by a rename (the merge
// writes a new file), so a second name for the same file is that copy at no cost; a byte copy where no
// link can be made. Either lands under a temporary name that is renamed over the old backup or removed,
// so a failure keeps the old backup and nothing is left beside it. A backup that is already a name of the
// copy stays as it is: a rename between two names of one file does nothing.
bool AutoSaveCopyFile(const std::u16string& from, const std::u16string& to) {
    std::string source, target, native;
    if (!NativePath(from, source) || !NativePath(to, target) || !IsFileExists(from)) return false;
    struct stat copy {}, backup {};
    if (::stat(source.c_str(), &copy) == 0 && ::stat(target.c_str(), &backup) == 0 && copy.st_dev == backup.st_dev &&
        copy.st_ino == backup.st_ino)
        return true;
    std::u16string temp;
    if (!CreateSaveTemp(to, temp)) return false;
    if (!NativePath(temp, native)) {
        NRemoveFile(temp);
        return false;
    }
    ::unlink(native.c_str());
    if (::link(source.c_str(), native.c_str()) != 0) {
        std::error_code error;
        if (!std::filesystem::copy_file(source, native, std::filesystem::copy_options::overwrite_existing, error)) {
            NRemoveFile(temp);
            return false;
        }
    }
    const bool ok = CommitSaveTemp(temp, to);
    if (IsFileExists(temp)) NRemoveFile(temp);
    return ok;
}

// The path a recovery copy records comes from a file: it may become the document's path (a save writes
// there) and take a lock beside it only as an absolute path of a kind the program saves.
std::u16string AutoSaveRecordedPath(const std::u16string& recorded) {
    std::u16string ext = GetFileExt(recorded);
    ToLower(ext);
    std::string native;
    if (recorded.empty() || recorded.front() != u'/' || !NativePath(recorded, native) || !IsSavableExt(ext) ||
        !IsGoodFilename(GetFileName(recorded))) {
        return u"Untitled";
    }
    return recorded;
}

// A copy is readable by no one the document itself is not: the owner's bits of the document (or of the
// copy it copies) at most, and 0600 for one never saved.
void AutoSaveKeepPrivate(const std::u16string& copy, const std::u16string& document) {
    std::string native, own;
    if (!NativePath(copy, native)) return;
    mode_t mode = 0600;
    struct stat st;
    if (document != u"Untitled" && NativePath(document, own) && ::stat(own.c_str(), &st) == 0) mode &= st.st_mode;
    ::chmod(native.c_str(), mode);
}

}  // namespace

bool AutoSaveIdUsable(const std::string& id) { return !id.empty() && IsGoodFilename(utf8_to_unicode(id)); }

int AutoSaveBackupToDelete(const std::vector<std::u16string>& names) {
    if (static_cast<int>(names.size()) <= kAutoSaveBackupsKept) return -1;
    int chosen = -1;
    int64_t smallest = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        int64_t value = 0;
        if (!AutoSaveDecimal(ChangeFileExt(names[i], u""), &value)) continue;
        if (chosen < 0 || value < smallest) {
            chosen = static_cast<int>(i);
            smallest = value;
        }
    }
    return chosen;
}

void CAutoSaveRoad::AutoSave() {
    if (!form_.mainConfig.AutoSave) return;
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    if (child->Event.mouse.pressed) return;
    UiServices& ui = CurrentUiServices();
    if (ui.IsKeyDown(vk::Space) || ui.IsKeyDown(vk::Control) || ui.IsKeyDown(vk::Shift) || ui.IsKeyDown(vk::Menu))
        return;
    if (child->View.floating && child->View.floating->TransformMode()) return;
    if (child->View.filter && child->View.filter->previewing) return;
    if (child->Engine()->busy) return;
    if (CurrentWindowServices().ProgressVisible()) return;
    AutoSave(child);
}

void CAutoSaveRoad::AutoSave(TMDIChild* child) {
    CDidudEngine* engine = child->Engine();
    CDidudAutoSave& state = child->fileState.AutoSaveState;
    if (!engine) return;
    if (child->fileState.AutoSaveMergePending) {
        // The pass before finished last tick; no new pass begins before its copy is packed.
        child->fileState.AutoSaveMergePending = false;
        // A save or a close since has cleaned the folder away: nothing to pack, and no folder to make.
        if (!AutoSaveIdUsable(child->fileState.AutoSaveId) ||
            !IsFileExists(AutoSaveFolder + utf8_to_unicode(child->fileState.AutoSaveId) + u"/" + kAutoSavePmi))
            return;
        std::u16string pmi, pmibin, xml, pmp;
        AutoSavePath(child->fileState.AutoSaveId, pmi, pmibin, xml, pmp);
        const uint64_t t0 = NTick();
        const bool merged = state.MergePMP(pmi, pmibin, pmp);
        for (const std::u16string& file : {pmi, pmibin, xml, pmp}) AutoSaveKeepPrivate(file, engine->name);
        AutoSaveLog("[AutoSave] Merge - " + AutoSaveNumber(TickElapsed(t0, NTick())) + " [ms]");
        AutoSaveLog("");
        if (merged) AutoSaveBackup(child->fileState.AutoSaveId);
        return;
    }
    if (!state.NeedProcess(engine, &child->Undo)) return;
    std::u16string pmi, pmibin, xml, pmp;
    AutoSavePath(child->fileState.AutoSaveId, pmi, pmibin, xml, pmp);
    std::string steps;
    bool ran = false, finished = false, failed = false;
    uint64_t sum = 0;
    for (;;) {
        const int layer = state.nextLayer;
        const uint64_t t0 = NTick();
        const int result = state.Process(engine, &child->Undo, pmi, pmibin, false);
        const uint64_t ms = TickElapsed(t0, NTick());
        if (result == kAutoSavePassOpened) {
            AutoSaveLog("[AutoSave] Begin...");
            break;
        }
        if (result == kAutoSaveLayerWritten || result == kAutoSaveFinished) {
            steps += std::to_string(layer) + " : " + AutoSaveNumber(ms) + " [ms], ";
            ran = true;
            if (result == kAutoSaveFinished) {
                finished = true;
                break;
            }
            sum += ms;
            // The description closes the pass in a tick of its own, so that no tick holds the window for
            // it and nearly 100 ms of layers besides.
            if (sum >= kAutoSaveTickMs || state.nextLayer >= engine->layers.count) break;
            continue;
        }
        failed = result == kAutoSaveFailed;
        break;
    }
    const std::string timing =
        AutoSaveNumber(state.stepMs) + "/" + AutoSaveNumber(TickElapsed(state.passStartTick, NTick())) + " [ms]";
    std::u16string status = form_.Str(50) + u" " + utf8_to_unicode(timing);
    if (ran) AutoSaveLog(steps);
    if (finished) {
        state.ProcessDone(xml, engine->name);
        AutoSaveLog("[AutoSave] Done - " + timing);
        status = form_.Str(51);
        // Packing the copy (a copy of every block, committed to disk) takes the next tick, so that no tick
        // writes the description and the packed file both. Until then the new pair is the copy: the packed
        // one of the pass before would be recovered in its place.
        NRemoveFile(pmp);
        child->fileState.AutoSaveMergePending = true;
    }
    if (failed) {
        AutoSaveLog("[AutoSave] Canceled");
        AutoSaveLog("");
        AutoSaveClean(child->fileState.AutoSaveId, false);
        ShowDialog(form_.Handle(), form_.Str(52), kDialogWarning, kDialogOk);
    }
    if (ran && !status.empty()) form_.SetInfoStatus(status);
}

void CAutoSaveRoad::AutoSavePath(const std::string& id, std::u16string& pmiPath, std::u16string& pmibinPath,
                             std::u16string& xmlPath, std::u16string& pmpPath) {
    const std::u16string folder = AutoSaveFolder + utf8_to_unicode(id) + u"/";
    const std::u16string bare = folder.substr(0, folder.size() - 1);
    if (AutoSaveIdUsable(id) && !AutoSaveFolder.empty() && !IsFolderExists(bare)) NCreateDir(bare);
    pmiPath = folder + kAutoSavePmi;
    pmibinPath = folder + kAutoSavePmibin;
    xmlPath = folder + kAutoSaveXml;
    pmpPath = folder + kAutoSavePmp;
}

void CAutoSaveRoad::AutoSaveBackup(const std::string& id) {
    if (!AutoSaveIdUsable(id) || AutoSaveFolder.empty() || AutoSaveBackupFolder.empty()) return;
    const std::u16string copy = AutoSaveFolder + utf8_to_unicode(id) + u"/" + kAutoSavePmp;
    const std::u16string backup = AutoSaveBackupFolder + utf8_to_unicode(id) + u".pmp";
    // A replaced backup would keep the mode of the one before: the copy's own decides.
    if (AutoSaveCopyFile(copy, backup)) AutoSaveKeepPrivate(backup, copy);
    CFileEnum list;
    list.ExtractAdd(u".pmp");
    list.ListUp(AutoSaveBackupFolder, false);
    std::vector<std::u16string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(GetFileName(list.Filename(i)));
    const int victim = AutoSaveBackupToDelete(names);
    if (victim >= 0) NRemoveFile(list.Filename(victim));
}

void CAutoSaveRoad::AutoSaveClean(const std::string& id, bool all) {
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

void CAutoSaveRoad::AutoSaveRecover() {
    if (AutoSaveFolder.empty()) return;
    CFolderEnum folders;
    folders.ListUp(AutoSaveFolder);
    for (int i = 0; i < folders.Count(); ++i) {
        const std::string name = unicode_to_utf8(GetFileName(folders.Folder(i)));
        if (!AutoSaveIdUsable(name)) continue;
        std::u16string pmi, pmibin, xml, pmp;
        AutoSavePath(name, pmi, pmibin, xml, pmp);
        if (!IsFileExists(xml)) {
            AutoSaveClean(name, true);
            continue;
        }
        CDidudAutoSave reader;
        const std::u16string recorded = reader.Fullpath(xml);
        if (ShowDialog(form_.Handle(), form_.Str(53) + u"\n\n" + recorded, kDialogInformation, kDialogYesNo) != kAnswerYes) {
            AutoSaveClean(name, true);
            continue;
        }
        // The document goes back to the path it came from: that file's lock is asked about as an open would.
        const std::u16string path = AutoSaveRecordedPath(recorded);
        std::u16string holder;
        if (form_.files->FileLock && path != u"Untitled" && CLockInfo::ReadLockHolder(CLockInfo::LockFileOf(path), &holder) &&
            ShowDialog(form_.Handle(), form_.Str(6) + u"\n\n" + holder, kDialogWarning, kDialogOkCancel) != kAnswerOk) {
            // The copy stays for the next start.
            continue;
        }
        // The opener puts a pair cut short by a pass back together before it reads it.
        const std::u16string source = IsFileExists(pmp) ? pmp : pmi;
        TForm* before = form_.AC();
        const bool opened = form_.files->OpenProject(source, false, false);
        TMDIChild* child = ActiveChild();
        if (!opened || !child || child == before || !child->Engine()) {
            AutoSaveClean(name, true);
            continue;
        }
        form_.files->LockRelease(source);
        child->fileState.AutoSaveId = name;
        child->Engine()->name = path;
        child->fileState.Recovered = true;
        form_.files->LockAdd(path);
        child->UpdateCaption();
    }
}

}  // namespace vuvo
