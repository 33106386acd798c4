// TFormProject: the tool window of the open comic project. It owns the program's one project, draws its
// page view on its client area beside a vertical scroll bar, and carries the Manage and Page menus: the
// project settings, the thumbnail size, the project folder, closing; creating or opening a page's
// document, inserting, removing and clearing pages and pairing them into spreads. Every change of the
// page list is written to the ".pmps" at once. Created hidden at start-up; shown while a project is open.
#pragma once

#include <string>
#include <vector>

#include "ui/projects/project_count_dialogs.h"
#include "ui/projects/project_view.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class CFontList;
class TMDIChild;
class TMainMenu;
class TMenuItem;
class TScrollBar;
struct TPageAddChoice;

// The thumbnail sizes of the View menu, largest first.
inline constexpr int kProjectThumbSizes[5] = {256, 200, 150, 110, 70};
bool IsProjectThumbSize(int size);

// n in decimal, at least four digits below 1000 (7 gives "0007").
std::u16string PageString(int64_t n);

// What the Page menu allows and marks for the current page.
struct TProjectPageMenu {
    bool any = false;  // there is a current page (nothing else is set without one)
    bool create = false;
    bool clear = false;
    bool spread = false;
    bool spreadChecked = false;
    bool remove = false;
    bool nombreAdjust = false;
    bool nombreDisable = false;
    bool nombreDisableChecked = false;
    bool nombreDefault = false;
    bool nombreDefaultChecked = false;
    // Centre, outside, inside, hidden.
    bool nombrePlace[4] = {};
    bool nombrePlaceChecked[4] = {};
    bool nombrePageAdjust = false;
};
TProjectPageMenu ProjectPageMenu(const CDidudProjectView& project);

// The page is the second page of a spread that its neighbour carries.
bool IsSpreadPartner(const CDidudProjectView& project, int i);

// The remove dialog's label and list for n pages from the current page on.
TProjectDeleteTexts ProjectRemoveText(const CDidudProjectView& project, int n);

class TFormProject : public TToolWindow, public IProjectWindowState {
public:
    explicit TFormProject(TComponent* owner);
    ~TFormProject() override;

    // IRefreshTarget.
    void UpdateView() override;
    void FormResize() override;
    // IToolWindowPlace: the default place; shown only while a project is open.
    void InitWindowPos() override;
    // ISettingsWriter: the "ProjectWindow" section.
    void SaveSettings() override;
    // IProjectWindowState.
    bool ProjectOpen() const override { return !project.IsClosed(); }

    // Reads a ".pmps" into the project (nothing changes when it fails); *missing: pages lost documents.
    bool OpenProject(const std::u16string& path, bool* missing);
    // Shown and laid out.
    void ShowProject();
    // A document saved under path: the thumbnails of the pages it is.
    void UpdateThumb(const std::u16string& path);
    bool PageIncluded(const std::u16string& path) const { return project.PageIncluded(path); }
    // Opens or creates the document of page i (made current first).
    void EditPage(int i);
    // The open document windows of the project's pages.
    void FindChildren(std::vector<TMDIChild*>* list) const;
    TMDIChild* FindChild() const;
    // The project folder with its delimiter.
    std::u16string ProjectFolder() const;

    // The menu commands.
    void ManageItemClick();
    void PageItemClick();
    void PropertyClick();
    void ViewSizeClick(int size);
    void FolderClick();
    void CloseClick();
    void InsertClick();
    void RemoveClick();
    void ClearClick();
    void SpreadClick();
    // Page numbers: the current page's place, its switch, its own adjustment, the project's style.
    void NombreDefaultClick();
    void NombrePlaceClick(int position);
    void NombreDisableClick();
    void NombrePageAdjustClick();
    void ManageNombreClick();
    // Manage > Export: PSD files and web images into a chosen folder.
    void ExportPSDClick();
    void ExportWebClick();
    // Manage > Export > Print: every page, one sheet each, in one job.
    void ExportPrintClick();
    // The numbers of an open page document again (none while the project prints none), its view laid out.
    void UpdateNombre(TMDIChild* window);
    // The same for the document of the current page, when it is open.
    void RefreshNombre();

    CDidudProjectView project;
    int LastButton = 1;

    TMainMenu* MainMenu = nullptr;
    TScrollBar* ScrollBarY = nullptr;
    TMenuItem* ManageItem = nullptr;
    TMenuItem* ManagePropertyItem = nullptr;
    TMenuItem* ManageExportItem = nullptr;
    TMenuItem* ManageExportPSDItem = nullptr;
    TMenuItem* ManageExportWebItem = nullptr;
    TMenuItem* ManageExportPrintItem = nullptr;
    TMenuItem* ManageExportEmptyItem = nullptr;
    TMenuItem* ManageNombreItem = nullptr;
    TMenuItem* ManageViewItem = nullptr;
    TMenuItem* ManageViewItems[5] = {};  // Large3, Large2, Large, Middle, Small
    TMenuItem* ManageFolderItem = nullptr;
    TMenuItem* ManageCloseItem = nullptr;
    TMenuItem* PageItem = nullptr;
    TMenuItem* PageCreateItem = nullptr;
    TMenuItem* PageSpreadItem = nullptr;
    TMenuItem* PageNombreAdjustItem = nullptr;
    TMenuItem* PageNombreDefaultItem = nullptr;
    TMenuItem* PageNombrePlaceItems[4] = {};  // Center, Outside, Inside, Hide
    TMenuItem* PageNombrePageAdjustItem = nullptr;
    TMenuItem* PageNombreDisableItem = nullptr;
    TMenuItem* PageInsertItem = nullptr;
    TMenuItem* PageRemoveItem = nullptr;
    TMenuItem* PageClearItem = nullptr;

protected:
    void LoadOwnSettings(const CConfigFile& config) override;

private:
    void BuildMenu();
    void RestoreProjectSettings(const CConfigFile& config);
    void SaveProject();
    void FormMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseUp(int x, int y);
    void FormDblClick();
    void Wheel(int direction);
    void EditPageNew(int i, const TPageAddChoice& choice, const std::u16string& path);
    void EditPageTemplate(int i, const TPageAddChoice& choice, const std::u16string& path);
    int ViewWidth() const;
    const CFontList* Fonts() const;
    // The folder of an export, asked and checked against overwriting; empty when the user stopped.
    std::u16string ExportFolder(bool psd);
    void ReportExportFailures(const std::vector<int64_t>& failed);
    // A page document just opened or made for page i gets its numbers.
    void NombreOnNewWindow(int i);

    TShiftState pressShift_;
};

extern TFormProject* FormProject;

}  // namespace vuvo
