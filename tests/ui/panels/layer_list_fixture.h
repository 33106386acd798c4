// A small document for the layer list tests, shown in a 300 x 400 list under a 30-pixel control panel:
//
//   slot 6  T   vector, root                      row 0
//   slot 5  F1  folder, root                      row 1
//   slot 4  e   1bpp in F1                        row 2
//   slot 3  F2  folder in F1                      row 3
//   slot 2  d   32bpp in F2                       row 4
//   slot 1  c   8bpp in F2, clipped               row 5
//   slot 0  B   32bpp, root                       row 6
//
// The slot of a layer is named by the layer's letter; rows count from the top of the list.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/settings/ui_helpers.h"
#include "engine/snap/align.h"
#include "engine/text/engine_strings.h"
#include "engine/undo/undo.h"
#include "tests/ui/panels/panel_host.h"
#include "ui/panels/layer_list_view.h"
#include "view/view.h"

namespace vuvo::panel_test {

enum TLayerListFixtureSlot : int { kB = 0, kC = 1, kD = 2, kF2 = 3, kE = 4, kF1 = 5, kT = 6 };

// Built afresh for each case of a table; the magnification in force when it is built sets the metrics.
class LayerListWorld {
public:
    static constexpr int kTop = 30;
    static constexpr int kWidth = 300;

    explicit LayerListWorld(int height = 400) {
        doc.Initialize(64, 64);
        cview.Initialize(&doc);
        undo.Bind(&doc);
        Put(kLayer32, u"B", -1);
        Put(kLayer8, u"c", -1);
        Put(kLayer32, u"d", -1);
        const int f2 = Put(kLayerFolder, u"F2", -1);
        Put(kLayer1, u"e", -1);
        const int f1 = Put(kLayerFolder, u"F1", -1);
        Put(kLayerVector, u"T", -1);
        At(kC)->parentId = f2;
        At(kC)->clipping = true;
        At(kD)->parentId = f2;
        At(kF2)->parentId = f1;
        At(kE)->parentId = f1;
        EXPECT_TRUE(doc.CheckLayerStack(false));
        doc.SetActive(kB);
        list.Initialize(host.bar, kTop);
        list.OnResize(host.Window(), &cview, kWidth, height);
    }

    // Appends a layer on top; answers its id.
    int Put(int32_t type, const std::u16string& name, int parentId) {
        auto layer = std::make_unique<CDidudLayer>();
        layer->Initialize(doc.width, doc.height);
        layer->type = type;
        layer->name = name;
        layer->id = doc.NextLayerID();
        layer->parentId = parentId;
        CDidudLayer* raw = layer.get();
        EXPECT_TRUE(doc.InsertLayerAt(doc.layers.count, std::move(layer)));
        raw->ResizeThumb();
        return raw->id;
    }
    CDidudLayer* At(int slot) const { return doc.LayerAt(slot); }
    // The names of the displayed list, top row first.
    std::vector<std::u16string> Names() const {
        std::vector<TLayerListRow> rows;
        CDidudViewLayer::LayerRows(&cview, &rows);
        std::vector<std::u16string> out;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) out.push_back(doc.LayerAt(it->slot)->name);
        return out;
    }
    // The y of a point in row r (from the top of the list): part 0 upper third, 1 middle, 2 lower third.
    static int RowY(int r, int part) {
        const int h = CDidudViewLayer::H();
        const int y[3] = {1, h / 2, h - 2};
        return r * h + y[part];
    }
    // The modifiers the next mouse events carry.
    void Hold(bool shift, bool ctrl, bool alt) {
        held = TShiftState();
        if (shift) held << ssShift;
        if (ctrl) held << ssCtrl;
        if (alt) held << ssAlt;
    }
    // A plain press in row r's thumbnail and a move to (x, y), as the host forwards them.
    int Press(int x, int y, int button = kLayerButtonLeft) {
        list.OnMouseMove(&cview, x, y, held);
        ev = CDidudViewLayerEvent{};
        return list.OnMouseDown(host.Window(), &cview, x, y, button, held, &ev);
    }
    int Move(int x, int y) {
        const int flags = list.OnMouseMove(&cview, x, y, held);
        list.UpdateView(host.Window(), &cview);
        return flags;
    }
    int Release(int x, int y) {
        ev = CDidudViewLayerEvent{};
        return list.OnMouseUp(host.Window(), &cview, &undo, x, y, kLayerButtonLeft, held, &ev);
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (int i = 0; i < doc.layers.count; ++i) ids.push_back(doc.LayerAt(i)->id);
        return ids;
    }

    PanelHost host;
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView cview;
    CDidudUndo undo;
    CDidudViewLayer list;
    CDidudViewLayerEvent ev;
    TShiftState held;
};

// Puts the magnification and the interface language back after each test.
class LayerListTest : public testing::Test {
protected:
    void TearDown() override {
        SetUIMag(1.0);
        SetSLocale(0);
    }
};

}  // namespace vuvo::panel_test
