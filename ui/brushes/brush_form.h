// TFormBrush: the brush window. Its brush pane lists the user's brushes in named groups that open and
// close, with a preview box showing a sample stroke of the selected brush; the selected brush is the one
// the normal brush tool paints with. Its pattern pane (the list of pattern images) takes the place of the
// brush pane while a selection tool or the stamp is the current tool. The brush list ("brush.xml") and the
// size candidates ("brush_size.xml") lie in the configuration folder; both are written after every change
// and at shut-down, each through a save that never destroys the old file.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/image/image32.h"
#include "engine/brush_info/brush_info.h"
#include "engine/brush_info/stroke_material.h"
#include "toolkit/hook_message.h"
#include "ui/panels/brush_list_view.h"
#include "ui/brushes/pattern_store.h"
#include "ui/panels/texture_view.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class CDidudControl;
class TComboBox;
class TFormTextureProperty;
class TMDIChild;
class TMainMenu;
class TMenuItem;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TScrollBar;
class TTimer;

class TFormBrush : public TToolWindow, public IBrushWindowCommands {
public:
    explicit TFormBrush(TComponent* owner);
    ~TFormBrush() override;

    // Refreshes.
    void UpdateView() override;
    void UpdateControl() override;
    void FormResize() override;
    void ChangeMode() override;
    void ChangeMode(int mode);
    void UpdateCaption();

    // The current brush and the commands.
    void SetCurrentBrush() override;
    CBrushInfo* CurrentBrush();
    int NearestBrushSizeIndex(double size) const;
    void OnPrevBrush() override;
    void OnNextBrush() override;
    void OnLargeSize() override;
    void OnSmallSize() override;
    // The paste-pattern dialog over the selected pattern, with the fill previewed live in the document.
    void PropPopupTexture() override;
    // The list's selection, -1 for none.
    int SelectedPattern() const override;
    // The fill as the dialog sets it, drawn into the view's work copy of the active layer.
    void UpdateChildTexture(bool draft);
    // The same without the redraw of the view.
    void DrawChildTexture(TMDIChild& child, bool draft);
    // The fill of the active layer (through the selection) as one step; false when nothing was filled.
    bool PasteTexture(TMDIChild& child, const TFormTextureProperty& dialog);
    // The fill itself, without the large-area question.
    void FillTexture(TMDIChild& child, const TFormTextureProperty& dialog);
    bool PropPopupBrush();
    // Adds a brush made in the brush design dialog from a template; false when cancelled.
    bool NewBrushDialog(const CBrushInfo& source);
    // Script brushes from a file: tried in the sandbox first; a failure is shown and adds nothing.
    bool AddBrushScript();
    bool DropBrushScript(const std::u16string& path);
    void ShowErrorBS(const std::u16string& name, const std::string& error);
    // Bitmap brushes: the image is copied into the bitmap folder and its tips loaded; copyPath names the
    // copy (empty when none), which the caller deletes when no brush was added.
    bool AddBrushBitmap();
    bool AddBrushBitmap(const std::u16string& path, std::u16string& copyPath);
    bool DropBitmapBrush(const std::u16string& path);
    std::u16string ImportBrushMaterial(const std::u16string& source, std::u16string& newName);
    // The tips of an image (slot 0) or of a native document's layers, bottom up, into BrushMaterial.
    bool LoadBitmapBrush(const std::u16string& path);
    void BrushItemClick();
    void BrushCopyItemClick();
    void BrushDeleteItemClick();
    void BrushSizeListItemClick();
    void BrushAddGroupItemClick();
    void RenameGroupItemClick();
    void DeleteGroupItemClick();
    void UpperGroupItemClick();
    void LowerGroupItemClick();
    void InsertGroup(int target, int moveTarget, int moveSource);
    // The group menu for a right-button release at a client point; shows it unless show is false.
    void PopupGroupMenu(int x, int y, bool show = true);

    // The tool paints with something other than the list's brush: the list is drawn dimmed.
    bool Dimmed() const;

    // The preview box.
    void ViewBrushPreviewItemClick();
    void UpdateBrushPanel();
    void UpdateBrushCursor();

    // A brush dragged above or below the list scrolls it one row per tick.
    void AutoScroll();
    void AutoScroll(TPoint client);

    // Files.
    std::u16string BrushFileName() const;
    std::u16string BrushSizeFileName() const;
    std::u16string BrushScriptFolder() const;
    std::u16string BitmapBrushFolder() const;
    bool OpenBrushFile(int* active);
    bool SaveBrushFile();
    void OpenBrushSizeFile();
    bool SaveBrushSizeFile();
    void InitSizeList();
    // After a change of the list or of the candidates: both files now, so that a crash loses nothing.
    void SaveLists();

    // The pattern pane: folders under "pattern" in the configuration folder, each with its "thumb" and
    // "loop" caches, and the list of the folder chosen in the combo.
    struct TPatternFolderState {
        int SelectedIndex = 0;
        int ScrollPosition = 0;
    };
    static constexpr int kPatternFolderStates = 64;
    std::u16string PatternRoot() const;
    static void CreateDir(const std::u16string& path);
    std::u16string TextureFolder(int index) const;
    void CreateTextureFolder(const std::u16string& name, bool withCaches);
    void ListUpTextureFolder(bool first);
    static std::u16string Texture2Tmp(const std::u16string& fileName);
    static bool OpenImage(CImage32* image, const std::u16string& path);
    static void CreateThumb(const CImage32* source, CImage32* thumb, const std::u16string& path);
    static void CreateLoop(const CImage32* source, CImage32* loop, const std::u16string& path);
    void ListUpTexture(int index);
    void ListUpTexture();
    void ComboBoxPatternSelect();
    void UpdatePatternListState();
    void UpdatePatternPanel();
    void UpdateTextureCursor();
    void FormUpdate2(const CDidudTextureView::TResult& update);
    void ViewPatternItemClick();
    void ViewPatternModeClick(int mode);
    void ViewPatternPreviewItemClick();
    // Loads the selected pattern into the store unless it is held already; false when none could be.
    bool UpdateCurrentTexture();
    CPatternStore PatternStore;
    // The Pattern menu.
    void PatternItemClick();
    bool AddTexture(const CImage32* image, const std::u16string& path);
    void TextureAddDialog();
    void PatternDeleteItemClick();
    void PatternAddDocumentItemClick();
    void PatternMoveItemClick();
    void MoveTexture(int folderIndex);
    // Renames the selected pattern's file (its extension stays) and its caches.
    void PatternNameItemClick();
    void PatternFolderOpenItemClick();
    void PatternFolderCreateItemClick();
    // Files dropped on the pattern pane are added to the chosen folder.
    void AddDroppedPatterns(const std::vector<std::u16string>& paths);
    std::vector<std::u16string> TextureFolders;
    TPatternFolderState PatternFolderStates[kPatternFolderStates];

    // The mouse on the client area (client coordinates).
    void FormMouseDown(TMouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(TMouseButton button, int x, int y);
    void FormDblClick();

    int PaneMode = 0;
    int BrushScrollPosition = 0;
    bool ModeChanging = false;
    std::vector<CBrushInfo> Brushes;
    CDidudBrushListView BrushView;
    CStrokeMaterialMulti BrushMaterial;
    std::vector<double> SizeList;
    CImage32 GearIcon;
    bool BrushPreviewVisible = true;
    bool PatternPreviewVisible = true;
    int PatternViewMode = 0;
    int PopupGroup = -1;
    int MouseButton = 1;
    std::vector<CTextureInfo> Textures;
    CDidudTextureView TextureView;

    TPanel* PanelBrush = nullptr;
    TPaintBox* PaintBoxBrush = nullptr;
    TPanel* PanelPattern = nullptr;
    TPaintBox* PaintBoxPattern = nullptr;
    TComboBox* ComboBoxPattern = nullptr;
    TScrollBar* ScrollBarY = nullptr;
    TTimer* TimerScroll = nullptr;
    TMainMenu* MainMenuBrush = nullptr;
    TPopupMenu* PopupMenuBrush = nullptr;
    TMenuItem* BrushItem = nullptr;
    TMenuItem* BrushAddItem = nullptr;
    TMenuItem* BrushAddBtiampItem = nullptr;
    TMenuItem* BrushAddScriptItem = nullptr;
    TMenuItem* BrushAddGroupItem = nullptr;
    TMenuItem* BrushCopyItem = nullptr;
    TMenuItem* BrushDeleteItem = nullptr;
    TMenuItem* BrushPrevItem = nullptr;
    TMenuItem* BrushNextItem = nullptr;
    TMenuItem* BrushLargeItem = nullptr;
    TMenuItem* BrushSmallItem = nullptr;
    TMenuItem* BrushSizeListItem = nullptr;
    TMenuItem* BrushPropertyItem = nullptr;
    TMenuItem* PatternItem = nullptr;
    TMenuItem* PatternAddFileItem = nullptr;
    TMenuItem* PatternAddDocumentItem = nullptr;
    TMenuItem* PatternMoveItem = nullptr;
    TMenuItem* PatternNameItem = nullptr;
    TMenuItem* PatternFolderOpenItem = nullptr;
    TMenuItem* PatternFolderCreateItem = nullptr;
    TMenuItem* PatternDeleteItem = nullptr;
    TMenuItem* ViewBrushItem = nullptr;
    TMenuItem* ViewBrushPreviewItem = nullptr;
    TMenuItem* ViewPatternItem = nullptr;
    TMenuItem* ViewPatternNormalItem = nullptr;
    TMenuItem* ViewPatternListItem = nullptr;
    TMenuItem* ViewPatternCatalogueItem = nullptr;
    TMenuItem* ViewPatternPreviewItem = nullptr;
    TMenuItem* RenameGroupItem = nullptr;
    TMenuItem* DeleteGroupItem = nullptr;
    TMenuItem* UpperGroupItem = nullptr;
    TMenuItem* LowerGroupItem = nullptr;

protected:
    void Dispatch(TMessage& message) override;
    void LoadOwnSettings(const CConfigFile& config) override;
    void SaveOwnSettings(CConfigFile& config) override;
    NRECT HoverRect() const override;
    void ClearHover() override;

private:
    CDidudControl* Control() const;
    bool AddScriptFrom(const std::u16string& path, bool dropped);
    void BuildMenus();
    void LoadLists();
    void HandleUpdate(const CDidudBrushListView::TResult& update);
    int ListHeight() const;
    // The brush list could not be read: the file is kept aside, and the list is never written over it
    // when even that failed.
    bool listUntouchable_ = false;
    // Pattern files too large to load that the user was told of.
    std::set<std::u16string> tooLargeTold_;
    bool saveFailureTold_ = false;
    CHookMessage comboHook_;
};

extern TFormBrush* FormBrush;

}  // namespace vuvo
