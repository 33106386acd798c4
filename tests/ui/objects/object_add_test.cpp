// Adding objects from the object window's Add menu: a picture's place, name and resolution, its place in
// the stack, one undo step; cancelled dialogs, unreadable pictures, full layers and other layer kinds
// add nothing and record nothing; which Add items the menu offers.
#include <fstream>

#include "fileformats/png_codec.h"
#include "ui/languages/message_tables.h"
#include "tests/ui/objects/object_fixture.h"

namespace vuvo::main_test {
namespace {

class ObjectAdd : public ObjectWindowTest {
protected:
    std::u16string Path(const char* name) const { return utf8_to_unicode(root + "/" + name); }
    // A w x h picture whose top-left pixel is red and the rest blue.
    std::u16string Picture(const char* name, int w, int h) {
        CImage32 image;
        image.Resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.PixelSet(x, y, TBpp32{x == 0 && y == 0 ? 0xFFFF0000u : 0xFF0000FFu});
        const std::u16string path = Path(name);
        EXPECT_TRUE(SavePng32(path, image, nullptr));
        return path;
    }
    // The Add > Picture item chosen, the open dialog answering with path (empty: cancelled).
    void ChoosePicture(const std::u16string& path) {
        driver::FileDialogs files;
        files.Expect([&](const TFileDialogRequest& r) {
            EXPECT_EQ(r.kind, TFileDialogRequest::Open);
            EXPECT_GT(r.filters.size(), 1u) << "every importable picture format";
            return path.empty() ? TFileDialogAnswer{} : driver::Chosen({path});
        });
        driver::Session session;
        win->ObjectItemClick();
        ASSERT_TRUE(driver::ChooseMenu(*win->ObjectAddImageItem));
        driver::ProcessMessages();
    }
};

TEST_F(ObjectAdd, APictureLandsAtTheCornerAboveTheSelectionAsOneStep) {
    struct Case {
        const char* what;
        const char* selected;  // the flags before, bottom to top; the last '1' is current
        const char* names;     // afterwards, the picture as 'p'
    } const cases[] = {
        {"above the current object", "0100", "abpcd"},
        {"above the highest of several selected", "1010", "abcpd"},
        {"on top", "0001", "abcdp"},
    };
    const std::u16string path = Picture("p.png", 30, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = VectorDocument(4);
        Select(child, c.selected);
        ChoosePicture(path);
        std::string names;
        int at = -1;
        for (int i = 0; i < Layer(child).vectors.count; ++i) {
            const bool picture = At(child, i)->prop.type == kVectorImageObject;
            names += picture ? "p" : unicode_to_utf8(At(child, i)->prop.name);
            if (picture) at = i;
        }
        EXPECT_EQ(names, c.names);
        ASSERT_GE(at, 0);
        const CDidudVector* p = At(child, at);
        EXPECT_EQ(p->prop.name, u"p.png") << "the file name without its folder";
        EXPECT_EQ(p->prop.dpi, child.Engine()->Dpi());
        EXPECT_EQ(p->rect.x, 0);
        EXPECT_EQ(p->rect.y, 0);
        EXPECT_EQ(p->rect.w, 30);
        EXPECT_EQ(p->rect.h, 20);
        EXPECT_EQ(Layer(child).vectors.current, at);
        EXPECT_EQ(Selected(child)[static_cast<size_t>(at)], '1');
        EXPECT_EQ(child.Undo.Count(), 1);
        EXPECT_EQ(LastLabel(child), "Vector (Add)");
        EXPECT_TRUE(child.Engine()->edited);
        UndoIn(child);
        EXPECT_EQ(Names(child), "abcd");
    }
}

TEST_F(ObjectAdd, NothingIsAddedOrRecordedWhenThePictureCannotBeAdded) {
    const std::u16string good = Picture("good.png", 8, 8);
    const std::u16string broken = Path("broken.png");
    std::ofstream(unicode_to_utf8(broken), std::ios::binary) << "not a picture";
    struct Case {
        const char* what;
        std::u16string path;  // empty: cancelled
        int objects;
        bool warned;
    } const cases[] = {
        {"cancelled", u"", 2, false},
        {"unreadable", broken, 2, true},
        {"missing", Path("none.png"), 2, true},
        {"full layer", good, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = VectorDocument(c.objects);
        const size_t shown = dialogs.Shown().size();
        ChoosePicture(c.path);
        EXPECT_EQ(Layer(child).vectors.count, c.objects);
        EXPECT_EQ(child.Undo.Count(), 0);
        ASSERT_EQ(dialogs.Shown().size(), shown + (c.warned ? 1 : 0));
        if (c.warned) {
            EXPECT_EQ(dialogs.Shown().back().text, ObjectStr(5) + u"\n\n" + c.path);
        }
    }
    // A raster layer takes no object, even when the command is reached past the menu.
    TMDIChild& raster = NewDocument(50, 50, kLayer32);
    EXPECT_FALSE(win->AddImage(good));
    EXPECT_EQ(raster.Undo.Count(), 0);
}

TEST_F(ObjectAdd, TheMenuOffersAddingOnUnlockedVectorLayers) {
    struct Case {
        const char* what;
        int32_t type;
        bool locked;
        bool add;
    } const cases[] = {
        {"vector", kLayerVector, false, true},
        {"locked vector", kLayerVector, true, false},
        {"raster", kLayer32, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMDIChild& child = NewDocument(50, 50, c.type);
        Layer(child).locked = c.locked;
        win->FormResize();
        win->ObjectItemClick();
        EXPECT_EQ(win->ObjectAddItem->Enabled(), c.add);
        EXPECT_TRUE(win->ObjectAddImageItem->Enabled() || !c.add);
    }
}

}  // namespace
}  // namespace vuvo::main_test
