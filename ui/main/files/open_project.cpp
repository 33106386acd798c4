/*
 * Turns a path into a document window: OpenProject checks the file, picks a reader by the
 * lower-cased extension, and has it fill a CDidudEngine or an image tile. A window is made only
 * once that read has succeeded; it then takes ownership of the engine, and AfterOpenProject sets
 * its view, recent lists, name and caption. When no branch yields a document, LoadImageAuto gets a
 * try, except for PSD files. The dialog and the recent-folder menu feed the same function.
 * openingDepth_ counts the opens in progress, and Fonts() holds the one font list shared by the
 * readers and the missing-font checks.
 */
#include "ui/main/files/open_project.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/dialog/dialog.h"
#include "core/dialog/message_pump.h"
#include "core/files/file_name.h"
#include "core/files/file_read.h"
#include "core/files/file_system.h"
#include "core/files/xml_helpers.h"
#include "core/image/image32.h"
#include "core/text/string_helpers.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/settings/progress_glue.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/image_auto.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/pmp/pmp_pair.h"
#include "fileformats/png_codec.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/tiff_codec.h"
#include "platform/threads.h"
#include "tiles/tile/image_tile.h"
#include "toolkit/action.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"
#include "toolkit/menu.h"
#include "ui/main/child_form.h"
#include "ui/main/files/file_locks.h"
#include "ui/main/files/file_types.h"
#include "ui/main/files/import_images.h"
#include "ui/main/files/open_preview.h"
#include "ui/main/main_form.h"
#include "ui/projects/project_form.h"
#include "vector/serialize/vector_layer_io.h"

namespace vuvo {
namespace {

// 64 MiB, or 67,108,864 bytes. It is applied twice: to the size on disk before the file is read,
// and again as the parser's own limit.
constexpr uint64_t kOpenProjectRvlMaxBytes = 64u << 20;
// The largest canvas side taken from a vector file's root. A value outside 1 to 32760 counts as
// not given.
constexpr int kOpenProjectMaxSide = 32760;

// The engine is handed the addresses of the shared alignment object and of the main form's system
// settings, not an engine-owned set, so the documents opened here all work from the same ones.
std::unique_ptr<CDidudEngine> OpenProjectEngine(TMainForm& form) {
    return std::make_unique<CDidudEngine>(&ChildFormSharedAlign(), &form.system);
}

// A new document window holding engine; it becomes the active one.
TMDIChild* OpenProjectWindow(std::unique_ptr<CDidudEngine> engine) {
    // The window is created before it receives its core. SetCore takes the engine over, so a
    // caller that still needs the engine must keep a raw pointer from before the call. Undo is
    // cleared last, which leaves a freshly opened document with no steps to take back.
    auto* child = new TMDIChild(Application);
    child->SetFormStyle(fsMDIChild);
    child->DoCreate();
    child->SetCaption(u"");
    child->SetCore(std::move(engine));
    child->Undo.Clear();
    return child;
}

// Serves the 1-, 8- and 32-bit tiles alike. When SetImage refuses the tile the engine is freed on
// return and no window has been made yet, so the caller only has to test for null.
template <class Tile>
TMDIChild* OpenProjectImageWindow(TMainForm& form, const Tile& tile, int dpi) {
    auto engine = OpenProjectEngine(form);
    if (!engine->SetImage(tile)) return nullptr;
    engine->SetDpi(dpi);
    engine->name.clear();
    return OpenProjectWindow(std::move(engine));
}

// The text before the last path delimiter (the folder without its delimiter).
std::u16string OpenProjectFolderOf(const std::u16string& path) {
    std::u16string folder = GetFileFolder(path);
    // The length test keeps a bare root: "/" stays "/", while "/art/" becomes "/art".
    if (folder.size() > 1 && (folder.back() == u'/' || folder.back() == u'\\')) folder.pop_back();
    return folder;
}

// The view's first draw reads the reduced levels of every layer, which the readers of whole documents
// leave to be built on first read; read by the draw they would be built one layer after another while the
// draw's other bands wait. Built here, a layer per band.
void OpenProjectBuildLevels(CDidudEngine* engine) {
    std::vector<CDidudLayer*> deferred;
    // Slots of the layer array can be null and are passed over. A layer is listed once even if
    // several of its three mipmaps are deferred, so no two bands ever work on the same layer.
    for (int i = 0; i < engine->layers.count; ++i) {
        CDidudLayer* layer = engine->layers.items[i];
        if (layer && (layer->mipmap32.Deferred() || layer->mipmap8.Deferred() || layer->mipmap1.Deferred())) {
            deferred.push_back(layer);
        }
    }
    RunBands(static_cast<int>(deferred.size()), [&deferred](int band, int) {
        CDidudLayer* layer = deferred[static_cast<size_t>(band)];
        // Reading level 1 is what triggers the build; the returned level itself is not needed.
        // Mipmaps that are not deferred are left untouched.
        if (layer->mipmap32.Deferred()) layer->mipmap32.Level(1);
        if (layer->mipmap8.Deferred()) layer->mipmap8.Level(1);
        if (layer->mipmap1.Deferred()) layer->mipmap1.Level(1);
    });
}

// Ties the wait cursor to a scope, so it is put back on an early return or an exception as well.
// The callers close that scope before they show a window or a message.
struct COpenProjectWaitCursor {
    COpenProjectWaitCursor() : cursor(BeginWaitCursor()) {}
    ~COpenProjectWaitCursor() { EndWaitCursor(cursor); }
    HCURSOR cursor;
};

// A vector-layer file: the canvas takes the size its root gives (10 x 10 without one, 300 dpi) and one
// vector layer holding its objects. Null when the file does not read.
std::unique_ptr<CDidudEngine> OpenProjectVectorFile(TMainForm& form, const std::u16string& path) {
    // Running out of memory, for instance on a very large canvas, becomes an ordinary null result;
    // the partly built engine is released while the stack unwinds.
    try {
        if (GetFileSize(path) > kOpenProjectRvlMaxBytes) return nullptr;
        CFileRead file;
        if (!file.Open(path)) return nullptr;
        TiXmlDocument document;
        TiLimits limits;
        // The parser gets the same byte limit as the check above and refuses nesting deeper than
        // 64 levels, so a malformed file ends in null instead of deep recursion.
        limits.maxBytes = kOpenProjectRvlMaxBytes;
        limits.maxDepth = 64;
        if (!TiParseDocument(document, std::string_view(reinterpret_cast<const char*>(file.Data()), file.Size()),
                             limits) ||
            document.Error()) {
            return nullptr;
        }
        const TiXmlElement* root = document.FirstChildElement("VL");
        if (!root) return nullptr;
        int width = 10, height = 10;
        // Each side falls back on its own: w="800" with no h gives 800 x 10, and w="40000" h="600"
        // gives 10 x 600. The failed query and the range test share one branch because a number
        // that parsed may still be unusable.
        if (root->QueryIntAttribute("w", &width) != TIXML_SUCCESS || width < 1 || width > kOpenProjectMaxSide) width = 10;
        if (root->QueryIntAttribute("h", &height) != TIXML_SUCCESS || height < 1 || height > kOpenProjectMaxSide) {
            height = 10;
        }
        auto engine = OpenProjectEngine(form);
        engine->Initialize(width, height, kLayerVector);
        engine->SetDpi(300);
        CDidudLayer* layer = engine->ActiveLayer();
        if (!layer) return nullptr;
        // Initialize has just made the vector layer. Its contents are dropped first so that it
        // ends up with the file's objects alone.
        layer->VectorDelete();
        bool ok = false;
        {
            CProgressBracket progress(false);
            ok = OpenVectorLayer(layer, document, &form.files->Fonts(), DidudCallback());
        }
        if (!ok) return nullptr;
        return engine;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

CFontList& CFileRoad::Fonts() {
    // The flag is set before the listing starts, so a call arriving during it returns the list as
    // it stands instead of starting a second listing.
    if (!fontsListed_) {
        fontsListed_ = true;
        FontList.ListUpFonts(true);
    }
    return FontList;
}

// The path is taken by value because it may be rewritten to the ".pmi" name, under which
// OpenProject stores such documents. The lower-cased extension only decides that rewrite; the
// names themselves are compared exactly. The cast skips child windows that are not documents, and
// windows without an engine are skipped too.
TMDIChild* CFileRoad::FindOpened(std::u16string path) const {
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    if (ext == u".pmibin") path = ChangeFileExt(path, u".pmi");
    for (int i = 0; i < form_.MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(form_.MDIChildren(i));
        if (child && child->Engine() && child->Engine()->name == path) return child;
    }
    return nullptr;
}

bool CFileRoad::AlreadyOpened(std::u16string path) const { return FindOpened(std::move(path)) != nullptr; }

// The return value tells whether a document or project is now open. Each failure has already been
// reported to the user by then, or was the user's own choice, so callers need no message of their
// own.
bool CFileRoad::OpenProject(const std::u16string& path, bool addRecent, bool /*reserved*/) {
    ++openingDepth_;
    // Lowers the depth on every way out, exceptions included. It is a counter and not a flag
    // because an open can begin inside another through pumped events; Opening() then stays true
    // until the outermost one ends.
    struct Done {
        int& depth;
        ~Done() { --depth; }
    } done{openingDepth_};
    if (path.empty() || !IsFileExists(path)) {
        ShowDialog(form_.Handle(), path + u"\n\n" + form_.Str(32), kDialogWarning, kDialogOk);
        return false;
    }
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    // A brush script is offered for installation elsewhere and opens no document, hence false even
    // when the user accepts it.
    if (ext == u".bs") {
        OfferBrushScript(form_, path);
        return false;
    }

    // The user's roads bring a window that holds the document to the front instead of a second window on
    // the same file.
    if (addRecent) {
        if (TMDIChild* open = FindOpened(path)) {
            if (open->WindowState() == wsMinimized) open->SetWindowState(wsNormal);
            open->Show();
            // The window's own name goes into the lists, not the path that was asked for: picking
            // "a.pmibin" records "a.pmi", the same entry a fresh open would make.
            form_.recentFiles.Add(open->Engine()->name);
            form_.recentFolders.Add(OpenProjectFolderOf(open->Engine()->name));
            form_.mainConfig.LastOpenFile = path;
            return true;
        }
    }
    // With locks on, the lock file beside the document decides and its holder is named in the
    // question. With locks off, only this program's windows can be asked. That second question is
    // reached just when addRecent is false, since the block above has already returned for an open
    // document otherwise. OK goes on to a second window in both cases.
    if (FileLock) {
        std::u16string holder;
        if (CLockInfo::ReadLockHolder(CLockInfo::LockFileOf(path), &holder) &&
            ShowDialog(form_.Handle(), form_.Str(6) + u"\n\n" + holder, kDialogWarning, kDialogOkCancel) != kAnswerOk) {
            return false;
        }
    } else if (AlreadyOpened(path)) {
        if (ShowDialog(form_.Handle(), path + u"\n\n" + form_.Str(33), kDialogInformation, kDialogOkCancel) != kAnswerOk) {
            return false;
        }
    }

    // Set only once a window or project is really there. A branch that fails without returning
    // leaves it false, which sends the path on to the general image reader below.
    bool opened = false;
    if (ext == u".pmp") {
        auto engine = OpenProjectEngine(form_);
        CPMIOpenInfo info;
        bool ok = false;
        {
            // The bracket's scope ends before the window is made, so the progress display is
            // finished by the time windows and messages appear. The other readers below follow the
            // same pattern.
            CProgressBracket progress(false);
            ok = OpenPMPProject(engine.get(), path, &Fonts(), &info, DidudCallback());
        }
        if (ok) {
            // Taken before the move, because engine is null afterwards. The window owns the
            // document from then on, and the pointer stays usable for the font check.
            CDidudEngine* doc = engine.get();
            AfterOpenProject(OpenProjectWindow(std::move(engine)), path, addRecent);
            FontCaution(doc);
            opened = true;
        }
    } else if (ext == u".pmi" || ext == u".pmibin") {
        // Either half of the pair may be picked: "a.pmi" and "a.pmibin" both lead to description
        // "a.pmi" and blocks "a.pmibin".
        const std::u16string description = ext == u".pmi" ? path : ChangeFileExt(path, u".pmi");
        const std::u16string blocks = ChangeFileExt(description, u".pmibin");
        // A save or an auto-save cut short leaves its pieces beside the pair: the complete pair goes back
        // to the fixed names before either is read.
        RecoverPMIPair(description, blocks);
        // Tested only after the recovery, which may have put a missing half back. A half that is
        // still missing gets its own message and returns at once, without the general reader or
        // the general failure message.
        if (!IsFileExists(description)) {
            ShowDialog(nullptr, form_.Str(42) + u"\n\n" + description, kDialogWarning, kDialogOk);
            return false;
        }
        if (!IsFileExists(blocks)) {
            ShowDialog(nullptr, form_.Str(43) + u"\n\n" + blocks, kDialogWarning, kDialogOk);
            return false;
        }
        auto engine = OpenProjectEngine(form_);
        CPMIOpenInfo info;
        bool ok = false;
        {
            CProgressBracket progress(false);
            // The blocks take up the whole ".pmibin" file, so the range runs from offset 0 to its
            // full size.
            ok = OpenPMIProject(engine.get(), description, blocks, 0, static_cast<int64_t>(GetFileSize(blocks)),
                                &Fonts(), &info, DidudCallback());
        }
        if (ok) {
            CDidudEngine* doc = engine.get();
            AfterOpenProject(OpenProjectWindow(std::move(engine)), description, addRecent);
            FontCaution(doc);
            opened = true;
        }
    } else if (ext == u".rvl") {
        std::unique_ptr<CDidudEngine> engine;
        {
            COpenProjectWaitCursor wait;
            engine = OpenProjectVectorFile(form_, path);
        }
        if (engine) {
            engine->name = path;
            AfterOpenProject(OpenProjectWindow(std::move(engine)), path, addRecent);
            opened = true;
        }
    } else if (ext == u".psd") {
        bool white = false;
        // Only a grey PSD raises the question. The answer must be known before the read because
        // OpenPSD takes it as an argument; for other PSDs it stays false.
        if (CPSDUtil::CheckPSDGray(path)) {
            white = ShowDialog(form_.Handle(), form_.Str(21), kDialogInformation, kDialogYesNo) == kAnswerYes;
        }
        auto engine = OpenProjectEngine(form_);
        bool ok = false;
        {
            CProgressBracket progress(false);
            ok = OpenPSD(path, engine.get(), true, white, DidudCallback());
        }
        if (ok) {
            AfterOpenProject(OpenProjectWindow(std::move(engine)), path, addRecent);
            opened = true;
        }
    } else if (ext == u".tif" || ext == u".tiff") {
        // The reader gets all three tiles and reports through depth which one to use: 1 selects
        // tile1, 8 selects tile8 and anything else selects tile32.
        CImageTile32 tile32;
        CImageTile8 tile8;
        CImageTile1 tile1;
        int dpi = 600, depth = 32;
        bool ok = false;
        {
            CProgressBracket progress(false);
            ok = OpenTiff(&tile32, &tile8, &tile1, &dpi, &depth, path, DidudCallback());
        }
        if (ok) {
            TMDIChild* child = depth == 1   ? OpenProjectImageWindow(form_, tile1, dpi)
                               : depth == 8 ? OpenProjectImageWindow(form_, tile8, dpi)
                                            : OpenProjectImageWindow(form_, tile32, dpi);
            if (child) {
                AfterOpenProject(child, path, addRecent);
                opened = true;
            }
        }
    } else if (ext == u".png") {
        CPngDecoder decoder;
        if (decoder.OpenFile(path)) {
            TMDIChild* child = nullptr;
            // Colour type 0 is plain greyscale in the PNG format, so it fits an 8-bit tile. The
            // other types, grey with alpha included, are decoded to 32 bits. Both get a fixed 600
            // dpi here.
            if (decoder.ColorType() == 0) {
                CImageTile8 tile;
                bool ok = false;
                {
                    CProgressBracket progress(false);
                    ok = DecodePng8(decoder, tile, DidudCallback());
                }
                if (ok) child = OpenProjectImageWindow(form_, tile, 600);
            } else {
                CImageTile32 tile;
                bool ok = false;
                {
                    CProgressBracket progress(false);
                    ok = DecodePng32(decoder, tile, DidudCallback());
                }
                if (ok) child = OpenProjectImageWindow(form_, tile, 600);
            }
            if (child) {
                AfterOpenProject(child, path, addRecent);
                opened = true;
            }
        }
    } else if (ext == u".bmp") {
        int bits = 0;
        bool compressed = false, coloured = false;
        // Compressed bitmaps, and depths other than 1, 8 and 24, leave opened false and so go to
        // the general reader.
        if (CheckBitmapHeader(path, &bits, &compressed, &coloured) && !compressed) {
            int dpi = 600;
            TMDIChild* child = nullptr;
            // An 8-bit bitmap goes two ways. With a coloured palette it is expanded to 32 bits,
            // since an 8-bit tile could not hold its colours; otherwise it stays 8-bit.
            if (bits == 24 || (bits == 8 && coloured)) {
                CImageTile32 tile;
                bool ok = false;
                {
                    CProgressBracket progress(false);
                    ok = bits == 24 ? OpenBitmap24(tile, path, &dpi, DidudCallback())
                                    : OpenBitmap8Color(tile, path, &dpi, DidudCallback());
                }
                if (ok) child = OpenProjectImageWindow(form_, tile, dpi);
            } else if (bits == 8) {
                CImageTile8 tile;
                bool ok = false;
                {
                    CProgressBracket progress(false);
                    ok = OpenBitmap8(tile, path, &dpi, DidudCallback());
                }
                if (ok) child = OpenProjectImageWindow(form_, tile, dpi);
            } else if (bits == 1) {
                CImageTile1 tile;
                bool ok = false;
                {
                    CProgressBracket progress(false);
                    ok = OpenBitmap1(tile, path, &dpi, DidudCallback());
                }
                if (ok) child = OpenProjectImageWindow(form_, tile, dpi);
            }
            if (child) {
                AfterOpenProject(child, path, addRecent);
                opened = true;
            }
        }
    } else if (ext == u".pmps" && FormProject) {
        // A project opens in its own window and makes no document window. Without a FormProject
        // the branch is not entered, and the path goes on to the general reader like an unknown
        // extension.
        bool missing = false;
        bool read = false;
        {
            COpenProjectWaitCursor wait;
            read = FormProject->OpenProject(path, &missing);
        }
        // The question appears only if the project was read but some of it is missing. Anything
        // but OK undoes the read: the project is reset and its window hidden, and the recent lists
        // are not touched.
        if (read && missing &&
            ShowDialog(form_.Handle(), form_.Str(12) + u"\n\n" + form_.Str(13), kDialogWarning, kDialogOkCancel) !=
                kAnswerOk) {
            FormProject->project.InitProject();
            FormProject->Hide();
            return false;
        }
        // The recent lists take the project whatever its read gave; a failed read shows no window.
        if (addRecent) {
            form_.recentFiles.Add(path);
            form_.recentFolders.Add(OpenProjectFolderOf(path));
        }
        if (read) {
            FormProject->ShowProject();
            opened = true;
        }
    }

    // Reached by extensions without a branch of their own and by files whose reader failed, so a
    // file that does not match its extension gets a second chance. PSD is left out, and its
    // failure goes straight to the message.
    if (!opened && ext != u".psd") {
        CImage32 image;
        int dpi = 600;
        bool ok = false;
        {
            COpenProjectWaitCursor wait;
            ok = LoadImageAuto(&image, path, ext, &dpi);
        }
        if (ok) {
            if (TMDIChild* child = CreateNewChild(&image, nullptr, nullptr, dpi)) {
                AfterOpenProject(child, path, addRecent);
                opened = true;
            }
        }
    }
    if (!opened) {
        ShowDialog(form_.Handle(), form_.Str(34) + u"\n\n" + path, kDialogWarning, kDialogOk);
        return false;
    }
    // The path is remembered and locked only after a successful open, so a failed one leaves no
    // trace in either. LockAdd does nothing while locks are off.
    if (addRecent) form_.mainConfig.LastOpenFile = path;
    LockAdd(path);
    return true;
}

// A null window is allowed and ignored. The view comes first because it does not need the name;
// the caption comes last because it does.
void CFileRoad::AfterOpenProject(TMDIChild* window, const std::u16string& path, bool addRecent) {
    if (!window) return;
    SetChildViewSetting(window);
    form_.RefreshAll();
    if (addRecent) {
        form_.recentFiles.Add(path);
        form_.recentFolders.Add(OpenProjectFolderOf(path));
    }
    if (window->Engine()) window->Engine()->name = path;
    window->UpdateCaption();
}

void CFileRoad::SetChildViewSetting(TMDIChild* window) {
    CDidudEngine* engine = window->Engine();
    if (!engine) return;
    // A window not shown yet has had no resize: the view would still be one pixel and the fit the
    // smallest zoom. Its own geometry is already set.
    window->FormResize();
    // Example: a 2000 x 1000 document in an 800 x 600 view gives min(0.4, 0.6) = 0.4, so the zoom
    // is set to 0.4 and ZoomOut follows. A document that already fits gives 1 or more and keeps
    // its zoom. The size tests guard the divisions.
    if (form_.system.fitZoom && engine->width > 0 && engine->height > 0) {
        const double fit = std::min(static_cast<double>(window->View.ClientWidth()) / engine->width,
                                    static_cast<double>(window->View.ClientHeight()) / engine->height);
        if (fit < 1.0) {
            window->View.info->SetZoom(fit);
            window->View.info->ZoomOut();
        }
    }
    window->View.SetViewCenter();
    // Must come before ViewReady is set, so the levels are there before the view counts as ready.
    // The second resize then runs with the flag on.
    OpenProjectBuildLevels(engine);
    window->ViewReady = true;
    window->FormResize();
}

// Collects all the missing names into one message, a name per line, instead of showing a box for
// each. It is silent when the setting is off or no font is missing.
void CFileRoad::FontCaution(CDidudEngine* engine) {
    if (!form_.mainConfig.FontCaution || !engine) return;
    std::vector<std::u16string> used;
    engine->UsedFonts(&used);
    std::u16string missing;
    for (const std::u16string& name : used) {
        int index = -1;
        if (!Fonts().FontExists(name, &index)) missing += name + u"\n";
    }
    if (!missing.empty()) ShowDialog(nullptr, form_.Str(30) + u"\n\n" + missing, kDialogWarning, kDialogOk);
}

// The quiet counterpart of FontCaution: it ignores the setting, shows nothing and stops at the
// first missing font. A null engine lacks none.
bool CFileRoad::LackFont(const CDidudEngine* engine) {
    if (!engine) return false;
    std::vector<std::u16string> used;
    engine->UsedFonts(&used);
    for (const std::u16string& name : used) {
        int index = -1;
        if (!Fonts().FontExists(name, &index)) return true;
    }
    return false;
}

bool CFileRoad::OpenProjectDialog(const std::u16string& folder) {
    TOpenPictureDialog dialog(&form_);
    dialog.SetFilter(OpenImageFilter());
    dialog.SetOptions(dialog.Options() | ofAllowMultiSelect);
    dialog.SetFilterIndex(form_.mainConfig.LastOpenIndex);
    if (!folder.empty()) dialog.SetInitialDir(folder);
    if (!dialog.Execute()) return false;
    // Several files can be picked and are opened in turn. Both the return value and the remembered
    // filter follow the last of them.
    bool last = false;
    for (const UnicodeString& file : dialog.Files()) last = OpenProject(file, true, false);
    if (last) form_.mainConfig.LastOpenIndex = dialog.FilterIndex();
    return last;
}

bool CFileRoad::OpenMRUFolder(int index) {
    // The menu items are fixed in number while the list may be shorter, so an index without an
    // entry ends here, before any menu or dialog work.
    if (index < 0 || index >= form_.recentFolders.Count()) return false;
    form_.AfterSelectMenu();
    return OpenProjectDialog(form_.recentFolders.Entry(index));
}

void BindOpenActions(TMainForm& form) {
    RegistOpenPicturePreiew();
    TAction* open = form.Action(u"ActionFileOpen");
    // The handlers hold the form by reference and look up its files object when they run, so the
    // form has to outlive its actions.
    open->OnExecute = [&form](TObject*) {
        form.files->OpenProjectDialog(std::u16string());
        form.AfterSelectMenu();
    };
    open->SetEnabled(true);
    // Covers ReOpenFolder0 to ReOpenFolder7, skipping items the menu does not have. Only the index
    // is captured; the folder is looked up at the click, so a changed list needs no new binding.
    for (int i = 0; i < 8; ++i) {
        if (TMenuItem* item = form.MenuItem(u"ReOpenFolder" + IntToStringN(i))) {
            item->OnClick = [&form, i](TObject*) { form.files->OpenMRUFolder(i); };
        }
    }
}

}  // namespace vuvo
