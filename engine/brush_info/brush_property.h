// The parameter block of a brush: up to ten named integer parameters with ranges, defaults, a display
// offset and an optional governing check box. A parameter with min 0 and max 1 is a check box; one whose
// `link` names a check box can change only while that box is on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/text/engine_strings.h"

namespace vuvo {

class CBrushProperty {
public:
    static constexpr int kMax = 10;

    int32_t count = 0;
    std::u16string name[kMax];
    std::u16string hint[kMax];
    int32_t value[kMax];
    int32_t min[kMax];
    int32_t max[kMax];
    int32_t def[kMax];
    int32_t offset[kMax];
    int32_t link[kMax];

    CBrushProperty() { Clear(); }

    void Clear();
    void Clear(int i);
    // Range and default of parameter i; the value starts at the default. Names are left as they are.
    void Init(int i, int32_t lo, int32_t hi, int32_t defaultValue);
    // Values read from a file brought into their ranges.
    void ForceValue();
    bool TypeCheck(int i) const;
    bool IsChecked(int i) const;

    friend bool operator==(const CBrushProperty&, const CBrushProperty&) = default;
};

// Labels of the brush parameters: the record stores the Japanese label; the option view shows the label of
// the interface language. The label of the same row in another language; a text that is no known label comes
// back unchanged.
std::u16string TranslateBrushPropLabel(const std::u16string& japanese, TEngineLanguage language);

}  // namespace vuvo
