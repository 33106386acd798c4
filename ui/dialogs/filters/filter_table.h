// The filter commands of the Filter menu, one row each: the number the retry command knows it by, its
// action, how it runs (a dialog, one of the two monochrome filters, or another action), the dialog's window,
// the argument its entry function takes, the undo label and the layer kinds the filter changes. The menu's
// actions, the retry command and the dialogs all read this one table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/layer/layer_types.h"

namespace vuvo {

enum class FilterRun : uint8_t { Dialog, MonoLuminance, MonoAverage, OtherAction };

// The layer kinds a filter changes; any other kind opens the dialog but records and changes nothing.
enum FilterKinds : uint8_t { kFilterOn32 = 1u << 0, kFilterOn8 = 1u << 1, kFilterOn1 = 1u << 2 };

struct FilterRow {
    int number;  // 1 .. 19
    const char16_t* action;
    FilterRun run;
    const char16_t* form;  // the dialog's window, null for the others
    int argument;          // what the menu passes to the dialog's entry function
    const char* undoLabel;
    uint8_t kinds;
};

std::span<const FilterRow> FilterRows();
const FilterRow* FilterRowByNumber(int number);
const FilterRow* FilterRowByForm(std::u16string_view form);
// Whether the row's filter changes a layer of the type.
bool FilterHandles(const FilterRow& row, int32_t layerType);

}  // namespace vuvo
