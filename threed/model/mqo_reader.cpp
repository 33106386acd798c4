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
    // The limits count on top of what the lists already hold; the sums are 64-bit so that a large
    // limit cannot overflow.
    MqoReader(std::string_view text, CVertices3D* v, CMesh3D* m, const TModelLimits& limits)
        : lines_(text), vertices_(v), mesh_(m), maxVertices_(v->Count() + static_cast<int64_t>(limits.vertices)),
          maxFaces_(m->Count() + static_cast<int64_t>(limits.faces)) {}

    // Takes one line according to the innermost open chunk: coordinates in a vertex chunk, a face
    // in a face chunk, otherwise only chunk openings, closings and "Eof" matter. False stops the
    // whole read, with the reason already set.
    bool Line(std::string_view raw) {
        if (ended_) return true;
        const int at = lines_.Of(raw);
        // Dropping tabs and carriage returns from the line before cutting it at spaces gives the same words
        // as dropping them from each word.
        line_.clear();
        for (char c : raw)
            if (c != '\t' && c != '\r') line_.push_back(c);
        model_text::Split(line_, ' ', words_);
        if (words_.empty()) return true;
        // Lines without words are not counted here, so blank lines may stand before or between the
        // two header lines; the number in a message still counts them.
        ++lineIndex_;
        if (lineIndex_ == 1) {
            // The second form is the same header after a UTF-8 byte order mark.
            if (line_ != "Metasequoia Document" && line_ != "\xEF\xBB\xBFMetasequoia Document")
                return model_text::FailAt(at, "not a Metasequoia document");
            return true;
        }
        if (lineIndex_ == 2) {
            if (line_.rfind("Format Text Ver ", 0) != 0) return model_text::FailAt(at, "not a text-format document");
            return true;
        }
        const size_t k = words_.size();
        const std::string_view w0 = words_[0];
        // Tested before the chunk kinds, or the closing brace of a vertex or face chunk would be
        // read as one of its entries.
        if (w0 == "}") return Close(at);
        if (!chunks_.empty() && chunks_.back().kind == kVertex) {
            if (k != 3) return model_text::FailAt(at, "a vertex needs three coordinates");
            double x, y, z;
            if (!ParseDouble(words_[0], &x) || !ParseDouble(words_[1], &y) || !ParseDouble(words_[2], &z))
                return model_text::FailAt(at, "a coordinate is not a finite number");
            if (vertices_->Count() >= maxVertices_) return model_text::FailAt(at, "too many vertices");
            vertices_->Add(x, y, z);
            ++chunks_.back().seen;
            return true;
        }
        if (!chunks_.empty() && chunks_.back().kind == kFace) {
            // Counted before Face looks at the line, so an entry it passes over, such as a face of
            // two vertices, still counts towards the number the chunk declares.
            ++chunks_.back().seen;
            return Face(at);
        }
        // Inside an open chunk the word does not end the document, so a file with an unclosed
        // chunk is refused by Finish.
        if (w0 == "Eof" && chunks_.empty()) {
            ended_ = true;
            return true;
        }
        if (words_.back() == "{") {
            if (chunks_.size() >= kMaxDepth) return model_text::FailAt(at, "chunks nest too deeply");
            TChunk c;
            // For "vertex 8 {" there are three words and declared becomes 8. A chunk of another
            // name stays kOther: its lines are passed over, but it must be pushed so that its
            // closing brace does not close the chunk around it.
            if (w0 == "vertex" || w0 == "face") {
                c.kind = w0 == "vertex" ? kVertex : kFace;
                if (k != 3 || !ParseInt(words_[1], &c.declared) || c.declared < 0)
                    return model_text::FailAt(at, "a chunk without its count");
                // The direct parent must be an object; one further out is not enough.
                if (chunks_.empty() || chunks_.back().kind != kObject)
                    return model_text::FailAt(at, "vertices or faces outside an object");
            } else if (w0 == "Object") {
                c.kind = kObject;
            }
            chunks_.push_back(c);
        }
        return true;
    }

    bool Finish() const {
        if (lineIndex_ < 2) return model_text::Fail("not a Metasequoia document");
        if (!ended_) return model_text::Fail("the file ends early (no \"Eof\")");
        return true;
    }

private:
    enum TChunkKind { kOther, kObject, kVertex, kFace };
    struct TChunk {
        TChunkKind kind = kOther;
        int declared = 0;
        int64_t seen = 0;
    };
    // Bounds the stack against text that only opens chunks.
    static constexpr size_t kMaxDepth = 64;

    // Pops the innermost chunk and checks its count, which catches both missing and surplus
    // entries.
    bool Close(int at) {
        if (chunks_.empty()) return model_text::FailAt(at, "a chunk is closed that was never opened");
        const TChunk c = chunks_.back();
        chunks_.pop_back();
        if ((c.kind == kVertex || c.kind == kFace) && c.seen != c.declared)
            return model_text::FailAt(at, std::string(c.kind == kVertex ? "vertex" : "face") + " chunk holds " +
                                              std::to_string(c.seen) + " entries, not the " +
                                              std::to_string(c.declared) + " it declares");
        // Indices in the file start again at 0 for each object. If the first object has 8
        // vertices, base_ becomes 8 when its face chunk closes, and index 2 in the next object
        // means vertex 10 of the list. This works because an object's vertices come before its
        // faces.
        if (c.kind == kFace) base_ = vertices_->Count();
        return true;
    }

    // Reads a line such as "4 V(0 1 2 3) M(0)". Cut at spaces, the indices are the words "V(0",
    // "1", "2" and "3)", and getNumberPart strips the letters and brackets; words after the n-th
    // index are not looked at.
    bool Face(int at) {
        if (words_.size() < 2) return true;
        int n = 0;
        if (!ParseInt(words_[0], &n)) return model_text::FailAt(at, "a face's vertex count is not a whole number");
        if (n != 3 && n != 4) return true;
        if (words_.size() < static_cast<size_t>(n) + 1) return model_text::FailAt(at, "a face is cut short");
        int idx[4] = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i) {
            int v = 0;
            if (!ParseInt(getNumberPart(words_[1 + i]), &v))
                return model_text::FailAt(at, "a vertex index is not a whole number");
            // Added in 64 bits, so a huge index ends in the range check and not in an overflow.
            const int64_t index = static_cast<int64_t>(v) + base_;
            if (index < 0 || index >= vertices_->Count()) return model_text::FailAt(at, "a face names a missing vertex");
            idx[i] = static_cast<int>(index);
        }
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
    int64_t maxVertices_;
    int64_t maxFaces_;
    std::string line_;
    // Views into line_, good only until the next call of Line rebuilds it.
    std::vector<std::string_view> words_;
    std::vector<TChunk> chunks_;
    int lineIndex_ = 0;
    bool ended_ = false;
    int base_ = 0;
};

}  // namespace

bool ReadMqo(const char* text, size_t size, CVertices3D* vertices, CMesh3D* mesh, const TModelLimits& limits) {
    model_text::ClearError();
    const void* zero = std::memchr(text, 0, size);
    if (zero) size = static_cast<size_t>(static_cast<const char*>(zero) - text);
    // Taken before reading, to tell the faces of this read from earlier ones. After a failure the
    // new entries remain in the lists, not yet turned.
    const size_t firstFace = mesh->faceArray.size();
    const std::string_view all(text, size);
    MqoReader reader(all, vertices, mesh, limits);
    if (!model_text::ForEachLine(all, [&](std::string_view l) { return reader.Line(l); }) || !reader.Finish())
        return false;
    // The format winds its faces the other way round. Faces the lists held before are not ours to turn.
    for (size_t i = firstFace; i < mesh->faceArray.size(); ++i) {
        CFace3D& f = mesh->faceArray[i];
        // (a, b, c, d) becomes (a, d, c, b) and (a, b, c) becomes (c, b, a), the same pattern as
        // CMesh3D::Inverse, which would turn the whole list.
        if (f.num == 4) std::swap(f.idx[1], f.idx[3]);
        if (f.num == 3) std::swap(f.idx[0], f.idx[2]);
    }
    return true;
}

bool OpenMqo(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh) {
    model_text::ClearError();
    CFileRead file;
    if (!file.Open(path)) return model_text::Fail("the file cannot be read");
    if (file.Size() == 0) return model_text::Fail("the file is empty");
    return ReadMqo(reinterpret_cast<const char*>(file.Data()), file.Size(), vertices, mesh);
}

}  // namespace vuvo
