// The brush size candidates and the arithmetic on them that the brush window, the brush control window,
// the size picker and the size list editor share: the defaults, the nearest candidate, the larger and
// smaller steps, the editor's text and the picker's cells.
#pragma once

#include <string>
#include <vector>

namespace vuvo {

// Empties the list and appends the 30 default diameters.
void InitSizeList(std::vector<double>& list);

// The first candidate nearest to size; -1 for an empty list, 0 when none is nearer than 99999.
int NearestBrushSizeIndex(const std::vector<double>& list, double size);
// The working size after the larger or smaller command; size itself for an empty list. The steps follow
// the list's order, not the values' order.
double LargerBrushSize(const std::vector<double>& list, double size);
double SmallerBrushSize(const std::vector<double>& list, double size);

// v with exactly that many decimals, "." whatever the locale.
std::u16string BrushFixedText(double v, int decimals);

// The editor's lines: a whole number as an integer, any other with up to 15 significant digits, always
// with "." whatever the locale.
std::u16string BrushSizeLine(double size);
// One line read back: a number (with ".") clamped into 1 .. 2000; false for anything else.
bool ReadBrushSizeLine(const std::u16string& line, double& size);
// Every line that is a number, in order; the default candidates when no line is one.
std::vector<double> ReadBrushSizeLines(const std::vector<std::u16string>& lines);

// The picker: 5 cells of 40 x 50 a row, at most 10 rows shown.
inline constexpr int kSizePickerColumns = 5;
inline constexpr int kSizePickerCellW = 40;
inline constexpr int kSizePickerCellH = 50;
inline constexpr int kSizePickerMaxRows = 10;
int BrushSizePickerHeight(int count);
// The cell under a client point; -1 left of, above or right of the columns (rows are not bounded).
int BrushSizePickerIndex(int x, int y);
// A cell's number: the integer part, or one decimal for a fraction below 100.
std::u16string BrushSizePickerLabel(double size);

}  // namespace vuvo
