// The brush window's pattern pane: the pattern folders, their cached thumbnails and loop pictures, the
// list of the chosen folder with its remembered selection per combo position, the view modes and the
// preview box.
#include <algorithm>

#include "core/blit/blt_info.h"
#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "core/files/file_enum.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "fileformats/image_auto.h"
#include "fileformats/png_codec.h"
#include "tiles/draw/line_draw.h"
#include "tiles/transform/stretch.h"
#include "toolkit/combobox.h"
#include "toolkit/menu.h"
#include "toolkit/paintbox.h"
#include "toolkit/panel.h"
#include "toolkit/screen.h"
#include "toolkit/scroll_bar_fit.h"
#include "toolkit/scrollbar.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/pattern_size.h"
#include "ui/languages/message_tables.h"
#include "ui/main/main_form.h"

namespace vuvo {

namespace {

// Height of the pattern panel with the preview box shown; kPatternPanelLow is the height without
// it. UpdatePatternPanel also makes the chosen height the top offset of the texture list.
constexpr int kPatternPanelHigh = 90;
constexpr int kPatternPanelLow = 24;
constexpr int kThumbSize = 50;
constexpr int kLoopWidth = 256;
constexpr int kLoopHeight = 128;
constexpr const char16_t* kPatternExtensions[] = {u".bmp", u".tga", u".jpg", u".jpeg", u".png", u".psd"};

// Strips trailing separators of both kinds, so "a/b//" becomes "a/b". The last character stays
// whatever it is, so a lone "/" survives as the root.
std::u16string WithoutDelimiter(std::u16string path) {
    while (path.size() > 1 && (path.back() == u'/' || path.back() == u'\\')) path.pop_back();
    return path;
}

}  // namespace

// An empty result means that no configuration folder is known yet. Callers test for it before
// building a path, as otherwise they would work on folders relative to nothing.
std::u16string TFormBrush::PatternRoot() const {
    if (!MainForm || MainForm->ConfigFolder.empty()) return {};
    return AddFolderDelimiter(MainForm->ConfigFolder) + u"pattern/";
}

// Takes a path with or without its trailing separator, and leaves an existing folder alone, so
// callers may ask for the same folder repeatedly.
void TFormBrush::CreateDir(const std::u16string& path) {
    const std::u16string folder = WithoutDelimiter(path);
    if (folder.empty() || IsFolderExists(folder)) return;
    NCreateDir(folder);
}

// The index is a position in TextureFolders, which the combo box mirrors. An index of -1 (nothing
// chosen) or one past the end gives an empty string, which ListUpTexture takes as nothing to do.
// The result ends with a separator, so file names can be appended directly.
std::u16string TFormBrush::TextureFolder(int index) const {
    if (index < 0 || index >= static_cast<int>(TextureFolders.size()) || PatternRoot().empty()) return {};
    return PatternRoot() + TextureFolders[index] + u"/";
}

// Besides the folder itself, withCaches makes the "thumb" and "loop" subfolders into which
// ListUpTexture saves its pictures. The parent is created first, since the subfolders lie inside
// it.
void TFormBrush::CreateTextureFolder(const std::u16string& name, bool withCaches) {
    // A name with a separator or ".." would make a folder outside "pattern": only a bare name is a folder.
    if (name.empty() || name == u"0" || !IsGoodFilename(name) || PatternRoot().empty()) return;
    const std::u16string folder = PatternRoot() + name + u"/";
    CreateDir(folder);
    if (withCaches) {
        CreateDir(folder + u"thumb/");
        CreateDir(folder + u"loop/");
    }
}

// Refills TextureFolders and the combo box from the disk in the same order, so a combo index is
// also a TextureFolders index. Folders found without cache subfolders get them on the way. Without
// a root, both lists stay as they were.
void TFormBrush::ListUpTextureFolder(bool first) {
    const std::u16string root = PatternRoot();
    if (root.empty()) return;
    CFolderEnum folders;
    folders.ListUp(root);
    TextureFolders.clear();
    for (int i = 0; i < folders.Count(); ++i) {
        const std::u16string name = GetFileName(folders.Folder(i));
        if (name.empty() || name == u"." || name == u"..") continue;
        TextureFolders.push_back(name);
        CreateTextureFolder(name, true);
    }
    // With no folder at all, the default ones are made and the listing runs once more. That inner
    // call passes false, so the recursion ends after one level even if no folder could be created.
    // It has also filled the combo box, hence the early return.
    if (first && TextureFolders.empty()) {
        for (const char16_t* name : {u"--", u"A", u"B", u"C"}) CreateTextureFolder(name, true);
        ListUpTextureFolder(false);
        return;
    }
    ComboBoxPattern->Items()->Clear();
    for (const std::u16string& name : TextureFolders) ComboBoxPattern->Items()->Add(name);
}

// Keeps the extension as part of the cache name: "paper.bmp" becomes "paper_bmp.png" and
// "paper.jpg" becomes "paper_jpg.png". Patterns that differ just by extension would otherwise
// share one cache file. A name without an extension gets "_.png".
std::u16string TFormBrush::Texture2Tmp(const std::u16string& fileName) {
    const std::u16string ext = GetFileExt(fileName);
    const std::u16string base = fileName.substr(0, fileName.size() - ext.size());
    return base + u"_" + (ext.empty() ? ext : ext.substr(1)) + u".png";
}

bool TFormBrush::OpenImage(CImage32* image, const std::u16string& path) {
    const HCURSOR cursor = BeginWaitCursor();
    const bool ok = LoadImageAuto(image, path, GetFileExt(path));
    EndWaitCursor(cursor);
    return ok;
}

// Fits the picture into a 50 x 50 transparent square, keeping its proportions, centres it, frames
// it and saves the result as the cache file. A 200 x 100 source is reduced to 50 x 25 and placed
// at x = 0, y = 25 - 12 = 13.
void TFormBrush::CreateThumb(const CImage32* source, CImage32* thumb, const std::u16string& path) {
    // An empty source counts as 1 x 1 here, which keeps the divisions below from dividing by zero.
    const int w = std::max(1, source->width), h = std::max(1, source->height);
    int tw = kThumbSize, th = kThumbSize;
    if (w < h) {
        tw = static_cast<int>(static_cast<long long>(kThumbSize) * w / h);
    } else {
        th = static_cast<int>(static_cast<long long>(kThumbSize) * h / w);
    }
    // A very long picture would round down to nothing: 8000 x 20 gives 50 * 20 / 8000 = 0, which
    // is raised to 1 so that there is an image to stretch into.
    tw = std::max(1, tw);
    th = std::max(1, th);
    CImage32 reduced(tw, th);
    Stretch32(&reduced, source, 0, 0, tw, th, kStretchAverage, nullptr);
    thumb->Resize(kThumbSize, kThumbSize);
    thumb->Fill(TBpp32{0x00000000u});
    const int x = kThumbSize / 2 - tw / 2, y = kThumbSize / 2 - th / 2;
    CBltInfo<TBpp32> info;
    info.operation = kBltNormalDA;
    info.opacity = 255;
    thumb->Blt(&info, x, y, &reduced);
    const int r = std::max(1, tw - 1), b = std::max(1, th - 1);
    const TBpp32 black{0xFF000000u};
    // The frame is half-transparent black. The vertical lines leave out the top and bottom rows,
    // because the horizontal ones already cover the corners and a second pass would darken them.
    DrawLine(thumb, x, y, x + r, y, black, 128);
    DrawLine(thumb, x, y + b, x + r, y + b, black, 128);
    DrawLine(thumb, x, y + 1, x, y + b - 1, black, 128);
    DrawLine(thumb, x + r, y + 1, x + r, y + b - 1, black, 128);
    SavePng32(path, *thumb, nullptr);
}

// The buffer is sized and cleared before GetLoopImg draws into it. The same picture stays in
// memory for the list and goes to disk for the next listing.
void TFormBrush::CreateLoop(const CImage32* source, CImage32* loop, const std::u16string& path) {
    loop->Resize(kLoopWidth, kLoopHeight);
    loop->Fill(TBpp32{0x00000000u});
    CDidudTextureView::GetLoopImg(loop, source);
    SavePng32(path, *loop, nullptr);
}

// Rebuilds Textures for one folder, making the cache pictures that do not exist yet and reading
// the others back. Existence of the cache file is the whole test; its age is not compared with
// that of the pattern.
void TFormBrush::ListUpTexture(int index) {
    const std::u16string folder = TextureFolder(index);
    if (folder.empty()) return;
    CFileEnum files;
    for (const char16_t* ext : kPatternExtensions) files.ExtractAdd(ext);
    files.ListUp(folder, false);
    Textures.clear();
    std::vector<std::u16string> tooLarge;
    const HCURSOR cursor = BeginWaitCursor();
    for (int i = 0; i < files.Count(); ++i) {
        CTextureInfo entry;
        entry.path = files.Filename(i);
        entry.fileName = GetFileName(entry.path);
        if (PatternTooLarge(entry.path)) {
            // Decoding it would take more memory than a pattern is worth: listed without pictures, told once.
            UpdateTextureListImage(&entry);
            Textures.push_back(std::move(entry));
            // The entry has been moved into Textures, so its strings are read from there. The
            // insert reports true just for a path not seen before, which keeps a later listing
            // from warning about the same file again.
            if (tooLargeTold_.insert(Textures.back().path).second) tooLarge.push_back(Textures.back().fileName);
            continue;
        }
        const std::u16string cache = Texture2Tmp(entry.fileName);
        const std::u16string thumbPath = folder + u"thumb/" + cache;
        const std::u16string loopPath = folder + u"loop/" + cache;
        const bool needThumb = !IsFileExists(thumbPath), needLoop = !IsFileExists(loopPath);
        bool madeThumb = false, madeLoop = false;
        if (needThumb || needLoop) {
            // One decode serves both caches; a cache just made is not read back.
            CImage32 source;
            if (OpenImage(&source, entry.path)) {
                if (needThumb) CreateThumb(&source, &entry.image, thumbPath), madeThumb = true;
                if (needLoop) CreateLoop(&source, &entry.loop, loopPath), madeLoop = true;
            }
        }
        // Reached for a cache that already existed and also when the pattern could not be decoded.
        // In the latter case the missing cache file is tried too, and the entry is still listed.
        if (!madeThumb) OpenImage(&entry.image, thumbPath);
        if (!madeLoop) OpenImage(&entry.loop, loopPath);
        UpdateTextureListImage(&entry);
        Textures.push_back(std::move(entry));
    }
    // Selection falls back to the first entry; a caller that wants another one has to set it after
    // this method returns, as ComboBoxPatternSelect does.
    TextureView.SetActiveIndex(0);
    EndWaitCursor(cursor);
    // The warning waits until the list is complete and the wait cursor is gone, so one box names
    // all the files newly found too large.
    if (!tooLarge.empty()) {
        std::u16string text = BrushStr(20);
        for (const std::u16string& name : tooLarge) text += u"\n" + name;
        ShowDialog(Handle(), text, kDialogWarning, kDialogOk);
    }
}

void TFormBrush::ListUpTexture() { ListUpTexture(ComboBoxPattern->ItemIndex()); }

// Order matters: ListUpTexture resets the selection to 0, so the remembered one is put back after
// it and before the preview is updated. Combo positions from kPatternFolderStates on have no
// memory and keep the first entry.
void TFormBrush::ComboBoxPatternSelect() {
    const int a = ComboBoxPattern->ItemIndex();
    if (a == -1) return;
    ListUpTexture(a);
    if (a < kPatternFolderStates) TextureView.SetActiveIndex(PatternFolderStates[a].SelectedIndex);
    TextureView.UpdateTexturePreview();
    FormResize();
    if (a < kPatternFolderStates) {
        // The remembered scroll position is put back after the resize, and the view is then
        // redrawn to show it.
        ForceSetScrollBar(ScrollBarY, PatternFolderStates[a].ScrollPosition);
        UpdateView();
    }
    UpdateTextureCursor();
}

// Stores the selection and scroll position that ComboBoxPatternSelect restores. The key is the
// combo position, not the folder name, and nothing is stored unless PaneMode is 1.
void TFormBrush::UpdatePatternListState() {
    if (PaneMode != 1) return;
    const int i = ComboBoxPattern->ItemIndex();
    if (i < 0 || i >= kPatternFolderStates) return;
    PatternFolderStates[i].SelectedIndex = TextureView.activeIndex;
    PatternFolderStates[i].ScrollPosition = ScrollBarY->Position();
}

// The panel height and the list's top offset must agree, or the list would start under the panel
// or leave a gap; both are set before the layout is redone.
void TFormBrush::UpdatePatternPanel() {
    const int h = PatternPreviewVisible ? kPatternPanelHigh : kPatternPanelLow;
    PanelPattern->SetBounds(0, 0, PanelPattern->Width(), h);
    TextureView.topOffset = h;
    FormResize();
}

void TFormBrush::UpdateTextureCursor() {
    PaintBoxPattern->SetCursor(TextureView.activeIndex != -1 ? crHandPoint : crNo);
}

// Acts on the first value of a result from the texture view: 2 opens the pattern's popup, 1
// refreshes the preview, controls and cursor, and other values do nothing.
void TFormBrush::FormUpdate2(const CDidudTextureView::TResult& update) {
    if (update.first == 2) {
        PropPopupTexture();
    } else if (update.first == 1) {
        const HCURSOR cursor = BeginWaitCursor();
        TextureView.UpdateTexturePreview();
        UpdateView();
        UpdateControl();
        UpdateTextureCursor();
        EndWaitCursor(cursor);
    }
}

// Brings the check marks of the menu into line with the current state; it changes neither the mode
// nor the preview.
void TFormBrush::ViewPatternItemClick() {
    const int mode = TextureView.Mode();
    ViewPatternNormalItem->SetChecked(mode == kTextureNormal);
    ViewPatternListItem->SetChecked(mode == kTextureList);
    ViewPatternCatalogueItem->SetChecked(mode == kTextureCatalogue);
    ViewPatternPreviewItem->SetChecked(PatternPreviewVisible);
}

// The mode is read back from the view rather than copied from the argument, so PatternViewMode
// holds what the view really uses.
void TFormBrush::ViewPatternModeClick(int mode) {
    TextureView.SetMode(mode);
    PatternViewMode = TextureView.Mode();
    FormResize();
}

void TFormBrush::ViewPatternPreviewItemClick() {
    PatternPreviewVisible = !PatternPreviewVisible;
    UpdatePatternPanel();
}

}  // namespace vuvo
