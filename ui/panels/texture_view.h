// CDidudTextureView: the pattern list of the brush window's pattern page, in one of three modes: 0 normal
// (a grid of 50-pixel thumbnails), 1 list (25-pixel rows with two small pictures and the file name),
// 2 catalogue (a grid of 25-pixel pieces of each pattern at a quarter of its size). A left press on another
// pattern selects it; one on the selected pattern asks the window for its paste-pattern dialog. It also
// renders the selected pattern repeated over the window's preview box.
//
// The view points to the window's scroll bar and pattern list, owns neither and never changes the list.
// Coordinates are the window's, y including `topOffset`; points left of or above the list hit nothing.
#pragma once

#include <utility>
#include <vector>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/image/image_view.h"
#include "engine/brush_info/stroke_material.h"
#include "platform/window_handle.h"

namespace vuvo {

class TScrollBar;

enum TTextureViewMode : int { kTextureNormal = 0, kTextureList = 1, kTextureCatalogue = 2 };

// The two 25 x 25 pictures of an entry: its thumbnail scaled down, and the top-left 100 x 100 pixels of
// its loop picture scaled down.
void UpdateTextureListImage(CTextureInfo* t);

class CDidudTextureView {
public:
    // (kind, index): kind 0 nothing, 1 the pattern was selected, 2 the window opens its paste dialog.
    using TResult = std::pair<int, int>;

    CDidudTextureView() = default;
    CDidudTextureView(const CDidudTextureView&) = delete;
    CDidudTextureView& operator=(const CDidudTextureView&) = delete;

    void Initialize(TScrollBar* bar, int top, std::vector<CTextureInfo>* list);
    int BarPos() const;
    // Other values are ignored.
    void SetMode(int m);
    int Mode() const { return mode; }
    void UpdateView(HWND window);
    void UpdateScrollbar();
    void OnResize(int w, int h, int pw, int ph);
    void UpdateTexturePreview();
    void ClearIndex() { onIndex = activeIndex = -1; }
    void SetActiveIndex(int i);
    void SetOnIndex(int i);
    int OnIndex(int x, int y) const;

    static void DrawThumb(CImage32* image, int x, int y, const CTextureInfo* t);
    static void DrawThumbPart(CImage32* image, int x, int y, const CTextureInfo* t);

    TResult OnMouseDown(int x, int y, int button);
    TResult OnMouseMove(int x, int y, int button);
    TResult OnMouseUp(int, int, int) { return {0, 0}; }

    // Repeat src over the whole of dst from the top-left corner.
    static void GetLoopImg(CImage32* dst, const CImage32* src);
    static void GetLoopImg(CImage32* dst, const CImage8* src);
    static void GetLoopImg(CImage32* dst, const CImage1* src);

    TScrollBar* scrollBar = nullptr;
    int mode = kTextureNormal;
    int topOffset = 0;
    std::vector<CTextureInfo>* textures = nullptr;
    CImageViewWin32 view;
    CImageViewWin32 preview;
    int mouseX = 0;
    int mouseY = 0;
    int onIndex = -1;
    int activeIndex = -1;
    int columns = 0;
    int rows = 1;

private:
    int Count() const { return textures != nullptr ? static_cast<int>(textures->size()) : 0; }
    // Normal (c = 50) and catalogue (c = 25) modes.
    void UpdateViewGrid(int c);
    void UpdateViewList();
};

}  // namespace vuvo
