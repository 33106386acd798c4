// The 3D editor's designed controls: the right column's page control with one sheet per object kind, the
// list's scroll bar, the OK panel, the status line and the cursor timer.
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/panel.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statusbar.h"
#include "toolkit/timer.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/objects/scene3d/object_3d_form.h"

namespace vuvo {

namespace {
using K = TControlKind;

// The client size the form is designed at. It is only the starting layout: TFormObject3D::OnResize
// places the right column again from the actual client size.
constexpr int kObject3DClientWidth = 681, kObject3DClientHeight = 486;
// Every sheet has to fit into this column. The lowest control on a sheet is ButtonCameraUpdate,
// which ends at 104 + 25 = 129, and the widest rows end at 148 + 40 = 188, so making either value
// smaller can cut controls off.
constexpr int kObject3DColumnWidth = 196, kObject3DPageHeight = 170;
// 681 - 196 = 485, the x where the scene area ends and the column begins; OnResize computes the
// same edge as the client width less the page control's width.
constexpr int kObject3DColumnLeft = kObject3DClientWidth - kObject3DColumnWidth;
// Up-downs run 1 .. 1024 and never write their edits themselves.
constexpr TControlProps kObject3DUpDown{.min = 1, .max = 1024, .position = 1};
}  // namespace

// Creates the controls from one table and stores those the form needs later in its fields through
// Into. It has to be the constructor's first step: the handlers bound after it, the list's top
// offset and the tool strip's width all use these pointers. The timer is made by hand after the
// table. Text and positions given here are starting values, so a field's edit and its up-down are
// written to agree, for example "1" beside position 1.
void TFormObject3D::BuildControls3D() {
    // The border is sizeable, so no code may count on the design size after this; positions that
    // depend on the window belong in OnResize.
    DesignForm(*this, {u"FormObject3D", u"3Dパース", kObject3DClientWidth, kObject3DClientHeight, bsSizeable});
    // Each row gives kind, name, parent's name, bounds, text, target field and extra properties. A
    // parent is listed before its children, as PageControl is before its sheets and Panel before
    // BitBtnOk; keep that order when adding rows. Child bounds count from the parent's corner, so
    // every sheet starts again near (6, 10). Rows without Into, such as the "XYZ" and "cm" labels,
    // leave no pointer in the form. Value labels repeat their track bar's start: 90 reads "90deg",
    // and the roof centre's 50 in a range of 0 to 100 reads "0.5". The template box starts with
    // nothing chosen (-1).
    BuildControls(*this, {
        {K::PageControl, u"PageControl", {}, {kObject3DColumnLeft, kObject3DToolStripHeight, kObject3DColumnWidth, kObject3DPageHeight}, {}, Into(PageControl)},
        {K::TabSheet, u"TabSheetBox", u"PageControl", {}, u"Box", Into(TabSheetBox)},
        {K::Label, u"LabelBoxXYZ", u"TabSheetBox", {6, 10, 28, 18}, u"XYZ"},
        {K::Edit, u"EditBoxX", u"TabSheetBox", {34, 8, 42, 22}, u"100", Into(EditBoxX)},
        {K::Edit, u"EditBoxY", u"TabSheetBox", {78, 8, 42, 22}, u"100", Into(EditBoxY)},
        {K::Edit, u"EditBoxZ", u"TabSheetBox", {122, 8, 42, 22}, u"100", Into(EditBoxZ)},
        {K::Label, u"LabelBoxCm", u"TabSheetBox", {166, 10, 20, 18}, u"cm"},
        {K::Label, u"LabelBoxLong", u"TabSheetBox", {6, 40, 90, 18}, u"分割数(長辺)", Into(LabelBoxLong)},
        {K::Edit, u"EditBoxDivLong", u"TabSheetBox", {100, 38, 44, 22}, u"1", Into(EditBoxDivLong)},
        {K::UpDown, u"UpDownBoxDivLong", u"TabSheetBox", {144, 38, 16, 22}, {}, Into(UpDownBoxDivLong), kObject3DUpDown},
        {K::Label, u"LabelBoxShort", u"TabSheetBox", {6, 68, 90, 18}, u"分割数(短辺)", Into(LabelBoxShort)},
        {K::Edit, u"EditBoxDivShort", u"TabSheetBox", {100, 66, 44, 22}, u"1", Into(EditBoxDivShort)},
        {K::UpDown, u"UpDownBoxDivShort", u"TabSheetBox", {144, 66, 16, 22}, {}, Into(UpDownBoxDivShort), kObject3DUpDown},

        {K::TabSheet, u"TabSheetPlane", u"PageControl", {}, u"Plane", Into(TabSheetPlane)},
        {K::Label, u"LabelPlaneXZ", u"TabSheetPlane", {6, 10, 28, 18}, u"XZ"},
        {K::Edit, u"EditPlaneX", u"TabSheetPlane", {34, 8, 50, 22}, u"100", Into(EditPlaneX)},
        {K::Edit, u"EditPlaneZ", u"TabSheetPlane", {88, 8, 50, 22}, u"100", Into(EditPlaneZ)},
        {K::Label, u"LabelPlaneCm", u"TabSheetPlane", {142, 10, 20, 18}, u"cm"},
        {K::Label, u"LabelPlaneLong", u"TabSheetPlane", {6, 40, 78, 18}, u"分割数(長辺)", Into(LabelPlaneLong)},
        {K::Edit, u"EditPlaneDivLong", u"TabSheetPlane", {86, 38, 40, 22}, u"1", Into(EditPlaneDivLong)},
        {K::UpDown, u"UpDownPlaneDivLong", u"TabSheetPlane", {126, 38, 16, 22}, {}, Into(UpDownPlaneDivLong), kObject3DUpDown},
        {K::Label, u"LabelPlaneLongValue", u"TabSheetPlane", {144, 40, 44, 18}, u"100 cm", Into(LabelPlaneLongValue)},
        {K::Label, u"LabelPlaneShort", u"TabSheetPlane", {6, 68, 78, 18}, u"分割数(短辺)", Into(LabelPlaneShort)},
        {K::Edit, u"EditPlaneDivShort", u"TabSheetPlane", {86, 66, 40, 22}, u"1", Into(EditPlaneDivShort)},
        {K::UpDown, u"UpDownPlaneDivShort", u"TabSheetPlane", {126, 66, 16, 22}, {}, Into(UpDownPlaneDivShort), kObject3DUpDown},
        {K::Label, u"LabelPlaneShortValue", u"TabSheetPlane", {144, 68, 44, 18}, u"100 cm", Into(LabelPlaneShortValue)},
        {K::Label, u"LabelPlaneTemplate", u"TabSheetPlane", {6, 98, 78, 18}, u"テンプレート", Into(LabelPlaneTemplate)},
        {K::ComboBox, u"ComboBoxPlaneTemplate", u"TabSheetPlane", {86, 96, 96, 22}, {}, Into(ComboBoxPlaneTemplate),
         {.style = csDropDownList, .items = u"四畳半\n六畳\n八畳\n4x4m\n16x16m", .itemIndex = -1}},

        {K::TabSheet, u"TabSheetCamera", u"PageControl", {}, u"Camera", Into(TabSheetCamera)},
        {K::Label, u"LabelCameraAngle", u"TabSheetCamera", {6, 12, 30, 18}, u"画角", Into(LabelCameraAngle)},
        {K::TrackBar, u"TrackBarCameraAngle", u"TabSheetCamera", {36, 6, 110, 30}, {}, Into(TrackBarCameraAngle),
         {.min = 30, .max = 130, .position = 90, .step = 10}},
        {K::Label, u"LabelCameraAngleValue", u"TabSheetCamera", {148, 12, 40, 18}, u"90deg", Into(LabelCameraAngleValue)},
        {K::Label, u"LabelCameraRot", u"TabSheetCamera", {6, 46, 30, 18}, u"回転", Into(LabelCameraRot)},
        {K::TrackBar, u"TrackBarCameraRot", u"TabSheetCamera", {36, 40, 110, 30}, {}, Into(TrackBarCameraRot),
         {.min = -180, .max = 180, .position = 0, .step = 30}},
        {K::Label, u"LabelCameraRotValue", u"TabSheetCamera", {148, 46, 40, 18}, u"0deg", Into(LabelCameraRotValue)},
        {K::CheckBox, u"CheckBoxDefaultCamera", u"TabSheetCamera", {6, 78, 120, 20}, u"標準カメラ", Into(CheckBoxDefaultCamera)},
        {K::Button, u"ButtonCameraUpdate", u"TabSheetCamera", {6, 104, 75, 25}, u"更新", Into(ButtonCameraUpdate)},

        {K::TabSheet, u"TabSheetRoof", u"PageControl", {}, u"Roof", Into(TabSheetRoof)},
        {K::Label, u"LabelRoofXYZ", u"TabSheetRoof", {6, 10, 28, 18}, u"XYZ"},
        {K::Edit, u"EditRoofX", u"TabSheetRoof", {34, 8, 42, 22}, u"100", Into(EditRoofX)},
        {K::Edit, u"EditRoofY", u"TabSheetRoof", {78, 8, 42, 22}, u"100", Into(EditRoofY)},
        {K::Edit, u"EditRoofZ", u"TabSheetRoof", {122, 8, 42, 22}, u"100", Into(EditRoofZ)},
        {K::Label, u"LabelRoofCm", u"TabSheetRoof", {166, 10, 20, 18}, u"cm"},
        {K::Label, u"LabelRoofLong", u"TabSheetRoof", {6, 40, 90, 18}, u"分割数(長辺)", Into(LabelRoofLong)},
        {K::Edit, u"EditRoofDivLong", u"TabSheetRoof", {100, 38, 44, 22}, u"1", Into(EditRoofDivLong)},
        {K::UpDown, u"UpDownRoofDivLong", u"TabSheetRoof", {144, 38, 16, 22}, {}, Into(UpDownRoofDivLong), kObject3DUpDown},
        {K::Label, u"LabelRoofShort", u"TabSheetRoof", {6, 68, 90, 18}, u"分割数(短辺)", Into(LabelRoofShort)},
        {K::Edit, u"EditRoofDivShort", u"TabSheetRoof", {100, 66, 44, 22}, u"1", Into(EditRoofDivShort)},
        {K::UpDown, u"UpDownRoofDivShort", u"TabSheetRoof", {144, 66, 16, 22}, {}, Into(UpDownRoofDivShort), kObject3DUpDown},
        {K::Label, u"LabelRoofCenter", u"TabSheetRoof", {6, 100, 30, 18}, u"中心", Into(LabelRoofCenter)},
        {K::TrackBar, u"TrackBarRoofCenter", u"TabSheetRoof", {36, 94, 110, 30}, {}, Into(TrackBarRoofCenter),
         {.min = 0, .max = 100, .position = 50, .step = 50}},
        {K::Label, u"LabelRoofCenterValue", u"TabSheetRoof", {148, 100, 40, 18}, u"0.5", Into(LabelRoofCenterValue)},

        {K::TabSheet, u"TabSheetStairway", u"PageControl", {}, u"Stairway", Into(TabSheetStairway)},
        {K::Label, u"LabelStairwayXYZ", u"TabSheetStairway", {6, 10, 28, 18}, u"XYZ"},
        {K::Edit, u"EditStairwayX", u"TabSheetStairway", {34, 8, 42, 22}, u"100", Into(EditStairwayX)},
        {K::Edit, u"EditStairwayY", u"TabSheetStairway", {78, 8, 42, 22}, u"100", Into(EditStairwayY)},
        {K::Edit, u"EditStairwayZ", u"TabSheetStairway", {122, 8, 42, 22}, u"100", Into(EditStairwayZ)},
        {K::Label, u"LabelStairwayCm", u"TabSheetStairway", {166, 10, 20, 18}, u"cm"},
        {K::Label, u"LabelStairwayLong", u"TabSheetStairway", {6, 40, 90, 18}, u"分割数(長辺)", Into(LabelStairwayLong)},
        {K::Edit, u"EditStairwayDivLong", u"TabSheetStairway", {100, 38, 44, 22}, u"1", Into(EditStairwayDivLong)},
        {K::UpDown, u"UpDownStairwayDivLong", u"TabSheetStairway", {144, 38, 16, 22}, {}, Into(UpDownStairwayDivLong), kObject3DUpDown},
        {K::Label, u"LabelStairwayShort", u"TabSheetStairway", {6, 68, 90, 18}, u"分割数(短辺)", Into(LabelStairwayShort)},
        {K::Edit, u"EditStairwayDivShort", u"TabSheetStairway", {100, 66, 44, 22}, u"1", Into(EditStairwayDivShort)},
        {K::UpDown, u"UpDownStairwayDivShort", u"TabSheetStairway", {144, 66, 16, 22}, {}, Into(UpDownStairwayDivShort), kObject3DUpDown},
        {K::Label, u"LabelStairwayStep", u"TabSheetStairway", {6, 96, 90, 18}, u"段数", Into(LabelStairwayStep)},
        {K::Edit, u"EditStairwayStep", u"TabSheetStairway", {100, 94, 44, 22}, u"1", Into(EditStairwayStep)},
        {K::UpDown, u"UpDownStairwayStep", u"TabSheetStairway", {144, 94, 16, 22}, {}, Into(UpDownStairwayStep), kObject3DUpDown},

        {K::TabSheet, u"TabSheetObj", u"PageControl", {}, u"Obj", Into(TabSheetObj)},
        {K::Label, u"LabelObjXYZ", u"TabSheetObj", {6, 10, 28, 18}, u"XYZ"},
        {K::Edit, u"EditObjX", u"TabSheetObj", {34, 8, 42, 22}, u"1", Into(EditObjX)},
        {K::Edit, u"EditObjY", u"TabSheetObj", {78, 8, 42, 22}, u"1", Into(EditObjY)},
        {K::Edit, u"EditObjZ", u"TabSheetObj", {122, 8, 42, 22}, u"1", Into(EditObjZ)},
        {K::Label, u"LabelObjCm", u"TabSheetObj", {166, 10, 20, 18}, u"cm"},
        {K::CheckBox, u"CheckBoxObjAspect", u"TabSheetObj", {6, 40, 170, 20}, u"縦横比を固定", Into(CheckBoxObjAspect),
         {.flags = rfChecked}},

        {K::ScrollBar, u"ScrollBar", {}, {kObject3DClientWidth - kObject3DScrollWidth, kObject3DToolStripHeight + kObject3DPageHeight, kObject3DScrollWidth, 200}, {}, Into(ScrollBar)},
        {K::Panel, u"Panel", {}, {kObject3DColumnLeft, kObject3DClientHeight - 60, kObject3DColumnWidth, 40}, {}, Into(Panel)},
        {K::BitBtn, u"BitBtnOk", u"Panel", {60, 8, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    // Has to follow the table, which fills the ScrollBar pointer. The bar scrolls the object list
    // up and down, and its position is the list's offset in pixels. The height of 200 in its row
    // is provisional; OnResize fits it to the space between the page control and the OK panel.
    ScrollBar->SetKind(sbVertical);
    // Takes the check box out of the Tab order; it can still be clicked.
    CheckBoxDefaultCamera->SetTabStop(false);
    // The form is passed as the owner, and the form's destructor does not delete the timer itself.
    // Its handler is bound later, in the constructor.
    Timer = new TTimer(this);
    Timer->SetName(u"Timer");
    // In milliseconds, so the cursor is brought up to date about 20 times a second. A longer
    // interval would make the cursor lag behind changes, and the handler must stay short because
    // it runs this often.
    Timer->SetInterval(50);
    // Runs for the form's whole life, also while the form is hidden; the handler checks Visible()
    // itself and does nothing then.
    Timer->SetEnabled(true);
    // Starts on the sheet that suits a new scene, whose first object, made and selected by
    // InitScene, is a plane.
    PageControl->SetActivePage(TabSheetPlane);
}

}  // namespace vuvo
