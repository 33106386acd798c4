/*
 * Ties the navigator window to the active document: each entry point asks ActiveDocument afresh
 * and copes with null, so no document pointer is held between calls. Mouse input goes to NaviView
 * together with the document's Event object, while the buttons act through the child window or the
 * main window. Painting has two stages: CheckDirty rebuilds the document's two preview images when
 * its merged image is dirty, and UpdateView shows the result on the window. PressButton links the
 * mouse handlers with the cursor choice, and the status bar switches between undo texts and drag
 * timing.
 */
#include "ui/toolwindows/navi_form.h"

#include <string>

#include "core/dialog/message_pump.h"
#include "core/text/text_encoding.h"
// Qt's slots keyword would eat the merged image's member of that name.
#pragma push_macro("slots")
#undef slots
#include "engine/composite/merged.h"
#pragma pop_macro("slots")
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/bench.h"
#include "engine/undo/undo.h"
#include "platform/clock.h"
#include "platform/wait_cursor.h"
#include "toolkit/statusbar.h"
#include "toolkit/toolbar.h"
#include "ui/devtools/debug_log.h"
#include "ui/languages/translators.h"
#include "ui/main/child_form.h"
#include "ui/main/commands/command_routines.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/preview/view_preview.h"
#include "view/view.h"

namespace vuvo {

TFormNavi* FormNavi = nullptr;

namespace {

constexpr TToolWindowStyle kNaviWindowStyle{TToolWindowKind::Navi, u"FormNavi", "NaviWindow", bsSizeToolWin,
                                            true, true, true, true, &TranslateNavi};
constexpr int kNaviToolBarHeight = 22;
constexpr uint16_t kNaviVkControl = 17;
constexpr uint16_t kNaviVkSpace = 32;
// The main window's zoom-in cursor.
constexpr TCursor kNaviZoomCursor = 15;
// The DevViewMode value under which AddHandLog prints timing slots 18 to 20 in place of slots 4 to
// 10.
constexpr int kNaviDevViewTileCache = 3;

enum TNaviButtonAction { kNaviZoomIn, kNaviZoomOut, kNaviZoomDefault, kNaviLeft, kNaviRight, kNaviFlip, kNaviDefault };

std::u16string NaviNumber(long long v) { return utf8_to_unicode(std::to_string(v)); }

bool NaviCtrlSpace() { return IsKeydown(kNaviVkControl) && IsKeydown(kNaviVkSpace); }

void NaviRefresh(const char16_t* form) {
    if (IRefreshTarget* w = Windows().Get<IRefreshTarget>(form)) w->UpdateView();
}

}  // namespace

// The early return for 0 also guards the division below. Both numbers are whole: 16 gives "16 [ms]
// / 62 [fps] ", since 1000 / 16 is cut to 62, and anything above 1000 ms shows 0 fps.
std::u16string NaviFpsText(int averageMs) {
    if (averageMs == 0) return {};
    return NaviNumber(averageMs) + u" [ms] / " + NaviNumber(1000 / averageMs) + u" [fps] ";
}

// The children must exist before the final FormResize, which reads the status bar's height and
// sets the width of its first panel. NaviView is initialised before that call too, because
// FormResize passes it the new size.
TFormNavi::TFormNavi(TComponent* owner) : TToolWindow(owner, kNaviWindowStyle) {
    SetClientWidth(219);
    SetClientHeight(205);
    SetCaption(u"ナビゲータ");
    SetCursor(crHandPoint);
    ImageList = new TImageList(this);
    ImageList->SetName(u"ImageList");
    ImageList->LoadPictures();
    ToolBar = new TToolBar(this);
    ToolBar->SetName(u"ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetBounds(0, 0, 219, kNaviToolBarHeight);
    ToolBar->SetAlign(alTop);
    ToolBar->SetButtonHeight(24);
    ToolBar->SetImages(ImageList);
    // Hidden until UpdateToolbar finds an active document.
    ToolBar->SetVisible(false);
    int image = 0;
    // The counter hands out the image list's pictures in the order of the calls below, 0 for zoom
    // in up to 6 for default. The separator is built without this helper and takes no picture, so
    // ToolButtonLeft still gets 3. Reordering the calls changes the icons.
    const auto button = [this, &image](const char16_t* name, int action) {
        auto* b = new TToolButton(this);
        b->SetName(name);
        b->SetParent(ToolBar);
        b->SetImageIndex(image++);
        ToolButtonPress(b, action);
        return b;
    };
    ToolButtonZoomIn = button(u"ToolButtonZoomIn", kNaviZoomIn);
    ToolButtonZoomOut = button(u"ToolButtonZoomOut", kNaviZoomOut);
    ToolButtonZoomDefault = button(u"ToolButtonZoomDefault", kNaviZoomDefault);
    ToolButton1 = new TToolButton(this);
    ToolButton1->SetName(u"ToolButton1");
    ToolButton1->SetStyle(tbsSeparator);
    ToolButton1->SetParent(ToolBar);
    ToolButtonLeft = button(u"ToolButtonLeft", kNaviLeft);
    ToolButtonRight = button(u"ToolButtonRight", kNaviRight);
    ToolButtonFlip = button(u"ToolButtonFlip", kNaviFlip);
    ToolButtonDefault = button(u"ToolButtonDefault", kNaviDefault);
    StatusBar = new TStatusBar(this);
    StatusBar->SetName(u"StatusBar");
    StatusBar->SetParent(this);
    StatusBar->AddPanel();
    StatusBar->AddPanel();

    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { FormMouseDown(b, s, x, y); };
    OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
    OnDblClick = [this](TObject*) { FormDblClick(); };
    OnResize = [this](TObject*) { FormResize(); };
    // Showing the window runs the whole resize, because FormResize and UpdateView draw nothing
    // while it is hidden.
    OnShow = [this](TObject*) { FormResize(); };

    SetImeMode(imDisable);
    NaviView.Initialize(kNaviToolBarHeight);
    FormCreate();
    FormResize();
}

// The status bar's height is taken off the client height; the tool bar's is not, as NaviView is
// told that height in Initialize.
int TFormNavi::ViewHeight() const { return ClientHeight() - StatusBar->Height(); }

// High quality is the fallback while there is no main window to read the setting from.
bool TFormNavi::AlwaysHQ() const { return MainForm ? MainForm->mainConfig.NaviHQ : true; }

void TFormNavi::ToolButtonPress(TToolButton* b, int action) {
    // The buttons act on the press, as every button of this bar.
    b->OnMouseDown = [this, action](TObject*, TMouseButton, TShiftState, int, int) {
        // Looked up at the time of the press, so the button acts on whichever document is active
        // then.
        TMDIChild* child = ActiveDocument();
        if (!child) return;
        switch (action) {
            case kNaviZoomIn: child->ZoomIn(true); break;
            case kNaviZoomOut: child->ZoomOut(true); break;
            case kNaviZoomDefault: child->Zoom(1.0); break;
            case kNaviLeft: RotateView(false); break;
            case kNaviRight: RotateView(true); break;
            // Mirror and default go through the main window's SetView, with 0 and 2, and return
            // before the UpdateControl that the other actions share.
            case kNaviFlip:
                if (MainForm) SetView(*MainForm, 0);
                return;
            case kNaviDefault:
                if (MainForm) SetView(*MainForm, 2);
                return;
        }
        UpdateControl();
    };
}

// The document's event handler does the turning by the configured angle and answers with flags;
// FormUpdate takes those flags to refresh what they name.
void TFormNavi::RotateView(bool right) {
    TMDIChild* child = ActiveDocument();
    if (!child || !MainForm) return;
    const int flags = child->Event.OnViewRotate(child->Handle(), right, MainForm->system.viewRotDeg);
    MainForm->FormUpdate(static_cast<uint32_t>(flags));
}

void TFormNavi::FormResize() {
    TMDIChild* child = ActiveDocument();
    CDidudView* cview = child ? &child->View : nullptr;
    // Both sizes are held to at least 1, so a window shrunk to its status bar still gives the view
    // a usable size.
    NaviView.OnResize(cview, std::max(1, ClientWidth()), std::max(1, ViewHeight()), AlwaysHQ());
    if (Visible()) NaviView.UpdateView(Handle(), cview);
    UpdateControl();
    // Undo and redo share the bar evenly: a client width of 219 gives the first panel 109.
    StatusBar->Panels(0)->SetWidth(ClientWidth() / 2);
}

void TFormNavi::UpdateView() {
    if (!Visible()) return;
    TMDIChild* child = ActiveDocument();
    NaviView.UpdateView(Handle(), child ? &child->View : nullptr);
}

// Without a document both texts are emptied and the buttons keep their last state. A step with an
// empty label leaves its panel blank, just as a missing step does.
void TFormNavi::UpdateControl() {
    TMDIChild* child = ActiveDocument();
    std::u16string undo, redo;
    if (child) {
        const CDidudViewInfo& info = *child->View.info;
        ToolButtonZoomDefault->SetEnabled(info.zoom != 1.0);
        ToolButtonDefault->SetEnabled(info.UseRM());
        const TUndoData* next = child->Undo.NextUndo();
        if (next && !next->label.empty()) undo = u"<< " + utf8_to_unicode(next->label);
        const TUndoData* back = child->Undo.NextRedo();
        if (back && !back->label.empty()) redo = u">> " + utf8_to_unicode(back->label);
    }
    StatusBar->Panels(0)->SetText(undo);
    StatusBar->Panels(1)->SetText(redo);
}

void TFormNavi::UpdateToolbar() {
    ToolBar->SetVisible(ActiveDocument() != nullptr);
    UpdateControl();
}

// PressButton must be up to date before this runs: the value 2, a held right button, selects the
// zoom cursor just as Ctrl with Space does. The comparison avoids setting the same cursor again.
void TFormNavi::UpdateCursor() {
    const TCursor cursor = NaviCtrlSpace() || PressButton == 2 ? kNaviZoomCursor : crHandPoint;
    if (Cursor() != cursor) SetCursor(cursor);
}

void TFormNavi::CheckDirty() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    // The document the view shows, as the thumbnail's layout takes it.
    CDidudEngine* doc = child->View.engine;
    // A busy document is left alone with its dirty area intact, so a later call picks the change
    // up. The busy test stands before the merged image is touched.
    if (!doc || doc->busy || doc->Merged()->DirtyRect().IsNull()) return;
    // An active vector layer is brought up to date first, so that the preview drawn below includes
    // its latest state.
    if (CDidudLayer* layer = doc->ActiveLayer(); layer && layer->TypeVector()) {
        const CWaitCursor wait;
        layer->UpdateNavi();
        layer->OnUpdate();
    }
    // A document shown on a checkerboard gets opaque white paper in the thumbnail; otherwise its
    // own background colour is used.
    const TBpp32 paper = doc->checkerBG ? Bpp32(0xFFFFFFFFu) : doc->bgColor;
    DrawPreview(&child->View, doc->previewSmall.get(), doc->previewScale, paper);
    // The large preview is made from the small one, so the small one has to be drawn first.
    CDidudNaviView::Draw(doc->preview.get(), doc->previewSmall.get(), AlwaysHQ());
    // Cleared only after both previews are drawn; without this each later call would rebuild them
    // again.
    doc->Merged()->DirtyRect().SetNull();
    UpdateView();
}

void TFormNavi::FpsCaption(int ms) {
    if (!ActiveDocument()) return;
    // The index runs through 0 to 7 and wraps: it is raised before the write, so the first time
    // goes to slot 1, and after slot 7 comes slot 0.
    FrameIndex = FrameIndex + 1 > 7 ? 0 : FrameIndex + 1;
    FrameTimes[static_cast<size_t>(FrameIndex)] = ms;
    int sum = 0;
    for (const int t : FrameTimes) sum += t;
    const int average = sum / 8;
    // Eight times that sum to less than 8 ms average to 0, for which there is no text, so the
    // status bar stays as it is.
    if (average == 0) return;
    // The simple panel covers the undo and redo panels until ClearCaption switches it off.
    StatusBar->SetSimplePanel(true);
    StatusBar->SetSimpleText(NaviFpsText(average));
}

void TFormNavi::ClearCaption() {
    StatusBar->SetSimpleText(u"");
    StatusBar->SetSimplePanel(false);
}

void TFormNavi::AddHandLog() {
    CDidudBench& bench = DidudBench();
    if (FormDebugLog && FormDebugLog->Visible()) {
        const auto ms = [&bench](int slot) { return std::to_string(bench.Ms(slot)); };
        if (MainForm && MainForm->DevViewMode == kNaviDevViewTileCache) {
            FormDebugLog->PushString("rsz tmp " + ms(18) + ", raster " + ms(19) + ", disp " + ms(20));
        } else {
            FormDebugLog->PushString("rsz tmp " + ms(4) + ", rsz show " + ms(5) + ", vector " + ms(6) +
                                     " , draw show " + ms(7));
            FormDebugLog->PushString("show tmp " + ms(8) + ", tmp dest " + ms(9) + ", post " + ms(10));
        }
        FormDebugLog->PushString("");
    }
    // The counters are cleared even when no log is showing, so each drag starts its measurement
    // afresh.
    bench.ClearUV();
}

void TFormNavi::FormMouseDown(TMouseButton button, TShiftState, int x, int y) {
    // Left is 1, right 2 and middle 4. This is set before UpdateCursor, which reads it.
    PressButton = button == mbMiddle ? 4 : button == mbRight ? 2 : 1;
    TMDIChild* child = ActiveDocument();
    if (child) UpdateCursor();
    NaviView.OnMouseDown(Handle(), child ? child->Handle() : nullptr, child ? &child->Event : nullptr, x, y,
                         PressButton);
}

void TFormNavi::FormMouseMove(TShiftState shift, int x, int y) {
    TMDIChild* child = ActiveDocument();
    // Only NaviView's handling of the move is timed; the status bar and caption updates below stay
    // out of the figure.
    const uint64_t t0 = NTick();
    NaviView.OnMouseMove(Handle(), child ? child->Handle() : nullptr, child ? &child->Event : nullptr, x, y,
                         PressButton);
    const int took = static_cast<int>(NTick() - t0);
    if (!child) return;
    if (shift.Contains(ssLeft)) FpsCaption(took);
    if (shift.Contains(ssRight)) child->UpdateCaption();
}

void TFormNavi::FormMouseUp(TMouseButton, TShiftState, int x, int y) {
    // Back to 1 before UpdateCursor, otherwise the zoom cursor would stay on after a right drag.
    PressButton = 1;
    TMDIChild* child = ActiveDocument();
    if (child) UpdateCursor();
    NaviView.OnMouseUp(Handle(), child ? child->Handle() : nullptr, child ? &child->Event : nullptr, x, y, 1);
    {
        // The block ends the wait cursor before the log lines are written. ClearCaption precedes
        // UpdateControl so that the fresh undo and redo texts can be seen.
        const CWaitCursor wait;
        NaviRefresh(u"FormBrush");
        NaviRefresh(u"FormBrushControl");
        ClearCaption();
        UpdateControl();
    }
    AddHandLog();
}

// The same call as the tool bar's default button.
void TFormNavi::FormDblClick() {
    if (MainForm) SetView(*MainForm, 2);
}

}  // namespace vuvo
