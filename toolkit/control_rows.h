// A form's designed controls as rows of data: kind, name, parent, bounds, caption and the few properties
// the forms set, built in one pass. A form keeps the controls it touches through a slot in their row;
// labels and frames it never touches again need none. Whatever a form sets beyond the row (handlers, items
// from the message tables, the unit bindings) follows the build in code.
#pragma once

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "toolkit/form.h"

namespace vuvo {

class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TComponent;
class TControl;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TListView;
class TMemo;
class TPageControl;
class TPaintBox;
class TPanel;
class TProgressBar;
class TScrollBar;
class TSpeedButton;
class TStatusBar;
class TTabSheet;
class TTrackBar;
class TUpDown;

// One per control class the toolkit has; new classes add their kind here and a case in the builder.
enum class TControlKind : uint8_t {
    Label,
    Edit,
    Memo,
    Button,
    BitBtn,
    SpeedButton,
    CheckBox,
    ComboBox,
    ListBox,
    ListView,
    GroupBox,
    Panel,
    PageControl,
    TabSheet,
    ScrollBar,
    UpDown,
    TrackBar,
    ProgressBar,
    StatusBar,
    PaintBox,
    Image,
};

// A number property the row leaves as the control makes it.
inline constexpr int kRowUnset = INT_MIN;

enum TControlRowFlag : uint32_t {
    rfChecked = 1u << 0,
    rfDisabled = 1u << 1,
    rfHidden = 1u << 2,
    rfReadOnly = 1u << 3,
    rfNumbersOnly = 1u << 4,
    rfStretch = 1u << 5,      // an image stretched over the control
    rfPicture = 1u << 6,      // an image showing the compiled-in picture "<Form>.<Name>"
    rfSimplePanel = 1u << 7,  // a status bar of one text
    rfSmooth = 1u << 8,       // a progress bar without blocks
};

struct TControlProps {
    uint32_t flags = 0;
    int style = kRowUnset;      // TComboBoxStyle, TBitBtnKind or the memo's TScrollStyle
    std::u16string_view items = {};  // combo and list box items, '\n' between them
    int itemIndex = kRowUnset;
    int min = kRowUnset;  // up-down, track bar, progress bar
    int max = kRowUnset;
    int position = kRowUnset;
    int step = kRowUnset;             // the track bar's tick frequency, the up-down's increment
    int dropDownCount = kRowUnset;    // combo box
    std::u16string_view associate = {};  // the up-down's buddy: a control of an earlier row
};

struct TControlBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;  // all four 0: the control's own (a status bar sits at the bottom)
};

// Where a form keeps a control: a pointer member of the row's class.
struct TControlSlot {
    void* member = nullptr;
    TControlKind kind = TControlKind::Label;
};

template <class T>
struct TControlKindOf;
#define PIMOLA_CONTROL_KIND(Class, Kind) \
    template <>                           \
    struct TControlKindOf<Class> {        \
        static constexpr TControlKind kind = TControlKind::Kind; \
    };
PIMOLA_CONTROL_KIND(TLabel, Label)
PIMOLA_CONTROL_KIND(TEdit, Edit)
PIMOLA_CONTROL_KIND(TMemo, Memo)
PIMOLA_CONTROL_KIND(TButton, Button)
PIMOLA_CONTROL_KIND(TBitBtn, BitBtn)
PIMOLA_CONTROL_KIND(TSpeedButton, SpeedButton)
PIMOLA_CONTROL_KIND(TCheckBox, CheckBox)
PIMOLA_CONTROL_KIND(TComboBox, ComboBox)
PIMOLA_CONTROL_KIND(TListBox, ListBox)
PIMOLA_CONTROL_KIND(TListView, ListView)
PIMOLA_CONTROL_KIND(TGroupBox, GroupBox)
PIMOLA_CONTROL_KIND(TPanel, Panel)
PIMOLA_CONTROL_KIND(TPageControl, PageControl)
PIMOLA_CONTROL_KIND(TTabSheet, TabSheet)
PIMOLA_CONTROL_KIND(TScrollBar, ScrollBar)
PIMOLA_CONTROL_KIND(TUpDown, UpDown)
PIMOLA_CONTROL_KIND(TTrackBar, TrackBar)
PIMOLA_CONTROL_KIND(TProgressBar, ProgressBar)
PIMOLA_CONTROL_KIND(TStatusBar, StatusBar)
PIMOLA_CONTROL_KIND(TPaintBox, PaintBox)
PIMOLA_CONTROL_KIND(TImage, Image)
#undef PIMOLA_CONTROL_KIND

template <class T>
TControlSlot Into(T*& member) {
    return {&member, TControlKindOf<T>::kind};
}

struct TControlRow {
    TControlKind kind = TControlKind::Label;
    std::u16string_view name = {};
    std::u16string_view parent = {};  // empty: the form; a tab sheet names its page control
    TControlBounds bounds = {};
    // The caption; the text of an edit, a memo or a combo box; the simple text of a status bar.
    std::u16string_view caption = {};
    TControlSlot slot = {};
    TControlProps props = {};
};

// The form's own row: a dialog centred on the main window unless it says otherwise.
struct TFormRow {
    std::u16string_view name;
    std::u16string_view caption;
    int clientWidth = 0;
    int clientHeight = 0;
    TBorderStyle borderStyle = bsDialog;
    TPosition position = poMainFormCenter;
};
void DesignForm(TForm& form, const TFormRow& row);

// Makes the rows' controls in order, owned by the form, and fills their slots. A row whose parent or buddy
// is not the form or an earlier row, a name used twice or a slot of another kind is a fault of the design:
// the build stops there with std::logic_error naming the row, so a form that is built wrong never shows.
void BuildControls(TForm& form, std::span<const TControlRow> rows);
inline void BuildControls(TForm& form, std::initializer_list<TControlRow> rows) {
    BuildControls(form, std::span<const TControlRow>(rows.begin(), rows.size()));
}

}  // namespace vuvo
