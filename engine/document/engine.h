// CDidudEngine: one open document: the core (canvas, resolution, guides, buffers) plus the layer stack of up
// to 1024 layers with its folder tree, up to 16 selections, the pixel-query caches and the saved snap-ruler
// sets.
//
// The stack: slot 0 is the bottom layer. Every layer has an id unique in the document (a new one is the
// largest + 1) and a parentId, -1 at root or the id of the folder holding it. A folder's contents, at any
// depth, form one contiguous run of slots directly below the folder. Everything that adds, moves, copies or
// removes layers keeps that; a stack from outside (a file) is checked and mended by CheckLayerStack first.
// Every walk up the tree is bounded by the layer count, so a damaged stack can never hang one.
//
// Used on the user-interface thread; compositor workers only read the stack while that thread waits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/composite/pixel_cache.h"
#include "engine/document/core.h"
#include "engine/services/view_services.h"
#include "engine/services/window_services.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "engine/snap/align.h"
#include "tiles/container/class_array.h"

namespace vuvo {

inline constexpr int kMaxLayers = 1024;
inline constexpr int kMaxSelects = 16;
// Ids above this come only from damaged files; CheckLayerStack renumbers them so that new ids never overflow.
inline constexpr int32_t kMaxLayerId = 1 << 28;

// What CheckLayerStack found (and mended, when asked to).
struct TLayerStackReport {
    int emptySlots = 0;        // null slots, closed up
    int renumberedIds = 0;     // negative, oversized or repeated ids, given new ones
    int danglingParents = 0;   // parent ids naming no folder, moved to root
    int brokenCycles = 0;      // parent chains that never reach root, cut
    int movedLayers = 0;       // layers moved so that every folder's contents lie directly below it
    bool Sound() const {
        return emptySlots == 0 && renumberedIds == 0 && danglingParents == 0 && brokenCycles == 0 && movedLayers == 0;
    }
};

class CDidudEngine : public CDidudCore {
public:
    CDidudEngine(CDidudAlign* align, CDidudSystem* system);
    ~CDidudEngine();

    // ---- The document ------------------------------------------------------------------------------------
    void ClearCache();
    // Canvas size (each side clamped to 1 .. 32760) and the engine's own buffers; layers untouched.
    void OnResize(int width, int height);
    // A new empty document with one empty selection; sizes are clamped like the canvas. Always true.
    bool Initialize(int width, int height);
    // The same with one layer of the type.
    bool Initialize(int width, int height, int32_t type);
    // A document the size of the image whose one layer holds it.
    bool SetImage(const CImageTile32& image);
    bool SetImage(const CImageTile8& image);
    bool SetImage(const CImageTile1& image);
    bool SetImage(const CImage32& image);
    bool SetImage(const CImage8& image);
    bool SetImage(const CImage1& image);
    // Source's properties and size with as many blank layers and selections as it has.
    void CopyProp(const CDidudEngine& source);
    // A full copy of source.
    void Copy(const CDidudEngine& source);

    // ---- Active layer, ids, lookups ----------------------------------------------------------------------
    void SetActive(int index);
    void SetActiveByID(int id);
    int ActiveIndex() const { return layers.count > 0 ? layers.current : -1; }
    CDidudLayer* ActiveLayer() const { return layers.get(layers.current); }
    CDidudSelect* ActiveSelect() const { return selects.get(selects.current); }
    void Edit();
    int NextLayerID() const;
    int MaxLayerID() const;
    CDidudSelect* AddSelect8(int* index);
    CDidudLayer* LayerAt(int index) const { return layers.get(index); }
    CDidudSelect* SelectAt(int index) const { return selects.get(index); }
    CVectorObject* VectorAt(int layerIndex, int objectIndex) const;
    class_array_sel<CVectorEntry, kLayerMaxVectors>* ActiveVectors() const;
    // Stores the pointer without deleting the previous occupant (the caller keeps each layer in one slot).
    void SetLayer(int index, CDidudLayer* layer);
    void AfterDpiChanged();
    void ResizeLayerThumb();
    void FreeLayerMipmap();
    void RevertLayerMipmap();
    // Memory estimate in bytes.
    int64_t Size() const;

    // ---- Working copies of the active layer and selection (engine/working/working_copy.cpp) ---------------
    // The copy of the active layer's pixels as they stood after the last committed edit, which a stroke
    // restores from and the undo record reads. A rectangle (layer pixels) copies only the 128-pixel cells it
    // touches; the whole layer's rectangle rebuilds the copy. Both also empty strokeLayer32 and strokeLayer8.
    void UpdateCopy(int x, int y, int w, int h);
    // Rebuilds the whole copy and sizes strokeLayer32 and strokeLayer8 to the active layer.
    void UpdateCopy();
    void UpdateCopySelect(int x, int y, int w, int h);
    void UpdateCopySelect();
    // Writes the rectangle of the copy back into the active layer and refreshes its derived images there;
    // a cancelled stroke ends so. Null rect: the whole copy.
    void UnsyncCopy(const NRECT* rect);
    void UnsyncCopy();
    // The same for the selection mask and its reduced levels.
    void UnsyncCopySelect(const NRECT* rect);
    // Resizes (and so empties) the canvas-sized stroke buffers.
    void ResizeWorkBuffer();
    // After a layer's images got a new size: the stroke buffers and the layer's mipmap chain of its type.
    void OnLayerResize(CDidudLayer* layer);

    // ---- Adding and removing layers ----------------------------------------------------------------------
    CDidudLayer* AddLayer32(int* index, bool inFolder, bool below = false);
    CDidudLayer* AddLayer8(int* index, bool inFolder);
    CDidudLayer* AddLayer1(int* index, bool inFolder);
    CDidudLayer* AddLayerVector(int* index, bool inFolder);
    CDidudLayer* AddLayerText(int* index, bool inFolder);
    CDidudLayer* AddLayerFolder(int* index, bool inFolder);
    // The target folder of a new layer (Algorithms of the stack); null for root.
    CDidudLayer* AddLayerOption(bool* hasParent, bool* insideFolder, bool emptyAsClosed, bool inFolder);
    // Inserts a copy of source at slot index + 1, which becomes active; null at 1024 layers.
    CDidudLayer* AddLayer(int index, const CDidudLayer* source);
    // Duplicates the active layer (answers the copy), or the active folder with its contents (answers null;
    // the folder copy is active). A folder copy that would pass 1024 layers is refused before anything is
    // copied, and so is a damaged folder.
    CDidudLayer* AddLayerCopy(int* index);
    bool SimpleDuplicate() const;
    CDidudLayer* AddLayerForPSD(TBpp32 color);
    CVectorObject* AddVector(CDidudLayer* layer, int position);
    // Deletes the layer, or the folder with exactly the layers nested in it, then SetActive.
    void RemoveLayer(int index);
    // Moves the layer at source (a folder with its contents) so that it lies directly below the layer now at
    // target (target = count: on top). Its parent becomes parentId when that is not -1, else the parent of
    // the layer directly below its new place (root when none). Refused (false, nothing changed) when a folder
    // would enter itself or the result would break a folder's run. The moved layer becomes active.
    bool MoveLayer(int source, int target, int parentId);
    // Moves the run of n layers from slot first so that it stands before the layer now at slot to (to =
    // count: on top); the run's top layer becomes current. False, nothing changed, for a run that does not
    // fit or a destination inside it.
    bool MoveLayerRun(int to, int first, int n);
    // A new empty layer on top of the stack, owned by this document and current (for readers building a
    // stack); null when the stack is full.
    CDidudLayer* AppendLayer();

    // ---- Restoring (engine/document/stack_restore.cpp) ----------------------------------------------------
    // Undo and file merges put layers back through these, so that a layer that stays in the document keeps
    // its address across them and a window holding it (or its id) never meets a freed one.
    // The layer in slot index takes content's properties and images, content gets the old ones; false for
    // a bad index.
    bool RestoreLayer(int index, CDidudLayer& content);
    // Inserts a layer made elsewhere at slot index (0 .. count), made current; false (the layer dropped)
    // when the stack is full or the index is bad.
    bool InsertLayerAt(int index, std::unique_ptr<CDidudLayer> layer);
    // Deletes the layer in slot index alone (a folder's contents stay); the slot below becomes current.
    bool EraseLayerAt(int index);
    // Moves the layer in slot from to slot to, the others keeping their order; current stays on its slot.
    bool MoveLayerSlot(int to, int from);
    // Puts the layers in the order of the ids; false, nothing changed, unless they name every layer once.
    bool OrderLayers(const std::vector<int32_t>& ids);
    // The stack and the selections become source's. A source layer whose id names a layer here is swapped
    // into that layer, a source selection into the selection of its slot; the rest move over. What this
    // document held and source lacks moves to source, which is left with every old content.
    void AdoptLayers(CDidudEngine& source);
    // Moves every layer of source on top of this stack (source is left empty); false, nothing moved, when
    // they do not fit.
    bool AppendLayers(CDidudEngine& source);

    // ---- The folder tree ---------------------------------------------------------------------------------
    CDidudLayer* FindLayerByID(int id) const;
    // Slot of the first layer with the id; -1 when none (or for -1).
    int FindIndexByID(int id) const;
    // first = lowest slot nested in the folder, last = the folder. False (first = -1) for a non-folder, an
    // empty folder, or a folder whose contents do not lie directly below it.
    bool FolderRange(int index, int* first, int* last) const;
    std::vector<int> BelongLayers(int index) const;
    bool BelongFolder(int index, int folderId) const;
    int FolderIndex(int index) const;
    int FolderIndexThrough(int index, bool* visible, int* alpha) const;
    int GetLevel(int index) const;
    int LayerIndent(int index, bool* clipped) const;
    int LayerRoot(int index) const;
    void OpenBelongFolder(int index);
    void UILayerList(std::vector<CDidudLayer*>* list, std::vector<int>* slots) const;
    // The same list for windows, by layer id (which stays valid across undo) and slot.
    void UILayerIds(std::vector<int32_t>* ids, std::vector<int>* slots) const;
    bool LayerVisible(int index) const;
    bool LayerLocked(int index) const;
    bool LayerDraft(int index) const;
    bool LayerLinked(int index, int group) const;
    bool LayerOpened(int index) const;
    NRECT FolderRect(bool exact) const;
    // Checks the stack against the folder rules; with repair, mends what it found (see TLayerStackReport)
    // and keeps the active layer active. True when the stack was sound.
    bool CheckLayerStack(bool repair, TLayerStackReport* report = nullptr);

    // ---- Clipping ----------------------------------------------------------------------------------------
    bool Clippable(int index) const;
    bool Maskable(int index) const { return index != 0; }
    CImage32* ClipBuffer(int index, NRECT** rect, int thread) const;
    void InitFirstFolder(int thread);

    // ---- Command predicates and link groups --------------------------------------------------------------
    bool CanAddLayer() const { return layers.count < kMaxLayers; }
    bool CanDuplicateLayer() const;
    bool CanRemoveLayer() const;
    bool CanTransformLayer() const;
    bool CanLayerToSelect() const { return CanTransformLayer(); }
    bool CanLayerUpper() const;
    bool CanLayerLower() const;
    bool CanSetGroup(int index) const;
    void SetGroup(int index);

    // ---- Document-wide questions -------------------------------------------------------------------------
    void UsedFonts(std::vector<std::u16string>* fonts) const;
    void InitCutState();
    bool IncludeClip() const;
    bool IncludeMask() const;
    bool IncludeVectorLayer() const;
    bool IncludeHalftone() const;
    bool IncludeColoredLayer() const;
    int UsedColor() const;
    int VisibleVectorObjectNum() const;
    int ComicTemplateNum() const;
    int LayerNumWithoutFolder() const;

    // ---- Merging, canvas geometry and layer kind conversion (engine/merge, engine/geometry, engine/convert)
    // None of these records undo: the command that calls one pushes its record first.
    // Whether the active layer may be merged into the layer below it.
    bool CanCombineLayer() const;
    // Merges layer index into the layer below through its mode, opacity, clipping and masking, deletes it
    // and activates the layer below. Refused (false, nothing changed) for a pair of kinds that cannot be
    // drawn into each other; the caller checks CanCombineLayer for the other rules.
    bool CombineLower(int index);
    // Whether the active folder holds something and one more layer fits.
    bool CanCombineFolder() const;
    // Flattens the active folder into one 32-bit layer in its place, named like it, in its mode (a
    // pass-through folder gives a normal layer). Nothing when the active layer is no folder or the new
    // layer cannot be added.
    void CombineFolder();
    // Where a w x h canvas placed by anchor (0 .. 8, row by row from the top-left) lies in the current one;
    // another anchor leaves x and y untouched.
    void TrimOffset(int w, int h, int anchor, int* x, int* y) const;
    // The canvas becomes w x h, the old content placed by the anchor. True.
    bool Resize(int w, int h, int anchor, TProgressCallback progress);
    // The canvas becomes the rectangle (old canvas coordinates): every layer and selection is cropped or
    // extended, guides follow. True.
    bool Trim(const NRECT& rect, TProgressCallback progress);
    // The canvas is scaled to w x h with every layer, selection and guide. True.
    bool Resample(int w, int h, TProgressCallback progress);
    // Turns the canvas: 0 a quarter turn clockwise, 1 counter-clockwise, 2 mirror left-right, 3 upside
    // down, 4 a half turn; other values change nothing. False when an image could not be allocated (the
    // document is then turned only in part: the undo turns a copy).
    bool Rotate(int direction, TProgressCallback progress);
    // A layer's kind becomes 1-bit, 8-bit or 32-bit with its pixels converted (a text layer becomes 32-bit
    // pixels); a layer of the kind already is left alone.
    void ConvertLayerTo1bpp(CDidudLayer* layer, TProgressCallback progress);
    void ConvertLayerTo8bpp(CDidudLayer* layer, bool applyColor, TProgressCallback progress);
    void ConvertLayerTo32bpp(CDidudLayer* layer, TProgressCallback progress);
    // The active 32-bit layer laid over opaque white.
    void ConvertLayerDisableAlpha(TProgressCallback progress);
    // The active 32-bit layer's darkness becomes the opacity of one colour.
    void ConvertLayerBright(TBpp32 color, TProgressCallback progress);
    // The active 8-bit layer's screen baked into its densities (the dots it shows), the screen switched off.
    void ConvertFixHalftone(TProgressCallback progress);

    // ---- Compositing, pixel queries and onion skin (engine/composite/) ---------------------------------
    // Opaque black when the colour's luminance is below 128, else opaque white.
    static TBpp32 IgnoredColor(TBpp32 c);
    // Layer i is a base with at least one layer clipped or masked onto it directly above.
    bool ClipBase(int index) const;
    // The base whose clipping group ends at layer i (layer is slot i's layer), or -1.
    int MergeClipping(const CDidudLayer* layer, int index) const;
    // The eyedropper colour (composed over white); the same with every colour black or white.
    TBpp32 PixelGetDetail(int x, int y, bool black, bool noDraft);
    TBpp32 PixelGetBucketProtect(int x, int y);
    // Through the pixel cache's tiles; 0 outside the canvas.
    TBpp32 PixelGet(int x, int y);
    // Row y of the composed canvas from the pixel cache's rows: null outside the canvas, with markSelection
    // but no active selection (unless the row is held), or when memory for the rows ran out. Never a row
    // that was not composed.
    TBpp32* CacheLine(int y, bool markSelection);
    // The active 32-bit layer's pixel (transparent and outside read white); 0 and is32 false otherwise.
    TBpp32 PixelGetFromLayer(int x, int y, bool& is32) const;
    // A fast approximate composite read from the layer pixels.
    TBpp32 PixelGetB(int x, int y) const;
    // src blended into dst by a blend mode onto a possibly transparent dst (modes 1 .. 11; others nothing).
    static void PixelSet(int32_t mode, TBpp32* dst, const TBpp32* src, unsigned char opacity);
    // The layers that show something at (x, y), top first; whether there is any.
    bool PixelGetExist(int x, int y, bool skipDraft, std::vector<int>& out) const;
    // The base a clipped layer n is drawn onto (found false when there is none).
    int BaseLayer(int n, bool* found) const;
    void GetOverlay3D(const NRECT& src, const NRECT& dst, CImage32& image) const;
    // Sizes the navigator preview and its reduced copy.
    void ResizePreview(int w, int h);
    // The view services of the window that shows this document, which sets them (null: none again); until
    // then the process-wide ones. Work done for this document marks only its own view.
    void SetViews(ViewServices* views) { views_ = views; }
    ViewServices& Views() const { return views_ != nullptr ? *views_ : CurrentViewServices(); }
    // A caller's view when it names one, else the document's.
    ViewServices& Views(ViewServices* given) const { return given != nullptr ? *given : Views(); }
    // Likewise the window services (the progress window of this document's long operations): its
    // window's, until then the process-wide ones.
    void SetWindows(WindowServices* windows) { windows_ = windows; }
    WindowServices& Windows() const { return windows_ != nullptr ? *windows_ : CurrentWindowServices(); }

    class CDidudEngineAnimation* Animation() const { return animation.get(); }
    class CDidudEngineMerged* Merged() const { return merged.get(); }
    class CDidudEngineRaster* Raster() const { return raster.get(); }
    class CDidudEngineOverlay* Overlays() const { return overlay.get(); }
    std::unique_ptr<class CDidudEngineAnimation> animation;
    std::unique_ptr<class CDidudEngineMerged> merged;
    std::unique_ptr<class CDidudEngineRaster> raster;
    std::unique_ptr<class CDidudEngineOverlay> overlay;

    bool busy = false;
    int32_t layerScroll = 0;
    class_array<CDidudLayer, kMaxLayers> layers;
    class_array<CDidudSelect, kMaxSelects> selects;
    CDidudPixelCache pixelCache;
    std::vector<CSnapData> snaps;

private:
    // Slot of the folder named by the layer's parent id; -1 at root or when it names no layer.
    int ParentSlot(int index) const;
    // Calls visit(slot) for each ancestor of the layer, nearest first, while visit answers true. Stops at
    // root, at a parent id naming no layer, and after as many steps as there are layers (a cycle).
    template <class Visit>
    void WalkUp(int index, Visit visit) const;
    // The layer and its objects point at this document.
    void OwnLayer(CDidudLayer* layer);
    // Inserts a new layer owned by this document at slot (clamped to 0 .. count), made active.
    CDidudLayer* InsertNewLayer(int slot);
    CDidudLayer* AddLayerOfType(int32_t type, int* index, bool inFolder, bool below);
    std::u16string NewLayerName(int32_t type, int id) const;
    void EraseLayerSlots(std::vector<int> slots);

    ViewServices* views_ = nullptr;
    WindowServices* windows_ = nullptr;
};

}  // namespace vuvo
