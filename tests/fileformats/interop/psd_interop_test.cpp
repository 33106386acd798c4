// PSD interop: ImageMagick and GIMP (headless, through a Script-Fu batch script) read what we write, and we
// read what they write. These tests fail, not skip, when a peer program is missing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "core/text/text_encoding.h"
#include "fileformats/image_auto.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/psd/psd_writer.h"
#include "tests/fileformats/test_files.h"
#include "tests/support/small_doc.h"

namespace vuvo::test {
namespace {

using fixture::CSmallDoc;

class PsdInterop : public FormatTest {
protected:
    bool Save(CDidudEngine& doc, const std::string& name, bool compress) {
        CSavePSDInfo info;
        // Compression is the only setting changed from the defaults, so two saves of one document
        // differ in nothing else.
        info.compress = compress;
        return SavePSD(Wide(name), &doc, info, nullptr, nullptr, nullptr);
    }
};

// Layers in the second tile column so that their page offsets are not all zero.
void MagickDoc(CSmallDoc& s) {
    s.ColourRect(MakeBpp32(255, 250, 250, 240), 0, 0, 300, 120)->name = u"paper";
    // The rectangle covers x from 140 to 199, which lies wholly inside the tile column from 128 to
    // 255.
    CDidudLayer* a = s.ColourRect(MakeBpp32(255, 220, 20, 20), 140, 10, 60, 40);
    a->name = u"赤いレイヤー";
    // Alpha 160 over the opaque paper makes the merged image depend on blending and not just on
    // copying the top layer.
    CDidudLayer* b = s.ColourRect(MakeBpp32(160, 20, 20, 220), 10, 60, 100, 40);
    b->name = u"blue";
}

TEST_F(PsdInterop, MagickReadsOurLayersAndMergedImage) {
    for (bool compress : {true, false}) {
        CSmallDoc s(300, 120);
        MagickDoc(s);
        ASSERT_TRUE(Save(s.doc, "ours.psd", compress));
        // This ImageMagick takes labels from the Pascal (Shift_JIS) names, not from "luni".
        const std::string listing = MagickIdentify(Native("ours.psd"), "%l|%X|%Y|%w|%h;");
        // The first entry is the merged image, which has no label. The layers follow from bottom
        // to top, and their rectangles are whole tiles cut off at the canvas edge, not the painted
        // areas: the red one drawn at 140, 10 with size 60 x 40 is listed at +128+0 with size 128
        // x 120.
        EXPECT_EQ(listing, "|+0|+0|300|120;paper|+0|+0|300|120;" + unicode_to_sjis(u"赤いレイヤー") +
                               "|+128|+0|128|120;blue|+0|+0|128|120;")
            << compress;
        // Frame 0 is the merged image: the same bytes as ours.
        const std::string out = Capture("convert '" + Native("ours.psd") + "[0]' -depth 8 rgba:- 2>/dev/null");
        CImage32 merged;
        // Comes before the load because LoadImageAuto reaches PSD files through an installed
        // reader.
        InstallPsdMergedImageLoader();
        ASSERT_TRUE(LoadImageAuto(&merged, Wide("ours.psd"), u".psd"));
        // Error output of convert is thrown away above, so a failed run shows up here as a wrong
        // length. The check also guards the indexing below.
        ASSERT_EQ(out.size(), static_cast<size_t>(300 * 120 * 4));
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 300; ++x) {
                const TBpp32 c = merged.PixelGet(x, y);
                // Rows follow each other without padding, four bytes to a pixel: x = 5, y = 2
                // starts at (600 + 5) * 4 = 2420.
                const size_t at = (static_cast<size_t>(y) * 300 + x) * 4;
                // The cast is needed because char may be signed, in which case a byte of 250 would
                // compare as -6.
                ASSERT_EQ(static_cast<uint8_t>(out[at]), c.R()) << x << "," << y;
                ASSERT_EQ(static_cast<uint8_t>(out[at + 1]), c.G());
                ASSERT_EQ(static_cast<uint8_t>(out[at + 2]), c.B());
            }
    }
}

TEST_F(PsdInterop, WeReadMagickLayers) {
    for (const char* compression : {"RLE", "None"}) {
        // The first 40 x 20 image becomes the merged picture, and the two in parentheses become
        // layers placed by -repage. The parentheses carry a backslash so that the shell passes
        // them on, and that backslash is doubled for C++.
        const std::string command = "convert -size 40x20 xc:'rgb(250,240,230)'" " \\( -size 10x8 xc:'rgb(255,0,0)' -set label red "
                                    "-repage +5+3 \\) \\( -size 6x4 xc:'rgb(0,0,255)' -set label '青レイヤー' "
                                    "-repage +20+10 \\) -compress " +
                                    std::string(compression) + " '" + Native("im.psd") + "'";
        ASSERT_EQ(RunCommand(command), 0) << "ImageMagick (convert) is needed for this test";
        // The document starts at 1 x 1 with no layers of interest, so the size and content checked
        // below must come from the file.
        CSmallDoc back(1, 1);
        // A 16-bit RGB file whose Pascal names are UTF-8 (no "luni").
        ASSERT_TRUE(OpenPSD(Wide("im.psd"), &back.doc, false, false, nullptr)) << compression;
        // The leading background image must not be counted as a layer.
        ASSERT_EQ(back.doc.layers.count, 2);
        EXPECT_EQ(back.doc.LayerAt(0)->name, u"red");
        EXPECT_EQ(back.doc.LayerAt(1)->name, u"青レイヤー");
        const CImage32 c = back.Compose();
        // The red layer is 10 x 8 at +5+3, so it covers x 5 to 14 and y 3 to 10. The first two
        // checks are its opposite corners, and x = 15 is the first column outside, where nothing
        // is drawn and the pixel is 0.
        EXPECT_EQ(c.PixelGet(5, 3).c, 0xFFFF0000u);
        EXPECT_EQ(c.PixelGet(14, 10).c, 0xFFFF0000u);
        EXPECT_EQ(c.PixelGet(15, 3).c, 0u);
        // The blue layer is 6 x 4 at +20+10 and ends at x = 25, y = 13, so x = 26 is empty again.
        EXPECT_EQ(c.PixelGet(20, 10).c, 0xFF0000FFu);
        EXPECT_EQ(c.PixelGet(25, 13).c, 0xFF0000FFu);
        EXPECT_EQ(c.PixelGet(26, 13).c, 0u);
    }
}

// ---- GIMP ------------------------------------------------------------------------------------------------

// Runs a Script-Fu batch in gimp-console (read from a file on standard input, so that the script's quotes
// need no shell escaping); its exit status.
int RunGimp(const std::string& script, const std::string& folder) {
    // The name is joined on directly, so folder has to end with a separator.
    const std::string file = folder + "batch.scm";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely on disk before GIMP starts. The added quit command ends the batch session with
    // status 0.
    std::ofstream(file) << script << "\n(gimp-quit 0)\n";
    // The options -i, -d and -f leave out the interface, the data files and the fonts, and "-b -"
    // takes the commands from standard input.
    return RunCommand("gimp-console-2.10 -i -d -f -b - < '" + file + "'");
}

// The Script-Fu that writes one line per layer, depth first, top first:
// depth|name|opacity|visible|mode|group.
std::string DumpScript(const std::string& in, const std::string& out) {
    // The raw string is interrupted to insert the two paths into Scheme string literals as they
    // are, so they must hold no double quote or backslash. GIMP gives opacity in percent, and 2.55
    // scales it to 255: 80 becomes 204. Current and legacy variants of a mode get the same name,
    // and a mode without an entry, such as normal, prints "other". A group writes its own line
    // first and then calls dump on its children with depth + 1.
    return R"SCM(
(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE ")SCM" + in + R"SCM(" "in.psd")))
       (port (open-output-file ")SCM" + out + R"SCM(")))
  (define (mode-name m)
    (cond ((or (= m LAYER-MODE-MULTIPLY) (= m LAYER-MODE-MULTIPLY-LEGACY)) "multiply")
          ((or (= m LAYER-MODE-SCREEN) (= m LAYER-MODE-SCREEN-LEGACY)) "screen")
          ((or (= m LAYER-MODE-OVERLAY) (= m LAYER-MODE-OVERLAY-LEGACY)) "overlay")
          ((or (= m LAYER-MODE-DIFFERENCE) (= m LAYER-MODE-DIFFERENCE-LEGACY)) "difference")
          ((or (= m LAYER-MODE-LIGHTEN-ONLY) (= m LAYER-MODE-LIGHTEN-ONLY-LEGACY)) "lighten")
          ((or (= m LAYER-MODE-DARKEN-ONLY) (= m LAYER-MODE-DARKEN-ONLY-LEGACY)) "darken")
          ((= m LAYER-MODE-PASS-THROUGH) "pass")
          (else "other")))
  (define (dump items depth)
    (for-each
      (lambda (item)
        (let ((group (= 1 (car (gimp-item-is-group item)))))
          (display depth port) (display "|" port)
          (display (car (gimp-item-get-name item)) port) (display "|" port)
          (display (inexact->exact (round (* 2.55 (car (gimp-layer-get-opacity item))))) port) (display "|" port)
          (display (car (gimp-item-get-visible item)) port) (display "|" port)
          (display (mode-name (car (gimp-layer-get-mode item))) port) (display "|" port)
          (display (if group 1 0) port) (newline port)
          (if group (dump (vector->list (cadr (gimp-item-get-children item))) (+ depth 1)))))
      items))
  (dump (vector->list (cadr (gimp-image-get-layers image))) 0)
  (close-output-port port))
)SCM";
}

// A file that cannot be opened gives an empty string, so a script that wrote nothing fails in the
// comparison.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(PsdInterop, GimpReadsOurTree) {
    CSmallDoc s(64, 48);
    s.Colour(MakeBpp32(255, 200, 200, 200))->name = u"下地";
    const struct {
        int32_t mode;
        const char* name;
    } modes[] = {{kModeMultiply, "multiply"}, {kModeScreen, "screen"},     {kModeOverlay, "overlay"},
                 {kModeDifference, "difference"}, {kModeLighten, "lighten"}, {kModeDarken, "darken"}};
    for (const auto& m : modes) {
        CDidudLayer* l = s.ColourRect(MakeBpp32(255, 90, 140, 30), 0, 0, 30, 30, 8);
        l->mode = m.mode;
        // Widens the name one char at a time, which is right only for ASCII names like those in
        // the table.
        l->name = std::u16string(m.name, m.name + std::strlen(m.name));
        // 204 is exactly 80 percent of 255, so it passes through GIMP's percent scale and returns
        // unchanged.
        l->alpha = 204;
    }
    // Index 0 is the base and 1 to 6 are the mode layers in table order, so this hides "darken",
    // the one row expected with 0 in the visible column.
    s.doc.LayerAt(6)->visible = false;
    s.Folder()->name = u"フォルダ";
    ASSERT_TRUE(Save(s.doc, "ours.psd", true));
    ASSERT_EQ(RunGimp(DumpScript(Native("ours.psd"), Native("tree.txt")), root_), 0) << "GIMP (gimp-console-2.10) is needed";
    // The dump runs from top to bottom, so the mode layers appear in the reverse of the order they
    // were added. They sit at depth 1 inside the folder, while the base stays outside it at depth
    // 0.
    EXPECT_EQ(ReadText(Native("tree.txt")),
              "0|フォルダ|255|1|pass|1\n"
              "1|darken|204|0|darken|0\n"
              "1|lighten|204|1|lighten|0\n"
              "1|difference|204|1|difference|0\n"
              "1|overlay|204|1|overlay|0\n"
              "1|screen|204|1|screen|0\n"
              "1|multiply|204|1|multiply|0\n"
              "0|下地|255|1|other|0\n");
}

TEST_F(PsdInterop, WeReadGimpFiles) {
    // The value goes into the script as the compression argument of file-psd-save, so both ways of
    // storing the pixels are read.
    for (int compression : {0, 1}) {
        const std::string path = Native("gimp.psd");
        // Each layer is inserted at position 0, the top of its parent, which gives base, then the
        // group holding the inner layer, then hidden. The foreground colour is changed between the
        // two fills, so base becomes (200, 100, 50) and the inner layer (0, 0, 255).
        const std::string script = R"SCM(
(let* ((image (car (gimp-image-new 40 30 RGB)))
       (base (car (gimp-layer-new image 40 30 RGBA-IMAGE "base" 100 LAYER-MODE-NORMAL-LEGACY)))
       (group (car (gimp-layer-group-new image)))
       (inner (car (gimp-layer-new image 40 30 RGBA-IMAGE "レイヤー1" 50 LAYER-MODE-MULTIPLY-LEGACY)))
       (hidden (car (gimp-layer-new image 40 30 RGBA-IMAGE "hidden" 100 LAYER-MODE-SCREEN-LEGACY))))
  (gimp-image-insert-layer image base 0 0)
  (gimp-context-set-foreground '(200 100 50))
  (gimp-drawable-fill base FILL-FOREGROUND)
  (gimp-image-insert-layer image group 0 0)
  (gimp-item-set-name group "group")
  (gimp-image-insert-layer image inner group 0)
  (gimp-context-set-foreground '(0 0 255))
  (gimp-drawable-fill inner FILL-FOREGROUND)
  (gimp-image-insert-layer image hidden 0 0)
  (gimp-item-set-visible hidden FALSE)
  (file-psd-save RUN-NONINTERACTIVE image (car (gimp-image-get-active-drawable image)) ")SCM" +
                                   path + "\" \"" + path + "\" " + std::to_string(compression) + R"SCM( 0))
)SCM";
        ASSERT_EQ(RunGimp(script, root_), 0) << "GIMP (gimp-console-2.10) is needed";
        CSmallDoc back(1, 1);
        ASSERT_TRUE(OpenPSD(Wide("gimp.psd"), &back.doc, false, false, nullptr)) << compression;
        // The group counts as a layer of its own. The list runs from bottom to top with a folder
        // after its children, so the inner layer is at 1 and its group at 2.
        ASSERT_EQ(back.doc.layers.count, 4);
        const CDidudEngine& d = back.doc;
        EXPECT_EQ(d.LayerAt(0)->name, u"base");
        EXPECT_EQ(d.LayerAt(1)->name, u"レイヤー1");
        EXPECT_EQ(d.LayerAt(1)->mode, kModeMultiply);
        // 50 percent of 255 is 127.5, which may be rounded either way on the way through the file.
        EXPECT_NEAR(d.LayerAt(1)->alpha, 128, 1);
        // The link to the folder is its id, not its index in the list.
        EXPECT_EQ(d.LayerAt(1)->parentId, d.LayerAt(2)->id);
        EXPECT_TRUE(d.LayerAt(2)->TypeFolder());
        EXPECT_EQ(d.LayerAt(2)->name, u"group");
        EXPECT_EQ(d.LayerAt(3)->name, u"hidden");
        EXPECT_EQ(d.LayerAt(3)->mode, kModeScreen);
        EXPECT_FALSE(d.LayerAt(3)->visible);
        // The value is packed as ARGB, and C8, 64 and 32 are 200, 100 and 50. These checks read
        // the layer's own pixels, so the inner layer is plain blue in spite of its half opacity
        // and multiply mode.
        EXPECT_EQ(d.LayerAt(0)->image32.PixelGet(3, 3).c, 0xFFC86432u);
        EXPECT_EQ(d.LayerAt(1)->image32.PixelGet(3, 3).c, 0xFF0000FFu);
    }
}

}  // namespace
}  // namespace vuvo::test
