/*
 * Builds the program's windows from one fixed table and keeps the global form pointers in step
 * with the forms' lives. Start-up walks the rows in order and passes each to MakeWindow, which
 * runs the row's factory and then its bind function. The bind function points the matching global
 * at the new form and hooks the form's OnDestroy, so the pointer goes back to null when the form
 * goes. BindWindowGlobal reaches the same bind functions by form name, for a form that already
 * exists. The globals are the shared state here: the first form to bind holds one until it is
 * destroyed, and code elsewhere may find it null before or after that.
 */
#include "ui/main/window_table.h"

#include <type_traits>
#include <utility>

#include "toolkit/form.h"
#include "ui/brushes/brush_control_form.h"
#include "ui/brushes/brush_design_form.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_size_forms.h"
#include "ui/brushes/texture_name_form.h"
#include "ui/brushes/texture_property_form.h"
#include "ui/devtools/debug_log.h"
#include "ui/devtools/dev_bench_form.h"
#include "ui/devtools/dev_test_form.h"
#include "ui/dialogs/bg_color_form.h"
#include "ui/dialogs/canvas_dialogs.h"
#include "ui/dialogs/effects/effect_line_forms.h"
#include "ui/dialogs/environment_form.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/filters/argb_form.h"
#include "ui/dialogs/filters/balance_form.h"
#include "ui/dialogs/filters/channel_form.h"
#include "ui/dialogs/filters/gauss_form.h"
#include "ui/dialogs/filters/hsv_form.h"
#include "ui/dialogs/filters/level_form.h"
#include "ui/dialogs/filters/mosaic_form.h"
#include "ui/dialogs/filters/motion_form.h"
#include "ui/dialogs/filters/noise_form.h"
#include "ui/dialogs/filters/poster_form.h"
#include "ui/dialogs/filters/radial_form.h"
#include "ui/dialogs/filters/tonecurve_form.h"
#include "ui/dialogs/grid_form.h"
#include "ui/dialogs/koma_div_form.h"
#include "ui/dialogs/new_form.h"
#include "ui/dialogs/rot_form.h"
#include "ui/dialogs/select_dialogs.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/main/about_box.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/form_last.h"
#include "ui/main/form_resource.h"
#include "ui/main/print/print_form.h"
#include "ui/main/progress_form.h"
#include "ui/objects/dialogs/object_3d_property_form.h"
#include "ui/objects/dialogs/object_add_form.h"
#include "ui/objects/dialogs/object_add_polygon_form.h"
#include "ui/objects/dialogs/object_comic_form.h"
#include "ui/objects/dialogs/object_img_form.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "ui/objects/object_form.h"
#include "ui/projects/new_project_form.h"
#include "ui/projects/nombre_dialogs.h"
#include "ui/projects/page_add_form.h"
#include "ui/projects/project_count_dialogs.h"
#include "ui/projects/project_form.h"
#include "ui/projects/project_web_form.h"
#include "ui/shortcuts/shortcut_form.h"
#include "ui/shortcuts/shortcut_input_form.h"
#include "ui/layers/custom_layer_form.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_halftone_form.h"
#include "ui/layers/layer_property_form.h"
#include "ui/toolwindows/color_form.h"
#include "ui/toolwindows/navi_form.h"
#include "ui/toolwindows/palette_form.h"
#include "ui/toolwindows/snap_form.h"
#include "ui/toolwindows/tool_form.h"
#include "ui/toolwindows/tool_option_form.h"
#include "ui/toolwindows/undo_form.h"

namespace vuvo {

namespace {
// Every tool window is refreshed, keeps its own settings section and has a default place.
constexpr uint32_t kToolWindow = kProvidesRefresh | kProvidesSettings | kProvidesPlace;

// Sets the global to the form when it is free, and frees it again as the form goes. The form's own
// pointer is kept for the comparison: at that point only its TForm part still stands.
template <auto& Global>
void WindowTableBind(TForm* form) {
    using Typed = std::remove_reference_t<decltype(Global)>;
    // Typed is the global's own pointer type, for example TFormNavi* for FormNavi, so one template
    // serves every bound row. The cast has to happen here, while the form is whole: it looks up
    // the real class at run time and gives null for a null form or one of another class. The
    // result is also the value stored and compared later, since a pointer to the derived class
    // need not hold the same address as the TForm pointer.
    const Typed typed = dynamic_cast<Typed>(form);
    // The first form wins. If a second TFormNavi is made while FormNavi still points at the first,
    // the function leaves here: the global stays with the first form and the second gets no
    // destroy hook, so its end cannot clear a pointer it never held. The same test makes a
    // repeated bind of one form harmless, because the global is already taken and the handler is
    // not wrapped a second time.
    if (!typed || Global) return;
    // From here on the global and the hook below belong together. Setting the pointer without the
    // hook would leave it dangling once the form is destroyed, and callers that test it for null
    // would go on to use a dead form.
    Global = typed;
    // The form has a single OnDestroy, so a handler set earlier is moved into the new one and not
    // lost. The right-hand side is evaluated before the assignment, which means the old handler is
    // already inside the lambda when the member is overwritten. Code that assigns OnDestroy after
    // the bind must chain in the same way, or the global is never cleared. Global itself is not
    // captured: the lambda names the variable and therefore reads its value at the time of
    // destruction, not at the time of binding.
    form->OnDestroy = [previous = std::move(form->OnDestroy), typed](TObject* sender) {
        // The earlier handler runs first, so it still finds the global pointing at this form, as
        // it would have without the hook. It may be empty when nothing was set before the bind,
        // and calling it unchecked would then fail.
        if (previous) previous(sender);
        // Only the addresses are compared and nothing is read through typed, which matters because
        // the derived part of the form is gone by now. The comparison guards a global that was
        // reassigned in the meantime: if it names another form, that form keeps it. In the plain
        // case FormNavi equals typed, becomes null, and is free for the next TFormNavi that is
        // bound.
        if (Global == typed) Global = nullptr;
    };
}

// The paper colour the dialog shows live redraws the document window in front.
TForm* MakeBgColorForm(TComponent* owner) {
    // This row needs a step between construction and hand-over, so it has a named function where a
    // row with a bare constructor call has a lambda. Both fit the same factory slot: they take the
    // owner and return a TForm pointer.
    auto* form = new TFormBgColor(owner);
    // Set before the form is returned, and so before MakeWindow binds FormBgColor: whoever reaches
    // the dialog through the global finds the handler in place. A TFormBgColor constructed
    // directly, without this function, does not get it from here.
    form->OnPaperChange = RedrawActivePaper;
    // The concrete class is dropped from the pointer type here; the row's bind function recovers
    // it with its dynamic cast.
    return form;
}
}  // namespace

// The main window is built by start-up itself; the others join their rows as they are written. A row says
// what its window provides even before the window is built, so that the commands needing it are known.
const WindowRow kWindowRows[kWindowCount] = {
    {u"TMainForm", u"MainForm", nullptr},
    {u"TFormProgress", u"FormProgress", [](TComponent* owner) -> TForm* { return new TFormProgress(owner); }, 0, &WindowTableBind<FormProgress>},
    {u"TFormResource", u"FormResource", [](TComponent* owner) -> TForm* { return new TFormResource(owner); }, 0, &WindowTableBind<FormResource>},
    {u"TAboutBox", u"AboutBox", [](TComponent* owner) -> TForm* { return new TAboutBox(owner); }, 0, &WindowTableBind<AboutBox>},
    {u"TAboutBox2", u"AboutBox2", [](TComponent* owner) -> TForm* { return new TAboutBox2(owner); }, 0, &WindowTableBind<AboutBox2>},
    {u"TFormNavi", u"FormNavi", [](TComponent* owner) -> TForm* { return new TFormNavi(owner); }, kToolWindow, &WindowTableBind<FormNavi>},
    {u"TFormLayer", u"FormLayer", [](TComponent* owner) -> TForm* { return new TFormLayer(owner); }, kToolWindow | kProvidesLayer, &WindowTableBind<FormLayer>},
    {u"TFormObject", u"FormObject", [](TComponent* owner) -> TForm* { return new TFormObject(owner); }, kToolWindow | kProvidesObject, &WindowTableBind<FormObject>},
    {u"TFormColor", u"FormColor", [](TComponent* owner) -> TForm* { return new TFormColor(owner); }, kToolWindow | kProvidesColor, &WindowTableBind<FormColor>},
    {u"TFormPalette", u"FormPalette", [](TComponent* owner) -> TForm* { return new TFormPalette(owner); }, kToolWindow | kProvidesPalette, &WindowTableBind<FormPalette>},
    {u"TFormToolbar", u"FormToolbar", [](TComponent* owner) -> TForm* { return new TFormToolbar(owner); }, kToolWindow | kProvidesToolbar, &WindowTableBind<FormToolbar>},
    {u"TFormAlign", u"FormAlign", [](TComponent* owner) -> TForm* { return new TFormAlign(owner); }, kToolWindow, &WindowTableBind<FormAlign>},
    {u"TFormControl", u"FormControl", [](TComponent* owner) -> TForm* { return new TFormControl(owner); }, kToolWindow, &WindowTableBind<FormControl>},
    {u"TFormBrush", u"FormBrush", [](TComponent* owner) -> TForm* { return new TFormBrush(owner); }, kToolWindow | kProvidesBrush, &WindowTableBind<FormBrush>},
    {u"TFormBrushControl", u"FormBrushControl", [](TComponent* owner) -> TForm* { return new TFormBrushControl(owner); }, kToolWindow, &WindowTableBind<FormBrushControl>},
    {u"TFormObjectProperty", u"FormObjectProperty", nullptr},
    {u"TFormLayerProperty", u"FormLayerProperty", [](TComponent* owner) -> TForm* { return new TFormLayerProperty(owner); }, 0, &WindowTableBind<FormLayerProperty>},
    {u"TFormGridSet", u"FormGridSet", [](TComponent* owner) -> TForm* { return new TFormGridSet(owner); }, kProvidesGrid, &WindowTableBind<FormGridSet>},
    {u"TFormBrushDesign", u"FormBrushDesign", [](TComponent* owner) -> TForm* { return new TFormBrushDesign(owner); }, 0, &WindowTableBind<FormBrushDesign>},
    {u"TFormExport", u"FormExport", [](TComponent* owner) -> TForm* { return new TFormExport(owner); }, 0, &WindowTableBind<FormExport>},
    {u"TFormObjectText", u"FormObjectText", [](TComponent* owner) -> TForm* { return new TFormObjectText(owner); }, kProvidesSettings, &WindowTableBind<FormObjectText>},
    {u"TFormObjectImg", u"FormObjectImg", [](TComponent* owner) -> TForm* { return new TFormObjectImg(owner); }, 0, &WindowTableBind<FormObjectImg>},
    {u"TFormNew", u"FormNew", [](TComponent* owner) -> TForm* { return new TFormNew(owner); }, kProvidesSettings, &WindowTableBind<FormNew>},
    {u"TFormRasterizeOption", u"FormRasterizeOption", [](TComponent* owner) -> TForm* { return new TFormRasterizeOption(owner); }, kProvidesRasterize, &WindowTableBind<FormRasterizeOption>},
    {u"TFormPrintOut", u"FormPrintOut", [](TComponent* owner) -> TForm* { return new TFormPrintOut(owner); }, 0, &WindowTableBind<FormPrintOut>},
    {u"TFormSelectMode", u"FormSelectMode", [](TComponent* owner) -> TForm* { return new TFormSelectMode(owner); }, kProvidesSelectMode, &WindowTableBind<FormSelectMode>},
    {u"TFormDither", u"FormDither", [](TComponent* owner) -> TForm* { return new TFormDither(owner); }, kProvidesDither, &WindowTableBind<FormDither>},
    {u"TFormSelectExtend", u"FormSelectExtend", [](TComponent* owner) -> TForm* { return new TFormSelectExtend(owner); }, kProvidesSelectExtend, &WindowTableBind<FormSelectExtend>},
    {u"TFormRot", u"FormRot", [](TComponent* owner) -> TForm* { return new TFormRot(owner); }, kProvidesRotate, &WindowTableBind<FormRot>},
    {u"TFormPaletteProp", u"FormPaletteProp", [](TComponent* owner) -> TForm* { return new TFormPaletteProp(owner); }, 0, &WindowTableBind<FormPaletteProp>},
    {u"TFormTextureProperty", u"FormTextureProperty", [](TComponent* owner) -> TForm* { return new TFormTextureProperty(owner); }, 0, &WindowTableBind<FormTextureProperty>},
    {u"TFormLayerHalftone", u"FormLayerHalftone", [](TComponent* owner) -> TForm* { return new TFormLayerHalftone(owner); }, 0, &WindowTableBind<FormLayerHalftone>},
    {u"TFormPSDOption", u"FormPSDOption", [](TComponent* owner) -> TForm* { return new TFormPSDOption(owner); }, kProvidesSettings, &WindowTableBind<FormPSDOption>},
    {u"TFormMove", u"FormMove", [](TComponent* owner) -> TForm* { return new TFormMove(owner); }, 0, &WindowTableBind<FormMove>},
    {u"TFormZoom", u"FormZoom", [](TComponent* owner) -> TForm* { return new TFormZoom(owner); }, 0, &WindowTableBind<FormZoom>},
    {u"TFormObjectAdd", u"FormObjectAdd", [](TComponent* owner) -> TForm* { return new TFormObjectAdd(owner); }, 0, &WindowTableBind<FormObjectAdd>},
    {u"TFormObjectAddPolygon", u"FormObjectAddPolygon", [](TComponent* owner) -> TForm* { return new TFormObjectAddPolygon(owner); }, 0, &WindowTableBind<FormObjectAddPolygon>},
    {u"TFormObjectComic", u"FormObjectComic", [](TComponent* owner) -> TForm* { return new TFormObjectComic(owner); }, 0, &WindowTableBind<FormObjectComic>},
    {u"TFormSelectBorder", u"FormSelectBorder", [](TComponent* owner) -> TForm* { return new TFormSelectBorder(owner); }, kProvidesSelectBorder, &WindowTableBind<FormSelectBorder>},
    {u"TFormObject3D", u"FormObject3D", nullptr},
    {u"TFormObject3DProperty", u"FormObject3DProperty", [](TComponent* owner) -> TForm* { return new TFormObject3DProperty(owner); }, 0, &WindowTableBind<FormObject3DProperty>},
    {u"TFormEnv", u"FormEnv", [](TComponent* owner) -> TForm* { return new TFormEnv(owner); }, 0, &WindowTableBind<FormEnv>},
    {u"TFormTextureName", u"FormTextureName", [](TComponent* owner) -> TForm* { return new TFormTextureName(owner); }, 0, &WindowTableBind<FormTextureName>},
    {u"TFormTab", u"FormTab", [](TComponent* owner) -> TForm* { return new TFormTab(owner); }, kProvidesTab, &WindowTableBind<FormTab>},
    {u"TFormFilterHSV", u"FormFilterHSV", [](TComponent* owner) -> TForm* { return new TFormFilterHSV(owner); }, kProvidesFilter, &WindowTableBind<FormFilterHSV>},
    {u"TFormFilterLevel", u"FormFilterLevel", [](TComponent* owner) -> TForm* { return new TFormFilterLevel(owner); }, kProvidesFilter, &WindowTableBind<FormFilterLevel>},
    {u"TFormFilterGauss", u"FormFilterGauss", [](TComponent* owner) -> TForm* { return new TFormFilterGauss(owner); }, kProvidesFilter, &WindowTableBind<FormFilterGauss>},
    {u"TFormFilterMosaic", u"FormFilterMosaic", [](TComponent* owner) -> TForm* { return new TFormFilterMosaic(owner); }, kProvidesFilter, &WindowTableBind<FormFilterMosaic>},
    {u"TFormFilterPoster", u"FormFilterPoster", [](TComponent* owner) -> TForm* { return new TFormFilterPoster(owner); }, kProvidesFilter, &WindowTableBind<FormFilterPoster>},
    {u"TFormFilterBalance", u"FormFilterBalance", [](TComponent* owner) -> TForm* { return new TFormFilterBalance(owner); }, kProvidesFilter, &WindowTableBind<FormFilterBalance>},
    {u"TFormFilterChannel", u"FormFilterChannel", [](TComponent* owner) -> TForm* { return new TFormFilterChannel(owner); }, kProvidesFilter, &WindowTableBind<FormFilterChannel>},
    {u"TFormFilterTonecurve", u"FormFilterTonecurve", [](TComponent* owner) -> TForm* { return new TFormFilterTonecurve(owner); }, kProvidesFilter, &WindowTableBind<FormFilterTonecurve>},
    {u"TFormFilterMotion", u"FormFilterMotion", [](TComponent* owner) -> TForm* { return new TFormFilterMotion(owner); }, kProvidesFilter, &WindowTableBind<FormFilterMotion>},
    {u"TFormFilterRadial", u"FormFilterRadial", [](TComponent* owner) -> TForm* { return new TFormFilterRadial(owner); }, kProvidesFilter, &WindowTableBind<FormFilterRadial>},
    {u"TFormFilterNoise", u"FormFilterNoise", [](TComponent* owner) -> TForm* { return new TFormFilterNoise(owner); }, kProvidesFilter, &WindowTableBind<FormFilterNoise>},
    {u"TFormFilterConcent", u"FormFilterConcent", [](TComponent* owner) -> TForm* { return new TFormFilterConcent(owner); }, kProvidesFilter, &WindowTableBind<FormFilterConcent>},
    {u"TFormFilterRyusen", u"FormFilterRyusen", [](TComponent* owner) -> TForm* { return new TFormFilterRyusen(owner); }, kProvidesFilter, &WindowTableBind<FormFilterRyusen>},
    {u"TFormFilterUni", u"FormFilterUni", [](TComponent* owner) -> TForm* { return new TFormFilterUni(owner); }, kProvidesFilter, &WindowTableBind<FormFilterUni>},
    {u"TFormFilterARGB", u"FormFilterARGB", [](TComponent* owner) -> TForm* { return new TFormFilterARGB(owner); }, kProvidesFilter, &WindowTableBind<FormFilterARGB>},
    {u"TFormKomaDiv", u"FormKomaDiv", [](TComponent* owner) -> TForm* { return new TFormKomaDiv(owner); }, 0, &WindowTableBind<FormKomaDiv>},
    {u"TFormCustomLayer", u"FormCustomLayer", [](TComponent* owner) -> TForm* { return new TFormCustomLayer(owner); }, 0, &WindowTableBind<FormCustomLayer>},
    {u"TFormHomo", u"FormHomo", [](TComponent* owner) -> TForm* { return new TFormHomo(owner); }, 0, &WindowTableBind<FormHomo>},
    {u"TFormCanvasReso", u"FormCanvasReso", [](TComponent* owner) -> TForm* { return new TFormCanvasReso(owner); }, kProvidesCanvasReso, &WindowTableBind<FormCanvasReso>},
    {u"TFormCanvasSize", u"FormCanvasSize", [](TComponent* owner) -> TForm* { return new TFormCanvasSize(owner); }, kProvidesCanvasSize, &WindowTableBind<FormCanvasSize>},
    {u"TFormMoveItem", u"FormMoveItem", [](TComponent* owner) -> TForm* { return new TFormMoveItem(owner); }, 0, &WindowTableBind<FormMoveItem>},
    {u"TFormNewProject", u"FormNewProject", [](TComponent* owner) -> TForm* { return new TFormNewProject(owner); }, 0, &WindowTableBind<FormNewProject>},
    {u"TFormProject", u"FormProject", [](TComponent* owner) -> TForm* { return new TFormProject(owner); }, kProvidesRefresh | kProvidesSettings | kProvidesPlace | kProvidesProject, &WindowTableBind<FormProject>},
    {u"TFormPageAdd", u"FormPageAdd", [](TComponent* owner) -> TForm* { return new TFormPageAdd(owner); }, 0, &WindowTableBind<FormPageAdd>},
    {u"TFormProjectWeb", u"FormProjectWeb", [](TComponent* owner) -> TForm* { return new TFormProjectWeb(owner); }, kProvidesSettings, &WindowTableBind<FormProjectWeb>},
    {u"TFormProjectDelete", u"FormProjectDelete", [](TComponent* owner) -> TForm* { return new TFormProjectDelete(owner); }, 0, &WindowTableBind<FormProjectDelete>},
    {u"TFormProjectInsert", u"FormProjectInsert", [](TComponent* owner) -> TForm* { return new TFormProjectInsert(owner); }, 0, &WindowTableBind<FormProjectInsert>},
    {u"TFormProjectExport", u"FormProjectExport", [](TComponent* owner) -> TForm* { return new TFormProjectExport(owner); }, 0, &WindowTableBind<FormProjectExport>},
    {u"TFormNombreAdjust", u"FormNombreAdjust", [](TComponent* owner) -> TForm* { return new TFormNombreAdjust(owner); }, 0, &WindowTableBind<FormNombreAdjust>},
    {u"TFormDevBench", u"FormDevBench", [](TComponent* owner) -> TForm* { return new TFormDevBench(owner); }, 0, &WindowTableBind<FormDevBench>},
    {u"TFormDevTest", u"FormDevTest", [](TComponent* owner) -> TForm* { return new TFormDevTest(owner); }, 0, &WindowTableBind<FormDevTest>},
    {u"TFormBgColor", u"FormBgColor", MakeBgColorForm, kProvidesBgColor, &WindowTableBind<FormBgColor>},
    {u"TFormUndo", u"FormUndo", [](TComponent* owner) -> TForm* { return new TFormUndo(owner); }, kToolWindow, &WindowTableBind<FormUndo>},
    {u"TFormShortcut", u"FormShortcut", [](TComponent* owner) -> TForm* { return new TFormShortcut(owner); }, kProvidesShortcut},
    {u"TFormShortcutInput", u"FormShortcutInput", [](TComponent* owner) -> TForm* { return new TFormShortcutInput(owner); }},
    {u"TFormName", u"FormName", [](TComponent* owner) -> TForm* { return new TFormName(owner); }, kProvidesName, &WindowTableBind<FormName>},
    {u"TFormBrushSizeList", u"FormBrushSizeList", [](TComponent* owner) -> TForm* { return new TFormBrushSizeList(owner); }, 0, &WindowTableBind<FormBrushSizeList>},
    {u"TFormBrushSize", u"FormBrushSize", [](TComponent* owner) -> TForm* { return new TFormBrushSize(owner); }, 0, &WindowTableBind<FormBrushSize>},
    {u"TFormDebugLog", u"FormDebugLog", [](TComponent* owner) -> TForm* { return new TFormDebugLog(owner); }, 0, &WindowTableBind<FormDebugLog>},
    {u"TFormLast", u"FormLast", MakeFormLast, 0, &WindowTableBind<FormLast>},
};

// Makes the window of one row and binds its global in the same call. Start-up ignores the result
// and relies on the owner and the global, so a null return is a normal outcome and not an error.
// Calling it twice for one row makes two forms, of which only the first is bound while it lives.
TForm* MakeWindow(const WindowRow& row, TComponent* owner) {
    // A row without a factory makes nothing. TMainForm is such a row: start-up creates that window
    // before it walks the table, and this test keeps the walk from building a second one.
    // TFormObjectProperty and TFormObject3D are passed over in the same way, so their table
    // entries make no form.
    if (!row.make) return nullptr;
    // The constructor runs before the bind, so it cannot count on this window's own global being
    // set. In start-up's walk the globals of later rows are not bound yet either: while TFormNavi
    // is constructed, FormProgress from a row above has had its turn, but FormLayer from the row
    // below has not. Moving a row therefore changes what its constructor can find.
    TForm* form = row.make(owner);
    // Some rows have a factory but name no bind function, such as TFormShortcut and
    // TFormShortcutInput. Their forms are made and returned, and no global is set from here.
    if (form && row.bind) row.bind(form);
    // The form is returned whether or not the bind took effect. A caller that needs this very form
    // should keep the returned pointer, since the global may still name an earlier one.
    return form;
}

// Binds a form that was made without MakeWindow, finding its row by the form's name. The name only
// selects the row; the bind function still checks the class and whether the global is free. A form
// named FormNavi that is not a TFormNavi therefore changes nothing. The caller gets no sign of
// whether a global was set.
void BindWindowGlobal(TForm* form) {
    // Needed before the loop, which calls Name() on the form.
    if (!form) return;
    // A plain search from the top, at most one pass over the table. A name that matches no
    // bindable row falls out of the end and leaves the globals as they were.
    for (const WindowRow& row : kWindowRows) {
        // The form must already carry its name when this is called, or no row matches. Rows
        // without a bind function are skipped before the names are compared, so a form named
        // FormShortcut finds nothing to do. The return ends the search at the first match, so one
        // call runs at most one bind function.
        if (row.bind && row.formName == form->Name()) return row.bind(form);
    }
}

}  // namespace vuvo
