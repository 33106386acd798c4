// The current pattern and its fill: the pattern list's selection loaded into the store, the live fill in
// the document view while the paste-pattern dialog is up, and the fill of the active layer on "Paste".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "algorithms/effect/texture_fill.h"
#include "core/dialog/dialog.h"
#include "core/text/string_helpers.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "engine/settings/progress_glue.h"
#include "engine/settings/system.h"
#include "operations/shape_brush/gradient_fill.h"
#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/texture_property_form.h"
#include "ui/brushes/texture_tiles.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/draw/view_filter.h"
#include "view/view.h"

namespace vuvo {

namespace {

// The layer list and its controls, and the navigator.
constexpr uint32_t kPatternPasteUpdate = 33;
// Pastes over more pixels than this ask first.
constexpr int64_t kPatternLargePaste = 0x3FFFFF;

TFormTextureProperty* PatternFillDialog() {
    return dynamic_cast<TFormTextureProperty*>(Windows().Form(u"FormTextureProperty"));
}

// A layer the fill can change: a visible, unlocked raster layer.
bool PatternFillTarget(const CDidudLayer* layer) {
    return layer != nullptr && layer->TypeBitmap() && layer->visible && !layer->locked;
}

// The document pixels a rectangle of the work copy (at scale m) covers, with a pixel to spare on each
// side for the view's resampling.
NRECT PreviewDocumentArea(const NRECT& r, double m, int ofsx, int ofsy) {
    if (r.w <= 0 || r.h <= 0 || !(m > 0.0)) return NRECT();
    const int64_t x0 = static_cast<int64_t>(std::floor(r.x / m)) - 1 + ofsx;
    const int64_t y0 = static_cast<int64_t>(std::floor(r.y / m)) - 1 + ofsy;
    const int64_t x1 = static_cast<int64_t>(std::ceil((int64_t{r.x} + r.w) / m)) + 1 + ofsx;
    const int64_t y1 = static_cast<int64_t>(std::ceil((int64_t{r.y} + r.h) / m)) + 1 + ofsy;
    auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); };
    return NRECT(clamp(x0), clamp(y0), clamp(x1) - clamp(x0), clamp(y1) - clamp(y0));
}

}  // namespace

int TFormBrush::SelectedPattern() const {
    const int i = TextureView.activeIndex;
    return i >= 0 && i < static_cast<int>(Textures.size()) ? i : -1;
}

bool TFormBrush::UpdateCurrentTexture() {
    const int i = SelectedPattern();
    if (i < 0) return false;
    const std::u16string& path = Textures[i].path;
    if (PatternStore.Loaded() && PatternStore.TextureFile == path) return true;
    const std::u16string before = PatternStore.TextureFile;
    const bool loaded = PatternStore.Load(path);
    // Every load, and a failed one while the dialog still shows a pattern, starts the dialog afresh; a
    // failure repeated by the option panel's tick changes nothing.
    TFormTextureProperty* dialog = PatternFillDialog();
    if (dialog == nullptr) return loaded;
    if (PatternStore.TextureFile != before || (!loaded && dialog->TextureBpp != 0)) {
        dialog->UpdatePreviewImage(PatternStore);
        dialog->Initialize();
    }
    return loaded;
}

void TFormBrush::UpdateChildTexture(bool draft) {
    TMDIChild* child = ActiveDocument();
    if (child == nullptr || child->Engine() == nullptr) return;
    CDidudViewFilter& filter = *child->View.filter;
    const NRECT shown = child->View.ShownClient();
    const bool known = filter.previewing && filter.filledZoom != 0.0 && filter.filledZoom == child->View.info->zoom &&
                       filter.filledShown == shown;
    const NRECT before = filter.filled;
    DrawChildTexture(*child, draft);
    // A step changes only what it fills and what the step before filled (the fresh copy put the rest
    // back): through a selection that is a part of the view. The first step, or one after a zoom or a
    // scroll, shows the whole view.
    const bool same = known && filter.filledZoom == child->View.info->zoom && filter.filledShown == shown;
    NRECT area = before;
    area.Add(&filter.filled);
    NRECT seen;
    seen.GetAnd(&area, &shown);
    if (!same || seen == shown) {
        // A later step that covers the view composes just the window: the scroll cache's cells reach
        // beyond it, and the next step would throw them away.
        const bool cache = child->View.scrollCacheEnabled;
        if (same) child->View.scrollCacheEnabled = false;
        child->UpdateViewDirty();
        child->View.scrollCacheEnabled = cache;
        return;
    }
    if (seen.w <= 0 || seen.h <= 0) return;
    child->View.AddDirty(area.x, area.y, area.w, area.h);
    child->UpdateViewMarked();
}

void TFormBrush::DrawChildTexture(TMDIChild& child, bool draft) {
    TFormTextureProperty* dialog = PatternFillDialog();
    if (child.Engine() == nullptr || dialog == nullptr) return;
    // The document the view shows, whose layer and selection the preview copies.
    CDidudEngine& doc = child.View.engine != nullptr ? *child.View.engine : *child.Engine();
    const CDidudLayer* layer = doc.ActiveLayer();
    CDidudViewFilter& filter = *child.View.filter;
    filter.WorkUpdate();
    NRECT area = filter.ShownClientFilter();
    filter.filled = NRECT();
    filter.filledZoom = child.View.info->zoom;
    filter.filledShown = child.View.ShownClient();
    if (layer == nullptr || !layer->TypeBitmap() || !PatternStore.Loaded()) return;
    const CDidudSelect* select = doc.ActiveSelect();
    const CImageTile8* mask =
        dialog->UseSelection() && select != nullptr && select->mask.HasAnyTile() ? filter.Mask() : nullptr;
    // Through a selection only its part of the view is filled: nothing outside it could change.
    if (mask != nullptr) area = filter.FilterRect();
    // The work copy is at the view's level: the pattern is sampled at the same level.
    double m = 1.0;
    const int n = FilterPreviewLevel(child.View.info->zoom, &m);
    filter.filled = PreviewDocumentArea(area, m, layer->ofsx, layer->ofsy);
    if (mask != nullptr) {
        // The fill's rectangle is cut to whole tiles of the selection: the screen changes only over its
        // pixels (and a level pixel around them).
        NRECT pixels = select->mask.AllocatedRectDetail();
        const int pad = static_cast<int>(std::ceil(1.0 / m)) + 2;
        pixels.Extend(pad, pad);
        NRECT cut;
        cut.GetAnd(&filter.filled, &pixels);
        filter.filled = cut;
    }
    CFilterTextureInfo info;
    info.opacity = dialog->Alpha();
    info.hue = dialog->Hue();
    info.scale = m;
    info.maskOffsetX = static_cast<int>(layer->ofsx * m);
    info.maskOffsetY = static_cast<int>(layer->ofsy * m);
    info.offsetX = static_cast<int>(dialog->PatternX);
    info.offsetY = static_cast<int>(dialog->PatternY);
    info.zoom = dialog->Zoom();
    info.angle = dialog->Angle();
    info.smooth = !draft;
    info.protectAlpha = layer->protectAlpha;
    CImageTile32* dst32 = layer->type == kLayer32 ? &filter.work32 : nullptr;
    CImageTile8* dst8 = layer->type == kLayer8 || (layer->type == kLayer1 && n > 0) ? &filter.work8 : nullptr;
    CImageTile1* dst1 = layer->type == kLayer1 && n == 0 ? &filter.work1 : nullptr;
    static const CDither kNoScreen;
    const CDither& screen = doc.system != nullptr ? doc.system->dither : kNoScreen;
    switch (PatternStore.TextureBpp) {
        case 32:
            if (const CImageTile32* source = PatternStore.Tile32(n)) {
                std::optional<CWaitCursor> wait;
                if (IsFillTextureSlow(*source, &info)) wait.emplace();
                FilterTexture32(dst32, dst8, dst1, area, mask, *source, m * PatternStore.TextureTile32.width,
                                m * PatternStore.TextureTile32.height, &info, screen);
            }
            break;
        case 8:
            if (const CImageTile8* source = PatternStore.Tile8(n))
                FilterTexture8(dst32, dst8, dst1, area, mask, *source, m * PatternStore.TextureTile8.width,
                               m * PatternStore.TextureTile8.height, &info, screen);
            break;
        case 1: {
            const double tw = m * PatternStore.TextureTile1.width, th = m * PatternStore.TextureTile1.height;
            if (const CImageTile8* coverage = PatternStore.Tile1Level(n)) {
                // A 1-bit layer previews at a reduced level in its grey work copy.
                if (layer->type == kLayer1) dst8 = &filter.work8, dst1 = nullptr;
                FilterTexture8(dst32, dst8, dst1, area, mask, *coverage, tw, th, &info, screen);
            } else {
                FilterTexture1(dst32, dst8, dst1, area, mask, PatternStore.TextureTile1, tw, th, &info);
            }
            break;
        }
        default: break;
    }
}

void TFormBrush::PropPopupTexture() {
    if (Textures.empty() || SelectedPattern() < 0) return;
    UpdateCurrentTexture();
    TFormTextureProperty* dialog = PatternFillDialog();
    if (dialog == nullptr) return;
    TMDIChild* child = ActiveDocument();
    {
        const CWaitCursor wait;
        dialog->OnPreview = [this](bool draft) { UpdateChildTexture(draft); };
        UpdateChildTexture(false);
        const CDidudLayer* layer = child && child->Engine() ? child->Engine()->ActiveLayer() : nullptr;
        // A pattern that could not be loaded pastes nothing, not the one held before.
        dialog->BitBtnOk->SetEnabled(PatternFillTarget(layer) && PatternStore.Loaded());
        const int bpp = PatternStore.TextureBpp;
        dialog->LabelHue->SetEnabled(bpp == 32);
        std::u16string size;
        if (PatternStore.Loaded()) {
            int w = 0, h = 0;
            if (const CImage32* i = PatternStore.Image32()) w = i->width, h = i->height;
            if (const CImage8* i = PatternStore.Image8()) w = i->width, h = i->height;
            if (const CImage1* i = PatternStore.Image1()) w = i->width, h = i->height;
            size = IntToStringN(w) + u" * " + IntToStringN(h) + u" pixel (" + IntToStringN(bpp) + u"bpp)";
        }
        dialog->UpdateCaption();
        dialog->StatusBar->SetSimpleText(size);
    }
    const bool paste = dialog->ShowModal() == mrOk;
    // The document may have gone behind the modal loop: only the one still in front is touched.
    TMDIChild* shown = ActiveDocument();
    if (paste && shown == child && child != nullptr) PasteTexture(*child, *dialog);
    if (shown == child && child != nullptr) {
        child->View.filter->WorkClear();
        child->UpdateViewDirty();
    }
    dialog->OnPreview = nullptr;
    TextureView.UpdateTexturePreview();
    UpdateView();
}

bool TFormBrush::PasteTexture(TMDIChild& child, const TFormTextureProperty& dialog) {
    CDidudEngine* doc = child.Engine();
    CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    if (!PatternFillTarget(layer) || !PatternStore.Loaded()) return false;
    int64_t w = layer->Width(), h = layer->Height();
    const CDidudSelect* select = doc->ActiveSelect();
    if (select != nullptr && select->mask.HasAnyTile()) {
        const NRECT r = select->mask.AllocatedRectDetail();
        w = r.w;
        h = r.h;
    }
    if (w * h > kPatternLargePaste) {
        const std::u16string text = BrushStr(9) + u"\n\n" + IntToStringN(static_cast<int>(w)) + u" * " +
                                    IntToStringN(static_cast<int>(h)) + u" pixel";
        if (ShowDialog(Handle(), text, kDialogInformation, kDialogOkCancel) != kAnswerOk) return false;
    }
    FillTexture(child, dialog);
    return true;
}

void TFormBrush::FillTexture(TMDIChild& child, const TFormTextureProperty& dialog) {
    CDidudLayer* layer = child.Engine() ? child.Engine()->ActiveLayer() : nullptr;
    if (!PatternFillTarget(layer) || !PatternStore.Loaded()) return;
    const CProgressBracket progress(false);
    CFilterTextureInfo info;
    info.opacity = dialog.Alpha();
    info.hue = dialog.Hue();
    info.offsetX = static_cast<int>(dialog.PatternX);
    info.offsetY = static_cast<int>(dialog.PatternY);
    info.callback = DidudCallback();
    info.zoom = dialog.Zoom();
    info.protectAlpha = layer->protectAlpha;
    info.angle = dialog.Angle();
    const COperationContext context = child.Event.OperationContext();
    if (PatternStore.TextureBpp == 1) {
        info.smooth = false;
        EventFillTexture(context, nullptr, nullptr, PatternStore.Tile1(), &info);
    } else {
        // The level nearest the zoom is sampled, so a small zoom reads few texels.
        const TTexturePaste plan = TexturePastePlan(info.zoom, info.angle, info.offsetX, info.offsetY);
        info.zoom = plan.zoom;
        info.offsetX = plan.offsetX;
        info.offsetY = plan.offsetY;
        info.smooth = plan.smooth;
        EventFillTexture(context, PatternStore.Tile32(plan.level), PatternStore.Tile8(plan.level), nullptr, &info);
    }
    child.FormResize();
    if (MainForm) MainForm->FormUpdate(kPatternPasteUpdate);
    child.UpdateViewDirty();
}

}  // namespace vuvo
