// The headless document the canvas input is driven on: a 200 x 200 canvas with one transparent layer, a plain
// view at 100 % without rotation (client pixels are image pixels), the history, a 10-pixel hard pen in black
// with pressure on and no smoothing, scripted keys and a scripted clock, no window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "engine/working/edit_lock.h"
#include "input/event.h"
#include "input/tablet.h"
#include "platform/clock.h"
#include "platform/scripted_ui_services.h"
#include "vector/service/vector_object_services.h"
#include "view/view.h"

namespace vuvo::input_test {

inline uint64_t fakeNow = 1000;
// Every reading moves the clock on by 10 ms, so no sample is ever too soon after the previous one.
inline uint64_t FakeTick() { return fakeNow += 10; }

// One step of a script: a mouse event, a key event or a pen packet, at client coordinates.
struct TStep {
    enum Kind { Down, Move, Up, KeyDown, KeyUp, Packet } kind;
    double x = 0.0, y = 0.0;
    double pressure = 1.0;
    uint16_t vk = 0;
};

class InputTest : public ::testing::Test {
public:
    InputTest() : ui_(&keys) {}

    void SetUp() override {
        SetTickSourceForTesting(&FakeTick);
        DidudTool() = CDidudTool{};
        Start(kLayer32);
    }
    void TearDown() override {
        SetEventLocked(false);
        SetTickSourceForTesting(nullptr);
        DidudTool() = CDidudTool{};
    }

    void Start(int32_t layerType) {
        ASSERT_TRUE(doc.Initialize(200, 200, layerType));
        doc.SetActive(0);
        view.Initialize(&doc);
        view.ResizeView(200, 200);
        view.info->SetZoom(1.0);
        view.info->SetView(0.0, 0.0);
        double ix = -1, iy = -1;
        view.ClientToImage(37.0, 61.0, &ix, &iy);
        ASSERT_DOUBLE_EQ(ix, 37.0);
        ASSERT_DOUBLE_EQ(iy, 61.0);
        CBrushInfo& pen = *control.BrushNormal();
        pen.SetPen();
        pen.size = 10.0;
        pen.alpha = 1.0;
        pen.pressWidth = false;
        pen.pressTrans = false;
        pen.correction = -1;
        control.brushAA = false;
        control.brushPressure = true;
        control.bezier = 0;
        control.correction = 0;
        control.SetColor(MakeBpp32(255, 0, 0, 0));
        undo.Clear();
        event.Initialize(&view, &DidudTool(), &undo, &control, &tablet);
    }

    int Run(const std::vector<TStep>& script) {
        int flags = 0;
        for (const TStep& s : script) {
            switch (s.kind) {
                case TStep::Down: flags = event.OnMouseDown(nullptr, ButtonLeft, s.x, s.y, s.pressure); break;
                case TStep::Move: flags = event.OnMouseMove(nullptr, ButtonLeft, s.x, s.y, s.pressure); break;
                case TStep::Up: flags = event.OnMouseUp(nullptr, ButtonLeft, s.x, s.y, s.pressure); break;
                case TStep::KeyDown:
                    keys.SetKeyDown(s.vk, true);
                    flags = event.OnKeyDown(nullptr, s.vk);
                    break;
                case TStep::KeyUp:
                    keys.SetKeyDown(s.vk, false);
                    flags = event.OnKeyUp(nullptr, s.vk);
                    break;
                case TStep::Packet: flags = Packet(s.x, s.y, s.pressure); break;
            }
        }
        return flags;
    }
    int Packet(double x, double y, double pressure) {
        TTabletMessage m;
        m.kind = TTabletMessage::Kind::Packet;
        m.screenX = x;
        m.screenY = y;
        m.pressure = pressure;
        bool isTablet = false;
        return event.OnAppMessage(nullptr, m, x, y, &isTablet);
    }
    void PenNear() {
        TTabletMessage m;
        m.kind = TTabletMessage::Kind::Proximity;
        m.entering = true;
        tablet.open = true;
        bool isTablet = false;
        event.OnAppMessage(nullptr, m, 0, 0, &isTablet);
    }

    // The stroke of the first check: left to right along y = 100.
    static std::vector<TStep> LineStroke() {
        return {{TStep::Down, 20, 100}, {TStep::Move, 40, 100}, {TStep::Move, 60, 100}, {TStep::Move, 80, 100},
                {TStep::Up, 80, 100}};
    }

    uint32_t Pixel(int x, int y) const { return doc.ActiveLayer()->image32.PixelGet(x, y).c; }
    int MaskAt(int x, int y) const { return doc.ActiveSelect()->mask.PixelGet(x, y).c; }
    std::string LastLabel() const { return undo.NextUndo() != nullptr ? undo.NextUndo()->label : std::string(); }
    int LastKind() const { return undo.NextUndo() != nullptr ? undo.NextUndo()->type : -1; }
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> out;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) out.push_back(Pixel(x, y));
        return out;
    }
    // The working copy holds what the layer holds, everywhere.
    bool CopyMatchesLayer() const {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (doc.copy32.PixelGet(x, y).c != Pixel(x, y)) return false;
        return true;
    }
    bool DensityEmpty() const {
        return doc.strokeDensity1.AllocatedRect().IsNull() && doc.strokeDensity2.AllocatedRect().IsNull();
    }

    // Vector layers hold real objects, as in the program.
    ScopedVectorServices vectorServices{&TheVectorObjectServices()};
    ScriptedUiServices keys;
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    CDidudUndo undo;
    CDidudControl control;
    CTablet tablet;
    CDidudEvent event;

private:
    ScopedUiServices ui_;
};

}  // namespace vuvo::input_test
