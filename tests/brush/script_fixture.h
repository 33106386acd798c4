// Script brushes in tests: a temporary script folder, scripts written into it, and a script stroke on the
// brush fixture's small document.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "brush/script/script_host.h"
#include "core/text/text_encoding.h"
#include "tests/brush/brush_fixture.h"

namespace vuvo::test {

class ScriptFolder {
public:
    ScriptFolder() {
        char tmpl[] = "/tmp/pimola_script_XXXXXX";
        dir_ = mkdtemp(tmpl);
        CBrushScript::SetRoot(DecodeUtf8(dir_ + "/", false));
        for (const TBuiltinScript& s : BuiltinBrushScripts()) Write(s.file, s.text);
    }
    ~ScriptFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        CBrushScript::SetRoot(u"");
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }

private:
    std::string dir_;
};

// A script brush using `file` at the given size, drawn on `doc` along the points.
inline void ScriptStroke(BrushDoc& doc, const std::string& file, double size, const std::vector<TPt>& points) {
    doc.brush.SetType(btProgram);
    doc.brush.scriptFile = DecodeUtf8(file, false);
    doc.Stroke(btProgram, size, points);
}

inline int CountNonZero(const CImageTile8& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += img.PixelGet(x, y).c != 0;
    return n;
}

inline int CountOpaque(const CImageTile32& img, NRECT* box = nullptr) {
    int n = 0;
    if (box != nullptr) box->SetNull();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.PixelGet(x, y).A() != 0) {
                ++n;
                if (box != nullptr) box->Add(x, y);
            }
    return n;
}

}  // namespace vuvo::test
