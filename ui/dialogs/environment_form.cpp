/*
 * Shows the environment settings in a tabbed modal dialog and hands back an edited copy when the
 * user confirms. Ask drives a run: Fill puts the request into the controls, the modal loop runs,
 * and Settings reads them back. While the dialog is open, changes to the thumbnail and backup
 * options go through UpdateControl, which reads the whole form and lets EnvControlRules decide
 * what is enabled, whether OK is available and which message shows. The controls must be built
 * before FormCreate fills the message-based lists, and those lists must be filled before Fill
 * selects an index in them.
 */
#include "ui/dialogs/environment_form.h"

#include "core/files/file_name.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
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

// In the order of EditPalette, index 0 being "--". If kEnvPaletteNames grows without a new entry
// here, the tail of the array holds null pointers, which ButtonLabelInitClick would pass to
// SetText.
constexpr const char16_t* kEnvFormGroupDefaults[kEnvPaletteNames] = {u"--", u"A", u"B", u"C", u"D", u"E"};

using K = TControlKind;

}  // namespace

// Works from the settings value alone and touches no control, so the same input gives the same
// answer. A status of -1 means no message; otherwise it is a message number for EnvStr.
TEnvControlRules EnvControlRules(const TEnvSettings& s) {
    TEnvControlRules r;
    r.thumbFolderEnabled = s.thumbSave;
    r.thumbWidthEnabled = s.thumbSave;
    // The name can be edited only with both boxes ticked: saving on but "Create Folder" off leaves
    // it grey.
    r.thumbFolderNameEnabled = s.thumbSave && s.thumbFolder;
    // The folder option counts while thumbnails are off too.
    if (s.thumbFolder) {
        r.okEnabled = IsGoodFilename(s.thumbFolderName);
        r.status = r.okEnabled ? -1 : 0;
    }
    r.backupFolderNameEnabled = s.autoBackup;
    // A bad backup name refuses OK without a word.
    if (s.autoBackup && r.okEnabled) r.okEnabled = IsGoodFilename(s.backupFolderName);
    return r;
}

TFormEnv::TFormEnv(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormEnv", u"Environment Settings", 434, 420});
    // Each sheet's name serves twice in the table, as its own name and as the parent of the
    // controls on it. Sharing one constant keeps the two spellings equal.
    constexpr std::u16string_view kSave = u"TabSheetSave", kGroup = u"TabSheetGroup", kLayer = u"TabSheetLayer",
                                   kOther = u"TabSheetOther", kOther2 = u"TabSheetOther2";
    // Each row gives kind, name, parent, bounds, text and the member that receives the control,
    // followed by optional extras. Bounds are x, y, width and height inside the parent, which is
    // why the first check box of several group boxes stands at 10, 20. The layer edits run down
    // the left column as indexes 0 to 6 and down the right as 7 to 13, 38 pixels apart. Combo
    // boxes listed here without items get them in FormCreate, or start empty.
    BuildControls(*this, {
        {K::PageControl, u"PageControl", {}, {4, 4, 426, 350}, {}, Into(PageControl)},
        {K::TabSheet, kSave, u"PageControl", {}, u"Save", Into(TabSheetSave)},
        {K::TabSheet, kGroup, u"PageControl", {}, u"Group Name", Into(TabSheetGroup)},
        {K::TabSheet, kLayer, u"PageControl", {}, u"Layer", Into(TabSheetLayer)},
        {K::TabSheet, kOther, u"PageControl", {}, u"Other", Into(TabSheetOther)},
        {K::TabSheet, kOther2, u"PageControl", {}, u"Other 2", Into(TabSheetOther2)},
        // Save.
        {K::GroupBox, u"GroupBoxThumb", kSave, {8, 6, 400, 100}, u"Auto Save Thumbnail (when save pmp/pmi)"},
        {K::CheckBox, u"CheckBoxThumb", u"GroupBoxThumb", {10, 20, 360, 18}, u"Save Thumbnail Auto", Into(CheckBoxThumb)},
        {K::CheckBox, u"CheckBoxThumbFolder", u"GroupBoxThumb", {10, 44, 150, 18}, u"Create Folder", Into(CheckBoxThumbFolder),
         {.flags = rfChecked}},
        {K::Label, u"LabelFolder", u"GroupBoxThumb", {170, 46, 90, 16}, u"Folder Name"},
        {K::Edit, u"EditFolderThumb", u"GroupBoxThumb", {262, 42, 128, 22}, u"_thumb_", Into(EditFolderThumb)},
        {K::Label, u"LabelLong", u"GroupBoxThumb", {10, 72, 150, 16}, u"Max Width/Height"},
        {K::ComboBox, u"ComboBoxLong", u"GroupBoxThumb", {170, 68, 90, 22}, u"256", Into(ComboBoxLong),
         {.style = csDropDown, .items = u"1024\n512\n256\n128"}},
        {K::GroupBox, u"GroupBoxText", kSave, {8, 112, 400, 48}, u"Auto Save Text (when save pmp/pmi)"},
        {K::CheckBox, u"CheckBoxText", u"GroupBoxText", {10, 20, 360, 18}, u"Save Text Auto", Into(CheckBoxText)},
        {K::GroupBox, u"GroupBoxBackup", kSave, {8, 166, 400, 76}, u"Auto Backup (when save pmp/pmi)"},
        {K::CheckBox, u"CheckBoxBackup", u"GroupBoxBackup", {10, 20, 360, 18}, u"Create Backup File at Save",
         Into(CheckBoxBackup)},
        {K::Label, u"LabelFolderBackup", u"GroupBoxBackup", {10, 48, 90, 16}, u"Folder Name"},
        {K::Edit, u"EditFolderBackup", u"GroupBoxBackup", {110, 44, 150, 22}, u"_backup_", Into(EditFolderBackup)},
        {K::GroupBox, u"GroupBoxAutoSave", kSave, {8, 248, 400, 48}, u"Auto Save"},
        {K::CheckBox, u"CheckBoxAutoSave", u"GroupBoxAutoSave", {10, 20, 360, 18}, u"Enable Auto Save Function",
         Into(CheckBoxAutoSave), {.flags = rfChecked}},
        // Group Name.
        {K::Label, u"LabelPalette", kGroup, {12, 10, 120, 16}, u"Palette"},
        {K::Label, u"LabelBrush__", kGroup, {20, 38, 30, 16}, u"--"},
        {K::Edit, u"EditPalette__", kGroup, {60, 34, 200, 22}, {}, Into(EditPalette[0])},
        {K::Label, u"LabelBrushA", kGroup, {20, 66, 30, 16}, u"A"},
        {K::Edit, u"EditPaletteA", kGroup, {60, 62, 200, 22}, {}, Into(EditPalette[1])},
        {K::Label, u"LabelBrushB", kGroup, {20, 94, 30, 16}, u"B"},
        {K::Edit, u"EditPaletteB", kGroup, {60, 90, 200, 22}, {}, Into(EditPalette[2])},
        {K::Label, u"LabelBrushC", kGroup, {20, 122, 30, 16}, u"C"},
        {K::Edit, u"EditPaletteC", kGroup, {60, 118, 200, 22}, {}, Into(EditPalette[3])},
        {K::Label, u"LabelBrushD", kGroup, {20, 150, 30, 16}, u"D"},
        {K::Edit, u"EditPaletteD", kGroup, {60, 146, 200, 22}, {}, Into(EditPalette[4])},
        {K::Label, u"LabelBrushE", kGroup, {20, 178, 30, 16}, u"E"},
        {K::Edit, u"EditPaletteE", kGroup, {60, 174, 200, 22}, {}, Into(EditPalette[5])},
        {K::Button, u"ButtonLabelInit", kGroup, {60, 210, 120, 25}, u"Initialize", Into(ButtonLabelInit)},
        // Layer.
        {K::GroupBox, u"GroupBoxLayer", kLayer, {8, 6, 400, 300}, u"Layer Name Suggestion"},
        {K::Edit, u"EditLayer1", u"GroupBoxLayer", {10, 22, 185, 22}, {}, Into(EditLayer[0])},
        {K::Edit, u"EditLayer2", u"GroupBoxLayer", {10, 60, 185, 22}, {}, Into(EditLayer[1])},
        {K::Edit, u"EditLayer3", u"GroupBoxLayer", {10, 98, 185, 22}, {}, Into(EditLayer[2])},
        {K::Edit, u"EditLayer4", u"GroupBoxLayer", {10, 136, 185, 22}, {}, Into(EditLayer[3])},
        {K::Edit, u"EditLayer5", u"GroupBoxLayer", {10, 174, 185, 22}, {}, Into(EditLayer[4])},
        {K::Edit, u"EditLayer6", u"GroupBoxLayer", {10, 212, 185, 22}, {}, Into(EditLayer[5])},
        {K::Edit, u"EditLayer7", u"GroupBoxLayer", {10, 250, 185, 22}, {}, Into(EditLayer[6])},
        {K::Edit, u"EditLayer8", u"GroupBoxLayer", {205, 22, 185, 22}, {}, Into(EditLayer[7])},
        {K::Edit, u"EditLayer9", u"GroupBoxLayer", {205, 60, 185, 22}, {}, Into(EditLayer[8])},
        {K::Edit, u"EditLayer10", u"GroupBoxLayer", {205, 98, 185, 22}, {}, Into(EditLayer[9])},
        {K::Edit, u"EditLayer11", u"GroupBoxLayer", {205, 136, 185, 22}, {}, Into(EditLayer[10])},
        {K::Edit, u"EditLayer12", u"GroupBoxLayer", {205, 174, 185, 22}, {}, Into(EditLayer[11])},
        {K::Edit, u"EditLayer13", u"GroupBoxLayer", {205, 212, 185, 22}, {}, Into(EditLayer[12])},
        {K::Edit, u"EditLayer14", u"GroupBoxLayer", {205, 250, 185, 22}, {}, Into(EditLayer[13])},
        // Other.
        {K::Label, u"LabelFrame", kOther, {12, 10, 380, 16}, u"Interval of Frame Rect Object (Divide Tool)"},
        {K::Label, u"LabelLeftRight", kOther, {20, 34, 70, 16}, u"Left/Light"},
        {K::Edit, u"EditFrameMarginX", kOther, {92, 30, 44, 22}, {}, Into(EditFrameMarginX)},
        {K::UpDown, u"UpDownFrameMarginX", kOther, {136, 30, 16, 22}, {}, Into(UpDownFrameMarginX),
         {.min = 0, .max = 100, .position = 2, .associate = u"EditFrameMarginX"}},
        {K::Label, u"LabelUpDown", kOther, {162, 34, 60, 16}, u"Up/Down"},
        {K::Edit, u"EditFrameMarginY", kOther, {222, 30, 44, 22}, {}, Into(EditFrameMarginY)},
        {K::UpDown, u"UpDownFrameMarginY", kOther, {266, 30, 16, 22}, {}, Into(UpDownFrameMarginY),
         {.min = 0, .max = 100, .position = 6, .associate = u"EditFrameMarginY"}},
        {K::Label, u"LabelUnit", kOther, {292, 34, 40, 16}, u"Unit"},
        {K::ComboBox, u"ComboBoxFrameMarginUnit", kOther, {332, 30, 70, 22}, {}, Into(ComboBoxFrameMarginUnit),
         {.style = csDropDownList, .items = u"mm\npixel"}},
        {K::CheckBox, u"CheckBoxSkipGrid", kOther, {12, 70, 360, 18}, u"Hide Grid while using  Brush Snap",
         Into(CheckBoxSkipGrid)},
        {K::CheckBox, u"CheckBoxLock", kOther, {12, 100, 360, 18}, u"Enable file lock system", Into(CheckBoxLock)},
        {K::Label, u"LabelLockUser", kOther, {30, 126, 120, 16}, u"Lock user name", Into(LabelLockUser)},
        {K::Edit, u"EditLockUser", kOther, {160, 122, 160, 22}, u"UserName", Into(EditLockUser)},
        {K::CheckBox, u"CheckBoxNavi", kOther, {12, 160, 360, 18}, u"High quality navigator (High load)", Into(CheckBoxNavi),
         {.flags = rfChecked}},
        {K::CheckBox, u"CheckBoxFullPath", kOther, {12, 188, 360, 18}, u"Display Full Path (Canvas Window)",
         Into(CheckBoxFullPath)},
        {K::CheckBox, u"CheckBoxFontCaution", kOther, {12, 216, 400, 18},
         u"Warning when using fonts that do not exist (PMP File)", Into(CheckBoxFontCaution), {.flags = rfChecked}},
        // Other 2.
        {K::Label, u"LabelTail", kOther2, {12, 14, 130, 16}, u"Tail Switch"},
        {K::ComboBox, u"ComboBoxTail", kOther2, {150, 10, 250, 22}, {}, Into(ComboBoxTail), {.style = csDropDownList}},
        {K::Label, u"LabelRotDeg", kOther2, {12, 50, 130, 16}, u"Rotation Angle (View)"},
        {K::ComboBox, u"ComboBoxRotDeg", kOther2, {150, 46, 70, 22}, {}, Into(ComboBoxRotDeg),
         {.style = csDropDownList, .items = u"90\n45\n30\n15", .itemIndex = 2}},
        {K::Label, u"LabelDeg", kOther2, {226, 50, 40, 16}, u"deg"},
        {K::Label, u"LabelDragZoom", kOther2, {12, 86, 130, 16}, u"Drag Zoom"},
        {K::ComboBox, u"ComboBoxDragType", kOther2, {150, 82, 160, 22}, {}, Into(ComboBoxDragType), {.style = csDropDownList}},
        {K::ComboBox, u"ComboBoxDragDir", kOther2, {150, 110, 160, 22}, {}, Into(ComboBoxDragDir), {.style = csDropDownList}},
        {K::CheckBox, u"CheckBoxRightSpoit", kOther2, {12, 146, 360, 18}, u"Right Button Eyedropper", Into(CheckBoxRightSpoit)},

        {K::BitBtn, u"BitBtnOk", {}, {262, 362, 80, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {348, 362, 80, 25}, {}, Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });

    // Two wrappers around the same call, because the click and change events and the key event
    // have different signatures. Options that EnvControlRules ignores, such as text saving or the
    // navigator quality, need no handler.
    const auto update = [this](TObject*) { UpdateControl(); };
    const auto keyUpdate = [this](TObject*, uint16_t&, TShiftState) { UpdateControl(); };
    CheckBoxThumb->OnClick = update;
    CheckBoxBackup->OnClick = update;
    // This box has its own handler because it also reports the new choice in the status bar, which
    // the plain update would leave blank or use for the name error.
    CheckBoxThumbFolder->OnClick = [this](TObject*) { CheckBoxThumbFolderClick(); };
    // Besides the key releases, a change by the mouse (pasting) checks the name again too.
    for (TEdit* edit : {EditFolderThumb, EditFolderBackup}) {
        edit->OnKeyUp = keyUpdate;
        edit->OnChange = update;
    }
    ButtonLabelInit->OnClick = [this](TObject*) { ButtonLabelInitClick(); };
    // With a refused folder name OK is disabled, and the focus is then left where it is.
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
    // Has to come after BuildControls, since it uses the combo box members that the table fills
    // in.
    FormCreate();
}

TFormEnv::~TFormEnv() = default;

// A result other than mrOk returns false and leaves *choice as it was, so the caller's settings
// survive a cancel. The controls are read after the modal loop ends, so the form must still hold
// its values then.
bool TFormEnv::Ask(const TEnvRequest& request, TEnvSettings* choice) {
    Fill(request);
    if (ShowModal() != mrOk) return false;
    *choice = Settings();
    return true;
}

// Counterpart of Settings: a new option needs a line in both, or it is shown without being saved
// or saved without being loaded.
void TFormEnv::Fill(const TEnvRequest& request) {
    const TEnvSettings& s = request.settings;
    CheckBoxThumb->SetChecked(s.thumbSave);
    CheckBoxThumbFolder->SetChecked(s.thumbFolder);
    EditFolderThumb->SetText(s.thumbFolderName);
    // Handled as text, not as a list index, because the box is an editable drop-down: a typed
    // "300" is as possible as the listed 256.
    ComboBoxLong->SetText(s.thumbWidth);
    CheckBoxText->SetChecked(s.textSave);
    CheckBoxBackup->SetChecked(s.autoBackup);
    EditFolderBackup->SetText(s.backupFolderName);
    CheckBoxAutoSave->SetChecked(s.autoSave);
    CheckBoxFontCaution->SetChecked(s.fontCaution);
    // An index into the two messages that FormCreate loaded, so it depends on the constructor
    // having finished.
    ComboBoxTail->SetItemIndex(s.tailMode);
    UpDownFrameMarginX->SetPosition(s.frameMarginX);
    UpDownFrameMarginY->SetPosition(s.frameMarginY);
    ComboBoxFrameMarginUnit->SetItemIndex(s.frameMarginUnit);
    CheckBoxSkipGrid->SetChecked(s.skipGrid);
    // Enabled here and not in UpdateControl, so the caller's decision holds for the whole run. The
    // current lock values are still shown below when they cannot be edited.
    CheckBoxLock->SetEnabled(request.lockEditable);
    EditLockUser->SetEnabled(request.lockEditable);
    LabelLockUser->SetEnabled(request.lockEditable);
    CheckBoxLock->SetChecked(s.lock);
    EditLockUser->SetText(s.lockUser);
    CheckBoxNavi->SetChecked(s.naviHQ);
    CheckBoxFullPath->SetChecked(s.fullPath);
    for (int i = 0; i < kEnvPaletteNames; ++i) EditPalette[i]->SetText(s.paletteNames[i]);
    for (int i = 0; i < kEnvLayerNames; ++i) EditLayer[i]->SetText(s.layerNames[i]);
    // Stored as a position in the list 90, 45, 30, 15, not as an angle: index 2 means 30 degrees.
    // Reordering the list would change the meaning of saved settings.
    ComboBoxRotDeg->SetItemIndex(s.rotDegIndex);
    ComboBoxDragType->SetItemIndex(s.dragZoomType);
    ComboBoxDragDir->SetItemIndex(s.dragZoomDir);
    CheckBoxRightSpoit->SetChecked(s.rightSpoit);
    // Runs last because the rules need all values in place. It also replaces a status message left
    // over from an earlier run of the same form.
    UpdateControl();
}

// Reads disabled controls as well, so switching thumbnails off keeps the folder name and size
// instead of losing them. UpdateControl calls this on each key release in the folder edits, so it
// should stay free of side effects.
TEnvSettings TFormEnv::Settings() const {
    TEnvSettings s;
    s.thumbSave = CheckBoxThumb->Checked();
    s.thumbFolder = CheckBoxThumbFolder->Checked();
    s.thumbFolderName = EditFolderThumb->Text();
    // Passed on exactly as typed; nothing here checks that it is a number.
    s.thumbWidth = ComboBoxLong->Text();
    s.textSave = CheckBoxText->Checked();
    s.autoBackup = CheckBoxBackup->Checked();
    s.backupFolderName = EditFolderBackup->Text();
    s.autoSave = CheckBoxAutoSave->Checked();
    s.fontCaution = CheckBoxFontCaution->Checked();
    s.tailMode = ComboBoxTail->ItemIndex();
    s.frameMarginX = UpDownFrameMarginX->Position();
    s.frameMarginY = UpDownFrameMarginY->Position();
    s.frameMarginUnit = ComboBoxFrameMarginUnit->ItemIndex();
    s.skipGrid = CheckBoxSkipGrid->Checked();
    s.lock = CheckBoxLock->Checked();
    s.lockUser = EditLockUser->Text();
    s.naviHQ = CheckBoxNavi->Checked();
    s.fullPath = CheckBoxFullPath->Checked();
    for (int i = 0; i < kEnvPaletteNames; ++i) s.paletteNames[i] = EditPalette[i]->Text();
    for (int i = 0; i < kEnvLayerNames; ++i) s.layerNames[i] = EditLayer[i]->Text();
    s.rotDegIndex = ComboBoxRotDeg->ItemIndex();
    s.dragZoomType = ComboBoxDragType->ItemIndex();
    s.dragZoomDir = ComboBoxDragDir->ItemIndex();
    s.rightSpoit = CheckBoxRightSpoit->Checked();
    return s;
}

void TFormEnv::FormCreate() {
    // Pairs a box with the number of its first message. Inside this function the name Fill means
    // this struct and hides the method.
    struct Fill {
        TComboBox* box;
        int first;
    };
    // Each box takes two consecutive messages: 3 and 4 for the tail, 5 and 6 for the drag type, 7
    // and 8 for the drag direction. Inserting a message in the table before these shifts the
    // numbers used here.
    for (const Fill& f : {Fill{ComboBoxTail, 3}, Fill{ComboBoxDragType, 5}, Fill{ComboBoxDragDir, 7}}) {
        // Emptying the list first keeps the entries from doubling if this runs again.
        f.box->Items()->Clear();
        f.box->Items()->Add(EnvStr(f.first));
        f.box->Items()->Add(EnvStr(f.first + 1));
        f.box->SetItemIndex(0);
    }
    // Its items, mm and pixel, are already in the control table, so only the selection is left to
    // set; index 0 is mm.
    ComboBoxFrameMarginUnit->SetItemIndex(0);
}

// Recomputes everything from the current form instead of tracking what changed, so it can be
// called from different handlers in whatever order they fire. The rules see the form as Settings
// would return it on OK.
void TFormEnv::UpdateControl() {
    const TEnvControlRules r = EnvControlRules(Settings());
    CheckBoxThumbFolder->SetEnabled(r.thumbFolderEnabled);
    ComboBoxLong->SetEnabled(r.thumbWidthEnabled);
    EditFolderThumb->SetEnabled(r.thumbFolderNameEnabled);
    EditFolderBackup->SetEnabled(r.backupFolderNameEnabled);
    BitBtnOk->SetEnabled(r.okEnabled);
    // A negative status clears the panel, which also wipes the message a click on "Create Folder"
    // put there.
    StatusBar->SetSimpleText(r.status < 0 ? UnicodeString() : UnicodeString(EnvStr(r.status)));
}

void TFormEnv::CheckBoxThumbFolderClick() {
    UpdateControl();
    // Written after UpdateControl because both use the same panel; the other way round this
    // message would be overwritten at once. It also covers a bad-name message until the next
    // update, while OK stays disabled.
    StatusBar->SetSimpleText(EnvStr(CheckBoxThumbFolder->Checked() ? 1 : 2));
}

// Changes only the edits on the page. The defaults reach the caller when the dialog is confirmed,
// and Cancel drops them with the other changes.
void TFormEnv::ButtonLabelInitClick() {
    for (int i = 0; i < kEnvPaletteNames; ++i) EditPalette[i]->SetText(kEnvFormGroupDefaults[i]);
}

}  // namespace vuvo
