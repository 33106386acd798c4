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

// Concatenation without operator+, whose inlined copies trip a false alarm of GCC 12's -Wrestrict.
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::string s;
    (s.append(parts), ...);
    return s;
}

}  // namespace vuvo::textcodec::test
