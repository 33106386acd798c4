// The brush window's commands: the current brush, the Brush menu, the group menu and the size steps.
#include <algorithm>

#include "brush/script/script_host.h"
#include "core/dialog/dialog.h"
#include "core/files/file_system.h"
#include "engine/snap/align.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "toolkit/menu.h"
#include "ui/brushes/brush_control_form.h"
#include "ui/brushes/brush_design_form.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_size_forms.h"
#include "ui/brushes/brush_sizes.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/tool_option_form.h"

namespace vuvo {

namespace {

// True for a name that stays directly inside the folder it is joined to: "tip.png" passes, while
// an empty name, "a/tip.png", "." and ".." do not. Brush files are loaded and deleted here only
// under names that pass.
bool BareName(const std::u16string& name) {
    return !name.empty() && name.find_first_of(u"/\\") == std::u16string::npos && name != u"." && name != u"..";
}

}  // namespace

// Null when nothing is selected or the index lies outside the list. The pointer goes into Brushes
// itself, so a push_back or erase can make it invalid.
CBrushInfo* TFormBrush::CurrentBrush() {
    const int i = BrushView.activeIndex;
    if (i < 0 || i >= static_cast<int>(Brushes.size())) return nullptr;
    return &Brushes[static_cast<size_t>(i)];
}

// Makes the selected brush the one in use and brings the other windows into line. Commands that
// change the brush list, the selection or a size end up here: the stroke has to be bound again
// before the control window reads the brush in InitBrush.
void TFormBrush::SetCurrentBrush() {
    CDidudControl* control = Control();
    CBrushInfo* b = CurrentBrush();
    if (control) control->SetBrushNormal(b);
    if (b) {
        if (b->UseBitmapFile()) {
            if (BareName(b->bitmapFile)) LoadBitmapBrush(BitmapBrushFolder() + b->bitmapFile);
            b->tips = &BrushMaterial;
            FormResize();
        }
        CBrushScript::SetParam(b, false);
    }
    // The stroke may point into the list, which may have moved: bound again to the tool's brush.
    if (control) BindToolBrush(*control, DidudTool());
    if (FormBrushControl) {
        FormBrushControl->InitBrush();
        FormBrushControl->UpdateView();
        FormBrushControl->UpdateCaption(0);
    }
    SharedAlign().InitMark();
    if (TMDIChild* child = ActiveDocument()) child->UpdateView();
    if (FormControl) FormControl->EnableDisable();
}

// The member hides the free function of the same name, so the namespace has to be spelled out to
// reach it.
int TFormBrush::NearestBrushSizeIndex(double size) const { return vuvo::NearestBrushSizeIndex(SizeList, size); }

void TFormBrush::OnPrevBrush() {
    const int i = BrushView.PrevIndex();
    if (i == -1) return;
    BrushView.SetActiveIndex(i);
    SetCurrentBrush();
    UpdateView();
}

void TFormBrush::OnNextBrush() {
    const int i = BrushView.NextIndex();
    if (i == -1) return;
    BrushView.SetActiveIndex(i);
    SetCurrentBrush();
    UpdateView();
}

void TFormBrush::OnLargeSize() {
    CBrushInfo* b = CurrentBrush();
    if (!b || SizeList.empty()) return;
    b->size = LargerBrushSize(SizeList, b->size);
    b->ForceR();
    SetCurrentBrush();
    FormResize();
}

void TFormBrush::OnSmallSize() {
    CBrushInfo* b = CurrentBrush();
    if (!b || SizeList.empty()) return;
    b->size = SmallerBrushSize(SizeList, b->size);
    b->ForceR();
    SetCurrentBrush();
    FormResize();
}

namespace {

// Gives the dialog its folders and the window's own tips before each use, since Ask looks up file
// names in those folders. Null when the form does not exist or is of another class, as
// dynamic_cast answers null for both.
TFormBrushDesign* DesignDialog(TFormBrush& window) {
    auto* dialog = dynamic_cast<TFormBrushDesign*>(Windows().Form(u"FormBrushDesign"));
    if (!dialog) return nullptr;
    dialog->ScriptFolder = CBrushScript::GetRoot();
    dialog->BitmapFolder = window.BitmapBrushFolder();
    dialog->Tips = &window.BrushMaterial;
    return dialog;
}

}  // namespace

// Runs the dialog on source as a template. Only a confirmed brush enters the list, at its end, and
// it becomes the active one.
bool TFormBrush::NewBrushDialog(const CBrushInfo& source) {
    TFormBrushDesign* dialog = DesignDialog(*this);
    if (!dialog) return false;
    CBrushInfo made;
    if (!dialog->Ask(source, true, &made)) {
        SetCurrentBrush();
        return false;
    }
    Brushes.push_back(made);
    BrushView.SetActiveIndex(static_cast<int>(Brushes.size()) - 1);
    SetCurrentBrush();
    BrushView.UpdateBrushPreview();
    FormResize();
    SaveLists();
    return true;
}

bool TFormBrush::PropPopupBrush() {
    CBrushInfo* b = CurrentBrush();
    TFormBrushDesign* dialog = DesignDialog(*this);
    if (!b || !dialog) return false;
    BrushView.UpdateSeed();
    // The list's brush is both source and target: Ask works on a copy and writes back only when
    // confirmed, so a cancel leaves the brush as it was.
    if (!dialog->Ask(*b, false, b)) {
        SetCurrentBrush();
        return false;
    }
    SetCurrentBrush();
    BrushView.UpdateBrushPreview();
    UpdateView();
    SaveLists();
    return true;
}

void TFormBrush::BrushItemClick() {
    const int i = BrushView.activeIndex;
    const bool inside = i >= 0 && i < static_cast<int>(Brushes.size());
    const bool design = Windows().Form(u"FormBrushDesign") != nullptr;
    BrushDeleteItem->SetEnabled(inside);
    BrushCopyItem->SetEnabled(i != -1);
    BrushPropertyItem->SetEnabled(i != -1 && design);
    BrushAddItem->SetEnabled(design);
    BrushAddBtiampItem->SetEnabled(design);
    BrushAddScriptItem->SetEnabled(design);
    BrushAddGroupItem->SetEnabled(Windows().Get<INameDialog>(u"FormName") != nullptr);
    BrushPrevItem->SetEnabled(BrushView.PrevIndex() != -1);
    BrushNextItem->SetEnabled(BrushView.NextIndex() != -1);
    BrushSizeListItem->SetEnabled(FormBrushSizeList != nullptr);
}

void TFormBrush::BrushCopyItemClick() {
    CBrushInfo* b = CurrentBrush();
    if (!b) return;
    // Copied by value, because the push_back below may move the list and leave b dangling.
    CBrushInfo copy = *b;
    // A name that already carries the mark is kept, so a copy of a copy does not pile up marks.
    if (copy.name.find(S(kStrCopyOfMark)) == std::u16string::npos) {
        SParam(0, copy.name);
        copy.name = S(kStrCopyOf);
    }
    Brushes.push_back(copy);
    BrushView.SetActiveIndex(static_cast<int>(Brushes.size()) - 1);
    SetCurrentBrush();
    FormResize();
    SaveLists();
}

void TFormBrush::BrushDeleteItemClick() {
    const int i = BrushView.activeIndex;
    if (i < 0 || i >= static_cast<int>(Brushes.size())) return;
    const CBrushInfo gone = Brushes[static_cast<size_t>(i)];
    if (ShowDialog(Handle(), BrushStr(10) + u"\n\n" + gone.name, kDialogInformation, kDialogOkCancel) != kAnswerOk) return;
    // The files that only this brush used, found before it leaves the list.
    std::u16string script, bitmap;
    // A count of 1 is this brush itself. A duplicate made by the copy command shares the file and
    // makes the count 2, so the file stays.
    if (gone.type == btProgram && BareName(gone.scriptFile) &&
        std::count_if(Brushes.begin(), Brushes.end(), [&](const CBrushInfo& b) { return b.scriptFile == gone.scriptFile; }) == 1) {
        script = CBrushScript::GetRoot() + gone.scriptFile;
    }
    if (gone.UseBitmapFile() && BareName(gone.bitmapFile) &&
        std::count_if(Brushes.begin(), Brushes.end(), [&](const CBrushInfo& b) { return b.bitmapFile == gone.bitmapFile; }) == 1) {
        bitmap = BitmapBrushFolder() + gone.bitmapFile;
    }
    Brushes.erase(Brushes.begin() + i);
    // The brush that moved into the gap is selected, or the last one when the end was removed: of
    // 3 brushes, deleting index 2 selects 1. Deleting the only brush gives -1, no selection.
    BrushView.SetActiveIndex(i < static_cast<int>(Brushes.size()) ? i : static_cast<int>(Brushes.size()) - 1);
    SetCurrentBrush();
    FormResize();
    // The list that no longer names the files is on disk before they go: a crash between leaves a spare
    // file, never a brush without its file.
    SaveLists();
    // With an empty root the path would be a bare name, resolved against the working directory, so
    // nothing is deleted then.
    if (!script.empty() && !CBrushScript::GetRoot().empty()) NRemoveFile(script);
    if (!bitmap.empty() && MainForm && !MainForm->ConfigFolder.empty()) NRemoveFile(bitmap);
}

void TFormBrush::BrushSizeListItemClick() {
    if (!FormBrushSizeList) return;
    FormBrushSizeList->SetList(SizeList);
    if (FormBrushSizeList->ShowModal() != mrOk) return;
    FormBrushSizeList->GetList(SizeList);
    SaveLists();
}

void TFormBrush::BrushAddGroupItemClick() {
    INameDialog* dialog = Windows().Get<INameDialog>(u"FormName");
    if (!dialog) return;
    std::u16string name = BrushStr(23);
    if (!dialog->Run(name)) return;
    BrushView.groups.push_back({name, true});
    FormResize();
    SaveLists();
}

void TFormBrush::RenameGroupItemClick() {
    INameDialog* dialog = Windows().Get<INameDialog>(u"FormName");
    if (!dialog || PopupGroup < 0 || PopupGroup >= static_cast<int>(BrushView.groups.size())) return;
    std::u16string name = BrushView.groups[static_cast<size_t>(PopupGroup)].name;
    if (!dialog->Run(name)) return;
    BrushView.groups[static_cast<size_t>(PopupGroup)].name = name;
    FormResize();
    SaveLists();
}

// Removes the group but keeps its brushes, which fall to the group before it. Deleting group 1 of
// 0, 1, 2 turns brushes of 1 into 0 and those of 2 into 1; deleting group 0 leaves its brushes at
// -1, outside any group.
void TFormBrush::DeleteGroupItemClick() {
    if (PopupGroup < 0 || PopupGroup >= static_cast<int>(BrushView.groups.size())) return;
    for (CBrushInfo& b : Brushes) {
        if (b.group >= PopupGroup) --b.group;
    }
    BrushView.groups.erase(BrushView.groups.begin() + PopupGroup);
    FormResize();
    SaveLists();
}

// Swaps with the group before. For the first group the target is -1, which InsertGroup refuses.
void TFormBrush::UpperGroupItemClick() {
    if (PopupGroup < 0) return;
    InsertGroup(PopupGroup - 1, 1, -1);
}

void TFormBrush::LowerGroupItemClick() {
    if (PopupGroup < 0) return;
    InsertGroup(PopupGroup + 1, -1, 1);
}

// Swaps the neighbouring groups t and PopupGroup, with a and b as the index shifts for their
// brushes. Moving group 2 up calls it with t = 1, a = 1, b = -1: brushes of 1 go to 2 and those of
// 2 go to 1, so they stay with their group's name.
void TFormBrush::InsertGroup(int t, int a, int b) {
    const int p = PopupGroup;
    const int count = static_cast<int>(BrushView.groups.size());
    if (t < 0 || t >= count || p < 0 || p >= count) return;
    // One test per brush: a brush moved from t to p must not be moved back by the second test.
    for (CBrushInfo& brush : Brushes) {
        if (brush.group == -1) continue;
        if (brush.group == t) {
            brush.group = t + a;
        } else if (brush.group == p) {
            brush.group = p + b;
        }
    }
    std::swap(BrushView.groups[static_cast<size_t>(t)], BrushView.groups[static_cast<size_t>(p)]);
    FormResize();
    SaveLists();
}

}  // namespace vuvo
