// The MQO reader: the coordinate lines of every "vertex" chunk and the 3- and 4-vertex faces of every "face"
// chunk, each object's faces offset by the vertices of the objects whose face chunks closed before it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/files/file_read.h"
#include "threed/model/model_file.h"
#include "threed/model/model_text.h"

namespace vuvo {

using model_text::ParseDouble;
using model_text::ParseInt;

std::string getNumberPart(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

std::string removeTab(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
    return out;
}

namespace {

class MqoReader {
public:
    MqoReader(CVertices3D* v, CMesh3D* m, const TModelLimits& limits)
        : vertices_(v), mesh_(m), maxVertices_(v->Count() + static_cast<int64_t>(limits.vertices)),
          maxFaces_(m->Count() + static_cast<int64_t>(limits.faces)) {}

    bool Line(std::string_view raw) {
        // Dropping tabs and carriage returns from the line before cutting it at spaces gives the same words
        // as dropping them from each word.
        line_.clear();
        for (char c : raw)
            if (c != '\t' && c != '\r') line_.push_back(c);
        model_text::Split(line_, ' ', words_);
        if (words_.empty()) return true;
        const size_t k = words_.size();
        if (inVertex_ && k == 3) {
            double x, y, z;
            if (!ParseDouble(words_[0], &x) || !ParseDouble(words_[1], &y) || !ParseDouble(words_[2], &z))
                return false;
            if (vertices_->Count() >= maxVertices_) return false;
            vertices_->Add(x, y, z);
        }
        if (inFace_ && k >= 4 && !Face()) return false;
        const std::string_view w0 = words_[0];
        if (w0 == "vertex") inVertex_ = true;
        if (w0 == "face") inFace_ = true;
        if (w0 == "}") {
            if (inFace_) base_ = vertices_->Count();
            inVertex_ = inFace_ = false;
        }
        return true;
    }

private:
    bool Face() {
        int n = 0;
        if (!ParseInt(words_[0], &n)) return false;
        if (n != 3 && n != 4) return true;
        if (words_.size() < static_cast<size_t>(n) + 1) return false;
        int idx[4] = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i) {
            int v = 0;
            if (!ParseInt(getNumberPart(words_[1 + i]), &v)) return false;
            const int64_t at = static_cast<int64_t>(v) + base_;
            if (at < 0 || at >= vertices_->Count()) return false;
            idx[i] = static_cast<int>(at);
        }
        if (mesh_->Count() >= maxFaces_) return false;
        if (n == 3)
            mesh_->Add(idx[0], idx[1], idx[2]);
        else
            mesh_->Add(idx[0], idx[1], idx[2], idx[3]);
        return true;
    }

    CVertices3D* vertices_;
    CMesh3D* mesh_;
    int64_t maxVertices_;
    int64_t maxFaces_;
    std::string line_;
    std::vector<std::string_view> words_;
    bool inVertex_ = false;
    bool inFace_ = false;
    int base_ = 0;
};

}  // namespace

bool ReadMqo(const char* text, size_t size, CVertices3D* vertices, CMesh3D* mesh, const TModelLimits& limits) {
    const void* zero = std::memchr(text, 0, size);
    if (zero) size = static_cast<size_t>(static_cast<const char*>(zero) - text);
    const size_t firstFace = mesh->faceArray.size();
    MqoReader reader(vertices, mesh, limits);
    if (!model_text::ForEachLine(std::string_view(text, size), [&](std::string_view l) { return reader.Line(l); }))
        return false;
    // The format winds its faces the other way round. Faces the lists held before are not ours to turn.
    for (size_t i = firstFace; i < mesh->faceArray.size(); ++i) {
        CFace3D& f = mesh->faceArray[i];
        if (f.num == 4) std::swap(f.idx[1], f.idx[3]);
        if (f.num == 3) std::swap(f.idx[0], f.idx[2]);
    }
    return true;
}

bool OpenMqo(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh) {
    CFileRead file;
    if (!file.Open(path)) return false;
    return ReadMqo(reinterpret_cast<const char*>(file.Data()), file.Size(), vertices, mesh);
}

}  // namespace vuvo
