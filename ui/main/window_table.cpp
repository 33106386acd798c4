#include "ui/main/window_table.h"

#include "ui/devtools/debug_log.h"
#include "ui/dialogs/environment_form.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/new_form.h"
#include "ui/main/about_box.h"
#include "ui/main/form_last.h"
#include "ui/main/form_resource.h"
#include "ui/main/print/print_form.h"
#include "ui/main/progress_form.h"
#include "ui/shortcuts/shortcut_form.h"
#include "ui/shortcuts/shortcut_input_form.h"

namespace vuvo {

namespace {
// Every tool window is refreshed, keeps its own settings section and has a default place.
constexpr uint32_t kToolWindow = kProvidesRefresh | kProvidesSettings | kProvidesPlace;
}  // namespace

// The main window is built by start-up itself; the others join their rows as they are written. A row says
// what its window provides even before the window is built, so that the commands needing it are known.
const WindowRow kWindowRows[kWindowCount] = {
    {u"TMainForm", u"MainForm", nullptr},
    {u"TFormProgress", u"FormProgress", [](TComponent* owner) -> TForm* { return new TFormProgress(owner); }},
    {u"TFormResource", u"FormResource", [](TComponent* owner) -> TForm* { return new TFormResource(owner); }},
    {u"TAboutBox", u"AboutBox", [](TComponent* owner) -> TForm* { return new TAboutBox(owner); }},
    {u"TAboutBox2", u"AboutBox2", [](TComponent* owner) -> TForm* { return new TAboutBox2(owner); }},
    {u"TFormNavi", u"FormNavi", nullptr, kToolWindow},
    {u"TFormLayer", u"FormLayer", nullptr, kToolWindow | kProvidesLayer},
    {u"TFormObject", u"FormObject", nullptr, kToolWindow | kProvidesObject},
    {u"TFormColor", u"FormColor", nullptr, kToolWindow | kProvidesColor},
    {u"TFormPalette", u"FormPalette", nullptr, kToolWindow | kProvidesPalette},
    {u"TFormToolbar", u"FormToolbar", nullptr, kToolWindow | kProvidesToolbar},
    {u"TFormAlign", u"FormAlign", nullptr, kToolWindow},
    {u"TFormControl", u"FormControl", nullptr, kToolWindow},
    {u"TFormBrush", u"FormBrush", nullptr, kToolWindow | kProvidesBrush},
    {u"TFormBrushControl", u"FormBrushControl", nullptr, kToolWindow},
    {u"TFormObjectProperty", u"FormObjectProperty", nullptr},
    {u"TFormLayerProperty", u"FormLayerProperty", nullptr},
    {u"TFormGridSet", u"FormGridSet", nullptr, kProvidesGrid},
    {u"TFormBrushDesign", u"FormBrushDesign", nullptr},
    {u"TFormExport", u"FormExport", [](TComponent* owner) -> TForm* { return new TFormExport(owner); }},
    {u"TFormObjectText", u"FormObjectText", nullptr, kProvidesSettings},
    {u"TFormObjectImg", u"FormObjectImg", nullptr},
    {u"TFormNew", u"FormNew", [](TComponent* owner) -> TForm* { return new TFormNew(owner); }, kProvidesSettings},
    {u"TFormRasterizeOption", u"FormRasterizeOption", [](TComponent* owner) -> TForm* { return new TFormRasterizeOption(owner); }, kProvidesRasterize},
    {u"TFormPrintOut", u"FormPrintOut", [](TComponent* owner) -> TForm* { return new TFormPrintOut(owner); }},
    {u"TFormSelectMode", u"FormSelectMode", nullptr, kProvidesSelectMode},
    {u"TFormDither", u"FormDither", [](TComponent* owner) -> TForm* { return new TFormDither(owner); }, kProvidesDither},
    {u"TFormSelectExtend", u"FormSelectExtend", nullptr, kProvidesSelectExtend},
    {u"TFormRot", u"FormRot", nullptr, kProvidesRotate},
    {u"TFormPaletteProp", u"FormPaletteProp", nullptr},
    {u"TFormTextureProperty", u"FormTextureProperty", nullptr},
    {u"TFormLayerHalftone", u"FormLayerHalftone", nullptr},
    {u"TFormPSDOption", u"FormPSDOption", [](TComponent* owner) -> TForm* { return new TFormPSDOption(owner); }, kProvidesSettings},
    {u"TFormMove", u"FormMove", nullptr},
    {u"TFormZoom", u"FormZoom", nullptr},
    {u"TFormObjectAdd", u"FormObjectAdd", nullptr},
    {u"TFormObjectAddPolygon", u"FormObjectAddPolygon", nullptr},
    {u"TFormObjectComic", u"FormObjectComic", nullptr},
    {u"TFormSelectBorder", u"FormSelectBorder", nullptr, kProvidesSelectBorder},
    {u"TFormObject3D", u"FormObject3D", nullptr},
    {u"TFormObject3DProperty", u"FormObject3DProperty", nullptr},
    {u"TFormEnv", u"FormEnv", [](TComponent* owner) -> TForm* { return new TFormEnv(owner); }},
    {u"TFormTextureName", u"FormTextureName", nullptr},
    {u"TFormTab", u"FormTab", nullptr, kProvidesTab},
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
    {u"TFormKomaDiv", u"FormKomaDiv", nullptr},
    {u"TFormCustomLayer", u"FormCustomLayer", nullptr},
    {u"TFormHomo", u"FormHomo", nullptr},
    {u"TFormCanvasReso", u"FormCanvasReso", nullptr, kProvidesCanvasReso},
    {u"TFormCanvasSize", u"FormCanvasSize", nullptr, kProvidesCanvasSize},
    {u"TFormMoveItem", u"FormMoveItem", nullptr},
    {u"TFormNewProject", u"FormNewProject", nullptr},
    {u"TFormProject", u"FormProject", nullptr, kProvidesRefresh | kProvidesSettings | kProvidesPlace | kProvidesProject},
    {u"TFormPageAdd", u"FormPageAdd", nullptr},
    {u"TFormProjectWeb", u"FormProjectWeb", nullptr, kProvidesSettings},
    {u"TFormProjectDelete", u"FormProjectDelete", nullptr},
    {u"TFormProjectInsert", u"FormProjectInsert", nullptr},
    {u"TFormProjectExport", u"FormProjectExport", nullptr},
    {u"TFormNombreAdjust", u"FormNombreAdjust", nullptr},
    {u"TFormDevBench", u"FormDevBench", nullptr},
    {u"TFormDevTest", u"FormDevTest", nullptr},
    {u"TFormBgColor", u"FormBgColor", nullptr, kProvidesBgColor},
    {u"TFormUndo", u"FormUndo", nullptr, kToolWindow},
    {u"TFormShortcut", u"FormShortcut", [](TComponent* owner) -> TForm* { return new TFormShortcut(owner); }, kProvidesShortcut},
    {u"TFormShortcutInput", u"FormShortcutInput", [](TComponent* owner) -> TForm* { return new TFormShortcutInput(owner); }},
    {u"TFormName", u"FormName", nullptr, kProvidesName},
    {u"TFormBrushSizeList", u"FormBrushSizeList", nullptr},
    {u"TFormBrushSize", u"FormBrushSize", nullptr},
    {u"TFormDebugLog", u"FormDebugLog", [](TComponent* owner) -> TForm* { return new TFormDebugLog(owner); }},
    {u"TFormLast", u"FormLast", MakeFormLast},
};

}  // namespace vuvo
