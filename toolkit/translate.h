// Writing a translated text into a named component of a form: the captions, hints, status-bar texts,
// drop-down items and list-view columns that the translators replace. A component named like the form is the
// form itself. Each toolkit kind that holds one of these texts is listed in translate.cpp.
#pragma once

#include <span>

#include "toolkit/types.h"

namespace vuvo {

class TComponent;
class TForm;

enum class TextProperty : uint8_t {
    Caption,
    Hint,
    SimpleText,  // a status bar's text in its simple-panel mode
    Items,       // a drop-down list's items: cleared, refilled, first item chosen, no event fired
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

}  // namespace vuvo
