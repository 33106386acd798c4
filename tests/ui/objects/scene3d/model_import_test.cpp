// Importing ".obj" and ".mqo" models into a 3D scene's object list, and the seven model commands.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/text/text_encoding.h"
#include "engine/text/engine_strings.h"
#include "platform/scripted_ui_services.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "toolkit/testing/driver.h"
#include "ui/objects/scene3d/model_import.h"

namespace vuvo {
namespace {

// A tetrahedron-like model of 2 x 4 x 1 units standing between y 1 and 5.
const char* const kModelImportObj =
    "# test\nv 0 1 0\nv 2 1 0\nv 0 5 0\nv 0 1 1\nf 1 2 3\nf 1 2 4\nf 1 3 4 2\n";
// One triangle whose corners span 3 x 6 x 3 units. At a height of 30 that makes 5 per unit, hence
// the expected sizes 15, 30 and 15 further down.
const char* const kModelImportMqo =
    "Metasequoia Document\nFormat Text Ver 1.0\n\nObject \"o\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t3 0 0\n"
    "\t\t0 6 3\n\t}\n\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\nEof\n";

// Each test gets its own temporary directory of small model files, an empty object list and
// scripted UI services, so a message that an import shows is recorded and can be counted.
class ModelImportFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's in place, so the pattern has to be a
        // writable string, and dir_ may be taken from it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "pimola-model-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The same text goes out under an upper-case ".OBJ" and under ".txt": the first must
        // import and the second must not, so only the name can make the difference.
        Write("Chair.OBJ", kModelImportObj);
        Write("model.txt", kModelImportObj);
        Write("cone.mqo", kModelImportMqo);
        Write("flat.obj", "v 0 0 0\nv 4 0 0\nv 0 0 2\nf 1 2 3\n");
        Write("thin.obj", "v 0 0 0\nv 4 2 0\nv 0 2 0\nf 1 2 3\n");
        Write("noise.obj", "this is no model\n");
        // Well-formed down to the end mark, but with zero vertices and zero faces. It separates
        // "nothing to show" from "not readable".
        Write("points.mqo",
              "Metasequoia Document\nFormat Text Ver 1.0\nObject \"o\" {\n\tvertex 0 {\n\t}\n\tface 0 {\n\t}\n}\nEof\n");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        // One test switches the messages to English. Going back to Japanese here, and not at the
        // end of that test, also covers a test that an ASSERT leaves early.
        SetSLocale(kLanguageJapanese);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::u16string Path(const std::string& name) const { return utf8_to_unicode((dir_ / name).string()); }

    std::filesystem::path dir_;
    ScriptedUiServices ui_;
    // Takes the address of ui_, so it must stay declared after it: members are built in this order
    // and destroyed in reverse.
    ScopedUiServices scopedUi_{&ui_};
    CObjects3DList list_;
};

// The lowest point of the model as the scene draws it (no turn), in centimetres.
double ModelBottom(const CObject3D& o) {
    // Starts above any real height, so a model without vertices returns a huge value and fails the
    // ground check instead of passing it.
    double low = 1e300;
    for (const CVertex3D& v : o.vertices.vertexArray) low = std::min(low, v.pos.y * o.objScaleY);
    // For Chair.OBJ, whose lowest vertex is at y 1, the sum is zero only if py is exactly
    // -objScaleY.
    return low + o.py;
}

TEST_F(ModelImportFiles, ImportsByExtensionWithProportionalSizesGroundedAndNamedAfterTheFile) {
    // The height stays 30 and the other axes follow the model's proportions. Chair.OBJ is 2 x 4 x
    // 1, so 30 / 4 = 7.5 per unit gives 15, 30 and 7.5. thin.obj is 4 x 2 x 0: 15 per unit gives x
    // 60, while the empty z axis keeps 10.
    struct Case {
        const char* file;
        double x, y, z;
        int vertices;
    } const cases[] = {
        {"Chair.OBJ", 15, 30, 7.5, 4},  // 2 x 4 x 1 units
        {"cone.mqo", 15, 30, 15, 3},    // 3 x 6 x 3
        {"flat.obj", 10, 30, 10, 3},    // no height: nothing to take proportions from
        {"thin.obj", 60, 30, 10, 3},    // no depth: that axis keeps its size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        list_.Clear();
        // A box comes first, so the import has to append at index 1 and take over as the active
        // object.
        list_.Add(nullptr)->SetBox(100, 100, 100);
        ASSERT_EQ(ImportModelFile(&list_, Path(c.file), TBpp32{0x00123456u}), TModelImportResult::kAdded);
        ASSERT_EQ(list_.count, 2);
        const CObject3D& o = *list_.Current();
        EXPECT_EQ(list_.current, 1);
        EXPECT_EQ(o.kind, kPrimitiveObj);
        EXPECT_EQ(o.name, utf8_to_unicode(c.file));
        // The colour went in with alpha 0 and must come out opaque.
        EXPECT_EQ(o.color.c, 0xFF123456u);
        EXPECT_DOUBLE_EQ(o.objX, c.x);
        EXPECT_DOUBLE_EQ(o.objY, c.y);
        EXPECT_DOUBLE_EQ(o.objZ, c.z);
        // A scale found by dividing by the model's extent would be infinite or NaN for the flat
        // and thin files.
        EXPECT_TRUE(std::isfinite(o.objScaleX) && std::isfinite(o.objScaleY) && std::isfinite(o.objScaleZ));
        EXPECT_EQ(o.vertices.Count(), c.vertices);
        EXPECT_NEAR(ModelBottom(o), 0.0, 1e-9);
    }
}

TEST_F(ModelImportFiles, RefusedFilesAddNothing) {
    // In turn: a good model under a wrong extension, text without geometry, a model without
    // points, a file that does not exist, and a name with no extension.
    for (const char* file : {"model.txt", "noise.obj", "points.mqo", "missing.obj", "Chair"}) {
        SCOPED_TRACE(file);
        list_.Clear();
        list_.Add(nullptr);
        EXPECT_EQ(ImportModelFile(&list_, Path(file), TBpp32{0xFF000000u}), TModelImportResult::kUnsupported);
        EXPECT_EQ(list_.count, 1);
        EXPECT_EQ(list_.current, 0);
    }
    // The import itself stays silent and reports only through its result; the warning belongs to
    // ObjectAddFileCommand.
    EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(ModelImportFiles, FullListImportsNothingAndSaysNothing) {
    // Add returns null once the list is full, which ends the loop.
    while (list_.Add(nullptr) != nullptr) {
    }
    ASSERT_EQ(list_.count, 1024);
    // Index 7 is neither the first nor the last object, so a selection moved by the refused import
    // would show.
    list_.SelectOnly(7);
    EXPECT_EQ(ImportModelFile(&list_, Path("Chair.OBJ"), TBpp32{0xFF000000u}), TModelImportResult::kFull);
    EXPECT_EQ(list_.count, 1024);
    EXPECT_EQ(list_.current, 7);
    EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(ModelImportFiles, CommandAsksForAModelAndWarnsAboutAnUnsupportedFile) {
    driver::FileDialogs dialogs;
    TForm owner(nullptr);
    list_.Add(nullptr);
    // Cancelled: nothing.
    dialogs.Expect([](const TFileDialogRequest&) { return TFileDialogAnswer{}; });
    // The default answer names no file, which the command must report as kCancelled, distinct from
    // a refused file.
    EXPECT_EQ(ObjectAddFileCommand(&owner, &list_, TBpp32{0xFF40FF40u}), TModelImportResult::kCancelled);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const TFileDialogRequest& request = dialogs.Requests()[0];
    EXPECT_EQ(request.kind, TFileDialogRequest::Open);
    EXPECT_EQ(request.owner, &owner);
    ASSERT_EQ(request.filters.size(), 3u);
    EXPECT_EQ(request.filters[0].description, u"3D-Model (*.obj;*.mqo)");
    EXPECT_EQ(request.filters[0].patterns, (std::vector<UnicodeString>{u"*.obj", u"*.mqo"}));
    EXPECT_EQ(request.filters[2].patterns, (std::vector<UnicodeString>{u"*.mqo"}));
    EXPECT_EQ(list_.count, 1);

    // A typed name with another extension: the warning, and no object.
    SetSLocale(kLanguageEnglish);
    dialogs.Expect([this](const TFileDialogRequest&) { return driver::Chosen({Path("model.txt")}); });
    EXPECT_EQ(ObjectAddFileCommand(&owner, &list_, TBpp32{0xFF40FF40u}), TModelImportResult::kUnsupported);
    ASSERT_EQ(ui_.Shown().size(), 1u);
    EXPECT_EQ(ui_.Shown()[0].text, u"Unsupported file format.");
    EXPECT_EQ(ui_.Shown()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ui_.Shown()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(list_.count, 1);

    dialogs.Expect([this](const TFileDialogRequest&) { return driver::Chosen({Path("Chair.OBJ")}); });
    EXPECT_EQ(ObjectAddFileCommand(&owner, &list_, TBpp32{0xFF40FF40u}), TModelImportResult::kAdded);
    EXPECT_EQ(list_.count, 2);
    EXPECT_EQ(list_.Current()->name, u"Chair.OBJ");
    EXPECT_EQ(list_.Current()->color.c, 0xFF40FF40u);
    // Still the one warning from before: a successful import shows no message.
    EXPECT_EQ(ui_.Shown().size(), 1u);
}

TEST(ModelImportSizes, ZeroAndHugeExtentsKeepTheirSizes) {
    // The last row has 30 / 1e-300 = 3e301 per unit. Times a width of 1e308 that overflows, so x
    // keeps its 10, while z becomes 1 x 3e301, which is still finite. A zero height leaves all
    // three sizes alone.
    struct Case {
        double w, h, d, x, y, z;
    } const cases[] = {
        {2, 4, 1, 15, 30, 7.5}, {0, 4, 2, 10, 30, 15}, {2, 0, 2, 10, 30, 10},
        {0, 0, 0, 10, 30, 10},  {1e308, 1e-300, 1, 10, 30, 3e301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        double x = 10, y = 30, z = 10;
        ModelImportSizes(c.w, c.h, c.d, &x, &y, &z);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
        EXPECT_DOUBLE_EQ(z, c.z);
    }
}

// A model of four vertices with a triangle and a quad, active in a list with a box before it.
class ModelCommandWorld {
public:
    ModelCommandWorld() {
        list.Add(nullptr)->SetBox(100, 100, 100);
        CVertices3D v;
        v.Add(0, 1, 0);
        v.Add(2, 1, 0);
        v.Add(0, 5, 0);
        v.Add(0, 1, 1);
        CMesh3D m;
        m.Add(0, 1, 2);
        // A quad beside the triangle, so that the commands meet faces of both lengths.
        m.Add(0, 1, 3, 2);
        list.Add(nullptr)->SetObj(&v, &m, 15, 30, 7.5);
    }
    // Goes by index and not by the active object, so it still reaches the model when a test
    // selects the box.
    CObject3D& Model() { return *list.get(1); }
    CObjects3DList list;
};

std::vector<double> ModelPositions(const CObject3D& o) {
    std::vector<double> p;
    for (const CVertex3D& v : o.vertices.vertexArray) p.insert(p.end(), {v.pos.x, v.pos.y, v.pos.z});
    return p;
}
std::vector<int> ModelFaces(const CObject3D& o) {
    std::vector<int> f;
    // Only the first num entries of idx belong to a face. Their order is kept, so a face listed
    // the other way round compares as different.
    for (const CFace3D& face : o.mesh.faceArray) f.insert(f.end(), face.idx, face.idx + face.num);
    return f;
}

TEST(ModelCommands, EachChangesTheModelAsItsAxisSaysAndUndoesItself) {
    using C = TModelCommand;
    // Vertex 1 starts at (2, 1, 0) in a model spanning x 0 to 2, y 1 to 5 and z 0 to 1. The
    // mirrors work about the middle of that span, so y 1 becomes 1 + 5 - 1 = 5. The quarter turns
    // go about the origin: kRotateZ takes (x, y) to (-y, x), giving (-1, 2). A mirror must also
    // reverse the faces, since it flips their winding; a turn leaves them as they are.
    struct Case {
        C command;
        bool (*item)(CObjects3DList*);
        std::vector<double> first;  // vertex 1 after one application
        bool facesTurned;
        int selfInverse;  // applications that give the model back
    } const cases[] = {
        {C::kInvertNormal, ObjectConvertNormal, {2, 1, 0}, true, 2},
        {C::kInvertX, ObjectConvertX, {0, 1, 0}, true, 2},
        {C::kInvertY, ObjectConvertY, {2, 5, 0}, true, 2},
        {C::kInvertZ, ObjectConvertZ, {2, 1, 1}, true, 2},
        {C::kRotateX, ObjectRotX, {2, 0, 1}, false, 4},
        {C::kRotateY, ObjectRotY, {0, 1, 2}, false, 4},
        {C::kRotateZ, ObjectRotZ, {-1, 2, 0}, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        ModelCommandWorld w;
        const std::vector<double> positions = ModelPositions(w.Model());
        const std::vector<int> faces = ModelFaces(w.Model());
        const CObject3D before = w.Model();
        ASSERT_TRUE(ModelCommandsEnabled(&w.list));
        ASSERT_TRUE(c.item(&w.list));
        const CVertex3D& v1 = *w.Model().vertices.Vertex(1);
        EXPECT_NEAR(v1.pos.x, c.first[0], 1e-12);
        EXPECT_NEAR(v1.pos.y, c.first[1], 1e-12);
        EXPECT_NEAR(v1.pos.z, c.first[2], 1e-12);
        EXPECT_EQ(ModelFaces(w.Model()) != faces, c.facesTurned);
        // The sizes taken at import stay.
        EXPECT_EQ(w.Model().objMinY, before.objMinY);
        EXPECT_EQ(w.Model().objMaxX, before.objMaxX);
        EXPECT_EQ(w.Model().objX, before.objX);
        EXPECT_EQ(w.Model().objScaleY, before.objScaleY);
        // Starts at 1 because the menu function has already applied the command once. The repeats
        // go through ApplyModelCommand, so both ways in must have the same effect for the model to
        // come back.
        for (int i = 1; i < c.selfInverse; ++i) ASSERT_TRUE(ApplyModelCommand(&w.list, c.command));
        const std::vector<double> after = ModelPositions(w.Model());
        ASSERT_EQ(after.size(), positions.size());
        for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i], positions[i], 1e-9) << i;
        EXPECT_EQ(ModelFaces(w.Model()), faces);
    }
}

TEST(ModelCommands, DoNothingUnlessTheActiveObjectIsAModel) {
    ModelCommandWorld w;
    // The model stays in the list but is no longer active, so a command that searched for a model
    // instead of taking the active object would be caught by the position checks.
    w.list.SelectOnly(0);
    const std::vector<double> box = ModelPositions(*w.list.get(0));
    const std::vector<double> model = ModelPositions(w.Model());
    EXPECT_FALSE(ModelCommandsEnabled(&w.list));
    for (bool (*item)(CObjects3DList*) :
         {ObjectConvertNormal, ObjectConvertX, ObjectConvertY, ObjectConvertZ, ObjectRotX, ObjectRotY, ObjectRotZ})
        EXPECT_FALSE(item(&w.list));
    EXPECT_EQ(ModelPositions(*w.list.get(0)), box);
    EXPECT_EQ(ModelPositions(w.Model()), model);
    CObjects3DList empty;
    EXPECT_FALSE(ModelCommandsEnabled(&empty));
    EXPECT_FALSE(ObjectRotX(&empty));
    EXPECT_FALSE(ModelCommandsEnabled(nullptr));
}

}  // namespace
}  // namespace vuvo
