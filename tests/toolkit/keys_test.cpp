// Shortcut texts and the Qt key to virtual-key map.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <string>

#include "toolkit/keys.h"
#include "toolkit/qt/key_map.h"

namespace vuvo {
namespace {

// A shortcut is one 16-bit value: the key code in the low byte, with 0x2000 for Shift, 0x4000 for
// Ctrl and 0x8000 for Alt. "Ctrl+Shift+N" is thus 0x4000 + 0x2000 + 0x4E = 0x604E.
TEST(ShortCutText, TextsGiveTheirKeyAndModifiers) {
    struct Row {
        const char16_t* text;
        TShortCut value;
    };
    // The rows show that the order of modifiers and the case of letters do not matter, and that
    // "^" works as a short form of Ctrl. A text that lacks a key, has something after it or names
    // an unknown one gives 0 as a whole, so "Ctrl+Shift" does not come back as bare modifier bits.
    const Row rows[] = {
        {u"Ctrl+Shift+N", 0x604E}, {u"Shift+Ctrl+N", 0x604E}, {u"n", 0x4E},       {u"N", 0x4E},
        {u"1", 0x31},              {u"Ctrl+", 0},             {u"", 0},           {u"F12", 0x7B},
        {u"f1", 0x70},             {u"F24", 0x87},            {u"F25", 0},        {u"PgUp", 0x21},
        {u"pgdn", 0x22},           {u":", 0xBA},              {u";", 0xBB},       {u"Ctrl+-", 0x40BD},
        {u"Alt+Space", 0x8020},    {u"^Z", 0x405A},           {u"ctrl+alt+del", 0xC02E},
        {u"Ins", 0x2D},            {u"BkSp", 0x08},           {u"Enter", 0x0D},   {u"Esc", 0x1B},
        {u"Shift+Tab", 0x2009},    {u"Ctrl+Q+", 0},           {u"Numpad1", 0},    {u"Ctrl+Shift", 0},
        {u"\\", 0xDC},             {u"Ctrl+@", 0x40C0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TextToShortCut(row.text), row.value) << std::string(row.text, row.text + std::char_traits<char16_t>::length(row.text));
    }
}

TEST(ShortCutText, EveryCaptureTextConvertsBackToItsKey) {
    // What the shortcut editor captures: named keys, digits, capitals, F1-F12 and eight punctuation keys.
    std::vector<TShortCut> keys = {0x08, 0x2D, 0x2E, 0x24, 0x23, 0x21, 0x22, 0x26, 0x28, 0x25, 0x27,
                                   0xBA, 0xBB, 0xBC, 0xBE, 0xC0, 0xDB, 0xDC, 0xDD, 0xBD};
    for (uint16_t k = 0x30; k <= 0x39; ++k) keys.push_back(k);
    for (uint16_t k = 0x41; k <= 0x5A; ++k) keys.push_back(k);
    for (uint16_t k = 0x70; k <= 0x7B; ++k) keys.push_back(k);
    for (TShortCut key : keys) {
        // No modifier, each one alone, Shift with Ctrl, and all three together.
        for (TShortCut mods : {0, 0x2000, 0x4000, 0x8000, 0x6000, 0xE000}) {
            const TShortCut value = static_cast<TShortCut>(key | mods);
            const UnicodeString text = ShortCutToText(value);
            // An empty text stands for no shortcut, so it is ruled out before the way back is
            // tried.
            ASSERT_FALSE(text.empty()) << value;
            EXPECT_EQ(TextToShortCut(text), value) << value;
        }
    }
    // Both orders can be read, but the text written puts Shift before Ctrl.
    EXPECT_EQ(ShortCutToText(0x604E), u"Shift+Ctrl+N");
    // The keypad's digits show as digits, and read back as the main row's.
    EXPECT_EQ(ShortCutToText(0x61), u"1");
    EXPECT_EQ(ShortCutToText(0), u"");
    // The Ctrl bit alone must not produce a dangling "Ctrl+": without a key name the whole text is
    // empty.
    EXPECT_EQ(ShortCutToText(0x4007), u"") << "a key without a name";
    // A shift state can also hold mouse buttons. ssLeft has no bit in a shortcut and must drop
    // out, leaving 0x4000 + 0x2000 + 0x4E.
    EXPECT_EQ(ShortCutOf(0x4E, TShiftState() << ssCtrl << ssShift << ssLeft), 0x604E);
}

TEST(KeyMap, QtKeysGiveVirtualKeys) {
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        uint16_t vk;
    };
    // The Qt key alone is not enough, so the modifiers take part in the lookup. Key_1 is 0x31 on
    // the main row and 0x61 on the keypad, and Key_Asterisk is 0x6A on the keypad but 0xBA when
    // shifted. Both Return and the keypad's Enter give 0x0D, and a key without a counterpart gives
    // 0.
    const Row rows[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41},
        {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_1, Qt::NoModifier, 0x31},
        {Qt::Key_1, Qt::KeypadModifier, 0x61},
        {Qt::Key_0, Qt::KeypadModifier, 0x60},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
        // The Japanese layout: ":" and its shifted "*" are one key, ";" and "+" another.
        {Qt::Key_Colon, Qt::NoModifier, 0xBA},
        {Qt::Key_Asterisk, Qt::ShiftModifier, 0xBA},
        {Qt::Key_Semicolon, Qt::NoModifier, 0xBB},
        {Qt::Key_Plus, Qt::ShiftModifier, 0xBB},
        {Qt::Key_At, Qt::NoModifier, 0xC0},
        {Qt::Key_yen, Qt::NoModifier, 0xDC},
        {Qt::Key_Underscore, Qt::ShiftModifier, 0xE2},
        {Qt::Key_Alt, Qt::AltModifier, 0x12},
        {Qt::Key_Control, Qt::ControlModifier, 0x11},
        {Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {Qt::Key_F1, Qt::NoModifier, 0x70},
        {Qt::Key_F24, Qt::NoModifier, 0x87},
        {Qt::Key_Space, Qt::NoModifier, 0x20},
        {Qt::Key_Return, Qt::NoModifier, 0x0D},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_PageUp, Qt::NoModifier, 0x21},
        {Qt::Key_MediaPlay, Qt::NoModifier, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(VirtualKeyOf(row.key, row.modifiers), row.vk) << std::hex << row.key;
    }
}

}  // namespace
}  // namespace vuvo
