// Shared pieces of the comic project tests: a temporary project folder, page documents written into it
// with a given thumbnail, canvas size, resolution and comic templates, and the project file's text.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "platform/text_fixed_backend.h"
#include "ui/projects/project_view.h"
#include "vector/object/vector_object.h"
#include "vector/service/vector_object_services.h"

namespace vuvo::project_test {

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimola-project-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    std::u16string Path(const std::string& name) const { return ToUnicodeString((dir_ / name).string()); }

    // A page document of w x h at dpi whose stored thumbnail is tw x th of one colour, with `templates`
    // comic templates on a vector layer.
    void WritePage(const std::string& name, int w, int h, uint32_t colour, int tw, int th, int dpi = 600,
                   int templates = 0) {
        CDidudEngine doc(&align_, &system_);
        doc.Initialize(w, h);
        doc.SetDpi(dpi);
        int index = 0;
        doc.AddLayer32(&index, false);
        if (templates > 0) {
            CDidudLayer* vec = doc.layers.add();
            vec->engine = &doc;
            vec->type = kLayerVector;
            vec->Initialize(w, h);
            vec->id = 77;
            for (int i = 0; i < templates; ++i) {
                auto* v = dynamic_cast<CDidudVector*>(vec->vectors.add()->object.get());
                ASSERT_NE(v, nullptr);
                v->SetComic(u"page");
                v->prop.comic.innerWidth = 17.0 + i;
            }
        }
        CImage32 thumb(tw, th);
        thumb.Fill(TBpp32{colour});
        CPMISaveInfo info;
        info.stamp = false;
        info.thumbnail = &thumb;
        ASSERT_TRUE(SavePMPProject(&doc, Path(name), info)) << name;
    }

    FixedTextBackend backend_;
    ScopedTextBackend scopedText_{&backend_};
    ScopedVectorServices services_{&TheVectorObjectServices()};
    CDidudAlign align_;
    CDidudSystem system_;
    std::filesystem::path dir_;
};

}  // namespace vuvo::project_test
