/*
 * Keeps the model half of a comic project: settings, page list, pairing of pages into spreads, and
 * thumbnails. Page lookups go through ValidIndex, and the functions that can shorten the list end
 * with KeepIndexesInList, so the current page, hover and drag never point past its end. Thumbnails
 * move in two steps: UpdateThumbnail reads a page's source picture and marks it stale, and
 * DisplayThumb fits it to the view size when it is first wanted. The Limit functions bring outside
 * numbers into the range the rest relies on.
 */
#include "ui/projects/project_view.h"

#include <algorithm>
#include <cmath>

#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/geometry/rect.h"
#include "core/geometry/units.h"
#include "fileformats/pmp/pmp_document.h"
#include "tiles/transform/stretch.h"
#include "ui/panels/panel_draw.h"
#include "vector/text/text_balloon_data.h"

namespace vuvo {
namespace {

double ProjectToPixel(double value, int unit, int dpi) {
    if (unit == kProjectUnitCm) return Cm2Pixel(value, dpi);
    if (unit == kProjectUnitInch) return Inch2Pixel(value, dpi);
    return value;
}

// Truncates rather than rounds: 1.9 pixels give 1. Zero, negative and NaN sizes also give 1, so
// callers can divide by the result.
int ProjectPixelSide(double value, int unit, int dpi) {
    const double px = ProjectToPixel(value, unit, dpi);
    // Also catches NaN; a double beyond the int range must not reach the cast.
    if (!(px >= 1.0)) return 1;
    if (px >= kProjectMaxPixelSide) return kProjectMaxPixelSide;
    return static_cast<int>(px);
}

// The blank sheet's checker tests each coordinate against the cell size as a bit mask, so a cell of 5 gives
// squares of 4 (the core's board takes the true remainder for sizes that are not powers of two).
void ProjectChecker(CImage32* image, TBpp32 c1, TBpp32 c2, int cell) {
    // With cell 5 the mask is 4 and half is 2: x & 4 is 0 for x = 0..3 and 4 for x = 4..7, so the
    // colour changes every four pixels.
    const int mask = cell - 1, half = cell / 2;
    for (int y = 0; y < image->height; ++y) {
        const bool rowFirst = (y & mask) < half;
        TBpp32* row = image->PixelAddress(0, y);
        for (int x = 0; x < image->width; ++x) row[x] = ((x & mask) < half) == rowFirst ? c1 : c2;
    }
}

}  // namespace

void CDidudPage::Clear() {
    fileName.clear();
    thumb.Resize(1, 1);
    // Has to drop along with the name: sourceThumb still holds the old picture, and a stale flag
    // would make DisplayThumb fit it again.
    thumbStale = false;
    spread = false;
    nombreDisabled = false;
    hasComicTemplate = false;
    docWidth = 1;
    docHeight = 1;
    docDpi = 600;
    nombrePos = kNombreProject;
    ResetNombreAdjust();
}

void CDidudProjectView::InitProject() {
    pageWidth = 1024.0;
    pageHeight = 1024.0;
    unitX = kProjectUnitPixel;
    unitY = kProjectUnitPixel;
    layerType = 0;
    dpi = kProjectDefaultDpi;
    type = -1;
    pageBegin = 1;
    pageDir = 0;
    nombre = true;
    pages.clear();
    InitNombre();
    // Runs after the list is emptied, so the current page, hover and drag all become -1.
    KeepIndexesInList();
}

void CDidudProjectView::SetPageNum(int n) {
    // Clearing first makes every page a fresh one; resize alone would keep the old entries at the
    // front.
    pages.clear();
    pages.resize(static_cast<size_t>(LimitPageCount(n)));
    KeepIndexesInList();
}

void CDidudProjectView::KeepIndexesInList() {
    if (!ValidIndex(currentPage)) currentPage = -1;
    if (!ValidIndex(hover)) hover = -1;
    if (!ValidIndex(dragSource)) {
        // The drag ends together with its source, so dragging is not left set with no page to
        // move.
        dragSource = -1;
        dragging = false;
    }
}

CDidudPage* CDidudProjectView::Page(int i) { return ValidIndex(i) ? &pages[static_cast<size_t>(i)] : nullptr; }

const CDidudPage* CDidudProjectView::Page(int i) const {
    return ValidIndex(i) ? &pages[static_cast<size_t>(i)] : nullptr;
}

CDidudPage* CDidudProjectView::Page(const std::u16string& path, int* index) {
    for (int i = 0; i < PageNum(); ++i) {
        if (PagePath(i) == path) {
            if (index) *index = i;
            return &pages[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

// For an index outside the list, or a page without a document, the result is the folder alone.
std::u16string CDidudProjectView::PagePath(int i) const {
    const CDidudPage* page = Page(i);
    return GetFileFolder(projectPath) + (page ? page->fileName : std::u16string());
}

bool CDidudProjectView::PageIncluded(const std::u16string& path) const {
    for (int i = 0; i < PageNum(); ++i)
        if (PagePath(i) == path) return true;
    return false;
}

// Room is counted first: with 9990 pages and n = 20, only 9 are added. The indexes stay valid
// because the list only grows, but they do not follow their pages: after an insert at currentPage
// it names the first new page. Pointers to pages taken earlier may dangle afterwards.
void CDidudProjectView::Insert(int index, int n) {
    if (index < 0 || index > PageNum() || n < 1) return;
    const int room = kProjectMaxPages - PageNum();
    if (room <= 0) return;
    pages.insert(pages.begin() + index, static_cast<size_t>(std::min(n, room)), CDidudPage());
}

void CDidudProjectView::Remove(int n) {
    if (!ValidIndex(currentPage)) return;
    // Each erase moves the following pages down, so the same index names the next page to go. With
    // 5 pages, currentPage 3 and n = 3, two pages go, the index then lies past the end and the
    // loop stops; currentPage becomes 2.
    for (int k = 0; k < n && PageNum() > 1; ++k) {
        if (currentPage >= PageNum()) break;
        pages.erase(pages.begin() + currentPage);
    }
    if (currentPage >= PageNum()) currentPage = PageNum() - 1;
    KeepIndexesInList();
}

int CDidudProjectView::PixelWidth() const { return ProjectPixelSide(pageWidth, unitX, dpi); }
int CDidudProjectView::PixelHeight() const { return ProjectPixelSide(pageHeight, unitY, dpi); }

void CDidudProjectView::Close() {
    pages.clear();
    KeepIndexesInList();
}

// With pageDir 0 odd numbers give 1 (left) and even ones 0; any other pageDir swaps them.
int CDidudProjectView::Side(int i) const {
    const bool odd = (PageNumber(i) & 1) != 0;
    return (pageDir != 0) != odd ? 1 : 0;
}

// An odd first number leaves page 0 alone in row 0: pages 1 and 2 share row 1, pages 3 and 4 row
// 2. An even first number pairs from the start: 0 and 1, then 2 and 3.
int CDidudProjectView::LayerPos(int i) const {
    if (!ValidIndex(i)) return -1;
    return (pageBegin & 1) != 0 ? (i + 1) / 2 : i / 2;
}

int CDidudProjectView::LayerNum() const {
    const int n = PageNum();
    // Four pages from number 1 make 2 + 1 = 3 rows (one, two and one page); from number 2 they
    // make 2.
    return n / 2 + (((pageBegin & 1) != 0 || (n & 1) != 0) ? 1 : 0);
}

int CDidudProjectView::NeighborIndex(int i) const {
    const int row = LayerPos(i);
    if (row < 0) return -1;
    // i - 1 and i + 1 may lie outside the list; LayerPos then answers -1, which cannot equal a
    // valid row.
    if (LayerPos(i - 1) == row) return i - 1;
    if (LayerPos(i + 1) == row) return i + 1;
    return -1;
}

// Walks in list order, so a flagged page clears its partner before the loop reaches it, and the
// first flag of a row wins. Needed after changes that shift pages, since a page's row depends on
// its index.
void CDidudProjectView::UpdateSpreadPage() {
    for (int i = 0; i < PageNum(); ++i) {
        CDidudPage& page = pages[static_cast<size_t>(i)];
        if (!page.spread) continue;
        const int n = NeighborIndex(i);
        if (n < 0)
            page.spread = false;
        else
            pages[static_cast<size_t>(n)].spread = false;
    }
}

void CDidudProjectView::SetThumbnail(CDidudPage* page, const CImage32* image) {
    if (!page || !image) return;
    // image may be the page's own source thumbnail (UpdateThumb).
    if (image != &page->sourceThumb) page->sourceThumb.Copy(*image);
    // Leaves a margin in the view's square: size 256 gives 235 pixels, size 70 gives 64.
    const int s = static_cast<int>(thumbSize * 0.92);
    NRECT fit;
    FitRect(s, s, page->sourceThumb.width, page->sourceThumb.height, &fit);
    page->thumb.Resize(fit.w, fit.h);
    Stretch32(&page->thumb, &page->sourceThumb, 0, 0, page->thumb.width, page->thumb.height, kStretchAverage, nullptr);
    page->thumbStale = false;
}

void CDidudProjectView::UpdateThumb() {
    for (CDidudPage& page : pages)
        if (page.Exists()) page.thumbStale = true;
}

CImage32* CDidudProjectView::DisplayThumb(int i) {
    CDidudPage* page = Page(i);
    if (!page) return nullptr;
    if (page->thumbStale) SetThumbnail(page, &page->sourceThumb);
    return &page->thumb;
}

// The thumbnail and the document summary are read separately; when one cannot be read, the page
// keeps the values it had for that part.
void CDidudProjectView::UpdateThumbnail(int i, bool* changed) {
    CDidudPage* page = Page(i);
    if (!page || !page->Exists()) return;
    // A name with a separator or ".." would reach outside the project folder: the page loses it.
    if (!IsGoodFilename(page->fileName) || !IsFileExists(PagePath(i))) {
        page->fileName.clear();
        if (changed) *changed = true;
        return;
    }
    const std::u16string path = PagePath(i);
    CImage32 image;
    int w = 1, h = 1;
    if (OpenPMPThumb(&image, path, &w, &h)) {
        // Documents store thumbnails fitted into 256 x 256, but the format allows 1024 x 1024: kept as read,
        // a project naming one such page thousands of times would hold gigabytes. No view size needs more.
        if (image.width > kProjectMaxSourceThumb || image.height > kProjectMaxSourceThumb) {
            NRECT fit;
            FitRect(kProjectMaxSourceThumb, kProjectMaxSourceThumb, image.width, image.height, &fit);
            CImage32 smaller(fit.w, fit.h);
            Stretch32(&smaller, &image, 0, 0, smaller.width, smaller.height, kStretchAverage, nullptr);
            image.Swap(smaller);
        }
        // Fitting it waits until the page is shown: a project of hundreds of pages shows a few at a time.
        page->sourceThumb.Swap(image);
        page->thumbStale = true;
        page->docWidth = w;
        page->docHeight = h;
    }
    CPMIDocumentInfo info;
    if (OpenPMPDocumentInfo(path, &info)) {
        // With no template or several, comicTemplate is still filled but must not be used; this
        // flag tells which case holds.
        page->hasComicTemplate = info.comicTemplateCount == 1;
        page->comicTemplate = info.comic;
        page->docDpi = info.dpi;
    }
}

void CDidudProjectView::GetPageThumb(int i, CImage32* out) {
    const CDidudPage* page = Page(i);
    if (!page || !out) return;
    if (page->Exists()) {
        // Drawn on a copy, so the frame below does not end up in the page's cached thumbnail.
        out->Copy(*DisplayThumb(i));
    } else {
        // The longer side takes the full length: at size 70 a 1000 x 2000 page becomes a 32 x 64
        // sheet.
        const int L = static_cast<int>(thumbSize * 0.92);
        const int pw = PixelWidth(), ph = PixelHeight();
        if (pw > ph)
            out->Resize(L, static_cast<int>(L * (static_cast<double>(ph) / pw)));
        else
            out->Resize(static_cast<int>(L * (static_cast<double>(pw) / ph)), L);
        ProjectChecker(out, TBpp32{0xFFFFFFFFu}, TBpp32{0xFFE8E8E8u}, 5);
    }
    PanelFrame(out, 0, 0, std::max(out->width - 1, 1), std::max(out->height - 1, 1), TBpp32{0xFF000000u}, 255);
}

// A resolution below 1 counts as not given and becomes the default 600, not 1; one that is too
// high is cut to the maximum.
int CDidudProjectView::LimitDpi(int value) {
    if (value < 1) return kProjectDefaultDpi;
    return std::min(value, kProjectMaxDpi);
}

int CDidudProjectView::LimitPageCount(int n) { return std::clamp(n, 0, kProjectMaxPages); }

double CDidudProjectView::LimitPageSide(double value, int unit, int dpiValue) {
    const double px = ProjectToPixel(value, unit, dpiValue);
    // Pixels per unit, used to turn a pixel limit back into the caller's unit. At 600 dpi, 100
    // inches would be 60000 pixels, so the answer is 32760 / 600 = 54.6 inches.
    const double one = ProjectToPixel(1.0, unit, dpiValue);
    // Without a positive scale the divisions below have no meaning. A value returned unchanged
    // here is still limited by ProjectPixelSide when the pixel size is asked for.
    if (!std::isfinite(value) || !(one > 0.0)) return value;
    if (px < 1.0) return 1.0 / one;
    if (px > kProjectMaxPixelSide) return kProjectMaxPixelSide / one;
    return value;
}

double CDidudProjectView::LimitNombreSize(double size) {
    // std::clamp would let NaN through, so it is caught first; infinity also gives the default
    // size rather than the maximum.
    if (!std::isfinite(size)) return CDidudNombreInfo().size;
    return std::clamp(size, 0.0, kProjectMaxNombreSize);
}

int CDidudProjectView::LimitNombreEdge(int edge) { return std::clamp(edge, 0, kTextMaxEdge); }

}  // namespace vuvo
