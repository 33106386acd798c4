/*
 * Builds the program's main window and runs its life from start-up to shutdown. The constructor
 * creates the actions first and the menu from them, leaving the three timers off. FormCreate then
 * opens the settings, chooses the language, places the window and attaches the timer handlers, and
 * StartTimers sets them running. While the program runs, menu clicks refresh the command states,
 * opened paths go to the file road, and FormUpdate turns a mask of refresh bits into calls on the
 * tool windows and the active document. FormClose gathers the settings back into the stores before
 * it writes them to disk.
 */
#include "ui/main/main_form.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "core/bridge/clipboard.h"
#include "core/dialog/dialog.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/composite/animation.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/selection/select.h"
#include "engine/settings/ui_helpers.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "input/tablet.h"
#include "operations/mirror/canvas_commands.h"
#include "platform/clock.h"
#include "platform/ui_services.h"
#include "toolkit/action.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "toolkit/shell.h"
#include "toolkit/statusbar.h"
#include "toolkit/timer.h"
#include "ui/devtools/debug_log.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/interface_font.h"
#include "ui/languages/language.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/languages/translators.h"
#include "ui/main/app_hook.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/actions_document.h"
#include "ui/main/commands/command_facts.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/commands/command_rules.h"
#include "ui/main/commands/snap_presets.h"
#include "ui/main/files/auto_save.h"
#include "ui/main/files/file_types.h"
#include "ui/main/files/open_project.h"
#include "ui/main/files/save_project.h"
#include "ui/main/main_menu_data.h"
#include "ui/main/print/print_actions.h"
#include "ui/main/startup/cursors.h"
#include "ui/main/startup/recent_list.h"
#include "ui/main/window_table.h"
#include "ui/main/windows.h"
#include "ui/shortcuts/shortcut_binding.h"
#include "ui/toolwindows/tool_window.h"
#include "ui/ui_helpers.h"
#include "view/floating/floating.h"

namespace vuvo {

// Set at the start of FormCreate and cleared by the destructor, so it is null until the form's
// creation handler runs.
TMainForm* MainForm = nullptr;

namespace {

// The window's bounds, the file lock keys and the mouse coordinate choice share this section with
// the options CMainConfig keeps, so a new key must not reuse one of its names.
constexpr const char* kMainFormSection = "MainWindow";
// How often the watch timer brings the actions' states up to date.
constexpr uint64_t kCommandStatesMs = 250;

// Gives null both for a null form and for one that does not implement the interface, so the result
// of AC() can be passed in unchecked and one test afterwards covers both cases.
IRefreshTarget* MainFormRefreshTarget(TForm* form) { return dynamic_cast<IRefreshTarget*>(form); }

}  // namespace

TMainForm::TMainForm(TComponent* owner)
    : TForm(owner), files(std::make_unique<CFileRoad>(*this)), autoSave(std::make_unique<CAutoSaveRoad>(*this)) {
    SetName(u"MainForm");
    SetCaption(u"pimola+ (64bit)");
    // Before the "MultiThread" key is read: the stored choice may still turn it off.
    system.multiThread = std::thread::hardware_concurrency() > 1;
    // Actions come before the menu because BuildMenu finds each row's action by name among the
    // form's components. Swapped, the lookups would return null and the items would stay unlinked.
    BuildActions();
    BuildMenu();
    BindRoutineItems(*this);
    statusBar_ = new TStatusBar(this);
    statusBar_->SetName(u"StatusBar");
    statusBar_->SetParent(this);
    // Panel 0 belongs to SetInfoStatus and panel 1 to SetHintStatus. Both address them by index,
    // so the order of these two calls matters.
    statusBar_->AddPanel()->SetWidth(250);
    statusBar_->AddPanel()->SetWidth(200);
    statusBar_->SetAutoHint(true);
    TimerWatch = new TTimer(this);
    TimerWatch->SetName(u"TimerWatch");
    TimerWatch->SetInterval(50);
    // The timers stay off until StartTimers, because their handlers are attached only at the end
    // of FormCreate, after the settings and the tablet they work with are in place.
    TimerWatch->SetEnabled(false);
    TimerTablet = new TTimer(this);
    TimerTablet->SetName(u"TimerTablet");
    TimerTablet->SetInterval(100);
    TimerTablet->SetEnabled(false);
    TimerAnt = new TTimer(this);
    TimerAnt->SetName(u"TimerAnt");
    TimerAnt->SetInterval(200);
    TimerAnt->SetEnabled(false);
    OnCreate = [this](TObject*) { FormCreate(); };
    // OnShow and the first activation both ask for the texts. ApplyLanguageTexts keeps a flag, so
    // whichever comes first does the work and the other returns at once.
    OnShow = [this](TObject*) { ApplyLanguageTexts(); };
    OnActivate = [this](TObject*) { FormActivate(); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
    SetFormStyle(fsMDIForm);
}

TMainForm::~TMainForm() {
    // The test leaves the global alone when it already points to another instance.
    if (MainForm == this) MainForm = nullptr;
}

// Each family's binder sets its commands; then every action takes its rules (command_rules.h), so a
// command that has not landed, or whose window has not, offers neither its menu item nor its key.
void TMainForm::BuildActions() {
    // An action list is made the first time a row names it and found by name afterwards, so the
    // rows of one list need not stand together in the table.
    for (const MainActionRow& row : kMainActionRows) {
        TActionList* list = nullptr;
        for (TActionList* l : actionLists_) {
            if (l->Name() == row.list) list = l;
        }
        if (!list) {
            list = new TActionList(this);
            list->SetName(UnicodeString(row.list));
            actionLists_.push_back(list);
        }
        // The form owns the action, and the name makes it reachable through FindComponent, which
        // Action() and the menu rows rely on. Names must therefore be unique among actions, menu
        // items and the form's other components.
        auto* action = new TAction(this);
        action->SetName(UnicodeString(row.name));
        action->SetCaption(UnicodeString(row.caption));
        action->SetActionList(list);
    }
    // The one key the design gives an action outside the shortcut table.
    Action(u"ActionWindowTab")->SetShortCut(vk::Tab);
    BindFileActions(*this);
    BindEditActions(*this);
    BindSelectActions(*this);
    BindFilterActions(*this);
    BindViewActions(*this);
    BindSnapActions(*this);
    BindColorActions(*this);
    BindToolActions(*this);
    BindWindowActions(*this);
    BindHelpActions(*this);
    BindLayerActions(*this);
    // The other subjects' binders follow, one line each.
    BindDocumentActions(*this);
    BindPrintActions(*this);
    BindSaveActions(*this);
    BindTabletActions(*this);
    BindOpenActions(*this);
    InstallCommandRules(*this);
    RefreshCommandStates();
}

void TMainForm::BuildMenu() {
    mainMenu_ = new TMainMenu(this);
    mainMenu_->SetName(u"MainMenu");
    // A stack of open parents, with the invisible root at the bottom. A row of depth 1 cuts it to
    // one entry and hangs under the root; a following row of depth 2 keeps two entries and hangs
    // under that item; the next depth 1 drops back to the root. A depth must be at least 1 and may
    // exceed that of the row before by at most 1, or back() would have no valid parent.
    std::vector<TMenuItem*> parents = {mainMenu_->Items()};
    for (const MainMenuRow& row : kMainMenuRows) {
        auto* item = new TMenuItem(this);
        if (!row.name.empty()) item->SetName(UnicodeString(row.name));
        parents.resize(static_cast<size_t>(row.depth));
        parents.back()->Add(item);
        parents.push_back(item);
        // A row with an action takes its caption from the action, so the row's own caption counts
        // only when no action is named.
        if (!row.action.empty()) {
            item->SetAction(Action(UnicodeString(row.action)));
        } else {
            item->SetCaption(UnicodeString(row.caption));
        }
        if (row.shortCut) item->SetShortCut(row.shortCut);
    }
    struct TopHandler {
        const char16_t* name;
        void (TMainForm::*handler)();
    };
    // The handlers are looked up by item name and assigned without a null test, so a name listed
    // here must also stand in kMainMenuRows. The same holds for the other MenuItem calls in this
    // method.
    static constexpr TopHandler kTops[] = {
        {u"FileItem", &TMainForm::FileItemClick},     {u"EditItem", &TMainForm::EditItemClick},
        {u"SelectItem", &TMainForm::SelectItemClick}, {u"FilterItem", &TMainForm::FilterItemClick},
        {u"ViewItem", &TMainForm::ViewItemClick},     {u"SnapItem", &TMainForm::SnapItemClick},
        {u"ColorItem", &TMainForm::ColorItemClick},   {u"ToolItem", &TMainForm::ToolItemClick},
        {u"WindowItem", &TMainForm::WindowItemClick}, {u"HelpItem", &TMainForm::HelpItemClick},
    };
    for (const TopHandler& top : kTops) {
        // The member pointer is copied into a local, so the lambda holds its own value and not a
        // reference to the loop's table row.
        const auto handler = top.handler;
        MenuItem(top.name)->OnClick = [this, handler](TObject*) { (this->*handler)(); };
    }
    static constexpr const char16_t* kLanguageItems[] = {u"HelpLangAutoItem", u"HelpLangJapaneseItem",
                                                         u"HelpLangEnglishItem", u"HelpLangChineseItem"};
    // The position in kLanguageItems is the value LanguageItemClick stores as LangIndex, so
    // reordering the array would change the meaning of choices already saved.
    for (int i = 0; i < 4; ++i) MenuItem(kLanguageItems[i])->OnClick = [this, i](TObject*) { LanguageItemClick(i); };
    for (int i = 0; i < 4; ++i) {
        MenuItem(u"HelpDevView" + UiNumber(i))->OnClick = [this, i](TObject*) {
            DevViewMode = i;
            UpdateViewMode();
        };
    }
    MenuItem(u"HelpDevView0")->SetChecked(true);
    // The check mark is the reverse of the flag: a checked item means the view cache is off.
    MenuItem(u"HelpDevViewItem")->OnClick = [this](TObject*) {
        TMenuItem* item = MenuItem(u"HelpDevViewItem");
        item->SetChecked(!item->Checked());
        system.viewCache = !item->Checked();
    };
    // Sixteen slots, the same number recentFiles is initialized with in FormCreate. They stay
    // hidden until FileItemClick fills them, and slot i opens entry i as the list stands when it
    // is clicked.
    for (int i = 0; i < 16; ++i) {
        TMenuItem* item = MenuItem(u"ReOpenItem" + UiNumber(i));
        item->SetVisible(false);
        item->OnClick = [this, i](TObject*) { OpenMRUFile(i); };
    }
    // Eight slots for each of the two folder menus, matching the capacity given to recentFolders.
    // FileItemClick fills both sets from that one list.
    for (int i = 0; i < 8; ++i) {
        MenuItem(u"ReOpenFolder" + UiNumber(i))->SetVisible(false);
        MenuItem(u"ReSaveFolder" + UiNumber(i))->SetVisible(false);
    }
    for (int i = 0; i < 10; ++i) MenuItem(u"Snap" + UiNumber(i) + u"Item")->SetVisible(false);
    for (int i = 0; i < 5; ++i) MenuItem(u"MDIChildItem" + UiNumber(i))->SetVisible(false);
    MenuItem(u"MDIChildSepalate")->SetVisible(false);
    BindSaveFolderItems(*this);
    SetMenu(mainMenu_);
}

// The order of the steps matters here: the folder before the stores, the stores before the recent
// lists and options, the options before the language, and the language before the window's bounds
// and any message shown to the user.
void TMainForm::FormCreate() {
    MainForm = this;
    pen.Install();
    SetDialogTitle(u"pimola+");
    SetAcceptFiles(true);
    ConfigFolder = ConfigFolderPath();
    // MakePrivateFolders reports through this flag that the folder had been open to others. The
    // warning waits until the language is chosen further down, since its text depends on it.
    bool configOpen = false;
    if (ConfigFolder.empty() || !MakePrivateFolders(ConfigFolder, &configOpen)) {
        // Start-up checks the folder before the window exists; losing it since is a plain stop.
        Application->Terminate();
        // Terminate returns, so the rest of this method still runs. The empty name marks the lost
        // folder: later steps test it before creating subfolders or reading shortcuts, and the
        // closing code tests it before writing anything.
        ConfigFolder.clear();
    }
    // Shift held while starting opens the configuration folder, for a user who needs to reach its files.
    if (!ConfigFolder.empty() && CurrentUiServices().IsKeyDown(vk::Shift)) Action(u"ActionHelpFolder")->Execute();
    mainConfig.OpenFiles(ConfigFolder);
    SweepKilledSaves(ConfigFolder);
    const std::u16string subFolders[3] = {u"template", u"autosave", u"autosave_backup"};
    // Paired by index with subFolders: the template folder belongs to the form, the two automatic
    // save folders to autoSave. Each path is stored with a closing delimiter, so a file name can
    // be appended directly.
    std::u16string* targets[3] = {&TemplateFolder, &autoSave->AutoSaveFolder, &autoSave->AutoSaveBackupFolder};
    for (int i = 0; i < 3; ++i) {
        const std::u16string path = ConfigFolder + subFolders[i];
        // The copies of documents are as private as the settings.
        if (ConfigFolder.empty()) {
        } else if (i == 0) {
            MakeFolders(path);
        } else {
            MakePrivateFolders(path, nullptr);
        }
        *targets[i] = AddFolderDelimiter(path);
    }
    // The layer gestures the two items share with the layer list, looked up before the language is chosen.
    for (auto [item, entry] : {std::pair{u"SelectConvertItem", 37}, std::pair{u"SelectConvertAddItem", 38}}) {
        TMenuItem* menuItem = MenuItem(item);
        TAction* action = menuItem->Action();
        // The text after the tab is the gesture, shown where a menu shows its key. The caption is
        // read before the action is detached, because the item carries its own text from then on.
        // Without the link, the click must run the action by hand and the enabled state is copied
        // across.
        const UnicodeString caption = (action ? action->Caption() : menuItem->Caption()) + u"\t" + NStr(entry);
        menuItem->SetAction(nullptr);
        menuItem->SetCaption(caption);
        if (action) {
            menuItem->OnClick = [action](TObject*) { action->Execute(); };
            menuItem->SetEnabled(action->Enabled());
        }
    }
    // The capacities 16 and 8 must agree with the slots made in BuildMenu and the loops in
    // FileItemClick. A larger list would hold entries the menu never shows.
    recentFiles.Initialize(&mainConfig.config, 16, "Config", "MRUFiles");
    recentFiles.Open();
    recentFolders.Initialize(&mainConfig.config, 8, "Config", "MRUFolders");
    recentFolders.Open();
    // Must exist before LoadConfig, which stores the mouse coordinate choice in it. FormClose
    // destroys it again.
    DidudControl = std::make_unique<CDidudControl>();
    DidudControl->lowLatency = true;
    LoadProgramCursors();
    system.viewCache = true;
    pen.Tablet = std::make_unique<CTablet>();
    pen.Tablet->Initialize(Handle(), 0, true);
    // Has to run before SetLanguage, which reads LangIndex, and before the form's own LoadConfig,
    // which hands TabletMode and TabletHQ to the tablet.
    mainConfig.LoadConfig(&system);
    mainConfig.LoadConfigLabel();
    // The language and its face first: the menu bar takes the face's height before the stored bounds are
    // applied, so the window comes back at the size it was left at (it drifted by the difference before),
    // and the status texts below are in the chosen language.
    SetLanguage();
    ApplyInterfaceFont(SLocale());
    LoadConfig();
    // Asked only after LoadConfig, because its Reset call applies the stored tablet mode and this
    // test should see the result of that.
    if (!pen.Tablet->open) {
        // The designed text names the Windows pen library; this one names what the Qt layer looks for.
        SetInfoStatus(OwnStr(kOwnTabletMissing));
        MenuItem(u"FileTabletItem")->SetEnabled(false);
    }
    if (configOpen) {
        // Anyone could have put files in it; it is private from now on, so this is said once.
        const std::u16string text = OwnStr(kOwnConfigFolderOpened) + u"\n\n" + ConfigFolder;
        std::fprintf(stderr, "pimola+: %s\n", unicode_to_utf8(text).c_str());
        ShowDialog(nullptr, text, kDialogWarning, kDialogOk);
    }
    if (!mainConfig.BrokenConfigName().empty()) {
        const std::u16string text = OwnStr(kOwnConfigUnreadable) + u"\n\n" + mainConfig.BrokenConfigName();
        std::fprintf(stderr, "pimola+: %s\n", unicode_to_utf8(text).c_str());
        ShowDialog(nullptr, text, kDialogWarning, kDialogOk);
    }
    TimerWatch->OnTimer = [this](TObject*) {
        if (OnWatchTick) OnWatchTick();
        timers.Watch();
        // The menu-state tick: the actions' states for whatever shows them outside a drop-down (the
        // clipboard as last asked: the drop-downs and the actions themselves ask it).
        const uint64_t now = NTick();
        // The watch timer ticks every 50 ms, so this passes on about every fifth tick. The
        // subtraction is unsigned, and the first tick normally passes at once if the stored tick
        // starts at zero.
        if (now - commandStatesTick_ >= kCommandStatesMs) {
            commandStatesTick_ = now;
            ApplyCommandStates(*this, GatherCommandFacts(*this, false));
        }
    };
    TimerTablet->OnTimer = [this](TObject*) { timers.Tablet(); };
    // timers.Ant receives the interval in force and returns the one to use next, which lets the
    // tick adjust its own pace. The timer is touched only when the value differs.
    TimerAnt->OnTimer = [this](TObject*) {
        const unsigned next = timers.Ant(TimerAnt->Interval());
        if (next != TimerAnt->Interval()) TimerAnt->SetInterval(next);
    };
}

void TMainForm::LoadConfig() {
    CConfigFile& f = mainConfig.config;
    int left = 0, top = 0, width = 0, height = 0, state = 0;
    const bool hasLeft = ConfigGetNum(f, kMainFormSection, "Left", left);
    const bool hasTop = ConfigGetNum(f, kMainFormSection, "Top", top);
    // WindowState decides how much of the stored bounds counts: 0 uses position and size, 1 uses
    // the position and maximizes, and another value changes nothing. A missing key, as on a first
    // start, fills the screen's usable area.
    if (ConfigGetNum(f, kMainFormSection, "WindowState", state)) {
        if (state == 0) {
            ConfigGetNum(f, kMainFormSection, "Width", width);
            ConfigGetNum(f, kMainFormSection, "Height", height);
            // Each value falls back on its own. With Left stored as 100, no Top, and a Width of 0,
            // the window goes to x 100 and keeps its present top and width.
            SetBounds(hasLeft ? left : Left(), hasTop ? top : Top(), width > 0 ? width : Width(),
                      height > 0 ? height : Height());
        } else if (state == 1) {
            // The position is applied before maximizing, so the window grows from where it was
            // left. The stored size is not used, since for a maximized window it is the maximized
            // size.
            SetBounds(hasLeft ? left : Left(), hasTop ? top : Top(), Width(), Height());
            SetWindowState(wsMaximized);
        }
    } else {
        SetBounds(0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    }
    bool mouse = false;
    if (ConfigGetBool(f, kMainFormSection, "MouseCoordinates", mouse)) {
        // The choice lives in two places, the action's check mark and the control's flag.
        // SaveConfig reads the check mark, so code that changes one must change the other.
        Action(u"ActionFileTabletMouse")->SetChecked(mouse);
        DidudControl->tabletAsMouse = mouse;
    }
    ConfigGetBool(f, kMainFormSection, "FileLock", files->FileLock);
    std::u16string user;
    // Read through a local, so a failed read leaves the present user name untouched.
    if (ConfigGetStrN(f, kMainFormSection, "FileLockUser", user)) files->FileLockUser = user;
    files->LockReleaseAll();
    const std::u16string shortcutPath = ConfigFolder + u"shortcut.xml";
    // With nothing at that path the shortcuts keep what they already hold. ApplyShortcuts runs in
    // both cases, so the actions get their keys with or without a file.
    if (!ConfigFolder.empty() && (IsFileExists(shortcutPath) || IsFolderExists(shortcutPath))) shortcuts.Open(shortcutPath);
    ApplyShortcuts(shortcuts, *this);
    pen.Tablet->Reset(Handle(), mainConfig.TabletMode, mainConfig.TabletHQ);
    pen.EraserByTail = false;
    pen.MousePressure = 1.0;
}

// Puts the window's state into the store in memory; config.xml itself is written later by
// SaveFiles. The shortcuts are the exception and go straight to their own file.
void TMainForm::SaveConfig() {
    CConfigFile& f = mainConfig.config;
    ConfigSetNum(f, kMainFormSection, "Left", Left());
    ConfigSetNum(f, kMainFormSection, "Top", Top());
    // A minimized window leaves the size and state keys as they were, so the next start uses the
    // last known normal or maximized state instead of the size of a minimized window.
    if (WindowState() != wsMinimized) {
        ConfigSetNum(f, kMainFormSection, "Width", Width());
        ConfigSetNum(f, kMainFormSection, "Height", Height());
        ConfigSetNum(f, kMainFormSection, "WindowState", WindowState() == wsMaximized ? 1 : 0);
    }
    ConfigSetBool(f, kMainFormSection, "MouseCoordinates", Action(u"ActionFileTabletMouse")->Checked());
    if (!ConfigFolder.empty()) shortcuts.Save(ConfigFolder + u"shortcut.xml");
    ConfigSetBool(f, kMainFormSection, "FileLock", files->FileLock);
    ConfigSetStrN(f, kMainFormSection, "FileLockUser", files->FileLockUser);
}

void TMainForm::FormActivate() {
    // Activation comes back whenever the user returns to the program, but the work below belongs
    // to start-up alone.
    if (!FirstActivate) return;
    // The keys reach the window's own shortcuts before anything in it was clicked.
    SetFocus();
    ApplyLanguageTexts();
    // Cleared before any file is opened, so a dialog that takes and returns the focus during
    // opening cannot start this sequence again.
    FirstActivate = false;
    OpenCommandLineFile();
    // After the document named on the command line, once: a second pass would offer each copy again and
    // open a second window on it.
    autoSave->AutoSaveRecover();
}

void TMainForm::ApplyLanguageTexts() {
    if (languageTextsApplied_) return;
    languageTextsApplied_ = true;
    // For Japanese the menu captions stay as the tables gave them; another language replaces them
    // here.
    if (SLocale() != kLanguageJapanese) PimolaMenuTranslate();
    // A window that has not been created, or that is not a tool window, gives null from the cast
    // and is passed over.
    for (const WindowRow& row : kWindowRows) {
        if (auto* window = dynamic_cast<TToolWindow*>(Windows().Form(row.formName))) window->ApplyTexts();
    }
}

void TMainForm::OpenCommandLineFile() {
    std::u16string named;
    // The swap empties the stored path as it is taken, so the file is opened at most once. A name
    // that does not exist as a file is dropped without a message.
    named.swap(files->CommandLinePath);
    if (!named.empty() && IsFileExists(named)) files->OpenProject(named, true, false);
}

void TMainForm::FormClose() {
    // A second close request must not save again, because DidudControl is already gone and the
    // windows are hidden by then.
    if (closed_) return;
    closed_ = true;
    TimerWatch->SetEnabled(false);
    TimerAnt->SetEnabled(false);
    TimerTablet->SetEnabled(false);
    // The option panel's timer reads DidudControl, which goes below.
    if (TForm* options = Windows().Form(u"FormControl")) {
        for (int i = 0; i < options->ComponentCount(); ++i) {
            if (auto* timer = dynamic_cast<TTimer*>(options->Components(i))) timer->SetEnabled(false);
        }
    }
    static constexpr const char16_t* kSavingWindows[] = {
        u"FormUndo",  u"FormNavi",         u"FormLayer", u"FormProject", u"FormObject", u"FormObjectText",
        u"FormBrush", u"FormBrushControl", u"FormAlign", u"FormControl", u"FormColor",  u"FormPalette",
        u"FormToolbar", u"FormNew",        u"FormPSDOption", u"FormProjectWeb"};
    // The windows put their sections into the store first, since SaveFiles below writes the store
    // as it stands at that moment. Settings saved after that call would be lost. Windows that do
    // not exist or do not write settings are skipped.
    for (const char16_t* name : kSavingWindows) {
        if (auto* writer = Windows().Get<ISettingsWriter>(name)) writer->SaveSettings();
    }
    SaveConfig();
    mainConfig.SaveConfig(&system);
    mainConfig.SaveConfigLabel();
    recentFiles.Save();
    recentFolders.Save();
    if (!ConfigFolder.empty()) mainConfig.SaveFiles();
    files->LockReleaseAll();
    static constexpr const char16_t* kHiddenWindows[] = {
        u"FormNavi",  u"FormLayer",   u"FormObject",  u"FormObjectText", u"FormBrush",   u"FormBrushControl",
        u"FormAlign", u"FormColor",   u"FormPalette", u"FormToolbar",    u"FormControl", u"FormNew"};
    for (const char16_t* name : kHiddenWindows) {
        if (TForm* window = Windows().Form(name)) window->Hide();
    }
    // Goes after the timers are stopped, the settings saved and the tool windows hidden. Code that
    // reads it must not be added below this line.
    DidudControl.reset();
    if (TForm* child = AC(); child && child->WindowState() == wsMaximized) child->SetWindowState(wsNormal);
}

// To be called once FormCreate has attached the handlers. Pen messages are switched on together
// with the timers, so both begin at the same moment.
void TMainForm::StartTimers() {
    TimerWatch->SetEnabled(true);
    TimerTablet->SetEnabled(true);
    TimerAnt->SetEnabled(true);
    pen.PenMessagesEnabled = true;
}

// Null when no document window is active, so callers must test the result or pass it through
// MainFormRefreshTarget.
TForm* TMainForm::AC() const { return ActiveMDIChild(); }

void TMainForm::FileNewExecute() {
    if (!FormNew) return;
    TNewDocumentChoice choice;
    // A false answer means the dialog gave no choice, and nothing is created.
    if (!FormNew->Ask(TNewDocumentRequest{TemplateFolder}, &choice)) return;
    if (!choice.templatePath.empty()) {
        if (!files->OpenProject(choice.templatePath, false)) return;
        if (TMDIChild* child = ActiveDocument()) {
            // A template is opened like a saved document, so the engine still carries the
            // template's name, creation time and revision. Resetting them makes it a new document,
            // and the caption is rebuilt because it was made from the old name.
            child->Engine()->name = u"Untitled";
            child->Engine()->createTime = 0;
            child->Engine()->revision = 0;
            child->UpdateCaption();
        }
        return;
    }
    CreateDocument(choice.width, choice.height, choice.dpi, choice.layerType, choice.paperOpaque, choice.paperColour,
                   choice.templateKind);
}

// The bits are independent and may be combined. Work is done in the order of the code, not of the
// bits, and a window that does not exist is skipped, so callers need not know which ones are open.
void TMainForm::FormUpdate(uint32_t flags) {
    if (flags == 0) return;
    if (flags & RefreshBrushList) {
        if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormBrush")) {
            w->FormResize();
            w->UpdateView();
        }
    }
    if (flags & RefreshBrushSize) {
        if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormBrushControl")) w->TakeBrushSize();
    }
    if (IRefreshTarget* child = MainFormRefreshTarget(AC())) {
        if (flags & RefreshChildView) child->UpdateView();
        if (flags & RefreshChildResize) child->FormResize();
        if (flags & RefreshScrollBars) child->ResizeScrollBars();
        if (flags & RefreshLayerPreview) child->DisplayLayerPreview();
        // Lies inside the active child's block, so this bit has no effect on the layer window
        // while no document is open.
        if (flags & RefreshLayerActive) {
            if (IRefreshTarget* layer = Windows().Get<IRefreshTarget>(u"FormLayer")) {
                layer->ShowActiveTop();
                layer->UpdateControl();
            }
        }
    }
    struct Step {
        uint32_t bit;
        const char16_t* form;
        void (IRefreshTarget::*first)();
        void (IRefreshTarget::*second)();
    };
    // Rows run from top to bottom, and the second call is optional. With RefreshLayerView and
    // RefreshLayerResize both set, the layer window gets UpdateView, UpdateControl, FormResize and
    // UpdateControl, in that order.
    static constexpr Step kSteps[] = {
        {RefreshColorView, u"FormColor", &IRefreshTarget::UpdateView, nullptr},
        {RefreshColorSpoit, u"FormColor", &IRefreshTarget::OnSpoit, nullptr},
        {RefreshLayerView, u"FormLayer", &IRefreshTarget::UpdateView, &IRefreshTarget::UpdateControl},
        {RefreshLayerResize, u"FormLayer", &IRefreshTarget::FormResize, &IRefreshTarget::UpdateControl},
        {RefreshObjectView, u"FormObject", &IRefreshTarget::UpdateView, nullptr},
        {RefreshObjectResize, u"FormObject", &IRefreshTarget::FormResize, nullptr},
        {RefreshNaviView, u"FormNavi", &IRefreshTarget::UpdateView, nullptr},
        {RefreshNaviResize, u"FormNavi", &IRefreshTarget::FormResize, nullptr},
        {RefreshSnapControl, u"FormAlign", &IRefreshTarget::UpdateControl, nullptr},
        {RefreshToolOptions, u"FormControl", &IRefreshTarget::UpdateView, nullptr},
    };
    for (const Step& step : kSteps) {
        if (!(flags & step.bit)) continue;
        IRefreshTarget* w = Windows().Get<IRefreshTarget>(step.form);
        if (!w) continue;
        (w->*step.first)();
        if (step.second) (w->*step.second)();
    }
    // The option panel shows the current tool's settings, so it is redrawn along with the toolbar.
    // If RefreshToolOptions is set too, it is updated twice.
    if (flags & RefreshToolView) {
        if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormToolbar")) w->UpdateView();
        if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormControl")) w->UpdateView();
    }
    if (flags & RefreshActiveTool) {
        // The tool window records the tool as the user's choice.
        if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormToolbar")) w->SetActiveTool();
        if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormBrush")) w->ChangeMode();
    }
}

void TMainForm::RefreshAll() {
    IRefreshTarget* child = MainFormRefreshTarget(AC());
    // Without an active document none of the windows below is refreshed, not even the undo list.
    if (!child) return;
    child->FormResize();
    for (const char16_t* form : {u"FormNavi", u"FormLayer", u"FormObject"}) {
        if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(form)) w->FormResize();
    }
    if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(u"FormUndo")) w->UpdateControl();
}

std::u16string TMainForm::Str(int n) const { return MainStr(n); }
UnicodeString TMainForm::NStr(int n) const { return UnicodeString(MainStr(n)); }

// Called once, from FormCreate, after the stored index is loaded. A later change takes effect at
// the next start.
void TMainForm::SetLanguage() { ChooseLanguage(mainConfig.LangIndex); }

// Closing is what saves the new language: FormClose moves LangIndex into the store and writes it
// to disk.
void TMainForm::ExitLanguage() {
    ShowDialog(Handle(), Str(47), kDialogInformation, kDialogOk);
    Close();
}

void TMainForm::LanguageItemClick(int langIndex) {
    // Choosing the language already set must not close the program.
    if (mainConfig.LangIndex == langIndex) return;
    mainConfig.LangIndex = langIndex;
    ExitLanguage();
}

void TMainForm::SetInfoStatus(const UnicodeString& text) {
    // Unchanged text is not set again, so callers may repeat the same message freely.
    if (statusBar_->Panels(0)->Text() != text) statusBar_->Panels(0)->SetText(text);
}

void TMainForm::SetHintStatus(const UnicodeString& text) {
    if (statusBar_->Panels(1)->Text() != text) statusBar_->Panels(1)->SetText(text);
}

void TMainForm::UpdateViewMode() {
    // Modes 0 and 1 turn the cache on and mode 2 turns it off; mode 3 leaves it as it was. Every
    // open document is then laid out again, not just the active one.
    if (DevViewMode == 0) system.viewCache = true;
    if (DevViewMode == 1) system.viewCache = true;
    if (DevViewMode == 2) system.viewCache = false;
    for (int i = 0; i < MDIChildCount(); ++i) {
        if (IRefreshTarget* child = MainFormRefreshTarget(MDIChildren(i))) child->FormResize();
    }
}

// Null when the name is unknown or belongs to another kind of component, such as an action. It
// sees only components owned by this form, which is why menu items are created with the form as
// owner.
TMenuItem* TMainForm::MenuItem(const UnicodeString& name) const {
    return dynamic_cast<TMenuItem*>(FindComponent(name));
}

TAction* TMainForm::Action(const UnicodeString& name) const { return dynamic_cast<TAction*>(FindComponent(name)); }

void TMainForm::ShowItem(const char16_t* name, bool visible) const { MenuItem(name)->SetVisible(visible); }

bool TMainForm::OpenMRUFile(int index) {
    // The index comes from a menu slot, and the list can hold fewer entries than there are slots.
    if (index < 0 || index >= recentFiles.Count()) return false;
    // A copy, so the path stays valid whatever opening the file does to the recent list.
    const std::u16string path = recentFiles.Entry(index);
    std::u16string ext = GetFileExt(path);
    // Lowered first, so an upper-case extension passes the same test as a lower-case one.
    ToLower(ext);
    bool opened = false;
    if (IsLoadableExt(ext)) {
        opened = files->OpenProject(path, true, false);
    } else {
        ShowDialog(Handle(), Str(20), kDialogInformation, kDialogOk);
    }
    AfterSelectMenu();
    return opened;
}

void TMainForm::OpenHandedPath(const std::u16string& path) {
    files->OpenProject(path, true, false);
}

// Opens the files that exist in the order given and collects the rest, so several missing names
// lead to one message instead of a dialog for each. An empty path counts as missing.
void TMainForm::OpenHandedPaths(const std::vector<std::u16string>& paths) {
    constexpr size_t kListed = 20;
    std::vector<std::u16string> missing;
    for (const std::u16string& path : paths) {
        if (!path.empty() && IsFileExists(path)) {
            OpenHandedPath(path);
        } else {
            missing.push_back(path);
        }
    }
    // One alone is named as the opener names it.
    if (missing.size() == 1) OpenHandedPath(missing[0]);
    if (missing.size() < 2) return;
    std::u16string text = Str(32) + u"\n";
    for (size_t i = 0; i < missing.size() && i < kListed; ++i) text += u"\n" + missing[i];
    // The number in brackets is the total, not the remainder: with 25 missing files, 20 are listed
    // and the last line shows 25.
    if (missing.size() > kListed) text += u"\n... (" + utf8_to_unicode(std::to_string(missing.size())) + u")";
    ShowDialog(Handle(), text, kDialogWarning, kDialogOk);
}

void TMainForm::Dispatch(TMessage& message) {
    // Dropped files are handled completely here and the message does not reach the base class;
    // other messages do.
    if (message.Msg == WM_DROPFILES) {
        for (const UnicodeString& path : DragQueryFiles(message)) OpenHandedPath(path);
        return;
    }
    TForm::Dispatch(message);
}

// Each top menu brings every command's state up to date from the facts of the moment (command_rules.cpp);
// the handlers themselves only change captions and the lists of recent files, presets and windows.

void TMainForm::RefreshCommandStates() { ApplyCommandStates(*this, GatherCommandFacts(*this)); }

void TMainForm::FileItemClick() {
    RefreshCommandStates();
    for (int i = 0; i < 16; ++i) {
        TMenuItem* item = MenuItem(u"ReOpenItem" + UiNumber(i));
        item->SetVisible(i < recentFiles.Count());
        // Only used slots get a caption. The hidden ones may keep an old text, which is replaced
        // before they are shown again.
        if (i < recentFiles.Count()) item->SetCaption(RecentFilePrefix(i) + recentFiles.Entry(i));
    }
    for (int i = 0; i < 8; ++i) {
        const bool used = i < recentFolders.Count();
        for (const char16_t* prefix : {u"ReOpenFolder", u"ReSaveFolder"}) {
            TMenuItem* item = MenuItem(prefix + UiNumber(i));
            item->SetVisible(used);
            if (used) item->SetCaption(RecentFolderPrefix(i) + recentFolders.Entry(i));
        }
    }
}

void TMainForm::EditItemClick() { RefreshCommandStates(); }

void TMainForm::SelectItemClick() {
    RefreshCommandStates();
    // The item of a transform in progress ends it.
    const CDidudViewFloating* floating = nullptr;
    if (TMDIChild* child = ActiveDocument()) floating = child->View.floating.get();
    const bool ending = floating && floating->TransformMode();
    // Text 27 is the one for ending a transform. While a mesh transform runs, this item keeps text
    // 26 and the mesh item below gets 27; during a rotate and zoom or free transform it is the
    // other way round, with 48 on the mesh item. Testing ending first also keeps a null floating
    // from being used.
    MenuItem(u"SelectTransformItem")->SetCaption(NStr(ending && (floating->TypeRotZoom() || floating->TypeFree()) ? 27 : 26));
    MenuItem(u"SelectMeshItem")->SetCaption(NStr(ending && floating->TypeMesh() ? 27 : 48));
}

void TMainForm::FilterItemClick() {
    RefreshCommandStates();
    static constexpr const char16_t* kRetryItems[] = {
        u"FilterColorLevelItem",  u"FilterColorTonecurveItem", u"FilterColorChannelItem", u"FilterColorARGBItem",
        u"FilterColorHSVItem",    u"FilterColorBalanceItem",   u"FilterColorMonoYItem",   u"FilterColorMonoRGBItem",
        u"FilterColorPosterItem", u"FilterBlurGaussItem",      u"FilterBlurMotionItem",   u"FilterBlurRadialItem",
        u"FilterPixelMosaicItem", u"FilterPixelNoiseItem",     u"FilterDrawConcentItem",  u"FilterDrawRyusenItem",
        u"FilterDrawUniItem",     u"FilterDrawCloudItem",      u"FilterDrawSandItem"};
    // LastFilter counts from 1, so 10 picks index 9, FilterBlurGaussItem. A value outside 1 to 19
    // leaves the caption as it was. The order of kRetryItems must follow the filter numbers.
    if (LastFilter >= 1 && LastFilter <= 19) {
        MenuItem(u"FilterRetryItem")->SetCaption(RemoveKakko(MenuItem(kRetryItems[LastFilter - 1])->Caption()));
    }
}

void TMainForm::ViewItemClick() {
    RefreshCommandStates();
    AfterSelectMenu();
}

void TMainForm::SnapItemClick() {
    RefreshCommandStates();
    ShowSnapPresetItems(*this);
}

void TMainForm::ColorItemClick() { RefreshCommandStates(); }

void TMainForm::ToolItemClick() { RefreshCommandStates(); }

void TMainForm::WindowItemClick() {
    RefreshCommandStates();
    // Hidden first and shown again by the loop, so the separator appears only when at least one
    // document is listed below it.
    ShowItem(u"MDIChildSepalate", false);
    const int children = MDIChildCount();
    for (int i = 0; i < 5; ++i) {
        TMenuItem* item = MenuItem(u"MDIChildItem" + UiNumber(i));
        item->SetVisible(false);
        // Only the first five children get a slot; further documents are not listed here. With no
        // active child, the whole group stays hidden.
        if (AC() && i < children) {
            ShowItem(u"MDIChildSepalate", true);
            item->SetVisible(true);
            // The document's name, not the caption with its zoom.
            const auto* window = dynamic_cast<TMDIChild*>(MDIChildren(i));
            const CDidudEngine* doc = window ? window->Engine() : nullptr;
            // The ampersand makes the digit the item's access key: the second child, i = 1, is
            // captioned with &2 and its document's name. A child without a document shows the
            // number alone.
            item->SetCaption(u"&" + UiNumber(i + 1) + u" " + (doc ? doc->name : std::u16string()));
            item->SetChecked(MDIChildren(i) == AC());
        }
    }
    MenuItem(u"WindowTabItem")->SetCaption(NStr(ToolWindowsShown ? 4 : 5));
}

void TMainForm::HelpItemClick() { RefreshCommandStates(); }

void TMainForm::AfterSelectMenu(bool redrawDocument) {
    // A key held when the menu or the shortcut took over never sees its release.
    if (TMDIChild* child = ActiveChild()) {
        child->Event.ClearKeyState(child->Handle());
        if (redrawDocument) child->UpdateView();
    }
    // Runs even without an open document, so these two windows can also show that there is none.
    // Passing false for redrawDocument skips just the canvas redraw above.
    if (IRefreshTarget* navi = Windows().Get<IRefreshTarget>(u"FormNavi")) navi->UpdateControl();
    if (IRefreshTarget* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
}

}  // namespace vuvo
