// The save road's decisions that need no window: which route and writer an extension takes for a document,
// the save dialog's filter and preselected entry, the names of backup copies, thumbnails, text files and
// serial frames, the bytes of the text file, and the state of a file on disk that tells whether it changed
// since this window read or wrote it. The window's save road (save_project.h) applies them; the tests drive
// them through tables.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vuvo {

class CDidudEngine;

// The three ways a document leaves for a file, plus the native one.
enum class TSaveRoute {
    SingleLayer,  // one raster layer on a transparent background, at the layer's own depth
    Native,       // ".pmp", ".pmi"
    Psd,
    Flattened,  // composited into one image
};

// What decides the route.
struct TSaveFacts {
    int layerCount = 1;
    int32_t layerType = 2;  // of the only (or active) layer: 0 1-bit, 1 8-bit, 2 32-bit, 4 vector ...
    bool transparentPaper = true;
};
// ext is lower-cased with its dot.
TSaveRoute SaveRouteFor(const TSaveFacts& facts, const std::u16string& ext);

// The image writers the save road chooses among.
enum class TSaveWriter {
    None,
    Bitmap24, Bitmap8, Bitmap1,
    Tiff24, Tiff8, Tiff1,
    Png32, Png24, Png8, Png1,
    Jpeg,
};
// The writer of the single-layer route for an extension and layer type; None where the route does not go.
TSaveWriter SingleLayerWriter(const std::u16string& ext, int32_t layerType);
// The writer of the flattened route; None for an extension no writer handles.
TSaveWriter FlattenedWriter(const std::u16string& ext, bool transparencyChosen);

// The save dialog: its seven entries, and the entry a document's path preselects (1 for "Untitled").
std::u16string SaveDialogFilter();
int SaveDialogFilterIndex(const std::u16string& path);

// "20260303-0905-07" for 9:05:07 on 3 March 2026.
std::u16string DayTimeStamp(const std::tm& local);

// Side files of a native save under path.
std::u16string BackupFileName(const std::u16string& path, const std::u16string& backupFolderName,
                              const std::u16string& stamp, const std::u16string& ext);
std::u16string ThumbFileName(const std::u16string& path, bool ownFolder, const std::u16string& thumbFolderName);
std::u16string TextFileName(const std::u16string& path);
// The thumbnail's box side: the setting, but not more than the canvas's longer side (at least 1).
int ThumbBoxSide(int setting, int canvasWidth, int canvasHeight);

// The lines of the text objects, layer by layer from the bottom, each object's lines in order; an empty
// list for an object without lines.
std::vector<std::vector<std::u16string>> DocumentTextObjects(const CDidudEngine& engine);
// The text file: FF FE, then UTF-16LE: every non-empty line and a line feed, one more line feed after each
// object. Empty (no file) when no non-empty line was found.
std::vector<uint8_t> TextFileBytes(const std::vector<std::vector<std::u16string>>& objects);

// The serial export's file of frame n: folder + "000.png" .. "999.png", then "1000.png" on.
std::u16string SerialFileName(const std::u16string& folder, int n);

// A file as the window last read or wrote it: size, modification time and identity. Unknown (never noted, or the
// file was missing) compares equal to nothing, so it never raises the question.
struct TDiskStamp {
    bool known = false;
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    // A save elsewhere that renames its file over this one gives a new file here, whatever its time.
    uint64_t device = 0;
    uint64_t inode = 0;
    friend bool operator==(const TDiskStamp&, const TDiskStamp&) = default;
};
TDiskStamp DiskStampOf(const std::u16string& path);
// Whether a save over path should ask first: the window noted the file, and what lies there now is not
// what it noted (changed or replaced; a file deleted since is no question).
bool DiskChangedSince(const TDiskStamp& noted, const std::u16string& notedPath, const std::u16string& path);

}  // namespace vuvo
