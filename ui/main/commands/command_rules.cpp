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

using F = TCommandFacts;

// The actions that only label sub-menu parents: enabled without a command of their own.
constexpr std::u16string_view kCommandParents[] = {
    u"ActionFileRecentFile", u"ActionFileRecentFolder", u"ActionFileRasterize", u"ActionFileTablet",
    u"ActionEditRotate",     u"ActionFilterColor",      u"ActionFilterBlur",    u"ActionFilterPixel",
    u"ActionFilterDraw",     u"ActionViewConst",        u"ActionSnapBrush",     u"ActionSnapShape",
    u"ActionToolBrushGroup", u"ActionToolShapeGroup",   u"ActionToolSelectGroup", u"ActionHelpDev"};

bool CommandParent(std::u16string_view name) {
    return std::find(std::begin(kCommandParents), std::end(kCommandParents), name) != std::end(kCommandParents);
}

// ---- The shared conditions ----
// A document to work on: none while a long operation holds the edit lock.
bool Doc(const F& f) { return f.document && !f.editLock; }
// ... and no transform bar open (the Edit, File and Filter menus).
bool Edit(const F& f) { return Doc(f) && !f.transforming; }
bool VectorLayer(const F& f) { return f.layerType == kLayerVector; }
bool TextOrFolder(const F& f) { return f.layerType == kLayerText || f.layerType == kLayerFolder; }
// The Select menu works on the selection unless a floating part is being transformed.
bool Sel(const F& f) { return Doc(f) && !f.floatingTransform; }
bool FilterLayer(const F& f) { return Edit(f) && f.layer && !f.layerLocked; }
bool Filter32Or8(const F& f) { return FilterLayer(f) && (f.layerType == kLayer32 || f.layerType == kLayer8); }
bool Filter32(const F& f) { return FilterLayer(f) && f.layerType == kLayer32; }
bool Filter32Or8Or1(const F& f) { return Filter32Or8(f) || (FilterLayer(f) && f.layerType == kLayer1); }
bool BrushSnapTool(const F& f) { return f.tool.IsBrush() || f.selectPen; }
bool ShapeSnapTool(const F& f) { return (f.tool.IsSelect() || f.tool.IsFill()) && !f.selectPen; }
bool SnapStorable(const F& f) {
    const int b = f.alignBrush;
    return !f.alignEditing && Doc(f) && (b == 1 || b == 3 || b == 4 || b == 5 || b == 6);
}
bool SnapDrawable(const F& f) {
    return SnapStorable(f) && f.alignBrush == kAlignBrushCurve && f.alignCurve && f.layerBitmap;
}

bool Always(const F&) { return true; }
bool Never(const F&) { return false; }

#define RULE(expr) [](const F& f) -> bool { return (expr); }
#define CHECK(expr) [](const F& f) -> int { return (expr) ? 1 : 0; }

// The filters in the retry command's order, 1 .. 19.
constexpr std::u16string_view kCommandRetryKinds[] = {
    u"ActionFilterColorLevel",  u"ActionFilterColorTonecurve", u"ActionFilterColorChannel", u"ActionFilterColorARGB",
    u"ActionFilterColorHSV",    u"ActionFilterColorBalance",   u"ActionFilterColorMonoY",   u"ActionFilterColorMonoRGB",
    u"ActionFilterColorPoster", u"ActionFilterBlurGauss",      u"ActionFilterBlurMotion",   u"ActionFilterBlurRadial",
    u"ActionFilterPixelMosaic", u"ActionFilterPixelNoise",     u"ActionFilterDrawConcent",  u"ActionFilterDrawRyusen",
    u"ActionFilterDrawUni",     u"ActionFilterDrawCloud",      u"ActionFilterDrawSand"};

bool RetryEnabled(const F& f) {
    if (f.lastFilter < 1 || f.lastFilter > 19) return false;
    return CommandEnabled(kCommandRetryKinds[f.lastFilter - 1], f);
}

const CommandRule kCommandRules[] = {
    // ---- File ----
    {u"ActionFileProject", RULE(!f.shownProject)},
    {u"ActionFileSave", RULE(Edit(f) && f.savableName)},
    {u"ActionFileSaveAs", RULE(Edit(f))},
    {u"FileSaveAsFolderItem", RULE(Edit(f) && f.recentFolders > 0)},
    {u"ActionFileRasterizeNew", RULE(Edit(f)), nullptr, kProvidesRasterize},
    {u"ActionFileRasterizeClip", RULE(Edit(f)), nullptr, kProvidesRasterize},
    {u"ActionFilePrint", RULE(Edit(f))},
    {u"ActionFileClose", RULE(Edit(f))},
    {u"ActionFileSerial", RULE(Edit(f) && f.animation)},
    {u"ActionFileClipboard", RULE(f.clipboardImage)},
    {u"ActionFileTabletStd", nullptr, CHECK(f.tabletMode == 0)},
    {u"ActionFileTabletPrimary", nullptr, CHECK(f.tabletMode == 1)},
    {u"ActionFileTabletHigh", RULE(f.tabletMode == 0), CHECK(f.tabletMode == 0 && f.tabletHQ)},
    {u"FileRecentFileItem", RULE(f.recentFiles > 0)},
    {u"FileRecentFolderItem", RULE(f.recentFolders > 0)},
    {u"ActionFileShortcut", nullptr, nullptr, kProvidesShortcut},

    // ---- Edit ----
    {u"ActionEditUndo", RULE(Edit(f) && f.canUndo)},
    {u"ActionEditRedo", RULE(Edit(f) && f.canRedo)},
    {u"ActionEditCopy", RULE(Edit(f) && (!VectorLayer(f) || f.vectorCount > 0))},
    {u"ActionEditCopyMerged", RULE(Edit(f) && (!VectorLayer(f) || f.vectorCount > 0))},
    {u"ActionEditCut", RULE(Edit(f) && !TextOrFolder(f) &&
                            (VectorLayer(f) ? f.vectorCount > 0 : f.selectionContent && !f.layerLocked))},
    {u"ActionEditPaste", RULE(Edit(f) && (VectorLayer(f) ? !f.layerLocked && (f.clipboardXml || f.clipboardImage ||
                                                                                f.clipboardVector)
                                                         : f.clipboardXml || f.clipboardImage))},
    {u"ActionEditFillPat", RULE(Edit(f) && !TextOrFolder(f) && !VectorLayer(f) && f.brushWindow &&
                                f.brushPattern >= 0 && !f.layerLocked),
     nullptr, kProvidesBrush},
    {u"ActionEditDeleteDraft", RULE(Edit(f) && f.canDraftDelete)},
    {u"ActionEditCrop", RULE(Edit(f) && f.selectionContent)},
    {u"ActionEditFill", RULE(Edit(f) && f.layer && f.layerBitmap && !f.layerLocked)},
    {u"ActionEditClear", RULE(Edit(f) && (!VectorLayer(f) || f.vectorCount > 0))},
    {u"ActionEditLayerMerge", RULE(Edit(f) && f.layerCount > 1), nullptr, kProvidesRasterize},
    {u"ActionEditResample", RULE(Edit(f)), nullptr, kProvidesCanvasReso},
    {u"ActionEditResize", RULE(Edit(f)), nullptr, kProvidesCanvasSize},
    {u"EditRotateItem", RULE(Edit(f))},
    {u"ActionEditRotateRight", RULE(Edit(f))},
    {u"ActionEditRotateLeft", RULE(Edit(f))},
    {u"ActionEditRotateMirror", RULE(Edit(f))},
    {u"ActionEditRotateUpside", RULE(Edit(f))},
    {u"ActionEditRotate180", RULE(Edit(f))},

    // ---- Select ----
    {u"ActionSelectAll", RULE(Sel(f))},
    {u"ActionSelectFore", RULE(Sel(f))},
    {u"ActionSelectClear", RULE(Sel(f) && f.selectionContent)},
    {u"ActionSelectInverse", RULE(Sel(f) && f.selectionContent)},
    {u"ActionSelectExpand", RULE(Sel(f) && f.selectionContent), nullptr, kProvidesSelectExtend},
    {u"ActionSelectContract", RULE(Sel(f) && f.selectionContent), nullptr, kProvidesSelectExtend},
    {u"ActionSelectGauss", RULE(Sel(f) && f.selectionContent), nullptr, kProvidesSelectExtend},
    {u"ActionSelectBorder", RULE(Sel(f) && f.selectionContent && f.layerBitmap), nullptr, kProvidesSelectBorder},
    // A transform in progress is ended by the item of its own kind.
    {u"ActionSelectTransform", RULE(Doc(f) && (f.floatingTransform ? f.floatingRotZoom : f.canTransformLayer))},
    {u"ActionSelectMesh", RULE(Doc(f) && (f.floatingTransform ? f.floatingMesh : f.canTransformLayer))},
    {u"ActionSelectConvert", RULE(Sel(f) && f.canLayerToSelect)},
    {u"ActionSelectConvertAdd", RULE(Sel(f) && f.canLayerToSelect)},
    // The two items carry the layer gestures in their captions and run their actions from their own click.
    {u"SelectConvertItem", RULE(CommandEnabled(u"ActionSelectConvert", f))},
    {u"SelectConvertAddItem", RULE(CommandEnabled(u"ActionSelectConvertAdd", f))},
    {u"ActionSelectRect", RULE(Sel(f) && f.selectionTile && f.selectType != kSelectRect && f.selectType != kSelectAll)},
    {u"ActionSelectAnts", nullptr, CHECK(f.selectView == 1 || f.selectView == 3)},
    {u"ActionSelectColor", nullptr, CHECK(f.selectView == 2 || f.selectView == 3)},
    {u"ActionSelectSettings", nullptr, nullptr, kProvidesSelectMode},

    // ---- Filter ----
    {u"ActionFilterColorLevel", RULE(Filter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterLevel"},
    {u"ActionFilterColorTonecurve", RULE(Filter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterTonecurve"},
    {u"ActionFilterColorChannel", RULE(Filter32(f)), nullptr, kProvidesFilter, u"FormFilterChannel"},
    {u"ActionFilterColorARGB", RULE(Filter32(f) && !f.selectionAnts), nullptr, kProvidesFilter, u"FormFilterARGB"},
    {u"ActionFilterColorHSV", RULE(Filter32(f)), nullptr, kProvidesFilter, u"FormFilterHSV"},
    {u"ActionFilterColorBalance", RULE(Filter32(f)), nullptr, kProvidesFilter, u"FormFilterBalance"},
    {u"ActionFilterColorMonoY", RULE(Filter32(f))},
    {u"ActionFilterColorMonoRGB", RULE(Filter32(f))},
    {u"ActionFilterColorPoster", RULE(Filter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterPoster"},
    {u"ActionFilterBlurGauss", RULE(Filter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterGauss"},
    {u"ActionFilterBlurMotion", RULE(Filter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterMotion"},
    {u"ActionFilterBlurRadial", RULE(Filter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterRadial"},
    {u"ActionFilterPixelMosaic", RULE(Filter32Or8(f)), nullptr, kProvidesFilter, u"FormFilterMosaic"},
    {u"ActionFilterPixelNoise", RULE(Filter32Or8Or1(f)), nullptr, kProvidesFilter, u"FormFilterNoise"},
    {u"ActionFilterDrawConcent", RULE(Filter32Or8Or1(f)), nullptr, kProvidesFilter, u"FormFilterConcent"},
    {u"ActionFilterDrawRyusen", RULE(Filter32Or8Or1(f)), nullptr, kProvidesFilter, u"FormFilterRyusen"},
    {u"ActionFilterDrawUni", RULE(Filter32Or8Or1(f)), nullptr, kProvidesFilter, u"FormFilterUni"},
    {u"ActionFilterDrawCloud", RULE(Filter32Or8(f))},
    {u"ActionFilterDrawSand", RULE(Filter32Or8(f))},
    {u"ActionFilterRetry", RetryEnabled},

    // ---- View ----
    {u"ActionViewZoomIn", RULE(Doc(f))},
    {u"ActionViewZoomOut", RULE(Doc(f))},
    {u"ActionViewFit", RULE(Doc(f))},
    {u"ActionViewConst", RULE(Doc(f))},
    {u"ActionViewLeft", RULE(Doc(f))},
    {u"ActionViewRight", RULE(Doc(f))},
    {u"ActionViewOnion", RULE(Doc(f))},
    {u"ActionViewFlip", RULE(Doc(f)), CHECK(f.document && f.viewMirror)},
    {u"ActionViewFlipInit", RULE(Doc(f) && f.viewRotatedOrMirrored)},
    {u"ActionViewTransBG", RULE(Doc(f)), CHECK(f.document && f.checkerBG)},
    {u"ActionViewBGColor", RULE(Doc(f) && !f.checkerBG), nullptr, kProvidesBgColor},
    {u"ActionViewOpenFit", nullptr, CHECK(f.fitZoom)},
    {u"ActionViewRuler", nullptr, CHECK(f.rulerShow)},
    {u"ActionViewGrid", nullptr, CHECK(f.gridShown)},
    {u"ActionViewPixelGrid", nullptr, CHECK(f.pixelGrid)},
    {u"ActionViewBrushSize", nullptr, CHECK(f.brushSizeShow)},
    {u"ActionViewLayerPreview", nullptr, CHECK(f.layerPreview)},
    {u"ActionViewMT", nullptr, CHECK(f.multiThread)},
    {u"ActionViewGridSettings", nullptr, nullptr, kProvidesGrid},

    // ---- Snap ----
    {u"SnapBrushItem", BrushSnapTool},
    {u"ActionSnapBrushPara", nullptr, CHECK(f.alignBrush == 1)},
    {u"ActionSnapBrushXY", nullptr, CHECK(f.alignBrush == 2)},
    {u"ActionSnapBrushVanish", nullptr, CHECK(f.alignBrush == 3)},
    {u"ActionSnapBrushRadial", nullptr, CHECK(f.alignBrush == 4)},
    {u"ActionSnapBrushCircle", nullptr, CHECK(f.alignBrush == 5)},
    {u"ActionSnapBrushCurve", nullptr, CHECK(f.alignBrush == 6)},
    {u"ActionSnapBrush3D", nullptr, CHECK(f.alignBrush == 7)},
    {u"SnapShapeItem", ShapeSnapTool},
    {u"ActionSnapShapeGrid", nullptr, CHECK(f.alignShape == 1)},
    {u"ActionSnapShapeCm", nullptr, CHECK(f.alignShape == 2)},
    {u"ActionSnapShapeMm", nullptr, CHECK(f.alignShape == 3)},
    {u"ActionSnapOff", nullptr, CHECK((ShapeSnapTool(f) && f.alignShape == 0) || (BrushSnapTool(f) && f.alignBrush == 0))},
    {u"ActionSnapSave", SnapStorable, nullptr, kProvidesName},
    {u"ActionSnapDraw", SnapDrawable},
    {u"ActionSnapDrawIri", RULE(SnapDrawable(f) && !f.alignEllipse)},

    // ---- Colour ----
    {u"ActionColorForeBg", Always, CHECK(!f.transparentColor)},
    {u"ActionColorTrans", Always, CHECK(f.transparentColor)},
    {u"ActionColorBar", nullptr, [](const F& f) -> int { return f.pickerType < 0 ? kKeepCheck : f.pickerType == 0; },
     kProvidesColor},
    {u"ActionColorWheel", nullptr, [](const F& f) -> int { return f.pickerType < 0 ? kKeepCheck : f.pickerType == 1; },
     kProvidesColor},
    {u"ActionColorLockPalette", nullptr,
     [](const F& f) -> int { return f.paletteWindow ? f.paletteLocked : kKeepCheck; },
     kProvidesPalette},

    // ---- Tool ----
    {u"ActionToolBrush", nullptr, CHECK(f.tool.IsBrushBrush()), kProvidesToolbar},
    {u"ActionToolEraser", nullptr, CHECK(f.tool.IsBrushErase()), kProvidesToolbar},
    {u"ActionToolDot", nullptr, CHECK(f.tool.IsBrushDot()), kProvidesToolbar},
    {u"ActionToolStamp", nullptr, CHECK(f.tool.IsBrushStamp()), kProvidesToolbar},
    {u"ActionToolFillRect", nullptr, CHECK(f.tool.IsFillRect()), kProvidesToolbar},
    {u"ActionToolFillEllipse", nullptr, CHECK(f.tool.IsFillEllipse()), kProvidesToolbar},
    {u"ActionToolFillPolygon", nullptr, CHECK(f.tool.IsFillPolygon()), kProvidesToolbar},
    {u"ActionToolLine", nullptr, CHECK(f.tool.IsFillLine()), kProvidesToolbar},
    {u"ActionToolFrame", nullptr, CHECK(f.tool.IsFillFrame()), kProvidesToolbar},
    {u"ActionToolFrameRect", nullptr, CHECK(f.tool.IsFillFrameRect()), kProvidesToolbar},
    {u"ActionToolObject", nullptr, CHECK(f.tool.IsPath()), kProvidesToolbar},
    {u"ActionToolDivide", nullptr, CHECK(f.tool.IsDiv()), kProvidesToolbar},
    {u"ActionToolBucket", nullptr, CHECK(f.tool.IsFillBucket()), kProvidesToolbar},
    {u"ActionToolGrad", nullptr, CHECK(f.tool.IsGrad()), kProvidesToolbar},
    {u"ActionToolText", nullptr, CHECK(f.tool.IsText()), kProvidesToolbar},
    {u"ActionToolMove", nullptr, CHECK(f.tool.IsMove()), kProvidesToolbar},
    {u"ActionToolSelectRect", nullptr, CHECK(f.tool.IsSelectRect()), kProvidesToolbar},
    {u"ActionToolSelectEllipse", nullptr, CHECK(f.tool.IsSelectEllipse()), kProvidesToolbar},
    {u"ActionToolSelectPolygon", nullptr, CHECK(f.tool.IsSelectPolygon()), kProvidesToolbar},
    {u"ActionToolSelectLasso", nullptr, CHECK(f.tool.IsSelectRope()), kProvidesToolbar},
    {u"ActionToolSelectMagic", nullptr, CHECK(f.tool.IsSelectWand()), kProvidesToolbar},
    {u"ActionToolSelectPen", nullptr, CHECK(f.tool.IsSelectPen()), kProvidesToolbar},
    {u"ActionToolSpoit", nullptr, CHECK(f.tool.IsViewSpoit()), kProvidesToolbar},
    {u"ActionToolRuler", nullptr, CHECK(f.tool.IsViewRuler()), kProvidesToolbar},
    {u"ActionToolHandMove", nullptr, CHECK(f.tool.IsViewMove()), kProvidesToolbar},
    {u"ActionToolHandRot", nullptr, CHECK(f.tool.IsViewRot()), kProvidesToolbar},

    // ---- Window ----
    {u"ActionWindowNavi", nullptr, CHECK(f.shownNavi), 0, u"FormNavi"},
    {u"ActionWindowLayer", nullptr, CHECK(f.shownLayer), 0, u"FormLayer"},
    {u"ActionWindowLayerInfo", nullptr, CHECK(f.shownObject), 0, u"FormObject"},
    {u"ActionWindowBrush", nullptr, CHECK(f.shownBrush), 0, u"FormBrush"},
    {u"ActionWindowBrushControl", nullptr, CHECK(f.shownBrushControl), 0, u"FormBrushControl"},
    {u"ActionWindowColor", nullptr, CHECK(f.shownColor), 0, u"FormColor"},
    {u"ActionWindowPalette", nullptr, CHECK(f.shownPalette), 0, u"FormPalette"},
    {u"ActionWindowUndo", nullptr, CHECK(f.shownUndo), 0, u"FormUndo"},
    {u"ActionWindowTabSettings", RULE(f.toolWindowsShown), nullptr, kProvidesTab},
    {u"ActionWindowInit", RULE(f.toolWindowsShown)},
    {u"ActionWindowCanvasFix", RULE(f.child ? f.childNormal && f.childMoved : f.childCount == 1)},

    // ---- Help ----
    {u"ActionHelpDevBench", nullptr, nullptr, 0, u"FormDevBench"},
    {u"ActionHelpDevTest", Never, nullptr, 0, u"FormDevTest"},
    {u"ActionHelpDebug", nullptr, CHECK(f.shownDebugLog)},
    {u"HelpDevSCItem", RULE(f.child)},
    {u"HelpLangItem", RULE(!f.child)},
    {u"HelpDevView0", nullptr, CHECK(f.devViewMode == 0)},
    {u"HelpDevView1", nullptr, CHECK(f.devViewMode == 1)},
    {u"HelpDevView2", nullptr, CHECK(f.devViewMode == 2)},
    {u"HelpDevView3", nullptr, CHECK(f.devViewMode == 3)},
    {u"HelpLangAutoItem", nullptr, CHECK(f.langIndex == 0)},
    {u"HelpLangJapaneseItem", nullptr, CHECK(f.langIndex == 1)},
    {u"HelpLangEnglishItem", nullptr, CHECK(f.langIndex == 2)},
    {u"HelpLangChineseItem", nullptr, CHECK(f.langIndex == 3)},

    // ---- Keys without menu items ----
    {u"ActionLayerAdd1", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerAdd8", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerAdd32", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerAddVector", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerAddFolder", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerProtectAlpha", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerClipping", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerLock", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerDup", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerRaster", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerMask", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerMaskInv", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerProp", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerDelete", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerMergeDown", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerMergeFolder", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerFore2Layer", nullptr, nullptr, kProvidesLayer},
    {u"ActionLayerLayer2Fore", nullptr, nullptr, kProvidesLayer},
    {u"ActionBrushPrev", nullptr, nullptr, kProvidesBrush},
    {u"ActionBrushNext", nullptr, nullptr, kProvidesBrush},
    {u"ActionBrushLarge", nullptr, nullptr, kProvidesBrush},
    {u"ActionBrushSmall", nullptr, nullptr, kProvidesBrush},
};

#undef RULE
#undef CHECK

void CommandApply(const CommandRule* rule, TAction& action, const TCommandFacts& facts) {
    action.SetEnabled(CommandLanded(action, facts) && (!rule || !rule->enabled || rule->enabled(facts)));
    if (rule && rule->checked) {
        const int checked = rule->checked(facts);
        if (checked != kKeepCheck) action.SetChecked(checked != 0);
    }
}

}  // namespace

const CommandRule* FindCommandRule(std::u16string_view name) {
    for (const CommandRule& rule : kCommandRules) {
        if (rule.name == name) return &rule;
    }
    return nullptr;
}

bool CommandNeedsMet(const CommandRule& rule, const TCommandFacts& facts) {
    if (rule.needs == 0 && rule.needsForm.empty()) return true;
    for (int i = 0; i < kWindowCount; ++i) {
        const WindowRow& row = kWindowRows[i];
        if (!facts.landed[static_cast<size_t>(i)]) continue;
        if (!rule.needsForm.empty() && row.formName != rule.needsForm) continue;
        if ((row.provides & rule.needs) == rule.needs) return true;
    }
    return false;
}

bool CommandLanded(const TAction& action, const TCommandFacts& facts) {
    if (!CommandParent(action.Name()) && !action.OnExecute) return false;
    const CommandRule* rule = FindCommandRule(action.Name());
    return !rule || CommandNeedsMet(*rule, facts);
}

bool CommandEnabled(std::u16string_view name, const TCommandFacts& facts) {
    const CommandRule* rule = FindCommandRule(name);
    if (!rule) return true;
    return CommandNeedsMet(*rule, facts) && (!rule->enabled || rule->enabled(facts));
}

int CommandChecked(std::u16string_view name, const TCommandFacts& facts) {
    const CommandRule* rule = FindCommandRule(name);
    return rule && rule->checked ? rule->checked(facts) : kKeepCheck;
}

void ApplyCommandStates(TMainForm& form, const TCommandFacts& facts) {
    for (int i = 0; i < form.ComponentCount(); ++i) {
        if (auto* action = dynamic_cast<TAction*>(form.Components(i))) {
            CommandApply(FindCommandRule(action->Name()), *action, facts);
        }
    }
    for (const CommandRule& rule : kCommandRules) {
        if (rule.name.substr(0, 6) == u"Action") continue;
        TMenuItem* item = form.MenuItem(UnicodeString(rule.name));
        if (!item) continue;
        if (rule.enabled) item->SetEnabled(CommandNeedsMet(rule, facts) && rule.enabled(facts));
        if (rule.checked) {
            const int checked = rule.checked(facts);
            if (checked != kKeepCheck) item->SetChecked(checked != 0);
        }
    }
}

void InstallCommandRules(TMainForm& form) {
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* action = dynamic_cast<TAction*>(form.Components(i));
        if (!action) continue;
        const CommandRule* rule = FindCommandRule(action->Name());
        TMainForm* owner = &form;
        action->OnUpdate = [owner, rule](TObject* sender) {
            if (auto* a = dynamic_cast<TAction*>(sender)) CommandApply(rule, *a, GatherCommandFacts(*owner));
        };
    }
}

}  // namespace vuvo
