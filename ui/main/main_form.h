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
#include "toolkit/form.h"
#include "ui/main/document/document_dialogs.h"
#include "ui/main/files/file_locks.h"
#include "ui/main/startup/main_config.h"
#include "ui/main/main_timers.h"
#include "ui/main/startup/recent_list.h"
#include "ui/shortcuts/shortcut_table.h"
#include "vector/text/font_list.h"

namespace vuvo {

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

// The bits of FormUpdate.
enum : uint32_t {
    RefreshLayerView = 0x1,
    RefreshObjectView = 0x2,
    RefreshBrushSize = 0x4,
    RefreshColorView = 0x8,
    RefreshNaviView = 0x10,
    RefreshNaviResize = 0x20,
    RefreshSnapControl = 0x40,
    RefreshObjectResize = 0x80,
    RefreshChildView = 0x100,
    RefreshChildResize = 0x200,
    RefreshBrushList = 0x400,
    RefreshLayerResize = 0x800,
    RefreshColorSpoit = 0x1000,
    RefreshToolView = 0x10000,
    RefreshActiveTool = 0x20000,
    RefreshToolOptions = 0x80000,
    RefreshLayerActive = 0x100000,
    RefreshScrollBars = 0x200000,
    RefreshLayerPreview = 0x400000,
};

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
    void AfterSelectMenu();
    // File > New: the new-document dialog, then the document it describes.
    void FileNewExecute();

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
    // A built window by its global name; null when not built.
    static TForm* Window(const UnicodeString& formName);
    static bool WindowVisible(const UnicodeString& formName);

    CDidudSystem system;
    CMRU recentFiles;
    CMRU recentFolders;
    std::u16string ConfigFolder;
    std::u16string TemplateFolder;
    std::u16string AutoSaveFolder;
    std::u16string AutoSaveBackupFolder;
    CMainConfig mainConfig;
    CPimolaShortcut shortcuts;
    std::unique_ptr<CDidudControl> DidudControl;
    std::unique_ptr<CTablet> Tablet;
    bool FileLock = false;
    std::u16string FileLockUser = u"UserName";
    bool FirstActivate = true;
    bool EraserByTail = false;
    double MousePressure = 1.0;
    int DevViewMode = 0;
    bool ToolWindowsShown = true;
    int LastFilter = 0;
    bool PenMessagesEnabled = false;

    // Opening documents (open_project.cpp): every road ends in OpenProject, which is true when a document
    // was opened or, for the user's roads, when the window already holding it came to the front.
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
    // Run by the 50 ms watch timer: start-up takes the hand-overs of later starts here.
    std::function<void()> OnWatchTick;

    // Auto-save and recovery (ui/main/files/auto_save.cpp): each document's copy under AutoSaveFolder + id.
    void AutoSave();
    void AutoSave(TMDIChild* child);
    void AutoSavePath(const std::string& id, std::u16string& pmiPath, std::u16string& pmibinPath,
                      std::u16string& xmlPath, std::u16string& pmpPath);
    void AutoSaveBackup(const std::string& id);
    void AutoSaveClean(const std::string& id, bool all);
    void AutoSaveRecover();

    // File locks: the registry with the switch and user name above; each call does nothing while off
    // (LockReleaseAll runs whatever the switch says).
    CLockInfo Locks() const;
    void LockAdd(const std::u16string& path);
    void LockRelease(const std::u16string& path);
    void LockReleaseAll();

    CMainTimers timers;
    TTimer* TimerWatch = nullptr;
    TTimer* TimerTablet = nullptr;
    TTimer* TimerAnt = nullptr;

    // Document-wide operations: the dialogs they ask, registered by their windows (none owned).
    TDocumentDialogs documentDialogs;
    // Pen input and the application's message hook (app_hook.cpp).
    void AppMessage(TMsg& msg, bool& handled);
    bool InitTabletPC();
    void FreeTabletPC();
    bool ResetTablet();
    void AppRestore();
    void AppDeactivate();
    void OnWheneverKeydown(uint16_t key);
    void OnWheneverKeyup(uint16_t key);
    // The tool the user chose last (tool window, shortcut, menu); the pen's eraser end gives it back.
    CDidudTool ChosenTool;

private:
    void InstallAppHook();
    void BuildActions();
    void BuildMenu();
    void FormCreate();
    void FormActivate();
    void FormClose();
    void LoadConfig();
    void SaveConfig();
    void LanguageItemClick(int langIndex);
    void UpdateViewMode();
    void Enable(const char16_t* name, bool enabled) const;
    void Check(const char16_t* name, bool checked) const;
    void ShowItem(const char16_t* name, bool visible) const;

    TMainMenu* mainMenu_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    std::vector<TActionList*> actionLists_;
    bool closed_ = false;
    bool fontsListed_ = false;
};

extern TMainForm* MainForm;

}  // namespace vuvo
