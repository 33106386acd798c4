// The tool windows' shared life: the default places chained from the main window, the settings section
// restored and written, the close box, first-activation translation and the hover check.
#include <gtest/gtest.h>

#include <map>

#include "toolkit/testing/driver.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {
namespace {

using K = TToolWindowKind;

// A main window at (100, 50), 1600 x 1000, with a 20-pixel status bar; tool windows may not rise above 90.
TToolWindowScreen PlacesScreen(int desktopHeight) { return {{100, 50, 1600, 1000}, 20, 90, desktopHeight}; }

// Every window placed in start-up order, each anchor at the place it got: what a first start does.
std::map<K, NRECT> FirstStart(int desktopHeight, std::map<K, std::pair<int, int>> sizes) {
    std::map<K, NRECT> placed;
    const TToolWindowBounds anchors = [&](K k) -> std::optional<NRECT> {
        if (auto it = placed.find(k); it != placed.end()) return it->second;
        return std::nullopt;
    };
    for (int i = 0; i < kToolWindowKindCount; ++i) {
        const K k = static_cast<K>(i);
        const auto [w, h] = sizes.count(k) ? sizes[k] : std::pair{50, 40};
        placed[k] = ToolWindowDefaultPlace(k, w, h, PlacesScreen(desktopHeight), anchors);
    }
    return placed;
}

TEST(ToolWindowPlaces, FirstStartChainsFromTheMainWindow) {
    const std::map<K, NRECT> p = FirstStart(1200, {{K::Toolbar, {60, 300}}, {K::Align, {190, 55}},
                                                   {K::Control, {201, 300}}, {K::BrushControl, {212, 100}},
                                                   {K::Undo, {96, 24}}});
    struct Row {
        K kind;
        NRECT expected;
    };
    // main right edge 1700; bottom 1050; bottom-aligned top = 1050 - 4 - h - 20.
    for (const Row& r : {
             Row{K::Navi, {1700 - 2 - 230, 90, 230, 200}},  // the top clamp lifts 50 to 90
             Row{K::Layer, {1468, 1050 - 4 - 390 - 20, 230, 390}},
             Row{K::Object, {1468 - 212, 1050 - 4 - 225 - 20, 212, 225}},
             Row{K::Color, {1468 - 212, 90, 212, 196}},
             Row{K::Palette, {1256, 90 + 196, 212, 100}},
             Row{K::Toolbar, {1256 - 2 - 60, 90, 60, 300}},
             Row{K::Align, {1468, 290, 190, 55}},
             Row{K::Control, {1468, 345, 201, 300}},
             Row{K::Brush, {1256, 801 - 220, 212, 220}},
             Row{K::BrushControl, {1256, 581 - 100, 212, 100}},
             // Each half truncated: 1468 + 100 - 48.
             Row{K::Undo, {1468 + 100 - 48, 345 + 300 + 20, 96, 24}},
             Row{K::Project, {0, 90, 230, 360}},
         }) {
        EXPECT_EQ(p.at(r.kind), r.expected) << driver::Utf8(UnicodeString(ToolWindowFormName(r.kind)));
    }
}

TEST(ToolWindowPlaces, LowDesktopPutsThePaletteBesideTheColourWindow) {
    const std::map<K, NRECT> p = FirstStart(999, {});
    EXPECT_EQ(p.at(K::Palette), (NRECT{1256 - 212, 1050 - 4 - 100 - 20, 212, 100}));
}

TEST(ToolWindowPlaces, AnAnchorNotBuiltCountsAtItsDefaultPlace) {
    // Only the layer window exists, moved: the object window hangs from it; the brush window hangs from the
    // object window, which is not built and so stands at its default place beside the moved layer window.
    const TToolWindowBounds onlyLayer = [](K k) -> std::optional<NRECT> {
        if (k == K::Layer) return NRECT{700, 300, 230, 390};
        return std::nullopt;
    };
    const TToolWindowScreen s = PlacesScreen(1200);
    EXPECT_EQ(ToolWindowDefaultPlace(K::Object, 0, 0, s, onlyLayer), (NRECT{488, 801, 212, 225}));
    EXPECT_EQ(ToolWindowDefaultPlace(K::Brush, 0, 0, s, onlyLayer), (NRECT{488, 581, 212, 220}));
    // No anchor at all: the colour window hangs from the navigator's default place.
    EXPECT_EQ(ToolWindowDefaultPlace(K::Color, 0, 0, s, nullptr), (NRECT{1256, 90, 212, 196}));
}

// A window with a hovered view in its top half and a translator that counts its runs.
int toolWindowTranslations = 0;
class HoverWindow : public TToolWindow {
public:
    explicit HoverWindow(bool keepsSize)
        : TToolWindow(nullptr, {K::Layer, u"FormLayer", "LayerWindow", keepsSize ? bsSizeToolWin : bsToolWindow,
                                keepsSize, true, true, true, [] { ++toolWindowTranslations; }}) {
        SetBounds(10, 20, 150, 160);
    }
    int cleared = 0;
    int ownLoads = 0;
    bool pressed = false;

protected:
    void LoadOwnSettings(const CConfigFile&) override { ++ownLoads; }
    void SaveOwnSettings(CConfigFile& config) override { ConfigSetNum(config, "LayerWindow", "Own", 7); }
    NRECT HoverRect() const override { return {0, 0, 100, 50}; }
    void ClearHover() override { ++cleared; }
    bool HoverSuspended() const override { return pressed; }
};

TEST(ToolWindowSettings, RestoreByWhatTheSectionHolds) {
    struct Case {
        const char* name;
        std::function<void(CConfigFile&)> store;
        bool keepsSize;
        NRECT bounds;
        bool visible;
    };
    const TToolWindowScreen s = PlacesScreen(1200);
    const NRECT defaultLayer = ToolWindowDefaultPlace(K::Layer, 0, 0, s, nullptr);
    const auto set = [](std::initializer_list<std::pair<const char*, int>> nums) {
        return [nums](CConfigFile& c) {
            for (const auto& [k, v] : nums) ConfigSetNum(c, "LayerWindow", k, v);
        };
    };
    for (const Case& c : {
             Case{"no section", [](CConfigFile&) {}, true, defaultLayer, true},
             Case{"Left only", set({{"Left", 300}}), true, {300, 20, 150, 160}, true},
             Case{"everything", set({{"Left", 300}, {"Top", 400}, {"Width", 250}, {"Height", 260}}), true,
                  {300, 400, 250, 260}, true},
             Case{"a fixed window keeps its size", set({{"Left", 300}, {"Top", 400}, {"Width", 250}}), false,
                  {300, 400, 150, 160}, true},
             Case{"Visible false",
                  [](CConfigFile& f) {
                      ConfigSetNum(f, "LayerWindow", "Left", 5);
                      ConfigSetBool(f, "LayerWindow", "Visible", false);
                  },
                  true, {5, 20, 150, 160}, false},
             Case{"keys of the wrong kind keep the designed values",
                  [](CConfigFile& f) {
                      ConfigSetNum(f, "LayerWindow", "Left", 5);
                      ConfigSetStr(f, "LayerWindow", "Top", "high");
                      ConfigSetNum(f, "LayerWindow", "Visible", 0);
                  },
                  true, {5, 20, 150, 160}, true},
             Case{"a Left of the wrong kind is no Left",
                  [](CConfigFile& f) { ConfigSetStr(f, "LayerWindow", "Left", "5"); }, true, defaultLayer, true},
         }) {
        CConfigFile config;
        c.store(config);
        HoverWindow w(c.keepsSize);
        w.RestoreSettings(config, s, nullptr);
        EXPECT_EQ((NRECT{w.Left(), w.Top(), w.Width(), w.Height()}), c.bounds) << c.name;
        EXPECT_EQ(w.WindowVisible, c.visible) << c.name;
        EXPECT_EQ(w.Visible(), c.visible) << c.name;
        EXPECT_EQ(w.ownLoads, 1) << c.name << ": the window's own keys are read either way";
    }
}

TEST(ToolWindowSettings, SaveWritesTheRememberedVisibilityNotTheShownOne) {
    CConfigFile config;
    ConfigSetNum(config, "LayerWindow", "Left", 30);
    HoverWindow w(true);
    w.RestoreSettings(config, PlacesScreen(1200), nullptr);
    // Shut-down hides every tool window after saving; hiding first must not change what is stored.
    w.Hide();
    w.SaveConfig(config);
    bool visible = false;
    ASSERT_TRUE(ConfigGetBool(config, "LayerWindow", "Visible", visible));
    EXPECT_TRUE(visible);
    // The close box is the user's choice: the next start keeps the window hidden.
    w.Show();
    w.Close();
    EXPECT_FALSE(w.Visible());
    w.SaveConfig(config);
    ASSERT_TRUE(ConfigGetBool(config, "LayerWindow", "Visible", visible));
    EXPECT_FALSE(visible);
    int n = 0;
    EXPECT_TRUE(ConfigGetNum(config, "LayerWindow", "Width", n) && n == 150);
    EXPECT_TRUE(ConfigGetNum(config, "LayerWindow", "Own", n) && n == 7);

    HoverWindow fixed(false);
    CConfigFile other;
    fixed.SaveConfig(other);
    EXPECT_FALSE(ConfigGetNum(other, "LayerWindow", "Width", n)) << "a window sized by its content writes no size";
}

TEST(ToolWindowLife, TranslatesOnceAndClearsHoverOnceOnLeaving) {
    toolWindowTranslations = 0;
    HoverWindow w(true);
    EXPECT_TRUE(w.TranslatePending);
    w.OnActivate(&w);
    w.OnActivate(&w);
    EXPECT_EQ(toolWindowTranslations, 1);
    EXPECT_FALSE(w.TranslatePending);
    // Translated as the main window showed: the first activation does not write the texts again.
    HoverWindow early(true);
    early.ApplyTexts();
    early.ApplyTexts();
    early.OnActivate(&early);
    EXPECT_EQ(toolWindowTranslations, 2);

    w.CheckCursorInside({10, 10});
    EXPECT_TRUE(w.CursorInside);
    w.CheckCursorInside({100, 10});  // the right edge is outside
    EXPECT_EQ(w.cleared, 1);
    w.CheckCursorInside({120, 80});  // elsewhere in the window: nothing more
    EXPECT_EQ(w.cleared, 1);
    w.CheckCursorInside({5, 5});
    w.pressed = true;  // a press in the view: the check waits
    w.CheckCursorInside({500, 500});
    EXPECT_EQ(w.cleared, 1);
    EXPECT_TRUE(w.CursorInside);
}

TEST(ToolWindowLife, WheelWithoutADocumentDoesNothing) {
    HoverWindow w(true);
    bool handled = false;
    ASSERT_TRUE(w.OnMouseWheelDown);
    w.OnMouseWheelDown(&w, {}, {0, 0}, handled);
    EXPECT_FALSE(handled);
}

}  // namespace
}  // namespace vuvo
