#include "ui/main/main_form.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "core/bridge/clipboard.h"
#include "engine/composite/animation.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/selection/select.h"
#include "engine/settings/ui_helpers.h"
#include "engine/tool/didud_tool.h"
#include "operations/mirror/canvas_commands.h"
#include "view/floating/floating.h"
#include "core/dialog/dialog.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "input/tablet.h"
#include "platform/ui_services.h"
#include "toolkit/action.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "toolkit/shell.h"
#include "toolkit/statusbar.h"
#include "toolkit/timer.h"
#include "ui/languages/interface_font.h"
#include "ui/languages/language.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/languages/translators.h"
#include "ui/devtools/debug_log.h"
#include "ui/dialogs/new_form.h"
#include "ui/main/commands/actions_document.h"
#include "ui/main/commands/actions.h"
#include "ui/main/commands/actions_windows.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/app_hook.h"
#include "ui/main/child_form.h"
#include "ui/main/startup/cursors.h"
#include "ui/main/files/file_types.h"
#include "ui/main/main_menu_data.h"
#include "ui/main/print/print_actions.h"
#include "ui/main/files/open_project.h"
#include "ui/main/startup/recent_list.h"
#include "ui/main/files/save_project.h"
#include "ui/main/commands/snap_presets.h"
#include "ui/main/window_table.h"
#include "ui/shortcuts/shortcut_binding.h"

namespace vuvo {

TMainForm* MainForm = nullptr;

namespace {

constexpr const char* kMainFormSection = "MainWindow";

// The actions that only label sub-menu parents: the menu code enables their items.
bool MainActionIsParent(std::u16string_view name) {
    static constexpr std::u16string_view kParents[] = {
        u"ActionFileRecentFile", u"ActionFileRecentFolder", u"ActionFileRasterize", u"ActionFileTablet",
        u"ActionEditRotate",     u"ActionFilterColor",      u"ActionFilterBlur",    u"ActionFilterPixel",
        u"ActionFilterDraw",     u"ActionViewConst",        u"ActionSnapBrush",     u"ActionSnapShape",
        u"ActionToolBrushGroup", u"ActionToolShapeGroup",   u"ActionToolSelectGroup", u"ActionHelpDev"};
    return std::find(std::begin(kParents), std::end(kParents), name) != std::end(kParents);
}

std::u16string MainFormNumber(int n) { return utf8_to_unicode(std::to_string(n)); }

IRefreshTarget* MainFormRefreshTarget(TForm* form) { return dynamic_cast<IRefreshTarget*>(form); }

IRefreshTarget* MainFormRefreshWindow(const char16_t* formName) { return MainFormRefreshTarget(TMainForm::Window(formName)); }

}  // namespace

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
    SetName(u"MainForm");
    SetCaption(u"pimola+ (64bit)");
    // Before the "MultiThread" key is read: the stored choice may still turn it off.
    system.multiThread = std::thread::hardware_concurrency() > 1;
    BuildActions();
    BuildMenu();
    BindRoutineItems(*this);
    statusBar_ = new TStatusBar(this);
    statusBar_->SetName(u"StatusBar");
    statusBar_->SetParent(this);
    statusBar_->AddPanel()->SetWidth(250);
    statusBar_->AddPanel()->SetWidth(200);
    statusBar_->SetAutoHint(true);
    TimerWatch = new TTimer(this);
    TimerWatch->SetName(u"TimerWatch");
    TimerWatch->SetInterval(50);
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
    OnActivate = [this](TObject*) { FormActivate(); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
    SetFormStyle(fsMDIForm);
}

TMainForm::~TMainForm() {
    if (MainForm == this) MainForm = nullptr;
}

// Every action starts disabled but the sub-menu parents; each family's binder sets its commands and
// enables what it binds, so a command that has not landed offers neither its menu item nor its key.
void TMainForm::BuildActions() {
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
        auto* action = new TAction(this);
        action->SetName(UnicodeString(row.name));
        action->SetCaption(UnicodeString(row.caption));
        action->SetActionList(list);
        action->SetEnabled(MainActionIsParent(row.name));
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
}

void TMainForm::BuildMenu() {
    mainMenu_ = new TMainMenu(this);
    mainMenu_->SetName(u"MainMenu");
    std::vector<TMenuItem*> parents = {mainMenu_->Items()};
    for (const MainMenuRow& row : kMainMenuRows) {
        auto* item = new TMenuItem(this);
        if (!row.name.empty()) item->SetName(UnicodeString(row.name));
        parents.resize(static_cast<size_t>(row.depth));
        parents.back()->Add(item);
        parents.push_back(item);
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
    static constexpr TopHandler kTops[] = {
        {u"FileItem", &TMainForm::FileItemClick},     {u"EditItem", &TMainForm::EditItemClick},
        {u"SelectItem", &TMainForm::SelectItemClick}, {u"FilterItem", &TMainForm::FilterItemClick},
        {u"ViewItem", &TMainForm::ViewItemClick},     {u"SnapItem", &TMainForm::SnapItemClick},
        {u"ColorItem", &TMainForm::ColorItemClick},   {u"ToolItem", &TMainForm::ToolItemClick},
        {u"WindowItem", &TMainForm::WindowItemClick}, {u"HelpItem", &TMainForm::HelpItemClick},
    };
    for (const TopHandler& top : kTops) {
        const auto handler = top.handler;
        MenuItem(top.name)->OnClick = [this, handler](TObject*) { (this->*handler)(); };
    }
    static constexpr const char16_t* kLanguageItems[] = {u"HelpLangAutoItem", u"HelpLangJapaneseItem",
                                                         u"HelpLangEnglishItem", u"HelpLangChineseItem"};
    for (int i = 0; i < 4; ++i) MenuItem(kLanguageItems[i])->OnClick = [this, i](TObject*) { LanguageItemClick(i); };
    for (int i = 0; i < 4; ++i) {
        MenuItem(u"HelpDevView" + MainFormNumber(i))->OnClick = [this, i](TObject*) {
            DevViewMode = i;
            UpdateViewMode();
        };
    }
    MenuItem(u"HelpDevView0")->SetChecked(true);
    MenuItem(u"HelpDevViewItem")->OnClick = [this](TObject*) {
        TMenuItem* item = MenuItem(u"HelpDevViewItem");
        item->SetChecked(!item->Checked());
        system.viewCache = !item->Checked();
    };
    for (int i = 0; i < 16; ++i) {
        TMenuItem* item = MenuItem(u"ReOpenItem" + MainFormNumber(i));
        item->SetVisible(false);
        item->OnClick = [this, i](TObject*) { OpenMRUFile(i); };
    }
    for (int i = 0; i < 8; ++i) {
        MenuItem(u"ReOpenFolder" + MainFormNumber(i))->SetVisible(false);
        MenuItem(u"ReSaveFolder" + MainFormNumber(i))->SetVisible(false);
    }
    for (int i = 0; i < 10; ++i) MenuItem(u"Snap" + MainFormNumber(i) + u"Item")->SetVisible(false);
    for (int i = 0; i < 5; ++i) MenuItem(u"MDIChildItem" + MainFormNumber(i))->SetVisible(false);
    MenuItem(u"MDIChildSepalate")->SetVisible(false);
    BindSaveFolderItems(*this);
    SetMenu(mainMenu_);
}

void TMainForm::FormCreate() {
    MainForm = this;
    InstallAppHook();
    SetDialogTitle(u"pimola+");
    SetAcceptFiles(true);
    ConfigFolder = ConfigFolderPath();
    bool configOpen = false;
    if (ConfigFolder.empty() || !MakePrivateFolders(ConfigFolder, &configOpen)) {
        // Start-up checks the folder before the window exists; losing it since is a plain stop.
        Application->Terminate();
        ConfigFolder.clear();
    }
    // Shift held while starting opens the configuration folder, for a user who needs to reach its files.
    if (!ConfigFolder.empty() && CurrentUiServices().IsKeyDown(vk::Shift)) Action(u"ActionHelpFolder")->Execute();
    mainConfig.OpenFiles(ConfigFolder);
    SweepKilledSaves(ConfigFolder);
    const std::u16string subFolders[3] = {u"template", u"autosave", u"autosave_backup"};
    std::u16string* targets[3] = {&TemplateFolder, &AutoSaveFolder, &AutoSaveBackupFolder};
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
        const UnicodeString caption = (action ? action->Caption() : menuItem->Caption()) + u"\t" + NStr(entry);
        menuItem->SetAction(nullptr);
        menuItem->SetCaption(caption);
        if (action) {
            menuItem->OnClick = [action](TObject*) { action->Execute(); };
            menuItem->SetEnabled(action->Enabled());
        }
    }
    recentFiles.Initialize(&mainConfig.config, 16, "Config", "MRUFiles");
    recentFiles.Open();
    recentFolders.Initialize(&mainConfig.config, 8, "Config", "MRUFolders");
    recentFolders.Open();
    DidudControl = std::make_unique<CDidudControl>();
    DidudControl->lowLatency = true;
    LoadProgramCursors();
    system.viewCache = true;
    Tablet = std::make_unique<CTablet>();
    Tablet->Initialize(Handle(), 0, true);
    mainConfig.LoadConfig(&system);
    mainConfig.LoadConfigLabel();
    // The language and its face first: the menu bar takes the face's height before the stored bounds are
    // applied, so the window comes back at the size it was left at (it drifted by the difference before),
    // and the status texts below are in the chosen language.
    SetLanguage();
    ApplyInterfaceFont(SLocale());
    LoadConfig();
    if (!Tablet->open) {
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
    };
    TimerTablet->OnTimer = [this](TObject*) { timers.Tablet(); };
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
    if (ConfigGetNum(f, kMainFormSection, "WindowState", state)) {
        if (state == 0) {
            ConfigGetNum(f, kMainFormSection, "Width", width);
            ConfigGetNum(f, kMainFormSection, "Height", height);
            SetBounds(hasLeft ? left : Left(), hasTop ? top : Top(), width > 0 ? width : Width(),
                      height > 0 ? height : Height());
        } else if (state == 1) {
            SetBounds(hasLeft ? left : Left(), hasTop ? top : Top(), Width(), Height());
            SetWindowState(wsMaximized);
        }
    } else {
        SetBounds(0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    }
    bool mouse = false;
    if (ConfigGetBool(f, kMainFormSection, "MouseCoordinates", mouse)) {
        Action(u"ActionFileTabletMouse")->SetChecked(mouse);
        DidudControl->tabletAsMouse = mouse;
    }
    ConfigGetBool(f, kMainFormSection, "FileLock", FileLock);
    std::u16string user;
    if (ConfigGetStrN(f, kMainFormSection, "FileLockUser", user)) FileLockUser = user;
    LockReleaseAll();
    const std::u16string shortcutPath = ConfigFolder + u"shortcut.xml";
    if (!ConfigFolder.empty() && (IsFileExists(shortcutPath) || IsFolderExists(shortcutPath))) shortcuts.Open(shortcutPath);
    ApplyShortcuts(shortcuts, *this);
    Tablet->Reset(Handle(), mainConfig.TabletMode, mainConfig.TabletHQ);
    EraserByTail = false;
    MousePressure = 1.0;
}

void TMainForm::SaveConfig() {
    CConfigFile& f = mainConfig.config;
    ConfigSetNum(f, kMainFormSection, "Left", Left());
    ConfigSetNum(f, kMainFormSection, "Top", Top());
    if (WindowState() != wsMinimized) {
        ConfigSetNum(f, kMainFormSection, "Width", Width());
        ConfigSetNum(f, kMainFormSection, "Height", Height());
        ConfigSetNum(f, kMainFormSection, "WindowState", WindowState() == wsMaximized ? 1 : 0);
    }
    ConfigSetBool(f, kMainFormSection, "MouseCoordinates", Action(u"ActionFileTabletMouse")->Checked());
    if (!ConfigFolder.empty()) shortcuts.Save(ConfigFolder + u"shortcut.xml");
    ConfigSetBool(f, kMainFormSection, "FileLock", FileLock);
    ConfigSetStrN(f, kMainFormSection, "FileLockUser", FileLockUser);
}

void TMainForm::FormActivate() {
    if (!FirstActivate) return;
    // The keys reach the window's own shortcuts before anything in it was clicked.
    SetFocus();
    if (SLocale() != kLanguageJapanese) PimolaMenuTranslate();
    FirstActivate = false;
    if (!CommandLinePath.empty() && IsFileExists(CommandLinePath)) OpenProject(CommandLinePath, true, false);
    // After the document named on the command line, once: a second pass would offer each copy again and
    // open a second window on it.
    AutoSaveRecover();
}

void TMainForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    TimerWatch->SetEnabled(false);
    TimerAnt->SetEnabled(false);
    TimerTablet->SetEnabled(false);
    // The option panel's timer reads DidudControl, which goes below.
    if (TForm* options = Window(u"FormControl")) {
        for (int i = 0; i < options->ComponentCount(); ++i) {
            if (auto* timer = dynamic_cast<TTimer*>(options->Components(i))) timer->SetEnabled(false);
        }
    }
    static constexpr const char16_t* kSavingWindows[] = {
        u"FormUndo",  u"FormNavi",         u"FormLayer", u"FormProject", u"FormObject", u"FormObjectText",
        u"FormBrush", u"FormBrushControl", u"FormAlign", u"FormControl", u"FormColor",  u"FormPalette",
        u"FormToolbar", u"FormNew",        u"FormPSDOption", u"FormProjectWeb"};
    for (const char16_t* name : kSavingWindows) {
        if (auto* writer = dynamic_cast<ISettingsWriter*>(Window(name))) writer->SaveSettings();
    }
    SaveConfig();
    mainConfig.SaveConfig(&system);
    mainConfig.SaveConfigLabel();
    recentFiles.Save();
    recentFolders.Save();
    if (!ConfigFolder.empty()) mainConfig.SaveFiles();
    LockReleaseAll();
    static constexpr const char16_t* kHiddenWindows[] = {
        u"FormNavi",  u"FormLayer",   u"FormObject",  u"FormObjectText", u"FormBrush",   u"FormBrushControl",
        u"FormAlign", u"FormColor",   u"FormPalette", u"FormToolbar",    u"FormControl", u"FormNew"};
    for (const char16_t* name : kHiddenWindows) {
        if (TForm* window = Window(name)) window->Hide();
    }
    DidudControl.reset();
    if (TForm* child = AC(); child && child->WindowState() == wsMaximized) child->SetWindowState(wsNormal);
}

void TMainForm::StartTimers() {
    TimerWatch->SetEnabled(true);
    TimerTablet->SetEnabled(true);
    TimerAnt->SetEnabled(true);
    PenMessagesEnabled = true;
}

TForm* TMainForm::AC() const { return ActiveMDIChild(); }

void TMainForm::FileNewExecute() {
    if (!FormNew) return;
    TNewDocumentChoice choice;
    if (!FormNew->Ask(TNewDocumentRequest{TemplateFolder}, &choice)) return;
    if (!choice.templatePath.empty()) {
        if (!OpenProject(choice.templatePath, false)) return;
        if (auto* child = ActiveChild(); child && child->Engine()) {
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

TForm* TMainForm::Window(const UnicodeString& formName) {
    if (!Application) return nullptr;
    return dynamic_cast<TForm*>(Application->FindComponent(formName));
}

bool TMainForm::WindowVisible(const UnicodeString& formName) {
    TForm* form = Window(formName);
    return form && form->Visible();
}

void TMainForm::FormUpdate(uint32_t flags) {
    if (flags == 0) return;
    if (flags & RefreshBrushList) {
        if (IRefreshTarget* w = MainFormRefreshWindow(u"FormBrush")) {
            w->FormResize();
            w->UpdateView();
        }
    }
    if (flags & RefreshBrushSize) {
        if (IRefreshTarget* w = MainFormRefreshWindow(u"FormBrushControl")) w->TakeBrushSize();
    }
    if (IRefreshTarget* child = MainFormRefreshTarget(AC())) {
        if (flags & RefreshChildView) child->UpdateView();
        if (flags & RefreshChildResize) child->FormResize();
        if (flags & RefreshScrollBars) child->ResizeScrollBars();
        if (flags & RefreshLayerPreview) child->DisplayLayerPreview();
        if (flags & RefreshLayerActive) {
            if (IRefreshTarget* layer = MainFormRefreshWindow(u"FormLayer")) {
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
        IRefreshTarget* w = MainFormRefreshWindow(step.form);
        if (!w) continue;
        (w->*step.first)();
        if (step.second) (w->*step.second)();
    }
    if (flags & RefreshToolView) {
        if (IRefreshTarget* w = MainFormRefreshWindow(u"FormToolbar")) w->UpdateView();
        if (IRefreshTarget* w = MainFormRefreshWindow(u"FormControl")) w->UpdateView();
    }
    if (flags & RefreshActiveTool) {
        ChosenTool.Copy(&DidudTool());
        if (IRefreshTarget* w = MainFormRefreshWindow(u"FormToolbar")) w->SetActiveTool();
        if (IRefreshTarget* w = MainFormRefreshWindow(u"FormBrush")) w->ChangeMode();
    }
}

void TMainForm::RefreshAll() {
    IRefreshTarget* child = MainFormRefreshTarget(AC());
    if (!child) return;
    child->FormResize();
    for (const char16_t* form : {u"FormNavi", u"FormLayer", u"FormObject"}) {
        if (IRefreshTarget* w = MainFormRefreshWindow(form)) w->FormResize();
    }
    if (IRefreshTarget* w = MainFormRefreshWindow(u"FormUndo")) w->UpdateControl();
}

std::u16string TMainForm::Str(int n) const { return MainStr(n); }
UnicodeString TMainForm::NStr(int n) const { return UnicodeString(MainStr(n)); }

void TMainForm::SetLanguage() { ChooseLanguage(mainConfig.LangIndex); }

void TMainForm::ExitLanguage() {
    ShowDialog(Handle(), Str(47), kDialogInformation, kDialogOk);
    Close();
}

void TMainForm::LanguageItemClick(int langIndex) {
    if (mainConfig.LangIndex == langIndex) return;
    mainConfig.LangIndex = langIndex;
    ExitLanguage();
}

void TMainForm::SetInfoStatus(const UnicodeString& text) {
    if (statusBar_->Panels(0)->Text() != text) statusBar_->Panels(0)->SetText(text);
}

void TMainForm::SetHintStatus(const UnicodeString& text) {
    if (statusBar_->Panels(1)->Text() != text) statusBar_->Panels(1)->SetText(text);
}

void TMainForm::UpdateViewMode() {
    if (DevViewMode == 0) system.viewCache = true;
    if (DevViewMode == 1) system.viewCache = true;
    if (DevViewMode == 2) system.viewCache = false;
    for (int i = 0; i < MDIChildCount(); ++i) {
        if (IRefreshTarget* child = MainFormRefreshTarget(MDIChildren(i))) child->FormResize();
    }
}

TMenuItem* TMainForm::MenuItem(const UnicodeString& name) const {
    return dynamic_cast<TMenuItem*>(FindComponent(name));
}

TAction* TMainForm::Action(const UnicodeString& name) const { return dynamic_cast<TAction*>(FindComponent(name)); }

// An item whose command has not landed stays disabled whatever the menu's rule says.
void TMainForm::Enable(const char16_t* name, bool enabled) const {
    TMenuItem* item = MenuItem(name);
    item->SetEnabled(enabled && (!item->Action() || item->Action()->Enabled() || MainActionIsParent(item->Action()->Name())));
}
void TMainForm::Check(const char16_t* name, bool checked) const { MenuItem(name)->SetChecked(checked); }
void TMainForm::ShowItem(const char16_t* name, bool visible) const { MenuItem(name)->SetVisible(visible); }

bool TMainForm::OpenMRUFile(int index) {
    if (index < 0 || index >= recentFiles.Count()) return false;
    const std::u16string path = recentFiles.Entry(index);
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    bool opened = false;
    if (IsLoadableExt(ext)) {
        opened = OpenProject(path, true, false);
    } else {
        ShowDialog(Handle(), Str(20), kDialogInformation, kDialogOk);
    }
    AfterSelectMenu();
    return opened;
}

void TMainForm::OpenHandedPath(const std::u16string& path) {
    OpenProject(path, true, false);
}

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
    if (missing.size() > kListed) text += u"\n... (" + utf8_to_unicode(std::to_string(missing.size())) + u")";
    ShowDialog(Handle(), text, kDialogWarning, kDialogOk);
}

void TMainForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_DROPFILES) {
        for (const UnicodeString& path : DragQueryFiles(message)) OpenHandedPath(path);
        return;
    }
    TForm::Dispatch(message);
}

// The menus' rules need the document window for everything a document decides; while none is built, an
// open document counts like none, so no item offers a command on a document it cannot reach.

void TMainForm::FileItemClick() {
    Enable(u"FileNewProjectItem", !WindowVisible(u"FormProject"));
    for (const char16_t* name : {u"FileSaveItem", u"FileSaveAsItem", u"FileSaveAsFolderItem", u"FileCloseItem",
                                 u"FileRasterNewItem", u"FileRasterClipItem", u"FileSerialItem", u"FilePrintItem"}) {
        Enable(name, false);
    }
    Enable(u"FileTabletItem", true);
    Enable(u"FileRasterItem", true);
    Enable(u"FileNewClipItem", ClipboardIsImage());
    if (TMDIChild* child = ActiveChild(); child && child->Engine()) {
        const bool transforming = child->Transforming();
        const std::u16string& name = child->Engine()->name;
        std::u16string ext = GetFileExt(name);
        ToLower(ext);
        const bool savable = name == u"Untitled" || IsSavableExt(ext);
        Enable(u"FileSaveItem", savable && !transforming);
        for (const char16_t* item : {u"FileSaveAsItem", u"FileSaveAsFolderItem", u"FileRasterNewItem",
                                     u"FileRasterClipItem", u"FilePrintItem", u"FileCloseItem"}) {
            Enable(item, !transforming);
        }
        Enable(u"FileSerialItem", !transforming && child->Engine()->Animation() && child->Engine()->Animation()->enabled);
    }
    Check(u"FileTabletMode0Item", mainConfig.TabletMode == 0);
    Check(u"FileTabletMode1Item", mainConfig.TabletMode == 1);
    Enable(u"FileTabletHighItem", mainConfig.TabletMode == 0);
    Check(u"FileTabletHighItem", mainConfig.TabletMode == 0 && mainConfig.TabletHQ);
    Enable(u"FileRecentFileItem", recentFiles.Count() > 0);
    for (int i = 0; i < 16; ++i) {
        TMenuItem* item = MenuItem(u"ReOpenItem" + MainFormNumber(i));
        item->SetVisible(i < recentFiles.Count());
        if (i < recentFiles.Count()) item->SetCaption(RecentFilePrefix(i) + recentFiles.Entry(i));
    }
    Enable(u"FileRecentFolderItem", recentFolders.Count() > 0);
    if (MenuItem(u"FileSaveAsFolderItem")->Enabled()) Enable(u"FileSaveAsFolderItem", recentFolders.Count() > 0);
    for (int i = 0; i < 8; ++i) {
        const bool used = i < recentFolders.Count();
        for (const char16_t* prefix : {u"ReOpenFolder", u"ReSaveFolder"}) {
            TMenuItem* item = MenuItem(prefix + MainFormNumber(i));
            item->SetVisible(used);
            if (used) item->SetCaption(RecentFolderPrefix(i) + recentFolders.Entry(i));
        }
    }
}

void TMainForm::EditItemClick() {
    for (const char16_t* name : {u"EditUndoItem", u"EditRedoItem", u"EditCopyItem", u"EditCopyCombinedItem",
                                 u"EditCutItem", u"EditPasteItem", u"EditCropItem", u"EditLayerMergeItem",
                                 u"EditDraftDeleteItem", u"EditFillItem", u"EditFillPatternItem", u"EditClearItem",
                                 u"EditResizeItem", u"EditResampleItem", u"EditRotateItem"}) {
        Enable(name, false);
    }
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine() || child->Transforming()) return;
    Enable(u"EditUndoItem", child->CanUndo());
    Enable(u"EditRedoItem", child->CanRedo());
    const CDidudEngine& doc = *child->Engine();
    Enable(u"EditLayerMergeItem", doc.layers.count > 1);
    for (const char16_t* name : {u"EditResizeItem", u"EditResampleItem", u"EditRotateItem"}) Enable(name, true);
    // Commands: the items of the clipboard, fill and clear commands.
    const CDidudLayer* layer = doc.ActiveLayer();
    const bool locked = layer && layer->locked;
    const CDidudSelect* select = doc.ActiveSelect();
    const bool hasTile = SelectHasContent(select);
    const int32_t type = layer ? layer->type : -1;
    bool copy = true, cut = hasTile && !locked, paste = ClipboardIsXML() || ClipboardIsImage(), pattern = false;
    if (type == kLayerVector) {
        auto* objects = MainWindowPart<IObjectWindowCommands>(u"FormObject");
        copy = layer->VectorNum() > 0;
        cut = copy;
        paste = !locked && (paste || (objects && objects->ClipboardIsVector()));
    } else if (auto* brush = MainWindowPart<IBrushWindowCommands>(u"FormBrush")) {
        pattern = brush->SelectedPattern() >= 0 && !locked;
    }
    const bool textOrFolder = type == kLayerText || type == kLayerFolder;
    Enable(u"EditCopyItem", copy);
    Enable(u"EditCopyCombinedItem", copy);
    Enable(u"EditCutItem", cut && !textOrFolder);
    Enable(u"EditPasteItem", paste);
    Enable(u"EditFillPatternItem", pattern && !textOrFolder);
    Enable(u"EditDraftDeleteItem", CanDraftDelete(child->Event.OperationContext()));
    Enable(u"EditCropItem", hasTile);
    Enable(u"EditFillItem", layer && layer->TypeBitmap() && !locked);
    Enable(u"EditClearItem", type != kLayerVector || layer->VectorNum() > 0);
}

void TMainForm::SelectItemClick() {
    for (const char16_t* name : {u"SelectAllItem", u"SelectClearItem", u"SelectInverseItem", u"SelectExpandItem",
                                 u"SelectContractItem", u"SelectGaussItem", u"SelectRectItem", u"SelectConvertItem",
                                 u"SelectConvertAddItem", u"SelectForeItem", u"SelectTransformItem",
                                 u"SelectMeshItem", u"SelectBorderItem"}) {
        Enable(name, false);
    }
    Action(u"ActionSelectAnts")->SetChecked(system.selectView == 1 || system.selectView == 3);
    Action(u"ActionSelectColor")->SetChecked(system.selectView == 2 || system.selectView == 3);
    MenuItem(u"SelectTransformItem")->SetCaption(NStr(26));
    MenuItem(u"SelectMeshItem")->SetCaption(NStr(48));
    // Commands: the selection items from the document's selection and the open transform.
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine()) return;
    if (const CDidudViewFloating* floating = child->View.floating.get(); floating && floating->TransformMode()) {
        if (floating->TypeRotZoom() || floating->TypeFree()) {
            MenuItem(u"SelectTransformItem")->SetCaption(NStr(27));
            Enable(u"SelectTransformItem", true);
        } else if (floating->TypeMesh()) {
            MenuItem(u"SelectMeshItem")->SetCaption(NStr(27));
            Enable(u"SelectMeshItem", true);
        }
        return;
    }
    const CDidudEngine& doc = *child->Engine();
    const CDidudSelect* select = doc.ActiveSelect();
    const bool hasContent = SelectHasContent(select);
    const CDidudLayer* layer = doc.ActiveLayer();
    Enable(u"SelectAllItem", true);
    Enable(u"SelectForeItem", true);
    for (const char16_t* name :
         {u"SelectClearItem", u"SelectInverseItem", u"SelectExpandItem", u"SelectContractItem", u"SelectGaussItem"}) {
        Enable(name, hasContent);
    }
    Enable(u"SelectBorderItem", hasContent && layer && layer->TypeBitmap());
    Enable(u"SelectTransformItem", doc.CanTransformLayer());
    Enable(u"SelectMeshItem", doc.CanTransformLayer());
    // These two items run their actions from their own click (their captions carry the layer gestures).
    Enable(u"SelectConvertItem", doc.CanLayerToSelect() && Action(u"ActionSelectConvert")->Enabled());
    Enable(u"SelectConvertAddItem", doc.CanLayerToSelect() && Action(u"ActionSelectConvertAdd")->Enabled());
    Enable(u"SelectRectItem", select && select->mask.HasAnyTile() && select->selectType != kSelectRect &&
                                  select->selectType != kSelectAll);
}

void TMainForm::FilterItemClick() {
    for (const char16_t* name : {u"FilterColorItem", u"FilterBlurItem", u"FilterPixelItem", u"FilterDrawItem"}) {
        Enable(name, true);
    }
    for (const char16_t* name :
         {u"FilterRetryItem", u"FilterColorLevelItem", u"FilterColorTonecurveItem", u"FilterColorChannelItem",
          u"FilterColorARGBItem", u"FilterColorHSVItem", u"FilterColorBalanceItem", u"FilterColorMonoYItem",
          u"FilterColorMonoRGBItem", u"FilterColorPosterItem", u"FilterBlurGaussItem", u"FilterBlurMotionItem",
          u"FilterBlurRadialItem", u"FilterPixelMosaicItem", u"FilterPixelNoiseItem", u"FilterDrawConcentItem",
          u"FilterDrawRyusenItem", u"FilterDrawUniItem", u"FilterDrawCloudItem", u"FilterDrawSandItem"}) {
        Enable(name, false);
    }
    // Commands: the filters the active layer's kind takes, and the retry of the last one.
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine() || child->Transforming()) return;
    const CDidudLayer* layer = child->Engine()->ActiveLayer();
    if (!layer || layer->locked) return;
    static constexpr const char16_t* kEleven[] = {
        u"FilterColorPosterItem", u"FilterBlurGaussItem",    u"FilterBlurMotionItem", u"FilterBlurRadialItem",
        u"FilterPixelMosaicItem", u"FilterPixelNoiseItem",   u"FilterDrawConcentItem", u"FilterDrawRyusenItem",
        u"FilterDrawUniItem",     u"FilterDrawCloudItem",    u"FilterDrawSandItem"};
    if (layer->type == kLayer32 || layer->type == kLayer8) {
        Enable(u"FilterColorTonecurveItem", true);
        Enable(u"FilterColorLevelItem", true);
        for (const char16_t* name : kEleven) Enable(name, true);
    }
    if (layer->type == kLayer32) {
        for (const char16_t* name : {u"FilterColorChannelItem", u"FilterColorHSVItem", u"FilterColorBalanceItem",
                                     u"FilterColorMonoYItem", u"FilterColorMonoRGBItem"}) {
            Enable(name, true);
        }
        const CDidudSelect* select = child->Engine()->ActiveSelect();
        Enable(u"FilterColorARGBItem", !select || select->ants.segments.empty());
    }
    if (layer->type == kLayer1) {
        for (const char16_t* name :
             {u"FilterPixelNoiseItem", u"FilterDrawConcentItem", u"FilterDrawRyusenItem", u"FilterDrawUniItem"}) {
            Enable(name, true);
        }
    }
    static constexpr const char16_t* kRetryItems[] = {
        u"FilterColorLevelItem",  u"FilterColorTonecurveItem", u"FilterColorChannelItem", u"FilterColorARGBItem",
        u"FilterColorHSVItem",    u"FilterColorBalanceItem",   u"FilterColorMonoYItem",   u"FilterColorMonoRGBItem",
        u"FilterColorPosterItem", u"FilterBlurGaussItem",      u"FilterBlurMotionItem",   u"FilterBlurRadialItem",
        u"FilterPixelMosaicItem", u"FilterPixelNoiseItem",     u"FilterDrawConcentItem",  u"FilterDrawRyusenItem",
        u"FilterDrawUniItem",     u"FilterDrawCloudItem",      u"FilterDrawSandItem"};
    if (LastFilter >= 1 && LastFilter <= 19) {
        const TMenuItem* kind = MenuItem(kRetryItems[LastFilter - 1]);
        Enable(u"FilterRetryItem", kind->Enabled());
        MenuItem(u"FilterRetryItem")->SetCaption(RemoveKakko(kind->Caption()));
    }
}

void TMainForm::ViewItemClick() {
    for (const char16_t* name : {u"ViewZoomInItem", u"ViewZoomOutItem", u"ViewFitWindowItem", u"ViewConstItem",
                                 u"ViewLeftItem", u"ViewAllEndItem", u"ViewRightItem", u"ViewMirrorItem",
                                 u"ViewCheckerItem", u"ViewBGColorItem", u"ViewOnionItem"}) {
        Enable(name, false);
    }
    Check(u"ViewCheckerItem", false);
    if (TMDIChild* child = ActiveChild(); child && child->Engine()) {
        for (const char16_t* name : {u"ViewZoomInItem", u"ViewZoomOutItem", u"ViewFitWindowItem", u"ViewConstItem",
                                     u"ViewMirrorItem", u"ViewCheckerItem", u"ViewLeftItem", u"ViewRightItem",
                                     u"ViewOnionItem"}) {
            Enable(name, true);
        }
        Check(u"ViewMirrorItem", child->View.info->UseMirror());
        Enable(u"ViewAllEndItem", child->View.info->UseRM());
        Check(u"ViewCheckerItem", child->Engine()->checkerBG);
        Enable(u"ViewBGColorItem", !child->Engine()->checkerBG);
    }
    Check(u"ViewOpenFitItem", system.fitZoom);
    Check(u"ViewRulerItem", system.rulerShow);
    Check(u"ViewGridItem", system.grid.shown);
    Check(u"ViewPixelGridItem", system.gridZoomEnabled);
    Check(u"ViewBrushSizeItem", system.brushSizeShow);
    Check(u"ViewLayerPreviewItem", system.layerPreview);
    Check(u"ViewMultiThreadItem", system.multiThread);
    AfterSelectMenu();
}

void TMainForm::SnapItemClick() {
    const CDidudAlign& align = SharedAlign();
    const int b = align.Brush();
    const int shape = align.Shape();
    static constexpr const char16_t* kBrushItems[] = {u"SnapBrushParaItem",   u"SnapBrushXyItem",
                                                      u"SnapBrushVanishItem", u"SnapBrushRadialItem",
                                                      u"SnapBrushCircleItem", u"SnapBrushCurveItem",
                                                      u"SnapBrush3DItem"};
    for (int i = 0; i < 7; ++i) Check(kBrushItems[i], b == i + 1);
    const CDidudTool& tool = DidudTool();
    const bool brushOK = tool.IsBrush() || system.selectPen;
    Enable(u"SnapBrushItem", brushOK);
    static constexpr const char16_t* kShapeItems[] = {u"SnapShapeGridItem", u"SnapShapeCmItem", u"SnapShapeMmItem"};
    for (int i = 0; i < 3; ++i) Check(kShapeItems[i], shape == i + 1);
    const bool shapeOK = (tool.IsSelect() || tool.IsFill()) && !system.selectPen;
    Enable(u"SnapShapeItem", shapeOK);
    Check(u"SnapOffItem", (shapeOK && shape == 0) || (brushOK && b == 0));
    TMDIChild* child = ActiveChild();
    const bool document = child && child->Engine();
    const bool storable = !align.editing && document && (b == 1 || b == 3 || b == 4 || b == 5 || b == 6);
    Enable(u"SnapAddItem", storable);
    bool draw = false, drawTaper = false;
    if (storable && b == kAlignBrushCurve) {
        const CDidudLayer* layer = child->Engine()->ActiveLayer();
        const bool bitmap = layer && layer->TypeBitmap();
        draw = align.curve.size() > 2 && bitmap;
        drawTaper = draw && !align.ellipse;
    }
    Enable(u"SnapDrawItem", draw);
    Enable(u"SnapDrawIriItem", drawTaper);
    ShowSnapPresetItems(*this);
}

void TMainForm::ColorItemClick() {
    for (const char16_t* name : {u"ColorForeBgItem", u"ColorTransItem", u"ColorToggleItem", u"ColorLockPaletteItem"}) {
        Enable(name, true);
    }
    const bool transparent = DidudControl && DidudControl->transparentColor;
    Check(u"ColorForeBgItem", !transparent);
    Check(u"ColorTransItem", transparent);
    if (auto* colour = MainWindowPart<IColorWindowCommands>(u"FormColor")) {
        Check(u"ColorBarItem", colour->PickerType() == 0);
        Check(u"ColorWheelItem", colour->PickerType() == 1);
    }
    if (auto* palette = MainWindowPart<IPaletteWindowCommands>(u"FormPalette")) {
        Check(u"ColorLockPaletteItem", palette->Locked());
    }
}

void TMainForm::ToolItemClick() {
    for (const char16_t* name : {u"ToolBrushGroupItem", u"ToolShapeGroupItem", u"ToolSelectGroupItem"}) {
        Enable(name, true);
    }
    const CDidudTool& t = DidudTool();
    const std::pair<const char16_t*, bool> kTools[] = {
        {u"ToolBrushItem", t.IsBrushBrush()},        {u"ToolEraserItem", t.IsBrushErase()},
        {u"ToolDotItem", t.IsBrushDot()},            {u"ToolStampItem", t.IsBrushStamp()},
        {u"ToolFillRectItem", t.IsFillRect()},       {u"ToolFillEllipseItem", t.IsFillEllipse()},
        {u"ToolFillPolygonItem", t.IsFillPolygon()}, {u"ToolFillLineItem", t.IsFillLine()},
        {u"ToolFrameItem", t.IsFillFrame()},         {u"ToolFrameRectItem", t.IsFillFrameRect()},
        {u"ToolObjectItem", t.IsPath()},             {u"ToolDivideItem", t.IsDiv()},
        {u"ToolBucketItem", t.IsFillBucket()},       {u"ToolGradItem", t.IsGrad()},
        {u"ToolTextItem", t.IsText()},               {u"ToolMoveItem", t.IsMove()},
        {u"ToolSelectRectItem", t.IsSelectRect()},   {u"ToolSelectEllipseItem", t.IsSelectEllipse()},
        {u"ToolSelectPolygonItem", t.IsSelectPolygon()}, {u"ToolSelectLassoItem", t.IsSelectRope()},
        {u"ToolSelectMagicItem", t.IsSelectWand()},  {u"ToolSelectPenItem", t.IsSelectPen()},
        {u"ToolSpoitItem", t.IsViewSpoit()},         {u"ToolRulerItem", t.IsViewRuler()},
        {u"ToolHandMoveItem", t.IsViewMove()},       {u"ToolHandRotItem", t.IsViewRot()},
    };
    for (const auto& [item, current] : kTools) Check(item, current);
}

void TMainForm::WindowItemClick() {
    ShowItem(u"MDIChildSepalate", false);
    const int children = MDIChildCount();
    for (int i = 0; i < 5; ++i) {
        TMenuItem* item = MenuItem(u"MDIChildItem" + MainFormNumber(i));
        item->SetVisible(false);
        if (AC() && i < children) {
            ShowItem(u"MDIChildSepalate", true);
            item->SetVisible(true);
            // The document's name, not the caption with its zoom.
            const auto* window = dynamic_cast<TMDIChild*>(MDIChildren(i));
            const CDidudEngine* doc = window ? window->Engine() : nullptr;
            item->SetCaption(u"&" + MainFormNumber(i + 1) + u" " + (doc ? doc->name : std::u16string()));
            item->SetChecked(MDIChildren(i) == AC());
        }
    }
    MenuItem(u"WindowTabItem")->SetCaption(NStr(ToolWindowsShown ? 4 : 5));
    Enable(u"WindowTabSettingItem", ToolWindowsShown);
    struct Shown {
        const char16_t* item;
        const char16_t* form;
    };
    static constexpr Shown kShown[] = {
        {u"WindowNaviItem", u"FormNavi"},     {u"WindowLayerItem", u"FormLayer"},
        {u"WindowObjectItem", u"FormObject"}, {u"WindowBrushItem", u"FormBrush"},
        {u"WindowBrushControlItem", u"FormBrushControl"}, {u"WindowColorItem", u"FormColor"},
        {u"WindowPaletteItem", u"FormPalette"}, {u"WindowUndoItem", u"FormUndo"},
    };
    for (const Shown& s : kShown) Check(s.item, WindowVisible(s.form));
    Enable(u"WindowInitItem", ToolWindowsShown);
    if (TForm* child = AC()) {
        const bool moved = child->Left() != mainConfig.ChildLeft || child->Top() != mainConfig.ChildTop ||
                           child->Width() != mainConfig.ChildWidth || child->Height() != mainConfig.ChildHeight;
        Enable(u"WindowCanvasFixItem", child->WindowState() == wsNormal && moved);
    } else {
        Enable(u"WindowCanvasFixItem", children == 1);
    }
}

void TMainForm::HelpItemClick() {
    Enable(u"HelpDevTestItem", false);
    Check(u"HelpDebugViewItem", WindowVisible(u"FormDebugLog"));
    Enable(u"HelpDevItem", true);
    Enable(u"HelpDevSCItem", AC() != nullptr);
    for (int i = 0; i < 4; ++i) Check((u"HelpDevView" + MainFormNumber(i)).c_str(), DevViewMode == i);
    Enable(u"HelpLangItem", AC() == nullptr);
    static constexpr const char16_t* kLanguageItems[] = {u"HelpLangAutoItem", u"HelpLangJapaneseItem",
                                                         u"HelpLangEnglishItem", u"HelpLangChineseItem"};
    for (int i = 0; i < 4; ++i) Check(kLanguageItems[i], mainConfig.LangIndex == i);
}

void TMainForm::AfterSelectMenu() {
    // A key held when the menu or the shortcut took over never sees its release.
    if (TMDIChild* child = ActiveChild()) {
        child->Event.ClearKeyState(child->Handle());
        child->UpdateView();
    }
    if (IRefreshTarget* navi = MainFormRefreshWindow(u"FormNavi")) navi->UpdateControl();
    if (IRefreshTarget* undo = MainFormRefreshWindow(u"FormUndo")) undo->UpdateControl();
}

}  // namespace vuvo
