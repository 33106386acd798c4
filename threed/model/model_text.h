// The text rules the model readers share: lines cut at line feeds and words cut at spaces, both without
// empty pieces, and numbers that must fill their whole word (C locale, an optional leading '+').
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vuvo::model_text {

// The non-empty pieces of text between separators, into out (cleared first).
void Split(std::string_view text, char separator, std::vector<std::string_view>& out);
// Calls line(piece) for each non-empty piece between line feeds; stops and answers false when it does.
template <class F>
bool ForEachLine(std::string_view text, F line) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start && !line(text.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// The number (from 1) of the line a piece handed out by ForEachLine starts on; pieces asked for in order.
class CLineNumber {
public:
    explicit CLineNumber(std::string_view text) : text_(text) {}
    int Of(std::string_view piece);

private:
    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Sets what ModelReadError() gives and answers false.
bool Fail(std::string why);
// The same with "line N: " before it.
bool FailAt(int line, const std::string& why);
void ClearError();

// A finite double filling the whole word; an empty word is 0.
bool ParseDouble(std::string_view word, double* out);
// An int filling the whole word; an empty word is 0.
bool ParseInt(std::string_view word, int* out);

}  // namespace vuvo::model_text
