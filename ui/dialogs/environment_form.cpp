#include "ui/dialogs/environment_form.h"

#include "core/files/file_name.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/statusbar.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"

namespace vuvo {

TFormEnv* FormEnv = nullptr;

namespace {

constexpr const char16_t* kEnvFormGroupDefaults[kEnvPaletteNames] = {u"--", u"A", u"B", u"C", u"D", u"E"};
constexpr const char16_t* kEnvFormGroupSuffix[kEnvPaletteNames] = {u"__", u"A", u"B", u"C", u"D", u"E"};

template <class T>
T* EnvFormControl(TComponent* owner, TWinControl* parent, const std::u16string& name, int x, int y, int w, int h) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

TLabel* EnvFormLabel(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption, int x,
                     int y, int w = 120) {
    TLabel* label = EnvFormControl<TLabel>(owner, parent, name, x, y, w, 16);
    label->SetCaption(caption);
    return label;
}

TCheckBox* EnvFormCheck(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption, int x,
                        int y, int w = 360) {
    TCheckBox* box = EnvFormControl<TCheckBox>(owner, parent, name, x, y, w, 18);
    box->SetCaption(caption);
    return box;
}

TGroupBox* EnvFormGroup(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption, int y,
                        int h) {
    TGroupBox* group = EnvFormControl<TGroupBox>(owner, parent, name, 8, y, 400, h);
    group->SetCaption(caption);
    return group;
}

TComboBox* EnvFormList(TComponent* owner, TWinControl* parent, const char16_t* name, int x, int y, int w) {
    TComboBox* box = EnvFormControl<TComboBox>(owner, parent, name, x, y, w, 22);
    box->SetStyle(csDropDownList);
    return box;
}

std::u16string EnvFormNumber(int n) {
    std::u16string s;
    do {
        s.insert(s.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n > 0);
    return s;
}

}  // namespace

TFormEnv::TFormEnv(TComponent* owner) : TForm(owner) {
    SetName(u"FormEnv");
    SetCaption(u"Environment Settings");
    SetBorderStyle(bsDialog);
    SetPosition(poMainFormCenter);
    SetClientWidth(434);
    SetClientHeight(420);
    PageControl = EnvFormControl<TPageControl>(this, this, u"PageControl", 4, 4, 426, 350);
    struct Page {
        TTabSheet** sheet;
        const char16_t* name;
        const char16_t* caption;
    };
    const Page pages[] = {{&TabSheetSave, u"TabSheetSave", u"Save"},
                          {&TabSheetGroup, u"TabSheetGroup", u"Group Name"},
                          {&TabSheetLayer, u"TabSheetLayer", u"Layer"},
                          {&TabSheetOther, u"TabSheetOther", u"Other"},
                          {&TabSheetOther2, u"TabSheetOther2", u"Other 2"}};
    for (const Page& p : pages) {
        *p.sheet = new TTabSheet(this);
        (*p.sheet)->SetName(p.name);
        (*p.sheet)->SetCaption(p.caption);
        (*p.sheet)->SetPageControl(PageControl);
    }

    // Save.
    TWinControl* page = TabSheetSave;
    TGroupBox* group = EnvFormGroup(this, page, u"GroupBoxThumb", u"Auto Save Thumbnail (when save pmp/pmi)", 6, 100);
    CheckBoxThumb = EnvFormCheck(this, group, u"CheckBoxThumb", u"Save Thumbnail Auto", 10, 20);
    CheckBoxThumbFolder = EnvFormCheck(this, group, u"CheckBoxThumbFolder", u"Create Folder", 10, 44, 150);
    CheckBoxThumbFolder->SetChecked(true);
    EnvFormLabel(this, group, u"LabelFolder", u"Folder Name", 170, 46, 90);
    EditFolderThumb = EnvFormControl<TEdit>(this, group, u"EditFolderThumb", 262, 42, 128, 22);
    EditFolderThumb->SetText(u"_thumb_");
    EnvFormLabel(this, group, u"LabelLong", u"Max Width/Height", 10, 72, 150);
    ComboBoxLong = EnvFormControl<TComboBox>(this, group, u"ComboBoxLong", 170, 68, 90, 22);
    ComboBoxLong->SetStyle(csDropDown);
    for (const char16_t* item : {u"1024", u"512", u"256", u"128"}) ComboBoxLong->Items()->Add(item);
    ComboBoxLong->SetText(u"256");
    group = EnvFormGroup(this, page, u"GroupBoxText", u"Auto Save Text (when save pmp/pmi)", 112, 48);
    CheckBoxText = EnvFormCheck(this, group, u"CheckBoxText", u"Save Text Auto", 10, 20);
    group = EnvFormGroup(this, page, u"GroupBoxBackup", u"Auto Backup (when save pmp/pmi)", 166, 76);
    CheckBoxBackup = EnvFormCheck(this, group, u"CheckBoxBackup", u"Create Backup File at Save", 10, 20);
    EnvFormLabel(this, group, u"LabelFolderBackup", u"Folder Name", 10, 48, 90);
    EditFolderBackup = EnvFormControl<TEdit>(this, group, u"EditFolderBackup", 110, 44, 150, 22);
    EditFolderBackup->SetText(u"_backup_");
    group = EnvFormGroup(this, page, u"GroupBoxAutoSave", u"Auto Save", 248, 48);
    CheckBoxAutoSave = EnvFormCheck(this, group, u"CheckBoxAutoSave", u"Enable Auto Save Function", 10, 20);
    CheckBoxAutoSave->SetChecked(true);

    // Group Name.
    page = TabSheetGroup;
    EnvFormLabel(this, page, u"LabelPalette", u"Palette", 12, 10);
    for (int i = 0; i < kEnvPaletteNames; ++i) {
        const std::u16string suffix = kEnvFormGroupSuffix[i];
        TLabel* label = EnvFormControl<TLabel>(this, page, u"LabelBrush" + suffix, 20, 38 + 28 * i, 30, 16);
        label->SetCaption(kEnvFormGroupDefaults[i]);
        EditPalette[i] = EnvFormControl<TEdit>(this, page, u"EditPalette" + suffix, 60, 34 + 28 * i, 200, 22);
    }
    ButtonLabelInit = EnvFormControl<TButton>(this, page, u"ButtonLabelInit", 60, 210, 120, 25);
    ButtonLabelInit->SetCaption(u"Initialize");

    // Layer.
    page = TabSheetLayer;
    group = EnvFormGroup(this, page, u"GroupBoxLayer", u"Layer Name Suggestion", 6, 300);
    for (int i = 0; i < kEnvLayerNames; ++i) {
        EditLayer[i] = EnvFormControl<TEdit>(this, group, u"EditLayer" + EnvFormNumber(i + 1), 10 + 195 * (i / 7),
                                             22 + 38 * (i % 7), 185, 22);
    }

    // Other.
    page = TabSheetOther;
    EnvFormLabel(this, page, u"LabelFrame", u"Interval of Frame Rect Object (Divide Tool)", 12, 10, 380);
    EnvFormLabel(this, page, u"LabelLeftRight", u"Left/Light", 20, 34, 70);
    EditFrameMarginX = EnvFormControl<TEdit>(this, page, u"EditFrameMarginX", 92, 30, 44, 22);
    UpDownFrameMarginX = EnvFormControl<TUpDown>(this, page, u"UpDownFrameMarginX", 136, 30, 16, 22);
    EnvFormLabel(this, page, u"LabelUpDown", u"Up/Down", 162, 34, 60);
    EditFrameMarginY = EnvFormControl<TEdit>(this, page, u"EditFrameMarginY", 222, 30, 44, 22);
    UpDownFrameMarginY = EnvFormControl<TUpDown>(this, page, u"UpDownFrameMarginY", 266, 30, 16, 22);
    for (auto [updown, edit] :
         {std::pair{UpDownFrameMarginX, EditFrameMarginX}, std::pair{UpDownFrameMarginY, EditFrameMarginY}}) {
        updown->SetMin(0);
        updown->SetMax(100);
        updown->SetAssociate(edit);
    }
    UpDownFrameMarginX->SetPosition(2);
    UpDownFrameMarginY->SetPosition(6);
    EnvFormLabel(this, page, u"LabelUnit", u"Unit", 292, 34, 40);
    ComboBoxFrameMarginUnit = EnvFormList(this, page, u"ComboBoxFrameMarginUnit", 332, 30, 70);
    ComboBoxFrameMarginUnit->Items()->Add(u"mm");
    ComboBoxFrameMarginUnit->Items()->Add(u"pixel");
    CheckBoxSkipGrid = EnvFormCheck(this, page, u"CheckBoxSkipGrid", u"Hide Grid while using  Brush Snap", 12, 70);
    CheckBoxLock = EnvFormCheck(this, page, u"CheckBoxLock", u"Enable file lock system", 12, 100);
    LabelLockUser = EnvFormLabel(this, page, u"LabelLockUser", u"Lock user name", 30, 126, 120);
    EditLockUser = EnvFormControl<TEdit>(this, page, u"EditLockUser", 160, 122, 160, 22);
    EditLockUser->SetText(u"UserName");
    CheckBoxNavi = EnvFormCheck(this, page, u"CheckBoxNavi", u"High quality navigator (High load)", 12, 160);
    CheckBoxNavi->SetChecked(true);
    CheckBoxFullPath = EnvFormCheck(this, page, u"CheckBoxFullPath", u"Display Full Path (Canvas Window)", 12, 188);
    CheckBoxFontCaution = EnvFormCheck(this, page, u"CheckBoxFontCaution",
                                       u"Warning when using fonts that do not exist (PMP File)", 12, 216, 400);
    CheckBoxFontCaution->SetChecked(true);

    // Other 2.
    page = TabSheetOther2;
    EnvFormLabel(this, page, u"LabelTail", u"Tail Switch", 12, 14, 130);
    ComboBoxTail = EnvFormList(this, page, u"ComboBoxTail", 150, 10, 250);
    EnvFormLabel(this, page, u"LabelRotDeg", u"Rotation Angle (View)", 12, 50, 130);
    ComboBoxRotDeg = EnvFormList(this, page, u"ComboBoxRotDeg", 150, 46, 70);
    for (const char16_t* item : {u"90", u"45", u"30", u"15"}) ComboBoxRotDeg->Items()->Add(item);
    ComboBoxRotDeg->SetItemIndex(2);
    EnvFormLabel(this, page, u"LabelDeg", u"deg", 226, 50, 40);
    EnvFormLabel(this, page, u"LabelDragZoom", u"Drag Zoom", 12, 86, 130);
    ComboBoxDragType = EnvFormList(this, page, u"ComboBoxDragType", 150, 82, 160);
    ComboBoxDragDir = EnvFormList(this, page, u"ComboBoxDragDir", 150, 110, 160);
    CheckBoxRightSpoit = EnvFormCheck(this, page, u"CheckBoxRightSpoit", u"Right Button Eyedropper", 12, 146);

    BitBtnOk = EnvFormControl<TBitBtn>(this, this, u"BitBtnOk", 262, 362, 80, 25);
    BitBtnOk->SetKind(bkOK);
    BitBtnCancel = EnvFormControl<TBitBtn>(this, this, u"BitBtnCancel", 348, 362, 80, 25);
    BitBtnCancel->SetKind(bkCancel);
    StatusBar = new TStatusBar(this);
    StatusBar->SetName(u"StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetSimplePanel(true);

    const auto update = [this](TObject*) { UpdateControl(); };
    const auto keyUpdate = [this](TObject*, uint16_t&, TShiftState) { UpdateControl(); };
    CheckBoxThumb->OnClick = update;
    CheckBoxBackup->OnClick = update;
    CheckBoxThumbFolder->OnClick = [this](TObject*) { CheckBoxThumbFolderClick(); };
    // Besides the key releases, a change by the mouse (pasting) checks the name again too.
    for (TEdit* edit : {EditFolderThumb, EditFolderBackup}) {
        edit->OnKeyUp = keyUpdate;
        edit->OnChange = update;
    }
    ButtonLabelInit->OnClick = [this](TObject*) { ButtonLabelInitClick(); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
    FormCreate();
    if (!FormEnv) FormEnv = this;
}

TFormEnv::~TFormEnv() {
    if (FormEnv == this) FormEnv = nullptr;
}

void TFormEnv::FormCreate() {
    struct Fill {
        TComboBox* box;
        int first;
    };
    for (const Fill& f : {Fill{ComboBoxTail, 3}, Fill{ComboBoxDragType, 5}, Fill{ComboBoxDragDir, 7}}) {
        f.box->Items()->Clear();
        f.box->Items()->Add(EnvStr(f.first));
        f.box->Items()->Add(EnvStr(f.first + 1));
        f.box->SetItemIndex(0);
    }
    ComboBoxFrameMarginUnit->SetItemIndex(0);
}

void TFormEnv::UpdateControl() {
    const bool thumb = CheckBoxThumb->Checked();
    const bool folder = CheckBoxThumbFolder->Checked();
    CheckBoxThumbFolder->SetEnabled(thumb);
    ComboBoxLong->SetEnabled(thumb);
    EditFolderThumb->SetEnabled(thumb && folder);
    if (folder) {
        const bool good = IsGoodFilename(EditFolderThumb->Text());
        BitBtnOk->SetEnabled(good);
        StatusBar->SetSimpleText(good ? UnicodeString() : UnicodeString(EnvStr(0)));
    } else {
        StatusBar->SetSimpleText(UnicodeString());
        BitBtnOk->SetEnabled(true);
    }
    const bool backup = CheckBoxBackup->Checked();
    EditFolderBackup->SetEnabled(backup);
    if (backup && BitBtnOk->Enabled()) BitBtnOk->SetEnabled(IsGoodFilename(EditFolderBackup->Text()));
}

void TFormEnv::CheckBoxThumbFolderClick() {
    UpdateControl();
    StatusBar->SetSimpleText(EnvStr(CheckBoxThumbFolder->Checked() ? 1 : 2));
}

void TFormEnv::ButtonLabelInitClick() {
    for (int i = 0; i < kEnvPaletteNames; ++i) EditPalette[i]->SetText(kEnvFormGroupDefaults[i]);
}

}  // namespace vuvo
