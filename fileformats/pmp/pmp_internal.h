// What the native writer and reader share inside this folder: block names, the words of the description and
// its root name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vuvo {

// ReadDocument and OpenPMPDocumentInfo refuse a description whose root element has any other name.
inline constexpr const char* kPmpRoot = "PimolaDocument";
inline constexpr const char* kPmpVersion = "1.0";
inline constexpr const char* kPmpHashSalt = "pimola+time";
inline constexpr int kPmpMaxGuides = 4096;
// Rulers past this count are dropped by ReadPlan without an error, while a guide past
// kPmpMaxGuides fails the open.
inline constexpr int kPmpMaxSnaps = 10;
inline constexpr size_t kPmpMaxListPoints = 65536;
inline constexpr int kPmpMaxLayerId = 16777215;
// Layer images may reach past the canvas on every side.
inline constexpr int kPmpMaxLayerSide = 65536;
inline constexpr int kPmpMaxOffset = 65536;
inline constexpr int kPmpMaxDpi = 65535;

inline std::string PmpLayerBlock(int i) { return "layer" + std::to_string(i) + "img"; }
// Chunk 0 carries the bare layer name and later chunks a numeric suffix: layer 3 gives
// "layer3img", "layer3img.1", "layer3img.2". ReadPixels builds the same names, so the two must
// change together.
inline std::string PmpChunkBlock(int i, int chunk) {
    return chunk == 0 ? PmpLayerBlock(i) : PmpLayerBlock(i) + "." + std::to_string(chunk);
}
inline std::string PmpMaterialBlock(int i, int k) { return "layer" + std::to_string(i) + "mat" + std::to_string(k); }
inline std::string PmpVectorPrefix(int i) { return "layer" + std::to_string(i) + "vec"; }

// In these tables the position is the value: the reader stores the index straight into the layer,
// ruler or material kind, so "wcEdge2" is effect 2. New words go at the end, or existing values
// change meaning.
inline constexpr std::array<const char*, 3> kPmpEffectWords = {"none", "wcEdge", "wcEdge2"};
inline constexpr std::array<const char*, 4> kPmpHalftoneWords = {"none", "circle", "xline", "yline"};
inline constexpr std::array<const char*, 2> kPmpDensityWords = {"normal", "fixed"};
inline constexpr std::array<const char*, 5> kPmpSnapWords = {"parallel", "radial", "circle", "curve", "vanishingPoint"};
inline constexpr std::array<const char*, 3> kPmpMaterialWords = {"image", "rect", "poly"};

template <size_t N>
const char* PmpWord(const std::array<const char*, N>& words, int value) {
    // A value outside the table is written as its first word instead of reading past the array.
    return value >= 0 && static_cast<size_t>(value) < N ? words[static_cast<size_t>(value)] : words[0];
}
// The index of word, or -1.
template <size_t N>
int PmpWordIndex(const std::array<const char*, N>& words, std::string_view word) {
    for (size_t i = 0; i < N; ++i)
        if (word == words[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace vuvo
