/*
 * Decides which commands are enabled and which carry a check mark. The answers come from a table
 * of rules that read a facts record and nothing else. Two routes apply them: ApplyCommandStates
 * sets all actions and menu items from one record, and InstallCommandRules gives the actions an
 * update handler that gathers fresh facts for a single action. Both reach actions through
 * RuleApply, which joins three questions: whether the action has something to run, whether the
 * window it needs is there, and whether its own condition holds.
 */
#include "ui/main/commands/command_rules.h"

#include <algorithm>
#include <iterator>

#include "engine/layer/layer_types.h"
#include "engine/selection/select.h"
#include "engine/snap/align.h"
#include "toolkit/action.h"
#include "toolkit/menu.h"
#include "ui/main/main_form.h"

namespace vuvo {

namespace {

using TRuleFacts = TCommandFacts;

// The actions that only label sub-menu parents: enabled without a command of their own.
constexpr std::u16string_view kRuleParents[] = {
    u"ActionFileRecentFile", u"ActionFileRecentFolder", u"ActionFileRasterize",   u"ActionFileTablet",
    u"ActionEditRotate",     u"ActionFilterColor",      u"ActionFilterBlur",      u"ActionFilterPixel",
    u"ActionFilterDraw",     u"ActionViewConst",        u"ActionSnapBrush",       u"ActionSnapShape",
    u"ActionToolBrushGroup", u"ActionToolShapeGroup",   u"ActionToolSelectGroup", u"ActionHelpDev"};

// Parents have no OnExecute, so without this list CommandLanded would disable them and their
// sub-menus could not be reached. A new parent action has to be added to the list.
bool RuleParent(std::u16string_view name) {
    return std::find(std::begin(kRuleParents), std::end(kRuleParents), name) != std::end(kRuleParents);
}

// ---- The shared conditions ----
// A document to work on: none while a long operation holds the edit lock.
bool RuleDoc(const TRuleFacts& f) { return f.document && !f.editLock; }
// ... and no transform bar open (the Edit, File and Filter menus).
bool RuleEdit(const TRuleFacts& f) { return RuleDoc(f) && !f.transforming; }
// The edit rules use this to count objects instead of looking at the selection. With no active
// layer the type is -1, so the answer is false.
bool RuleVector(const TRuleFacts& f) { return f.layerType == kLayerVector; }
// These layers take no cut and no pattern fill. A missing layer is not caught here, so a rule that
// needs a layer has to test for one itself.
bool RuleTextOrFolder(const TRuleFacts& f) { return f.layerType == kLayerText || f.layerType == kLayerFolder; }
// The Select menu works on the selection unless a floating part is being transformed.
bool RuleSel(const TRuleFacts& f) { return RuleDoc(f) && !f.floatingTransform; }
// The base of the filter conditions: a free document, no open transform bar and an unlocked active
// layer. The layer kind is left to the conditions built on it, which keep the lock test by going
// through here.
bool RuleFilterLayer(const TRuleFacts& f) { return RuleEdit(f) && f.layer && !f.layerLocked; }
// The widest group of filters uses this, among them the level, blur and cloud filters. Vector,
// text, folder and 1-bit layers fail it.
bool RuleFilter32Or8(const TRuleFacts& f) {
    return RuleFilterLayer(f) && (f.layerType == kLayer32 || f.layerType == kLayer8);
}
// For filters that work on colour channels, such as HSV, balance and the two monochrome ones. An
// 8-bit layer fails here although it passes the condition above.
bool RuleFilter32(const TRuleFacts& f) { return RuleFilterLayer(f) && f.layerType == kLayer32; }
// Adds 1-bit layers for the noise filter and the line drawing ones. The second half repeats the
// shared test, so a locked 1-bit layer is still refused.
bool RuleFilter32Or8Or1(const TRuleFacts& f) {
    return RuleFilter32Or8(f) || (RuleFilterLayer(f) && f.layerType == kLayer1);
}
// The pen selection setting counts as a brush here, so the brush rulers stay available while it is
// on.
bool RuleBrushSnapTool(const TRuleFacts& f) { return f.tool.IsBrush() || f.selectPen; }
// The same setting excludes the shape snap, so the two conditions do not both hold through it.
// With a tool that is neither brush, selection nor fill and the setting off, both are false and
// ActionSnapOff shows no check.
bool RuleShapeSnapTool(const TRuleFacts& f) { return (f.tool.IsSelect() || f.tool.IsFill()) && !f.selectPen; }
// Tells whether the brush snap can be saved under a name. The kinds 0 (off), 2 (XY) and 7 (3D) are
// left out, and a ruler still being edited is refused because its values are not final. With kind
// 4, a free document and no editing the answer is true; the same state with kind 2 gives false.
bool RuleSnapStorable(const TRuleFacts& f) {
    const int b = f.alignBrush;
    return !f.alignEditing && RuleDoc(f) && (b == 1 || b == 3 || b == 4 || b == 5 || b == 6);
}
// Drawing along the ruler narrows the storable case to a curve with more than two points on a
// bitmap layer. Two points give false and three pass. ActionSnapDrawIri adds that the curve is not
// an ellipse, so it can be off while plain drawing is on.
bool RuleSnapDrawable(const TRuleFacts& f) {
    return RuleSnapStorable(f) && f.alignBrush == kAlignBrushCurve && f.alignCurve && f.layerBitmap;
}

// Gives the same result as a row with no condition, but states it in the table for the two colour
// choices.
bool RuleAlways(const TRuleFacts&) { return true; }
// Keeps the ActionHelpDevTest row off even when its window is there.
bool RuleNever(const TRuleFacts&) { return false; }

// Wraps a condition as a function of the facts, which the expression must call f. The lambda
// captures nothing, so the expression can use f and names from namespace scope but no local
// variables. The brackets keep a condition with several operators together as one value.
#define COMMAND_RULE(expr) [](const TRuleFacts& f) -> bool { return (expr); }
// The same for check marks, answering 1 or 0. It cannot ask for the mark to be left alone, so the
// rows for the colour picker and the palette lock write out their own lambda and return kKeepCheck
// when their window is missing.
#define COMMAND_CHECK(expr) [](const TRuleFacts& f) -> int { return (expr) ? 1 : 0; }

// The filters in the retry command's order, 1 .. 19.
constexpr std::u16string_view kRuleRetryKinds[] = {
    u"ActionFilterColorLevel",  u"ActionFilterColorTonecurve", u"ActionFilterColorChannel", u"ActionFilterColorARGB",
    u"ActionFilterColorHSV",    u"ActionFilterColorBalance",   u"ActionFilterColorMonoY",   u"ActionFilterColorMonoRGB",
    u"ActionFilterColorPoster", u"ActionFilterBlurGauss",      u"ActionFilterBlurMotion",   u"ActionFilterBlurRadial",
    u"ActionFilterPixelMosaic", u"ActionFilterPixelNoise",     u"ActionFilterDrawConcent",  u"ActionFilterDrawRyusen",
    u"ActionFilterDrawUni",     u"ActionFilterDrawCloud",      u"ActionFilterDrawSand"};

// Repeating a filter is allowed exactly when that filter's own command is. The lookup by name
// brings in its layer condition and its window need, so neither is written twice. It cannot call
// itself without end, because the retry action is not in the list.
bool RuleRetryEnabled(const TRuleFacts& f) {
    // This guards the array index below. The value 0, which the record starts with, means that no
    // filter has been run yet.
    if (f.lastFilter < 1 || f.lastFilter > 19) return false;
    // The numbers start at 1 and the array at 0. A last filter of 3 reads entry 2, the channel
    // filter, so retry is off on an 8-bit layer; 10 reads entry 9, the Gauss filter, which allows
    // one.
    return CommandEnabled(kRuleRetryKinds[f.lastFilter - 1], f);
}

// A row holds the name, the enabled condition, the check function, the needed window services, the
// needed form and whether the rule reads the clipboard. Fields left out put no demand on the
// command. Names beginning with "Action" belong to actions and the others to menu items, and
// ApplyCommandStates tells them apart by that prefix. Lookup takes the first row of a name, so
// names must be unique. A new action rule that reads clipboardXml or clipboardImage must set the
// last field, or its update handler judges by an old answer.
const CommandRule kCommandRules[] = {
    // ---- File ----
    {u"ActionFileProject", COMMAND_RULE(!f.shownProject), nullptr, kProvidesProject, u"FormProject"},
    {u"ActionFileSave", COMMAND_RULE(RuleEdit(f) && f.savableName)},
    {u"ActionFileSaveAs", COMMAND_RULE(RuleEdit(f))},
    {u"FileSaveAsFolderItem", COMMAND_RULE(RuleEdit(f) && f.recentFolders > 0)},
    {u"ActionFileRasterizeNew", COMMAND_RULE(RuleEdit(f)), nullptr, kProvidesRasterize},
    {u"ActionFileRasterizeClip", COMMAND_RULE(RuleEdit(f)), nullptr, kProvidesRasterize},
    {u"ActionFilePrint", COMMAND_RULE(RuleEdit(f))},
    {u"ActionFileClose", COMMAND_RULE(RuleEdit(f))},
    {u"ActionFileSerial", COMMAND_RULE(RuleEdit(f) && f.animation)},
    {u"ActionFileClipboard", COMMAND_RULE(f.clipboardImage), nullptr, 0, {}, true},
    {u"ActionFileTabletStd", nullptr, COMMAND_CHECK(f.tabletMode == 0)},
    {u"ActionFileTabletPrimary", nullptr, COMMAND_CHECK(f.tabletMode == 1)},
    {u"ActionFileTabletHigh", COMMAND_RULE(f.tabletMode == 0), COMMAND_CHECK(f.tabletMode == 0 && f.tabletHQ)},
    {u"FileRecentFileItem", COMMAND_RULE(f.recentFiles > 0)},
    {u"FileRecentFolderItem", COMMAND_RULE(f.recentFolders > 0)},
    {u"ActionFileShortcut", nullptr, nullptr, kProvidesShortcut},

    // ---- Edit ----
    {u"ActionEditUndo", COMMAND_RULE(RuleEdit(f) && f.canUndo)},
    {u"ActionEditRedo", COMMAND_RULE(RuleEdit(f) && f.canRedo)},
    {u"ActionEditCopy", COMMAND_RULE(RuleEdit(f) && (!RuleVector(f) || f.vectorCount > 0))},
    {u"ActionEditCopyMerged", COMMAND_RULE(RuleEdit(f) && (!RuleVector(f) || f.vectorCount > 0))},
    {u"ActionEditCut", COMMAND_RULE(RuleEdit(f) && !RuleTextOrFolder(f) &&
                                    (RuleVector(f) ? f.vectorCount > 0 : f.selectionContent && !f.layerLocked))},
    {u"ActionEditPaste",
     COMMAND_RULE(RuleEdit(f) &&
                  (RuleVector(f) ? !f.layerLocked && (f.clipboardXml || f.clipboardImage || f.clipboardVector)
                                 : f.clipboardXml || f.clipboardImage)),
     nullptr, 0, {}, true},
    {u"ActionEditFillPat",
     COMMAND_RULE(RuleEdit(f) && !RuleTextOrFolder(f) && !RuleVector(f) && f.brushWindow && f.brushPattern >= 0 &&
                  !f.layerLocked),
     nullptr, kProvidesBrush},
    {u"ActionEditDeleteDraft", COMMAND_RULE(RuleEdit(f) && f.canDraftDelete)},
    {u"ActionEditCrop", COMMAND_RULE(RuleEdit(f) && f.selectionContent)},
    {u"ActionEditFill", COMMAND_RULE(RuleEdit(f) && f.layer && f.layerBitmap && !f.layerLocked)},
    {u"ActionEditClear", COMMAND_RULE(RuleEdit(f) && (!RuleVector(f) || f.vectorCount > 0))},
    {u"ActionEditLayerMerge", COMMAND_RULE(RuleEdit(f) && f.layerCount > 1), nullptr, kProvidesRasterize},
    {u"ActionEditResample", COMMAND_RULE(RuleEdit(f)), nullptr, kProvidesCanvasReso},
    {u"ActionEditResize", COMMAND_RULE(RuleEdit(f)), nullptr, kProvidesCanvasSize},
    {u"EditRotateItem", COMMAND_RULE(RuleEdit(f))},
    {u"ActionEditRotateRight", COMMAND_RULE(RuleEdit(f))},
    {u"ActionEditRotateLeft", COMMAND_RULE(RuleEdit(f))},
    {u"ActionEditRotateMirror", COMMAND_RULE(RuleEdit(f))},
    {u"ActionEditRotateUpside", COMMAND_RULE(RuleEdit(f))},
    {u"ActionEditRotate180", COMMAND_RULE(RuleEdit(f))},

    // ---- Select ----
    {u"ActionSelectAll", COMMAND_RULE(RuleSel(f))},
    {u"ActionSelectFore", COMMAND_RULE(RuleSel(f))},
    {u"ActionSelectClear", COMMAND_RULE(RuleSel(f) && f.selectionContent)},
    {u"ActionSelectInverse", COMMAND_RULE(RuleSel(f) && f.selectionContent)},
    {u"ActionSelectExpand", COMMAND_RULE(RuleSel(f) && f.selectionContent), nullptr, kProvidesSelectExtend},
    {u"ActionSelectContract", COMMAND_RULE(RuleSel(f) && f.selectionContent), nullptr, kProvidesSelectExtend},
    {u"ActionSelectGauss", COMMAND_RULE(RuleSel(f) && f.selectionContent), nullptr, kProvidesSelectExtend},
    {u"ActionSelectBorder", COMMAND_RULE(RuleSel(f) && f.selectionContent && f.layerBitmap), nullptr,
     kProvidesSelectBorder},
    // A transform in progress is ended by the item of its own kind.
    {u"ActionSelectTransform",
     COMMAND_RULE(RuleDoc(f) && (f.floatingTransform ? f.floatingRotZoom : f.canTransformLayer))},
    {u"ActionSelectMesh", COMMAND_RULE(RuleDoc(f) && (f.floatingTransform ? f.floatingMesh : f.canTransformLayer))},
    {u"ActionSelectConvert", COMMAND_RULE(RuleSel(f) && f.canLayerToSelect)},
    {u"ActionSelectConvertAdd", COMMAND_RULE(RuleSel(f) && f.canLayerToSelect)},
    // The two items carry the layer gestures in their captions and run their actions from their own click.
    {u"SelectConvertItem", COMMAND_RULE(CommandEnabled(u"ActionSelectConvert", f))},
    {u"SelectConvertAddItem", COMMAND_RULE(CommandEnabled(u"ActionSelectConvertAdd", f))},
    {u"ActionSelectRect",
     COMMAND_RULE(RuleSel(f) && f.selectionTile && f.selectType != kSelectRect && f.selectType != kSelectAll)},
    {u"ActionSelectAnts", nullptr, COMMAND_CHECK(f.selectView == 1 || f.selectView == 3)},
    {u"ActionSelectColor", nullptr, COMMAND_CHECK(f.selectView == 2 || f.selectView == 3)},
    {u"ActionSelectSettings", nullptr, nullptr, kProvidesSelectMode},

    // ---- Filter ----
    {u"ActionFilterColorLevel", COMMAND_RULE(RuleFilter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterLevel"},
    {u"ActionFilterColorTonecurve", COMMAND_RULE(RuleFilter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterTonecurve"},
    {u"ActionFilterColorChannel", COMMAND_RULE(RuleFilter32(f)), nullptr, kProvidesFilter, u"FormFilterChannel"},
    {u"ActionFilterColorARGB", COMMAND_RULE(RuleFilter32(f) && !f.selectionAnts), nullptr, kProvidesFilter,
     u"FormFilterARGB"},
    {u"ActionFilterColorHSV", COMMAND_RULE(RuleFilter32(f)), nullptr, kProvidesFilter, u"FormFilterHSV"},
    {u"ActionFilterColorBalance", COMMAND_RULE(RuleFilter32(f)), nullptr, kProvidesFilter, u"FormFilterBalance"},
    {u"ActionFilterColorMonoY", COMMAND_RULE(RuleFilter32(f))},
    {u"ActionFilterColorMonoRGB", COMMAND_RULE(RuleFilter32(f))},
    {u"ActionFilterColorPoster", COMMAND_RULE(RuleFilter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterPoster"},
    {u"ActionFilterBlurGauss", COMMAND_RULE(RuleFilter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterGauss"},
    {u"ActionFilterBlurMotion", COMMAND_RULE(RuleFilter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterMotion"},
    {u"ActionFilterBlurRadial", COMMAND_RULE(RuleFilter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterRadial"},
    {u"ActionFilterPixelMosaic", COMMAND_RULE(RuleFilter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterMosaic"},
    {u"ActionFilterPixelNoise", COMMAND_RULE(RuleFilter32Or8Or1(f)), nullptr, kProvidesFilter, u"FormFilterNoise"},
    {u"ActionFilterDrawConcent", COMMAND_RULE(RuleFilter32Or8Or1(f)), nullptr, kProvidesFilter, u"FormFilterConcent"},
    {u"ActionFilterDrawRyusen", COMMAND_RULE(RuleFilter32Or8Or1(f)), nullptr, kProvidesFilter, u"FormFilterRyusen"},
    {u"ActionFilterDrawUni", COMMAND_RULE(RuleFilter32Or8Or1(f)), nullptr, kProvidesFilter, u"FormFilterUni"},
    {u"ActionFilterDrawCloud", COMMAND_RULE(RuleFilter32Or8(f))},
    {u"ActionFilterDrawSand", COMMAND_RULE(RuleFilter32Or8(f))},
    {u"ActionFilterRetry", RuleRetryEnabled},

    // ---- View ----
    {u"ActionViewZoomIn", COMMAND_RULE(RuleDoc(f))},
    {u"ActionViewZoomOut", COMMAND_RULE(RuleDoc(f))},
    {u"ActionViewFit", COMMAND_RULE(RuleDoc(f))},
    {u"ActionViewConst", COMMAND_RULE(RuleDoc(f))},
    {u"ActionViewLeft", COMMAND_RULE(RuleDoc(f))},
    {u"ActionViewRight", COMMAND_RULE(RuleDoc(f))},
    {u"ActionViewOnion", COMMAND_RULE(RuleDoc(f))},
    {u"ActionViewFlip", COMMAND_RULE(RuleDoc(f)), COMMAND_CHECK(f.document&& f.viewMirror)},
    {u"ActionViewFlipInit", COMMAND_RULE(RuleDoc(f) && f.viewRotatedOrMirrored)},
    {u"ActionViewTransBG", COMMAND_RULE(RuleDoc(f)), COMMAND_CHECK(f.document&& f.checkerBG)},
    {u"ActionViewBGColor", COMMAND_RULE(RuleDoc(f) && !f.checkerBG), nullptr, kProvidesBgColor},
    {u"ActionViewOpenFit", nullptr, COMMAND_CHECK(f.fitZoom)},
    {u"ActionViewRuler", nullptr, COMMAND_CHECK(f.rulerShow)},
    {u"ActionViewGrid", nullptr, COMMAND_CHECK(f.gridShown)},
    {u"ActionViewPixelGrid", nullptr, COMMAND_CHECK(f.pixelGrid)},
    {u"ActionViewBrushSize", nullptr, COMMAND_CHECK(f.brushSizeShow)},
    {u"ActionViewLayerPreview", nullptr, COMMAND_CHECK(f.layerPreview)},
    {u"ActionViewMT", nullptr, COMMAND_CHECK(f.multiThread)},
    {u"ActionViewGridSettings", nullptr, nullptr, kProvidesGrid},

    // ---- Snap ----
    {u"SnapBrushItem", RuleBrushSnapTool},
    {u"ActionSnapBrushPara", nullptr, COMMAND_CHECK(f.alignBrush == 1)},
    {u"ActionSnapBrushXY", nullptr, COMMAND_CHECK(f.alignBrush == 2)},
    {u"ActionSnapBrushVanish", nullptr, COMMAND_CHECK(f.alignBrush == 3)},
    {u"ActionSnapBrushRadial", nullptr, COMMAND_CHECK(f.alignBrush == 4)},
    {u"ActionSnapBrushCircle", nullptr, COMMAND_CHECK(f.alignBrush == 5)},
    {u"ActionSnapBrushCurve", nullptr, COMMAND_CHECK(f.alignBrush == 6)},
    {u"ActionSnapBrush3D", nullptr, COMMAND_CHECK(f.alignBrush == 7)},
    {u"SnapShapeItem", RuleShapeSnapTool},
    {u"ActionSnapShapeGrid", nullptr, COMMAND_CHECK(f.alignShape == 1)},
    {u"ActionSnapShapeCm", nullptr, COMMAND_CHECK(f.alignShape == 2)},
    {u"ActionSnapShapeMm", nullptr, COMMAND_CHECK(f.alignShape == 3)},
    {u"ActionSnapOff", nullptr,
     COMMAND_CHECK((RuleShapeSnapTool(f) && f.alignShape == 0) || (RuleBrushSnapTool(f) && f.alignBrush == 0))},
    {u"ActionSnapSave", RuleSnapStorable, nullptr, kProvidesName},
    {u"ActionSnapDraw", RuleSnapDrawable},
    {u"ActionSnapDrawIri", COMMAND_RULE(RuleSnapDrawable(f) && !f.alignEllipse)},

    // ---- Colour ----
    {u"ActionColorForeBg", RuleAlways, COMMAND_CHECK(!f.transparentColor)},
    {u"ActionColorTrans", RuleAlways, COMMAND_CHECK(f.transparentColor)},
    {u"ActionColorBar", nullptr,
     [](const TRuleFacts& f) -> int { return f.pickerType < 0 ? kKeepCheck : f.pickerType == 0; }, kProvidesColor},
    {u"ActionColorWheel", nullptr,
     [](const TRuleFacts& f) -> int { return f.pickerType < 0 ? kKeepCheck : f.pickerType == 1; }, kProvidesColor},
    {u"ActionColorLockPalette", nullptr,
     [](const TRuleFacts& f) -> int { return f.paletteWindow ? f.paletteLocked : kKeepCheck; }, kProvidesPalette},

    // ---- Tool ----
    {u"ActionToolBrush", nullptr, COMMAND_CHECK(f.tool.IsBrushBrush()), kProvidesToolbar},
    {u"ActionToolEraser", nullptr, COMMAND_CHECK(f.tool.IsBrushErase()), kProvidesToolbar},
    {u"ActionToolDot", nullptr, COMMAND_CHECK(f.tool.IsBrushDot()), kProvidesToolbar},
    {u"ActionToolStamp", nullptr, COMMAND_CHECK(f.tool.IsBrushStamp()), kProvidesToolbar},
    {u"ActionToolFillRect", nullptr, COMMAND_CHECK(f.tool.IsFillRect()), kProvidesToolbar},
    {u"ActionToolFillEllipse", nullptr, COMMAND_CHECK(f.tool.IsFillEllipse()), kProvidesToolbar},
    {u"ActionToolFillPolygon", nullptr, COMMAND_CHECK(f.tool.IsFillPolygon()), kProvidesToolbar},
    {u"ActionToolLine", nullptr, COMMAND_CHECK(f.tool.IsFillLine()), kProvidesToolbar},
    {u"ActionToolFrame", nullptr, COMMAND_CHECK(f.tool.IsFillFrame()), kProvidesToolbar},
    {u"ActionToolFrameRect", nullptr, COMMAND_CHECK(f.tool.IsFillFrameRect()), kProvidesToolbar},
    {u"ActionToolObject", nullptr, COMMAND_CHECK(f.tool.IsPath()), kProvidesToolbar},
    {u"ActionToolDivide", nullptr, COMMAND_CHECK(f.tool.IsDiv()), kProvidesToolbar},
    {u"ActionToolBucket", nullptr, COMMAND_CHECK(f.tool.IsFillBucket()), kProvidesToolbar},
    {u"ActionToolGrad", nullptr, COMMAND_CHECK(f.tool.IsGrad()), kProvidesToolbar},
    {u"ActionToolText", nullptr, COMMAND_CHECK(f.tool.IsText()), kProvidesToolbar},
    {u"ActionToolMove", nullptr, COMMAND_CHECK(f.tool.IsMove()), kProvidesToolbar},
    {u"ActionToolSelectRect", nullptr, COMMAND_CHECK(f.tool.IsSelectRect()), kProvidesToolbar},
    {u"ActionToolSelectEllipse", nullptr, COMMAND_CHECK(f.tool.IsSelectEllipse()), kProvidesToolbar},
    {u"ActionToolSelectPolygon", nullptr, COMMAND_CHECK(f.tool.IsSelectPolygon()), kProvidesToolbar},
    {u"ActionToolSelectLasso", nullptr, COMMAND_CHECK(f.tool.IsSelectRope()), kProvidesToolbar},
    {u"ActionToolSelectMagic", nullptr, COMMAND_CHECK(f.tool.IsSelectWand()), kProvidesToolbar},
    {u"ActionToolSelectPen", nullptr, COMMAND_CHECK(f.tool.IsSelectPen()), kProvidesToolbar},
    {u"ActionToolSpoit", nullptr, COMMAND_CHECK(f.tool.IsViewSpoit()), kProvidesToolbar},
    {u"ActionToolRuler", nullptr, COMMAND_CHECK(f.tool.IsViewRuler()), kProvidesToolbar},
    {u"ActionToolHandMove", nullptr, COMMAND_CHECK(f.tool.IsViewMove()), kProvidesToolbar},
    {u"ActionToolHandRot", nullptr, COMMAND_CHECK(f.tool.IsViewRot()), kProvidesToolbar},

    // ---- Window ----
    {u"ActionWindowNavi", nullptr, COMMAND_CHECK(f.shownNavi), 0, u"FormNavi"},
    {u"ActionWindowLayer", nullptr, COMMAND_CHECK(f.shownLayer), 0, u"FormLayer"},
    {u"ActionWindowLayerInfo", nullptr, COMMAND_CHECK(f.shownObject), 0, u"FormObject"},
    {u"ActionWindowBrush", nullptr, COMMAND_CHECK(f.shownBrush), 0, u"FormBrush"},
    {u"ActionWindowBrushControl", nullptr, COMMAND_CHECK(f.shownBrushControl), 0, u"FormBrushControl"},
    {u"ActionWindowColor", nullptr, COMMAND_CHECK(f.shownColor), 0, u"FormColor"},
    {u"ActionWindowPalette", nullptr, COMMAND_CHECK(f.shownPalette), 0, u"FormPalette"},
    {u"ActionWindowUndo", nullptr, COMMAND_CHECK(f.shownUndo), 0, u"FormUndo"},
    {u"ActionWindowTabSettings", COMMAND_RULE(f.toolWindowsShown), nullptr, kProvidesTab},
    {u"ActionWindowInit", COMMAND_RULE(f.toolWindowsShown)},
    {u"ActionWindowCanvasFix", COMMAND_RULE(f.child ? f.childNormal&& f.childMoved : f.childCount == 1)},

    // ---- Help ----
    {u"ActionHelpDevBench", nullptr, nullptr, 0, u"FormDevBench"},
    {u"ActionHelpDevTest", RuleNever, nullptr, 0, u"FormDevTest"},
    {u"ActionHelpDebug", nullptr, COMMAND_CHECK(f.shownDebugLog)},
    {u"HelpDevSCItem", COMMAND_RULE(f.child)},
    {u"HelpLangItem", COMMAND_RULE(!f.child)},
    {u"HelpDevView0", nullptr, COMMAND_CHECK(f.devViewMode == 0)},
    {u"HelpDevView1", nullptr, COMMAND_CHECK(f.devViewMode == 1)},
    {u"HelpDevView2", nullptr, COMMAND_CHECK(f.devViewMode == 2)},
    {u"HelpDevView3", nullptr, COMMAND_CHECK(f.devViewMode == 3)},
    {u"HelpLangAutoItem", nullptr, COMMAND_CHECK(f.langIndex == 0)},
    {u"HelpLangJapaneseItem", nullptr, COMMAND_CHECK(f.langIndex == 1)},
    {u"HelpLangEnglishItem", nullptr, COMMAND_CHECK(f.langIndex == 2)},
    {u"HelpLangChineseItem", nullptr, COMMAND_CHECK(f.langIndex == 3)},

    // ---- Keys without menu items ----
    {u"ActionLayerAdd1", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerAdd8", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerAdd32", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerAddVector", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerAddFolder", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerProtectAlpha", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerClipping", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerLock", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerDup", COMMAND_RULE(f.layerEdits), nullptr, kProvidesLayer},
    {u"ActionLayerRaster", COMMAND_RULE(f.layerRasterize), nullptr, kProvidesLayer},
    {u"ActionLayerMask", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerMaskInv", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerProp", COMMAND_RULE(f.layerProperty), nullptr, kProvidesLayer},
    {u"ActionLayerDelete", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerMergeDown", COMMAND_RULE(f.layerEdits), nullptr, kProvidesLayer},
    {u"ActionLayerMergeFolder", COMMAND_RULE(f.layerEdits), nullptr, kProvidesLayer},
    {u"ActionLayerFore2Layer", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerLayer2Fore", nullptr, nullptr, kProvidesLayer},
    {u"ActionBrushPrev", nullptr, nullptr, kProvidesBrush},
    {u"ActionBrushNext", nullptr, nullptr, kProvidesBrush},
    {u"ActionBrushLarge", nullptr, nullptr, kProvidesBrush},
    {u"ActionBrushSmall", nullptr, nullptr, kProvidesBrush},
};

#undef COMMAND_RULE
#undef COMMAND_CHECK

// Writes the state of one action, where the rule may be null. The enabled state is set on every
// call, whereas the check mark is touched only when the rule has an opinion on it.
void RuleApply(const CommandRule* rule, TAction& action, const TCommandFacts& facts) {
    // Landing is tested first, so a condition is not evaluated for an action that has nothing to
    // run. A null rule or a null condition then leaves the action enabled. ActionEditCopy, for
    // example, needs its OnExecute and also an editable document.
    action.SetEnabled(CommandLanded(action, facts) && (!rule || !rule->enabled || rule->enabled(facts)));
    if (rule && rule->checked) {
        const int checked = rule->checked(facts);
        // When the colour window is missing, the picker rows return kKeepCheck and the mark keeps
        // its last state instead of being cleared.
        if (checked != kKeepCheck) action.SetChecked(checked != 0);
    }
}

}  // namespace

// Searches the table from the top and compares full names. The returned pointer goes into a static
// table, so callers may keep it, as the installed update handlers do.
const CommandRule* FindCommandRule(std::u16string_view name) {
    for (const CommandRule& rule : kCommandRules) {
        if (rule.name == name) return &rule;
    }
    // Null means that the command has no rule, which callers read as no restriction.
    return nullptr;
}

// Looks for one window that meets the whole need. A row has to be landed, carry the asked form
// name if there is one, and provide all the asked services by itself; two windows with half of the
// services each do not count together.
bool CommandNeedsMet(const CommandRule& rule, const TCommandFacts& facts) {
    // Most rows of the File and Edit groups that need no window leave here, before the window
    // table is read.
    if (rule.needs == 0 && rule.needsForm.empty()) return true;
    for (int i = 0; i < kWindowCount; ++i) {
        const WindowRow& row = kWindowRows[i];
        // The bit was set from the same row index when the facts were gathered, so the index must
        // not be shifted or filtered here.
        if (!facts.landed[static_cast<size_t>(i)]) continue;
        // ActionFilterColorHSV asks for a filter service and also names FormFilterHSV, so another
        // filter window that is there does not enable it.
        if (!rule.needsForm.empty() && row.formName != rule.needsForm) continue;
        // The comparison asks for all bits of the need: a need of 6 is not met by a row that
        // provides 2, as 2 & 6 is 2. With a need of 0 it is true at once, so rows such as
        // ActionWindowNavi depend on their form alone.
        if ((row.provides & rule.needs) == rule.needs) return true;
    }
    return false;
}

// Tells whether the action can do something at all, apart from its condition of the moment. It
// must have a handler or be a sub-menu parent, and the window its rule needs must be there.
bool CommandLanded(const TAction& action, const TCommandFacts& facts) {
    // A parent passes without a handler but is not enabled for good: ActionViewConst is in the
    // parent list and also has a row, so it still needs a document.
    if (!RuleParent(action.Name()) && !action.OnExecute) return false;
    const CommandRule* rule = FindCommandRule(action.Name());
    return !rule || CommandNeedsMet(*rule, facts);
}

// Answers by name from the facts alone, without an action object. It therefore does not see
// whether a handler is attached, which CommandLanded does. The convert menu items and the retry
// rule use it to follow the state of another command.
bool CommandEnabled(std::u16string_view name, const TCommandFacts& facts) {
    const CommandRule* rule = FindCommandRule(name);
    // A name without a row counts as enabled, so a misspelt name gives true and not an error.
    if (!rule) return true;
    return CommandNeedsMet(*rule, facts) && (!rule->enabled || rule->enabled(facts));
}

// Returns kKeepCheck for an unknown name and for a row without a check function. A check function
// may return it too, so callers have to compare with it before they treat the result as yes or no.
int CommandChecked(std::u16string_view name, const TCommandFacts& facts) {
    const CommandRule* rule = FindCommandRule(name);
    return rule && rule->checked ? rule->checked(facts) : kKeepCheck;
}

// Brings the whole menu up to date from one record, so all items agree on the same moment. The
// first pass goes over the form's actions, including those without a rule, which still depend on
// having a handler. The second pass goes over the table for menu items that have rules of their
// own.
void ApplyCommandStates(TMainForm& form, const TCommandFacts& facts) {
    for (int i = 0; i < form.ComponentCount(); ++i) {
        // The form's components are of many kinds, and the cast picks out the actions.
        if (auto* action = dynamic_cast<TAction*>(form.Components(i))) {
            RuleApply(FindCommandRule(action->Name()), *action, facts);
        }
    }
    for (const CommandRule& rule : kCommandRules) {
        // Action rows were handled by the first pass through their components. The first six
        // letters decide, so a menu item with a rule here must not have a name that begins with
        // "Action".
        if (rule.name.substr(0, 6) == u"Action") continue;
        TMenuItem* item = form.MenuItem(UnicodeString(rule.name));
        // A row may name an item that the form does not have; it is then passed over.
        if (!item) continue;
        // An item whose row has no condition keeps its enabled state, unlike an action, which is
        // always written. The needs are looked at only together with a condition.
        if (rule.enabled) item->SetEnabled(CommandNeedsMet(rule, facts) && rule.enabled(facts));
        if (rule.checked) {
            const int checked = rule.checked(facts);
            // As with the actions, kKeepCheck leaves the mark of the item as it stands.
            if (checked != kKeepCheck) item->SetChecked(checked != 0);
        }
    }
}

// Attaches the rules to the actions, so that an action refreshes its own state when its update
// event runs. The rule is looked up once here and kept by the handler. Menu items without an
// action get no handler and depend on ApplyCommandStates.
void InstallCommandRules(TMainForm& form) {
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* action = dynamic_cast<TAction*>(form.Components(i));
        if (!action) continue;
        const CommandRule* rule = FindCommandRule(action->Name());
        // The handler outlives this call and keeps the pointer, so the form has to exist for as
        // long as its actions can be updated.
        TMainForm* owner = &form;
        // Facts are gathered only for an action that has a rule (one without decides by its command alone),
        // and the clipboard, which another program may answer slowly, is asked only by the rules that read it.
        action->OnUpdate = [owner, rule](TObject* sender) {
            // The state is written to the sender and not to a captured action, so the handler
            // holds no pointer to the action itself.
            auto* a = dynamic_cast<TAction*>(sender);
            if (!a) return;
            // The empty record is enough for an action without a rule, because RuleApply then has
            // no condition to run and CommandLanded returns before it reads the facts. For
            // ActionEditUndo the facts are gathered with the last clipboard answer, and for
            // ActionEditPaste the clipboard is asked again.
            RuleApply(rule, *a, rule ? GatherCommandFacts(*owner, rule->readsClipboard) : TCommandFacts{});
        };
    }
}

}  // namespace vuvo
