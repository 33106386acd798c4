/*
 * Runs the window that shows a project as a scrolling list of page thumbnails, with menus to edit,
 * number, export and print the pages. Nearly all state lives in the member project: mouse, wheel
 * and resize events are passed to it and the view is then redrawn, while menu commands change it,
 * save it and redraw or lay out again. Open documents are tied to pages by comparing their full
 * path, which is how a change in page numbering reaches a document on screen. An export asks for a
 * folder first and for options second, then works between BeforeProgress and AfterProgress and
 * reports the failed pages last.
 */
#include "ui/projects/project_form.h"

#include <algorithm>
#include <cstdio>

#include "core/dialog/dialog.h"
#include "core/dialog/folder_dialog.h"
#include "core/dialog/message_pump.h"
#include "core/files/config_file.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/settings/progress_glue.h"
#include "toolkit/menu.h"
#include "toolkit/printer.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "toolkit/shell.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/languages/translators.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
#include "ui/main/files/save_project.h"
#include "ui/main/main_form.h"
#include "ui/main/print/print_document.h"
#include "ui/main/print/print_form.h"
#include "ui/main/windows.h"
#include "ui/projects/new_project_form.h"
#include "ui/projects/nombre_dialogs.h"
#include "ui/projects/page_add_form.h"
#include "ui/projects/page_numbers.h"
#include "ui/projects/project_export.h"
#include "ui/projects/project_web_form.h"

namespace vuvo {

TFormProject* FormProject = nullptr;

namespace {

constexpr TToolWindowStyle kProjectWindowStyle{TToolWindowKind::Project, u"FormProject", "ProjectWindow",
                                               bsSizeToolWin, /*keepsSize=*/true, /*forwardsKeys=*/true,
                                               /*forwardsWheel=*/false, /*closeClearsVisible=*/true, &TranslateProject};
constexpr const char* kProjectSection = "ProjectWindow";
constexpr int kProjectScrollWidth = 17;

// Plain decimal text without padding, so 7 gives "7". PageString falls back on it for numbers
// outside its padded range.
std::u16string ProjectFormNumber(int64_t n) { return utf8_to_unicode(std::to_string(n)); }

}  // namespace

// Guards the size read from the settings: a value that is not one of the listed sizes is refused,
// as no view item could show it as checked.
bool IsProjectThumbSize(int size) {
    return std::find(std::begin(kProjectThumbSizes), std::end(kProjectThumbSizes), size) != std::end(kProjectThumbSizes);
}

// Pads to four digits, so 12 becomes "0012" and 999 becomes "0999". From 1000 on the number has
// four digits by itself, and a negative one such as -5 stays "-5". EditPage offers the result as
// the file name of a new page.
std::u16string PageString(int64_t n) {
    if (n >= 0 && n < 1000) {
        char text[8];
        std::snprintf(text, sizeof text, "%04d", static_cast<int>(n));
        return utf8_to_unicode(text);
    }
    return ProjectFormNumber(n);
}

// True when the neighbour of page i carries the spread flag, so that page i is the other half of
// its spread. The flag sits on one page of the pair, which is why the neighbour is asked and not
// page i. A missing page or neighbour gives false.
bool IsSpreadPartner(const CDidudProjectView& project, int i) {
    const CDidudPage* page = project.Page(i);
    const CDidudPage* other = project.Page(project.NeighborIndex(i));
    return page && other && other->spread;
}

// Works out the state of the page menu from the project alone, without touching a menu item;
// PageItemClick applies it. With no current page the result keeps its defaults and any is not set
// here, which tells the caller to change nothing.
TProjectPageMenu ProjectPageMenu(const CDidudProjectView& project) {
    TProjectPageMenu m;
    const CDidudPage* p = project.Page(project.currentPage);
    if (!p) return m;
    m.any = true;
    const int i = project.currentPage;
    const CDidudPage* other = project.Page(project.NeighborIndex(i));
    // Here e is the page's own place for its number and f the project's. A page whose e is
    // kNombreProject follows f, so the tests below treat that value and e == f alike.
    const int e = p->nombrePos, f = project.nombreStyle.position;
    // An empty page can be created unless its neighbour's spread already covers it; EditPage makes
    // the same test again, because a double click gets there without the menu.
    m.create = !p->Exists() && !IsSpreadPartner(project, i);
    m.clear = p->Exists();
    // A spread is refused when the neighbour already has the flag, so that the two pages of a pair
    // do not both claim it through this menu.
    m.spread = other && !other->spread;
    m.spreadChecked = p->spread;
    // The last remaining page cannot be removed, so the menu does not lead to a project without
    // pages.
    m.remove = project.PageNum() > 1;
    m.nombreAdjust = project.nombre && p->Exists() && !p->nombreDisabled && p->hasComicTemplate;
    m.nombreDisable = project.nombre && p->hasComicTemplate;
    m.nombreDisableChecked = p->nombreDisabled;
    m.nombreDefault = e != kNombreProject && e != f;
    m.nombreDefaultChecked = e == kNombreProject || e == f;
    for (int k = 0; k < 4; ++k) {
        // The place the project uses is greyed, since the default item stands for it. With f = 1
        // and a page set to place 2, item 1 is disabled, item 2 is checked and the default item is
        // enabled but unchecked.
        m.nombrePlace[k] = f != k;
        m.nombrePlaceChecked[k] = e == k;
    }
    // There is no number to shift when it is hidden, either by the page itself or because the page
    // follows a project that hides it.
    m.nombrePageAdjust = e != kNombreHidden && !(e == kNombreProject && f == kNombreHidden);
    return m;
}

// Builds the wording for removing n pages from the current one on. If the current page is number 5
// and n is 3, the parameters are 5 and 7. They are handed to SParam before ProjectDeleteStr
// fetches the text that goes with them. A current index below zero is read as page 0.
TProjectDeleteTexts ProjectRemoveText(const CDidudProjectView& project, int n) {
    TProjectDeleteTexts t;
    const int64_t p = project.PageNumber(std::max(project.currentPage, 0));
    SParam(0, ProjectFormNumber(p));
    if (n <= 1) {
        t.target = ProjectDeleteStr(0);
    } else {
        SParam(1, ProjectFormNumber(p + n - 1));
        t.target = ProjectDeleteStr(1);
    }
    for (int k = 0; k < n; ++k) {
        const CDidudPage* page = project.Page(project.currentPage + k);
        // Stops where the pages end: with two pages left and n = 5, two names are listed. Empty
        // pages in between still get an entry, with a text in place of the file name.
        if (!page) break;
        t.pages.push_back(page->Exists() ? page->fileName : ProjectDeleteStr(2));
    }
    return t;
}

TFormProject::TFormProject(TComponent* owner) : TToolWindow(owner, kProjectWindowStyle) {
    SetCaption(u"プロジェクト");
    SetClientWidth(214);
    SetClientHeight(320);
    BuildMenu();
    ScrollBarY = new TScrollBar(this);
    ScrollBarY->SetName(u"ScrollBarY");
    ScrollBarY->SetKind(sbVertical);
    ScrollBarY->SetBounds(ClientWidth() - kProjectScrollWidth, 0, kProjectScrollWidth, ClientHeight());
    ScrollBarY->SetAlign(alRight);
    ScrollBarY->SetParent(this);
    ScrollBarY->OnChange = [this](TObject*) { UpdateView(); };
    // Comes after the scroll bar is built, because the view is handed that object here.
    project.Initialize(ScrollBarY, 0);

    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState shift, int x, int y) { FormMouseDown(b, shift, x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        project.OnMouseMove(x, y);
        UpdateView();
    };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseUp(x, y); };
    OnDblClick = [this](TObject*) { FormDblClick(); };
    OnResize = [this](TObject*) { FormResize(); };
    // The direction is 1 for down and -1 for up, which Wheel multiplies by its step. Setting
    // handled stops the toolkit from acting on the same turn again.
    OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool& handled) {
        Wheel(1);
        handled = true;
    };
    OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool& handled) {
        Wheel(-1);
        handled = true;
    };
    // The project window is hidden until a project opens: its place only, whatever the settings say.
    if (MainForm) {
        RestoreProjectSettings(MainForm->mainConfig.config);
    } else {
        // Without a main form there is no real screen area to measure, so a fixed area of 1280 by
        // 800 stands in for it.
        const NRECT place = ToolWindowDefaultPlace(TToolWindowKind::Project, Width(), Height(),
                                                   TToolWindowScreen{{0, 0, 1280, 800}, 0, 0, 800}, ToolWindowAnchors());
        SetBounds(place.x, place.y, place.w, place.h);
    }
}

TFormProject::~TFormProject() {
    // The form hides as it goes, which sends the pointer's leave and moves: none may reach the view,
    // which is gone by then.
    OnMouseDown = nullptr;
    OnMouseMove = nullptr;
    OnMouseUp = nullptr;
    OnDblClick = nullptr;
    OnResize = nullptr;
    OnMouseWheelDown = nullptr;
    OnMouseWheelUp = nullptr;
    if (ScrollBarY) ScrollBarY->OnChange = nullptr;
    // The view was given ScrollBarY in the constructor; it gets null here, after the handlers are
    // gone, so it does not hold on to a control that goes down with the form.
    project.Initialize(nullptr, 0);
}

// Creates the items first and connects them afterwards, so each handler is attached to an item
// that exists. The handlers capture this, and the items are created with the form as owner. A
// separator is an item with the caption "-" and no name.
void TFormProject::BuildMenu() {
    MainMenu = new TMainMenu(this);
    MainMenu->SetName(u"MainMenu");
    const auto item = [this](TMenuItem* parent, const char16_t* name, const char16_t* caption) {
        return AddMenuItem(this, parent, name, caption);
    };
    const auto line = [&item](TMenuItem* parent) { item(parent, nullptr, u"-"); };
    ManageItem = item(MainMenu->Items(), u"ManageItem", u"管理(&M)");
    ManagePropertyItem = item(ManageItem, u"ManagePropertyItem", u"プロパティ(&P)...");
    line(ManageItem);
    ManageExportItem = item(ManageItem, u"ManageExportItem", u"書き出し(&E)");
    ManageExportPSDItem = item(ManageExportItem, u"ManageExportPSDItem", u"PSD ファイル(&P)...");
    ManageExportWebItem = item(ManageExportItem, u"ManageExportWebItem", u"Web 用画像(&W)...");
    ManageExportPrintItem = item(ManageExportItem, u"ManageExportPrintItem", u"印刷(&R)...");
    line(ManageExportItem);
    ManageExportEmptyItem = item(ManageExportItem, u"ManageExportEmptyItem", u"空白ページも出力(&E)");
    ManageNombreItem = item(ManageItem, u"ManageNombreItem", u"ノンブル設定(&N)...");
    line(ManageItem);
    ManageViewItem = item(ManageItem, u"ManageViewItem", u"表示(&V)");
    static constexpr const char16_t* kViewNames[5] = {u"ManageViewLarge3Item", u"ManageViewLarge2Item",
                                                      u"ManageViewLargeItem", u"ManageViewMiddleItem",
                                                      u"ManageViewSmallItem"};
    // The names, the captions and kProjectThumbSizes are read with the same index here and in
    // ManageItemClick. A change of order in one must be made in the others, or an item will set a
    // size other than the one it names.
    static constexpr const char16_t* kViewCaptions[5] = {u"サムネイル/特大", u"サムネイル/超大", u"サムネイル/大",
                                                         u"サムネイル/中", u"サムネイル/小"};
    for (int i = 0; i < 5; ++i) {
        ManageViewItems[i] = item(ManageViewItem, kViewNames[i], kViewCaptions[i]);
        // Copied into the handler by value, since the loop is over by the time the item is
        // clicked.
        const int size = kProjectThumbSizes[i];
        ManageViewItems[i]->OnClick = [this, size](TObject*) { ViewSizeClick(size); };
    }
    ManageFolderItem = item(ManageItem, u"ManageFolderItem", u"プロジェクトフォルダを開く(&O)...");
    line(ManageItem);
    ManageCloseItem = item(ManageItem, u"ManageCloseItem", u"閉じる(&C)");

    PageItem = item(MainMenu->Items(), u"PageItem", u"ページ(&P)");
    PageCreateItem = item(PageItem, u"PageCreateItem", u"作成(&C)...");
    line(PageItem);
    PageSpreadItem = item(PageItem, u"PageSpreadItem", u"見開き(&S)");
    PageNombreAdjustItem = item(PageItem, u"PageNombreAdjustItem", u"ノンブル調整(&N)");
    PageNombreDefaultItem = item(PageNombreAdjustItem, u"PageNombreDefaultItem", u"標準の配置(&D)");
    line(PageNombreAdjustItem);
    static constexpr const char16_t* kPlaceNames[4] = {u"PageNombreCenterItem", u"PageNombreOutsideItem",
                                                       u"PageNombreInsideItem", u"PageNombreHideItem"};
    // The order is part of the data: index k is passed to NombrePlaceClick and stored as the
    // page's nombrePos, so 0 is centre, 1 outside, 2 inside and 3 hidden. Reordering the items
    // would change what stored pages mean.
    static constexpr const char16_t* kPlaceCaptions[4] = {u"中央(&C)", u"外側(&O)", u"内側(&I)", u"非表示(&H)"};
    for (int i = 0; i < 4; ++i) PageNombrePlaceItems[i] = item(PageNombreAdjustItem, kPlaceNames[i], kPlaceCaptions[i]);
    line(PageNombreAdjustItem);
    PageNombrePageAdjustItem = item(PageNombreAdjustItem, u"PageNombrePageAdjustItem", u"ページ単位の調整(&P)");
    PageNombreDisableItem = item(PageItem, u"PageNombreDisableItem", u"ノンブルを無効(&D)");
    line(PageItem);
    PageInsertItem = item(PageItem, u"PageInsertItem", u"挿入(&I)...");
    PageRemoveItem = item(PageItem, u"PageRemoveItem", u"削除(&R)...");
    line(PageItem);
    PageClearItem = item(PageItem, u"PageClearItem", u"クリア(&C)...");

    // The click of a top-level item comes as its menu opens, so the items below it are enabled and
    // checked from the project's state at that moment.
    ManageItem->OnClick = [this](TObject*) { ManageItemClick(); };
    PageItem->OnClick = [this](TObject*) { PageItemClick(); };
    ManagePropertyItem->OnClick = [this](TObject*) { PropertyClick(); };
    // The check mark itself is the setting: the exports, the printing and SaveSettings read it
    // from the item, and no separate variable has to be kept in step.
    ManageExportEmptyItem->OnClick = [this](TObject*) {
        ManageExportEmptyItem->SetChecked(!ManageExportEmptyItem->Checked());
    };
    ManageFolderItem->OnClick = [this](TObject*) { FolderClick(); };
    ManageCloseItem->OnClick = [this](TObject*) { CloseClick(); };
    PageCreateItem->OnClick = [this](TObject*) { EditPage(project.currentPage); };
    PageSpreadItem->OnClick = [this](TObject*) { SpreadClick(); };
    PageInsertItem->OnClick = [this](TObject*) { InsertClick(); };
    PageRemoveItem->OnClick = [this](TObject*) { RemoveClick(); };
    PageClearItem->OnClick = [this](TObject*) { ClearClick(); };
    PageNombreDefaultItem->OnClick = [this](TObject*) { NombreDefaultClick(); };
    for (int k = 0; k < 4; ++k) PageNombrePlaceItems[k]->OnClick = [this, k](TObject*) { NombrePlaceClick(k); };
    PageNombreDisableItem->OnClick = [this](TObject*) { NombreDisableClick(); };
    PageNombrePageAdjustItem->OnClick = [this](TObject*) { NombrePageAdjustClick(); };
    ManageNombreItem->OnClick = [this](TObject*) { ManageNombreClick(); };
    ManageExportPSDItem->OnClick = [this](TObject*) { ExportPSDClick(); };
    ManageExportWebItem->OnClick = [this](TObject*) { ExportWebClick(); };
    ManageExportPrintItem->OnClick = [this](TObject*) { ExportPrintClick(); };
    SetMenu(MainMenu);
}

// ---- Settings ----

void TFormProject::RestoreProjectSettings(const CConfigFile& config) {
    int left = 0;
    // "Left" serves as the sign that a place was saved before. Without it the window goes to its
    // default place and the function ends, so the thumbnail size and the empty-page setting keep
    // their initial values too.
    if (!ConfigGetNum(config, kProjectSection, "Left", left)) {
        const NRECT place = MainForm ? ToolWindowDefaultPlace(TToolWindowKind::Project, Width(), Height(),
                                                              ToolWindowScreen(*MainForm), ToolWindowAnchors())
                                     : NRECT{0, 0, Width(), Height()};
        SetBounds(place.x, place.y, place.w, place.h);
        return;
    }
    // The current bounds are the starting values for the three keys below, whose results are not
    // tested.
    int top = Top(), width = Width(), height = Height();
    ConfigGetNum(config, kProjectSection, "Top", top);
    ConfigGetNum(config, kProjectSection, "Width", width);
    ConfigGetNum(config, kProjectSection, "Height", height);
    SetBounds(left, top, width, height);
    LoadOwnSettings(config);
}

void TFormProject::LoadOwnSettings(const CConfigFile& config) {
    int size = 0;
    // The value must both be present and be one of the offered sizes; otherwise the view keeps the
    // size it has.
    if (ConfigGetNum(config, kProjectSection, "ProjectThumbSize", size) && IsProjectThumbSize(size)) project.SetH(size);
    bool empty = false;
    if (ConfigGetBool(config, kProjectSection, "ProjectEmpty", empty)) ManageExportEmptyItem->SetChecked(empty);
}

// Writes the keys that RestoreProjectSettings and LoadOwnSettings read, so a key renamed here must
// be renamed there. Without a main form there is no configuration to write to.
void TFormProject::SaveSettings() {
    if (!MainForm) return;
    CConfigFile& config = MainForm->mainConfig.config;
    ConfigSetNum(config, kProjectSection, "Left", Left());
    ConfigSetNum(config, kProjectSection, "Top", Top());
    ConfigSetNum(config, kProjectSection, "Width", Width());
    ConfigSetNum(config, kProjectSection, "Height", Height());
    ConfigSetNum(config, kProjectSection, "ProjectThumbSize", project.thumbSize);
    ConfigSetBool(config, kProjectSection, "ProjectEmpty", ManageExportEmptyItem->Checked());
}

// Puts the window back to its default place, and shows it only when a project is open, since the
// window stays hidden without one.
void TFormProject::InitWindowPos() {
    const NRECT place = MainForm ? ToolWindowDefaultPlace(TToolWindowKind::Project, Width(), Height(),
                                                          ToolWindowScreen(*MainForm), ToolWindowAnchors())
                                 : NRECT{0, 0, 230, 360};
    SetBounds(place.x, place.y, place.w, place.h);
    if (ProjectOpen()) Show();
}

// ---- The view ----

int TFormProject::ViewWidth() const { return std::max(ClientWidth() - ScrollBarY->Width(), 1); }

void TFormProject::UpdateView() { project.UpdateView(Handle()); }

void TFormProject::FormResize() {
    // The view gets the area left of the scroll bar: a client width of 214 and a bar of 17 give
    // 197. Both sides are kept at 1 or more, so a window shrunk to nothing does not pass a zero or
    // negative size.
    project.OnResize(Handle(), ViewWidth(), std::max(ClientHeight(), 1));
    UpdateView();
}

void TFormProject::FormMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Coded as 1 for left, 2 for right and 4 for middle. It is remembered because the release
    // handler drops its own button and passes this one on. The shift state is kept as well,
    // because the double-click event brings none.
    LastButton = button == mbMiddle ? 4 : button == mbRight ? 2 : 1;
    pressShift_ = shift;
    project.OnMouseDown(Handle(), x, y, LastButton);
}

void TFormProject::FormMouseUp(int x, int y) {
    bool moved = false;
    // The returned mask goes to the main form on every release, but the project is written to disk
    // and redrawn only when the view reports through moved that the release changed it.
    const int mask = project.OnMouseUp(Handle(), x, y, LastButton, &moved);
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(mask));
    if (moved) {
        SaveProject();
        UpdateView();
    }
}

void TFormProject::FormDblClick() {
    // Uses the keys held at the last press. With Shift, Alt or Ctrl down, a double click does not
    // open a page.
    if (pressShift_.Contains(ssShift) || pressShift_.Contains(ssAlt) || pressShift_.Contains(ssCtrl)) return;
    const int i = project.OnDoubleClick(Handle());
    if (i != -1) EditPage(i);
    // Set after EditPage has returned, and also when no page was hit (index -1); a double click
    // with a modifier key leaves the flag alone.
    project.doubleClicked = true;
}

void TFormProject::Wheel(int direction) {
    if (!ScrollBarY->Enabled()) return;
    // One notch moves a quarter of a thumbnail, in whole pixels: size 150 gives 37. The target is
    // clamped to the bar's range, so turning further at either end has no effect. A disabled bar
    // means there is nothing to scroll.
    const int step = project.thumbSize / 4;
    const int target = std::clamp(ScrollBarY->Position() + direction * step, ScrollBarY->Min(), ScrollBarY->Max());
    ScrollBarY->SetPosition(target);
    ForceScrollBar(ScrollBarY);
    UpdateView();
}

// ---- The project ----

std::u16string TFormProject::ProjectFolder() const { return GetFileFolder(project.projectPath); }

void TFormProject::SaveProject() {
    // Save is the first operand, so it is tried even without a main form; only the warning depends
    // on one. The callers get no result and carry on with the project as it is in memory.
    if (!project.Save() && MainForm) {
        // The list on the screen is not on disk: say so rather than lose it quietly.
        ShowDialog(Handle(), MainStr(46) + u"\n\n" + project.projectPath, kDialogWarning, kDialogOk);
    }
}

bool TFormProject::OpenProject(const std::u16string& path, bool* missing) { return project.Open(path, missing); }

// FormResize is called outright because showing the window need not change its size, and the view
// still has to be laid out for the pages of this project.
void TFormProject::ShowProject() {
    Show();
    FormResize();
}

// Goes through all pages without stopping at a match, since the same file may stand on more than
// one page. The view is redrawn once at the end, and not at all if the path belongs to no page.
void TFormProject::UpdateThumb(const std::u16string& path) {
    bool any = false;
    for (int i = 0; i < project.PageNum(); ++i) {
        if (project.PagePath(i) != path || !project.Page(i)->Exists()) continue;
        project.UpdateThumbnail(i, nullptr);
        any = true;
    }
    if (any) UpdateView();
}

// Appends to the list without clearing it. The pointers are borrowed from the main form, so they
// should be used at once and not kept. Child windows without a document are passed over.
void TFormProject::FindChildren(std::vector<TMDIChild*>* list) const {
    if (!MainForm) return;
    for (int i = 0; i < MainForm->MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(MainForm->MDIChildren(i));
        if (child && child->Engine() && project.PageIncluded(child->Engine()->name)) list->push_back(child);
    }
}

// Returns the window whose document has the current page's path, or null when that page is not
// open, does not exist or there is no main form. The paths must match exactly, including letter
// case.
TMDIChild* TFormProject::FindChild() const {
    if (!MainForm || !project.Page(project.currentPage)) return nullptr;
    const std::u16string path = project.PagePath();
    for (int i = 0; i < MainForm->MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(MainForm->MDIChildren(i));
        if (child && child->Engine() && child->Engine()->name == path) return child;
    }
    return nullptr;
}

// Opens page i. If it has a file, the window already showing it is brought forward, or the file is
// opened. If it is empty, the user chooses between a new document, a template and an existing
// file. The page becomes the current one before any of this, so it stays selected even when the
// user cancels.
void TFormProject::EditPage(int i) {
    CDidudPage* page = project.Page(i);
    if (!page || !MainForm) return;
    project.currentPage = i;
    const std::u16string folder = ProjectFolder();
    if (page->Exists()) {
        const std::u16string path = folder + page->fileName;
        if (MainForm->files->AlreadyOpened(path)) {
            std::vector<TMDIChild*> children;
            FindChildren(&children);
            for (TMDIChild* child : children) {
                if (child->Engine()->name != path) continue;
                // A minimized window is restored first; showing and focusing it alone would leave
                // it as an icon.
                if (child->WindowState() == wsMinimized) child->SetWindowState(wsNormal);
                child->Show();
                child->SetFocus();
                break;
            }
            return;
        }
        // The number is placed only after a successful open, because NombreOnNewWindow works on
        // whichever child window is active.
        if (MainForm->files->OpenProject(path, false, false)) NombreOnNewWindow(i);
        return;
    }
    // The second half of a spread has no document of its own to create: its neighbour's covers it.
    if (IsSpreadPartner(project, i) || !FormPageAdd) return;
    TPageAddRequest request;
    request.folder = folder;
    request.templateFolder = MainForm->TemplateFolder.empty() ? std::u16string() : AddFolderDelimiter(MainForm->TemplateFolder);
    request.project = &project;
    // Suggests the page number as the name: page 12 is offered as "0012", which becomes "0012.pmp"
    // for a new document or a template if the user keeps it.
    request.fileName = PageString(project.PageNumber(i));
    TPageAddChoice choice;
    if (!FormPageAdd->Ask(request, &choice)) return;
    switch (choice.kind) {
    case TPageAddKind::New: EditPageNew(i, choice, folder + choice.fileName + u".pmp"); break;
    case TPageAddKind::Template: EditPageTemplate(i, choice, folder + choice.fileName + u".pmp"); break;
    case TPageAddKind::File: {
        // The chosen name is stored as it is, with no extension added, after a check that it is
        // usable as a file name. No document is opened in this case, so no page number is placed
        // either.
        if (!IsGoodFilename(choice.listName)) return;
        project.Page(i)->fileName = choice.listName;
        project.UpdateThumbnail(i, nullptr);
        SaveProject();
        UpdateView();
        break;
    }
    }
}

void TFormProject::EditPageNew(int i, const TPageAddChoice& choice, const std::u16string& path) {
    // The lower limit is applied before the conversion and the upper one after it, with the
    // fraction cut off: 0.4 gives 1 and 1200.7 gives 1200.
    const int w = std::clamp(static_cast<int>(std::max(choice.pixelWidth, 1.0)), 1, kProjectMaxPixelSide);
    const int h = std::clamp(static_cast<int>(std::max(choice.pixelHeight, 1.0)), 1, kProjectMaxPixelSide);
    TMDIChild* child = CreateDocument(w, h, PageAddDpi(choice), PageAddLayerType(choice.layer), false,
                                      TBpp32{0xFFFFFFFFu}, choice.type);
    if (!child) return;
    bool cancelled = false;
    // The page takes the document only once it is on disk: a failed save leaves the page as it was.
    if (!TChildSave(*child).SaveProject(path, false, &cancelled)) return;
    project.Page(i)->fileName = GetFileName(path);
    project.UpdateThumbnail(i, nullptr);
    SaveProject();
    // Needs the new window to be the active one still. The number goes on the open document after
    // the file was written, so it is not part of that first save.
    NombreOnNewWindow(i);
    UpdateView();
}

// Opens the template as a document and saves it under the page's own path, so from then on the
// page refers to that copy. The page is changed only after the save has succeeded; each earlier
// failure returns with the page as it was.
void TFormProject::EditPageTemplate(int i, const TPageAddChoice& choice, const std::u16string& path) {
    if (choice.listName.empty() || !IsGoodFilename(choice.listName) || !MainForm) return;
    const std::u16string templatePath = AddFolderDelimiter(MainForm->TemplateFolder) + choice.listName;
    if (!MainForm->files->OpenProject(templatePath, false, true)) return;
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine()) return;
    bool cancelled = false;
    if (!TChildSave(*child).SaveProject(path, false, &cancelled)) return;
    // The save gave the document a new path, so the caption, which came from the template, is
    // brought up to date.
    child->UpdateCaption();
    project.Page(i)->fileName = GetFileName(path);
    project.UpdateThumbnail(i, nullptr);
    SaveProject();
    NombreOnNewWindow(i);
    UpdateView();
}

// ---- Menus ----

void TFormProject::ManageItemClick() {
    ManageNombreItem->SetEnabled(project.nombre);
    // Closing is barred while the progress window is up, since a running export still reads the
    // pages of this project.
    ManageCloseItem->SetEnabled(!Windows().Visible(u"FormProgress"));
    for (int i = 0; i < 5; ++i) ManageViewItems[i]->SetChecked(project.thumbSize == kProjectThumbSizes[i]);
}

void TFormProject::PageItemClick() {
    const TProjectPageMenu m = ProjectPageMenu(project);
    // With no current page the items keep the state they had when the menu was last opened.
    if (!m.any) return;
    PageCreateItem->SetEnabled(m.create);
    PageClearItem->SetEnabled(m.clear);
    PageSpreadItem->SetEnabled(m.spread);
    PageSpreadItem->SetChecked(m.spreadChecked);
    PageRemoveItem->SetEnabled(m.remove);
    PageNombreAdjustItem->SetEnabled(m.nombreAdjust);
    PageNombreDisableItem->SetEnabled(m.nombreDisable);
    PageNombreDisableItem->SetChecked(m.nombreDisableChecked);
    PageNombreDefaultItem->SetEnabled(m.nombreDefault);
    PageNombreDefaultItem->SetChecked(m.nombreDefaultChecked);
    for (int k = 0; k < 4; ++k) {
        PageNombrePlaceItems[k]->SetEnabled(m.nombrePlace[k]);
        PageNombrePlaceItems[k]->SetChecked(m.nombrePlaceChecked[k]);
    }
    PageNombrePageAdjustItem->SetEnabled(m.nombrePageAdjust);
}

void TFormProject::PropertyClick() {
    if (!FormNewProject) return;
    TNewProjectRequest request;
    request.caption = ProjectStr(3);
    request.newProject = false;
    request.project = &project;
    TNewProjectChoice choice;
    if (!FormNewProject->Ask(request, &choice)) return;
    // The project takes the choice only after the dialog is accepted. The new settings may change
    // the numbering, so each open document of the project is then refreshed; UpdateNombre removes
    // the numbers if the project no longer uses them.
    NewProjectSetSetting(choice, false, project);
    SaveProject();
    FormResize();
    std::vector<TMDIChild*> children;
    FindChildren(&children);
    for (TMDIChild* child : children) UpdateNombre(child);
}

void TFormProject::ViewSizeClick(int size) {
    const HCURSOR cursor = BeginWaitCursor();
    // The order matters: the new size is set, the thumbnails are made again for it, and then the
    // layout and scrolling are worked out from it.
    project.SetH(size);
    project.UpdateThumb();
    FormResize();
    EndWaitCursor(cursor);
}

void TFormProject::FolderClick() {
    const HCURSOR cursor = BeginWaitCursor();
    const std::u16string folder = ProjectFolder();
    if (!folder.empty()) ShellOpen(UnicodeString(folder));
    EndWaitCursor(cursor);
}

void TFormProject::CloseClick() {
    // Has to come before Close, after which the project's pages are no longer there to be written.
    SaveProject();
    project.Close();
    Hide();
}

void TFormProject::InsertClick() {
    if (!FormProjectInsert) return;
    int n = 0;
    if (!FormProjectInsert->Ask(&n)) return;
    project.Insert(n);
    SaveProject();
    // The number of pages has changed, so the whole layout is done again and not just a redraw;
    // RemoveClick does the same.
    FormResize();
}

void TFormProject::RemoveClick() {
    if (!FormProjectDelete) return;
    int n = 0;
    // The dialog calls back for its text with whatever count it is about to show, and
    // ProjectRemoveText answers from the project as it stands. Nothing is removed until the dialog
    // is accepted.
    if (!FormProjectDelete->Ask([this](int count) { return ProjectRemoveText(project, count); }, &n)) return;
    project.Remove(n);
    SaveProject();
    FormResize();
}

void TFormProject::ClearClick() {
    CDidudPage* page = project.Page();
    if (!page) return;
    // Names the file in the question, so the user sees which page is meant. The page keeps its
    // position in the project, so a redraw is enough afterwards.
    if (ShowDialog(Handle(), ProjectStr(4) + u"\n\n" + page->fileName, kDialogInformation, kDialogOkCancel) !=
        kAnswerOk) {
        return;
    }
    page->Clear();
    SaveProject();
    UpdateView();
}

void TFormProject::SpreadClick() {
    CDidudPage* page = project.Page();
    if (!page) return;
    // The flag is flipped on this page alone. Its neighbour then counts as the spread partner, for
    // which creating a page is refused.
    page->spread = !page->spread;
    SaveProject();
    UpdateView();
}

// ---- Page numbers ----

const CFontList* TFormProject::Fonts() const { return MainForm && MainForm->files ? &MainForm->files->Fonts() : nullptr; }

// Must be called right after a document for page i was opened or created: it takes the active
// child window without checking that its path is that of the page. It does nothing when the
// project has no page numbers.
void TFormProject::NombreOnNewWindow(int i) {
    TMDIChild* child = ActiveChild();
    if (!project.nombre || !child || !child->Engine()) return;
    SetNombre(project, project.Page(i), child->Engine(), i, Fonts());
    child->FormResize();
}

// Finds the page that belongs to the window's document and then places the number, or clears it
// when the project has numbering switched off. A document that is not part of the project is left
// alone.
void TFormProject::UpdateNombre(TMDIChild* window) {
    if (!window || !window->Engine()) return;
    const std::u16string& path = window->Engine()->name;
    int index = -1;
    // Ends at the first match, so a file used on several pages gets the number of the earliest
    // one.
    for (int i = 0; i < project.PageNum() && index < 0; ++i) {
        if (project.Page(i)->Exists() && project.PagePath(i) == path) index = i;
    }
    if (index < 0) return;
    if (project.nombre) {
        SetNombre(project, project.Page(index), window->Engine(), index, Fonts());
    } else {
        ClearNombre(window->Engine());
    }
    window->FormResize();
}

// Does nothing when the current page is not open, because FindChild then gives null and
// UpdateNombre accepts that.
void TFormProject::RefreshNombre() { UpdateNombre(FindChild()); }

void TFormProject::NombreDefaultClick() {
    CDidudPage* page = project.Page();
    if (!page) return;
    // The fine adjustment is reset before the new place is set: an offset chosen for the old place
    // would shift the number at the new one.
    page->ResetNombreAdjust();
    // The project's place now, as a value: a later change of the project's place leaves this page.
    page->nombrePos = project.nombreStyle.position;
    RefreshNombre();
    SaveProject();
}

void TFormProject::NombrePlaceClick(int position) {
    CDidudPage* page = project.Page();
    if (!page) return;
    page->ResetNombreAdjust();
    // The position is the index of the menu item, 0 to 3, in the order of kPlaceNames.
    page->nombrePos = position;
    RefreshNombre();
    SaveProject();
}

void TFormProject::NombreDisableClick() {
    CDidudPage* page = project.Page();
    if (!page) return;
    page->nombreDisabled = !page->nombreDisabled;
    RefreshNombre();
    SaveProject();
    UpdateView();
}

void TFormProject::NombrePageAdjustClick() {
    CDidudPage* page = project.Page();
    if (!page || !FormNombreAdjust) return;
    // A full copy of the page, because the preview below writes into the page itself while the
    // dialog is open.
    const CDidudPage kept = *page;
    const int index = project.currentPage;
    // Lets the dialog show each offset in the open document as it is tried. The page is looked up
    // by index every time instead of through a kept pointer, and a page that is gone is skipped.
    // Nothing is saved to disk here.
    const auto live = [this, index](int x, int y) {
        if (CDidudPage* p = project.Page(index)) {
            p->nombreAdjustX = x;
            p->nombreAdjustY = y;
            RefreshNombre();
        }
    };
    int x = 0, y = 0;
    if (FormNombreAdjust->Ask(page->nombreAdjustX, page->nombreAdjustY, live, &x, &y)) {
        if (CDidudPage* p = project.Page(index)) {
            p->nombreAdjustX = x;
            p->nombreAdjustY = y;
        }
        RefreshNombre();
        SaveProject();
        return;
    }
    // Cancelled: the copy goes back and the document is drawn from it again. No save is needed,
    // since the preview did not write the project to disk.
    if (CDidudPage* p = project.Page(index)) *p = kept;
    RefreshNombre();
}

void TFormProject::ManageNombreClick() {
    if (!FormProjectExport) return;
    // Copied by value for the same reason as in NombrePageAdjustClick: the preview overwrites the
    // project's style while the dialog is open, and cancelling puts this copy back.
    const CDidudNombreInfo kept = project.nombreStyle;
    const auto live = [this](const CDidudNombreInfo& style) {
        project.nombreStyle = style;
        RefreshNombre();
    };
    CDidudNombreInfo chosen;
    if (FormProjectExport->Ask(kept, Fonts(), live, &chosen)) {
        project.nombreStyle = chosen;
        RefreshNombre();
        SaveProject();
        return;
    }
    project.nombreStyle = kept;
    RefreshNombre();
}

// ---- Export ----

std::u16string TFormProject::ExportFolder(bool psd) {
    CFolderDialog picker;
    const std::u16string chosen = picker.GetPath(this);
    // An empty result means stop, whether the user left the folder dialog or declined to overwrite
    // files. The callers test for just that.
    if (chosen.empty()) return {};
    const std::u16string folder = AddFolderDelimiter(chosen);
    // The question is asked only when files would be replaced, with text 0 for PSD files and text
    // 1 for web images.
    if (ExportWouldOverwrite(project, folder, psd, !psd) &&
        ShowDialog(Handle(), ProjectStr(psd ? 0 : 1), kDialogWarning, kDialogOkCancel) != kAnswerOk) {
        return {};
    }
    return folder;
}

void TFormProject::ReportExportFailures(const std::vector<int64_t>& failed) {
    if (failed.empty()) return;
    std::u16string pages;
    // Joins the numbers with commas: pages 3 and 7 give "3, 7".
    for (const int64_t n : failed) pages += (pages.empty() ? u"" : u", ") + utf8_to_unicode(std::to_string(n));
    ShowDialog(Handle(), OwnStr(kOwnProjectExportFailed) + u"\n\n" + pages, kDialogWarning, kDialogOk);
}

void TFormProject::ExportPSDClick() {
    if (project.IsClosed() || !FormPSDOption || !MainForm) return;
    const std::u16string folder = ExportFolder(true);
    if (folder.empty()) return;
    // The range is in page numbers and not indexes: a project that begins at 3 and has 10 pages
    // gives 3 to 12. The from and to values of the options below are in the same numbering.
    const int first = static_cast<int>(project.pageBegin), last = first + project.PageNum() - 1;
    TPSDRequest request;
    request.range = true;
    request.project = true;
    request.colouredLayers = true;
    request.includeHalftone = true;
    request.severalLayers = true;
    request.usedColor = 0;
    request.rangeMin = request.rangeFrom = first;
    request.rangeMax = request.rangeTo = last;
    TPSDChoice choice;
    if (!FormPSDOption->Ask(request, &choice)) return;
    TProjectPSDOptions options;
    options.compress = choice.compress;
    options.gray = choice.bppIndex == 1;
    options.forceColor = choice.forceColor;
    options.ignoreHalftone = choice.ignoreHalftone;
    options.ignoreText = choice.ignoreText;
    options.from = choice.rangeFrom;
    options.to = choice.rangeTo;
    // Holds pointers to objects that live elsewhere, so it is meant for the one call below and
    // must not outlast them.
    const TProjectExportContext context{&ChildFormSharedAlign(), &MainForm->system, Fonts(),
                                        ManageExportEmptyItem->Checked()};
    BeforeProgress(false);
    const TExportFailures failed = ExportProjectPSD(project, folder, options, context);
    // Ends the progress display before the failures are reported, so the message does not come up
    // while the export still counts as running.
    AfterProgress();
    ReportExportFailures(failed);
}

void TFormProject::ExportWebClick() {
    if (project.IsClosed() || !FormProjectWeb || !MainForm) return;
    const std::u16string folder = ExportFolder(false);
    if (folder.empty()) return;
    TProjectWebRequest request;
    request.nombreAvailable = project.nombre;
    request.rangeMin = static_cast<int>(project.pageBegin);
    // Counted as in the PSD export: the last page number is the first plus the page count minus
    // one.
    request.rangeMax = request.rangeMin + project.PageNum() - 1;
    TProjectWebOptions options;
    if (!FormProjectWeb->Ask(request, &options)) return;
    const TProjectExportContext context{&ChildFormSharedAlign(), &MainForm->system, Fonts(),
                                        ManageExportEmptyItem->Checked()};
    BeforeProgress(false);
    const TExportFailures failed = ExportProjectWeb(project, folder, options, context);
    AfterProgress();
    ReportExportFailures(failed);
}

void TFormProject::ExportPrintClick() {
    // A project without pages has nothing to print (and no page to prepare the print window with).
    if (project.IsClosed() || !FormPrintOut || !MainForm) return;
    TPrinter* printer = Printer();
    if (!printer) {
        ShowDialog(Handle(), ProjectStr(2), kDialogWarning, kDialogOk);
        return;
    }
    IRasterizeOptionDialog* raster = Windows().Get<IRasterizeOptionDialog>();
    if (!raster) return;
    TRasterizeRequest rasterRequest;
    rasterRequest.bppIndex = 1;  // always printed from the 8-bit image
    rasterRequest.bppLocked = true;
    rasterRequest.halftoneEnabled = true;
    rasterRequest.colorEnabled = true;
    TRasterizeChoice rasterChoice;
    if (!raster->Ask(rasterRequest, &rasterChoice)) return;

    CDidudAlign* align = &ChildFormSharedAlign();
    CDidudSystem* system = &MainForm->system;
    // Loads the first page that has a file, to give the PDF question and the print window a
    // document to work with. It is released before the loop, so it does not take up memory while
    // the pages are loaded one after another.
    auto first = std::make_unique<CDidudEngine>(align, system);
    BeforeProgress(false);
    SetExportCore(project, first.get(), project.Page(FirstExistPage(project)), Fonts());
    AfterProgress();
    // Without an installed printer and without an output name already set, the only way to print
    // is into a PDF, so a file is asked for.
    const bool toPdf = printer->Printers().empty() && printer->OutputFileName().empty();
    if (toPdf && !PrintFormChoosePdf(*printer, *first)) return;
    // Clears the output name on every way out from here on, including the early returns. A name
    // left behind would make the toPdf test above false next time, and no file would be asked for.
    // When the output is not a PDF chosen here, the pointer is null and the name is left as it is.
    struct PdfReset {
        TPrinter* printer;
        ~PdfReset() {
            if (printer) printer->SetOutputFileName(u"");
        }
    } reset{toPdf ? printer : nullptr};
    TPrintRequest request;
    request.engine = first.get();
    request.oneCopy = true;
    TPrintChoice choice;
    const bool ok = FormPrintOut->Ask(request, &choice);
    first.reset();
    if (!ok) return;
    // One copy is set to match oneCopy in the request.
    printer->SetNumCopies(1);
    if (!printer->BeginDoc()) return;
    // Becomes true once a sheet has been sent. It decides whether a new sheet must be started
    // before a page, and whether the job is finished or dropped at the end.
    bool sheets = false;
    for (int i = 0; i < project.PageNum(); ++i) {
        if (!ExportPageSelected(project, i, ManageExportEmptyItem->Checked())) continue;
        const CDidudPage* page = project.Page(i);
        CDidudEngine engine(align, system);
        if (!SetExportCore(project, &engine, page, Fonts())) continue;
        if (project.nombre) SetNombre(project, page, &engine, i, Fonts());
        CRasterizeOption opt;
        // The checkerboard is a screen aid for transparency, so white is printed in its place;
        // otherwise the document's own background colour is used.
        opt.bgColor = engine.checkerBG ? TBpp32{0xFFFFFFFFu} : engine.bgColor;
        opt.forceBlackWhite = rasterChoice.forceColor;
        opt.ignoreHalftone = rasterChoice.ignoreHalftone;
        CImageTile8 image;
        CDidudEngine flat(align, system);
        // The page is drawn into a single 8-bit image, which becomes the content of a fresh
        // document for printing. The steps run in this order and the first failure skips the page.
        // As no sheet has been started for it yet, it leaves no blank one.
        if (!image.Resize(engine.width, engine.height) ||
            !engine.Raster()->Rasterize(&image, &opt, 0, engine.height, DidudCallback()) || !flat.SetImage(image)) {
            continue;
        }
        // Carries the resolution over, as the printed size depends on it: 6000 pixels at 600 dpi
        // are 10 inches, but 20 inches at 300.
        flat.SetDpi(engine.Dpi());
        // The first page uses the sheet that BeginDoc opened, so a new one is started only from
        // the second on. If that fails, the loop ends and the sheets sent so far are still
        // finished below.
        if (sheets && !printer->NewPage()) break;
        TPrintReport report;
        // Only a cancel drops the whole job. After any other failure the loop goes on to the next
        // page, and the sheet counts as used.
        if (!PrintDocument_PrintPage(printer, &flat, choice.info, choice.position, &report) && report.cancelled) {
            printer->Abort();
            return;
        }
        sheets = true;
    }
    if (sheets) {
        printer->EndDoc();
    } else {
        // Nothing printable: no empty sheet goes out.
        printer->Abort();
    }
}

}  // namespace vuvo
