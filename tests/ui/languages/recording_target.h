// A translation target that keeps every write, for tests of what the translators write and in what order.
#pragma once

#include <set>
#include <span>
#include <string>
#include <vector>

#include "ui/languages/translators.h"

namespace vuvo {

struct RecordedWrite {
    std::u16string form;
    std::u16string component;
    TextProperty property;
    std::vector<std::u16string> texts;
};

class RecordingTarget : public TranslationTarget {
public:
    RecordingTarget() { SetTranslationTarget(this); }
    ~RecordingTarget() override { SetTranslationTarget(nullptr); }

    bool HasForm(std::u16string_view form) override { return !missing.count(std::u16string(form)); }
    void Write(std::u16string_view form, std::u16string_view component, TextProperty property,
               std::span<const std::u16string> texts) override {
        writes.push_back({std::u16string(form), std::u16string(component), property,
                          std::vector<std::u16string>(texts.begin(), texts.end())});
    }

    std::set<std::u16string> missing;  // forms reported as not built
    std::vector<RecordedWrite> writes;
};

}  // namespace vuvo
