// The filter dialogs inside the real main window: a document in front, the dialogs built as start-up builds
// them, and sums of a layer's pixels to tell a change from none.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "tests/ui/main/document_fixture.h"
#include "toolkit/action.h"
#include "toolkit/application.h"
#include "ui/main/child_form.h"
#include "ui/main/window_table.h"
#include "view/draw/view_filter.h"

namespace vuvo::filter_test {

// FNV-1a over every pixel of an image, row by row.
template <class TImage>
uint64_t FilterImageSum(const TImage& image) {
    uint64_t sum = 1469598103934665603ull;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            sum = (sum ^ static_cast<uint64_t>(image.PixelGet(x, y).c)) * 1099511628211ull;
    return sum;
}

class FilterDialogTest : public main_test::DocumentCommandTest {
protected:
    void TearDown() override {
        dialogs_.clear();
        main_test::DocumentCommandTest::TearDown();
    }
    // Builds a dialog as start-up does (its global set) and keeps it for the test.
    template <class Form>
    Form& Make() {
        auto* made = BindWindow(new Form(Application));
        dialogs_.emplace_back(made);
        return *made;
    }
    CDidudLayer& Layer() { return *Doc().ActiveLayer(); }
    uint64_t LayerSum() {
        const CDidudLayer& l = Layer();
        switch (l.type) {
            case kLayer32: return FilterImageSum(l.image32);
            case kLayer8: return FilterImageSum(l.image8);
            case kLayer1: return FilterImageSum(l.image1);
            default: return 0;
        }
    }
    // Runs a menu command as its key does when its action was enabled earlier.
    void RunAction(const char16_t* name) {
        TAction* a = form->Action(name);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->OnExecute);
        a->OnExecute(a);
    }
    bool Previewing() { return ActiveChild()->View.filter->previewing; }
    // A layer of the kind on top, made active.
    CDidudLayer& AddLayer(int32_t type) {
        int index = 0;
        CDidudLayer* l = nullptr;
        switch (type) {
            case kLayer32: l = Doc().AddLayer32(&index, false); break;
            case kLayer8: l = Doc().AddLayer8(&index, false); break;
            case kLayer1: l = Doc().AddLayer1(&index, false); break;
            case kLayerVector: l = Doc().AddLayerVector(&index, false); break;
            default: l = Doc().AddLayerFolder(&index, false); break;
        }
        EXPECT_NE(l, nullptr);
        Doc().SetActive(index);
        return *l;
    }

private:
    std::vector<std::unique_ptr<TForm>> dialogs_;
};

}  // namespace vuvo::filter_test
