// The document window's save road: saving under the document's own path, the save dialog (for a new name
// and for a recent folder), the dispatcher that chooses the writer by the extension, the native save with
// its backup and side files, and the bookkeeping after a successful save (path, change state, lock,
// recent lists, caption, auto-save). The File menu's save commands and the window's close question go
// through here.
//
// A save ends saved (true), failed (false) or cancelled (false and *cancelled set: a dialog was declined on
// the way, or the save stopped with a message of its own); a caller shows a failure message only for a
// failure.
//
// Writers commit their files atomically (core/files), so a failed or killed save leaves the old file
// whole and reports itself; no folder is probed for writing first.
#pragma once

#include <functional>
#include <string>

namespace vuvo {

class TMDIChild;
class TMainForm;

class TChildSave {
public:
    explicit TChildSave(TMDIChild& child) : child_(child) {}

    // Save as: the dialog starting in the document's folder.
    void SaveProject();
    // The dialog starting in folder (empty: the folder of the last name saved through it).
    void SaveProjectFolder(const std::u16string& folder);
    // Under path when its extension can be written (else ChildStr 1, false).
    bool SaveProject(const std::u16string& path, bool addRecent, bool* cancelled);
    // The document is a page of the comic project the project window shows.
    bool ProjectManaged() const;
    // ext: lower-cased, with its dot.
    bool SaveProjectExt(const std::u16string& path, const std::u16string& ext, bool* cancelled, bool addRecent);

private:
    bool SaveNative(const std::u16string& path, const std::u16string& ext);
    void AfterSaved(const std::u16string& path, bool addRecent);

    TMDIChild& child_;
};

// A ".pmp" save notes its path in the configuration folder's "saving" folder while it runs, so that the
// scratch files of a save killed half-way (up to the document's size) go at the next start, which calls
// SweepKilledSaves, and not only at the next save of that document.
void SweepKilledSaves(const std::u16string& configFolder);

// The services the save road calls around its writers: the file locks of the main window's registry and
// the window's auto-save copy. Each is one call; tests install recorders.
struct TSaveRoadServices {
    std::function<void(const std::u16string& path)> lockRelease;
    std::function<void(const std::u16string& path)> lockTake;
    // After a successful save: delete the window's auto-save copy and restart its schedule.
    std::function<void(TMDIChild& child)> autoSaveClean;
};
TSaveRoadServices& SaveRoadServices();
// The main window's: LockRelease, LockAdd, and AutoSaveClean(id, true) with the window's OnSaved.
TSaveRoadServices DefaultSaveRoadServices();

// The window's hooks (its close question saves through them) and the disk state of the file it shows.
void BindSaveRoad(TMDIChild& child);
void NoteDiskState(TMDIChild& child);

// File > Save, Save As and the serial export; the items of the save-into-folder menu.
void BindSaveActions(TMainForm& form);
void BindSaveFolderItems(TMainForm& form);
// The save dialog starting in recent folder index; false when nothing was done.
bool SaveMRUFolder(TMainForm& form, int index);

}  // namespace vuvo
