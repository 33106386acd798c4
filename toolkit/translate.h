// Writing a translated text into a named component of a form: the captions, hints, status-bar texts,
// drop-down and list items and list-view columns that the translators replace. Components are found by
// name ignoring ASCII case; a component named like the form is the form itself (its caption). Each toolkit
// kind that holds one of these texts is listed in translate.cpp.
//
// A write that cannot be made (no such component, a kind without the property, no text given) writes
// nothing, answers false and is reported to the installed report; nothing here throws.
#pragma once

#include <functional>
#include <span>

#include "toolkit/types.h"

namespace vuvo {

class TComponent;
class TForm;

enum class TextProperty : uint8_t {
    Caption,
    Hint,
    SimpleText,  // a status bar's text in its simple-panel mode
    Items,       // a drop-down list's or list box's items: cleared, refilled, first item chosen, no event fired
    Columns,     // a report-style list view's columns: cleared, one added per text with that caption
};

// Whether the component is of a kind that holds that text.
bool HasTextProperty(const TComponent& component, TextProperty property);

// The component of form with this name (ignoring ASCII case), or the form itself when the name is the form's;
// null when there is none.
TComponent* FindTextComponent(TForm& form, const UnicodeString& name);

// Writes texts into the property: Caption, Hint and SimpleText take texts[0]; Items and Columns take them all,
// in order. False, writing nothing, when the component is missing, its kind lacks the property, or a single
// text was wanted and none was given.
bool ApplyText(TForm& form, const UnicodeString& component, TextProperty property,
               std::span<const UnicodeString> texts);
// ApplyText for Items and for Columns.
bool ApplyItems(TForm& form, const UnicodeString& component, std::span<const UnicodeString> items);
bool ApplyColumns(TForm& form, const UnicodeString& component, std::span<const UnicodeString> captions);

// Why a write was not made.
enum class TextMiss : uint8_t { NoComponent, NoProperty, NoText };

struct TextApplyMiss {
    UnicodeString form;
    UnicodeString component;
    TextProperty property;
    TextMiss miss;
};

using TextMissReport = std::function<void(const TextApplyMiss& miss)>;

// Installs where misses are reported and answers the report installed before; an empty one puts back the
// default, which writes a line to standard error in debug builds and nothing otherwise. Main thread only.
TextMissReport SetTextMissReport(TextMissReport report);

}  // namespace vuvo
