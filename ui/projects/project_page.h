// One page of a comic project and the project's page-number (nombre) style: plain records, copied by
// value inside the project's page list.
#pragma once

#include <string>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "vector/object/vector_prop.h"

namespace vuvo {

// Where a page number stands on its page.
enum TNombrePosition : int {
    kNombreProject = -1,  // a page's own position: take the project's
    kNombreCentre = 0,
    kNombreOutside = 1,
    kNombreInside = 2,
    kNombreHidden = 3,
};

class CDidudPage {
public:
    // Back to a page without a document. The source thumbnail, the template and the view rectangle stay.
    void Clear();
    void ResetNombreAdjust() {
        nombreAdjustX = 0;
        nombreAdjustY = 0;
    }
    // The page has a document (its file name is set).
    bool Exists() const { return !fileName.empty(); }
    void Copy(const CDidudPage& other) { *this = other; }

    // Relative to the project folder; empty: the page has no document yet.
    std::u16string fileName;
    // Where the page view drew the thumbnail last; null when it was not drawn.
    NRECT viewRect;
    // The source thumbnail fitted into the page view's square (see thumbStale).
    CImage32 thumb;
    // thumb is still to be made from sourceThumb: reading a project's pages only keeps their sources, and
    // the view fits the pages it shows (CDidudProjectView::DisplayThumb).
    bool thumbStale = false;
    // The thumbnail as read from the page document.
    CImage32 sourceThumb;
    int docWidth = 1;
    int docHeight = 1;
    int docDpi = 600;
    // This page's document holds this page and its neighbour in the spread as one image.
    bool spread = false;
    bool nombreDisabled = false;
    int nombrePos = kNombreProject;
    int nombreAdjustX = 0;  // mm towards the binding edge, added to the project's
    int nombreAdjustY = 0;  // mm upwards
    // The document holds exactly one comic template; numbers are placed only on such pages.
    bool hasComicTemplate = false;
    TComicTemplate comicTemplate;
};

class CDidudNombreInfo {
public:
    void Init() { *this = CDidudNombreInfo(); }

    int position = kNombreCentre;
    int adjustX = 0;  // mm
    int adjustY = 0;  // mm
    double size = 14.0;  // points
    // Empty or not installed: the first installed font.
    std::u16string font;
    int edgeWidth = 2;  // pixels
    bool edgeEnabled = false;
};

}  // namespace vuvo
