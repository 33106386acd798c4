/*
 * Finds the virtual-key code for a Qt key by asking a chain of tables in a fixed order: keypad,
 * letters and digits, function keys, named keys, then punctuation. Each table answers 0 for a key
 * it does not hold, and the caller takes that 0 as a sign to go on, so 0 cannot serve as a code of
 * its own. The order matters where a key stands in two tables, as "*" does. No state is kept
 * between calls.
 */
#include "toolkit/qt/key_map.h"

namespace vuvo {

namespace {

// Qt numbers the digits in one run, so the keypad's 5 gives 0x60 + 5 = 0x65. Period and comma
// share a code because the decimal key gives one or the other depending on the layout.
uint16_t KeypadKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>(0x60 + (key - Qt::Key_0));
    switch (key) {
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Minus: return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 0x6E;
        case Qt::Key_Slash: return 0x6F;
        default: return 0;
    }
}

uint16_t NamedKey(int key) {
    switch (key) {
        case Qt::Key_Backspace: return 0x08;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; the code stays that of Tab, and the shift
        // shows only in the modifiers.
        case Qt::Key_Backtab: return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 0x0D;
        case Qt::Key_Shift: return 0x10;
        case Qt::Key_Control: return 0x11;
        case Qt::Key_Alt:
        case Qt::Key_AltGr: return 0x12;
        case Qt::Key_Pause: return 0x13;
        case Qt::Key_CapsLock: return 0x14;
        case Qt::Key_Escape: return 0x1B;
        case Qt::Key_Space: return 0x20;
        case Qt::Key_PageUp: return 0x21;
        case Qt::Key_PageDown: return 0x22;
        case Qt::Key_End: return 0x23;
        case Qt::Key_Home: return 0x24;
        case Qt::Key_Left: return 0x25;
        case Qt::Key_Up: return 0x26;
        case Qt::Key_Right: return 0x27;
        case Qt::Key_Down: return 0x28;
        case Qt::Key_Print: return 0x2C;
        case Qt::Key_Insert: return 0x2D;
        case Qt::Key_Delete: return 0x2E;
        case Qt::Key_Menu: return 0x5D;
        case Qt::Key_NumLock: return 0x90;
        case Qt::Key_ScrollLock: return 0x91;
        default: return 0;
    }
}

// The Japanese layout: each key's unshifted and shifted character.
uint16_t PunctuationKey(int key) {
    switch (key) {
        // With Shift held Qt names the character and not the digit, so Shift+1 on this layout
        // comes in as Key_Exclam and still gives 0x31, the code Key_1 has.
        case Qt::Key_Exclam: return 0x31;
        case Qt::Key_QuoteDbl: return 0x32;
        case Qt::Key_NumberSign: return 0x33;
        case Qt::Key_Dollar: return 0x34;
        case Qt::Key_Percent: return 0x35;
        case Qt::Key_Ampersand: return 0x36;
        case Qt::Key_Apostrophe: return 0x37;
        case Qt::Key_ParenLeft: return 0x38;
        case Qt::Key_ParenRight: return 0x39;
        case Qt::Key_Colon:
        // An asterisk typed on the keypad is answered 0x6A by KeypadKey before this table is
        // asked.
        case Qt::Key_Asterisk: return 0xBA;
        case Qt::Key_Semicolon:
        case Qt::Key_Plus: return 0xBB;
        case Qt::Key_Comma:
        case Qt::Key_Less: return 0xBC;
        case Qt::Key_Minus:
        case Qt::Key_Equal: return 0xBD;
        case Qt::Key_Period:
        case Qt::Key_Greater: return 0xBE;
        case Qt::Key_Slash:
        case Qt::Key_Question: return 0xBF;
        case Qt::Key_At:
        case Qt::Key_QuoteLeft: return 0xC0;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return 0xDB;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
        case Qt::Key_yen: return 0xDC;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return 0xDD;
        case Qt::Key_AsciiCircum:
        case Qt::Key_AsciiTilde: return 0xDE;
        case Qt::Key_Underscore: return 0xE2;
        default: return 0;
    }
}

}  // namespace

uint16_t VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    // This must come before the digit test: the keypad's 5 is 0x65, the main row's 0x35. Keypad
    // keys that KeypadKey does not hold, such as Enter or the arrows, go on to the tables below.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (uint16_t vk = KeypadKey(key)) return vk;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        // Qt's values for these keys are the ASCII capitals and digits, which are the virtual-key
        // codes too: Key_A is 0x41.
        return static_cast<uint16_t>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint16_t>(0x70 + (key - Qt::Key_F1));
    if (uint16_t vk = NamedKey(key)) return vk;
    return PunctuationKey(key);
}

}  // namespace vuvo
