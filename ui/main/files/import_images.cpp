/*
 * Turns files dropped on a document window into layers, and brush scripts into an offer the user
 * can decline. Dispatch passes the dropped paths one by one to AddLayerFile, which sorts them by
 * extension: scripts to OfferBrushScript, ".pmp" files to the layer window, the rest to AddImage.
 * AddImage decodes through ImportOpenImage, whose bit depth then decides which of three images
 * becomes the layer. An accepted script goes to the installed taker or, without one, to a trial
 * load in a temporary brush engine.
 */
#include "ui/main/files/import_images.h"

#include <new>

#include "brush/didud_brush.h"
#include "brush/script/script_host.h"
#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "core/files/file_name.h"
#include "core/files/file_read.h"
#include "core/files/file_system.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/settings/progress_glue.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/image_auto.h"
#include "fileformats/png_codec.h"
#include "fileformats/tiff_codec.h"
#include "operations/clipboard/clipboard_ops.h"
#include "toolkit/form.h"
#include "ui/languages/message_table.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {
namespace {

enum : int {
    kImportScriptQuestion = 0,  // the path follows
    kImportScriptError = 1,     // the file name and the error follow
    kImportScriptChecked = 2,   // the file name follows
};

// Each message stands in Japanese, English and Chinese, in that order; OfferBrushScript appends
// the path, file name or error after it.
constexpr MessageEntry kImportStrEntries[] = {
    {kImportScriptQuestion,
     {u"ブラシスクリプトを読み込みますか？\nスクリプトはブラシの安全な実行環境の中だけで動きます。",
      u"Load this brush script?\nThe script runs only inside the brush sandbox.",
      u"要载入此笔刷脚本吗?\n脚本只在笔刷沙箱中运行。"},
     false},
    {kImportScriptError, {u"ブラシスクリプトにエラーがあります", u"The brush script has an error", u"笔刷脚本有错误"}, false},
    {kImportScriptChecked,
     {u"ブラシスクリプトを確認しました", u"The brush script was checked", u"已检查笔刷脚本"},
     false},
};
const MessageTable kImportStr = {"ImportStr", kImportStrEntries};

std::u16string ImportStr(int index) { return LookupText(kImportStr, index); }

}  // namespace

// Tries the decoder of the extension first and LoadImageAuto second. On success exactly one image
// is meant by *bitDepth: 1 for image1, 8 for image8, 24 or 32 for image32. On failure the answer
// is false with depth 0, and the images may hold partial results, so callers must not use them.
bool ImportOpenImage(const std::u16string& path, CImage32* image32, CImage8* image8, CImage1* image1, int* bitDepth) {
    *bitDepth = 0;
    int dpi = 600;
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    bool ok = false;
    try {
        if (ext == u".tif" || ext == u".tiff") {
            CProgressBracket progress(false);
            ok = OpenTiff(image32, image8, image1, &dpi, bitDepth, path, DidudCallback());
        } else if (ext == u".png") {
            CPngDecoder decoder;
            if (decoder.OpenFile(path)) {
                CProgressBracket progress(false);
                // PNG colour type 0 is greyscale without an alpha channel; it becomes 8-bit
                // density, while the other types, palette and grey with alpha included, go to
                // 32-bit colour.
                if (decoder.ColorType() == 0) {
                    ok = DecodePng8(decoder, *image8, DidudCallback());
                    *bitDepth = 8;
                } else {
                    ok = DecodePng32(decoder, *image32, DidudCallback());
                    *bitDepth = 32;
                }
            }
        } else if (ext == u".bmp") {
            int bits = 0;
            bool compressed = false, coloured = false;
            // A compressed bitmap, or one whose bit count has no branch below (4, 16 or 32, say),
            // leaves ok false and so reaches LoadImageAuto.
            if (CheckBitmapHeader(path, &bits, &compressed, &coloured) && !compressed) {
                CProgressBracket progress(false);
                if (bits == 24) {
                    ok = OpenBitmap24(*image32, path, &dpi, DidudCallback());
                    *bitDepth = 24;
                } else if (bits == 8 && coloured) {
                    // An 8-bit bitmap with a coloured palette would lose its colours as density,
                    // so it is decoded into image32 and reported as 32, not 8.
                    ok = OpenBitmap8Color(*image32, path, &dpi, DidudCallback());
                    *bitDepth = 32;
                } else if (bits == 8) {
                    ok = OpenBitmap8(*image8, path, &dpi, DidudCallback());
                    *bitDepth = 8;
                } else if (bits == 1) {
                    ok = OpenBitmap1(*image1, path, &dpi, DidudCallback());
                    *bitDepth = 1;
                }
            }
        }
        // Reached by extensions without a branch above, such as ".jpg", and by files whose own
        // decoder failed. The result is in image32, so the depth becomes 32 even where a branch
        // had set 8 or 1. A PSD is kept out, so it ends as a failure.
        if (!ok && ext != u".psd") {
            const HCURSOR cursor = BeginWaitCursor();
            ok = LoadImageAuto(image32, path, ext, &dpi);
            EndWaitCursor(cursor);
            if (ok) *bitDepth = 32;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // The branches set the depth whether or not their decoder succeeded; without this reset a
    // failed PNG would still report 8 or 32.
    if (!ok) *bitDepth = 0;
    return ok;
}

const char* ImportUndoLabel(int bitDepth) {
    switch (bitDepth) {
        case 1: return "Add 1bpp Image";
        case 8: return "Add 8bpp Image";
        case 24:
        case 32: return "Add 32bpp Image";
        default: return "";
    }
}

// A file that cannot be decoded is skipped without a message, and the document stays as it was.
void TMDIChild::AddImage(const std::u16string& path) {
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int depth = 0;
    if (!ImportOpenImage(path, &image32, &image8, &image1, &depth)) return;
    const COperationContext context = Event.OperationContext();
    const std::string label = ImportUndoLabel(depth);
    if (depth == 1) {
        EventAddImage(context, &image1, label);
    } else if (depth == 8) {
        EventAddImage(context, &image8, label);
    } else if (depth == 24 || depth == 32) {
        EventAddImage(context, &image32, label);
    } else {
        return;
    }
    if (MainForm) MainForm->FormUpdate(0x9A0);
}

void TMDIChild::AddLayerFile(const std::u16string& path) {
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    if (ext == u".bs") {
        if (MainForm) OfferBrushScript(*MainForm, path);
        return;
    }
    // A native document's layers come in through the layer window.
    if (ext == u".pmp") {
        // Without a registered layer window the file is ignored; it never falls through to the
        // picture import.
        if (auto* layers = Windows().Get<ILayerWindowCommands>(u"FormLayer")) layers->AddLayerFile(path);
        return;
    }
    AddImage(path);
}

void TMDIChild::Dispatch(TMessage& message) {
    if (message.Msg == WM_DROPFILES) {
        // The message ends here and does not reach TForm::Dispatch. A file that fails does not
        // stop the ones after it.
        for (const UnicodeString& path : DragQueryFiles(message)) AddLayerFile(path);
        return;
    }
    TForm::Dispatch(message);
}

std::function<void(const std::u16string& path)>& BrushScriptTaker() {
    // Built on the first call, so it can be assigned at any point of start-up. Callers get a
    // reference to the one shared function object, which is empty until someone installs a taker.
    static std::function<void(const std::u16string& path)> taker;
    return taker;
}

std::string CheckBrushScriptInSandbox(const std::u16string& path) {
    try {
        const size_t limit = CBrushScriptHost::DefaultLimits().fileBytes;
        // The size is tested before the file is read, so an oversized script is never loaded into
        // memory.
        if (GetFileSize(path) > limit) return "The brush script file is too large.";
        CFileRead file;
        std::string text;
        if (file.Open(path)) text.assign(reinterpret_cast<const char*>(file.Data()), file.Size());
        CDidudBrush engine;
        CBrushScriptHost& host = engine.ScriptHost();
        // An empty string means success to the caller, so a failure without a text of its own has
        // to return "error".
        if (!host.InitLuaText(text, nullptr)) return host.Error().empty() ? std::string("error") : host.Error();
        host.FreeLua();
        return {};
    } catch (const std::bad_alloc&) {
        return "out of memory";
    }
}

void OfferBrushScript(TMainForm& form, const std::u16string& path) {
    if (ShowDialog(form.Handle(), ImportStr(kImportScriptQuestion) + u"\n\n" + path, kDialogQuestion, kDialogYesNo) !=
        kAnswerYes) {
        return;
    }
    // An installed taker gets the path as it is; the trial load below is then not run here.
    if (BrushScriptTaker()) {
        BrushScriptTaker()(path);
        return;
    }
    const std::string error = CheckBrushScriptInSandbox(path);
    if (error.empty()) {
        ShowDialog(form.Handle(), ImportStr(kImportScriptChecked) + u"\n\n" + GetFileName(path), kDialogInformation,
                   kDialogOk);
    } else {
        ShowDialog(form.Handle(),
                   ImportStr(kImportScriptError) + u"\n\n" + GetFileName(path) + u"\n" + utf8_to_unicode(error),
                   kDialogWarning, kDialogOk);
    }
}

}  // namespace vuvo
