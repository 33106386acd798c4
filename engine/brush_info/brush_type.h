// The brush kinds and the words and attribute names under which the brush list file stores a brush. The
// file reader and writer use these names, so they live in one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vuvo {

enum TBrushType : int32_t {
    btPen = 0,
    btErase = 1,
    btWC = 2,          // watercolour
    btAir = 3,         // airbrush
    btEdge = 4,
    btBlur = 5,
    btStamp = 6,       // the stamp tool without a pattern; never stored in a record
    btDot = 7,         // dot pen; brush engine only
    btDotErase = 8,    // dot pen, eraser variant; brush engine only
    btPattern = 9,
    btProgram = 11,    // brush script
    btBitmap = 12,
    btScatter = 13,
    btScatterWC = 14,  // watercolour scatter
    btFinger = 15,
    btBitmapWC = 16,   // watercolour bitmap
};

// The word of a stored type ("pen", "wc", ...); empty for the kinds a record never stores.
std::string_view BrushTypeKey(TBrushType type);
// The type of a stored word; nothing for an unknown word.
std::optional<TBrushType> BrushTypeFromKey(std::string_view key);

// Attribute names of a brush in the brush list file.
namespace brush_key {
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kGroup = "group";
inline constexpr std::string_view kSize = "R";
inline constexpr std::string_view kAlpha = "alpha";
inline constexpr std::string_view kMinR = "minR";
inline constexpr std::string_view kPressWidth = "pressWidth";
inline constexpr std::string_view kPressTrans = "pressTrans";
inline constexpr std::string_view kControl = "control";
inline constexpr std::string_view kSoftEdge = "softEdge";
inline constexpr std::string_view kIriNuki = "iriNuki";
inline constexpr std::string_view kCorrection = "correction";
inline constexpr std::string_view kFile = "file";
// "option0" to "option9": the parameter values in order.
inline constexpr std::string_view kOption[10] = {"option0", "option1", "option2", "option3", "option4",
                                                 "option5", "option6", "option7", "option8", "option9"};
}  // namespace brush_key

}  // namespace vuvo
