#include "toolkit/translate.h"

#include "toolkit/combobox.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

namespace vuvo {
namespace {

// Whether the component's kind holds the property; writes the texts too when asked. Every toolkit class with
// a caption, a hint, a simple status text, items or columns belongs here.
bool WriteTranslatedText(TComponent& component, TextProperty property, std::span<const UnicodeString> texts,
                         bool write) {
    const UnicodeString* first = texts.empty() ? nullptr : &texts[0];
    switch (property) {
    case TextProperty::Caption:
        if (auto* form = dynamic_cast<TForm*>(&component)) {
            if (write) form->SetCaption(*first);
            return true;
        }
        if (auto* label = dynamic_cast<TLabel*>(&component)) {
            if (write) label->SetCaption(*first);
            return true;
        }
        return false;
    case TextProperty::Hint:
        if (auto* control = dynamic_cast<TControl*>(&component)) {
            if (write) control->SetHint(*first);
            return true;
        }
        return false;
    case TextProperty::SimpleText:
        return false;
    case TextProperty::Items:
        if (auto* combo = dynamic_cast<TComboBox*>(&component)) {
            if (write) {
                combo->Items()->Clear();
                for (const UnicodeString& text : texts) combo->Items()->Add(text);
                combo->SetItemIndex(0);
            }
            return true;
        }
        return false;
    case TextProperty::Columns:
        return false;
    }
    return false;
}

bool TakesOneText(TextProperty property) {
    return property != TextProperty::Items && property != TextProperty::Columns;
}

}  // namespace

bool HasTextProperty(const TComponent& component, TextProperty property) {
    return WriteTranslatedText(const_cast<TComponent&>(component), property, {}, false);
}

TComponent* FindTextComponent(TForm& form, const UnicodeString& name) {
    if (SameName(form.Name(), name)) return &form;
    return form.FindComponent(name);
}

bool ApplyText(TForm& form, const UnicodeString& component, TextProperty property,
               std::span<const UnicodeString> texts) {
    if (TakesOneText(property) && texts.empty()) return false;
    TComponent* target = FindTextComponent(form, component);
    return target && WriteTranslatedText(*target, property, texts, true);
}

}  // namespace vuvo
