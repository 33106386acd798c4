// The current tool: a tool kind and one sub-mode per kind, shared by every open document and reached
// through DidudTool(). Tool windows, menus and shortcuts change it; the input dispatcher reads it.
#pragma once

#include <cstdint>

namespace vuvo {

// Only pointers to this class appear here, so the declaration is enough and the header need not
// include the other one.
class CDidudControl;

// Tool kinds; 2 is not used.
enum TToolKind : int32_t {
    tkBrush = 0,
    tkFill = 1,
    tkPath = 3,
    tkDiv = 4,     // frame division
    tkSelect = 5,
    tkMove = 6,
    tkView = 7,
    tkText = 8,
    tkGrad = 9,
    tkExt = 10,    // extension tool, identified by extId
};

// Sub-modes of each kind.
enum TBrushMode : int32_t { bmNormal = 0, bmDot = 1, bmStamp = 2, bmEraser = 3 };
// For input, fmPolygon, fmLine and fmFrame count as polygons (UIPolygon), fmRect, fmEllipse and
// fmFrameRect as rectangles (UIRect), and fmBucket as neither.
enum TFillMode : int32_t {
    fmRect = 0, fmEllipse = 1, fmPolygon = 2, fmLine = 3, fmBucket = 4, fmFrame = 5, fmFrameRect = 6
};
enum TPathMode : int32_t { pmVertex = 0, pmAdd = 1, pmDelete = 2, pmPick = 3 };
// smPen is the exception among these: TypeBrush and BrushSnappable group it with the brushes.
enum TSelectMode : int32_t { smRect = 0, smEllipse = 1, smPolygon = 2, smRope = 3, smWand = 4, smPen = 5 };
enum TMoveMode : int32_t { mmMove = 0, mmRotate = 1 };
enum TViewMode : int32_t { vmMove = 0, vmRotate = 1, vmSpoit = 2, vmZoomIn = 3, vmZoomOut = 4, vmRuler = 5 };

// kind decides which sub-mode field counts. The others keep their values, so a kind can come back
// in the sub-mode it was last used in, and code must test kind together with the field, as the Is
// methods do. SetMode writes only the field of the current kind, so kind has to be set before it.
class CDidudTool {
public:
    bool keepEdge = false;    // the edge brush keeps its density buffers from the previous stroke
    int32_t kind = tkBrush;
    // In each sub-mode enum 0 is the first entry, so these zeros start the brush in bmNormal, the
    // fill in fmRect and so on.
    int32_t brushMode = 0;
    int32_t fillMode = 0;
    int32_t selectMode = 0;
    int32_t pathMode = 0;
    int32_t moveMode = 0;
    int32_t viewMode = 0;
    // Counts only while kind is tkExt; choosing another kind leaves the old id in place.
    int32_t extId = 0;
    int32_t selectOp = 0;     // selection combination without modifiers: 0 replace, 1 add, 2 subtract

    // kind and every field after it; keepEdge stays.
    void Copy(const CDidudTool* other);

    bool IsBrush() const { return kind == tkBrush; }
    bool IsFill() const { return kind == tkFill; }
    bool IsPath() const { return kind == tkPath; }
    bool IsDiv() const { return kind == tkDiv; }
    bool IsSelect() const { return kind == tkSelect; }
    bool IsMove() const { return kind == tkMove; }
    bool IsView() const { return kind == tkView; }
    bool IsText() const { return kind == tkText; }
    bool IsGrad() const { return kind == tkGrad; }
    // Both kind and id must match, so one extension tool is not taken for another.
    bool IsExt(int32_t id) const { return kind == tkExt && extId == id; }

    // True for bmNormal only; the other brush sub-modes have tests of their own.
    bool IsBrushBrush() const { return IsBrush() && brushMode == bmNormal; }
    bool IsBrushDot() const { return IsBrush() && brushMode == bmDot; }
    bool IsBrushStamp() const { return IsBrush() && brushMode == bmStamp; }
    bool IsBrushErase() const { return IsBrush() && brushMode == bmEraser; }
    bool IsFillRect() const { return IsFill() && fillMode == fmRect; }
    bool IsFillEllipse() const { return IsFill() && fillMode == fmEllipse; }
    bool IsFillPolygon() const { return IsFill() && fillMode == fmPolygon; }
    bool IsFillLine() const { return IsFill() && fillMode == fmLine; }
    bool IsFillBucket() const { return IsFill() && fillMode == fmBucket; }
    bool IsFillFrame() const { return IsFill() && fillMode == fmFrame; }
    bool IsFillFrameRect() const { return IsFill() && fillMode == fmFrameRect; }
    bool IsPathVertex() const { return IsPath() && pathMode == pmVertex; }
    bool IsPathAdd() const { return IsPath() && pathMode == pmAdd; }
    bool IsPathDelete() const { return IsPath() && pathMode == pmDelete; }
    bool IsPathPick() const { return IsPath() && pathMode == pmPick; }
    bool IsSelectRect() const { return IsSelect() && selectMode == smRect; }
    bool IsSelectEllipse() const { return IsSelect() && selectMode == smEllipse; }
    bool IsSelectPolygon() const { return IsSelect() && selectMode == smPolygon; }
    bool IsSelectRope() const { return IsSelect() && selectMode == smRope; }
    bool IsSelectWand() const { return IsSelect() && selectMode == smWand; }
    bool IsSelectPen() const { return IsSelect() && selectMode == smPen; }
    bool IsMoveMove() const { return IsMove() && moveMode == mmMove; }
    bool IsMoveRot() const { return IsMove() && moveMode == mmRotate; }
    bool IsViewMove() const { return IsView() && viewMode == vmMove; }
    bool IsViewRot() const { return IsView() && viewMode == vmRotate; }
    bool IsViewSpoit() const { return IsView() && viewMode == vmSpoit; }
    bool IsViewZoomIn() const { return IsView() && viewMode == vmZoomIn; }
    bool IsViewZoomOut() const { return IsView() && viewMode == vmZoomOut; }
    bool IsViewRuler() const { return IsView() && viewMode == vmRuler; }

    // Each call of Set names a kind together with the field and value that belong to it. A
    // mismatched field would change what another kind remembers and leave this kind in its old
    // sub-mode.
    void SetBrushNormal() { Set(tkBrush, &brushMode, bmNormal); }
    void SetBrushDot() { Set(tkBrush, &brushMode, bmDot); }
    void SetBrushStamp() { Set(tkBrush, &brushMode, bmStamp); }
    void SetBrushEraser() { Set(tkBrush, &brushMode, bmEraser); }
    void SetFillRect() { Set(tkFill, &fillMode, fmRect); }
    void SetFillEllipse() { Set(tkFill, &fillMode, fmEllipse); }
    void SetFillPolygon() { Set(tkFill, &fillMode, fmPolygon); }
    void SetFillLine() { Set(tkFill, &fillMode, fmLine); }
    void SetFillBucket() { Set(tkFill, &fillMode, fmBucket); }
    void SetFillFrame() { Set(tkFill, &fillMode, fmFrame); }
    void SetFillFrameRect() { Set(tkFill, &fillMode, fmFrameRect); }
    void SetMove() { Set(tkMove, &moveMode, mmMove); }
    // Rotating is a sub-mode of tkMove, so IsMove holds after this call as well.
    void SetRot() { Set(tkMove, &moveMode, mmRotate); }
    void SetSelectRect() { Set(tkSelect, &selectMode, smRect); }
    void SetSelectEllipse() { Set(tkSelect, &selectMode, smEllipse); }
    void SetSelectPolygon() { Set(tkSelect, &selectMode, smPolygon); }
    void SetSelectRope() { Set(tkSelect, &selectMode, smRope); }
    void SetSelectWand() { Set(tkSelect, &selectMode, smWand); }
    void SetSelectPen() { Set(tkSelect, &selectMode, smPen); }
    void SetViewMove() { Set(tkView, &viewMode, vmMove); }
    void SetViewRot() { Set(tkView, &viewMode, vmRotate); }
    void SetViewSpoit() { Set(tkView, &viewMode, vmSpoit); }
    void SetViewZoomIn() { Set(tkView, &viewMode, vmZoomIn); }
    void SetViewZoomOut() { Set(tkView, &viewMode, vmZoomOut); }
    void SetViewRuler() { Set(tkView, &viewMode, vmRuler); }
    // These keep the kind's last sub-mode.
    void SetPath() { kind = tkPath; }
    // Frame division, text and gradient have no field in ModeField, so setting kind is all there
    // is to do.
    void SetDiv() { kind = tkDiv; }
    void SetText() { kind = tkText; }
    void SetGrad() { kind = tkGrad; }
    void SetExt(int32_t id) {
        kind = tkExt;
        extId = id;
    }

    // The sub-mode of the current kind; kinds without one ignore it.
    void SetMode(int32_t m);
    // ofKind need not be the current kind. A kind without a sub-mode gives 0, which looks the same
    // as a first sub-mode.
    int32_t GetMode(int32_t ofKind) const;

    // The brush takes its shape from lineMode in the control, hence the parameter; with a null
    // control a brush answers false.
    bool UIPolygon(const CDidudControl* control) const;
    bool UICurve(const CDidudControl* control) const;
    bool UIRect() const;
    bool UIShiftSnap() const;
    bool TypeEdit() const;
    bool TypeBrush() const;
    bool TypeBrushScript() const;
    // No tool satisfies both this and ShapeSnappable; view and extension tools satisfy neither.
    bool BrushSnappable() const;
    bool ShapeSnappable() const;

private:
    // modeField has to point into this same object, at the field that ModeField gives for k.
    void Set(int32_t k, int32_t* modeField, int32_t mode) {
        kind = k;
        *modeField = mode;
    }
    // The sub-mode field of a kind, or null; const or not as the tool is.
    template <class Self>
    static auto ModeField(Self& self, int32_t ofKind) -> decltype(&self.brushMode) {
        // Self is deduced as const from GetMode and as non-const from SetMode, so one switch
        // serves both and the pointer's type follows.
        switch (ofKind) {
            case tkBrush: return &self.brushMode;
            case tkFill: return &self.fillMode;
            case tkPath: return &self.pathMode;
            case tkSelect: return &self.selectMode;
            case tkMove: return &self.moveMode;
            case tkView: return &self.viewMode;
            // Reached for tkDiv, tkText, tkGrad, tkExt and unknown values; SetMode then writes
            // nothing.
            default: return nullptr;
        }
    }
};

// The one current tool of the program.
CDidudTool& DidudTool();

}  // namespace vuvo
