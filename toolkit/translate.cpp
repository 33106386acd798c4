/*
 * Writes translated texts into form components, with ApplyText as the common path for the writes.
 * It finds the component, asks whether its kind holds the property, checks that a text was given
 * where one is needed, and only then writes. Asking and writing share WriteTranslatedText, told
 * apart by its write flag, so the two cannot disagree on which kinds qualify. Failed checks go
 * through ReportTextMiss to the installed report or the default one.
 */
#include "toolkit/translate.h"

#include <cstdio>
#include <string>
#include <utility>

#include "toolkit/action.h"
#include "toolkit/button.h"
#include "toolkit/button_control.h"
#include "toolkit/combobox.h"
#include "toolkit/form.h"
#include "toolkit/groupbox.h"
#include "toolkit/label.h"
#include "toolkit/listbox.h"
#include "toolkit/listview.h"
#include "toolkit/menu.h"
#include "toolkit/pagecontrol.h"
#include "toolkit/panel.h"
#include "toolkit/speedbutton.h"
#include "toolkit/statusbar.h"

namespace vuvo {
namespace {

// Sets the caption of every kind that has one; false for the others. Null texts only ask.
template <class T>
bool WriteCaptionOf(TComponent& component, const UnicodeString* text) {
    auto* target = dynamic_cast<T*>(&component);
    if (!target) return false;
    if (text) target->SetCaption(*text);
    return true;
}

bool WriteCaption(TComponent& component, const UnicodeString* text) {
    // The chain stops at the first kind that matches, so a component is written at most once, and
    // a kind missing from it counts as having no caption.
    return WriteCaptionOf<TForm>(component, text) || WriteCaptionOf<TLabel>(component, text) ||
           WriteCaptionOf<TMenuItem>(component, text) || WriteCaptionOf<TAction>(component, text) ||
           WriteCaptionOf<TTabSheet>(component, text) || WriteCaptionOf<TButtonControl>(component, text) ||
           WriteCaptionOf<TButton>(component, text) || WriteCaptionOf<TSpeedButton>(component, text) ||
           WriteCaptionOf<TGroupBox>(component, text) || WriteCaptionOf<TPanel>(component, text);
}

void FillTranslatedItems(TStrings& items, std::span<const UnicodeString> texts) {
    items.Clear();
    for (const UnicodeString& text : texts) items.Add(text);
}

// Whether the component's kind holds the property; writes the texts too when asked. Every toolkit class with
// a caption, a hint, a simple status text, items or columns belongs here.
bool WriteTranslatedText(TComponent& component, TextProperty property, std::span<const UnicodeString> texts,
                         bool write) {
    // Stays null both when only asking and when no text was given, so the single-text cases below
    // answer for the kind without calling a setter.
    const UnicodeString* first = write && !texts.empty() ? &texts[0] : nullptr;
    switch (property) {
    case TextProperty::Caption: return WriteCaption(component, first);
    case TextProperty::Hint:
        if (auto* control = dynamic_cast<TControl*>(&component)) {
            if (first) control->SetHint(*first);
            return true;
        }
        return false;
    case TextProperty::SimpleText:
        if (auto* bar = dynamic_cast<TStatusBar*>(&component)) {
            if (first) bar->SetSimpleText(*first);
            return true;
        }
        return false;
    case TextProperty::Items:
        // The code setters fire nothing, so no handler sees the list half built.
        if (auto* combo = dynamic_cast<TComboBox*>(&component)) {
            // Items and columns test write rather than first, because an empty set of texts is a
            // valid write that leaves the list cleared.
            if (write) {
                FillTranslatedItems(*combo->Items(), texts);
                combo->SetItemIndex(0);
            }
            return true;
        }
        if (auto* list = dynamic_cast<TListBox*>(&component)) {
            if (write) {
                FillTranslatedItems(*list->Items(), texts);
                list->SetItemIndex(0);
            }
            return true;
        }
        return false;
    case TextProperty::Columns:
        if (auto* view = dynamic_cast<TListView*>(&component)) {
            if (write) {
                view->Columns()->Clear();
                for (const UnicodeString& text : texts) view->Columns()->Add()->SetCaption(text);
            }
            return true;
        }
        return false;
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return false;
}

bool TakesOneText(TextProperty property) {
    return property != TextProperty::Items && property != TextProperty::Columns;
}

void DefaultTextMissReport([[maybe_unused]] const TextApplyMiss& miss) {
#ifndef NDEBUG
    // Each UTF-16 unit is cut to a char, which keeps ASCII names readable.
    const auto narrow = [](const UnicodeString& s) { return std::string(s.begin(), s.end()); };
    // Indexed by TextMiss, so the order must follow its enumerators: NoComponent 0, NoProperty 1,
    // NoText 2.
    static const char* const kWhy[] = {"no such component", "its kind lacks the property", "no text"};
    std::fprintf(stderr, "translation: %s.%s not written: %s\n", narrow(miss.form).c_str(),
                 narrow(miss.component).c_str(), kWhy[static_cast<int>(miss.miss)]);
#endif
}

TextMissReport& InstalledTextMissReport() {
    static TextMissReport report;
    return report;
}

bool ReportTextMiss(TForm& form, const UnicodeString& component, TextProperty property, TextMiss miss) {
    const TextApplyMiss record{form.Name(), component, property, miss};
    // An empty std::function tests false, which is how the default comes back after an empty
    // report is installed.
    if (const TextMissReport& report = InstalledTextMissReport()) {
        report(record);
    } else {
        DefaultTextMissReport(record);
    }
    // The constant false lets ApplyText report and answer in one return statement.
    return false;
}

}  // namespace

bool HasTextProperty(const TComponent& component, TextProperty property) {
    // With write false no setter is reached, so the component stays unchanged despite the
    // const_cast.
    return WriteTranslatedText(const_cast<TComponent&>(component), property, {}, false);
}

TComponent* FindTextComponent(TForm& form, const UnicodeString& name) {
    if (SameName(form.Name(), name)) return &form;
    return form.FindComponent(name);
}

bool ApplyText(TForm& form, const UnicodeString& component, TextProperty property,
               std::span<const UnicodeString> texts) {
    TComponent* target = FindTextComponent(form, component);
    // The order decides the reason given: a wrong name with no texts is reported as NoComponent,
    // not NoText.
    if (!target) return ReportTextMiss(form, component, property, TextMiss::NoComponent);
    if (!HasTextProperty(*target, property)) return ReportTextMiss(form, component, property, TextMiss::NoProperty);
    if (TakesOneText(property) && texts.empty()) return ReportTextMiss(form, component, property, TextMiss::NoText);
    return WriteTranslatedText(*target, property, texts, true);
}

bool ApplyItems(TForm& form, const UnicodeString& component, std::span<const UnicodeString> items) {
    return ApplyText(form, component, TextProperty::Items, items);
}

bool ApplyColumns(TForm& form, const UnicodeString& component, std::span<const UnicodeString> captions) {
    return ApplyText(form, component, TextProperty::Columns, captions);
}

TextMissReport SetTextMissReport(TextMissReport report) {
    // The caller gets the old report by value and can install it again later to restore it.
    return std::exchange(InstalledTextMissReport(), std::move(report));
}

}  // namespace vuvo
