// CDidudUndo: the undo history of one document: a ring of 128 steps, each an undo record (the state from
// before the edit) and a redo record (the state from before the undo, filled when the step is undone),
// kept within a byte budget (64 MiB) by dropping the oldest steps; the newest step always stays, however
// large. Callers push a labelled record just before they change the document.
//
// Byte counts are 64-bit: one 32760 x 32760 layer is about 4 GiB and must not wrap the budget's sum.
// Serial() counts every change of the history (push, undo, redo, clear) so that auto-save can tell whether
// the document moved since its last run, also when undo and push bring position back to the same slot.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/rect.h"
#include "engine/document/engine.h"
#include "engine/undo/snapshot.h"
#include "engine/undo/tile_packer.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

inline constexpr int kUndoSteps = 128;
inline constexpr int64_t kUndoBudget = 64 * 1024 * 1024;

using TUndoType = int32_t;
enum : TUndoType {
    kUndoRect32 = 0, kUndoRect8 = 1, kUndoRect1 = 2, kUndoSelectRect = 3,
    kUndoLayer = 10, kUndoLayerAdd = 11, kUndoLayerDelete = 12, kUndoLayerInsert = 13, kUndoLayerInserts = 14,
    kUndoLayerSelect = 15,
    kUndoLayerProp = 20, kUndoLayerMerge = 21, kUndoLayerMove = 22, kUndoLayerMovePart = 23,
    kUndoLayerMovePartCopy = 24, kUndoLayerMoveMany = 25, kUndoLayer2 = 26, kUndoGroup = 27,
    kUndoVector = 30, kUndoVectorAdd = 31, kUndoVectorDelete = 32, kUndoVectorProp = 33, kUndoVectorInsert = 34,
    kUndoVectorMoves = 35, kUndoVectorRotates = 36,
    kUndoRotate = 40,
    kUndoCore = 50, kUndoRange = 51,
    kUndoDpi = 60, kUndoBG = 61,
    kUndoMatAdd = 70, kUndoMatDelete = 71, kUndoMatMove = 72, kUndoMatInsert = 73,
};

// Canvas rotations and flips of a kind 40 step.
using TUndoRotType = int32_t;
enum : TUndoRotType { kUndoRotRight = 0, kUndoRotLeft = 1, kUndo180 = 2, kUndoMirror = 3, kUndoUpsideDown = 4 };

struct TUndoData {
    TUndoType type = 0;
    std::string label;
    std::unique_ptr<CImageTile32> image32;
    std::unique_ptr<CImageTile8> image8;
    std::unique_ptr<CImageTile8> selectionCopy;
    std::unique_ptr<CImageTile1> image1;
    NRECT rect;
    std::unique_ptr<CTilePacker32> packed32;
    std::unique_ptr<CTilePacker8> packed8;
    std::unique_ptr<CTilePacker1> packed1;
    std::unique_ptr<CDidudEnginePacked> documentSnapshot;
    std::unique_ptr<CDidudLayerPacked> layerSnapshot;
    std::unique_ptr<CDidudLayerPacked> layerSnapshot2;
    std::unique_ptr<CVectorObject> vectorCopy;
    std::unique_ptr<CVectorProp> vectorProp;
    TDidudLayerProp layerProp;
    std::vector<int32_t> list;
    std::vector<int32_t> idList;
    int32_t i0 = 0, i1 = 0, i2 = 0, i3 = 0;
    double d0 = 0.0, d1 = 0.0, d2 = 0.0, d3 = 0.0, d4 = 0.0;
    std::vector<CVector2<double>> points;
    TBpp32 colour = Bpp32(0);
    int32_t selectType = kSelectNone;
    TUndoRotType rotType = 0;
    // Set when packing ran out of memory: the step cannot be undone.
    bool incomplete = false;
    // Moves (kinds 22 and 25): where the image of each moved layer lay (offset and size) when the record
    // was made, one per layer in the order the record names them; empty when not known. A move re-fits
    // the image around its content, so without them an undone move would leave older rectangle records
    // of the layer off their place.
    std::vector<NRECT> placements;
    // Ids of the layers i0 and i1 name when the step was recorded (-1 unknown); a step whose layer is gone
    // is refused.
    int32_t layerId = -1;
    int32_t layerId2 = -1;
};

class CDidudUndo {
public:
    CDidudUndo();
    ~CDidudUndo();
    CDidudUndo(const CDidudUndo&) = delete;
    CDidudUndo& operator=(const CDidudUndo&) = delete;

    // ---- Pushes (one labelled step each) -----------------------------------------------------------------
    // Nothing at all for an empty rectangle.
    void PushUndoRect(const CImageTile32& tiles, const NRECT* r, int layer, const std::string& label);
    void PushUndoRect(const CImageTile8& tiles, const NRECT* r, int layer, const std::string& label);
    void PushUndoRect(const CImageTile1& tiles, const NRECT* r, int layer, const std::string& label);
    void PushUndoSelectRect(const CImageTile8& mask, const NRECT* r, int selection, int32_t selectType,
                            const std::string& label);
    void PushUndoLayer(const CDidudLayer* layer, int index, const std::string& label);
    void PushUndoLayerAdd(int index, const std::string& label);
    void PushUndoLayerDelete(const CDidudLayer* layer, int index, const std::string& label);
    void PushUndoLayerInsert(const CDidudEngine& doc, int to, int from, const std::string& label);
    void PushUndoLayerInserts(const CDidudEngine& doc, const std::string& label);
    void PushUndoLayerSelect(const CDidudLayer* layer, int index, const CDidudSelect* sel, const std::string& label);
    void PushUndoLayerProp(int index, const TDidudLayerProp& prop, const std::string& label);
    void PushUndoLayerMerge(const CDidudLayer* upper, int upperIndex, const CDidudLayer* lower, int lowerIndex,
                            bool flag, const std::string& label);
    // The layer (when given) is where the move starts from: its image's place is kept with the step. The
    // form without it takes the layer from the bound document.
    void PushUndoLayerMove(const CDidudLayer* layer, int index, int dx, int dy, const std::string& label);
    void PushUndoLayerMove(int index, int dx, int dy, const std::string& label);
    void PushUndoLayerMovePart(const CDidudLayer* layer, int index, const CDidudSelect* sel, const NRECT* r,
                               const std::string& label);
    void PushUndoLayerMovePartCopy(const CDidudLayer* layer, int index, const NRECT* r, const std::string& label);
    // Pushed before the layers move: with a document (given, or else the bound one) the images' places are
    // kept with the step.
    void PushUndoLayerMoveMany(const std::vector<int>& layers, int dx, int dy, const std::string& label,
                               const CDidudEngine* doc = nullptr);
    void PushUndoLayer2(const CDidudLayer* a, const CDidudLayer* b, int ia, int ib, const std::string& label);
    void PushUndoGroup(const CDidudEngine& doc, const std::string& label);
    void PushUndoVector(const CVectorObject* v, int layer, int object, const std::string& label);
    void PushUndoVectorAdd(int layer, int object, const std::string& label);
    void PushUndoVectorDelete(const CVectorObject* v, int layer, int object, const std::string& label);
    // The properties of object `object` before a property change (a copy of prop is kept).
    void PushUndoVectorProp(const CVectorProp& prop, int layer, int object, const std::string& label);
    void PushUndoVectorInsert(int layer, int to, int from, const std::string& label);
    void PushUndoVectorMoves(const CDidudLayer* layer, int index, double dx, double dy, const std::string& label);
    void PushUndoVectorRotates(const CDidudLayer* layer, int index, double angle, double cx, double cy,
                               const std::string& label);
    void PushUndoRotate(TUndoType kind, TUndoRotType rot, const std::string& label);
    void PushUndoCore(const CDidudEngine& doc, const std::string& label);
    void PushUndoRange(const CDidudEngine& doc, int first, int last, const std::string& label);
    void PushUndoDpi(int oldDpi, int newDpi, const std::string& label);
    void PushUndoBG(const CDidudEngine& doc, const std::string& label);
    void PushUndoMatAdd(const CDidudLayer* layer, int index, const CImageTile32* image, const std::string& label);
    void PushUndoMatDelete(const CDidudLayer* layer, int index, const std::string& label);
    void PushUndoMatMove(const CDidudLayer* layer, int index, const std::string& label);
    void PushUndoMatInsert(int index, int from, int to, const std::string& label);

    // ---- Navigation --------------------------------------------------------------------------------------
    bool CanUndo() const { return count != 0 && count + undone != 0; }
    bool CanRedo() const { return undone != 0; }
    // Null exactly when CanUndo / CanRedo is false.
    const TUndoData* NextUndo() const;
    const TUndoData* NextRedo() const;

    // Undo of the next step: fills its redo record with the present state and restores the undo record
    // (UndoRedoApply in engine/undo/undo_apply.h, without the window refresh flags). A step that fails (a
    // tile that cannot be allocated, a damaged record) answers false, changes nothing and is not counted.
    bool PopUndo(CDidudEngine& doc);
    // Redo of the next undone step, likewise.
    bool PopRedo(CDidudEngine& doc);
    // Forgets the undone steps, as the next push would: a step undone to take back a failed command goes.
    void DropRedo();

    // ---- Bookkeeping -------------------------------------------------------------------------------------
    // Opens the next step's record of this kind and label (dropping any redo steps).
    TUndoData* BeforePushed(TUndoType type, const std::string& label);
    void AfterPushed();
    void CutBySize();
    void Clear();
    static void Clear(TUndoData* d);
    static void InitUndoData(TUndoData* d);
    uint64_t Size() const;
    static uint64_t Size(const TUndoData* d);
    void SetCutSize(int64_t bytes) { cutSize = bytes; }
    // The memory of dropped steps kept for the next pushes (null when it could not be made).
    const CPackPool* Pool() const { return pool_.get(); }
    // After a successful save.
    void SetSaved() { modifiedCount = 0; }
    // The document the pushes describe: each record then notes the ids of the layers it names.
    void Bind(const CDidudEngine* doc) { document = doc; }

    int32_t Count() const { return count; }
    int32_t Position() const { return position; }
    int32_t Undone() const { return undone; }
    int32_t ModifiedCount() const { return modifiedCount; }
    uint64_t Serial() const { return serial; }
    const TUndoData& UndoRecord(int slot) const { return undoRecords[Wrap(slot)]; }
    const TUndoData& RedoRecord(int slot) const { return redoRecords[Wrap(slot)]; }

    int32_t packMode = pmSnappy;
    int64_t cutSize = kUndoBudget;

private:
    static int Wrap(int slot) { return ((slot % kUndoSteps) + kUndoSteps) % kUndoSteps; }
    template <class TTiles, class TPacker>
    void PushRect(const TTiles& tiles, const NRECT* r, int layer, TUndoType kind,
                  std::unique_ptr<TPacker> TUndoData::*field, const std::string& label);
    void MaterialRecord(TUndoData* d, const CDidudLayer* layer, int index, bool withImage);
    std::unique_ptr<CDidudEnginePacked> NewDocumentSnapshot() const;
    // Frees the kept memory of dropped steps past what the history may hold.
    void TrimPool();

    friend class CUndoApply;  // engine/undo/undo_apply.cpp

    const CDidudEngine* document = nullptr;
    std::array<TUndoData, kUndoSteps> undoRecords;
    std::array<TUndoData, kUndoSteps> redoRecords;
    int32_t count = 0;
    int32_t position = 0;
    int32_t undone = 0;
    int32_t modifiedCount = 0;
    uint64_t serial = 0;
    std::shared_ptr<CPackPool> pool_;
};

}  // namespace vuvo
