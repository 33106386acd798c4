/*
 * Writes a document window's contents to disk, from the dialog, the menu or the window's own
 * hooks, all of which meet in SaveProjectExt. That function asks about a file changed on disk,
 * gives up the old lock, and lets SaveRouteFor pick the writer from the layers and the extension.
 * AfterSaved then moves the window to the new path, while any other result takes the old lock
 * back. Native ".pmp" saves also leave a note on disk while they run, which SweepKilledSaves uses
 * to tidy up after a process that ended midway. Locks and auto-save cleanup go through the
 * replaceable functions in SaveRoadServices.
 */
#include "ui/main/files/save_project.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "core/dialog/dialog.h"
#include "core/files/file_enum.h"
#include "core/files/file_name.h"
#include "core/files/file_seek.h"
#include "core/files/file_system.h"
#include "core/files/native_path.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/progress_glue.h"
#include "fileformats/pmp/pmp_document.h"
#include "toolkit/action.h"
#include "toolkit/dialogs.h"
#include "toolkit/menu.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/main/child_form.h"
#include "ui/main/files/auto_save.h"
#include "ui/main/files/backup_files.h"
#include "ui/main/files/export_render.h"
#include "ui/main/files/file_types.h"
#include "ui/main/files/open_project.h"
#include "ui/main/files/save_rules.h"
#include "ui/main/files/serial_export.h"
#include "ui/main/main_form.h"
#include "ui/projects/project_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

constexpr const char16_t* kSaveProjectNotes = u"saving";
// A larger note is not read at all. It counts as holding no path, so only the note itself is
// removed.
constexpr size_t kSaveProjectNoteMaxBytes = 16384;

// The note of a running ".pmp" save: a file in the notes folder holding the path in UTF-8; empty when it
// could not be written (the save goes on: the note only tidies up after a kill).
std::u16string SaveProjectNoteBegin(const std::u16string& configFolder, const std::u16string& path) {
    if (configFolder.empty()) return {};
    const std::u16string folder = configFolder + kSaveProjectNotes;
    if (!MakePrivateFolders(folder, nullptr)) return {};
    static unsigned counter = 0;
    // The name joins the process id and a counter, such as "4120-1" and then "4120-2", so running
    // copies of the program and successive saves do not overwrite each other's notes.
    const std::u16string note = folder + u"/" + utf8_to_unicode(std::to_string(::getpid()) + "-" + std::to_string(++counter));
    const std::string bytes = unicode_to_utf8(path);
    return SaveFileAtomic(note, bytes.data(), bytes.size()) ? note : std::u16string();
}


// Changes A to Z only and leaves other characters alone, which is enough for comparing extensions
// and does not depend on the locale.
std::u16string SaveProjectLower(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

// The folder part without its trailing separator, as the recent-folders list keeps folders.
std::u16string SaveProjectFolderEntry(const std::u16string& path) {
    std::u16string folder = GetFileFolder(path);
    if (folder.size() > 1 && (folder.back() == u'/' || folder.back() == u'\\')) folder.pop_back();
    return folder;
}

bool SaveProjectLocking() { return MainForm && MainForm->files->FileLock; }

// An untitled document has no file and therefore no lock. The service entry may be empty, so it is
// tested before the call.
void SaveProjectLockRelease(const std::u16string& path) {
    if (path != u"Untitled" && SaveRoadServices().lockRelease) SaveRoadServices().lockRelease(path);
}

void SaveProjectLockTake(const std::u16string& path) {
    if (path != u"Untitled" && SaveProjectLocking() && SaveRoadServices().lockTake) SaveRoadServices().lockTake(path);
}

CMainConfig& SaveProjectConfig() {
    // Stands in when there is no main form, so callers always get a reference they can read and
    // write. Being static, it keeps what was written for the rest of the run.
    static CMainConfig fallback;
    return MainForm ? MainForm->mainConfig : fallback;
}

}  // namespace

// Each function looks at MainForm when it is called, not when it is set up, so the defaults can be
// made before the main form exists and do nothing without it.
TSaveRoadServices DefaultSaveRoadServices() {
    TSaveRoadServices s;
    s.lockRelease = [](const std::u16string& path) {
        if (MainForm) MainForm->files->LockRelease(path);
    };
    s.lockTake = [](const std::u16string& path) {
        if (MainForm) MainForm->files->LockAdd(path);
    };
    // The copy and its folder go, and the change clock starts again at the next change.
    s.autoSaveClean = [](TMDIChild& child) {
        if (MainForm) MainForm->autoSave->AutoSaveClean(child.fileState.AutoSaveId, true);
        child.fileState.AutoSaveState.OnSaved();
    };
    return s;
}

TSaveRoadServices& SaveRoadServices() {
    // Built on first use and returned by reference: replacing an entry changes every later save.
    static TSaveRoadServices services = DefaultSaveRoadServices();
    return services;
}

// ---- The dialog ---------------------------------------------------------------------------------------------

void TChildSave::SaveProject() {
    const CDidudEngine* engine = child_.Engine();
    if (!engine) return;
    // An untitled document has no folder. The empty string makes the dialog start in the folder of
    // the last save instead.
    SaveProjectFolder(engine->name == u"Untitled" ? std::u16string() : GetFileFolder(engine->name));
}

void TChildSave::SaveProjectFolder(const std::u16string& folder) {
    const CDidudEngine* engine = child_.Engine();
    if (!engine) return;
    std::unique_ptr<TSaveDialog> dialog(new TSaveDialog(&child_));
    dialog->SetFilter(SaveDialogFilter());
    dialog->SetDefaultExt(u"pmp");
    dialog->SetOptions(dialog->Options() | ofOverwritePrompt);
    // The name is offered without its extension, "/art/cat.psd" as "cat", because the filter
    // chosen from the old name stands for the type.
    dialog->SetFileName(engine->name == u"Untitled" ? std::u16string(u"Untitled")
                                                    : ChangeFileExt(GetFileName(engine->name), u""));
    dialog->SetFilterIndex(SaveDialogFilterIndex(engine->name));
    dialog->SetInitialDir(!folder.empty() ? folder : GetFileFolder(SaveProjectConfig().LastSaveFile));
    if (!dialog->Execute()) return;
    const std::u16string name = dialog->FileName();
    bool cancelled = false;
    // The call reports a refusal through cancelled, so the failure message appears only when the
    // save was really tried and failed. LastSaveFile changes only on success.
    if (SaveProjectExt(name, SaveProjectLower(GetFileExt(name)), &cancelled, true)) {
        SaveProjectConfig().LastSaveFile = name;
    } else if (!cancelled) {
        ShowDialog(child_.Handle(), ChildStr(4), kDialogWarning, kDialogOk);
    }
}

// ---- Under a path -------------------------------------------------------------------------------------------

bool TChildSave::SaveProject(const std::u16string& path, bool addRecent, bool* cancelled) {
    // Lets a caller pass null: SaveProjectExt writes through the pointer without testing it, so it
    // must point somewhere.
    bool dummy = false;
    if (!cancelled) cancelled = &dummy;
    *cancelled = false;
    const std::u16string ext = SaveProjectLower(GetFileExt(path));
    if (!IsSavableExt(ext)) {
        ShowDialog(child_.Handle(), ChildStr(1), kDialogWarning, kDialogOk);
        return false;
    }
    return SaveProjectExt(path, ext, cancelled, addRecent);
}

// True for a page of the open project. The callers pass the opposite as addRecent, which keeps
// project pages out of the recent lists.
bool TChildSave::ProjectManaged() const {
    const CDidudEngine* engine = child_.Engine();
    return FormProject && engine && FormProject->PageIncluded(engine->name);
}

bool TChildSave::SaveProjectExt(const std::u16string& path, const std::u16string& ext, bool* cancelled,
                                bool addRecent) {
    *cancelled = false;
    CDidudEngine* engine = child_.Engine();
    if (!engine) return false;
    child_.View.scrollCache.ClearScrollCache();
    // Another program (or another window) wrote the file since this window read or wrote it: saving now
    // would throw that work away unasked.
    if (DiskChangedSince(child_.fileState.DiskStamp, child_.fileState.DiskStampPath, path)) {
        // Asked before the lock is released and before anything is written, so a No leaves the
        // document, its lock and the file as they were. It counts as cancelled, which keeps the
        // callers from showing a failure message.
        const int answer = ShowDialog(child_.Handle(), OwnStr(kOwnSaveChangedOnDisk) + u"\n\n" + path,
                                      kDialogQuestion, kDialogYesNo);
        if (answer != kAnswerYes) {
            *cancelled = true;
            return false;
        }
    }
    // A copy, because AfterSaved renames the engine and the failure path below needs the old name
    // to take its lock back.
    const std::u16string oldPath = engine->name;
    SaveProjectLockRelease(oldPath);
    TSaveFacts facts;
    facts.layerCount = engine->layers.count;
    // Without an active layer the type is -1, so the route is still chosen from defined facts.
    facts.layerType = engine->ActiveLayer() ? engine->ActiveLayer()->type : -1;
    facts.transparentPaper = engine->checkerBG;
    TSaveResult result = TSaveResult::Failed;
    switch (SaveRouteFor(facts, ext)) {
    // The native writer only knows success or failure. The other three return a full result and
    // can also report that the user cancelled.
    case TSaveRoute::SingleLayer: result = SaveSingleLayer(*engine, path, ext); break;
    case TSaveRoute::Native: result = SaveNative(path, ext) ? TSaveResult::Saved : TSaveResult::Failed; break;
    case TSaveRoute::Psd: result = SavePsdExport(*engine, path); break;
    case TSaveRoute::Flattened: result = SaveFlattened(*engine, path, ext, &SaveProjectConfig().JpegQuality); break;
    }
    if (result != TSaveResult::Saved) {
        // The document still belongs to its old file: it keeps that file's lock.
        SaveProjectLockTake(oldPath);
        *cancelled = result == TSaveResult::Cancelled;
        return false;
    }
    AfterSaved(path, addRecent);
    return true;
}

bool TChildSave::SaveNative(const std::u16string& path, const std::u16string& ext) {
    CDidudEngine* engine = child_.Engine();
    CProgressBracket progress(false);
    // The backup has to run before the writer, while the previous version still lies at path.
    BackupAuto(SaveProjectConfig(), path, ext);
    int w = 0, h = 0;
    const bool packed = ext == u".pmp";
    // The heap is arranged only for a packed save of a view that is ready. The call fills w and h,
    // which the matching call after the save needs to undo the arrangement.
    if (packed && child_.ViewReady) child_.View.ArrangeHeapBeforeSave(&w, &h);
    CPMISaveInfo options(DidudCallback());
    const std::u16string note = packed && MainForm ? SaveProjectNoteBegin(MainForm->ConfigFolder, path) : u"";
    const bool ok = packed ? SavePMPProject(engine, path, options) : SavePMIProject(engine, path, options);
    // Removed whether the save succeeded or not. Only a process that ends during the write leaves
    // its note behind, and that is what the sweep looks for.
    if (!note.empty()) NRemoveFile(note);
    // Runs under the same condition as the call before the save, and ahead of the test of ok, so a
    // failed save also gives the view its heap back.
    if (packed && child_.ViewReady) child_.View.ArrangeHeapAfterSave(w, h);
    if (!ok) return false;
    // The thumbnail and the text are written only once the document itself is on disk, so a failed
    // save does not replace them.
    SaveThumbAuto(SaveProjectConfig(), *engine, path);
    SaveTextAuto(SaveProjectConfig(), *engine, path);
    return true;
}

void TChildSave::AfterSaved(const std::u16string& path, bool addRecent) {
    CDidudEngine* engine = child_.Engine();
    // The name must change first: the disk stamp and the caption below are both taken from it.
    engine->name = path;
    child_.Undo.SetSaved();
    engine->edited = false;
    SaveProjectLockTake(path);
    if (addRecent && MainForm) {
        MainForm->recentFiles.Add(path);
        MainForm->recentFolders.Add(SaveProjectFolderEntry(path));
    }
    // Taken after the write, so that the next save compares against this program's own output.
    // Without it, the file just written would look as if someone else had changed it.
    NoteDiskState(child_);
    if (MainForm) {
        MainForm->RefreshAll();
        MainForm->SetFocus();
    }
    child_.UpdateCaption();
    // A page of the open project shows its new thumbnail.
    if (FormProject) FormProject->UpdateThumb(path);
    // The recovered mark and the auto-save copy go only at the very end of a successful save.
    // Until then the copy may be the only good version of the work.
    child_.fileState.Recovered = false;
    if (SaveRoadServices().autoSaveClean) SaveRoadServices().autoSaveClean(child_);
}

// ---- The window's hooks and the menu ----------------------------------------------------------------------

void NoteDiskState(TMDIChild& child) {
    const CDidudEngine* engine = child.Engine();
    // Path and stamp are stored together, because a stamp means something only for the file it was
    // taken from. Without an engine the path is empty.
    child.fileState.DiskStampPath = engine ? engine->name : std::u16string();
    child.fileState.DiskStamp = DiskStampOf(child.fileState.DiskStampPath);
}

void BindSaveRoad(TMDIChild& child) {
    // The hooks keep a plain pointer to the window. They are stored in that same window, so they
    // go when it does. A TChildSave is made for each call and holds nothing between saves.
    TMDIChild* window = &child;
    child.fileState.SaveProject = [window](const std::u16string& path) {
        TChildSave save(*window);
        bool cancelled = false;
        if (save.SaveProject(path, !save.ProjectManaged(), &cancelled)) return TSaveResult::Saved;
        return cancelled ? TSaveResult::Cancelled : TSaveResult::Failed;
    };
    child.fileState.SaveProjectAs = [window] { TChildSave(*window).SaveProject(); };
}

bool SaveMRUFolder(TMainForm& form, int index) {
    TMDIChild* child = ActiveChild();
    // False means there was no such folder or no window, and nothing was shown. True means the
    // dialog was offered, whatever the user did with it.
    if (index < 0 || index >= form.recentFolders.Count() || !child) return false;
    form.AfterSelectMenu();
    TChildSave(*child).SaveProjectFolder(form.recentFolders.Entry(index));
    return true;
}

void BindSaveActions(TMainForm& form) {
    TMainForm* main = &form;
    TAction* save = form.Action(u"ActionFileSave");
    save->OnExecute = [main](TObject*) {
        TMDIChild* child = ActiveDocument();
        if (!child) return;
        TChildSave road(*child);
        const std::u16string path = child->Engine()->name;
        // A document that was never saved has no path to write to, so Save acts as Save As.
        if (path == u"Untitled") {
            road.SaveProject();
        } else {
            bool cancelled = false;
            if (!road.SaveProject(path, !road.ProjectManaged(), &cancelled) && !cancelled) {
                ShowDialog(main->Handle(), main->Str(46), kDialogWarning, kDialogOk);
            }
        }
        // The active window is asked for again instead of relying on child, since dialogs may have
        // run in between and the window may be gone.
        if (ActiveChild()) main->AfterSelectMenu();
    };
    TAction* saveAs = form.Action(u"ActionFileSaveAs");
    saveAs->OnExecute = [main](TObject*) {
        TMDIChild* child = ActiveChild();
        if (!child) return;
        TChildSave(*child).SaveProject();
        if (ActiveChild()) main->AfterSelectMenu();
    };
    TAction* serial = form.Action(u"ActionFileSerial");
    serial->OnExecute = [main](TObject*) { ActionFileSerialExecute(*main); };
    for (TAction* action : {save, saveAs, serial}) action->SetEnabled(true);
}

void BindSaveFolderItems(TMainForm& form) {
    TMainForm* main = &form;
    for (int i = 0; i < 8; ++i) {
        // The digit is made from the index, ReSaveFolder0 to ReSaveFolder7. That works for single
        // digits only, so more than ten items would need another way to build the name.
        TMenuItem* item = form.MenuItem(u"ReSaveFolder" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        if (item) item->OnClick = [main, i](TObject*) { SaveMRUFolder(*main, i); };
    }
}


void SweepKilledSaves(const std::u16string& configFolder) {
    if (configFolder.empty()) return;
    const std::u16string folder = configFolder + kSaveProjectNotes;
    if (!IsFolderExists(folder)) return;
    CFileEnum notes;
    notes.ListUp(folder + u"/", false);
    for (int i = 0; i < notes.Count(); ++i) {
        const std::u16string note = notes.Filename(i);
        std::string bytes;
        // The size is checked before the buffer is allocated, so a stray large file in the notes
        // folder costs no memory.
        if (GetFileSize(note) <= kSaveProjectNoteMaxBytes) {
            CFileSeek file;
            bytes.resize(static_cast<size_t>(GetFileSize(note)));
            // A note that cannot be read is treated like an empty one: it yields no path, fails
            // the test below and is simply removed.
            if (!file.OpenRead(note) || !file.Read(bytes.data(), static_cast<int>(bytes.size()))) bytes.clear();
        }
        const std::u16string path = utf8_to_unicode(bytes);
        std::u16string target;
        // The note comes from disk: only the scratch names of an absolute ".pmp" path are removed.
        if (path.size() > 1 && path.front() == u'/' && SaveProjectLower(GetFileExt(path)) == u".pmp" &&
            ResolveSavePath(path, target)) {
            // The scratch names are derived from the resolved target, as the save itself would
            // write there. The document is not in question here, only its leftovers.
            for (const std::u16string& scratch : PMPSaveScratchFiles(target)) {
                std::string native;
                struct stat st;
                // lstat does not follow a symbolic link, so a link under a scratch name is not a
                // regular file here and stays, as does a folder. A missing scratch file is passed
                // over.
                if (NativePath(scratch, native) && ::lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    ::unlink(native.c_str());
            }
        }
        // Removed whatever the note held, so each one is dealt with once and does not come up
        // again at the next sweep.
        NRemoveFile(note);
    }
}

}  // namespace vuvo
