// Qt keys to Windows virtual-key codes, the numbers the handlers and the key state use. Punctuation goes
// by the character the key gives, in its unshifted and shifted forms of the Japanese layout, so a key
// keeps its code whatever the keyboard (":" and "*" are 0xBA, ";" and "+" 0xBB). Unmapped keys give 0.
#pragma once

#include <QKeyEvent>

#include <cstdint>

namespace vuvo {

uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
inline uint16_t VirtualKeyOf(const QKeyEvent& event) { return VirtualKeyOf(event.key(), event.modifiers()); }

}  // namespace vuvo
