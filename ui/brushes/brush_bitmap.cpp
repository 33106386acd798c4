/*
 * Makes a brush from an image file: the size is checked from the header, the file is copied into
 * the brush folder, the tips are loaded from that copy and the new-brush dialog gets a record that
 * refers to them. The tips live in the form's BrushMaterial, which LoadBitmapBrush empties and
 * refills. AddBrushBitmap reports through its path argument whether a copy was made, and
 * DropBitmapBrush uses that to delete the copy when no brush came of it.
 */
#include "ui/brushes/brush_bitmap.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "fileformats/image_auto.h"
#include "fileformats/pmp/pmp_document.h"
#include "toolkit/dialogs.h"
#include "ui/brushes/brush_design_form.h"
#include "ui/brushes/brush_form.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"

namespace vuvo {

namespace {

// Lowers ASCII letters only and keeps the dot, so "A.PMP" gives ".pmp".
std::u16string LowerExt(const std::u16string& path) {
    std::u16string ext = GetFileExt(path);
    for (char16_t& c : ext) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return ext;
}

// Reads n bytes, at most four, with the highest first: 01 02 gives 258. Le reads the same bytes
// from the other end and gives 513.
uint32_t Be(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

uint32_t Le(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

bool JpegSize(std::ifstream& in, int* w, int* h) {
    // Skips the two-byte start marker that the caller has already matched.
    in.seekg(2);
    // Marker segments up to the first start-of-frame; the scan is bounded by the file.
    for (int guard = 0; guard < 10000; ++guard) {
        uint8_t m[4];
        if (!in.read(reinterpret_cast<char*>(m), 2) || m[0] != 0xFF) return false;
        if (m[1] == 0xFF) {
            // A marker may be preceded by extra FF bytes. Stepping back one makes the second FF
            // the first byte of the next pair.
            in.seekg(-1, std::ios::cur);
            continue;
        }
        // These markers stand alone; reading a length after them would swallow the next marker.
        if (m[1] == 0xD8 || (m[1] >= 0xD0 && m[1] <= 0xD7) || m[1] == 0x01) continue;
        if (!in.read(reinterpret_cast<char*>(m + 2), 2)) return false;
        const uint32_t length = Be(m + 2, 2);
        // The length counts its own two bytes, so a smaller value is malformed and would make the
        // unsigned length - 2 below wrap around.
        if (length < 2) return false;
        // C4, C8 and CC lie in the start-of-frame range but do not start a frame, so they are
        // skipped like other segments.
        const bool sof = m[1] >= 0xC0 && m[1] <= 0xCF && m[1] != 0xC4 && m[1] != 0xC8 && m[1] != 0xCC;
        if (sof) {
            // One byte of sample precision, then height and width with two bytes each; height
            // comes first.
            uint8_t f[5];
            if (!in.read(reinterpret_cast<char*>(f), 5)) return false;
            *h = static_cast<int>(Be(f + 1, 2));
            *w = static_cast<int>(Be(f + 3, 2));
            return true;
        }
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}

}  // namespace

bool BrushTipSizeFromHeader(const std::u16string& path, int* width, int* height) {
    std::ifstream in(std::filesystem::path(unicode_to_utf8(path)), std::ios::binary);
    uint8_t b[32] = {};
    // The furthest field used is the BMP height, which ends at byte 26. Shorter files are refused
    // whatever their type.
    if (!in.read(reinterpret_cast<char*>(b), 26)) return false;
    if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        *width = static_cast<int>(Be(b + 16, 4));
        *height = static_cast<int>(Be(b + 20, 4));
    } else if (b[0] == 'B' && b[1] == 'M') {
        *width = static_cast<int>(Le(b + 18, 4));
        // A negative BMP height marks rows stored from the top down, so -200 means 200. INT32_MIN
        // has no positive counterpart and becomes INT32_MAX.
        const int32_t h = static_cast<int32_t>(Le(b + 22, 4));
        *height = h == INT32_MIN ? INT32_MAX : (h < 0 ? -h : h);
    } else if (b[0] == '8' && b[1] == 'B' && b[2] == 'P' && b[3] == 'S') {
        *height = static_cast<int>(Be(b + 14, 4));
        *width = static_cast<int>(Be(b + 18, 4));
    } else if (b[0] == 0xFF && b[1] == 0xD8) {
        in.clear();
        if (!JpegSize(in, width, height)) return false;
    } else {
        return false;
    }
    // A PNG side of 2^31 or more turns negative in the cast and is refused here. Zero passes.
    return *width >= 0 && *height >= 0;
}

// Returns the full path of the copy and puts its bare file name in newName; on failure both are
// empty.
std::u16string TFormBrush::ImportBrushMaterial(const std::u16string& source, std::u16string& newName) {
    const uint64_t seconds = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    const std::u16string folder = BitmapBrushFolder();
    MakeFolders(folder);
    newName = BrushScriptCopyName(folder, source, seconds);
    // The parts are joined without a separator, so the folder text has to end with one.
    const std::u16string target = folder + newName;
    std::error_code ec;
    std::filesystem::copy_file(unicode_to_utf8(source), unicode_to_utf8(target),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        // A failed copy may leave part of a file behind.
        NRemoveFile(target);
        newName.clear();
        return {};
    }
    return target;
}

bool TFormBrush::LoadBitmapBrush(const std::u16string& path) {
    const HCURSOR cursor = BeginWaitCursor();
    // Emptied before anything is read, so after a failure no tips of the previous brush remain.
    BrushMaterial.Clear();
    int stored = 0;
    if (LowerExt(path) == u".pmp") {
        CPMIDocumentInfo summary;
        // The size comes from the document's summary, before an engine is built and the whole
        // project is opened.
        if (OpenPMPDocumentInfo(path, &summary) && summary.width <= kBrushTipMaxSide && summary.height <= kBrushTipMaxSide) {
            CDidudSystem* system = MainForm ? &MainForm->system : nullptr;
            auto engine = std::make_unique<CDidudEngine>(&SharedAlign(), system);
            // The engine is only a means to reach the layers and is destroyed at the end of this
            // block.
            CPMIOpenInfo info;
            const CFontList* fonts = MainForm && MainForm->files ? &MainForm->files->Fonts() : nullptr;
            if (OpenPMPProject(engine.get(), path, fonts, &info, nullptr)) {
                for (int i = 0; i < engine->layers.count && stored < CStrokeMaterialMulti::kSlots; ++i) {
                    CDidudLayer* layer = engine->LayerAt(i);
                    CImage32 tip;
                    if (!layer || !layer->GetMultiBrushImage(tip)) continue;
                    // The slot number advances only for layers that yield a tip, so the tips fill
                    // the slots from 0 without gaps, up to kSlots.
                    BrushMaterial.Set(&tip, stored++);
                }
            }
        }
    } else {
        int w = 0, h = 0;
        CImage32 image;
        // The header check keeps an oversized picture from being decoded at all; the decoded size
        // is tested again because the loader reports its own dimensions.
        if (BrushTipSizeFromHeader(path, &w, &h) && w <= kBrushTipMaxSide && h <= kBrushTipMaxSide &&
            LoadImageAuto(&image, path, LowerExt(path)) && image.width <= kBrushTipMaxSide &&
            image.height <= kBrushTipMaxSide) {
            BrushMaterial.Set(&image, 0);
            stored = 1;
        }
    }
    // Both branches come through here, so the wait cursor is put back on failure too.
    EndWaitCursor(cursor);
    return stored > 0;
}

bool TFormBrush::AddBrushBitmap(const std::u16string& path, std::u16string& copyPath) {
    copyPath.clear();
    int w = 0, h = 0;
    bool fits = false;
    if (LowerExt(path) == u".pmp") {
        CPMIDocumentInfo summary;
        // The comma expression copies the sizes only when the summary could be read, and then
        // yields true.
        fits = OpenPMPDocumentInfo(path, &summary) && (w = summary.width, h = summary.height, true);
    } else {
        fits = BrushTipSizeFromHeader(path, &w, &h);
    }
    // An image that is too large gets its own message, so this test comes before the general one.
    // Both come before the copy, so a refused file leaves nothing in the folder.
    if (fits && (w > kBrushTipMaxSide || h > kBrushTipMaxSide)) {
        ShowDialog(Handle(), BrushStr(24), kDialogWarning, kDialogOk);
        return false;
    }
    if (!fits) {
        ShowDialog(Handle(), BrushStr(20) + u"\n\n" + GetFileName(path), kDialogWarning, kDialogOk);
        return false;
    }
    std::u16string newName;
    // From here on copyPath is set even if a later step returns false; that tells the caller there
    // is a file to remove.
    copyPath = ImportBrushMaterial(path, newName);
    if (copyPath.empty()) {
        ShowDialog(Handle(), OwnStr(kOwnBrushCopyFailed) + u"\n\n" + path, kDialogWarning, kDialogOk);
        return false;
    }
    // An image that gives no tip would draw with the previous brush's tip: refused.
    if (!LoadBitmapBrush(copyPath)) {
        ShowDialog(Handle(), BrushStr(20) + u"\n\n" + GetFileName(path), kDialogWarning, kDialogOk);
        return false;
    }
    CBrushInfo record;
    record.SetBitmap();
    record.name = ChangeFileExt(GetFileName(path), u"");
    record.bitmapFile = newName;
    // The record only points at the form's tips, so they have to be loaded before the dialog
    // opens.
    record.tips = &BrushMaterial;
    return NewBrushDialog(record);
}

bool TFormBrush::DropBitmapBrush(const std::u16string& path) {
    std::u16string copyPath;
    if (AddBrushBitmap(path, copyPath)) return true;
    // An empty path means nothing was copied. The file removed is the copy, not the one the user
    // picked.
    if (!copyPath.empty()) NRemoveFile(copyPath);
    return false;
}

bool TFormBrush::AddBrushBitmap() {
    TOpenDialog dialog(this);
    dialog.SetFilter(BrushStr(16));
    if (!dialog.Execute()) return false;
    // Going through DropBitmapBrush gives a file picked in the dialog the same clean-up as any
    // other.
    return DropBitmapBrush(dialog.FileName());
}

}  // namespace vuvo
