/*
 * Covers the stand-alone layer file and the number formats it is written with. The first test pins
 * how doubles become text and which texts are accepted as numbers. FillEveryKind then builds one
 * layer with a fixed sequence of objects, which is saved, compared byte for byte with a stored
 * file and read into a fresh layer to see what survives without pixel data. The last test checks
 * that failed saves give a message and that failed reads leave the object count alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/files/xml_helpers.h"
#include "tests/support/source_dir.h"
#include "vector/serialize/vector_numbers.h"
#include "vector_io_fixture.h"

namespace vuvo {
namespace {

// Binary mode keeps line ends as they are for the byte comparison. A file that cannot be opened
// yields an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path DataPath(const char* name) {
    return std::filesystem::path(test_support::TestSourceDir()) / "vector" / "data" / name;
}

// The number form rounds to three decimals and the general form to six significant digits, so
// 1234567 stays whole in the first and becomes 1.23457e+06 in the second. Trailing zeros go from
// 0.5 but stay in the 3.000 that 2.99999 rounds to. NaN is written as 0 in both, so that it never
// reaches a file.
TEST(VectorNumberForms, NumberAndGeneralForms) {
    const struct {
        double v;
        const char* number;
        const char* general;
    } cases[] = {
        {2.0, "2", "2"},           {-2.5, "-2.5", "-2.5"},      {0.00001, "0", "1e-05"},
        {2.99999, "3.000", "2.99999"}, {0.5, "0.5", "0.5"},     {0.25, "0.25", "0.25"},
        {1.0 / 3, "0.333", "0.333333"}, {0.3, "0.3", "0.3"},    {-0.00001, "0", "-1e-05"},
        {2.0 / 3, "0.667", "0.666667"}, {18.0, "18", "18"},     {1234567.0, "1234567", "1.23457e+06"},
        {-7.125, "-7.125", "-7.125"}, {NAN, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.v), c.number) << c.v;
        EXPECT_EQ(GeneralToString(c.v), c.general) << c.v;
    }
    double a = 0.3, b = -0.3, c = 1.0, d = 0.3;
    EXPECT_EQ(PrecLimit1(a), 0.25);
    EXPECT_EQ(b = PrecLimit1(b), -0.25);
    EXPECT_EQ(PrecLimit3(c), 1.0);
    // 0.3 * 128 = 38.4, which drops to 38, so the stored value is 38 / 128 = 0.296875.
    EXPECT_EQ(PrecLimit2(d), 38.0 / 128);
    EXPECT_EQ(d, 38.0 / 128) << "the value is stored back";

    double v = 7;
    EXPECT_TRUE(ParseVectorDouble("", &v));
    EXPECT_EQ(v, 0.0) << "empty reads as 0";
    // The whole text must be one finite decimal number: surrounding spaces, a decimal comma,
    // hexadecimal, infinities and values too large for a double are all refused.
    for (const char* bad : {"1,5", " 1", "1 ", "abc", "inf", "nan", "1e999", "0x10"})
        EXPECT_FALSE(ParseVectorDouble(bad, &v)) << bad;
    EXPECT_TRUE(ParseVectorDouble("+2.5e1", &v));
    EXPECT_EQ(v, 25.0);
}

class VectorLayerFileTest : public VectorIoTest {
protected:
    // A layer holding one object of every kind, as the golden file holds it.
    void FillEveryKind() {
        // The order of the objects is part of the test: the stored file and the kinds table in the
        // golden test both follow it, so a new kind needs changes in all three places.
        CDidudVector* s = Add();
        s->SetStroke({{10, 20.5, 0.333333}, {11.25, 22, 1}}, 3, 0.25, true);
        s->prop.color = Bpp32(0x80FF0000);  // half-transparent red: stored as FF0000
        s->prop.alpha = 200;
        s->prop.name = u"ink <&\"é>";

        CDidudVector* r = Add();
        r->SetRect(5, 6, 70, 40);
        r->prop.round = true;
        r->prop.roundRate = 0.3;
        r->prop.aa = true;
        Add()->SetEllipse(1, 2, 3, 4);
        Add()->SetFrameRect(0, 0, 50, 60, 4);

        CDidudVector* p = Add();
        // One third has no exact decimal form, so this vertex pins how coordinates are rounded in
        // the file.
        p->SetPolygon({{0, 0}, {10.5, 0}, {5, 1.0 / 3}}, false, 1.0);
        p->prop.oddEven = true;
        Add()->SetFrame({{0, 0}, {20, 0}, {20, 20}}, 2);
        Add()->SetLine({{1, 1}, {9, 9}}, false, 0.5, 5);

        CDidudVector* img = Add();
        CImage8 pixels;
        pixels.Resize(3, 2);
        pixels.Fill(TBpp8{9});
        img->SetImg8(&pixels, kVectorImageObject);
        img->SetOffset(12, 13);
        img->prop.zoomx = 0.5;
        img->prop.dpi = 350;
        img->prop.repeaty = 2;

        CDidudVector* text = Add();
        text->SetText(u"");
        text->balloon.AddLine(u"Hello");
        text->balloon.AddLine(u"World");
        text->SetOffset(30, 40);
        // The lines are added first, because UpdateText draws the picture from the balloon it is
        // given.
        UpdateText(text, text->balloon);

        CDidudVector* comic = Add();
        comic->SetComic(u"page");
        comic->prop.comic.open = true;
        comic->prop.comic.openOffset = 0.5;

        CDidudVector* scene = Add();
        scene->Set3D(u"room");
        scene->rect.Set(10, 20, 300, 200);
        CObject3D* box = scene->objects3d->Add(nullptr);
        box->SetBox(100, 50, 2.0 / 3);
        box->name = u"box1";
        box->px = 1.5;
        scene->objects3d->primitiveCount[1] = 1;

        Add()->prop.name = u"nothing";  // type 0: common attributes only
    }
};

TEST_F(VectorLayerFileTest, GoldenFileBytesAndWhatReadsBack) {
    FillEveryKind();
    const std::u16string path = Path("layer.rvl");
    ASSERT_TRUE(SaveVectorLayer(200, 100, Layer(), path, false));
    const std::string bytes = ReadBytes(dir_ / "layer.rvl");
    // Compares exact bytes, so a change in attribute order, spacing or number rounding fails here
    // even if the reader would still accept the file.
    EXPECT_EQ(bytes, ReadBytes(DataPath("every_kind.rvl")));
    // This file form has no room for the pixels of the image object, which is what the warning is
    // for.
    EXPECT_TRUE(VectorLayerLosesImages(Layer()));
    EXPECT_FALSE(VectorLayerImagesWarning().empty());

    CDidudLayer* fresh = NewLayer();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(VectorLayerLosesImages(fresh));
    ASSERT_TRUE(OpenVectorLayer(fresh, path, nullptr, nullptr));
    ASSERT_EQ(fresh->VectorNum(), Layer()->VectorNum());
    // Two entries differ from what was saved. The image at index 7 comes back as 0 because it has
    // no pixels, and the last object, saved with type 0, comes back as 20, the same kind as the
    // stroke at index 0.
    const TVectorType kinds[] = {20, 1, 3, 6, 2, 5, 21, 0, 12, 30, 31, 20};
    for (int i = 0; i < fresh->VectorNum(); ++i) EXPECT_EQ(At(i, fresh)->prop.type, kinds[i]) << i;
    EXPECT_EQ(At(0, fresh)->prop.color, Bpp32(0xFFFF0000)) << "alpha of a colour is not stored";
    EXPECT_EQ(At(0, fresh)->prop.name, u"ink <&\"é>");
    EXPECT_EQ(At(7, fresh)->prop.zoomx, 0.5) << "an image without its pixels keeps its attributes";
    const CDidudVector* text = At(8, fresh);
    EXPECT_EQ(text->prop.name, u"Hello");
    EXPECT_EQ(text->OfsX(), 30);
    EXPECT_EQ(text->OfsY(), 40);
    // The depth decides which image member holds the picture, so the width is taken from the one
    // in use.
    EXPECT_GT(text->bpp == 1 ? text->img1.width : text->img32.width, 0) << "the text is drawn again";
    EXPECT_EQ(At(11, fresh)->prop.name, u"nothing");
}

TEST_F(VectorLayerFileTest, FileErrorsAndTheWriterReportsAFileItCouldNotWrite) {
    FillEveryKind();
    std::u16string message;
    // The parent folder does not exist, so the save has to fail and give its reason through the
    // last argument.
    EXPECT_FALSE(SaveVectorLayer(10, 10, Layer(), Path("missing/folder/x.rvl"), false, &message));
    EXPECT_NE(message.find(u"could not be written"), std::u16string::npos);

    // A save over a file replaces it whole.
    const std::u16string path = Path("over.rvl");
    { std::ofstream(dir_ / "over.rvl") << "old"; }
    ASSERT_TRUE(SaveVectorLayer(10, 10, Layer(), path, false));
    // rfind with position 0 tests for a prefix: the file now begins with the XML header and not
    // with the former text.
    EXPECT_EQ(ReadBytes(dir_ / "over.rvl").rfind("<?xml", 0), 0u);

    const int before = Layer()->VectorNum();
    { std::ofstream(dir_ / "bad.rvl") << "<VL><S type=\"rect\"></VL>"; }
    { std::ofstream(dir_ / "novl.rvl") << "<?xml version=\"1.0\" ?><X><S/></X>"; }
    // 100000 nested elements that are never closed; a parser that recursed without a limit would
    // run out of stack here instead of returning false.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<VL>";
    { std::ofstream(dir_ / "deep.rvl") << deep; }
    // In turn: an element that is not closed, sound XML whose root is not VL, the deep nesting,
    // and a file that was never created.
    for (const char* name : {"bad.rvl", "novl.rvl", "deep.rvl", "absent.rvl"})
        EXPECT_FALSE(OpenVectorLayer(Layer(), Path(name), nullptr, nullptr)) << name;
    EXPECT_EQ(Layer()->VectorNum(), before);
}

}  // namespace
}  // namespace vuvo
