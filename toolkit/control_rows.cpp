/*
 * Turns a table of rows into live controls on a form, one row at a time and in table order.
 * BuildControls checks a row, finds its parent by name, has ControlRowCreate make the control with
 * the properties only its class has, then applies the name, the parent, the bounds and the
 * settings that need those in place. A row can refer only to what the form already holds, so
 * containers and buddies come before the rows that name them. A faulty row throws and leaves the
 * controls of the rows before it on the form.
 */
#include "toolkit/control_rows.h"

#include <stdexcept>
#include <string>

#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/groupbox.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/listview.h"
#include "toolkit/memo.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/paintbox.h"
#include "toolkit/panel.h"
#include "toolkit/progressbar.h"
#include "toolkit/scrollbar.h"
#include "toolkit/speedbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "toolkit/trackbar.h"
#include "toolkit/updown.h"

namespace vuvo {

namespace {

// The message reads "form.row: what". A UTF-16 unit outside ASCII becomes '?', so a character
// stored as a surrogate pair shows as two. Callers count on this never returning: after a failed
// check they go straight on to use the value they tested.
[[noreturn]] void ControlRowFault(const TForm& form, const TControlRow& row, const char* what) {
    std::string name;
    for (char16_t c : row.name) name += c < 0x80 ? static_cast<char>(c) : '?';
    std::string owner;
    for (char16_t c : form.Name()) owner += c < 0x80 ? static_cast<char>(c) : '?';
    throw std::logic_error(owner + "." + name + ": " + what);
}

// Empty items between separators are kept, but a separator at the end adds none: "a\n\nb\n" gives
// "a", "" and "b". An empty list adds nothing.
void ControlRowItems(TStrings* items, std::u16string_view list) {
    while (!list.empty()) {
        const size_t end = list.find(u'\n');
        items->Add(UnicodeString(list.substr(0, end)));
        // After the last item end is npos, and npos + 1 wraps to 0: without the break nothing
        // would be removed and the same item would be added for ever.
        if (end == std::u16string_view::npos) break;
        list.remove_prefix(end + 1);
    }
}

// Min before max, as a designer sets them; the position follows once the range holds it.
template <class T>
void ControlRowRange(T* control, const TControlProps& p) {
    if (p.min != kRowUnset) control->SetMin(p.min);
    if (p.max != kRowUnset) control->SetMax(p.max);
}

// The cast from void* holds only if the slot points at a T* member. BuildControls has compared the
// slot's kind with the row's before this runs, and the switch in ControlRowCreate picks T by that
// same kind. The slot is filled before any property is set.
template <class T>
T* ControlRowMake(TForm& form, const TControlRow& row) {
    auto* control = new T(&form);
    if (row.slot.member) *static_cast<T**>(row.slot.member) = control;
    return control;
}

// Creates the control with the properties only its class has; the common ones follow in BuildControls.
TControl* ControlRowCreate(TForm& form, const TControlRow& row) {
    const TControlProps& p = row.props;
    const UnicodeString caption(row.caption);
    // A property that the row's kind does not read is ignored without a fault, such as rfChecked
    // on a label.
    switch (row.kind) {
        case TControlKind::Label: {
            auto* c = ControlRowMake<TLabel>(form, row);
            c->SetCaption(caption);
            return c;
        }
        case TControlKind::Edit: {
            auto* c = ControlRowMake<TEdit>(form, row);
            if (p.flags & rfNumbersOnly) c->SetNumbersOnly(true);
            if (p.flags & rfReadOnly) c->SetReadOnly(true);
            if (!caption.empty()) c->SetText(caption);
            return c;
        }
        case TControlKind::Memo: {
            auto* c = ControlRowMake<TMemo>(form, row);
            if (p.flags & rfReadOnly) c->SetReadOnly(true);
            // The row's kind decides which enumeration style belongs to; here it must hold a
            // TScrollStyle value, as the cast does not check it.
            if (p.style != kRowUnset) c->SetScrollBars(static_cast<TScrollStyle>(p.style));
            if (!caption.empty()) c->SetText(caption);
            return c;
        }
        case TControlKind::Button: {
            auto* c = ControlRowMake<TButton>(form, row);
            c->SetCaption(caption);
            return c;
        }
        case TControlKind::BitBtn: {
            auto* c = ControlRowMake<TBitBtn>(form, row);
            // A caption of its own stays over the kind's.
            if (!caption.empty()) c->SetCaption(caption);
            if (p.style != kRowUnset) c->SetKind(static_cast<TBitBtnKind>(p.style));
            return c;
        }
        case TControlKind::SpeedButton: {
            auto* c = ControlRowMake<TSpeedButton>(form, row);
            c->SetCaption(caption);
            return c;
        }
        case TControlKind::CheckBox: {
            auto* c = ControlRowMake<TCheckBox>(form, row);
            c->SetCaption(caption);
            if (p.flags & rfChecked) c->SetChecked(true);
            return c;
        }
        case TControlKind::ComboBox: {
            auto* c = ControlRowMake<TComboBox>(form, row);
            if (p.style != kRowUnset) c->SetStyle(static_cast<TComboBoxStyle>(p.style));
            if (p.dropDownCount != kRowUnset) c->SetDropDownCount(p.dropDownCount);
            // The items go in before the index that picks one of them, and the caption's text is
            // set after the selection.
            ControlRowItems(c->Items(), p.items);
            if (p.itemIndex != kRowUnset) c->SetItemIndex(p.itemIndex);
            if (!caption.empty()) c->SetText(caption);
            return c;
        }
        case TControlKind::ListBox: {
            auto* c = ControlRowMake<TListBox>(form, row);
            ControlRowItems(c->Items(), p.items);
            if (p.itemIndex != kRowUnset) c->SetItemIndex(p.itemIndex);
            return c;
        }
        case TControlKind::ListView: return ControlRowMake<TListView>(form, row);
        case TControlKind::GroupBox: {
            auto* c = ControlRowMake<TGroupBox>(form, row);
            c->SetCaption(caption);
            return c;
        }
        case TControlKind::Panel: {
            auto* c = ControlRowMake<TPanel>(form, row);
            if (!caption.empty()) c->SetCaption(caption);
            return c;
        }
        case TControlKind::PageControl: return ControlRowMake<TPageControl>(form, row);
        case TControlKind::TabSheet: {
            auto* c = ControlRowMake<TTabSheet>(form, row);
            c->SetCaption(caption);
            return c;
        }
        case TControlKind::ScrollBar: {
            auto* c = ControlRowMake<TScrollBar>(form, row);
            ControlRowRange(c, p);
            if (p.position != kRowUnset) c->SetPosition(p.position);
            return c;
        }
        case TControlKind::UpDown: {
            auto* c = ControlRowMake<TUpDown>(form, row);
            // The position is left to BuildControls, which sets it once the buddy is attached.
            ControlRowRange(c, p);
            if (p.step != kRowUnset) c->SetIncrement(p.step);
            return c;
        }
        case TControlKind::TrackBar: {
            auto* c = ControlRowMake<TTrackBar>(form, row);
            ControlRowRange(c, p);
            if (p.step != kRowUnset) c->SetFrequency(p.step);
            return c;
        }
        case TControlKind::ProgressBar: {
            auto* c = ControlRowMake<TProgressBar>(form, row);
            if (p.flags & rfSmooth) c->SetSmooth(true);
            ControlRowRange(c, p);
            if (p.position != kRowUnset) c->SetPosition(p.position);
            return c;
        }
        case TControlKind::StatusBar: {
            auto* c = ControlRowMake<TStatusBar>(form, row);
            if (p.flags & rfSimplePanel) c->SetSimplePanel(true);
            if (!caption.empty()) c->SetSimpleText(caption);
            return c;
        }
        case TControlKind::PaintBox: return ControlRowMake<TPaintBox>(form, row);
        case TControlKind::Image: {
            auto* c = ControlRowMake<TImage>(form, row);
            if (p.flags & rfStretch) c->SetStretch(true);
            return c;
        }
    }
    // Every case returns, so only a kind without a case gets here.
    ControlRowFault(form, row, "unknown kind");
}

// The form for an empty name, else the control of an earlier row.
TWinControl* ControlRowContainer(TForm& form, const TControlRow& row, std::u16string_view name, const char* what) {
    if (name.empty()) return &form;
    // A name the form does not know and a component that is no TWinControl both end as null here,
    // so they share one fault. A row cannot name itself either, since its control does not exist
    // yet.
    auto* control = dynamic_cast<TWinControl*>(form.FindComponent(UnicodeString(name)));
    if (!control) ControlRowFault(form, row, what);
    return control;
}

}  // namespace

void DesignForm(TForm& form, const TFormRow& row) {
    // Faults raised by BuildControls start with the form's name, so design the form before
    // building its controls. Unlike a control's bounds, the client size is set even when it is 0.
    form.SetName(UnicodeString(row.name));
    form.SetCaption(UnicodeString(row.caption));
    form.SetBorderStyle(row.borderStyle);
    form.SetPosition(row.position);
    form.SetClientWidth(row.clientWidth);
    form.SetClientHeight(row.clientHeight);
}

void BuildControls(TForm& form, std::span<const TControlRow> rows) {
    for (const TControlRow& row : rows) {
        // An empty name could not be looked up later: ControlRowContainer takes it to mean the
        // form.
        if (row.name.empty()) ControlRowFault(form, row, "a row without a name");
        if (form.FindComponent(UnicodeString(row.name))) ControlRowFault(form, row, "the name is used twice");
        // This check guards the cast in ControlRowMake; without it a pointer to one class would be
        // stored in a member of another.
        if (row.slot.member && row.slot.kind != row.kind) ControlRowFault(form, row, "the slot is of another kind");
        TWinControl* parent = ControlRowContainer(form, row, row.parent, "its parent is no earlier row");
        auto* pageControl = dynamic_cast<TPageControl*>(parent);
        if (row.kind == TControlKind::TabSheet && !pageControl) ControlRowFault(form, row, "a tab sheet outside a page control");
        TControl* control = ControlRowCreate(form, row);
        // From here on later rows can find the control as parent or buddy. The name must also be
        // set before LoadPicture below, because the picture is chosen by form and control name.
        control->SetName(UnicodeString(row.name));
        if (row.kind == TControlKind::TabSheet) {
            static_cast<TTabSheet*>(control)->SetPageControl(pageControl);
        } else {
            control->SetParent(parent);
        }
        const TControlBounds& b = row.bounds;
        // One non-zero value is enough to set all four: {8, 8, 0, 0} gives the control a width and
        // height of 0, not its own size.
        if (b.left != 0 || b.top != 0 || b.width != 0 || b.height != 0) control->SetBounds(b.left, b.top, b.width, b.height);
        const TControlProps& p = row.props;
        if (row.kind == TControlKind::Image && (p.flags & rfPicture)) static_cast<TImage*>(control)->LoadPicture();
        if (row.kind == TControlKind::UpDown) {
            auto* updown = static_cast<TUpDown*>(control);
            // The test for an empty name is needed because ControlRowContainer would answer the
            // form, making it the buddy.
            if (!p.associate.empty()) updown->SetAssociate(ControlRowContainer(form, row, p.associate, "its buddy is no earlier row"));
            if (p.position != kRowUnset) updown->SetPosition(p.position);
        }
        if (row.kind == TControlKind::TrackBar && p.position != kRowUnset) {
            static_cast<TTrackBar*>(control)->SetPosition(p.position);
        }
        // These two flags work for every kind and only switch off; a row without them leaves the
        // control as it was made.
        if (p.flags & rfDisabled) control->SetEnabled(false);
        if (p.flags & rfHidden) control->SetVisible(false);
    }
}

}  // namespace vuvo
