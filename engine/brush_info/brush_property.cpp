/*
 * Keeps the ten parameter slots of a brush consistent and translates their labels. Clear puts a
 * slot into a neutral state, Init then gives it a range and default, and ForceValue pulls values
 * loaded later back into those ranges.
 */
#include "engine/brush_info/brush_property.h"

#include <algorithm>
#include <iterator>

namespace vuvo {

// Resets the slots past count too, because the defaulted operator== compares all ten and leftovers
// there would make equal blocks differ.
void CBrushProperty::Clear() {
    count = 0;
    for (int i = 0; i < kMax; ++i) Clear(i);
}

void CBrushProperty::Clear(int i) {
    if (i < 0 || i >= kMax) return;
    name[i] = u"name";
    hint[i] = u"hint";
    value[i] = 50;
    min[i] = 0;
    max[i] = 100;
    def[i] = 50;
    offset[i] = 0;
    link[i] = -1;
}

// Also drops the link, so a governing check box has to be assigned after this call.
void CBrushProperty::Init(int i, int32_t lo, int32_t hi, int32_t defaultValue) {
    if (i < 0 || i >= kMax) return;
    min[i] = lo;
    max[i] = hi;
    def[i] = defaultValue;
    value[i] = defaultValue;
    offset[i] = 0;
    link[i] = -1;
}

// Depends on the ranges already being set: 150 in a 0..100 slot becomes 100.
void CBrushProperty::ForceValue() {
    for (int i = 0; i < kMax; ++i) {
        if (value[i] < min[i]) value[i] = min[i];
        if (value[i] > max[i]) value[i] = max[i];
    }
}

bool CBrushProperty::TypeCheck(int i) const { return i >= 0 && i < kMax && min[i] == 0 && max[i] == 1; }

// TypeCheck goes first, so a bad index never reaches value[i].
bool CBrushProperty::IsChecked(int i) const { return TypeCheck(i) && value[i] == 1; }

namespace {

struct LabelRow {
    const char16_t* ja;
    const char16_t* en;
    const char16_t* zh;
};

constexpr LabelRow kLabels[] = {
    {u"混ざりやすさ", u"Mixing Colors", u"混合难易度"},
    {u"色補充", u"Load Color", u"补色"},
    {u"ふち幅", u"Edge Width", u"中空宽度"},
    {u"ぼかし量", u"Blur Intensity", u"模糊强度"},
    {u"前景色の適用", u"Fore Color", u"应用前景色"},
    {u"描画間隔", u"Brush Spacing", u"绘图间隔"},
    {u"色ジッター", u"Color Jitter", u"色彩抖动"},
    {u"色相ジッター", u"Hue Jitter", u"色相抖动"},
    {u"沿って回転", u"Rotate Along", u"向前旋转"},
    {u"回転角", u"Rotate Angle", u"旋转角度"},
    {u"ランダム回転", u"Rotate Random", u"随机旋转"},
    {u"散布強さ", u"Strength", u"散布强度"},
    {u"粒子サイズ", u"Particle Size", u"粒子尺寸"},
    {u"粒子ランダム", u"Particle Rand", u"粒子随机"},
};

}  // namespace

std::u16string TranslateBrushPropLabel(const std::u16string& japanese, TEngineLanguage language) {
    // The whole text must match; a user-made or already translated label falls through unchanged.
    const auto row = std::find_if(std::begin(kLabels), std::end(kLabels),
                                  [&](const LabelRow& r) { return japanese == r.ja; });
    if (row == std::end(kLabels)) return japanese;
    switch (language) {
        case kLanguageEnglish: return row->en;
        case kLanguageChinese: return row->zh;
        case kLanguageJapanese: break;
    }
    return row->ja;
}

}  // namespace vuvo
