/*
 * Cuts model text into words, turns words into numbers and keeps the reason of a failed read. A
 * reader clears that reason first, then hands the false it gets from Fail or FailAt straight up to
 * its caller, so the message set last is the one ModelReadError gives. It is held per thread, so
 * reads running side by side do not mix their reasons.
 */
#include "threed/model/model_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "threed/model/model_file.h"

namespace vuvo {

namespace {
thread_local std::string gModelReadError;
}  // namespace

const std::string& ModelReadError() { return gModelReadError; }

}  // namespace vuvo

namespace vuvo::model_text {

int CLineNumber::Of(std::string_view piece) {
    // The piece must be a view into text_ itself, since its place is found by pointer difference.
    // Counting resumes at pos_: in "a\n\nb" the piece "b" starts at 3, two line feeds precede it,
    // and the answer is 3.
    const size_t at = static_cast<size_t>(piece.data() - text_.data());
    if (at > pos_) {
        line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                             text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        pos_ = at;
    }
    return line_;
}

bool Fail(std::string why) {
    gModelReadError = std::move(why);
    return false;
}

bool FailAt(int line, const std::string& why) { return Fail("line " + std::to_string(line) + ": " + why); }

void ClearError() { gModelReadError.clear(); }

void Split(std::string_view text, char separator, std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

namespace {

std::string_view DropPlus(std::string_view word) {
    // "+5" becomes "5", but "+-5" keeps its plus and is then refused by from_chars.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
    return word;
}

}  // namespace

bool ParseDouble(std::string_view word, double* out) {
    if (word.empty()) {
        *out = 0.0;
        return true;
    }
    word = DropPlus(word);
    double v = 0.0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v, std::chars_format::general);
    // from_chars accepts "inf" and "nan", so finiteness needs its own test.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool ParseInt(std::string_view word, int* out) {
    if (word.empty()) {
        *out = 0;
        return true;
    }
    word = DropPlus(word);
    int v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    *out = v;
    return true;
}

}  // namespace vuvo::model_text
