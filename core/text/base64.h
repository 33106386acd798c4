// Base64 with the standard alphabet and '=' padding (RFC 4648, section 4), and a self-test that runs the
// encoder and decoder against each other on random data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vuvo {

// 4 * ceil(length / 3) characters, no line breaks; length <= 0 gives "".
std::string EncodeBase64(const void* data, int length);
// False, with out untouched, when length is below 4. Otherwise out (expected empty) gets
// 3 * (length / 4) bytes less one for each '=' among the last three characters; characters outside the
// alphabet count as 0.
bool DecodeBase64(const char* text, int length, std::vector<uint8_t>& out);
// count trials of 0..255 random bytes (the program's generator) encoded and decoded; true when every
// trial gave its bytes back.
bool Base64Test(int count);

}  // namespace vuvo
