/*
 * Reads the live state of the program into one flat record that the command rules can then judge
 * without touching a window or a document. The gathering starts from default values and overwrites
 * them where the matching document, layer, selection or window exists, so a missing part shows as
 * its default. The clipboard answers outlive a call in a static record, which lets a caller skip
 * the slow question and still get the last known answer.
 */
#include "ui/main/commands/command_facts.h"

#include "core/bridge/clipboard.h"
#include "core/files/file_name.h"
#include "core/text/string_helpers.h"
#include "engine/composite/animation.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/selection/select.h"
#include "engine/settings/ui_helpers.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/working/edit_lock.h"
#include "operations/mirror/canvas_commands.h"
#include "ui/main/child_form.h"
#include "ui/main/files/file_types.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/floating/floating.h"

namespace vuvo {

namespace {

// Copies the document's part of the record. The caller has already checked that the child has its
// document. Layer and selection facts are written inside their own null checks, so without an
// active layer the type stays -1 and matches no layer kind.
void FactsOfDocument(TCommandFacts& f, TMDIChild& child) {
    const CDidudEngine& doc = *child.Engine();
    f.document = true;
    f.transforming = child.transformBars.Transforming();
    // The rotation and mesh flags are set only in transform mode; a floating part that is merely
    // being shown leaves all three flags false.
    if (const CDidudViewFloating* floating = child.View.floating.get(); floating && floating->TransformMode()) {
        f.floatingTransform = true;
        f.floatingRotZoom = floating->TypeRotZoom() || floating->TypeFree();
        f.floatingMesh = floating->TypeMesh();
    }
    f.canUndo = child.CanUndo();
    f.canRedo = child.CanRedo();
    f.layerCount = doc.layers.count;
    std::u16string ext = GetFileExt(doc.name);
    ToLower(ext);
    // The extension is lowered before the test, so names that differ only in case get the same
    // answer.
    f.savableName = doc.name == u"Untitled" || IsSavableExt(ext);
    f.animation = doc.Animation() && doc.Animation()->enabled;
    f.checkerBG = doc.checkerBG;
    f.viewMirror = child.View.info->UseMirror();
    f.viewRotatedOrMirrored = child.View.info->UseRM();
    f.canDraftDelete = CanDraftDelete(child.Event.OperationContext());
    f.canTransformLayer = doc.CanTransformLayer();
    f.canLayerToSelect = doc.CanLayerToSelect();
    if (const CDidudLayer* layer = doc.ActiveLayer()) {
        f.layer = true;
        f.layerType = layer->type;
        f.layerLocked = layer->locked;
        f.layerBitmap = layer->TypeBitmap();
        f.vectorCount = layer->VectorNum();
    }
    if (const CDidudSelect* select = doc.ActiveSelect()) {
        f.selection = true;
        f.selectionTile = select->mask.HasAnyTile();
        f.selectionContent = SelectHasContent(select);
        f.selectType = select->selectType;
        f.selectionAnts = !select->ants.segments.empty();
    }
}

// The clipboard's facts as last asked.
struct TFactsClipboard {
    bool xml = false;
    bool image = false;
};
// The function's static holds one record for all callers. Until the first asking both of its flags
// are false.
TFactsClipboard& FactsLastClipboard() {
    static TFactsClipboard last;
    return last;
}

}  // namespace

TCommandFacts GatherCommandFacts(const TMainForm& form, bool askClipboard) {
    TCommandFacts f;
    f.editLock = EventLocked();
    TForm* active = form.AC();
    f.child = active != nullptr;
    f.childCount = form.MDIChildCount();
    if (active) {
        f.childNormal = active->WindowState() == wsNormal;
        const CMainConfig& c = form.mainConfig;
        // One differing edge or size is enough to count as moved.
        f.childMoved = active->Left() != c.ChildLeft || active->Top() != c.ChildTop || active->Width() != c.ChildWidth ||
                       active->Height() != c.ChildHeight;
    }
    // A window can be in front without its document. The child facts above are then set while the
    // document facts keep their defaults.
    if (TMDIChild* child = ActiveDocument()) FactsOfDocument(f, *child);
    TFactsClipboard& clipboard = FactsLastClipboard();
    // Both flags are replaced together, so a later call that does not ask gets two answers from
    // the same moment.
    if (askClipboard) clipboard = TFactsClipboard{ClipboardIsXML(), ClipboardIsImage()};
    f.clipboardXml = clipboard.xml;
    f.clipboardImage = clipboard.image;

    const TWindows& windows = Windows();
    // Bit i stands for row i of the window table, and the needs check in the rules reads it by the
    // same index. A row counts when it has a maker or when a form of its name exists.
    for (int i = 0; i < kWindowCount; ++i) {
        f.landed[static_cast<size_t>(i)] = kWindowRows[i].make != nullptr || windows.Form(kWindowRows[i].formName);
    }
    // Each lookup from here on may find no window. The defaults then stand, and for the picker
    // type the -1 tells the rules to leave the check marks alone.
    if (auto* objects = windows.Get<IObjectWindowCommands>()) {
        f.objectWindow = true;
        f.clipboardVector = objects->ClipboardIsVector();
    }
    if (auto* brush = windows.Get<IBrushWindowCommands>()) {
        f.brushWindow = true;
        f.brushPattern = brush->SelectedPattern();
    }
    if (auto* layers = windows.Get<ILayerWindowCommands>()) {
        f.layerEdits = layers->EditsBuilt();
        f.layerRasterize = layers->RasterizeBuilt();
        f.layerProperty = layers->PropertyBuilt();
    }
    if (auto* colour = windows.Get<IColorWindowCommands>()) f.pickerType = colour->PickerType();
    if (auto* palette = windows.Get<IPaletteWindowCommands>()) {
        f.paletteWindow = true;
        f.paletteLocked = palette->Locked();
    }
    // Pairs the address of a flag in the record with the name of its window, so one loop fills
    // them all. A new flag needs its row here, or it stays false.
    const std::pair<bool*, const char16_t*> kShown[] = {
        {&f.shownNavi, u"FormNavi"},       {&f.shownLayer, u"FormLayer"},
        {&f.shownObject, u"FormObject"},   {&f.shownBrush, u"FormBrush"},
        {&f.shownBrushControl, u"FormBrushControl"}, {&f.shownColor, u"FormColor"},
        {&f.shownPalette, u"FormPalette"}, {&f.shownUndo, u"FormUndo"},
        {&f.shownProject, u"FormProject"}, {&f.shownDebugLog, u"FormDebugLog"},
    };
    for (const auto& [shown, name] : kShown) *shown = windows.Visible(name);

    // The record gets its own copy of the tool settings, so the rules ask the copy and not the
    // shared tool.
    f.tool.Copy(&DidudTool());
    const CDidudSystem& s = form.system;
    f.selectPen = s.selectPen;
    f.selectView = s.selectView;
    f.fitZoom = s.fitZoom;
    f.rulerShow = s.rulerShow;
    f.gridShown = s.grid.shown;
    f.pixelGrid = s.gridZoomEnabled;
    f.brushSizeShow = s.brushSizeShow;
    f.layerPreview = s.layerPreview;
    f.multiThread = s.multiThread;
    // Before the control exists the flag reads false, which the colour rules show as the
    // foreground and background choice.
    f.transparentColor = form.DidudControl && form.DidudControl->transparentColor;
    f.tabletMode = form.mainConfig.TabletMode;
    f.tabletHQ = form.mainConfig.TabletHQ;
    f.recentFiles = form.recentFiles.Count();
    f.recentFolders = form.recentFolders.Count();
    f.toolWindowsShown = form.ToolWindowsShown;
    f.lastFilter = form.LastFilter;
    f.devViewMode = form.DevViewMode;
    f.langIndex = form.mainConfig.LangIndex;
    const CDidudAlign& align = SharedAlign();
    f.alignBrush = align.Brush();
    f.alignShape = align.Shape();
    f.alignEditing = align.editing;
    f.alignCurve = align.curve.size() > 2;
    f.alignEllipse = align.ellipse;
    return f;
}

}  // namespace vuvo
