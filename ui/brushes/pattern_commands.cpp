// The Pattern menu of the brush window: adding pattern files to the chosen folder (with their caches),
// deleting one, opening the folder on the desktop and creating a folder.
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/files/native_path.h"
#include "toolkit/combobox.h"
#include "toolkit/dialogs.h"
#include "toolkit/menu.h"
#include "toolkit/shell.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/pattern_size.h"
#include "ui/brushes/texture_name_form.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "engine/document/engine.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

// A copy that never leaves a half-written file at target.
bool CopyPatternFile(const std::u16string& source, const std::u16string& target) {
    std::string native;
    if (!NativePath(source, native)) return false;
    std::ifstream in(native, std::ios::binary);
    if (!in) return false;
    // The file's bytes are taken over unchanged and the picture is not encoded again, so the copy
    // keeps its format and quality.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    return SaveFileAtomic(target, bytes.data(), bytes.size());
}

// Moves a file without ever replacing one at target: a hard link and an unlink on one file system, else a
// copy committed whole before the source goes.
bool MovePatternFile(const std::u16string& source, const std::u16string& target) {
    std::string from, to;
    if (!NativePath(source, from) || !NativePath(target, to)) return false;
    // link() fails with EEXIST when target is taken, which is what keeps an existing file from
    // being replaced.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    // EXDEV means the two paths lie on different file systems, EPERM that the file system has no
    // hard links. Other errors, a taken target among them, end the move with the source still in
    // place.
    if (errno != EXDEV && errno != EPERM) return false;
    if (IsFileExists(target) || !CopyPatternFile(source, target)) return false;
    NRemoveFile(source);
    return true;
}

// The file the active document was opened from or saved to; empty for one that never was.
std::u16string DocumentFile(TMDIChild* child) {
    if (!child || !child->Engine()) return {};
    const std::u16string& name = child->Engine()->name;
    return name == u"Untitled" ? std::u16string() : name;
}

// Both lookups give null when the window is missing or of another type; the menu greys out its
// item then, and the handlers test for it again.
TFormMoveItem* MoveDialog() { return dynamic_cast<TFormMoveItem*>(Windows().Form(u"FormMoveItem")); }
TFormTextureName* PatternNameDialog() { return dynamic_cast<TFormTextureName*>(Windows().Form(u"FormTextureName")); }

}  // namespace

// Sets each item from what its handler needs at the moment the menu opens. Delete, move and rename
// look just at whether the list has entries, not at the selection, so their handlers check the
// index themselves.
void TFormBrush::PatternItemClick() {
    PatternDeleteItem->SetEnabled(!Textures.empty());
    PatternMoveItem->SetEnabled(!Textures.empty() && MoveDialog() != nullptr);
    PatternNameItem->SetEnabled(!Textures.empty() && PatternNameDialog() != nullptr);
    PatternAddDocumentItem->SetEnabled(!DocumentFile(ActiveDocument()).empty());
    PatternFolderCreateItem->SetEnabled(Windows().Get<INameDialog>(u"FormName") != nullptr);
}

// Takes a picture the caller has already decoded from path; it serves for the caches, while the
// pattern itself is a copy of the file. Returns false with the list unchanged when there is no
// folder, the name is taken or the copy fails. Callers refresh the preview and the layout
// afterwards, which lets a batch do so once.
bool TFormBrush::AddTexture(const CImage32* image, const std::u16string& path) {
    const std::u16string folder = TextureFolder(ComboBoxPattern->ItemIndex());
    if (folder.empty()) return false;
    const std::u16string name = GetFileName(path);
    const std::u16string target = folder + name;
    if (IsFileExists(target)) {
        ShowDialog(Handle(), BrushStr(19) + u"\n\n" + name, kDialogInformation, kDialogOk);
        return false;
    }
    if (!CopyPatternFile(path, target)) return false;
    CTextureInfo entry;
    entry.fileName = name;
    entry.path = target;
    // Deleting, moving and renaming work out the cache name again with the same call, so it has to
    // depend on the file name in the same way everywhere.
    const std::u16string cache = Texture2Tmp(name);
    CreateThumb(image, &entry.image, folder + u"thumb/" + cache);
    CreateLoop(image, &entry.loop, folder + u"loop/" + cache);
    UpdateTextureListImage(&entry);
    // The entry's images must be complete before this line, since the move empties the local
    // entry. The new pattern goes to the end, hence the last index is selected.
    Textures.push_back(std::move(entry));
    TextureView.SetActiveIndex(static_cast<int>(Textures.size()) - 1);
    // A file added under the path of one loaded before is read again.
    PatternStore.Clear();
    return true;
}

void TFormBrush::TextureAddDialog() {
    TOpenDialog dialog(this);
    dialog.SetFilter(BrushStr(22) + u" (*.bmp;*.png;*.jpg;*.psd)|*.bmp;*.png;*.jpeg;*.jpg;*.psd");
    if (!dialog.Execute()) return;
    const std::u16string file = dialog.FileName();
    CImage32 image;
    // A file that cannot be loaded is skipped; one too large to load is never decoded.
    if (!PatternTooLarge(file) && OpenImage(&image, file)) AddTexture(&image, file);
    TextureView.UpdateTexturePreview();
    FormResize();
    UpdatePatternListState();
    UpdateTextureCursor();
}

// Unlike the file dialog's command, this one reports a file that cannot be opened. AddTexture's
// result is ignored because it shows its own message when the name is taken.
void TFormBrush::PatternAddDocumentItemClick() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    // The saved file is what is added, not the picture in memory; a native document does not open as one.
    const std::u16string path = DocumentFile(child);
    if (path.empty()) return;
    CImage32 image;
    if (!PatternTooLarge(path) && OpenImage(&image, path)) {
        AddTexture(&image, path);
    } else {
        ShowDialog(Handle(), BrushStr(20) + u"\n\n" + GetFileName(path), kDialogWarning, kDialogOk);
    }
    TextureView.UpdateTexturePreview();
    FormResize();
    UpdatePatternListState();
    UpdateTextureCursor();
}

void TFormBrush::PatternDeleteItemClick() {
    const int folderIndex = ComboBoxPattern->ItemIndex();
    const int s = TextureView.activeIndex;
    // The menu enables this item for a list with entries even when none is selected, so the index
    // is checked before it is used for the question.
    if (folderIndex < 0 || s < 0 || s >= static_cast<int>(Textures.size())) return;
    if (ShowDialog(Handle(), BrushStr(21) + u"\n\n" + Textures[s].fileName, kDialogInformation, kDialogOkCancel) !=
        kAnswerOk) {
        return;
    }
    // Copied before the erase: afterwards index s belongs to the next pattern or lies past the
    // end, and the caches are still to be found by this name.
    const std::u16string name = Textures[s].fileName;
    NRemoveFile(Textures[s].path);
    Textures.erase(Textures.begin() + s);
    const std::u16string folder = TextureFolder(folderIndex);
    const std::u16string cache = Texture2Tmp(name);
    NRemoveFile(folder + u"thumb/" + cache);
    NRemoveFile(folder + u"loop/" + cache);
    // After the erase the next pattern has moved into place s and becomes the selection. Of four
    // patterns, deleting index 1 keeps 1, while deleting index 3 leaves three entries and goes
    // back to 0. An emptied list also gets 0, which SelectedPattern treats as no selection.
    TextureView.SetActiveIndex(s < static_cast<int>(Textures.size()) ? s : 0);
    TextureView.UpdateTexturePreview();
    FormResize();
    UpdatePatternListState();
    UpdateTextureCursor();
}

void TFormBrush::PatternMoveItemClick() {
    TFormMoveItem* dialog = MoveDialog();
    if (!dialog || TextureView.activeIndex < 0) return;
    int chosen = -1;
    // Only the choice is made here; MoveTexture checks the folder index and the selection.
    if (dialog->Ask({TextureFolders, ComboBoxPattern->ItemIndex()}, &chosen)) MoveTexture(chosen);
}

void TFormBrush::MoveTexture(int folderIndex) {
    const int s = TextureView.activeIndex;
    const int present = ComboBoxPattern->ItemIndex();
    // Choosing the folder already shown does nothing; without this test the pattern would be found
    // at its own target and reported as a clash.
    if (s < 0 || s >= static_cast<int>(Textures.size()) || folderIndex == present) return;
    const std::u16string destination = TextureFolder(folderIndex);
    if (destination.empty()) return;
    const std::u16string path = Textures[s].path;
    const std::u16string name = GetFileName(path);
    const std::u16string target = destination + name;
    if (IsFileExists(target)) {
        ShowDialog(Handle(), BrushStr(11), kDialogWarning, kDialogOk);
        return;
    }
    if (MovePatternFile(path, target)) {
        // The destination makes its own caches when it is listed.
        const std::u16string folder = GetFileFolder(path);
        const std::u16string cache = Texture2Tmp(name);
        NRemoveFile(folder + u"thumb/" + cache);
        NRemoveFile(folder + u"loop/" + cache);
    }
    // The shown folder is listed again instead of erasing the entry, so the list follows the disk
    // whether or not the move succeeded.
    ListUpTexture(present);
    TextureView.UpdateTexturePreview();
    FormResize();
    UpdatePatternListState();
    UpdateTextureCursor();
}

void TFormBrush::PatternNameItemClick() {
    TFormTextureName* dialog = PatternNameDialog();
    const int s = SelectedPattern();
    if (!dialog || s < 0) return;
    const std::u16string path = Textures[s].path;
    const std::u16string folder = GetFileFolder(path);
    const std::u16string oldName = GetFileName(path);
    const std::u16string ext = GetFileExt(oldName);
    std::u16string name;
    // The dialog gets the name without its extension, which is put back onto the answer, so a
    // rename keeps the extension. With ".png" as the extension, "wood.png" is offered as "wood"
    // and the answer "oak" becomes "oak.png".
    if (!dialog->Ask({folder, oldName.substr(0, oldName.size() - ext.size()), ext}, &name)) return;
    const std::u16string newName = name + ext;
    const std::u16string target = folder + newName;
    // The old name confirmed unchanged ends here too, because the pattern's own file is found
    // under it.
    if (IsFileExists(target)) {
        ShowDialog(Handle(), BrushStr(14), kDialogWarning, kDialogOk);
        return;
    }
    if (MovePatternFile(path, target)) {
        // The caches follow the file; a stale cache left under the new name would show another picture.
        const std::u16string cacheFolder = TextureFolder(ComboBoxPattern->ItemIndex());
        for (const char16_t* kind : {u"thumb/", u"loop/"}) {
            const std::u16string to = cacheFolder + kind + Texture2Tmp(newName);
            // Has to come before the move: MovePatternFile refuses a target that exists, so a
            // stale cache would stay and the right one would keep its old name.
            NRemoveFile(to);
            MovePatternFile(cacheFolder + kind + Texture2Tmp(oldName), to);
        }
    }
    // Entries hold their full path and file name, which are out of date after a rename; listing
    // the folder again rebuilds them.
    ListUpTexture(ComboBoxPattern->ItemIndex());
    TextureView.UpdateTexturePreview();
    FormResize();
    UpdateTextureCursor();
}

void TFormBrush::PatternFolderOpenItemClick() {
    // An empty path means there is no folder to show for the combo box's index.
    const std::u16string folder = TextureFolder(ComboBoxPattern->ItemIndex());
    if (!folder.empty()) ShellOpen(folder);
}

void TFormBrush::PatternFolderCreateItemClick() {
    INameDialog* dialog = Windows().Get<INameDialog>(u"FormName");
    if (!dialog) return;
    // The same string carries the suggestion into the dialog and the answer out of it.
    std::u16string name = u"Folder";
    if (!dialog->Run(name)) return;
    CreateTextureFolder(name, true);
    ListUpTextureFolder(false);
    int a = 0;
    // The new folder is looked up by name because listing again may place it anywhere. If it is
    // not found, a stays 0 and the first folder is shown.
    for (int i = 0; i < static_cast<int>(TextureFolders.size()); ++i) {
        if (TextureFolders[i] == name) a = i;
    }
    ListUpTexture(a);
    ComboBoxPattern->SetItemIndex(a);
    TextureView.UpdateTexturePreview();
    FormResize();
    UpdateTextureCursor();
}

void TFormBrush::AddDroppedPatterns(const std::vector<std::u16string>& paths) {
    const HCURSOR cursor = BeginWaitCursor();
    // Files that are too large or cannot be opened are passed over without a message, so one bad
    // file does not stop the rest of the drop. The preview and layout are refreshed once after the
    // loop, not for each file.
    for (const std::u16string& path : paths) {
        CImage32 image;
        if (!PatternTooLarge(path) && OpenImage(&image, path)) AddTexture(&image, path);
    }
    EndWaitCursor(cursor);
    TextureView.UpdateTexturePreview();
    FormResize();
    UpdateTextureCursor();
}

}  // namespace vuvo
