/*
 * Turns a menu choice into a noise fill in two stages. The outer command finds the active
 * document, layer and selection and asks the user before a large change; the inner fill then takes
 * the edit lock and writes the pixels between the before and after filter events. The question is
 * asked while the lock is still free, and the view is updated after the fill has released it.
 */
#include "ui/main/commands/cloud_filter.h"

#include <cstdint>

#include "algorithms/effect/value_noise.h"
#include "engine/document/engine.h"
#include "engine/settings/progress_glue.h"
#include "engine/tool/didud_control.h"
#include "engine/working/edit_lock.h"
#include "operations/filter_bracket/filter_bracket.h"
#include "platform/clock.h"
#include "ui/main/child_form.h"
#include "ui/main/document/document_common.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

constexpr int kCloudStrLargeArea = 44;  // "Proceed to apply in a large range?"

void CloudFilterFill(TMDIChild* child, CDidudLayer* layer, CImageTile8* mask, int kind) {
    const CProgressBracket progress(false);
    CFilterInfo info;
    info.callback = DidudCallback();
    info.mask = mask;
    info.maskOffsetX = layer->ofsx;
    info.maskOffsetY = layer->ofsy;
    CValueNoiseInfo noise;
    noise.seed = NTick();
    if (kind == kSandFill) {
        noise.SetSand();
    } else {
        noise.SetCloud();
    }
    // The lock keeps timers and tool events away from the layer from its record until the fill is done.
    const CEditLock lock;
    if (!lock) return;
    const COperationContext context = child->Event.OperationContext();
    // The before event stands last in the chain, so an unfit layer or an empty area returns before
    // it has run.
    if (!(layer->type == kLayer32 || layer->type == kLayer8) || !FilterArea(context, &info.area) ||
        !EventFilterBefore(context, "Filter (Cloud)"))
        return;
    const CDidudControl* control = context.control;
    if (layer->type == kLayer32) {
        ValueNoise32(&info, &layer->image32, control ? control->Color() : Bpp32(0xFF000000u),
                     control ? control->ColorBG() : Bpp32(0xFFFFFFFFu), &noise);
    } else {
        // Without a control the 8-bit fill runs between 0 and 255.
        ValueNoise8(&info, &layer->image8, control ? control->Color8() : Bpp8(255),
                    control ? control->ColorBG8() : Bpp8(0), &noise);
    }
    EventFilterAfter(context);
}

}  // namespace

void FilterCloudExecute(int kind) {
    TMDIChild* child = ActiveDocument();
    if (!child || EventLocked()) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer* layer = doc.ActiveLayer();
    if (!layer) return;
    CDidudSelect* select = doc.ActiveSelect();
    // A selection without tiles counts as none, and the fill then gets a null mask.
    const bool selected = select && select->mask.HasAnyTile();
    int w = layer->Width(), h = layer->Height();
    if (selected) {
        const NRECT r = select->mask.AllocatedRectDetail();
        w = r.w;
        h = r.h;
    }
    // The width is widened first, so the product cannot overflow an int. 2048 x 2048 gives 4194304
    // and asks; 2048 x 2047 does not.
    if (int64_t{w} * h >= kCloudLargeArea &&
        !AskLargeChange(MainForm ? MainForm->Str(kCloudStrLargeArea) : std::u16string(), w, h, u" * ", u" pixel"))
        return;
    CloudFilterFill(child, layer, selected ? &select->mask : nullptr, kind);
    child->UpdateView();
}

}  // namespace vuvo
