/*
 * Feeds MQO and OBJ texts to the model readers, from memory and from files in a temporary folder,
 * and checks the vertices, the faces and the refusals. Mqo and Obj wrap the two readers and hand
 * back both lists with the result, while the Mqo helpers build documents around a fragment. The
 * reason for a refusal is fetched through ModelReadError, which takes no argument, so a test must
 * ask for it before it starts another read. Even after a refusal, the faces left in the list must
 * name existing vertices. The last tests write OBJ files and read them back.
 */
#include "threed/model/model_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/temp_folder.h"

namespace vuvo {
namespace {

// The lists are returned even when ok is false, so that a test can inspect what a refused read
// left behind.
struct Model {
    CVertices3D v;
    CMesh3D m;
    bool ok = false;
};

Model Mqo(const std::string& text) {
    Model r;
    // The length is passed separately, so a zero byte inside the text reaches the reader and does
    // not end the text here.
    r.ok = ReadMqo(text.data(), text.size(), &r.v, &r.m);
    return r;
}

Model Obj(const std::string& text) {
    Model r;
    r.ok = ReadMayaObj(text.data(), text.size(), &r.v, &r.m);
    return r;
}

std::vector<int> Indices(const CMesh3D& m, int face) {
    const CFace3D* f = m.Face(face);
    // A missing face gives an empty list, so a comparison fails with a message and no null pointer
    // is followed.
    if (!f) return {};
    return std::vector<int>(f->idx, f->idx + f->num);
}

std::string MqoCube(const std::string& name, double offset) {
    std::string s = "Object \"" + name + "\" {\n\tdepth 0\n\tvertex 8 {\n";
    // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 7 is therefore
    // (100 + offset, 100, 100), as offset moves the cube along x only.
    for (int i = 0; i < 8; ++i)
        s += "\t\t" + std::to_string((i & 1) * 100 + offset) + " " + std::to_string((i >> 1 & 1) * 100) + " " +
             std::to_string((i >> 2 & 1) * 100) + "\n";
    s += "\t}\n\tface 6 {\n";
    const int q[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : q)
        s += "\t\t4 V(" + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) + " " +
             std::to_string(f[3]) + ") M(0) UV(0 0 1 0 1 1 0 1)\n";
    s += "\t}\n}\n";
    return s;
}

// Six lines long, which the line number checked in HostileInputFails relies on. The Scene chunk is
// there to be skipped by the reader.
const char* const kHeader = "Metasequoia Document\nFormat Text Ver 1.0\n\nScene {\n\tpos 0 0 1500\n}\n";

// A whole document around the objects given.
std::string MqoDocument(const std::string& objects) { return kHeader + objects + "Eof\n"; }
// A whole document of one object holding body.
std::string MqoObject(const std::string& body) { return MqoDocument("Object \"o\" {\n" + body + "}\n"); }

TEST(Mqo, CubeReadsWithFacesReversed) {
    const Model r = Mqo(std::string(kHeader) + MqoCube("cube", 0) + "Eof\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.v.Count(), 8);
    ASSERT_EQ(r.m.Count(), 6);
    EXPECT_EQ(r.v.Vertex(7)->pos.x, 100);
    EXPECT_EQ(r.v.Vertex(7)->pos.z, 100);
    EXPECT_EQ(r.v.Vertex(0)->vertexColor.c, 0xFF808080u);
    EXPECT_EQ(Indices(r.m, 0), (std::vector<int>{0, 2, 3, 1}));  // (a, b, c, d) read as (a, d, c, b)
    EXPECT_EQ(r.v.longAxis, -1);  // readers leave the axes to the object model
}

TEST(Mqo, ObjectsOffsetTheirFaces) {
    Model r = Mqo(MqoDocument(MqoCube("a", 0) + MqoCube("b", 500)));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.m.Count(), 12);
    // Each object numbers its vertices from 0, so the second cube's face 0 1 3 2 becomes 8 9 11 10
    // and, once reversed, 8 10 11 9.
    EXPECT_EQ(Indices(r.m, 6), (std::vector<int>{8, 10, 11, 9}));

    // An object without a face chunk does not move the offset on.
    const std::string lonely = "Object \"v\" {\n\tvertex 2 {\n\t\t1 2 3\n\t\t4 5 6\n\t}\n}\n";
    r = Mqo(MqoDocument(MqoCube("a", 0) + lonely + MqoCube("b", 500)));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.v.Count(), 18);
    EXPECT_EQ(Indices(r.m, 6), (std::vector<int>{8, 10, 11, 9}));  // still relative to vertex 8
}

TEST(Mqo, LineForms) {
    // Tabs, CR LF, faces of 2 and 5 vertices (counted, not taken), a triangle, a chunk whose name is only
    // close to "vertex".
    const std::string text =
        "Metasequoia Document\r\nFormat Text Ver 1.1\r\n"
        "Object \"t\" {\r\n\tvertexattr {\r\n\t\t9 9 9\r\n\t}\r\n\tvertex 4 {\r\n\t\t0 0 0\r\n\t\t1\t 0 0\r\n"
        "\t\t0 1 0\r\n\t\t0 0 1\r\n\t}\r\n\tface 4 {\r\n\t\t2 V(0 1)\r\n\t\t5 V(0 1 2 3 0)\r\n"
        "\t\t3 V(0 1 2) M(0)\r\n\t\t4 V(3 2 1 0)\r\n\t}\r\n}\r\nEof\r\n";
    const Model r = Mqo(text);
    ASSERT_TRUE(r.ok);
    // Four vertices show that the 9 9 9 line under vertexattr was not taken for a vertex.
    ASSERT_EQ(r.v.Count(), 4);
    EXPECT_EQ(r.v.Vertex(1)->pos.x, 1);
    EXPECT_EQ(r.v.Vertex(3)->pos.z, 1);
    // The chunk declares four faces and lists four, so the count matches, although only the
    // triangle and the quadrilateral are stored.
    ASSERT_EQ(r.m.Count(), 2);
    // The triangle is reversed end to end, from 0 1 2 to 2 1 0. The quadrilateral keeps its first
    // vertex, so 3 2 1 0 becomes 3 0 1 2.
    EXPECT_EQ(Indices(r.m, 0), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(Indices(r.m, 1), (std::vector<int>{3, 0, 1, 2}));
}

struct RefusedCase {
    const char* name;
    std::string text;
};

// Each of these must fail cleanly, with a reason: bad numbers, short lines, indices outside the vertex
// list, text that is no document, counts that do not match, a document cut short.
TEST(Mqo, HostileInputFails) {
    // Three vertices and an open face chunk that declares one face. Each case adds its own face
    // lines and closes the chunk, and valid indices run from 0 to 2.
    const std::string head = "vertex 3 {\n0 0 0\n1 0 0\n0 1 0\n}\nface 1 {\n";
    // A document that is valid as it stands, so the cases made from it can fail only through the
    // cut or the zero byte.
    const std::string cube = MqoDocument(MqoCube("c", 0));
    // Each text departs from a readable document in the one way its name states. 1e999 is well
    // formed but exceeds the range of a double. The case without Eof takes off exactly the last
    // four characters, the word and its line end.
    const RefusedCase cases[] = {
        {"index past the vertices", MqoObject(head + "3 V(0 1 3)\n}\n")},
        {"index past the vertices, quadrilateral", MqoObject(head + "4 V(0 1 2 9)\n}\n")},
        {"face count that is no number", MqoObject(head + "x V(0 1 2) M(0)\n}\n")},
        {"quadrilateral with too few words", MqoObject(head + "4 V(0 1 2)\n}\n")},
        {"index too large for an int", MqoObject(head + "3 V(0 1 99999999999999999999)\n}\n")},
        {"coordinate that is no number", MqoObject("vertex 1 {\n0 abc 0\n}\n")},
        {"coordinate with trailing text", MqoObject("vertex 1 {\n0 1.5x 0\n}\n")},
        {"coordinate not finite", MqoObject("vertex 1 {\n0 nan 0\n}\n")},
        {"coordinate infinite", MqoObject("vertex 1 {\n0 1e999 0\n}\n")},
        {"coordinate line with a fourth word", MqoObject("vertex 1 {\n0 1 0 7\n}\n")},
        {"plain text", "just some words\nand more\n"},
        {"no header", MqoCube("c", 0) + "Eof\n"},
        {"binary format", "Metasequoia Document\nFormat Compress Ver 1.0\nEof\n"},
        {"fewer vertices than declared", MqoObject("vertex 4 {\n0 0 0\n1 0 0\n0 1 0\n}\n")},
        {"more faces than declared", MqoObject(head + "3 V(0 1 2)\n3 V(2 1 0)\n}\n")},
        {"vertex chunk outside an object", MqoDocument("vertex 1 {\n0 0 0\n}\n")},
        {"no Eof", cube.substr(0, cube.size() - 4)},
        {"unclosed object", MqoDocument("Object \"o\" {\n")},
        {"closing a chunk never opened", MqoDocument("}\n")},
        {"a zero byte cuts the document", cube.substr(0, 100) + '\0' + cube.substr(100)},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Model r = Mqo(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(ModelReadError().empty());
        // Faces stored before the reader gave up remain in the list, and they too must stay within
        // the vertices.
        for (const CFace3D& f : r.m.faceArray)
            for (int i = 0; i < f.num; ++i) EXPECT_NE(r.v.Vertex(f.idx[i]), nullptr);
    }
    // A minus sign is not a digit: "V(-1" names vertex 1.
    const Model r = Mqo(MqoObject(head + "3 V(-1 0 2)\n}\n"));
    ASSERT_TRUE(r.ok) << ModelReadError();
    // V(-1 0 2) is read as 1 0 2 and then reversed like any triangle.
    EXPECT_EQ(Indices(r.m, 0), (std::vector<int>{2, 0, 1}));
    // The reason names the line.
    EXPECT_FALSE(Mqo(MqoObject("vertex 1 {\n0 abc 0\n}\n")).ok);
    EXPECT_EQ(ModelReadError().rfind("line 9: ", 0), 0u) << ModelReadError();
}

TEST(Mqo, TextEndsAtTheFirstZeroByte) {
    std::string text = MqoDocument(MqoCube("c", 0));
    text += '\0';
    // If the reader went on past the zero byte, this would open a chunk that is never closed and
    // the read would fail. The zero stands behind Eof, so the document before it is complete.
    text += "garbage {\n";
    const Model r = Mqo(text);
    ASSERT_TRUE(r.ok) << ModelReadError();
    EXPECT_EQ(r.v.Count(), 8);
}

// A document cut anywhere is refused with a reason. An OBJ has no end mark: cut inside its vertices it
// holds no face and is refused; cut between face lines it is a smaller model, which no reader could tell.
TEST(ModelCuts, EverySixteenthOfAnMqoIsRefused) {
    const std::string mqo = MqoDocument(MqoCube("a", 0) + MqoCube("b", 500));
    std::string obj;
    for (int i = 0; i < 8; ++i) obj += "v " + std::to_string(i & 1) + " " + std::to_string(i >> 1 & 1) + " " + std::to_string(i >> 2) + "\n";
    // Up to this length the text holds vertex lines only.
    const size_t vertexPart = obj.size();
    obj += "f 1 2 4 3\nf 5 6 8 7\nf 1 2 6 5\nf 3 4 8 7\nf 1 3 7 5\nf 2 4 8 6\n";
    // Both whole texts must read first, otherwise the refusals below would prove nothing about the
    // cuts.
    ASSERT_TRUE(Mqo(mqo).ok) << ModelReadError();
    ASSERT_TRUE(Obj(obj).ok) << ModelReadError();
    // k runs from 1 to 15, so a cut is neither empty nor complete, and even the longest MQO piece
    // has lost its Eof.
    for (size_t k = 1; k < 16; ++k) {
        SCOPED_TRACE(k);
        const Model m = Mqo(mqo.substr(0, mqo.size() * k / 16));
        EXPECT_FALSE(m.ok);
        EXPECT_FALSE(ModelReadError().empty());
        const size_t cut = obj.size() * k / 16;
        const Model o = Obj(obj.substr(0, cut));
        // Beyond the vertices either result is allowed: "f 1 2 4 3" cut behind the 4 is still a
        // valid triangle. For those cuts only the indices are checked.
        if (cut <= vertexPart) {
            EXPECT_FALSE(o.ok);
            EXPECT_FALSE(ModelReadError().empty());
        }
        for (const CFace3D& f : o.m.faceArray)
            for (int i = 0; i < f.num; ++i) EXPECT_NE(o.v.Vertex(f.idx[i]), nullptr);
    }
}

TEST(ModelText, NumberPartAndRemoveTab) {
    // Just the digits are kept, so brackets, signs and points vanish and 1.5 becomes 15. This is
    // why V(-1 names vertex 1 in an MQO face.
    EXPECT_EQ(getNumberPart("V(12"), "12");
    EXPECT_EQ(getNumberPart("-5"), "5");
    EXPECT_EQ(getNumberPart("1.5"), "15");
    EXPECT_EQ(getNumberPart("M()"), "");
    // Line ends are removed along with the tabs, and the text closes up without a space in their
    // place.
    EXPECT_EQ(removeTab("\ta\rb\nc\t"), "abc");
}

TEST(Obj, EveryIndexFormGivesTheSameTriangle) {
    const std::string verts = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // Only the number before the first slash selects the vertex. The text has no vt or vn lines,
    // yet the references to them do no harm. OBJ counts from 1, so 1 2 3 is stored as 0 1 2.
    for (const char* face : {"f 1 2 3", "f 1/1 2/2 3/3", "f 1//1 2//2 3//3", "f 1/1/1 2/2/2 3/3/3"}) {
        SCOPED_TRACE(face);
        const Model r = Obj(verts + face + "\n");
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.m.Count(), 1);
        EXPECT_EQ(Indices(r.m, 0), (std::vector<int>{0, 1, 2}));  // the file's winding is kept
    }
}

TEST(Obj, StatementsAndLineEnds) {
    const std::string text =
        "# comment\r\no thing\r\nv 1 2 3 1.0\r\nv 4 5 6\r\nv 7 8 9\r\nv 1 1 1\r\nvt 0.5 0.5\r\nvn 0 1 0\r\n"
        "g group\r\ns off\r\nusemtl m\r\nf 1 2 3 4\r\nf 4 3 2 1 1\r\nl 1 2\r\n";
    const Model r = Obj(text);
    ASSERT_TRUE(r.ok);
    // The fourth number on the first vertex line is ignored, and the vt and vn lines add no
    // vertices.
    ASSERT_EQ(r.v.Count(), 4);
    EXPECT_EQ(r.v.Vertex(0)->pos.z, 3);
    EXPECT_EQ(r.v.Vertex(2)->pos.z, 9);  // the CR is not part of the last word
    // The face with five references is passed over without failing the read, as is the l
    // statement.
    ASSERT_EQ(r.m.Count(), 1);
    EXPECT_EQ(Indices(r.m, 0), (std::vector<int>{0, 1, 2, 3}));
}

// Faces naming vertices that do not exist are dropped and reading goes on; bad numbers, short lines,
// unknown statements and a file left without a face fail the import.
TEST(Obj, HostileInput) {
    const std::string verts = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        // Compared only where ok is true, so the 0 in the refused cases is a filler.
        int faces;
    };
    // In the cases that drop a face, a good face follows to show that reading went on. A face
    // ahead of its vertices names none that exist yet, so it is dropped, and the text then fails
    // for want of any face. The smallest int is listed because taking 1 from it to count from 0
    // would overflow. A tab does not separate two coordinates here.
    const Case cases[] = {
        {"index past the end", verts + "f 1 2 9\nf 1 2 3\n", true, 1},
        {"index 0", verts + "f 0 1 2\nf 1 2 3\n", true, 1},
        {"relative index", verts + "f -1 -2 -3\nf 1 2 3\n", true, 1},
        {"smallest int as index", verts + "f -2147483648 1 2\nf 1 2 3\n", true, 1},
        {"empty reference", verts + "f /1 2 3\nf 1 2 3\n", true, 1},
        {"only a face before its vertices", "f 1 2 3\n" + verts, false, 0},
        {"face of two vertices", verts + "f 1 2\nf 1 2 3\n", false, 0},
        {"plain text", "hello world\nthis is no model\n", false, 0},
        {"empty text", "", false, 0},
        {"vertices only", verts, false, 0},
        {"index that is no number", verts + "f 1 x 3\n", false, 0},
        {"index too large", verts + "f 1 2 99999999999\n", false, 0},
        {"short vertex line", "v 1 2\n", false, 0},
        {"coordinate that is no number", "v 1 2 three\n", false, 0},
        {"tab inside a coordinate", "v 1 2\t3\n", false, 0},
        {"coordinate not finite", "v 1 inf 3\n", false, 0},
        {"plus sign", "v +1 +2.5 -3e1\n" + verts + "f 1 2 3\n", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Model r = Obj(c.text);
        EXPECT_EQ(r.ok, c.ok) << ModelReadError();
        if (c.ok) {
            EXPECT_EQ(r.m.Count(), c.faces);
        } else {
            // The reason matters for texts whose lines are all well formed as well, such as the
            // one with vertices only.
            EXPECT_FALSE(ModelReadError().empty());
        }
        for (const CFace3D& f : r.m.faceArray)
            for (int i = 0; i < f.num; ++i) EXPECT_NE(r.v.Vertex(f.idx[i]), nullptr);
    }
    const Model plus = Obj("v +1 +2.5 -3e1\nv 0 0 0\nv 1 1 1\nf 1 2 3\n");
    // The exponent form is accepted: -3e1 is -30.
    EXPECT_EQ(plus.v.Vertex(0)->pos.z, -30);
}

TEST(ModelLimits, CountsAreBoundedPerRead) {
    // Both texts hold three vertices and two faces, so one set of limits serves both readers.
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 3 2 1\n";
    const std::string mqo = MqoObject("vertex 3 {\n0 0 0\n1 0 0\n0 1 0\n}\nface 2 {\n3 V(0 1 2)\n3 V(2 1 0)\n}\n");
    struct Case {
        TModelLimits limits;
        bool ok;
    };
    // Limits are given as vertices, then faces. Exactly 3 and 2 must pass, and one less of either
    // must fail, which pins the bound as inclusive.
    const Case cases[] = {{{3, 2}, true}, {{2, 2}, false}, {{3, 1}, false}};
    for (const Case& c : cases) {
        CVertices3D v;
        CMesh3D m;
        v.Add(9, 9, 9);  // what the lists held before does not count against the read
        m.Add(0, 0, 0);
        EXPECT_EQ(ReadMayaObj(obj.data(), obj.size(), &v, &m, c.limits), c.ok);
        // Fresh lists keep the MQO read apart from what the OBJ read has just added.
        CVertices3D v2;
        CMesh3D m2;
        EXPECT_EQ(ReadMqo(mqo.data(), mqo.size(), &v2, &m2, c.limits), c.ok);
    }
}

class ModelFiles : public TempFolderTest {};

TEST_F(ModelFiles, WriterOutputForOneTriangleIsExact) {
    CVertices3D v;
    CMesh3D m;
    v.Add(0, 0, 0);
    v.Add(1.5, 0, 0);
    // The normals in the expected file are those Add gives: (0, 2, -0.25) has length about
    // 2.01556, which yields 0.992278 and -0.124035 at six significant digits. The origin keeps a
    // zero normal.
    v.Add(0, 2, -0.25);
    m.Add(0, 1, 2);
    ASSERT_TRUE(SaveMayaObj(Wide("t.obj"), &v, &m));
    // The file is compared byte for byte, so the CR LF line ends count too. Faces are written from
    // 1, each vertex followed by the normal of the same number.
    EXPECT_EQ(ReadBytes("t.obj"),
              "# exported by open_obj\r\n"
              "o \r\n"
              "v 0 0 0\r\n"
              "v 1.5 0 0\r\n"
              "v 0 2 -0.25\r\n"
              "vn 0 0 0\r\n"
              "vn 1 0 0\r\n"
              "vn 0 0.992278 -0.124035\r\n"
              "g Mesh-0\r\n"
              "f 1//1 2//2 3//3\r\n");
}

TEST_F(ModelFiles, WrittenFileReadsBack) {
    CVertices3D v;
    CMesh3D m;
    v.SetBox(123.456789, 20, 30, TBpp32{0});
    m.SetBox4();
    ASSERT_TRUE(SaveMayaObj(Wide("box.obj"), &v, &m));
    CVertices3D rv;
    CMesh3D rm;
    ASSERT_TRUE(OpenMayaObj(Wide("box.obj"), &rv, &rm));
    ASSERT_EQ(rv.Count(), 8);
    // Half of 123.456789 is 61.7283945, which the writer rounds to 61.7284. The exact comparison
    // works because that short decimal is what the reader parses.
    EXPECT_EQ(rv.Vertex(1)->pos.x, 61.7284);  // six significant digits
    ASSERT_EQ(rm.Count(), 6);
    // The writer adds 1 to each index and the reader takes it off again. Neither turns the faces
    // round, so the order must match as well.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Indices(rm, i), Indices(m, i));
}

TEST_F(ModelFiles, MissingOrEmptyFilesAndFailedSaves) {
    CVertices3D v;
    CMesh3D m;
    EXPECT_FALSE(OpenMqo(Wide("none.mqo"), &v, &m));
    EXPECT_FALSE(OpenMayaObj(Wide("none.obj"), &v, &m));
    // A file that exists but is empty has to fail just like one that is missing.
    WriteBytes("empty.obj", "");
    EXPECT_FALSE(OpenMayaObj(Wide("empty.obj"), &v, &m));
    WriteBytes("cube.mqo", MqoDocument(MqoCube("c", 0)));
    ASSERT_TRUE(OpenMqo(Wide("cube.mqo"), &v, &m));
    // The three failed opens above used the same lists, so a count of exactly 6 also shows that
    // none of them added a face.
    EXPECT_EQ(m.Count(), 6);
    WriteBytes("keep.obj", "old");
    // The lists hold a readable cube by now, so only the missing folder can make this save fail.
    // The file already in the folder must keep its content.
    EXPECT_FALSE(SaveMayaObj(Wide("no/such/folder/x.obj"), &v, &m));
    EXPECT_EQ(ReadBytes("keep.obj"), "old");
}

}  // namespace
}  // namespace vuvo
