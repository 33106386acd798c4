// Imported models: the text forms of Metasequoia documents (MQO) and Wavefront OBJ, of which only vertex
// positions and faces of three or four vertices are taken, and an OBJ writer.
//
// The readers append to the lists they are given (vertices through CVertices3D::Add(x, y, z), faces with
// zero normals) and take coordinates as they stand. They read hostile input: a number that is not a whole
// number word, a line too short for what it declares, a non-finite coordinate or more than kMaxModelVertices
// vertices or kMaxModelFaces faces in one read fail the read (the caller shows kModelFormatError and discards the lists);
// nothing is ever read or written outside the vertex list. An MQO face index out of range fails the read; an
// OBJ face naming a vertex that does not exist (past the end, 0, or a relative negative index) is dropped and
// reading goes on.
//
// Neither reader takes text that is no model as an empty one: an MQO needs its header line, a vertex and a
// face chunk each holding the count it declares, every chunk closed and the closing "Eof" line; an OBJ needs
// statements it knows, faces of at least three vertices, and at least one vertex and one face. ModelReadError
// says what was wrong.
//
// Text is taken byte by byte up to the first zero byte. MQO files may hold Shift_JIS names; no lead or trail
// byte of Shift_JIS is a space, tab, carriage return or line feed, so the byte-wise splitting never cuts
// inside a character, and no name is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "threed/mesh.h"

namespace vuvo {

inline constexpr int kMaxModelVertices = 1 << 21;
inline constexpr int kMaxModelFaces = 1 << 21;

// How many vertices and faces one read may append (tests lower them).
struct TModelLimits {
    int vertices = kMaxModelVertices;
    int faces = kMaxModelFaces;
};
inline constexpr char16_t kModelFormatError[] = u"Unsupported file format.";

// False when the file is missing, empty or unreadable (lists untouched) or the text is refused.
bool OpenMqo(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh);
bool OpenMayaObj(const std::u16string& path, CVertices3D* vertices, CMesh3D* mesh);
// The same on text in memory.
bool ReadMqo(const char* text, size_t size, CVertices3D* vertices, CMesh3D* mesh, const TModelLimits& limits = {});
bool ReadMayaObj(const char* text, size_t size, CVertices3D* vertices, CMesh3D* mesh,
                 const TModelLimits& limits = {});

// Why the last read on this thread failed, with the line number where there is one; empty after a success.
const std::string& ModelReadError();

// The OBJ text: CR LF lines, a comment, an unnamed object, one "v" and one "vn" line per vertex, one group
// and "f i//i" faces (1-based; the vertex index serves as the normal index). Faces whose count is not 3 or
// 4 are left out.
std::string WriteMayaObj(const CVertices3D* vertices, const CMesh3D* mesh);
// Writes it through a temporary file renamed over path, so a failed save leaves the old file.
bool SaveMayaObj(const std::u16string& path, const CVertices3D* vertices, const CMesh3D* mesh);

// The decimal digits of s in their order ("V(12" gives "12", "1.5" gives "15").
std::string getNumberPart(std::string_view s);
// s without its tab, line-feed and carriage-return bytes.
std::string removeTab(std::string_view s);

}  // namespace vuvo
