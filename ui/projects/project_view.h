// CDidudProjectView: the one open comic project (its settings and page list, read from and written to its
// ".pmps" file) together with the state of the project window's page view, which shows the pages as the
// spreads of a book.
//
// A project is closed when its page list is empty. Page i has the number i + pageBegin; rows of the view
// (spreads) end after every odd number. The project owns its pages, the view image and its path; it does
// not own the scroll bar or the windows it draws into.
//
// The model half (project_list.cpp, project_file.cpp) needs neither Qt nor the toolkit; only the view half
// (page_view.cpp) touches the scroll bar.
//
// The file is outside input: numbers are limited as they are read (sizes, resolution, nombre style, page
// count), page file names that could leave the project folder are dropped, and a file that cannot be read
// changes nothing. Saving goes through a temporary file, so a failed or killed save keeps the old file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "platform/window_handle.h"
#include "ui/projects/project_page.h"

namespace vuvo {

class TScrollBar;

// Limits of what a project holds, whatever its file or a dialog says.
inline constexpr int kProjectMaxPages = 9999;
inline constexpr int kProjectMaxPixelSide = 32760;
inline constexpr int kProjectMaxDpi = 10000;
inline constexpr int kProjectDefaultDpi = 600;
inline constexpr double kProjectMaxNombreSize = 512.0;  // points
// The largest source thumbnail a page keeps (the largest view size, 256, shows 235 pixels).
inline constexpr int kProjectMaxSourceThumb = 256;

// Units of the page width and height.
enum TProjectUnit : int { kProjectUnitPixel = 0, kProjectUnitCm = 1, kProjectUnitInch = 2 };

class CDidudProjectView {
public:
    CDidudProjectView() = default;
    CDidudProjectView(const CDidudProjectView&) = delete;
    CDidudProjectView& operator=(const CDidudProjectView&) = delete;

    // ---- Settings and page list (project_list.cpp) ---------------------------------------------------
    // The settings of a new project, no pages; the path and the thumbnail size stay.
    void InitProject();
    void InitNombre() { nombreStyle.Init(); }
    // n empty pages (limited to 0 .. kProjectMaxPages) in place of the old ones.
    void SetPageNum(int n);
    void SetPageBegin(int begin) { pageBegin = begin; }
    void SetPageDir(int dir) { pageDir = dir; }
    void SetNombre(bool on) { nombre = on; }
    void SetH(int h) { thumbSize = h; }
    void Initialize(TScrollBar* bar, int y) {
        scrollBar = bar;
        displayOffsetY = y;
    }

    int PageNum() const { return static_cast<int>(pages.size()); }
    // Null outside the list.
    CDidudPage* Page(int i);
    const CDidudPage* Page(int i) const;
    // The current page, null when there is none.
    CDidudPage* Page() { return Page(currentPage); }
    // The first page whose PagePath is path (exact compare), with its index; null when none.
    CDidudPage* Page(const std::u16string& path, int* index);
    // The project folder followed by page i's file name.
    std::u16string PagePath(int i) const;
    std::u16string PagePath() const { return PagePath(currentPage); }
    bool PageIncluded(const std::u16string& path) const;
    // The number printed on page i (64-bit: the first number comes from the file unbounded).
    int64_t PageNumber(int i) const { return static_cast<int64_t>(i) + pageBegin; }

    // n empty pages before index (index == PageNum() appends); nothing for an index outside 0 .. PageNum()
    // or n < 1; never past kProjectMaxPages pages.
    void Insert(int index, int n);
    void Insert(int n) { Insert(currentPage, n); }
    // Removes the current page n times, keeping at least one page; the current page stays in the list.
    void Remove(int n);
    // Page size in pixels, truncated, limited to 1 .. kProjectMaxPixelSide.
    int PixelWidth() const;
    int PixelHeight() const;
    // No pages: the project is closed. Settings and path stay.
    void Close();
    bool IsClosed() const { return pages.empty(); }

    // ---- Spreads ----------------------------------------------------------------------------------
    // 1 when page i is a left-hand page, 0 a right-hand page.
    int Side(int i) const;
    // The other page of i's row, -1 when i stands alone.
    int NeighborIndex(int i) const;
    // The row (spread) of page i, -1 outside the list.
    int LayerPos(int i) const;
    int LayerNum() const;
    // At most one spread flag per row, on its first flagged page; none on a page that stands alone.
    void UpdateSpreadPage();

    // ---- Thumbnails ---------------------------------------------------------------------------------
    // Re-reads page i's thumbnail and summary from its document; a missing document (or a file name that
    // is not a bare name) makes the page not created and sets *changed.
    void UpdateThumbnail(int i, bool* changed);
    // image becomes the page's source thumbnail, fitted into the view's square as its display thumbnail.
    void SetThumbnail(CDidudPage* page, const CImage32* image);
    // Every page's display thumbnail again from its source (after the thumbnail size changed); each is
    // made when it is next shown.
    void UpdateThumb();
    // Page i's display thumbnail, made from its source first when that changed; null outside the list.
    CImage32* DisplayThumb(int i);
    // What the view shows for page i: the thumbnail or a blank sheet of the paper's aspect, framed.
    void GetPageThumb(int i, CImage32* out);

    // ---- File (project_file.cpp) ---------------------------------------------------------------------
    // Writes the project to projectPath; false (the old file kept) when it cannot.
    bool Save();
    // Reads a ".pmps"; false when the file is missing or is not a project, and then nothing changes.
    // *changed tells that pages lost their document (missing files, unsafe names).
    bool Open(const std::u16string& path, bool* changed);
    // Why the last Open or Save failed (English, for logs and tests); empty after a success.
    const std::string& LastError() const { return lastError; }

    // The limits the reader applies; the dialogs may use them too.
    static int LimitDpi(int dpi);
    static int LimitPageCount(int n);
    // value in its unit, moved so that its pixel size lies in 1 .. kProjectMaxPixelSide at dpi.
    static double LimitPageSide(double value, int unit, int dpi);
    static double LimitNombreSize(double size);
    static int LimitNombreEdge(int edge);

    // ---- Page view (page_view.cpp) --------------------------------------------------------------------
    // w x h is the client area less the scroll bar.
    void OnResize(HWND window, int w, int h);
    void UpdateView(HWND window);
    void OnMouseDown(HWND window, int x, int y, int button);
    void OnMouseMove(int x, int y);
    // *moved: the page order changed (the window saves). Answers 0 (no update flags).
    int OnMouseUp(HWND window, int x, int y, int button, bool* moved);
    // The page under the pointer, -1 none.
    int OnDoubleClick(HWND window);
    // notches > 0 scroll down by a quarter row each; redraws.
    void OnMouseWheel(HWND window, int notches);
    // The label beside page i: its number, or both numbers of its spread, the left-hand page's first.
    std::u16string PageLabel(int i) const;
    // The page whose view rectangle holds (x, y): the last such in list order, -1 none.
    int PageAt(int x, int y) const;
    int ScrollPos() const;

    // ---- Data ---------------------------------------------------------------------------------------
    int thumbSize = 70;
    int pageBegin = 1;
    int pageDir = 0;  // 0 binding on the right (odd numbers left-hand), 1 on the left
    bool nombre = true;
    std::vector<CDidudPage> pages;
    TScrollBar* scrollBar = nullptr;
    int displayOffsetY = 0;
    CImageViewWin32 view;
    std::u16string projectPath;
    bool mousePressed = false;
    int mouseX = -1;
    int mouseY = -1;
    int pressX = -1;
    int pressY = -1;
    bool dragging = false;
    int dragSource = -1;
    bool doubleClicked = false;
    int hover = -1;
    int currentPage = -1;
    double pageWidth = 1024.0;
    double pageHeight = 1024.0;
    int unitX = kProjectUnitPixel;
    int unitY = kProjectUnitPixel;
    int layerType = 0;  // in memory only
    int dpi = kProjectDefaultDpi;
    int type = -1;      // paper preset of the new-project dialog
    CDidudNombreInfo nombreStyle;

private:
    // Valid indexes or -1 for the current page, the hover and the drag after the list changed.
    void KeepIndexesInList();
    bool ValidIndex(int i) const { return i >= 0 && i < PageNum(); }

    std::string lastError;
};

}  // namespace vuvo
