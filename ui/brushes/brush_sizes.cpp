/*
 * Turns a list of candidate diameters into steps, text and picker cells without keeping any state
 * between calls. The larger and smaller commands both start from the nearest candidate's index and
 * move at most one place from it. The editor's text goes out through BrushSizeLine and comes back
 * through ReadBrushSizeLines, which falls back to the defaults when nothing can be read. The
 * picker functions turn a count into a height and a point into an index.
 */
#include "ui/brushes/brush_sizes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/text/text_encoding.h"
#include "engine/brush_info/brush_info.h"

namespace vuvo {

namespace {
constexpr double kDefaultSizes[] = {1,   2,   3,   4,   5,   6,   7,   8,    9,    10,   12,   15,   20,   30,   40,
                                    50,  70,  100, 150, 200, 250, 300, 400,  500,  700,  1000, 1200, 1500, 1700, 2000};
}  // namespace

void InitSizeList(std::vector<double>& list) { list.assign(std::begin(kDefaultSizes), std::end(kDefaultSizes)); }

// The strict comparison keeps the earlier of two equally near candidates: with the defaults, 25 is
// 5 away from both 20 and 30 and gives index 12, the 20.
int NearestBrushSizeIndex(const std::vector<double>& list, double size) {
    if (list.empty()) return -1;
    int best = 0;
    double distance = 99999.0;
    for (size_t i = 0; i < list.size(); ++i) {
        const double d = std::abs(list[i] - size);
        if (d < distance) {
            distance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

double LargerBrushSize(const std::vector<double>& list, double size) {
    const int k = NearestBrushSizeIndex(list, size);
    if (k < 0) return size;
    const double c = list[static_cast<size_t>(k)];
    // The nearest candidate may already lie above size, and then it is the step itself; going one
    // further would skip it. With the defaults, 28 finds 30 and returns it, while 25 finds 20 and
    // moves on to 30. At the end of the list the last candidate is returned.
    if (c > size) return c;
    return k + 1 < static_cast<int>(list.size()) ? list[static_cast<size_t>(k + 1)] : c;
}

double SmallerBrushSize(const std::vector<double>& list, double size) {
    const int k = NearestBrushSizeIndex(list, size);
    if (k < 0) return size;
    const double c = list[static_cast<size_t>(k)];
    if (c < size) return c;
    return k > 0 ? list[static_cast<size_t>(k - 1)] : c;
}

std::u16string BrushFixedText(double v, int decimals) {
    char text[64];
    // to_chars ignores the locale: the texts read "." on every desktop.
    const auto r = std::to_chars(text, text + sizeof text - 1, v, std::chars_format::fixed, decimals);
    *r.ptr = '\0';
    return utf8_to_unicode(text);
}

std::u16string BrushSizeLine(double size) {
    char text[64];
    if (std::isfinite(size) && size == std::trunc(size) && std::abs(size) < 1e15) {
        return BrushFixedText(size, 0);
    } else {
        // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
        const auto r = std::to_chars(text, text + sizeof text - 1, size, std::chars_format::general, 15);
        *r.ptr = '\0';
    }
    return utf8_to_unicode(text);
}

bool ReadBrushSizeLine(const std::u16string& line, double& size) {
    const std::string text = unicode_to_utf8(line);
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return false;
    const size_t end = text.find_last_not_of(" \t\r") + 1;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    if (text[begin] == '+') ++begin;
    double value = 0;
    const auto r = std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::general);
    // The number must reach the end of the trimmed text, so "12px" and "1,5" are refused, and so
    // are "inf" and "nan", which from_chars does parse. On false, size is left as it was.
    if (r.ec != std::errc() || r.ptr != text.data() + end || !std::isfinite(value)) return false;
    size = std::clamp(value, CBrushInfo::MinR(), CBrushInfo::kMaxSize);
    return true;
}

std::vector<double> ReadBrushSizeLines(const std::vector<std::u16string>& lines) {
    std::vector<double> list;
    for (const std::u16string& line : lines) {
        double size = 0;
        if (ReadBrushSizeLine(line, size)) list.push_back(size);
    }
    if (list.empty()) InitSizeList(list);
    return list;
}

int BrushSizePickerHeight(int count) {
    // Rounds up to whole rows: 12 candidates give (12 + 4) / 5 = 3 rows, 150 high. From 46
    // candidates on the height stays at 500.
    const int rows = (std::max(count, 0) + kSizePickerColumns - 1) / kSizePickerColumns;
    return std::min(rows, kSizePickerMaxRows) * kSizePickerCellH;
}

int BrushSizePickerIndex(int x, int y) {
    // Negative points are refused before dividing, because -5 / 40 is 0 and would hit the first
    // column. The point (85, 60) is column 2 of row 1, index 7. The caller still has to check the
    // index against its list.
    if (x < 0 || y < 0 || x / kSizePickerCellW >= kSizePickerColumns) return -1;
    return x / kSizePickerCellW + kSizePickerColumns * (y / kSizePickerCellH);
}

std::u16string BrushSizePickerLabel(double size) {
    if (size != std::trunc(size) && size < 100) return BrushFixedText(size, 1);
    // Truncated first because fixed text with no decimals rounds: 150.7 is to read 150, not 151.
    return BrushFixedText(std::trunc(size), 0);
}

}  // namespace vuvo
