// The object window inside the real main window, with the program's vector objects: documents whose first
// layer is a vector layer, objects named by letters, and the clipboard of this process.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/undo/undo.h"
#include "platform/clipboard.h"
#include "tests/ui/main/actions_fixture.h"
#include "toolkit/menu.h"
#include "toolkit/testing/driver.h"
#include "ui/main/child_form.h"
#include "ui/objects/object_form.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo::main_test {

class ObjectWindowTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        OpenFrame().Show();
        win = BindWindow(new TFormObject(Application));
    }
    void TearDown() override {
        delete win;
        win = nullptr;
        ActionsTest::TearDown();
    }
    // A 200 x 200 document whose vector layer holds rectangles named "a", "b", ... (the first at the
    // bottom), each 10 pixels further right; the last is current and the only one selected.
    TMDIChild& VectorDocument(int objects) {
        TMDIChild& child = NewDocument(200, 200, kLayerVector);
        for (int i = 0; i < objects; ++i) AddRect(child, std::u16string(1, static_cast<char16_t>(u'a' + i)), 10 * i, 10, 20, 20);
        win->FormResize();
        return child;
    }
    CDidudLayer& Layer(TMDIChild& child) { return *child.Engine()->ActiveLayer(); }
    CDidudVector* AddRect(TMDIChild& child, const std::u16string& name, double x, double y, double w, double h) {
        CVectorEntry* e = Layer(child).vectors.add();
        auto* v = dynamic_cast<CDidudVector*>(e->object.get());
        v->SetParent(child.Engine());
        v->SetRect(x, y, w, h);
        v->prop.name = name;
        return v;
    }
    CDidudVector* At(TMDIChild& child, int i) { return dynamic_cast<CDidudVector*>(Layer(child).Vector(i)); }
    // The names bottom to top.
    std::string Names(TMDIChild& child) {
        std::string s;
        for (int i = 0; i < Layer(child).vectors.count; ++i) s += unicode_to_utf8(At(child, i)->prop.name);
        return s;
    }
    std::string Selected(TMDIChild& child) {
        std::string s;
        for (int i = 0; i < Layer(child).vectors.count; ++i) s += Layer(child).vectors.selected(i) ? '1' : '0';
        return s;
    }
    std::string Cut(TMDIChild& child) {
        std::string s;
        for (int i = 0; i < Layer(child).vectors.count; ++i) s += At(child, i)->CutMark() ? '1' : '0';
        return s;
    }
    void Select(TMDIChild& child, const std::string& flags) {
        auto& list = Layer(child).vectors;
        for (int i = 0; i < list.count; ++i) *list.flags.items[i] = flags[static_cast<size_t>(i)] == '1';
        for (int i = list.count - 1; i >= 0; --i)
            if (list.selected(i)) {
                list.current = list.flags.current = i;
                break;
            }
    }
    std::string LastLabel(TMDIChild& child) {
        const TUndoData* d = child.Undo.NextUndo();
        return d ? d->label : std::string();
    }
    // Undo in that document window, brought to the front first.
    void UndoIn(TMDIChild& child) {
        driver::Activate(child);
        Run(u"ActionEditUndo");
    }

    ScopedVectorServices services{&TheVectorObjectServices()};
    TFormObject* win = nullptr;
};

}  // namespace vuvo::main_test
