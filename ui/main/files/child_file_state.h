// What a document window knows of its files: its auto-save folder and pass, whether it came back from a
// recovery, the file as the window last read or wrote it, and the roads its saves take.
#pragma once

#include <functional>
#include <string>

#include "fileformats/autosave/auto_save.h"
#include "ui/main/files/save_rules.h"

namespace vuvo {

struct TChildFileState {
    std::string AutoSaveId;
    // The document's auto-save pass and clocks (the main window runs it from the ant timer).
    CDidudAutoSave AutoSaveState;
    // A finished pass still to be packed into "auto_save.pmp" and backed up, at the next tick.
    bool AutoSaveMergePending = false;
    bool Recovered = false;
    // The save road under a path (saving comes with its own window commands); without one a save fails.
    std::function<TSaveResult(const std::u16string& path)> SaveProject;
    // The save dialog road, for a document without a file.
    std::function<void()> SaveProjectAs;
    // Saving: the file as this window last read or wrote it, which a save over that path compares first.
    TDiskStamp DiskStamp;
    std::u16string DiskStampPath;
};

}  // namespace vuvo
