// The Wavefront OBJ reader ("v" and "f" lines) and writer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/files/file_read.h"
#include "core/files/file_system.h"
#include "core/text/string_helpers.h"
#include "threed/model/model_file.h"
#include "threed/model/model_text.h"

namespace vuvo {

using model_text::ParseDouble;
using model_text::ParseInt;

namespace {

// Every statement of the format; those other than "v" and "f" are passed over.
bool ObjKnownStatement(std::string_view w) {
    static constexpr std::string_view kStatements[] = {
        "v", "vt", "vn", "vp", "f", "fo", "l", "p", "g", "o", "s", "mg", "usemtl", "mtllib", "usemap", "maplib",
        "cstype", "deg", "bmat", "step", "curv", "curv2", "surf", "parm", "trim", "hole", "scrv", "sp", "end",
        "con", "call", "csh", "bevel", "c_interp", "d_interp", "lod", "shadow_obj", "trace_obj", "ctech", "stech",
        "res", "bsp", "bzp", "cdc", "cdp"};
    // Split gives no empty words, so the first character exists. A comment needs no space after
    // its sign.
    if (w[0] == '#') return true;
    return std::find(std::begin(kStatements), std::end(kStatements), w) != std::end(kStatements);
}

// Unlike the MQO reader it needs no chunk state: each line is complete in itself, and only the
// vertex and face lists carry over from one to the next.
class ObjReader {
public:
    ObjReader(std::string_view text, CVertices3D* v, CMesh3D* m, const TModelLimits& limits)
        : lines_(text), vertices_(v), mesh_(m), firstVertex_(v->Count()), firstFace_(m->Count()),
          maxVertices_(v->Count() + static_cast<int64_t>(limits.vertices)),
          maxFaces_(m->Count() + static_cast<int64_t>(limits.faces)) {}

    bool Line(std::string_view line) {
        const int at = lines_.Of(line);
        // With CR LF line ends the carriage return would otherwise stick to the last word and make
        // its number unreadable.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        model_text::Split(line, ' ', words_);
        if (words_.empty()) return true;
        if (!ObjKnownStatement(words_[0])) return model_text::FailAt(at, "not a statement of a model file");
        if (words_[0] == "v") return Vertex(at);
        if (words_[0] == "f") {
            if (words_.size() < 4) return model_text::FailAt(at, "a face needs three vertices");
            // The statement word plus three or four references. A face of five or more vertices is
            // passed over without failing the read.
            if (words_.size() == 4 || words_.size() == 5) return Face(at);
        }
        return true;
    }

    bool Finish() const {
        // Compared with the counts at the start, because the lists may have held entries before. A
        // file whose faces were all dropped or passed over fails here too.
        if (vertices_->Count() == firstVertex_) return model_text::Fail("the file holds no vertex");
        if (mesh_->Count() == firstFace_) return model_text::Fail("the file holds no face");
        return true;
    }

private:
    bool Vertex(int at) {
        // Words after the third coordinate are ignored.
        if (words_.size() < 4) return model_text::FailAt(at, "a vertex needs three coordinates");
        double x, y, z;
        if (!ParseDouble(words_[1], &x) || !ParseDouble(words_[2], &y) || !ParseDouble(words_[3], &z))
            return model_text::FailAt(at, "a coordinate is not a finite number");
        if (vertices_->Count() >= maxVertices_) return model_text::FailAt(at, "too many vertices");
        vertices_->Add(x, y, z);
        return true;
    }

    bool Face(int at) {
        // Line lets through only four or five words, so n is 3 or 4 and idx cannot overflow.
        const int n = static_cast<int>(words_.size()) - 1;
        int idx[4] = {0, 0, 0, 0};
        bool fits = true;
        for (int i = 0; i < n; ++i) {
            std::string_view ref = words_[1 + i];
            // "7/2/5" gives "7". Without a slash find answers npos and substr keeps the whole
            // word.
            ref = ref.substr(0, ref.find('/'));
            int v = 0;
            // The loop runs on after a reference that does not fit, so a malformed later one still
            // fails the read and does not vanish with the dropped face.
            if (!ParseInt(ref, &v)) return model_text::FailAt(at, "a vertex index is not a whole number");
            // 1-based; 0 and relative (negative) references name no vertex here, so the face is dropped.
            if (v < 1 || v > vertices_->Count())
                fits = false;
            else
                idx[i] = v - 1;
        }
        // The range was tested against the vertices read so far, so a face that stands before its
        // vertices is dropped as well.
        if (!fits) return true;
        if (mesh_->Count() >= maxFaces_) return model_text::FailAt(at, "too many faces");
        if (n == 3)
            mesh_->Add(idx[0], idx[1], idx[2]);
        else
            mesh_->Add(idx[0], idx[1], idx[2], idx[3]);
        return true;
    }

    model_text::CLineNumber lines_;
    CVertices3D* vertices_;
    CMesh3D* mesh_;
    int64_t firstVertex_;
    int64_t firstFace_;
    int64_t maxVertices_;
    int64_t maxFaces_;
    std::vector<std::string_view> words_;
};

}  // namespace

// Finish runs only when every line was accepted, so its message never replaces the one that names
// the failing line. What was appended before a failure stays in the lists.
bool ReadMayaObj(const char* text, size_t size, CVertices3D* vertices, CMesh3D* mesh, const TModelLimits& limits) {
    model_text::ClearError();
    const void* zero = std::memchr(text, 0, size);
    if (zero) size = static_cast<size_t>(static_cast<const char*>(zero) - text);
    const std::string_view all(text, size);
    ObjReader reader(all, vertices, mesh, limits);
    return model_text::ForEachLine(all, [&](std::string_view l) { return reader.Line(l); }) && reader.Finish();
}

bool OpenMayaObj(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh) {
    // Cleared here as well, since a file that cannot be opened never reaches ReadMayaObj.
    model_text::ClearError();
    CFileRead file;
    if (!file.Open(path)) return model_text::Fail("the file cannot be read");
    if (file.Size() == 0) return model_text::Fail("the file is empty");
    return ReadMayaObj(reinterpret_cast<const char*>(file.Data()), file.Size(), vertices, mesh);
}

std::string WriteMayaObj(const CVertices3D* vertices, const CMesh3D* mesh) {
    std::string out = "# exported by open_obj\r\no \r\n";
    // Writes one line of three numbers after the given tag; the tag brings its own space.
    auto triple = [&out](const char* tag, const CVector3& p) {
        out += tag;
        out += DoubleToString(p.x);
        out += ' ';
        out += DoubleToString(p.y);
        out += ' ';
        out += DoubleToString(p.z);
        out += "\r\n";
    };
    for (const CVertex3D& v : vertices->vertexArray) triple("v ", v.pos);
    // A second pass in the same order gives each normal the number of its vertex, which is what
    // lets a face write one index for both.
    for (const CVertex3D& v : vertices->vertexArray) triple("vn ", v.normal);
    out += "g Mesh-0\r\n";
    for (const CFace3D& f : mesh->faceArray) {
        if (f.num != 3 && f.num != 4) continue;
        out += "f ";
        for (int i = 0; i < f.num; ++i) {
            // Widened before adding 1, so the largest int cannot overflow. Index 0 is written as
            // "1//1".
            const std::string n = std::to_string(static_cast<long long>(f.idx[i]) + 1);
            if (i > 0) out += ' ';
            out += n;
            out += "//";
            out += n;
        }
        out += "\r\n";
    }
    return out;
}

bool SaveMayaObj(const std::u16string& path, const CVertices3D* vertices, const CMesh3D* mesh) {
    // The whole text is built in memory before any file is touched.
    const std::string text = WriteMayaObj(vertices, mesh);
    return SaveFileAtomic(path, text.data(), text.size());
}

}  // namespace vuvo
