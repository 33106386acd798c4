// The text dialog's rules on its typed values, apart from its controls: the size and margin steps, the
// size check, the OK rule, the rotation's whole degrees and when the deferred preview is due.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuvo {

// Shown, in every language, when a character is larger than the renderer draws.
inline constexpr char16_t kObjectTextSizeWarning[] = u"最大文字サイズ(512px) を越えています";
inline constexpr double kObjectTextMaxPixels = 512.0;
inline constexpr uint32_t kObjectTextPreviewDelay = 501;  // milliseconds since the last change

// A finite decimal number with optional blanks around it.
bool ObjectTextNumber(const std::u16string& text, double* value);
// Half a unit up or down: the size stays at least 0.5 and shows one decimal ("10.5", "11.0"); margins show
// at most two and have no floor. False, the text unchanged, when it is not a number.
bool ObjectTextStepSize(std::u16string& text, bool up);
bool ObjectTextStepMargin(std::u16string& text, bool up);
// The size in pixels: unit 0 points at dpi, 1 pixels; 10 when the text is not a number.
double ObjectTextPixelSize(const std::u16string& size, int unit, int dpi);
// The status bar's text for that size.
std::u16string ObjectTextSizeStatus(double pixels);
// OK needs a line with text while the memo is shown.
bool ObjectTextOkEnabled(bool memoVisible, const std::vector<std::u16string>& lines);
// The stored rotation (radians) as the up-down's whole degrees, and back.
int ObjectTextDegrees(double radians);
double ObjectTextRadians(int degrees);
// The change at changed (milliseconds of the tick clock) is old enough at now; the clock may wrap.
bool ObjectTextPreviewDue(uint32_t now, uint32_t changed);

}  // namespace vuvo
