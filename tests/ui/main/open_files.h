// Files of every type the opener reads, written by the program's own writers into a test folder, and
// hostile versions of them (cut short, or noise under the right extension).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/png_codec.h"
#include "fileformats/psd/psd_writer.h"
#include "fileformats/tiff_codec.h"
#include "vector/serialize/vector_layer_io.h"

namespace vuvo::open_test {

// Makes input files for the opener and preview tests by running the program's own savers over
// small images and documents, so a test that opens one checks the writer and the reader together.
// The builders that call a saver return the path of the new file, or an empty string when the
// saver fails, so callers should check for empty before use. Damaged files come from Truncated,
// which passes a good file through Read and Bytes. A name used twice overwrites the earlier file,
// and the folder is left in place for its owner to remove.
class COpenFiles {
public:
    // Missing parent folders are made too, and a folder that exists already is accepted. The body
    // has to use the member, since the parameter has been moved from by then.
    explicit COpenFiles(std::string folder) : folder_(std::move(folder)) { std::filesystem::create_directories(folder_); }

    // Only joins the names, so it also serves for files that do not exist or that a saver puts
    // beside the one asked for, such as the .pmibin of a .pmi.
    std::u16string Path(const std::string& name) const { return utf8_to_unicode(folder_ + "/" + name); }

    // A native document of two 32-bit layers, 40 x 30 at 350 dpi, in either form.
    std::u16string Native(const std::string& name) {
        // The engine is given pointers to these two, so they are declared before it and destroyed
        // after it.
        CDidudAlign align;
        CDidudSystem system;
        CDidudEngine doc(&align, &system);
        doc.Initialize(40, 30, kLayer32);
        doc.SetDpi(350);
        int index = 0;
        // Initialize has already made the first layer, and this adds the second. The opener tests
        // count on two.
        doc.AddLayer32(&index, false);
        CPMISaveInfo info;
        const std::u16string path = Path(name);
        // The extension picks the form: "pair.pmi" gives the two-file form with pair.pmibin beside
        // it, any other name the single file. The comparison is case-sensitive.
        const bool pmi = name.ends_with(".pmi");
        if (!(pmi ? SavePMIProject(&doc, path, info) : SavePMPProject(&doc, path, info))) return {};
        return path;
    }
    std::u16string Png(const std::string& name, bool grey) {
        const std::u16string path = Path(name);
        // The image class decides what the opener makes of the file: the 8-bit one comes back as a
        // grey layer, the 32-bit one, half-transparent red, as a colour layer.
        if (grey) {
            CImage8 image(20, 10);
            image.Fill(Bpp8(100));
            return SavePng8(path, image, nullptr) ? path : std::u16string();
        }
        CImage32 image(20, 10);
        image.Fill(Bpp32(0x80FF0000u));
        return SavePng32(path, image, nullptr) ? path : std::u16string();
    }
    std::u16string Bmp(const std::string& name, int bits) {
        const std::u16string path = Path(name);
        bool ok = false;
        if (bits == 24) {
            CImage32 image(20, 10);
            image.Fill(Bpp32(0xFF336699u));
            ok = SaveBitmap24(image, path, 200, nullptr);
        } else if (bits == 8) {
            CImage8 image(20, 10);
            image.Fill(Bpp8(50));
            ok = SaveBitmap8(image, path, 200, nullptr);
        } else {
            // Every depth other than 24 and 8 ends here, so a call with 32 would also write a
            // 1-bit file.
            CImage1 image(20, 10);
            ok = SaveBitmap1(image, path, 200, nullptr);
        }
        return ok ? path : std::u16string();
    }
    std::u16string Tiff1(const std::string& name) {
        const std::u16string path = Path(name);
        CImage1 image(24, 8);
        return SaveTiff1(image, 150, path, nullptr) ? path : std::u16string();
    }
    std::u16string Jpeg(const std::string& name) {
        const std::u16string path = Path(name);
        CImage32 image(16, 16);
        image.Fill(Bpp32(0xFF808080u));
        return SaveJpeg(image, path, 90) ? path : std::u16string();
    }
    std::u16string Vector(const std::string& name, int w, int h) {
        CDidudAlign align;
        CDidudSystem system;
        CDidudEngine doc(&align, &system);
        doc.Initialize(w, h, kLayerVector);
        const std::u16string path = Path(name);
        // Only the active layer is written, not the document, so the size has to be passed along
        // with it.
        return SaveVectorLayer(w, h, doc.ActiveLayer(), path, false) ? path : std::u16string();
    }
    std::u16string Psd(const std::string& name) {
        CDidudAlign align;
        CDidudSystem system;
        CDidudEngine doc(&align, &system);
        doc.Initialize(32, 16, kLayer32);
        const std::u16string path = Path(name);
        // No thumbnail and no encoder are given, so the file has no stored picture for a preview
        // to show.
        return SavePSD(path, &doc, CSavePSDInfo{}, nullptr, nullptr, nullptr) ? path : std::u16string();
    }
    std::u16string Bytes(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned. Zeros inside the string are written too.
        std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
        return Path(name);
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string Read(const std::u16string& path) {
        std::ifstream in(unicode_to_utf8(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The file cut to a fraction of its length.
    std::u16string Truncated(const std::u16string& source, const std::string& name, double keep) {
        const std::string bytes = Read(source);
        // The length is rounded down: 1001 bytes at 0.5 keep 500. The source is read whole before
        // the write, so it may have the same name as the result.
        return Bytes(name, bytes.substr(0, static_cast<size_t>(bytes.size() * keep)));
    }

private:
    std::string folder_;
};

// Bytes that look like nothing in particular.
inline std::string OpenTestNoise(size_t n, uint32_t seed) {
    // The unsigned arithmetic wraps at 32 bits, so a seed gives the same bytes on every run and a
    // failure can be repeated.
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // period. Seed 1 becomes 0x41C67EA6, so its first byte is 0x41.
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

}  // namespace vuvo::open_test
