// The layer and brush commands, which have no menu items: their keys forward to the layer window and the
// brush window, which act on the active document (or ignore the key without one).
#include "ui/main/commands/actions.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

// Pairs an action name with the call it makes on the layer window. The lambdas capture nothing, so
// they convert to plain function pointers and the table can be constexpr.
struct LayerActionRow {
    const char16_t* action;
    void (*run)(ILayerWindowCommands&);
};

// The order of the rows has no effect, because each is bound by its name. Were a name listed
// twice, the later row would win, as BindAction overwrites the handler.
constexpr LayerActionRow kLayerActionRows[] = {
    {u"ActionLayerAdd1", [](ILayerWindowCommands& w) { w.AddLayer1(); }},
    {u"ActionLayerAdd8", [](ILayerWindowCommands& w) { w.AddLayer8(); }},
    {u"ActionLayerAdd32", [](ILayerWindowCommands& w) { w.AddLayer32(); }},
    {u"ActionLayerAddVector", [](ILayerWindowCommands& w) { w.AddLayerVector(); }},
    {u"ActionLayerAddFolder", [](ILayerWindowCommands& w) { w.AddLayerFolder(); }},
    {u"ActionLayerProtectAlpha", [](ILayerWindowCommands& w) { w.OnProtectAlpha(false); }},
    {u"ActionLayerClipping", [](ILayerWindowCommands& w) { w.OnClipping(false); }},
    {u"ActionLayerLock", [](ILayerWindowCommands& w) { w.OnLock(false); }},
    {u"ActionLayerDup", [](ILayerWindowCommands& w) { w.OnDuplicate(); }},
    {u"ActionLayerRaster", [](ILayerWindowCommands& w) { w.OnRasterize(); }},
    {u"ActionLayerMask", [](ILayerWindowCommands& w) { w.OnMask(); }},
    {u"ActionLayerMaskInv", [](ILayerWindowCommands& w) { w.OnMaskInv(); }},
    {u"ActionLayerProp", [](ILayerWindowCommands& w) { w.OnProp(); }},
    {u"ActionLayerDelete", [](ILayerWindowCommands& w) { w.OnDelete(); }},
    {u"ActionLayerMergeDown", [](ILayerWindowCommands& w) { w.OnMergeDown(); }},
    {u"ActionLayerMergeFolder", [](ILayerWindowCommands& w) { w.OnMergeFolder(); }},
    {u"ActionLayerFore2Layer", [](ILayerWindowCommands& w) { w.OnFore2Layer(); }},
    {u"ActionLayerLayer2Fore", [](ILayerWindowCommands& w) { w.OnLayer2Fore(); }},
};

// A type of its own because its function takes the brush window's interface rather than the layer
// window's.
struct BrushActionRow {
    const char16_t* action;
    void (*run)(IBrushWindowCommands&);
};

constexpr BrushActionRow kBrushActionRows[] = {
    {u"ActionBrushPrev", [](IBrushWindowCommands& w) { w.OnPrevBrush(); }},
    {u"ActionBrushNext", [](IBrushWindowCommands& w) { w.OnNextBrush(); }},
    {u"ActionBrushLarge", [](IBrushWindowCommands& w) { w.OnLargeSize(); }},
    {u"ActionBrushSmall", [](IBrushWindowCommands& w) { w.OnSmallSize(); }},
};

}  // namespace

// Both loops work alike: one handler for each row, which finds the window and passes it to the
// row's function. No epilogue is run from here.
void BindLayerActions(TMainForm& form) {
    for (const LayerActionRow& row : kLayerActionRows) {
        auto* run = row.run;
        BindAction(
            form, row.action,
            [run] {
                // The window is looked up at each key press, not at binding, so the actions can be
                // bound before the window exists; until then the key does nothing.
                if (auto* w = Windows().Get<ILayerWindowCommands>(u"FormLayer")) run(*w);
            });
    }
    for (const BrushActionRow& row : kBrushActionRows) {
        // The pointer is copied into the handler, which therefore needs nothing from the loop
        // variable afterwards.
        auto* run = row.run;
        BindAction(
            form, row.action,
            [run] {
                if (auto* w = Windows().Get<IBrushWindowCommands>(u"FormBrush")) run(*w);
            });
    }
}

}  // namespace vuvo
