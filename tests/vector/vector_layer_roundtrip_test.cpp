/*
 * Writes vector layers as XML elements with a block container for their pixels, reads them into a
 * second layer, and checks what survives, what falls back to a default and what makes a read fail.
 * RoundTrip runs the whole path: the writer fills an element and a packer file, the packer is
 * saved, and the reader gets both. The default tests skip the writer and feed hand-written XML
 * through ReadXml. The hostile tests start from a layer of two objects and require a refused read
 * to leave the objects, the selection and the current index as they were.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/buffer/bit_stream.h"
#include "core/files/xml_helpers.h"
#include "tiles/tile/packed_rows.h"
#include "vector_io_fixture.h"

namespace vuvo {
namespace {

class VectorRoundTripTest : public VectorIoTest {
protected:
    // Writes the layer with a block container, reads it into a new layer; false when either fails.
    CDidudLayer* RoundTrip() {
        // The element stays in memory and is passed straight to the reader, so no XML text is
        // written or parsed here; just the blocks go through a file.
        TiXmlElement element("Layer");
        CPackerEncode encoder;
        EXPECT_TRUE(encoder.Open(Path("blocks")));
        // The writer names its blocks from this prefix, and the reader below must be given the
        // same one to find them.
        SaveVectorLayer(Layer(), &element, false, &encoder, "layer0vec");
        // The container has to be saved before its size is checked and the decoder opens it.
        EXPECT_TRUE(encoder.Save());
        CPackerDecode decoder;
        // A layer without pixels leaves an empty block file, which the file reader refuses.
        EXPECT_TRUE(std::filesystem::file_size(dir_ / "blocks") == 0 ? decoder.OpenMem(nullptr, 0)
                                                                     : decoder.Open(Path("blocks")));
        CDidudLayer* fresh = NewLayer();
        EXPECT_TRUE(OpenVectorLayer(fresh, &element, &decoder, "layer0vec", nullptr, nullptr));
        // HasFailure also sees failures from earlier in the running test, so a null result means
        // that something has gone wrong by now; callers assert on it before using the layer.
        if (::testing::Test::HasFailure()) return nullptr;
        return fresh;
    }
};

TEST_F(VectorRoundTripTest, EveryKindKeepsWhatTheFormatStores) {
    CDidudVector* s = Add();
    // The values here have at most three decimals and are exact in binary, such as 3.125, so the
    // points can be compared for equality after passing through text. The last argument turns
    // pressure off, to show below that this is not kept.
    s->SetStroke({{1, 2, 0.5}, {3.125, 4, 1}}, 7, 0.25, false);
    s->prop.alpha = 99;
    s->prop.visible = false;
    s->prop.color = Bpp32(0xFF123456);
    CDidudVector* r = Add();
    r->SetRect(-5, 6, 70, 40);
    r->prop.round = true;
    r->prop.roundRate = 0.125;
    Add()->SetEllipse(1, 2, 3, 4);
    Add()->SetFrameRect(3, 4, 50, 60, 4);
    CDidudVector* p = Add();
    p->SetPolygon({{0, 0}, {10.5, 0}, {5, 7.25}}, true, 0.75);
    p->prop.oddEven = true;
    Add()->SetFrame({{0, 0}, {20, 0}, {20, 20}}, 2);
    CDidudVector* line = Add();
    // Round ends and a rate of 0.9 are set on purpose: neither comes back, and the line reads as
    // square with a rate of 0.5.
    line->SetLine({{1, 1}, {9, 9}}, true, 0.9, 5);
    CDidudVector* comic = Add();
    comic->SetComic(u"page");
    comic->prop.comic.innerWidth = 18.2;
    comic->prop.comic.open = true;

    CDidudLayer* back = RoundTrip();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->VectorNum(), 8);
    const CDidudVector* s2 = At(0, back);
    EXPECT_EQ(s2->prop.type, kVectorStroke);
    // The original objects are still in the first layer, so the copy is compared with them
    // directly and not with repeated constants.
    EXPECT_EQ(s2->strokePoints, s->strokePoints);
    EXPECT_EQ(s2->prop.lineWidth, 7);
    EXPECT_EQ(s2->prop.minWidthRate, 0.25);
    EXPECT_TRUE(s2->prop.usePressure) << "the pressure flag is not stored";
    EXPECT_EQ(s2->prop.alpha, 99);
    EXPECT_FALSE(s2->prop.visible);
    EXPECT_EQ(s2->prop.color, Bpp32(0xFF123456));
    // The rectangle, ellipse and rectangular frame are stored by position and size alone, so kind
    // and rect describe their shape in full.
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(At(i, back)->prop.type, At(i)->prop.type);
        EXPECT_EQ(At(i, back)->rect, At(i)->rect);
    }
    EXPECT_TRUE(At(1, back)->prop.round);
    EXPECT_EQ(At(1, back)->prop.roundRate, 0.125);
    EXPECT_EQ(At(3, back)->prop.lineWidth, 4);
    EXPECT_EQ(At(4, back)->vertices, p->vertices);
    EXPECT_TRUE(At(4, back)->prop.round);
    EXPECT_EQ(At(4, back)->prop.roundRate, 0.75);
    EXPECT_TRUE(At(4, back)->prop.oddEven);
    EXPECT_EQ(At(5, back)->prop.type, kVectorFrame);
    EXPECT_EQ(At(5, back)->prop.lineWidth, 2);
    EXPECT_EQ(At(6, back)->vertices, line->vertices);
    EXPECT_FALSE(At(6, back)->prop.round) << "a line always reads back square";
    EXPECT_EQ(At(6, back)->prop.roundRate, 0.5);
    // Compares the whole template at once, including the fields this test left as SetComic made
    // them.
    EXPECT_EQ(At(7, back)->prop.comic, comic->prop.comic);
    EXPECT_EQ(back->vectors.current, 7) << "the last object read is current";
}

TEST_F(VectorRoundTripTest, ImageBlocksEmptyAndFullAtEveryDepth) {
    // A single pixel in the far corner is set, so a row cut short or a row put in the wrong place
    // would lose it. Its alpha of 0x80 must survive, unlike the alpha of an object's colour.
    CImage32 colour;
    colour.Resize(130, 3);
    colour.Fill(Bpp32(0));
    colour.PixelSet(129, 2, Bpp32(0x80102030));
    CImage8 grey;
    grey.Resize(5, 4);
    grey.Fill(TBpp8{0});
    grey.PixelSet(1, 3, TBpp8{77});
    // At 70 pixels a row takes more than 64 bits and ends inside a byte; pixel (69, 1) below is
    // the last bit in use.
    CImage1 bits;
    bits.Resize(70, 2);
    bits.Fill(TBpp1{1});
    // Nothing but zero pixels: its block comes out empty, and an image object without pixels loses
    // its kind on reading.
    CImage32 blank;
    blank.Resize(8, 8);
    blank.Fill(Bpp32(0));
    CDidudVector* a = Add();
    a->SetImg32(&colour, kVectorImageObject);
    a->SetOffset(3, -4);
    a->prop.repeatx = 3;
    a->prop.zoomy = 1.5;
    Add()->SetImg8(&grey, kVectorImageObject);
    Add()->SetImg1(&bits, kVectorImageObject);
    Add()->SetImg32(&blank, kVectorImageObject);
    CDidudVector* text = Add();
    text->SetText(u"");
    text->balloon.AddLine(u"Hi");
    text->SetOffset(7, 8);
    // The picture has to be drawn before saving, since the test compares the rect and depth that
    // come back with those of the drawn text.
    UpdateText(text, text->balloon);
    // UpdateText is left out for this object, so it has lines but no picture when it is saved.
    CDidudVector* emptyText = Add();
    emptyText->SetText(u"");
    emptyText->balloon.AddLine(u"gone");

    CDidudLayer* back = RoundTrip();
    ASSERT_NE(back, nullptr);
    const CDidudVector* a2 = At(0, back);
    ASSERT_EQ(a2->prop.type, kVectorImageObject);
    // The size of 130 x 3 is that of the stored pixels; zoom and repeats are kept apart from it as
    // attributes.
    EXPECT_EQ(a2->rect, NRECT(3, -4, 130, 3));
    EXPECT_EQ(a2->img32.PixelGet(129, 2), Bpp32(0x80102030));
    EXPECT_EQ(a2->img32.PixelGet(0, 0), Bpp32(0));
    EXPECT_EQ(a2->prop.repeatx, 3);
    EXPECT_EQ(a2->prop.zoomy, 1.5);
    EXPECT_EQ(At(1, back)->img8.PixelGet(1, 3), TBpp8{77});
    // Row 3 is stored because of the 77 beside it, so its other pixels must come back as zeros.
    EXPECT_EQ(At(1, back)->img8.PixelGet(0, 3), TBpp8{0});
    EXPECT_EQ(At(2, back)->img1.PixelGet(69, 1), TBpp1{1});
    EXPECT_EQ(At(3, back)->prop.type, kVectorNone) << "a blank image is an empty block";
    const CDidudVector* t2 = At(4, back);
    EXPECT_EQ(t2->prop.type, kVectorText);
    EXPECT_EQ(t2->rect, text->rect);
    EXPECT_EQ(t2->bpp, text->bpp);
    // Unlike the blank image object above, a text object keeps its kind without pixels, since its
    // lines are content of their own.
    EXPECT_EQ(At(5, back)->prop.type, kVectorText);
    EXPECT_EQ(At(5, back)->img32.width, 0) << "a text whose image was empty stays empty";
}

TEST_F(VectorRoundTripTest, SceneKeepsPlanesCameraColourAndFaces) {
    CDidudVector* v = Add();
    v->Set3D(u"scene");
    v->rect.Set(5, 6, 320, 240);
    v->scene.culling = true;
    v->scene.shadowing = false;
    v->scene.aim = CVector3(1, 2, 3);
    v->scene.distance = 450;
    v->scene.rx = -0.25;
    // One third cannot be stored exactly, which is why this angle and the eye derived from it are
    // compared with a tolerance below.
    v->scene.ry = 1.0 / 3;
    v->scene.rz = 0.125;
    v->scene.angle = 60;
    // Works out the eye from aim, distance and angles. It must follow those assignments, because
    // the saved scene's eye is compared with the one that is read back.
    v->scene.SetAim();
    CObjects3DList& list = *v->objects3d;
    // The counters get the values 2 to 6, all different, so that two swapped fields would show.
    for (int k = 0; k < 5; ++k) list.primitiveCount[k] = k + 2;
    CObject3D* plane = list.Add(nullptr);
    // The 5 and 7 are grid divisions, which are not stored; the copy falls back to 1.
    plane->SetPlaneXZ(400, 300, 5, 7);
    plane->stage = true;
    plane->color = Bpp32(0x11D0D0D0);
    plane->name = u"floor";
    CObject3D* box = list.Add(nullptr);
    box->SetBox(10, 20, 30);
    box->px = 1, box->py = 2, box->pz = 3, box->rx = 0.5, box->ry = 0.25, box->rz = 0.125;
    box->divlong = 4, box->divshort = 2;
    box->billboard = true;
    box->visible = false;
    list.Add(nullptr)->SetRoof(10, 5, 8, 0.25);
    list.Add(nullptr)->SetStairway(100, 20, 30, 6);
    CCamera3D cam;
    cam.aim = CVector3(4, 5, 6);
    cam.rz = 0.5;
    cam.angle = 45;
    // As with the scene, the aim is fixed after the angles are set and before the camera is copied
    // into the object.
    cam.SetAim();
    CObject3D* camera = list.Add(nullptr);
    camera->SetCamera(&cam);
    camera->camera.defaultCamera = true;
    camera->color = Bpp32(0xFF00FF00);
    CVertices3D verts;
    // Vertex i is (i, 2i, -i), so vertex 3 has y = 6 and a mix-up of axes would be seen.
    for (int i = 0; i < 5; ++i) verts.Add(i, i * 2.0, -i);
    CMesh3D mesh;
    mesh.Add(0, 1, 2);
    // A face of four indices next to one of three. Index 4 is the last of the five vertices, the
    // highest value a face may hold here.
    mesh.Add(1, 2, 3, 4);
    list.Add(nullptr)->SetObj(&verts, &mesh, 10, 20, 30);

    CDidudLayer* back = RoundTrip();
    ASSERT_NE(back, nullptr);
    const CDidudVector* w = At(0, back);
    ASSERT_EQ(w->prop.type, kVector3D);
    EXPECT_EQ(w->rect, NRECT(5, 6, 320, 240));
    EXPECT_TRUE(w->scene.culling);
    EXPECT_FALSE(w->scene.shadowing);
    EXPECT_EQ(w->scene.aim.y, 2);
    EXPECT_EQ(w->scene.distance, 450);
    // A text of six digits is off by about 3.3e-7 from one third, within the 1e-6 allowed here.
    EXPECT_NEAR(w->scene.ry, 1.0 / 3, 1e-6);
    EXPECT_EQ(w->scene.rz, 0.125);
    EXPECT_EQ(w->scene.angle, 60);
    // The angle's rounding error is multiplied by the distance: 450 * 3.3e-7 is about 1.5e-4, so
    // the eye needs the wider tolerance of 1e-3.
    EXPECT_NEAR(w->scene.eye.x, v->scene.eye.x, 1e-3) << "the eye is computed again";
    const CObjects3DList& l2 = *w->objects3d;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(l2.primitiveCount[k], k + 2);
    ASSERT_EQ(l2.count, 6);
    const CObject3D& p2 = *l2.items[0];
    EXPECT_EQ(p2.kind, kPrimitivePlaneXZ);
    EXPECT_TRUE(p2.stage);
    EXPECT_EQ(p2.planeX, 400);
    EXPECT_EQ(p2.planeDivX, 1) << "plane grids are not stored";
    EXPECT_EQ(p2.color, Bpp32(0xFFD0D0D0)) << "colours read back opaque";
    EXPECT_EQ(p2.name, u"floor");
    const CObject3D& b2 = *l2.items[1];
    EXPECT_EQ(b2.boxZ, 30);
    EXPECT_EQ(b2.rx, 0.5);
    EXPECT_EQ(b2.pz, 3);
    EXPECT_EQ(b2.divlong, 4);
    EXPECT_TRUE(b2.billboard);
    EXPECT_FALSE(b2.visible);
    EXPECT_EQ(l2.items[2]->roofM, 0.25);
    EXPECT_EQ(l2.items[3]->stairwayN, 6);
    const CObject3D& c2 = *l2.items[4];
    EXPECT_EQ(c2.kind, kPrimitiveCamera);
    EXPECT_EQ(c2.camera.az, 6);
    EXPECT_EQ(c2.camera.rz, 0.5);
    EXPECT_EQ(c2.camera.angle, 45);
    EXPECT_TRUE(c2.camera.defaultCamera);
    EXPECT_EQ(c2.color, Bpp32(0xFFFF0000)) << "a camera's colour is not read";
    const CObject3D& o2 = *l2.items[5];
    EXPECT_EQ(o2.kind, kPrimitiveObj);
    ASSERT_EQ(o2.vertices.Count(), 5);
    EXPECT_EQ(o2.vertices.Vertex(3)->pos.y, 6);
    ASSERT_EQ(o2.mesh.Count(), 2);
    EXPECT_EQ(o2.mesh.Face(0)->num, 3);
    EXPECT_EQ(o2.mesh.Face(1)->num, 4);
    EXPECT_EQ(o2.mesh.Face(1)->idx[3], 4);
    EXPECT_EQ(o2.objY, 20);
}

TEST_F(VectorRoundTripTest, SceneElementDefaults) {
    // The first model has two vertices, so the indices 0 and 1 are valid. Its faces cover a
    // missing fourth index, an unsupported count of 5, and a triangle with no indices at all. The
    // other objects cover a camera with a colour, a plane without a stage flag, an unknown type,
    // an oversized stair count and a model without lists.
    ASSERT_TRUE(ReadXml(R"(<L><S type="3d" name="n"><Camera ax="1" angle="30"/><Objects>
        <Object type="obj"><Vertices><Vertex x="1"/><Vertex y="2"/></Vertices>
          <Mesh><Face num="4" idx0="1" idx1="0" idx2="1"/><Face num="5" idx0="0"/><Face num="3"/></Mesh></Object>
        <Object type="camera" color="00FF00"/>
        <Object type="plane_xz" x="3"/>
        <Object type="tower" color="0000FF"/>
        <Object type="stairway" n="99999999"/>
        <Object type="obj"/>
      </Objects></S><S type="3d"/></L>)"));
    const CDidudVector* v = At(0);
    EXPECT_EQ(v->rect, NRECT(0, 0, 0, 0)) << "no 640 x 480 when w and h are missing";
    EXPECT_EQ(v->prop.name, u"n");
    EXPECT_EQ(v->scene.distance, 0) << "a missing distance reads as 0";
    EXPECT_EQ(v->scene.rz, 0) << "a missing roll keeps the new scene's";
    EXPECT_EQ(v->scene.angle, 30);
    const CObjects3DList& l = *v->objects3d;
    // The unknown type still takes its place in the list, so six elements give six objects and the
    // indices below match the order in the XML.
    ASSERT_EQ(l.count, 6);
    ASSERT_EQ(l.items[0]->mesh.Count(), 2) << "a face of 5 indices is left out";
    EXPECT_EQ(l.items[0]->mesh.Face(0)->num, 4);
    EXPECT_EQ(l.items[0]->mesh.Face(0)->idx[3], 0) << "a missing fourth index is 0";
    // The green in the XML is ignored for a camera, which stays at the red it starts with.
    EXPECT_EQ(l.items[1]->color, Bpp32(0xFFFF0000));
    EXPECT_FALSE(l.items[2]->stage);
    EXPECT_EQ(l.items[3]->kind, kPrimitiveNone);
    // An unknown type gets no shape, but the common attributes such as colour are still read.
    EXPECT_EQ(l.items[3]->color, Bpp32(0xFF0000FF));
    EXPECT_EQ(l.items[4]->stairwayN, 1024) << "stair counts are clamped";
    EXPECT_EQ(l.items[5]->kind, kPrimitiveObj) << "a model without lists reads as an empty model";
    EXPECT_NE(l.current, 1) << "a camera does not stay current";
    // A scene without an Objects element still has a list, though an empty one, so the pointer can
    // be used without a test.
    EXPECT_EQ(At(1)->objects3d->count, 0);
}

TEST_F(VectorRoundTripTest, ReaderDefaultsForMissingAttributes) {
    // This object takes index 0, so the twelve elements read below are appended as 1 to 12 and
    // make 13 in all.
    CDidudVector* pre = Add();
    pre->SetStroke({}, 1, 0, true);
    ASSERT_TRUE(ReadXml(R"(<L>
        <S/>
        <S c="ff0000" alpha="300" p="1,2,3,4" rot="0.5"/>
        <S alpha="abc" p="1,,2,3" visible="yes"/>
        <S type="poly" p="1,2,3" r="not read"/>
        <S type="ellipse" round="true" roundRate="0.5"/>
        <S type="frect" x="5" w="-10" r="2"/>
        <S type="rect"/>
        <S type="line" p="0,0,1,1" r="3"/>
        <S type="img" x="4" width="10" height="10" bpp="32"/>
        <S type="comic" open="TRUE"/>
        <S type="bogus" name="odd" r="x"/>
        <S type="frame"/>
      </L>)"));
    ASSERT_EQ(Layer()->VectorNum(), 13);
    const CDidudVector* s = At(1);
    EXPECT_EQ(s->prop.type, kVectorStroke);
    EXPECT_TRUE(s->strokePoints.empty());
    EXPECT_EQ(s->prop.color, Bpp32(0xFF000000));
    EXPECT_EQ(s->prop.alpha, 255);
    EXPECT_TRUE(s->prop.visible);
    EXPECT_EQ(s->prop.lineWidth, 0);
    EXPECT_EQ(At(2)->prop.color, Bpp32(0xFFFF0000));
    // 300 - 256 = 44.
    EXPECT_EQ(At(2)->prop.alpha, 44) << "the low 8 bits of 300";
    EXPECT_EQ(At(2)->rot, 0.5);
    // Numbers are taken in threes. The fourth one starts a second point, whose missing values are
    // filled with 0.
    EXPECT_EQ(At(2)->strokePoints, (std::vector<CStrokePoint>{{1, 2, 3}, {4, 0, 0}}));
    // An alpha that is not a number is not an error: it falls back to 255, as a missing one does.
    EXPECT_EQ(At(3)->prop.alpha, 255);
    // The gap between two commas is skipped and does not count as 0, so the three numbers left
    // make one point.
    EXPECT_EQ(At(3)->strokePoints, (std::vector<CStrokePoint>{{1, 2, 3}}));
    EXPECT_FALSE(At(3)->prop.visible) << "only the text true is true";
    // Polygon points are pairs, so the odd third number gets y = 0. The r of this element is not a
    // number either, yet the read succeeds, because a polygon does not use that attribute.
    EXPECT_EQ(At(4)->vertices, (CPointList{{1, 2}, {3, 0}}));
    EXPECT_FALSE(At(4)->prop.round);
    EXPECT_EQ(At(4)->prop.roundRate, 1.0);
    EXPECT_TRUE(At(5)->prop.round);
    EXPECT_EQ(At(5)->prop.roundRate, 0.5);
    // A negative width is turned round: from x = 5 and w = -10 the left edge becomes 5 - 10 = -5
    // and the width 10.
    EXPECT_EQ(At(6)->rect, NRECT(-5, 0, 10, 0));
    EXPECT_EQ(At(6)->prop.lineWidth, 2);
    EXPECT_FALSE(At(7)->prop.round) << "kept from the new object";
    EXPECT_EQ(At(8)->prop.roundRate, 0.5);
    EXPECT_EQ(At(8)->prop.lineWidth, 3);
    const CDidudVector* img = At(9);
    EXPECT_EQ(img->prop.type, kVectorNone) << "no pixels without a container";
    // A missing zoom or dpi reads as 0 and not as a neutral value, while a missing repeat reads as
    // 1.
    EXPECT_EQ(img->prop.zoomx, 0);
    EXPECT_EQ(img->prop.repeatx, 1);
    EXPECT_EQ(img->prop.dpi, 0);
    EXPECT_EQ(At(10)->prop.type, kVectorComic);
    // The text TRUE in capitals does not count as true, so open is false along with the zeros of
    // the missing numbers.
    EXPECT_EQ(At(10)->prop.comic, (TComicTemplate{0, 0, 0, 0, 0, false, 0}));
    EXPECT_EQ(At(11)->prop.type, kVectorNone);
    EXPECT_EQ(At(11)->prop.name, u"odd");
    EXPECT_TRUE(At(12)->vertices.empty());
}

TEST_F(VectorRoundTripTest, ListCapacityLeavesTheRestOut) {
    std::string xml = "<L>";
    // A list that fills up is not a failure: the read returns true, and the elements beyond the
    // capacity are dropped.
    for (int i = 0; i < 1030; ++i) xml += "<S type=\"rect\" w=\"1\"/>";
    xml += "</L>";
    ASSERT_TRUE(ReadXml(xml));
    EXPECT_EQ(Layer()->VectorNum(), kVectorMaxObjects);
}

// A layer of two objects, the second current and selected, must come out of a refused read exactly so.
class VectorHostileTest : public VectorRoundTripTest {
protected:
    // The base class must run first, as it creates the layer. After select_to(0, true) object 0 is
    // current and both objects are selected, which is the state ExpectUnchanged looks for.
    void SetUp() override {
        VectorRoundTripTest::SetUp();
        Add()->SetRect(1, 1, 2, 2);
        Add()->SetEllipse(3, 3, 4, 4);
        Layer()->vectors.select_to(0, true);
    }
    void ExpectUnchanged(const char* what) {
        ASSERT_EQ(Layer()->VectorNum(), 2) << what;
        // The selection flags are a list of their own beside the objects, so a rollback has to
        // shorten both to the same length.
        EXPECT_EQ(Layer()->vectors.flags.count, 2) << what;
        EXPECT_EQ(Layer()->vectors.current, 0) << what;
        EXPECT_TRUE(Layer()->vectors.selected(0)) << what;
        EXPECT_TRUE(Layer()->vectors.selected(1)) << what;
    }
    // A container holding one block named "b0" of the given raw bytes.
    bool Blocks(const std::vector<uint8_t>& raw, uint32_t method) {
        // The raw bytes bypass the layer writer, which lets a test store rows the writer would not
        // produce, under either packing method.
        CPackerEncode encoder;
        return encoder.Open(Path("hostile")) &&
               encoder.AddData(raw.data(), static_cast<int>(raw.size()), "b0", method) && encoder.Save();
    }
    bool ReadWithBlocks(const std::string& xml) {
        TiXmlDocument d;
        d.Parse(xml.c_str());
        CPackerDecode decoder;
        if (!decoder.Open(Path("hostile"))) return false;
        // The prefix "b" matches the block "b0". The number counts within what is being read and
        // not by the place in the layer: the same block later serves the objects that land at 2
        // and 3.
        return OpenVectorLayer(Layer(), d.RootElement(), &decoder, "b", nullptr, nullptr);
    }
};

TEST_F(VectorHostileTest, BadNumbersAndFacesRemoveWhatWasAppended) {
    // The first case begins with a valid rectangle, which has to go again when the second one
    // fails. The others put a bad number into different kinds and depths, give a fraction where a
    // count is needed, or use face indices outside the vertex list, such as index 1 with one
    // vertex, or -1.
    const char* cases[] = {
        R"(<L><S type="rect" w="5"/><S type="rect" x="1.5.2"/></L>)",
        R"(<L><S p="1,2,x"/></L>)",
        R"(<L><S r="nan"/></L>)",
        R"(<L><S rot="1e400"/></L>)",
        R"(<L><S type="img" width="ten"/></L>)",
        R"(<L><S type="comic" cutSize="-"/></L>)",
        R"(<L><S type="3d"><ObjectCount box="2.5"/></S></L>)",
        R"(<L><S type="3d"><Objects><Object type="box" x="1" px="a"/></Objects></S></L>)",
        R"(<L><S type="3d"><Objects><Object type="obj"><Vertices><Vertex/></Vertices>
             <Mesh><Face num="3" idx0="0" idx1="0" idx2="1"/></Mesh></Object></Objects></S></L>)",
        R"(<L><S type="3d"><Objects><Object type="obj"><Mesh><Face num="3" idx0="-1"/></Mesh></Object>
             </Objects></S></L>)",
    };
    // The same layer serves all the cases, so anything a refused read left behind would fail the
    // check that follows it.
    for (const char* xml : cases) {
        EXPECT_FALSE(ReadXml(xml)) << xml;
        ExpectUnchanged(xml);
    }
}

TEST_F(VectorHostileTest, DamagedImageBlocksAreRefused) {
    const int w = 10, h = 4;
    const size_t record = PackedRowRecordBytes(w, 8);
    // A record begins with its row index in four bytes, low byte first, and the packed pixels
    // follow. This one is row 0 with the remaining bytes set to 1.
    std::vector<uint8_t> row(record, 1);
    row[0] = 0, row[1] = 0, row[2] = 0, row[3] = 0;
    const std::string img8 = R"(<L><S type="img" width="10" height="4" bpp="8"/></L>)";

    struct Case {
        const char* what;
        std::vector<uint8_t> raw;
        std::string xml;
    };
    std::vector<uint8_t> outside = row;
    outside[0] = 4;  // row 4 of an image of 4 rows
    // Row indices must rise from one record to the next, so a repeated row is refused even though
    // its index is within the image.
    std::vector<uint8_t> twice = row;
    twice.insert(twice.end(), row.begin(), row.end());  // row 0 twice
    // One byte short of a whole record.
    std::vector<uint8_t> torn(row.begin(), row.end() - 1);
    std::vector<uint8_t> tooLarge;
    // Five sound-sized records for an image of four rows: more data than the image can hold.
    for (int i = 0; i < h + 1; ++i) tooLarge.insert(tooLarge.end(), row.begin(), row.end());
    const Case cases[] = {
        {"row index outside", outside, img8},
        {"rows out of order", twice, img8},
        {"torn record", torn, img8},
        {"a side above 32760", row, R"(<L><S type="img" width="32761" height="1" bpp="8"/></L>)"},
        {"a negative side", row, R"(<L><S type="img" width="-3" height="4" bpp="8"/></L>)"},
        {"a text block", outside, R"(<L><S type="text" width="10" height="4" bpp="8"/></L>)"},
    };
    for (const Case& c : cases) {
        // Each block is tried stored and compressed, because the checks on its rows must not
        // depend on how it was packed.
        for (uint32_t method : {kPackerRaw, kPackerZlib}) {
            ASSERT_TRUE(Blocks(c.raw, method));
            const bool ok = ReadWithBlocks(c.xml);
            EXPECT_FALSE(ok) << c.what;
            ExpectUnchanged(c.what);
        }
    }
    // More rows than the image can hold is never inflated: the block counts as missing.
    ASSERT_TRUE(Blocks(tooLarge, kPackerZlib));
    // This read succeeds and appends an object at index 2, and the next one appends at index 3.
    // Both have to come after the refused cases, which expect a layer of two objects.
    ASSERT_TRUE(ReadWithBlocks(img8));
    EXPECT_EQ(At(2)->prop.type, kVectorNone);
    ASSERT_TRUE(Blocks(row, kPackerZlib));
    ASSERT_TRUE(ReadWithBlocks(img8));
    // The block holds row 0 alone and is accepted: rows may be left out, as long as those present
    // are whole, in order and inside the image.
    EXPECT_EQ(At(3)->img8.PixelGet(9, 0), TBpp8{1}) << "the sound block is read";
}

}  // namespace
}  // namespace vuvo
