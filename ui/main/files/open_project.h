// Opening documents: every road (the open dialog, the recent files, a drop on the main window, a path
// handed over by a later start, the command line, recovery, templates) ends in TMainForm::OpenProject,
// which chooses the reader by the extension and makes a document window only from a read that succeeded.
//
// A document already open in a window is not opened a second time by the user's roads: that window comes
// to the front instead, so two windows never edit one file and the later save never throws away the
// other window's work.
#pragma once

#include <string>

#include "vector/text/font_list.h"

namespace vuvo {

class CDidudEngine;
class CLockInfo;
class TMainForm;
class TMDIChild;

// The main window's file road (its `files`): opening documents, the fonts they need and the locks of the
// documents it holds.
class CFileRoad {
public:
    explicit CFileRoad(TMainForm& form) : form_(form) {}

    // Every road ends in OpenProject, which is true when a document was opened or, for the user's roads,
    // when the window already holding it came to the front.
    bool OpenProject(const std::u16string& path, bool addRecent, bool reserved = false);
    void AfterOpenProject(TMDIChild* window, const std::u16string& path, bool addRecent);
    void SetChildViewSetting(TMDIChild* window);
    void FontCaution(CDidudEngine* engine);
    bool LackFont(const CDidudEngine* engine);
    // The document window whose document is path (a ".pmibin" finds its ".pmi"), or null.
    TMDIChild* FindOpened(std::u16string path) const;
    bool AlreadyOpened(std::u16string path) const;
    bool OpenProjectDialog(const std::u16string& folder);
    bool OpenMRUFolder(int index);
    // The installed fonts, listed on first use.
    CFontList& Fonts();
    CFontList FontList;
    // The file named on the command line, opened at the first activation.
    std::u16string CommandLinePath;
    // True while a document is being opened: a window shown or a message box pumps the events, and the
    // main window must not close under the open (the request to end waits for it).
    bool Opening() const { return openingDepth_ > 0; }

    // File locks: the registry with the switch and user name; each call does nothing while off
    // (LockReleaseAll runs whatever the switch says).
    CLockInfo Locks() const;
    void LockAdd(const std::u16string& path);
    void LockRelease(const std::u16string& path);
    void LockReleaseAll();
    bool FileLock = false;
    std::u16string FileLockUser = u"UserName";

private:
    int openingDepth_ = 0;
    TMainForm& form_;
    bool fontsListed_ = false;
};

// File > Open and the recent-folders menu.
void BindOpenActions(TMainForm& form);

}  // namespace vuvo
