#include "ui/main/window_table.h"

#include <type_traits>
#include <utility>

#include "toolkit/form.h"
#include "ui/devtools/debug_log.h"
#include "ui/devtools/dev_bench_form.h"
#include "ui/devtools/dev_test_form.h"
#include "ui/dialogs/bg_color_form.h"
#include "ui/dialogs/canvas_dialogs.h"
#include "ui/dialogs/environment_form.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/grid_form.h"
#include "ui/dialogs/koma_div_form.h"
#include "ui/dialogs/new_form.h"
#include "ui/dialogs/rot_form.h"
#include "ui/dialogs/select_dialogs.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/main/about_box.h"
#include "ui/main/form_last.h"
#include "ui/main/form_resource.h"
#include "ui/main/print/print_form.h"
#include "ui/main/progress_form.h"
#include "ui/shortcuts/shortcut_form.h"
#include "ui/shortcuts/shortcut_input_form.h"
#include "ui/toolwindows/color_form.h"
#include "ui/toolwindows/navi_form.h"
#include "ui/toolwindows/palette_form.h"
#include "ui/toolwindows/snap_form.h"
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
    const Typed typed = dynamic_cast<Typed>(form);
    if (!typed || Global) return;
    Global = typed;
    form->OnDestroy = [previous = std::move(form->OnDestroy), typed](TObject* sender) {
        if (previous) previous(sender);
        if (Global == typed) Global = nullptr;
    };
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
    {u"TFormLayer", u"FormLayer", nullptr, kToolWindow | kProvidesLayer},
    {u"TFormObject", u"FormObject", nullptr, kToolWindow | kProvidesObject},
    {u"TFormColor", u"FormColor", [](TComponent* owner) -> TForm* { return new TFormColor(owner); }, kToolWindow | kProvidesColor, &WindowTableBind<FormColor>},
    {u"TFormPalette", u"FormPalette", [](TComponent* owner) -> TForm* { return new TFormPalette(owner); }, kToolWindow | kProvidesPalette, &WindowTableBind<FormPalette>},
    {u"TFormToolbar", u"FormToolbar", nullptr, kToolWindow | kProvidesToolbar},
    {u"TFormAlign", u"FormAlign", [](TComponent* owner) -> TForm* { return new TFormAlign(owner); }, kToolWindow, &WindowTableBind<FormAlign>},
    {u"TFormControl", u"FormControl", nullptr, kToolWindow},
    {u"TFormBrush", u"FormBrush", nullptr, kToolWindow | kProvidesBrush},
    {u"TFormBrushControl", u"FormBrushControl", nullptr, kToolWindow},
    {u"TFormObjectProperty", u"FormObjectProperty", nullptr},
    {u"TFormLayerProperty", u"FormLayerProperty", nullptr},
    {u"TFormGridSet", u"FormGridSet", nullptr, kProvidesGrid, &WindowTableBind<FormGridSet>},
    {u"TFormBrushDesign", u"FormBrushDesign", nullptr},
    {u"TFormExport", u"FormExport", [](TComponent* owner) -> TForm* { return new TFormExport(owner); }, 0, &WindowTableBind<FormExport>},
    {u"TFormObjectText", u"FormObjectText", nullptr, kProvidesSettings},
    {u"TFormObjectImg", u"FormObjectImg", nullptr},
    {u"TFormNew", u"FormNew", [](TComponent* owner) -> TForm* { return new TFormNew(owner); }, kProvidesSettings, &WindowTableBind<FormNew>},
    {u"TFormRasterizeOption", u"FormRasterizeOption", [](TComponent* owner) -> TForm* { return new TFormRasterizeOption(owner); }, kProvidesRasterize, &WindowTableBind<FormRasterizeOption>},
    {u"TFormPrintOut", u"FormPrintOut", [](TComponent* owner) -> TForm* { return new TFormPrintOut(owner); }, 0, &WindowTableBind<FormPrintOut>},
    {u"TFormSelectMode", u"FormSelectMode", nullptr, kProvidesSelectMode, &WindowTableBind<FormSelectMode>},
    {u"TFormDither", u"FormDither", [](TComponent* owner) -> TForm* { return new TFormDither(owner); }, kProvidesDither, &WindowTableBind<FormDither>},
    {u"TFormSelectExtend", u"FormSelectExtend", nullptr, kProvidesSelectExtend, &WindowTableBind<FormSelectExtend>},
    {u"TFormRot", u"FormRot", nullptr, kProvidesRotate, &WindowTableBind<FormRot>},
    {u"TFormPaletteProp", u"FormPaletteProp", [](TComponent* owner) -> TForm* { return new TFormPaletteProp(owner); }, 0, &WindowTableBind<FormPaletteProp>},
    {u"TFormTextureProperty", u"FormTextureProperty", nullptr},
    {u"TFormLayerHalftone", u"FormLayerHalftone", nullptr},
    {u"TFormPSDOption", u"FormPSDOption", [](TComponent* owner) -> TForm* { return new TFormPSDOption(owner); }, kProvidesSettings, &WindowTableBind<FormPSDOption>},
    {u"TFormMove", u"FormMove", nullptr, 0, &WindowTableBind<FormMove>},
    {u"TFormZoom", u"FormZoom", nullptr, 0, &WindowTableBind<FormZoom>},
    {u"TFormObjectAdd", u"FormObjectAdd", nullptr},
    {u"TFormObjectAddPolygon", u"FormObjectAddPolygon", nullptr},
    {u"TFormObjectComic", u"FormObjectComic", nullptr},
    {u"TFormSelectBorder", u"FormSelectBorder", nullptr, kProvidesSelectBorder, &WindowTableBind<FormSelectBorder>},
    {u"TFormObject3D", u"FormObject3D", nullptr},
    {u"TFormObject3DProperty", u"FormObject3DProperty", nullptr},
    {u"TFormEnv", u"FormEnv", [](TComponent* owner) -> TForm* { return new TFormEnv(owner); }, 0, &WindowTableBind<FormEnv>},
    {u"TFormTextureName", u"FormTextureName", nullptr},
    {u"TFormTab", u"FormTab", nullptr, kProvidesTab, &WindowTableBind<FormTab>},
    {u"TFormFilterHSV", u"FormFilterHSV", nullptr, kProvidesFilter},
    {u"TFormFilterLevel", u"FormFilterLevel", nullptr, kProvidesFilter},
    {u"TFormFilterGauss", u"FormFilterGauss", nullptr, kProvidesFilter},
    {u"TFormFilterMosaic", u"FormFilterMosaic", nullptr, kProvidesFilter},
    {u"TFormFilterPoster", u"FormFilterPoster", nullptr, kProvidesFilter},
    {u"TFormFilterBalance", u"FormFilterBalance", nullptr, kProvidesFilter},
    {u"TFormFilterChannel", u"FormFilterChannel", nullptr, kProvidesFilter},
    {u"TFormFilterTonecurve", u"FormFilterTonecurve", nullptr, kProvidesFilter},
    {u"TFormFilterMotion", u"FormFilterMotion", nullptr, kProvidesFilter},
    {u"TFormFilterRadial", u"FormFilterRadial", nullptr, kProvidesFilter},
    {u"TFormFilterNoise", u"FormFilterNoise", nullptr, kProvidesFilter},
    {u"TFormFilterConcent", u"FormFilterConcent", nullptr, kProvidesFilter},
    {u"TFormFilterRyusen", u"FormFilterRyusen", nullptr, kProvidesFilter},
    {u"TFormFilterUni", u"FormFilterUni", nullptr, kProvidesFilter},
    {u"TFormFilterARGB", u"FormFilterARGB", nullptr, kProvidesFilter},
    {u"TFormKomaDiv", u"FormKomaDiv", nullptr, 0, &WindowTableBind<FormKomaDiv>},
    {u"TFormCustomLayer", u"FormCustomLayer", nullptr},
    {u"TFormHomo", u"FormHomo", nullptr, 0, &WindowTableBind<FormHomo>},
    {u"TFormCanvasReso", u"FormCanvasReso", nullptr, kProvidesCanvasReso, &WindowTableBind<FormCanvasReso>},
    {u"TFormCanvasSize", u"FormCanvasSize", nullptr, kProvidesCanvasSize, &WindowTableBind<FormCanvasSize>},
    {u"TFormMoveItem", u"FormMoveItem", nullptr, 0, &WindowTableBind<FormMoveItem>},
    {u"TFormNewProject", u"FormNewProject", nullptr},
    {u"TFormProject", u"FormProject", nullptr, kProvidesRefresh | kProvidesSettings | kProvidesPlace | kProvidesProject},
    {u"TFormPageAdd", u"FormPageAdd", nullptr},
    {u"TFormProjectWeb", u"FormProjectWeb", nullptr, kProvidesSettings},
    {u"TFormProjectDelete", u"FormProjectDelete", nullptr},
    {u"TFormProjectInsert", u"FormProjectInsert", nullptr},
    {u"TFormProjectExport", u"FormProjectExport", nullptr},
    {u"TFormNombreAdjust", u"FormNombreAdjust", nullptr},
    {u"TFormDevBench", u"FormDevBench", [](TComponent* owner) -> TForm* { return new TFormDevBench(owner); }, 0, &WindowTableBind<FormDevBench>},
    {u"TFormDevTest", u"FormDevTest", [](TComponent* owner) -> TForm* { return new TFormDevTest(owner); }, 0, &WindowTableBind<FormDevTest>},
    {u"TFormBgColor", u"FormBgColor", nullptr, kProvidesBgColor, &WindowTableBind<FormBgColor>},
    {u"TFormUndo", u"FormUndo", [](TComponent* owner) -> TForm* { return new TFormUndo(owner); }, kToolWindow, &WindowTableBind<FormUndo>},
    {u"TFormShortcut", u"FormShortcut", [](TComponent* owner) -> TForm* { return new TFormShortcut(owner); }, kProvidesShortcut},
    {u"TFormShortcutInput", u"FormShortcutInput", [](TComponent* owner) -> TForm* { return new TFormShortcutInput(owner); }},
    {u"TFormName", u"FormName", nullptr, kProvidesName, &WindowTableBind<FormName>},
    {u"TFormBrushSizeList", u"FormBrushSizeList", nullptr},
    {u"TFormBrushSize", u"FormBrushSize", nullptr},
    {u"TFormDebugLog", u"FormDebugLog", [](TComponent* owner) -> TForm* { return new TFormDebugLog(owner); }, 0, &WindowTableBind<FormDebugLog>},
    {u"TFormLast", u"FormLast", MakeFormLast, 0, &WindowTableBind<FormLast>},
};

TForm* MakeWindow(const WindowRow& row, TComponent* owner) {
    if (!row.make) return nullptr;
    TForm* form = row.make(owner);
    if (form && row.bind) row.bind(form);
    return form;
}

void BindWindowGlobal(TForm* form) {
    if (!form) return;
    for (const WindowRow& row : kWindowRows) {
        if (row.bind && row.formName == form->Name()) return row.bind(form);
    }
}

}  // namespace vuvo
