// Hostile files, reader by reader: each must be refused with a reason, within 2 s of CPU, and (outside the
// sanitizer tree) in a child process limited to 2 GiB of address space, so a reader that believes a
// declared size and allocates for it fails the test instead of passing on a large machine.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "core/text/text_encoding.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/image_auto.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/png_codec.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/psd/psd_writer.h"
#include "fileformats/tiff_codec.h"
#include "fileformats/xml/brush_file.h"
#include "fileformats/xml/brush_size_file.h"
#include "fileformats/xml/canvas_styles.h"
#include "fileformats/xml/palette_file.h"
#include "fileformats/xml/xml_file.h"
#include "pmp_fixture.h"

// POSIX leaves this declaration to the program. The parent copies the variables from it to build
// the child's environment.
extern char** environ;

namespace vuvo::pmptest {
namespace {

using Bytes = std::vector<uint8_t>;

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro, while Clang answers through __has_feature.
// The second test is nested because a preprocessor without __has_feature could not parse it on the
// same line.
constexpr bool kHostileUnderAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHostileUnderAsan = true;
#else
constexpr bool kHostileUnderAsan = false;
#endif
#else
constexpr bool kHostileUnderAsan = false;
#endif

// Only the presence of this variable is tested, never its value. It tells the child not to start
// another child.
constexpr char kHostileChildVariable[] = "PIMOLA_HOSTILE_CHILD";
// The 2 is widened to rlim_t before the shift, since 2 << 30 does not fit a 32-bit int.
constexpr rlim_t kHostileAddressLimit = rlim_t{2} << 30;

// CPU time of the whole process, all threads included. Time spent waiting for the disk or for
// other processes does not count, so a busy machine does not fail the budget.
double HostileCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Like the other put and get helpers, this does no bounds check: the caller must have sized the
// buffer. 32760 is stored as 00 00 7F F8.
void HostilePutBE32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void HostilePutLE16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void HostilePutLE32(Bytes& b, size_t at, uint32_t v) {
    HostilePutLE16(b, at, v);
    HostilePutLE16(b, at + 2, v >> 16);
}
uint32_t HostileGetLE16(const Bytes& b, size_t at) { return b[at] | uint32_t{b[at + 1]} << 8; }
uint32_t HostileGetLE32(const Bytes& b, size_t at) { return HostileGetLE16(b, at) | HostileGetLE16(b, at + 2) << 16; }

// One PNG chunk with its checksum; `length` overrides the stored length.
Bytes HostilePngChunk(const char* type, const Bytes& data, int64_t length = -1) {
    Bytes out(8);
    // Only the stored number changes; the chunk still carries data.size() bytes. A reader that
    // believes the number looks for bytes that are not there.
    HostilePutBE32(out, 0, length >= 0 ? static_cast<uint32_t>(length) : static_cast<uint32_t>(data.size()));
    std::memcpy(out.data() + 4, type, 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + 4, 4);
    crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    out.resize(out.size() + 4);
    HostilePutBE32(out, out.size() - 4, static_cast<uint32_t>(crc));
    return out;
}
Bytes HostilePngHeader(uint32_t w, uint32_t h, uint8_t depth, uint8_t colour, uint8_t interlace) {
    // Compression and filter method, bytes 10 and 11, stay zero, the values PNG defines. With the
    // signature the result is 33 bytes long.
    Bytes ihdr(13, 0);
    HostilePutBE32(ihdr, 0, w);
    HostilePutBE32(ihdr, 4, h);
    ihdr[8] = depth;
    ihdr[9] = colour;
    ihdr[12] = interlace;
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const Bytes c = HostilePngChunk("IHDR", ihdr);
    out.insert(out.end(), c.begin(), c.end());
    return out;
}
void HostileAppend(Bytes& a, const Bytes& b) { a.insert(a.end(), b.begin(), b.end()); }
Bytes HostileDeflated(const Bytes& raw) {
    // compress2 takes the buffer's capacity in this variable and replaces it with the length it
    // wrote, so the buffer starts at the worst case and is cut down afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// Sets a SHORT or LONG tag of the first directory of a little-endian TIFF.
void HostilePatchTiffTag(Bytes& b, uint16_t tag, uint32_t value) {
    const uint32_t ifd = HostileGetLE32(b, 4);
    const uint32_t n = HostileGetLE16(b, ifd);
    for (uint32_t i = 0; i < n; ++i) {
        // A directory is a two-byte count followed by 12-byte entries: tag, type, count, then the
        // value at offset 8. Patching in place works for tags whose single value sits in the entry
        // itself.
        const size_t e = ifd + 2 + 12 * size_t{i};
        if (HostileGetLE16(b, e) != tag) continue;
        // Type 3 is SHORT, whose value fills just the first two of the four value bytes. 32760
        // fits either width.
        if (HostileGetLE16(b, e + 2) == 3)
            HostilePutLE16(b, e + 8, value);
        else
            HostilePutLE32(b, e + 8, value);
        return;
    }
    // Fails the test if the writer did not store the tag, since the case would otherwise run on a
    // file that was not changed as intended.
    ADD_FAILURE() << "no tag " << tag;
}

struct THostileFile {
    std::string what;
    Bytes bytes;
    // Part of the reason, where the refusal must come before any picture memory is taken.
    const char* reason = "";
};
// Cases that carry this text must be refused for the claimed size itself, not for some later error
// met while decoding.
constexpr char kHostileBudget[] = "larger than the file's data can hold";

// The file cut at every sixteenth of its length.
void HostileAddTruncations(std::vector<THostileFile>& cases, const Bytes& good) {
    // Gives fifteen files; k stops before 16, which would be the undamaged file. A good file of
    // 1000 bytes is cut at 62, 125 and so on up to 937.
    for (size_t k = 1; k < 16; ++k)
        cases.push_back({"cut at " + std::to_string(k) + "/16", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * k / 16))});
}

Bytes HostileNoiseBytes(size_t n, uint32_t seed) {
    Bytes b(n);
    for (uint8_t& v : b) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of this kind of generator repeat after short
        // periods. The same seed gives the same bytes, so a failure can be repeated.
        v = static_cast<uint8_t>(seed >> 24);
    }
    return b;
}

// Noise in one component compresses badly, so the saved files hold real picture data for the cuts
// to fall in. The other two components are ramps that wrap at 256: x = 64 gives 0 again.
CImage32 HostileNoiseImage(int w, int h) {
    CImage32 image(w, h);
    const Bytes noise = HostileNoiseBytes(size_t(w) * size_t(h), 7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = noise[size_t(y) * size_t(w) + size_t(x)];
            image.PixelSetNC(x, y, MakeBpp32(255, v, static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4)));
        }
    return image;
}

// A reader: false with a reason for a refused file.
using THostileReader = std::function<bool(const std::u16string& path, std::string* why)>;

// One reader with its damaged files. The cases are written one after another under the same file
// name, whose extension matches the format.
struct THostileFormat {
    const char* name;
    const char* file;
    THostileReader read;
    std::vector<THostileFile> cases;
};

class HostileFilesTest : public PmpTest {
protected:
    Bytes Saved(const char* name) { return ReadBytes(dir_ / name); }
    std::vector<THostileFormat> Formats();
};

// For each format, saves a good file with the program's own writer, reads it back as bytes and
// derives the damaged cases from it. Some cases are built by hand where the writer would not
// produce them. Nothing damaged is read here; the test does that, so its timing covers only the
// readers.
std::vector<THostileFormat> HostileFilesTest::Formats() {
    std::vector<THostileFormat> formats;
    const CImage32 noise = HostileNoiseImage(64, 48);
    auto image = [](const std::u16string& path, const std::u16string& ext, std::string* why) {
        CImage32 out;
        const bool ok = LoadImageAuto(&out, path, ext);
        *why = LoadImageError();
        return ok;
    };

    {  // PNG, decoded into a plain image, so a claimed size is allocated whole.
        THostileFormat f{"PNG", "h.png",
                         [](const std::u16string& path, std::string* why) {
                             CPngDecoder decoder;
                             CImage32 out;
                             const bool ok = decoder.OpenFile(path) && DecodePng32(decoder, out, nullptr);
                             *why = decoder.Error();
                             return ok;
                         },
                         {}};
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the list.
        EXPECT_TRUE(SavePng32(Path("g.png"), noise, nullptr));
        const Bytes good = Saved("g.png");
        HostileAddTruncations(f.cases, good);
        Bytes text = HostilePngHeader(1, 1, 8, 0, 0);
        // The chunk claims the largest length PNG allows and carries nine bytes.
        HostileAppend(text, HostilePngChunk("tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'}, 0x7FFFFFFF));
        f.cases.push_back({"text chunk declaring 2 GiB", text});
        // At 8-bit RGBA the picture would take 32760 x 32760 x 4 bytes, close to 4 GiB and so
        // beyond the child's address limit. The trailing 1 asks for interlacing.
        Bytes interlaced = HostilePngHeader(32760, 32760, 8, 6, 1);
        HostileAppend(interlaced, HostilePngChunk("IDAT", HostileDeflated(Bytes(64, 0))));
        HostileAppend(interlaced, HostilePngChunk("IEND", {}));
        f.cases.push_back({"interlaced 32760 x 32760 in " + std::to_string(interlaced.size()) + " bytes", interlaced, kHostileBudget});
        // One row needs 1 + 32760 x 4 = 131041 bytes, so the 4096 bytes supplied do not fill even
        // the first.
        Bytes flat = HostilePngHeader(32760, 32760, 8, 6, 0);
        HostileAppend(flat, HostilePngChunk("IDAT", HostileDeflated(Bytes(4096, 0))));
        HostileAppend(flat, HostilePngChunk("IEND", {}));
        f.cases.push_back({"32760 x 32760 from 4 KiB of rows", flat, kHostileBudget});
        Bytes wide = good;
        // Skips the 8-byte signature and the chunk's length and type to reach the 13 header bytes.
        // The chunk is then rebuilt around the new size with a fresh checksum, so a checksum error
        // cannot be what refuses the file.
        Bytes ihdr(good.begin() + 16, good.begin() + 29);
        HostilePutBE32(ihdr, 0, 32760);
        HostilePutBE32(ihdr, 4, 32760);
        const Bytes chunk = HostilePngChunk("IHDR", ihdr);
        std::copy(chunk.begin(), chunk.end(), wide.begin() + 8);
        f.cases.push_back({"declared 32760 x 32760 past the data", wide});
        formats.push_back(std::move(f));
    }
    {  // JPEG
        // The helper is captured by value because the reader is returned to the caller and
        // outlives this function's locals.
        THostileFormat f{"JPEG", "h.jpg",
                         [image](const std::u16string& path, std::string* why) { return image(path, u".jpg", why); },
                         {}};
        EXPECT_TRUE(SaveJpeg(HostileNoiseImage(256, 256), Path("g.jpg"), 90));
        const Bytes good = Saved("g.jpg");
        HostileAddTruncations(f.cases, good);
        Bytes huge = good;
        // Looks for the baseline frame marker FF C0, after which height sits at offset 5 and width
        // at offset 7, high byte first. 7F F8 is 32760. Without such a marker the file would stay
        // good and the case would fail as accepted.
        for (size_t i = 2; i + 9 < huge.size(); ++i)
            if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
                huge[i + 5] = huge[i + 7] = 0x7F;
                huge[i + 6] = huge[i + 8] = 0xF8;
                break;
            }
        f.cases.push_back({"frame of 32760 x 32760 in " + std::to_string(huge.size()) + " bytes", huge, kHostileBudget});
        formats.push_back(std::move(f));
    }
    {  // BMP, through the general decoder and the simple one.
        THostileFormat f{"BMP", "h.bmp",
                         [image](const std::u16string& path, std::string* why) {
                             CImage32 out;
                             // The simple reader must refuse too, with its own reason.
                             if (OpenBitmap24(out, path, nullptr, nullptr)) return true;
                             // Returning true reports the file as accepted, which fails the test.
                             // It is used here so that a refusal by the simple reader without a
                             // reason counts as a failure too.
                             if (BitmapError().empty()) return true;
                             return image(path, u".bmp", why);
                         },
                         {}};
        EXPECT_TRUE(SaveBitmap24(noise, Path("g.bmp"), 350, nullptr));
        const Bytes good = Saved("g.bmp");
        HostileAddTruncations(f.cases, good);
        Bytes big = good;
        // Width is at offset 18 and height at 22 in the header; the pixel data stays that of the
        // 64 x 48 picture.
        HostilePutLE32(big, 18, 32760);
        HostilePutLE32(big, 22, 32760);
        f.cases.push_back({"declared 32760 x 32760 past the data", big});
        // An 8-bit RLE file of 32760 x 32760 in about 1 KiB: runs, then no end mark.
        Bytes rle(54 + 1024, 0);
        rle[0] = 'B';
        rle[1] = 'M';
        HostilePutLE32(rle, 2, static_cast<uint32_t>(rle.size() + 1024));
        // The pixel data begins after the 54 header bytes and a palette of 256 four-byte entries,
        // at offset 1078.
        HostilePutLE32(rle, 10, 54 + 1024);
        HostilePutLE32(rle, 14, 40);
        HostilePutLE32(rle, 18, 32760);
        HostilePutLE32(rle, 22, 32760);
        HostilePutLE16(rle, 26, 1);
        HostilePutLE16(rle, 28, 8);
        HostilePutLE32(rle, 30, 1);
        // Each pair is a run of 255 pixels, so 512 pairs describe 130560 pixels, just under four
        // rows of 32760.
        for (int i = 0; i < 512; ++i) {
            rle.push_back(255);
            rle.push_back(static_cast<uint8_t>(i));
        }
        f.cases.push_back({"RLE8 of 32760 x 32760 in 1 KiB", rle, kHostileBudget});
        formats.push_back(std::move(f));
    }
    {  // TIFF, into plain images.
        THostileFormat f{"TIFF", "h.tif",
                         [](const std::u16string& path, std::string* why) {
                             CImage32 c32;
                             CImage8 c8;
                             CImage1 c1;
                             int dpi = 0, depth = 0;
                             const bool ok = OpenTiff(&c32, &c8, &c1, &dpi, &depth, path, nullptr);
                             *why = TiffError();
                             return ok;
                         },
                         {}};
        EXPECT_TRUE(SaveTiff24(noise, 350, Path("g.tif"), nullptr));
        const Bytes good = Saved("g.tif");
        HostileAddTruncations(f.cases, good);
        Bytes big = good;
        // Tags 256 and 257 are width and height. The strips still describe the small picture.
        HostilePatchTiffTag(big, 256, 32760);
        HostilePatchTiffTag(big, 257, 32760);
        f.cases.push_back({"declared 32760 x 32760 past the data", big});
        Bytes lzw = big;
        // Only the compression tag changes, to LZW; the strip bytes remain what the writer stored.
        // The copy starts from the file with the enlarged size, so both changes apply.
        HostilePatchTiffTag(lzw, 259, 5);
        f.cases.push_back({"LZW 32760 x 32760 from a few KiB", lzw, kHostileBudget});
        Bytes deflate = big;
        HostilePatchTiffTag(deflate, 259, 8);
        // Tag 278 is the number of rows per strip. Set to the full height, it makes a single strip
        // claim the whole picture.
        HostilePatchTiffTag(deflate, 278, 32760);
        f.cases.push_back({"Deflate 32760 x 32760 in one strip", deflate, kHostileBudget});
        formats.push_back(std::move(f));
    }
    {  // PSD
        auto doc = NewDoc();
        doc->Initialize(64, 48);
        FillRect(Add(*doc, kLayer32)->image32, Bpp32(0xFF00FF00), 1, 1, 40, 20);
        Add(*doc, kLayer8);
        CSavePSDInfo info;
        info.compress = true;
        EXPECT_TRUE(SavePSD(Path("g.psd"), doc.get(), info, nullptr, nullptr, nullptr));
        THostileFormat f{"PSD", "h.psd",
                         [this](const std::u16string& path, std::string* why) {
                             auto target = NewDoc();
                             if (OpenPSD(path, target.get(), false, false, nullptr)) return true;
                             // As for BMP, a refusal without a reason is reported as an acceptance
                             // so that the test fails.
                             if (PsdLastError().empty()) return true;
                             // The merged image through the automatic loader too.
                             CImage32 merged;
                             const bool ok = LoadImageAuto(&merged, path, u".psd");
                             *why = LoadImageError();
                             return ok;
                         },
                         {}};
        const Bytes good = Saved("g.psd");
        HostileAddTruncations(f.cases, good);
        Bytes big = good;
        // Height and width are at offsets 14 and 18, high byte first. 30000 is the largest side
        // PSD allows, so the number itself is legal and the refusal has to come from the missing
        // data.
        HostilePutBE32(big, 14, 30000);
        HostilePutBE32(big, 18, 30000);
        f.cases.push_back({"declared 30000 x 30000 past the data", big});
        formats.push_back(std::move(f));
    }
    {  // The native document
        auto doc = NewDoc();
        doc->Initialize(300, 200);
        FillRect(Add(*doc, kLayer32)->image32, Bpp32(0xFF00FF00), 1, 1, 200, 150);
        Add(*doc, kLayer8);
        CPMISaveInfo options;
        EXPECT_TRUE(SavePMPProject(doc.get(), Path("g.pmp"), options));
        THostileFormat f{"PMP", "h.pmp",
                         [this](const std::u16string& path, std::string* why) {
                             auto target = NewDoc();
                             CPMIOpenInfo info;
                             const bool ok = OpenPMPProject(target.get(), path, nullptr, &info, nullptr);
                             *why = info.message;
                             return ok;
                         },
                         {}};
        HostileAddTruncations(f.cases, Saved("g.pmp"));
        formats.push_back(std::move(f));
    }
    {  // The XML lists: cut files, no root, deep nesting.
        // Each list format brings its own open and save functions, plus the root name needed to
        // build a nested file that gets past the root check.
        struct TList {
            const char* name;
            const char* root;
            std::function<bool(const std::u16string&)> open;
            std::function<bool(const std::u16string&)> save;
        };
        const std::vector<TList> lists = {
            {"brush sizes", "BrushSize",
             [](const std::u16string& p) {
                 std::vector<double> v;
                 return OpenBrushSize(p, v);
             },
             [](const std::u16string& p) { return SaveBrushSize(p, {1, 2.5, 300, 2000}); }},
            {"palette", "Palette",
             [](const std::u16string& p) {
                 std::vector<CDidudPalette> v;
                 return OpenPalette(p, v);
             },
             [](const std::u16string& p) {
                 return SavePalette(p, {CDidudPalette{MakeBpp32(255, 1, 2, 3), u"red"}, CDidudPalette{}});
             }},
            {"brushes", "BrushList",
             [](const std::u16string& p) {
                 std::vector<CBrushInfo> b;
                 std::vector<CBrushListGroup> g;
                 return OpenBrush(p, b, g, nullptr);
             },
             [](const std::u16string& p) {
                 std::vector<CBrushInfo> b(3);
                 return SaveBrush(p, b, {}, 0);
             }},
        };
        for (const TList& l : lists) {
            THostileFormat f{l.name, "h.xml",
                             [open = l.open](const std::u16string& path, std::string* why) {
                                 const bool ok = open(path);
                                 *why = XmlListError();
                                 return ok;
                             },
                             {}};
            EXPECT_TRUE(l.save(Path("g.xml")));
            const Bytes good = Saved("g.xml");
            HostileAddTruncations(f.cases, good);
            const std::string other = "<?xml version=\"1.0\"?><Other/>";
            f.cases.push_back({"another root", Bytes(other.begin(), other.end())});
            // The root is the expected one and the elements inside are never closed, so the parser
            // meets the full depth. One that recursed without a limit could run out of stack here.
            std::string deep = std::string("<") + l.root + ">";
            for (int i = 0; i < 100000; ++i) deep += "<a>";
            f.cases.push_back({"100 000 nested elements", Bytes(deep.begin(), deep.end())});
            formats.push_back(std::move(f));
        }
    }
    return formats;
}

// In the child (or in the sanitizer tree, where an address-space limit cannot be used): every case is refused with
// a reason, each within the CPU budget.
TEST_F(HostileFilesTest, EachIsRefusedWithAReasonWithinBounds) {
    const bool child = std::getenv(kHostileChildVariable) != nullptr;
    if (!child && !kHostileUnderAsan) {
        // Run this test again in a child process under the address-space limit.
        const std::string filter = "--gtest_filter=HostileFilesTest.EachIsRefusedWithAReasonWithinBounds";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        // Added to a copy of the environment, so the parent's own variables stay as they were.
        env.push_back(std::string(kHostileChildVariable) + "=1");
        std::vector<char*> envp;
        // Pointers are taken only once the vector is complete, since a later push_back could move
        // the strings. The array has to end in a null pointer.
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::string filterArg = filter;
        char* argv[] = {self.data(), filterArg.data(), nullptr};
        pid_t pid = 0;
        // Starts the same test binary again; the filter limits it to this one test. On Linux the
        // path still names this program when the child resolves it.
        ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child killed by a signal has no exit status, so this is checked first. A stack
        // overflow in a reader would show up here.
        ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the hostile files failed under the address-space limit (output above)";
        // The parent reads no hostile file itself; the child's result stands for the whole test.
        return;
    }
    if (child) {
        const rlimit limit{kHostileAddressLimit, kHostileAddressLimit};
        // Set in the child only, because an ordinary process cannot raise a hard limit again and
        // it would bind the tests that follow. It comes before Formats(), so writing the good
        // files happens under it too.
        ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    } else {
        std::printf("[ note     ] sanitizer tree: no address-space limit (the sanitizer reserves terabytes of shadow)\n");
    }
    // The sanitizers slow decoding down about tenfold.
    const double cpuLimit = kHostileUnderAsan ? 20.0 : 2.0;
    for (const THostileFormat& f : Formats()) {
        int refused = 0;
        double slowest = 0;
        for (const THostileFile& c : f.cases) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.what);
            WriteBytes(dir_ / f.file, c.bytes);
            std::string why;
            // The clock starts after the case file is written, so only the reader is measured.
            const double start = HostileCpuSeconds();
            const bool ok = f.read(Path(f.file), &why);
            const double spent = HostileCpuSeconds() - start;
            slowest = std::max(slowest, spent);
            EXPECT_FALSE(ok);
            EXPECT_FALSE(why.empty()) << "refused without a reason";
            // Cases without a required text pass here with whatever reason they get, as an empty
            // string is found in any string.
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
            EXPECT_LT(spent, cpuLimit) << "CPU seconds";
            if (!ok && !why.empty()) ++refused;
        }
        std::printf("[ hostile  ] %-12s %2d of %2zu refused with a reason, slowest %.3f s of CPU\n", f.name, refused,
                    f.cases.size(), slowest);
    }

    // The bounds leave real files alone: a flat 30000 x 30000 bilevel PNG, as small as deflate can make it,
    // decodes into a tiled image within the same limit.
    {
        CImageTile1 flat;
        ASSERT_TRUE(flat.Resize(30000, 30000));
        // The rows come to about 112.5 MB. Deflate shrinks data by at most about 1032 to 1, so
        // such a file could be near 109 KB; the size check must not refuse a ratio that deflate
        // can reach.
        ASSERT_TRUE(SavePng1(Path("flat.png"), flat, nullptr));
        CPngDecoder decoder;
        CImageTile8 density;
        ASSERT_TRUE(decoder.OpenFile(Path("flat.png"))) << decoder.Error();
        EXPECT_TRUE(DecodePng8(decoder, density, nullptr)) << decoder.Error();
        EXPECT_EQ(density.width, 30000);
    }
    // A real page of 30000 x 30000 with three drawn tiles still opens within the same limit.
    auto page = NewDoc();
    page->Initialize(30000, 30000);
    CDidudLayer* layer = Add(*page, kLayer32);
    // Draws 50 x 50 squares at (1000, 500), (10000, 9500) and (19000, 18500), with colours ending
    // in 30, 31 and 32. Stored whole at four bytes a pixel, the page would need 3.6 GB, more than
    // the limit.
    for (int k = 0; k < 3; ++k) FillRect(layer->image32, Bpp32(0xFF102030u + k), 1000 + 9000 * k, 500 + 9000 * k, 50, 50);
    CPMISaveInfo options;
    ASSERT_TRUE(SavePMPProject(page.get(), Path("page.pmp"), options));
    // Frees the first document before the second is opened, so the two do not count against the
    // address limit together.
    page.reset();
    auto back = NewDoc();
    CPMIOpenInfo info;
    EXPECT_TRUE(OpenPMPProject(back.get(), Path("page.pmp"), nullptr, &info, nullptr)) << info.message;
    EXPECT_EQ(back->width, 30000);
    // ASSERT, because the next line reaches into layer 0.
    ASSERT_EQ(back->layers.count, 1);
    // The point (10010, 9510) lies in the second square, drawn with k = 1, hence the colour ending
    // in 31.
    EXPECT_EQ(back->LayerAt(0)->image32.PixelGet(1010 + 9000, 510 + 9000).c, 0xFF102031u);
}

}  // namespace
}  // namespace vuvo::pmptest
