// The cursor and the hint the dispatcher shows for its own state: held keys, the active layer, the edit lock.
#include "engine/text/engine_strings.h"
#include "input_fixture.h"

namespace vuvo::input_test {
namespace {

// Presses scripted keys or locks the layer, then compares the mode, cursor and hint the dispatcher
// reports with the expected ones. Both tests choose the normal brush first, since the cursor
// depends on the tool as well as on the keys.
class EventDisplayTest : public InputTest {};

TEST_F(EventDisplayTest, HeldKeysGiveTheModeAndItsCursor) {
    struct Row {
        const char* name;
        std::vector<uint16_t> keys;
        int mode;
        TToolCursor cursor;
    } const rows[] = {
        {"Space", {kVkSpace}, KeyHand, CurHandMove},
        {"Space+Shift", {kVkSpace, kVkShift}, KeyHandRot, CurHandRot},
        {"Alt", {kVkMenu}, KeySpoit, static_cast<TToolCursor>(19)},
        {"Ctrl+Alt", {kVkControl, kVkMenu}, KeyBrushSize, static_cast<TToolCursor>(31)},
        {"Shift", {kVkShift}, KeyStraight, static_cast<TToolCursor>(32)},
    };
    DidudTool().SetBrushNormal();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Keys go down one at a time, so Space+Shift passes through Space alone; only the state
        // after the last press is checked.
        for (uint16_t vk : r.keys) Run({{TStep::KeyDown, 0, 0, 1.0, vk}});
        EXPECT_EQ(event.keyMode, r.mode);
        EXPECT_EQ(event.Cursor(), r.cursor);
        // The mode must be back to KeyNone once the last key is up, or the next row would start
        // from leftover state.
        for (uint16_t vk : r.keys) Run({{TStep::KeyUp, 0, 0, 1.0, vk}});
        EXPECT_EQ(event.keyMode, KeyNone);
    }
}

TEST_F(EventDisplayTest, ALockedLayerOrTheEditLockShowsWhyNothingDraws) {
    DidudTool().SetBrushNormal();
    const TToolCursor free = event.Cursor();
    EXPECT_NE(free, CurNo);
    doc.ActiveLayer()->locked = true;
    EXPECT_EQ(event.Cursor(), CurNo);
    // The hint is a stored field, so SetCaptionDefault runs after each lock change before it is
    // read.
    event.SetCaptionDefault();
    EXPECT_EQ(event.caption.hint, S(static_cast<TDidudString>(59)));
    doc.ActiveLayer()->locked = false;
    event.SetCaptionDefault();
    EXPECT_NE(event.caption.hint, S(static_cast<TDidudString>(59)));
    EXPECT_EQ(event.Cursor(), free);
}

}  // namespace
}  // namespace vuvo::input_test
