/*
 * Three modal dialogs that draw effect lines on the active layer share one base form. It builds
 * the common sliders, previews the lines and commits them on OK. Execute prepares the view
 * filter's work copy and starts the timer. While the dialog is open, a slider move redraws the
 * work copy quickly, and the timer follows with a full drawing once the settings have rested. OK
 * runs Filter, which draws the same settings with the same seed into a coverage image and commits
 * it with undo. The derived forms add their own controls, call Wire after building them, and turn
 * the settings into a line record in Rasterise.
 */
#include "ui/dialogs/effects/effect_line_forms.h"

#include <algorithm>

#include "core/geometry/rect.h"
#include "core/image/image_view.h"
#include "core/pixel/pixel.h"
#include "tiles/draw/line_draw.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "engine/settings/progress_glue.h"
#include "engine/tool/didud_control.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/hook_message.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/statusbar.h"
#include "toolkit/timer.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/ui_helpers.h"
#include "view/draw/view_filter.h"
#include "view/preview/view_preview.h"
#include "view/view.h"

namespace vuvo {

TFormFilterConcent* FormFilterConcent = nullptr;
TFormFilterUni* FormFilterUni = nullptr;
TFormFilterRyusen* FormFilterRyusen = nullptr;

namespace {

using K = TControlKind;

constexpr int kEffectRowTop = 8;
constexpr int kEffectRowStep = 30;
constexpr int kEffectThumbW = 200;
constexpr int kEffectThumbH = 293;

// A labelled track bar with its value label, in row `row` of the left column.
void EffectSlider(TForm& form, int row, std::u16string_view label, std::u16string_view caption,
                  std::u16string_view bar, std::u16string_view value, TLabel*& labelSlot, TTrackBar*& barSlot,
                  TLabel*& valueSlot, int min, int max, int position) {
    // Row 9, for example, starts at 8 + 9 * 30 = 278 pixels.
    const int top = kEffectRowTop + row * kEffectRowStep;
    std::vector<TControlRow> rows;
    // An empty label or value name leaves that control out and its slot untouched. The sea-urchin
    // form relies on this for its bare centre slider.
    if (!label.empty()) rows.push_back({K::Label, label, {}, {8, top + 4, 110, 18}, caption, Into(labelSlot)});
    rows.push_back({K::TrackBar, bar, {}, {120, top, 150, 28}, {}, Into(barSlot),
                    {.min = min, .max = max, .position = position, .step = 10}});
    if (!value.empty()) rows.push_back({K::Label, value, {}, {274, top + 4, 130, 18}, {}, Into(valueSlot)});
    BuildControls(form, rows);
}

// The generator's record framed for one drawing, and the drawing into whichever target is set.
template <class Generator, class... Centre>
void EffectDrawWith(Generator& g, const TEffectDraw& d, Centre... centre) {
    // The centre arguments are a pack because the radial and sea-urchin lines pass cx_, cy_ while
    // the parallel lines pass nothing. In that case Rasterize gets the colour straight after the
    // scale.
    g.clip = d.clip;
    g.mask = d.mask;
    g.offsetX = d.offsetX;
    g.offsetY = d.offsetY;
    g.callback = d.callback;
    g.simpleLines = d.quick;
    // The first target set wins, in the order 32, 8, 1 bit, and each goes with the colour of its
    // own depth. With no target nothing is drawn.
    if (d.target32) {
        g.Rasterlize(*d.target32, d.rect, d.scale, centre..., d.color32);
    } else if (d.target8) {
        g.Rasterlize(*d.target8, d.rect, d.scale, centre..., d.color8);
    } else if (d.target1) {
        g.Rasterlize(*d.target1, d.rect, d.scale, centre..., d.color1);
    }
}

// Returns null when there is no selection or its mask has no tile, so an empty selection counts as
// no mask instead of one that hides everything. The pointer belongs to the engine's selection.
CImageTile8* EffectSelectionMask(CDidudEngine& engine) {
    CDidudSelect* select = engine.ActiveSelect();
    return select && select->mask.HasAnyTile() ? &select->mask : nullptr;
}

}  // namespace

// ---- Shared ----

TFormEffectLines::TFormEffectLines(TComponent* owner, std::u16string_view name, std::u16string_view caption,
                                   int width, int height, bool waves)
    : TForm(owner), seed_(static_cast<uint32_t>(NTick())) {
    // The seed was taken from the clock in the initialiser and stays until Init Random is clicked,
    // so redraws with other settings keep the same random sequence.
    DesignForm(*this, {name, caption, width, height});
    EffectSlider(*this, 0, u"LabelLength", u"Length", u"TrackBarLen", u"LabelLenValue", LabelLength, TrackBarLen,
                 LabelLenValue, 4, 100, 50);
    EffectSlider(*this, 1, u"LabelWidth", u"Width", u"TrackBarWidth", u"LabelWidthValue", LabelWidth, TrackBarWidth,
                 LabelWidthValue, 4, 100, 33);
    EffectSlider(*this, 2, u"LabelDensity", u"Density", u"TrackBarDensity", u"LabelDensityValue", LabelDensity,
                 TrackBarDensity, LabelDensityValue, 1, 100, 25);
    EffectSlider(*this, 3, u"LabelLengthRandom", u"Length Random", u"TrackBarLenRandom", u"LabelLenRandomValue",
                 LabelLengthRandom, TrackBarLenRandom, LabelLenRandomValue, 0, 100, 20);
    EffectSlider(*this, 4, u"LabelDensityRandom", u"Density Random", u"TrackBarDensityRandom",
                 u"LabelDensityRandomValue", LabelDensityRandom, TrackBarDensityRandom, LabelDensityRandomValue, 0,
                 100, 20);
    EffectSlider(*this, 5, u"LabelWidthRandom", u"Width Random", u"TrackBarWidthRandom", u"LabelWidthRandomValue",
                 LabelWidthRandom, TrackBarWidthRandom, LabelWidthRandomValue, 0, 100, 0);
    // Without waves these controls are not built. Wire, Positions, UpdateLabel and TimerTick
    // therefore test the wave pointers before use, and a form built that way can put its own
    // controls in rows 6 and below.
    if (waves) {
        const int waveTop = kEffectRowTop + 6 * kEffectRowStep;
        BuildControls(*this, {
            {K::Label, u"LabelWaveNum", {}, {8, waveTop + 4, 110, 18}, u"Wave Num", Into(LabelWaveNum)},
            {K::Edit, u"EditWaveNum", {}, {120, waveTop + 2, 60, 22}, u"0", Into(EditWaveNum)},
            {K::UpDown, u"UpDownWaveNum", {}, {180, waveTop + 2, 17, 22}, {}, Into(UpDownWaveNum),
             {.min = 0, .max = 1024, .position = 0, .associate = u"EditWaveNum"}},
        });
        EffectSlider(*this, 7, u"LabelWavePower", u"Wave Power", u"TrackBarWavePower", u"LabelWavePowerValue",
                     LabelWavePower, TrackBarWavePower, LabelWavePowerValue, 0, 50, 10);
        EffectSlider(*this, 8, u"LabelWavePhase", u"Wave Phase", u"TrackBarWavePhase", u"LabelWavePhaseValue",
                     LabelWavePhase, TrackBarWavePhase, LabelWavePhaseValue, 0, 100, 0);
    }
    // The button row hangs from the form's height, so a taller form leaves room for more slider
    // rows. With a height of 480 the buttons stand at 420 and the anti-aliasing box at 390, below
    // row 11, which starts at 338.
    const int bottom = height - 60;
    BuildControls(*this, {
        {K::CheckBox, u"CheckBoxAADraw", {}, {8, bottom - 30, 160, 20}, u"Anti-aliasing", Into(CheckBoxAADraw),
         {.flags = rfChecked}},
        {K::Button, u"ButtonReset", {}, {8, bottom, 90, 25}, u"Reset", Into(ButtonReset)},
        {K::Button, u"ButtonRnd", {}, {104, bottom, 100, 25}, u"Init Random", Into(ButtonRnd)},
        {K::BitBtn, u"BitBtnOk", {}, {width - 170, bottom, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {width - 88, bottom, 75, 25}, u"Cancel", Into(BitBtnCancel),
         {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    Timer = new TTimer(this);
    Timer->SetName(u"Timer");
    Timer->SetInterval(100);
    // The timer starts switched off: ticks have a purpose only while Execute shows the dialog.
    Timer->SetEnabled(false);
}

TFormEffectLines::~TFormEffectLines() = default;

// Connects the shared controls. A derived constructor calls it once its controls are built and
// sets its own handlers afterwards. In the other order the assignments here would overwrite a
// derived OnShow or anti-aliasing handler.
void TFormEffectLines::Wire() {
    for (TTrackBar* bar : {TrackBarLen, TrackBarWidth, TrackBarDensity, TrackBarLenRandom, TrackBarDensityRandom,
                           TrackBarWidthRandom, TrackBarWavePower, TrackBarWavePhase}) {
        if (bar) bar->OnChange = [this](TObject*) { TrackChanged(); };
    }
    if (UpDownWaveNum) {
        // This event comes before the new position is in place, so the handler just stamps the
        // time. The timer later sees the changed position through StateChanged and redraws then.
        // The edit's key handler works the same way.
        UpDownWaveNum->OnChangingEx = [this](TObject*, bool&, int, TUpDownDirection) { Changed(); };
        UpDownWaveNum->OnClick = [this](TObject*, TUDBtnType) { Changed(); };
        EditWaveNum->OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { Changed(); };
    }
    CheckBoxAADraw->OnClick = [this](TObject*) { UpdateChild(false); };
    ButtonReset->OnClick = [this](TObject*) { Reset(); };
    ButtonRnd->OnClick = [this](TObject*) {
        // A new seed gives another random arrangement for unchanged settings. The positions do not
        // show this change, so the redraw is made here and not left to the timer.
        seed_ = static_cast<uint32_t>(NTick());
        UpdateChild(false);
    };
    Timer->OnTimer = [this](TObject*) { TimerTick(); };
    // Draws the first preview, in full, as soon as the dialog appears.
    OnShow = [this](TObject*) { UpdateChild(false); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

// The active document window, or null when there is none or it has no engine. It is looked up at
// each use and not stored, so each caller has to handle null.
TMDIChild* TFormEffectLines::Document() const {
    TMDIChild* child = ActiveChild();
    return child && child->Engine() ? child : nullptr;
}

void TFormEffectLines::Changed() {
    // Positions set by Reset are not the user's changes and must not restart the waiting time.
    if (!resetting_) lastChange_ = NTick();
}

void TFormEffectLines::TrackChanged() {
    if (resetting_) return;
    UpdateChild(true);
    // Stamped after the quick drawing, so the waiting time runs from the end of the drawing. A
    // slow drawing does not use it up.
    lastChange_ = NTick();
}

// Collects the settings of the shared controls and lets ReadExtra add those of the derived form.
// Without wave controls the wave fields keep the defaults of the structure.
TEffectLinePositions TFormEffectLines::Positions() const {
    TEffectLinePositions p;
    p.length = TrackBarLen->Position();
    p.width = TrackBarWidth->Position();
    p.density = TrackBarDensity->Position();
    p.lengthRandom = TrackBarLenRandom->Position();
    p.densityRandom = TrackBarDensityRandom->Position();
    p.widthRandom = TrackBarWidthRandom->Position();
    if (UpDownWaveNum) {
        p.waveNum = UpDownWaveNum->Position();
        p.wavePower = TrackBarWavePower->Position();
        p.wavePhase = TrackBarWavePhase->Position();
    }
    p.antiAlias = CheckBoxAADraw->Checked();
    ReadExtra(&p);
    return p;
}

// Takes the present settings as the reference for StateChanged and clears moved_. Called together
// with a full redraw, it keeps the timer from drawing the same state again.
void TFormEffectLines::InitState() {
    reference_ = Positions();
    moved_ = false;
    lastChange_ = NTick();
}

bool TFormEffectLines::StateChanged() const {
    TEffectLinePositions now = Positions();
    // The boxes redraw on their own click; the reference is of the positions.
    now.antiAlias = reference_.antiAlias;
    now.outside = reference_.outside;
    now.inside = reference_.inside;
    now.taper = reference_.taper;
    // A drag in the picture changes the centre or the angle, which are not among the positions, so
    // moved_ has to report it.
    return moved_ || !(now == reference_);
}

void TFormEffectLines::UpdateLabel() {
    const auto number = [](int v) { return UiNumber(v); };
    LabelLenValue->SetCaption(number(TrackBarLen->Position()));
    TMDIChild* child = Document();
    // The width text depends on the document's resolution; 600 stands in when no document is open.
    LabelWidthValue->SetCaption(EffectLineWidthText(TrackBarWidth->Position(), child ? child->Engine()->Dpi() : 600));
    LabelDensityValue->SetCaption(number(TrackBarDensity->Position()));
    LabelLenRandomValue->SetCaption(number(TrackBarLenRandom->Position()));
    LabelDensityRandomValue->SetCaption(number(TrackBarDensityRandom->Position()));
    LabelWidthRandomValue->SetCaption(number(TrackBarWidthRandom->Position()));
    if (LabelWavePowerValue) LabelWavePowerValue->SetCaption(number(TrackBarWavePower->Position()));
    if (LabelWavePhaseValue) LabelWavePhaseValue->SetCaption(number(TrackBarWavePhase->Position()));
}

// Runs the dialog from start to finish. Without a document or a view filter it returns before
// anything is shown. The reference state is taken last, after Opening and Opened have had their
// chance to set things up.
void TFormEffectLines::Execute(int) {
    TMDIChild* child = Document();
    if (!child || !child->View.filter) return;
    CDidudEngine& doc = *child->Engine();
    child->View.filter->WorkUpdate();
    Opening(*child);
    const CDidudLayer* layer = doc.ActiveLayer();
    // Anti-aliasing can be chosen on any layer but a 1-bit one. With no active layer the box stays
    // enabled.
    CheckBoxAADraw->SetEnabled(!layer || layer->type != kLayer1);
    EffectLineCentre(doc, &cx_, &cy_);
    Opened(*child);
    UpdateLabel();
    Timer->SetEnabled(true);
    InitState();
    if (ShowModal() == mrOk) {
        Filter();
        if (MainForm) MainForm->FormUpdate(33);
    }
    Timer->SetEnabled(false);
    // The document is looked up again because the modal loop ran in between. The work copy is
    // dropped after OK as well as after Cancel, so the view goes back to showing the document
    // itself.
    if (TMDIChild* still = Document()) {
        if (still->View.filter) still->View.filter->WorkClear();
        still->UpdateViewDirty();
    }
}

// Draws the preview into the filter's work copy, not into the layer. A fast call comes from
// dragging and may use simpler lines; the other calls draw in full under a wait cursor.
void TFormEffectLines::UpdateChild(bool fast) {
    TMDIChild* child = Document();
    if (!child || !child->View.filter) return;
    UpdateLabel();
    CDidudEngine& doc = *child->Engine();
    CDidudViewFilter& filter = *child->View.filter;
    filter.WorkUpdate();
    // The optional keeps the wait cursor alive until the function returns, and leaves it out of
    // fast calls, where it would flicker during a drag.
    std::optional<CWaitCursor> wait;
    if (!fast) wait.emplace();
    const CDidudLayer* layer = doc.ActiveLayer();
    if (!layer) return;
    TEffectDraw draw;
    draw.mask = EffectSelectionMask(doc);
    draw.offsetX = layer->ofsx;
    draw.offsetY = layer->ofsy;
    // Just the part shown in the window is drawn, which keeps a preview of a large document quick.
    draw.clip = child->View.ShownClient();
    // The work copy stands at the view's reduction level: the lines are drawn at its scale.
    draw.scale = filter.scale;
    // The duration of the last full drawing goes into the choice between simple and full lines
    // during a drag.
    draw.quick = EffectQuickMode(fast, lastFullMs_);
    NRECT rect(0, 0, doc.width, doc.height);
    draw.rect = &rect;
    const CDidudControl* control = child->Event.Control();
    // Opaque black stands in when the window has no control to give a colour.
    const TBpp32 colour = control ? control->Color() : TBpp32{0xFF000000u};
    const double zoom = child->View.info->zoom;
    switch (layer->type) {
        case kLayer32:
            draw.target32 = &filter.work32;
            draw.color32 = colour;
            break;
        case kLayer8:
            draw.target8 = &filter.work8;
            draw.color8 = control ? control->Color8() : TBpp8{255};
            break;
        case kLayer1:
            // At a zoom of 0.5 or less a 1-bit layer is previewed in the 8-bit work copy, above
            // that in the 1-bit one. A zoom of 0.5 itself takes the 8-bit branch.
            if (zoom <= 0.5) {
                draw.target8 = &filter.work8;
                draw.color8 = control ? control->Color8() : TBpp8{255};
            } else {
                draw.target1 = &filter.work1;
                draw.color1 = control ? control->Color1() : TBpp1{1};
            }
            break;
        // Other layer types set no target, so Rasterise is skipped below, though the view is still
        // updated.
        default: break;
    }
    const uint64_t start = NTick();
    // The generator is seeded afresh before each drawing. Without this the random lines would jump
    // to new places at each slider step.
    srand(seed_);
    if (draw.target32 || draw.target8 || draw.target1) Rasterise(Positions(), draw);
    // Quick drawings are not measured, since their time says nothing about a full one. The cap of
    // 2^30 keeps the value within an int.
    if (!fast) lastFullMs_ = static_cast<int>(std::min<uint64_t>(NTick() - start, 1u << 30));
    // The document window composes its view at once: the next slider step must not come first.
    child->UpdateViewDirty();
}

// Runs every 100 ms while the timer is on. It matches the wave sliders to the wave number and
// makes the full drawing that follows quick ones.
void TFormEffectLines::TimerTick() {
    if (!Visible()) return;
    if (UpDownWaveNum) {
        const bool waves = EffectWaveControlsEnabled(UpDownWaveNum->Position());
        for (TControl* c : {static_cast<TControl*>(TrackBarWavePower), static_cast<TControl*>(TrackBarWavePhase),
                            static_cast<TControl*>(LabelWavePower), static_cast<TControl*>(LabelWavePowerValue),
                            static_cast<TControl*>(LabelWavePhase), static_cast<TControl*>(LabelWavePhaseValue)}) {
            // Sets the state only where it differs, so the controls are not touched on each tick.
            if (c->Enabled() != waves) c->SetEnabled(waves);
        }
    }
    if (EffectSettleDue(StateChanged(), static_cast<uint32_t>(NTick()), static_cast<uint32_t>(lastChange_))) {
        // Renewing the reference first makes one change lead to one full drawing; otherwise the
        // next ticks would find the same difference again.
        InitState();
        UpdateChild(false);
    }
}

// Commits the lines to the document. It returns for a missing document before BeforeProgress, so
// that call and AfterProgress stay paired.
void TFormEffectLines::Filter() {
    TMDIChild* child = Document();
    if (!child) return;
    CDidudEngine& doc = *child->Engine();
    BeforeProgress(false);
    const TEffectLinePositions p = Positions();
    TEffectDraw draw;
    draw.mask = EffectSelectionMask(doc);
    draw.callback = DidudCallback();
    NRECT bounds;
    // Without selection bounds the clip keeps its default.
    if (EffectSelectionBounds(doc, &bounds)) draw.clip = bounds;
    // The lines are drawn as coverage at full strength, 255. The real colour goes to
    // EffectLinesCommit separately.
    draw.color8 = TBpp8{255};
    const CDidudControl* control = child->Event.Control();
    const TBpp32 colour = control ? control->Color() : TBpp32{0xFF000000u};
    const CDidudLayer* layer = doc.ActiveLayer();
    // The layer type is tested here too, because the halftone box can be disabled on another layer
    // and still be ticked.
    const bool halftone = Halftone() && layer && layer->type == kLayer1;
    TEffectLinePositions lines = p;
    // The dots follow the coverage: its edges are smoothed for them whatever the box says.
    if (halftone) lines.antiAlias = true;
    // The same seed as in the preview is handed on, so the result follows the arrangement the user
    // saw. The drawing function holds references to locals of this method and must not be kept
    // after the call.
    EffectLinesCommit(
        doc, child->Undo, nullptr, colour, seed_, UndoLabel(),
        [this, &lines, &draw](CImageTile8& coverage, NRECT* rect) {
            TEffectDraw into = draw;
            into.target8 = &coverage;
            into.rect = rect;
            Rasterise(lines, into);
        },
        halftone);
    AfterProgress();
}

void TFormEffectLines::Reset() {
    // While this is set, the sliders' change events return at once. The redraw below then happens
    // once for the whole set and not for each slider.
    resetting_ = true;
    const TEffectLinePositions d;
    TrackBarLen->SetPosition(d.length);
    TrackBarWidth->SetPosition(d.width);
    TrackBarDensity->SetPosition(d.density);
    TrackBarLenRandom->SetPosition(d.lengthRandom);
    TrackBarDensityRandom->SetPosition(d.densityRandom);
    TrackBarWidthRandom->SetPosition(d.widthRandom);
    if (UpDownWaveNum) {
        UpDownWaveNum->SetPosition(d.waveNum);
        TrackBarWavePower->SetPosition(d.wavePower);
        TrackBarWavePhase->SetPosition(d.wavePhase);
    }
    ResetExtra();
    resetting_ = false;
    UpdateChild(false);
    // Taken after the new positions are in place, so the timer does not see the reset as a further
    // change.
    InitState();
}

// ---- Radial lines ----

TFormFilterConcent::TFormFilterConcent(TComponent* owner)
    : TFormEffectLines(owner, u"FormFilterConcent", u"Radial Lines", 640, 420) {
    EffectSlider(*this, 9, u"LabelAspect", u"Width : Height", u"TrackBarAspect", u"LabelAspectValue", LabelAspect,
                 TrackBarAspect, LabelAspectValue, -100, 100, 0);
    BuildControls(*this, {
        {K::PaintBox, u"PaintBox", {}, {420, 8, kEffectThumbW, kEffectThumbH}, {}, Into(PaintBox)},
    });
    PaintBox->SetCursor(crHandPoint);
    // The handlers below belong to this form and come after Wire, which knows just the shared
    // controls.
    Wire();
    TrackBarAspect->OnChange = [this](TObject*) { TrackChanged(); };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        if (!shift.Contains(ssLeft) || thumbScale_ <= 0) return;
        // The inverse of the mapping in UpdateView. With a scale of 0.1 and thumbY_ at 46, a mouse
        // y of 96 gives cy_ = (96 - 46) / 0.1 = 500. The result is not limited, so a point beside
        // the thumbnail puts the centre outside the document.
        cx_ = (x - thumbX_) / thumbScale_;
        cy_ = (y - thumbY_) / thumbScale_;
        UpdateView();
        UpdateChild(true);
    };
    // Releasing the button makes the next settled tick replace the quick drawing with a full one.
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { moved_ = true; };
}

TFormFilterConcent::~TFormFilterConcent() = default;

void TFormFilterConcent::ReadExtra(TEffectLinePositions* p) const { p->aspect = TrackBarAspect->Position(); }

void TFormFilterConcent::ResetExtra() { TrackBarAspect->SetPosition(0); }

// Prepares the thumbnail for the centre picker. The lower limits of 1 keep an empty document or a
// very narrow fit from giving a zero-sized image or a division by zero. The scale comes from the
// width and serves both axes.
void TFormFilterConcent::Opening(TMDIChild& child) {
    CDidudEngine& doc = *child.Engine();
    NRECT fit;
    FitRect(kEffectThumbW, kEffectThumbH, std::max(1, doc.width), std::max(1, doc.height), &fit);
    thumbnail_ = CImage32(std::max(1, fit.w), std::max(1, fit.h));
    thumbScale_ = static_cast<double>(thumbnail_.width) / std::max(1, doc.width);
    DrawThumbnail(&doc, &thumbnail_);
    UpdateView();
}

void TFormFilterConcent::UpdateView() {
    CImage32& surface = PaintBox->Surface();
    surface.FillChecker(TBpp32{0xFFFFFFFFu}, TBpp32{0xFFE8E8E8u}, 5);
    // The thumbnail's corner is kept in members because the mouse handler needs it to turn a click
    // back into document coordinates.
    thumbX_ = surface.width / 2 - thumbnail_.width / 2;
    thumbY_ = surface.height / 2 - thumbnail_.height / 2;
    surface.Blt(thumbX_, thumbY_, &thumbnail_);
    const int mx = static_cast<int>(thumbX_ + thumbScale_ * cx_), my = static_cast<int>(thumbY_ + thumbScale_ * cy_);
    // The marker is a red square of 6 x 6 pixels (-3 to 2) with a white one of 4 x 4 (-2 to 1) on
    // top, which leaves a red border one pixel wide.
    for (int y = -3; y < 3; ++y)
        for (int x = -3; x < 3; ++x) surface.PixelSet(mx + x, my + y, TBpp32{0xFFFF0000u});
    for (int y = -2; y < 2; ++y)
        for (int x = -2; x < 2; ++x) surface.PixelSet(mx + x, my + y, TBpp32{0xFFFFFFFFu});
    PaintBox->Invalidate();
}

void TFormFilterConcent::Rasterise(const TEffectLinePositions& p, const TEffectDraw& draw) const {
    CFilterLine line;
    EffectLineRecord(p, &line);
    EffectDrawWith(line, draw, cx_, cy_);
}

// ---- Sea-urchin lines ----

TFormFilterUni::TFormFilterUni(TComponent* owner) : TFormEffectLines(owner, u"FormFilterUni", u"Sea Urchin Lines", 420, 480) {
    EffectSlider(*this, 9, u"LabelOffsetRandom", u"Offset Random", u"TrackBarOffsetRandom",
                 u"LabelOffsetRandomValue", LabelOffsetRandom, TrackBarOffsetRandom, LabelOffsetRandomValue, 0, 100,
                 0);
    const int top = kEffectRowTop + 10 * kEffectRowStep;
    TLabel* none = nullptr;
    BuildControls(*this, {
        {K::CheckBox, u"CheckBoxOutside", {}, {8, top + 4, 150, 20}, u"Fade Out (Outside)", Into(CheckBoxOutside),
         {.flags = rfChecked}},
        {K::CheckBox, u"CheckBoxInside", {}, {160, top + 4, 150, 20}, u"Fade Out (Inside)", Into(CheckBoxInside),
         {.flags = rfChecked}},
    });
    // Both empty names leave the label and the value out, so the one placeholder can serve as both
    // slots.
    EffectSlider(*this, 11, {}, {}, u"TrackBarCenter", {}, none, TrackBarCenter, none, 0, 100, 50);
    // The fixed text shows in every language.
    TrackBarCenter->SetHint(u"入り抜きの中心位置");
    Wire();
    TrackBarOffsetRandom->OnChange = [this](TObject*) { TrackChanged(); };
    TrackBarCenter->OnChange = [this](TObject*) { TrackChanged(); };
    CheckBoxOutside->OnClick = [this](TObject*) { TaperClick(); };
    CheckBoxInside->OnClick = [this](TObject*) { TaperClick(); };
    // Wire's handler, which draws the first preview, is kept and called from the new one.
    // Replacing it outright would lose that drawing.
    const TNotifyEvent shown = OnShow;
    OnShow = [this, shown](TObject* sender) {
        Timer->SetEnabled(true);
        if (shown) shown(sender);
    };
    OnHide = [this](TObject*) { Timer->SetEnabled(false); };
}

TFormFilterUni::~TFormFilterUni() = default;

void TFormFilterUni::ReadExtra(TEffectLinePositions* p) const {
    p->outside = CheckBoxOutside->Checked();
    p->inside = CheckBoxInside->Checked();
    p->center = TrackBarCenter->Position();
    p->offsetRandom = TrackBarOffsetRandom->Position();
}

void TFormFilterUni::ResetExtra() {
    TrackBarCenter->SetPosition(50);
    TrackBarOffsetRandom->SetPosition(0);
    CheckBoxOutside->SetChecked(true);
    CheckBoxInside->SetChecked(true);
}

// The reference is renewed before the redraw so the timer does not repeat it. The centre slider
// can be used only with both fades ticked.
void TFormFilterUni::TaperClick() {
    InitState();
    UpdateChild(false);
    TrackBarCenter->SetEnabled(CheckBoxOutside->Checked() && CheckBoxInside->Checked());
}

// Builds a new record from the settings for each drawing, so nothing carries over from the preview
// to the commit.
void TFormFilterUni::Rasterise(const TEffectLinePositions& p, const TEffectDraw& draw) const {
    CFilterUni uni;
    EffectLineRecord(p, &uni);
    EffectDrawWith(uni, draw, cx_, cy_);
}

// ---- Speed lines ----

namespace {
constexpr const char16_t* kRyusenHalftoneOn = u"ハーフトーン処理で線の抜きを滑らかに出します (600dpi 以上推奨)";
constexpr const char16_t* kRyusenHalftoneOff = u"ハーフトーン処理OFF";
}  // namespace

TFormFilterRyusen::TFormFilterRyusen(TComponent* owner)
    : TFormEffectLines(owner, u"FormFilterRyusen", u"Parallel Lines", 640, 420, false) {
    // This form passes false for waves, so its own controls begin in row 6, at 188 pixels.
    const int top = kEffectRowTop + 6 * kEffectRowStep;
    BuildControls(*this, {
        {K::Label, u"LabelAngle", {}, {8, top + 4, 110, 18}, u"Angle", Into(LabelAngle)},
        {K::ComboBox, u"ComboBoxRad", {}, {120, top + 2, 80, 22}, u"90", Into(ComboBoxRad),
         {.items = u"-180\n-135\n-90\n-45\n0\n45\n90\n135\n180", .dropDownCount = 20}},
        {K::Label, u"LabelDeg", {}, {206, top + 4, 40, 18}, u"deg", Into(LabelDeg)},
        {K::ComboBox, u"ComboBoxType", {}, {8, top + 34, 160, 22}, {}, Into(ComboBoxType),
         {.style = csDropDownList, .items = u"Default\nLine", .itemIndex = 0}},
        {K::CheckBox, u"CheckBoxNuki", {}, {8, top + 64, 120, 20}, u"Fade Out", Into(CheckBoxNuki), {.flags = rfChecked}},
        {K::CheckBox, u"CheckBoxHalftone", {}, {140, top + 64, 120, 20}, u"Halftone", Into(CheckBoxHalftone)},
        {K::PaintBox, u"PaintBox", {}, {420, 8, kEffectThumbW, kEffectThumbH}, {}, Into(PaintBox)},
    });
    PaintBox->SetCursor(crHandPoint);
    Wire();
    // Wheel and keys go to the dialog: the type changes only through its list.
    hook_.Set(this, ComboBoxType, 7);
    // On key up the typed character is already in the text, so the angle is read with it included.
    ComboBoxRad->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { AngleChanged(); };
    ComboBoxRad->OnSelect = [this](TObject*) { AngleChanged(); };
    // Choosing a type loads its preset, replacing the slider positions, the angle and the fade.
    ComboBoxType->OnSelect = [this](TObject*) { Reset(); };
    CheckBoxNuki->OnClick = [this](TObject*) {
        InitState();
        UpdateChild(false);
    };
    // Replaces the handler set by Wire, so a click on either box also renews the reference.
    CheckBoxAADraw->OnClick = CheckBoxNuki->OnClick;
    // Changes just the status text. The preview does not show the halftone; Filter reads the box
    // when committing.
    CheckBoxHalftone->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        StatusBar->SetSimpleText(CheckBoxHalftone->Checked() ? kRyusenHalftoneOn : kRyusenHalftoneOff);
    };
    PaintBox->OnPaint = [this](TObject*) { UpdateView(); };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        if (!shift.Contains(ssLeft)) return;
        // The combo box text is the one place the angle is stored. The drag writes whole degrees
        // there, and the needle and the lines read it back through Angle.
        ComboBoxRad->SetText(UiNumber(EffectNeedleDegrees(x, y, PaintBox->Width(), PaintBox->Height())));
        UpdateView();
        UpdateChild(true);
    };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { moved_ = true; };
}

TFormFilterRyusen::~TFormFilterRyusen() = default;

// Parsed from the text at each call, in radians, as UpdateView passes it straight to cos and sin.
double TFormFilterRyusen::Angle() const { return EffectRyusenAngle(ComboBoxRad->Text()); }

void TFormFilterRyusen::ReadExtra(TEffectLinePositions* p) const { p->taper = CheckBoxNuki->Checked(); }

bool TFormFilterRyusen::Halftone() const { return CheckBoxHalftone->Checked(); }

void TFormFilterRyusen::Opening(TMDIChild& child) {
    const CDidudLayer* layer = child.Engine()->ActiveLayer();
    // Disabling the box leaves its tick as it was.
    CheckBoxHalftone->SetEnabled(layer && layer->type == kLayer1);
    UpdateView();
}

// The angle is not among the positions, so the timer would not notice a typed one; the full redraw
// is made here.
void TFormFilterRyusen::AngleChanged() {
    InitState();
    UpdateChild(false);
    UpdateView();
}

// Takes the values from the preset of the chosen type instead of the common defaults. The
// anti-aliasing and halftone boxes keep their state.
void TFormFilterRyusen::Reset() {
    resetting_ = true;
    const TEffectRyusenPreset preset = EffectRyusenPreset(ComboBoxType->ItemIndex());
    const TEffectLinePositions& d = preset.positions;
    TrackBarLen->SetPosition(d.length);
    TrackBarWidth->SetPosition(d.width);
    TrackBarDensity->SetPosition(d.density);
    TrackBarLenRandom->SetPosition(d.lengthRandom);
    TrackBarDensityRandom->SetPosition(d.densityRandom);
    TrackBarWidthRandom->SetPosition(d.widthRandom);
    ComboBoxRad->SetText(preset.angle);
    CheckBoxNuki->SetChecked(d.taper);
    resetting_ = false;
    UpdateChild(false);
    UpdateView();
    InitState();
}

// Draws the angle as a needle: a triangle with its tip 50 pixels from the middle and a base 10
// pixels wide at the other end. At angle 0 on a 200 x 293 surface the middle is (100, 146), the
// tip (150, 146) and the base corners (50, 151) and (50, 141).
void TFormFilterRyusen::UpdateView() {
    CImage32& surface = PaintBox->Surface();
    surface.FillChecker(TBpp32{0xFFFFFFFFu}, TBpp32{0xFFE8E8E8u}, 5);
    const double a = Angle(), c = std::cos(a), s = std::sin(a);
    const int ox = surface.width / 2, oy = surface.height / 2;
    const auto corner = [&](double x, double y, int shift) {
        return TPoint{static_cast<int>(x + ox) + shift, static_cast<int>(y + oy) + shift};
    };
    // The white outline comes first and the red one, moved by one pixel right and down, goes over
    // it. The needle thus gets a light edge.
    for (int shift = 0; shift <= 1; ++shift) {
        const TBpp32 colour = shift == 0 ? TBpp32{0xFFFFFFFFu} : TBpp32{0xFFFF0000u};
        const TPoint p[3] = {corner(50 * c, 50 * s, shift), corner(-50 * c - 5 * s, -50 * s + 5 * c, shift),
                             corner(-50 * c + 5 * s, -50 * s - 5 * c, shift)};
        for (int i = 0; i < 3; ++i) {
            const TPoint& from = p[i];
            // The remainder leads from the third corner back to the first and closes the triangle.
            const TPoint& to = p[(i + 1) % 3];
            DrawLineAA(&surface, from.x, from.y, 255, to.x, to.y, 255, colour);
        }
    }
    PaintBox->Invalidate();
}

// Parallel lines have no centre: the angle goes into the record, and no centre is passed to the
// drawing.
void TFormFilterRyusen::Rasterise(const TEffectLinePositions& p, const TEffectDraw& draw) const {
    CFilterRyusen lines;
    EffectLineRecord(p, Angle(), &lines);
    EffectDrawWith(lines, draw);
}

}  // namespace vuvo
