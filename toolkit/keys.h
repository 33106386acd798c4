// Shortcuts: a Windows virtual-key code with the modifier bits of the VCL (Shift 0x2000, Ctrl 0x4000, Alt
// 0x8000), and their texts. The texts use fixed key names, whatever the keyboard layout, so the text the
// shortcut editor captures for a key always converts back to that key: "BkSp", "Tab", "Enter", "Esc",
// "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down", "Ins", "Del", digits, capital
// letters, "F1" to "F24" and the punctuation ":" ";" "," "-" "." "@" "[" "\" "]".
#pragma once

#include <cstdint>

#include "toolkit/types.h"

namespace vuvo {

using TShortCut = uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The virtual-key codes the windows name.
namespace vk {
inline constexpr uint16_t Back = 0x08;
inline constexpr uint16_t Tab = 0x09;
inline constexpr uint16_t Return = 0x0D;
inline constexpr uint16_t Shift = 0x10;
inline constexpr uint16_t Control = 0x11;
inline constexpr uint16_t Menu = 0x12;  // Alt
inline constexpr uint16_t Escape = 0x1B;
inline constexpr uint16_t Space = 0x20;
inline constexpr uint16_t Prior = 0x21;
inline constexpr uint16_t Next = 0x22;
inline constexpr uint16_t End = 0x23;
inline constexpr uint16_t Home = 0x24;
inline constexpr uint16_t Left = 0x25;
inline constexpr uint16_t Up = 0x26;
inline constexpr uint16_t Right = 0x27;
inline constexpr uint16_t Down = 0x28;
inline constexpr uint16_t Insert = 0x2D;
inline constexpr uint16_t Delete = 0x2E;
inline constexpr uint16_t Numpad0 = 0x60;
inline constexpr uint16_t F1 = 0x70;
inline constexpr uint16_t Oem1 = 0xBA;      // ":" and "*" on the Japanese layout
inline constexpr uint16_t OemPlus = 0xBB;   // ";" and "+"
inline constexpr uint16_t OemComma = 0xBC;
inline constexpr uint16_t OemMinus = 0xBD;
inline constexpr uint16_t OemPeriod = 0xBE;
inline constexpr uint16_t Oem3 = 0xC0;      // "@"
inline constexpr uint16_t Oem4 = 0xDB;      // "["
inline constexpr uint16_t Oem5 = 0xDC;      // "\"
inline constexpr uint16_t Oem6 = 0xDD;      // "]"
}  // namespace vk

// The shortcut of a key pressed with these modifiers (mouse buttons in the state are ignored).
TShortCut ShortCutOf(uint16_t key, TShiftState shift);
// Leading "Shift+", "Ctrl+" (or "^") and "Alt+", in any order and case, then one key name in any case;
// 0 when no key is named. A digit is the main-row key, never the keypad's.
TShortCut TextToShortCut(const UnicodeString& text);
// "Shift+Ctrl+Alt+" as set, then the key's name; empty for 0 or a key without a name.
UnicodeString ShortCutToText(TShortCut shortCut);

}  // namespace vuvo
