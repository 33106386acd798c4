// The frame a filter preview runs in: the shown part of the canvas in the work copy's pixels at the view's
// level, the selection mask of that level only while a selection holds a tile, the layer offset at that
// scale, and the caller's callback left alone.
#include <gtest/gtest.h>

#include "algorithms/filter_frame.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "tests/ui/main/document_fixture.h"
#include "ui/main/child_form.h"

namespace vuvo::main_test {
namespace {

bool ChildFilterInfoCallback(CProgressCallbackInfo) { return true; }

class ChildFilterInfo : public DocumentCommandTest {};

TEST_F(ChildFilterInfo, AreaMaskAndOffsetAtTheViewsLevel) {
    struct Case {
        double zoom;
        double scale;
        int level;
        bool select;
        int ofsx, ofsy;
    };
    const Case cases[] = {
        {1.0, 1.0, 0, false, 0, 0},    {1.0, 1.0, 0, true, 100, 50},  {0.25, 0.25, 2, true, 100, 50},
        {0.25, 0.25, 2, false, -40, 8}, {0.5, 0.5, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << (c.select ? " selection " : " ") << c.ofsx << "," << c.ofsy);
        TMDIChild& child = NewDocument(3000, 2000);
        child.Zoom(c.zoom);
        Doc().ActiveLayer()->ofsx = c.ofsx;
        Doc().ActiveLayer()->ofsy = c.ofsy;
        if (c.select) {
            SelectRect(300, 300, 200, 200);
            Doc().ActiveSelect()->OnUpdate();
        }
        CFilterInfo info;
        info.callback = &ChildFilterInfoCallback;
        child.SetFilterInfo(&info);
        const NRECT shown = child.View.ShownClient();
        const auto at = [&](int v) { return static_cast<int>(v * c.scale); };
        EXPECT_EQ(info.area, NRECT(at(shown.x - c.ofsx), at(shown.y - c.ofsy), at(shown.w + 128), at(shown.h + 128)))
            << "the shown part, not cut to the selection";
        CDidudSelect* select = Doc().ActiveSelect();
        const CImageTile8* level = c.level == 0 ? &select->mask : select->mipmap.Level(c.level);
        const CImageTile8* expected = c.select ? level : nullptr;
        EXPECT_EQ(info.mask, expected);
        EXPECT_EQ(info.mask != nullptr, c.select);
        EXPECT_EQ(info.maskOffsetX, static_cast<int>(c.ofsx * c.scale));
        EXPECT_EQ(info.maskOffsetY, static_cast<int>(c.ofsy * c.scale));
        EXPECT_EQ(info.callback, &ChildFilterInfoCallback);
        CloseDocumentWindows(form.get());
    }
}

}  // namespace
}  // namespace vuvo::main_test
