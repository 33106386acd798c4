// TFormPageAdd: how a page without a document gets one: a new empty document (by default of the project's
// paper), a copy of a template document, or a document already in the project folder. It creates
// nothing: the project window makes what the answer says. The name of a new document must be a bare file
// name that is free in the project folder.
#pragma once

#include <string>
#include <vector>

#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "toolkit/form.h"
#include "toolkit/unit_size_manager.h"

namespace vuvo {

class CDidudProjectView;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TPageControl;
class TPaintBox;
class TStatusBar;
class TTabSheet;

enum class TPageAddKind { New, Template, File };

struct TPageAddRequest {
    std::u16string folder;          // the project folder, with its delimiter
    std::u16string templateFolder;  // with its delimiter
    const CDidudProjectView* project = nullptr;
    std::u16string fileName;        // proposed, without ".pmp"
};

struct TPageAddChoice {
    TPageAddKind kind = TPageAddKind::New;
    // New: the page's paper.
    double pixelWidth = 0.0;
    double pixelHeight = 0.0;
    std::u16string dpi;
    int layer = 0;  // 0 .. 3: 1 bit, 8 bit, 32 bit, vector
    int type = -1;  // comic template kind
    // Template: the template's name; File: the chosen document's name.
    std::u16string listName;
    // New and Template: the name without ".pmp".
    std::u16string fileName;
};

// The fixed status texts.
extern const char16_t* const kPageAddTaken;
extern const char16_t* const kPageAddInvalid;
extern const char16_t* const kPageAddFolderOnly;

// What the dialog allows on its page: OK and the status line.
struct TPageAddState {
    bool ok = false;
    std::u16string status;
    bool nameEnabled = true;
};
// New and Template: a usable name free in the folder (and, on Template, a chosen template); File: a
// document whose thumbnail was read.
TPageAddState PageAddState(TPageAddKind kind, const std::u16string& folder, const std::u16string& name,
                           bool templateChosen, bool fileThumbValid);

// The ".pmp" names of a folder (not descending), in the order the file system gives them.
std::vector<std::u16string> PageAddList(const std::u16string& folder);
// The dpi of a choice: 600 when it is not a number; the layer kind of its index.
int PageAddDpi(const TPageAddChoice& choice);
int32_t PageAddLayerType(int index);

class TFormPageAdd : public TForm {
public:
    explicit TFormPageAdd(TComponent* owner);
    ~TFormPageAdd() override;

    bool Ask(const TPageAddRequest& request, TPageAddChoice* choice);

    void UpdateList(const std::u16string& folder, const std::u16string& templateFolder);
    void GetSetting(const CDidudProjectView& project);
    TPageAddKind Kind() const;
    void UpdateControl();

    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheetNew = nullptr;
    TTabSheet* TabSheetTemplate = nullptr;
    TTabSheet* TabSheetFile = nullptr;
    TCheckBox* CheckBoxProject = nullptr;
    TGroupBox* GroupBoxPage = nullptr;
    TLabel* LabelWidth = nullptr;
    TLabel* LabelHeight = nullptr;
    TLabel* LabelType = nullptr;
    TLabel* LabelReso = nullptr;
    TLabel* LabelLayer = nullptr;
    TEdit* EditWidth = nullptr;
    TEdit* EditHeight = nullptr;
    TComboBox* ComboBoxX = nullptr;
    TComboBox* ComboBoxY = nullptr;
    TComboBox* ComboBoxType = nullptr;
    TComboBox* ComboBoxDpi = nullptr;
    TComboBox* ComboBoxLayer = nullptr;
    TListBox* ListBoxTemplate = nullptr;
    TPaintBox* PaintBoxTemplate = nullptr;
    TListBox* ListBox = nullptr;
    TPaintBox* PaintBox = nullptr;
    TLabel* LabelFilename = nullptr;
    TEdit* EditFilename = nullptr;
    TLabel* LabelExt = nullptr;
    TStatusBar* StatusBar = nullptr;
    TBitBtn* BitBtnOk = nullptr;
    TBitBtn* BitBtnCancel = nullptr;

    bool fileThumbValid = false;
    bool templateThumbValid = false;

private:
    // Every showing starts without a chosen document, on the project's paper.
    void ClearChoices();
    void SelectDocument(bool templateList);
    void UpdateView();
    void ComboBoxTypeSelect();

    CUnitSizeManager size;
    std::u16string folder_;
    std::u16string templateFolder_;
    const CDidudProjectView* project_ = nullptr;
    CImage32 fileThumb_;
    CImage32 templateThumb_;
    CImageViewWin32 preview_;
};

extern TFormPageAdd* FormPageAdd;

}  // namespace vuvo
