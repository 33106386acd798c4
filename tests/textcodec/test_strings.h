// Small helpers of the textcodec tests: byte strings written as lists of byte values.
#pragma once

#include <initializer_list>
#include <string>

namespace vuvo::textcodec::test {

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

inline std::u16string Units(std::initializer_list<int> values) {
    std::u16string s;
    for (int v : values) s.push_back(static_cast<char16_t>(v));
    return s;
}

}  // namespace vuvo::textcodec::test
