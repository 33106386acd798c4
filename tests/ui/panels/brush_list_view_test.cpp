// The brush list under a 40-pixel preview panel, 200 x 300, rows of 20 pixels at magnification 1. Brush i
// is named by the letter 'a' + i; the list's names in brush-list order spell its state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings/ui_helpers.h"
#include "tests/ui/panels/panel_host.h"
#include "ui/panels/brush_list_view.h"

namespace vuvo::panel_test {
namespace {

constexpr int kBrushTestTop = 40;

class BrushListWorld {
public:
    // groups: the group index of each brush; named groups "G0", "G1", ...
    BrushListWorld(const std::vector<int>& membership, int groupCount) {
        for (size_t i = 0; i < membership.size(); ++i) {
            CBrushInfo b;
            b.name = std::u16string(1, static_cast<char16_t>(u'a' + i));
            b.group = membership[i];
            b.type = static_cast<TBrushType>(i % 3);
            brushes.push_back(b);
        }
        list.previewOn = false;
        list.Initialize(host.bar, kBrushTestTop, &brushes);
        for (int g = 0; g < groupCount; ++g)
            list.groups.push_back({u"G" + std::u16string(1, static_cast<char16_t>(u'0' + g)), true});
        gear.Resize(12, 12);
        gear.Fill(Bpp32(0xFF808080u));
        list.SetIconGear(&gear);
        list.OnResize(200, 300, 100, 40);
        list.UpdateView(host.Window(), false);
    }
    std::u16string Names() const {
        std::u16string s;
        for (const auto& b : brushes) s += b.name;
        return s;
    }
    // The names of the listed rows, headers as their group digit.
    std::u16string Shown() const {
        std::u16string s;
        for (int r = 0; r < list.ListNum(); ++r) {
            bool group = false;
            const int i = list.GetIndex(kBrushTestTop + r * 20 + 10, &group);
            s += group ? static_cast<char16_t>(u'0' + i) : brushes[i].name[0];
        }
        return s;
    }
    static int RowY(int r) { return kBrushTestTop + r * 20 + 10; }

    PanelHost host;
    std::vector<CBrushInfo> brushes;
    CImage32 gear;
    CDidudBrushListView list;
};

TEST(BrushListTest, GroupsAndOrder) {
    struct Case {
        std::vector<int> membership;
        int groups;
        std::vector<bool> closed;
        const char16_t* shown;
        const char16_t* order;  // GetIndexOrder, closed groups counted as open
    } const cases[] = {
        {{-1, -1, -1}, 0, {}, u"abc", u"abc"},
        {{1, -1, 0, 1}, 2, {false, false}, u"0c1adb", u"cadb"},
        {{1, -1, 0, 1}, 2, {false, true}, u"0c1b", u"cadb"},
        // An empty group shows its header alone.
        {{-1, 1}, 2, {false, false}, u"01ba", u"ba"},
        // A group index naming no group: listed with the brushes without one.
        {{5, 0, -1, -7}, 1, {false}, u"0bacd", u"bacd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown, c.shown + std::char_traits<char16_t>::length(c.shown)));
        BrushListWorld w(c.membership, c.groups);
        for (size_t g = 0; g < c.closed.size(); ++g) w.list.groups[g].expand = !c.closed[g];
        EXPECT_EQ(w.Shown(), c.shown);
        EXPECT_EQ(w.list.ListNum(), static_cast<int>(std::char_traits<char16_t>::length(c.shown)));
        std::vector<int> order;
        int pos = 0;
        w.list.GetIndexOrder(order, &pos);
        std::u16string o;
        for (int i : order) o += w.brushes[i].name;
        EXPECT_EQ(o, c.order);
        bool group = true;
        EXPECT_EQ(w.list.GetIndex(kBrushTestTop - 1, &group), -1);
        EXPECT_FALSE(group);
        EXPECT_EQ(w.list.GetIndex(BrushListWorld::RowY(w.list.ListNum()), &group), -1);
    }
}

TEST(BrushListTest, StepsThroughClosedGroups) {
    BrushListWorld w({1, -1, 0, 1}, 2);
    w.list.groups[1].expand = false;
    // Order c a d b: d lies in the closed group.
    w.list.SetActiveIndex(0);
    EXPECT_EQ(w.list.NextIndex(), 3);
    EXPECT_EQ(w.list.PrevIndex(), 2);
    w.list.SetActiveIndex(1);
    EXPECT_EQ(w.list.NextIndex(), -1);
    w.list.SetActiveIndex(2);
    EXPECT_EQ(w.list.PrevIndex(), -1);
    // A hidden brush has no row.
    EXPECT_EQ(w.list.IndexToOrder(3), -1);
    EXPECT_EQ(w.list.IndexToOrder(1), 3);
    w.list.SetActiveIndex(9);
    EXPECT_EQ(w.list.activeIndex, -1);
}

TEST(BrushListTest, PressesOnHeadersAndRows) {
    BrushListWorld w({0, 0, -1}, 2);
    struct Step {
        int y, button;
        int kind, index;
        bool g0Open, g1Open;
        int active;
    } const steps[] = {
        {BrushListWorld::RowY(0), 1, 0, 0, false, true, -1},  // the header closes its group
        {BrushListWorld::RowY(0), 2, 0, 0, false, true, -1},  // not with the right button
        {BrushListWorld::RowY(0), 1, 0, 0, true, true, -1},   // and opens again
        {BrushListWorld::RowY(3), 1, 0, 0, true, true, -1},   // the empty group ignores presses
        {BrushListWorld::RowY(2), 1, 1, 1, true, true, 1},    // a brush row selects
        {BrushListWorld::RowY(2), 1, 0, 0, true, true, 1},    // the selected row again: nothing
        {BrushListWorld::RowY(1), 2, 0, 0, true, true, 1},    // the right button never selects
        {BrushListWorld::RowY(1), 4, 0, 0, true, true, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y * 10 + s.button);
        w.list.OnMouseMove(100, s.y, 0);
        EXPECT_EQ(w.list.OnMouseDown(100, s.y, s.button), std::make_pair(s.kind, s.index));
        EXPECT_EQ(w.list.groups[0].expand, s.g0Open);
        EXPECT_EQ(w.list.groups[1].expand, s.g1Open);
        EXPECT_EQ(w.list.activeIndex, s.active);
        w.list.OnMouseUp(100, s.y, s.button);
    }
    // The press after a double click is swallowed.
    w.list.OnDoubleClick();
    EXPECT_EQ(w.list.OnMouseDown(100, BrushListWorld::RowY(1), 1), std::make_pair(0, 0));
    EXPECT_EQ(w.list.activeIndex, 1);
}

TEST(BrushListTest, Drags) {
    struct Case {
        int from, to;  // rows
        int moved;     // pixels of vertical movement in all
        const char16_t* names;
        const char16_t* groupsAfter;  // each brush's group as a digit, '-' for none
        int kind, index;
        bool g1Open;
    } const cases[] = {
        // Rows: 0 header G0, 1 a, 2 b, 3 header G1 (closed, holding c), 4 d, 5 e, 6 f, 7 g, 8 h
        {8, 5, 60, u"abcdhefg", u"001-----", 1, 4, false},   // 7 onto 4: 4, 5, 6 move down
        {5, 8, 60, u"abcdfghe", u"001-----", 1, 7, false},   // 4 onto 7: 5, 6, 7 move up
        {8, 1, 140, u"habcdefg", u"0001----", 1, 0, false},  // into group 0 at a's place
        {8, 3, 100, u"abcdefgh", u"001----1", 0, 0, true},   // on a closed header: its group, opened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        BrushListWorld w({0, 0, 1, -1, -1, -1, -1, -1}, 2);
        w.list.groups[1].expand = false;
        w.list.OnMouseMove(100, BrushListWorld::RowY(c.from), 0);
        w.list.OnMouseDown(100, BrushListWorld::RowY(c.from), 1);
        const int source = w.list.dragSource;
        // Wander so that the distance is c.moved and the pointer ends over the target row.
        const int target = BrushListWorld::RowY(c.to);
        const int start = BrushListWorld::RowY(c.from);
        const int straight = std::abs(target - start);
        const int extra = (c.moved - straight) / 2;
        w.list.OnMouseMove(100, start - extra, 0);
        w.list.OnMouseMove(100, start, 0);
        w.list.OnMouseMove(100, target, 0);
        EXPECT_EQ(w.list.dragDistance, straight + 2 * extra);
        const auto r = w.list.OnMouseUp(100, target, 1);
        EXPECT_EQ(r, std::make_pair(c.kind, c.index));
        EXPECT_EQ(w.Names(), c.names);
        std::u16string g;
        for (const auto& b : w.brushes) g += b.group < 0 ? u'-' : static_cast<char16_t>(u'0' + b.group);
        EXPECT_EQ(g, c.groupsAfter);
        EXPECT_EQ(w.list.groups[1].expand, c.g1Open);
        if (c.kind == 1) {
            EXPECT_EQ(w.list.activeIndex, c.index);
            EXPECT_EQ(w.brushes[c.index].name[0], static_cast<char16_t>(u'a' + source));
        }
        EXPECT_FALSE(w.list.dragging);
        EXPECT_EQ(w.list.dragSource, -1);
    }
}

// A drag takes effect past 13 pixels of vertical movement at magnification 1.
TEST(BrushListTest, DragThreshold) {
    struct Case {
        int pressY, releaseY;
        const char16_t* names;
    } const cases[] = {{180, 167, u"abcdefgh"}, {181, 167, u"abcdegfh"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressY);
        BrushListWorld w({0, 0, 1, -1, -1, -1, -1, -1}, 2);
        w.list.groups[1].expand = false;
        w.list.OnMouseMove(100, c.pressY, 0);
        w.list.OnMouseDown(100, c.pressY, 1);
        w.list.OnMouseMove(100, c.releaseY, 0);
        w.list.OnMouseUp(100, c.releaseY, 1);
        EXPECT_EQ(w.Names(), c.names);
    }
}

TEST(BrushListTest, GearAndTexts) {
    BrushListWorld w({-1, -1}, 0);
    w.list.SetActiveIndex(1);
    const int gx = w.list.GearLeft();
    EXPECT_EQ(gx, 200 - 4 - 12);
    w.list.OnMouseMove(gx + 2, BrushListWorld::RowY(1), 0);
    EXPECT_EQ(w.list.OnMouseDown(gx + 2, BrushListWorld::RowY(1), 1), std::make_pair(0, 0));
    EXPECT_EQ(w.list.OnMouseUp(gx + 2, BrushListWorld::RowY(1), 1), std::make_pair(2, 0));
    struct Case {
        double size;
        const char16_t* text;
    } const sizes[] = {{12.5, u"12.5"}, {10.0, u"10"}, {150.7, u"150"}};
    for (const Case& c : sizes) EXPECT_EQ(CDidudBrushListView::SizeText(c.size), c.text);
    // A size changed from its stored value is written in red.
    auto redInSize = [&w](int row) {
        for (int y = row * 20; y < row * 20 + 20; ++y)
            for (int x = 22; x < 54; ++x) {
                const TBpp32 p = w.list.view.PixelGet(x, y);
                if (p.R() > 200 && p.G() < 100 && p.B() < 100) return true;
            }
        return false;
    };
    w.brushes[0].size = 30.0;
    w.brushes[0].storedSize = 20.0;
    w.list.UpdateView(w.host.Window(), false);
    EXPECT_TRUE(redInSize(0));
    EXPECT_FALSE(redInSize(1));
    EXPECT_EQ(w.host.recorder.lastY, kBrushTestTop);
    EXPECT_EQ(CDidudBrushListView::ThumbColor(11).c, 0xFFFF3A3Au);
    EXPECT_EQ(CDidudBrushListView::ThumbColor(7).c, 0xFFFFFFFFu);
}

TEST(BrushListTest, Preview) {
    BrushListWorld w({-1, -1}, 0);
    w.list.preview.Fill(Bpp32(0xFF123456u));
    w.list.SetActiveIndex(1);
    // Switched off: nothing is rendered.
    EXPECT_EQ(w.list.preview.PixelGet(50, 20).c, 0xFF123456u);
    w.list.previewOn = true;
    w.list.seed = 7;
    w.list.UpdateBrushPreview();
    CImage32 first;
    first.Copy(w.list.preview);
    EXPECT_NE(w.list.preview.PixelGet(50, 20).c, 0xFF123456u);
    w.list.UpdateBrushPreview();
    EXPECT_EQ(0, std::memcmp(first.PixelAddress(0, 0), w.list.preview.PixelAddress(0, 0), size_t{4} * 100 * 40));
}

}  // namespace
}  // namespace vuvo::panel_test
