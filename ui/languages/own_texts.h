// The program's own texts: messages this system shows that no window's designed table holds, kept apart so
// those tables keep exactly their entries. Same contract as the windows' tables (message_table.h).
#pragma once

#include <string>

#include "ui/languages/message_table.h"

namespace vuvo {

enum : int {
    kOwnConfigFolderFailed = 0,  // the configuration folder could not be made; the folder follows
    kOwnConfigUnreadable = 1,    // "config.xml" could not be read; the name it was kept under follows
    kOwnSaveChangedOnDisk = 10,  // a save over a file changed since the window read it asks first; the path follows
    kOwnLockFileRefused = 40,       // something other than a plain file stands at a lock file's name; it follows
    kOwnConfigFolderOpened = 41,    // the settings folder was writable by others; the folder follows
    kOwnInstanceFolderForeign = 42, // the single-instance folder is another user's; the folder follows
    kOwnInstanceAlone = 43,         // no single-instance folder: this start runs on its own; the folder follows
    kOwnTabletMissing = 45,         // no pen: the Windows text names the pen devices the Qt layer looks for
    kOwnNoPrinter = 46,             // no printer installed: printing goes to a PDF file
    kOwnPaletteUnreadable = 47,     // palette files could not be read; the names they were kept under follow
    kOwnObjectExportFailed = 48,    // an ".rvl" file could not be written; the path and the reason follow
    kOwnBrushListUnreadable = 49,   // "brush.xml" could not be read; the name it was kept under follows
    kOwnBrushListSaveFailed = 50,   // the brush list or the size list could not be written; the path follows
    kOwnLayerImportFailed = 51,     // a document's layers could not be imported; the path and the reader's reason follow
    kOwnProjectExportFailed = 52,   // pages of a project export that were not written; their numbers follow
    kOwnBrushCopyFailed = 57,       // a brush's image or script could not be copied into its folder; the path follows
};

std::u16string OwnStr(int index);

// The table itself, for tests that walk every text.
extern const MessageTable kOwnStr;

}  // namespace vuvo
