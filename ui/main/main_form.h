// TMainForm: the main window, the frame of the document windows. It owns what every document shares: the
// application settings, the current settings, the pen reader, the configuration folder and its files,
// the recent lists and the shortcut table. Its menus are built from the design data (main_menu_data.h);
// each top menu brings its items up to date just before it drops down. It refreshes the other windows
// through FormUpdate, passing over windows that are not built.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/system.h"
#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"
#include "toolkit/form.h"
#include "ui/main/app_hook.h"
#include "ui/main/main_timers.h"
#include "ui/main/startup/main_config.h"
#include "ui/main/startup/recent_list.h"
#include "ui/shortcuts/shortcut_table.h"

namespace vuvo {

class CAutoSaveRoad;
class CFileRoad;
class CDidudControl;
class CDidudEngine;
class TMDIChild;
class CTablet;
class IRefreshTarget;
class TAction;
class TActionList;
class TMDIChild;
class TMainMenu;
class TMenuItem;
class TStatusBar;
class TTimer;
struct TMsg;

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* owner);
    ~TMainForm() override;

    // Refreshes the windows the flags name, in the fixed order; windows not built are passed over.
    void FormUpdate(uint32_t flags);
    void RefreshAll();
    // The active document window; null while none is open.
    TForm* AC() const;

    std::u16string Str(int n) const;
    UnicodeString NStr(int n) const;
    void SetLanguage();
    void ExitLanguage();
    void SetInfoStatus(const UnicodeString& text);
    void SetHintStatus(const UnicodeString& text);

    // The top menus' handlers: the items' state from the settings and the windows, just before the menu
    // drops down.
    void FileItemClick();
    void EditItemClick();
    void SelectItemClick();
    void FilterItemClick();
    void ViewItemClick();
    void SnapItemClick();
    void ColorItemClick();
    void ToolItemClick();
    void WindowItemClick();
    void HelpItemClick();
    // After a command: held keys forgotten, the document redrawn (unless its command redrew only what it
    // changed), the navigator and the undo bar refreshed.
    void AfterSelectMenu(bool redrawDocument = true);
    // Every action's and rule item's state from the facts of the moment.
    void RefreshCommandStates();
    // File > New: the new-document dialog, then the document it describes.
    void FileNewExecute();
    // File > New Project: the project's settings and its file, then the project window.
    void ActionFileProjectExecute();

    // Recent file index again: a file type the program cannot open is refused with a message.
    bool OpenMRUFile(int index);
    // A path handed over by a second start or dropped on the window: opened as a document.
    void OpenHandedPath(const std::u16string& path);
    // Paths that came together (a burst of second starts): those naming no file are listed in one message
    // after the others are opened, not one message each.
    void OpenHandedPaths(const std::vector<std::u16string>& paths);
    void Dispatch(TMessage& message) override;

    // Finishing start-up once every window exists: the timers start.
    void StartTimers();

    TMenuItem* MenuItem(const UnicodeString& name) const;
    TAction* Action(const UnicodeString& name) const;
    TStatusBar* StatusBar() const { return statusBar_; }

    CDidudSystem system;
    CMRU recentFiles;
    CMRU recentFolders;
    std::u16string ConfigFolder;
    std::u16string TemplateFolder;
    CMainConfig mainConfig;
    CPimolaShortcut shortcuts;
    std::unique_ptr<CDidudControl> DidudControl;
    bool FirstActivate = true;
    int DevViewMode = 0;
    bool ToolWindowsShown = true;
    int LastFilter = 0;

    // Run by the 50 ms watch timer: start-up takes the hand-overs of later starts here.
    std::function<void()> OnWatchTick;
    // The document named on the command line, once: at the first activation, or before an end request is
    // taken (it came first).
    void OpenCommandLineFile();
    // The session's language on every window built so far, once: the main menu and the dialogs (when not
    // Japanese) and each tool window's own texts. Runs as the main window first shows, before any window it
    // owns maps, so no window is seen in the designed texts on a desktop that never activates it.
    void ApplyLanguageTexts();



    CMainTimers timers;
    // Pen input and the application's message hook (app_hook.cpp).
    CPenHook pen{*this};
    // Opening documents, their fonts and their locks (ui/main/files/open_project.cpp, file_locks.cpp).
    std::unique_ptr<CFileRoad> files;
    // Auto-save and recovery (ui/main/files/auto_save.cpp).
    std::unique_ptr<CAutoSaveRoad> autoSave;
    TTimer* TimerWatch = nullptr;
    TTimer* TimerTablet = nullptr;
    TTimer* TimerAnt = nullptr;


private:
    void BuildActions();
    void BuildMenu();
    void FormCreate();
    void FormActivate();
    void FormClose();
    void LoadConfig();
    void SaveConfig();
    void LanguageItemClick(int langIndex);
    void UpdateViewMode();
    void ShowItem(const char16_t* name, bool visible) const;

    TMainMenu* mainMenu_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    std::vector<TActionList*> actionLists_;
    bool closed_ = false;
    bool languageTextsApplied_ = false;
    uint64_t commandStatesTick_ = 0;
};

extern TMainForm* MainForm;

}  // namespace vuvo
