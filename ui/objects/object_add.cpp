// The object window's Add commands. Each builds one new object in the active vector layer above the
// selection and records one undo step; a cancelled dialog, a full layer or an unreadable file adds nothing
// and records nothing.
#include <algorithm>
#include <string>

#include "core/dialog/dialog.h"
#include "core/files/file_name.h"
#include "core/image/image32.h"
#include "core/text/string_helpers.h"
#include "engine/document/engine.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/layer/layer.h"
#include "fileformats/image_auto.h"
#include "operations/shape/shape_fill.h"
#include "tiles/geometry/point_list.h"
#include "tiles/geometry/shape.h"
#include "platform/wait_cursor.h"
#include "toolkit/dialogs.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/files/file_types.h"
#include "ui/main/main_form.h"
#include "ui/objects/dialogs/object_add_form.h"
#include "ui/objects/dialogs/object_add_polygon_form.h"
#include "ui/objects/dialogs/object_comic_form.h"
#include "toolkit/edit.h"
#include "ui/main/windows.h"
#include "ui/objects/object_form.h"
#include "vector/object/vector_limits.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {

constexpr TDidudString kStrRect = 11, kStrEllipse = 13, kStrPolygon = 14, kStrFrame = 19, kStrFrameRect = 20;
// Layer list, navigator view and the object list refitted; the navigator, object list and layer window
// refitted.
constexpr uint32_t kObjectAddShapeFlags = 0x8091u, kObjectAddFrameFlags = 0x88A0u;

}  // namespace

// The shared FormObjectAdd wins when it exists. Otherwise a dialog is built on the first call and
// kept in addDialog_, so later calls get the same one with whatever state it holds.
TFormObjectAdd* TFormObject::AddDialog() {
    if (FormObjectAdd) return FormObjectAdd;
    if (!addDialog_) addDialog_ = new TFormObjectAdd(this);
    return addDialog_;
}

// Asks for size and place, then leaves the building of the object to the EventFill call for that
// shape. No undo step is pushed here directly, unlike in AddImage, where the object is inserted by
// hand. False means no document or a cancelled dialog.
bool TFormObject::AddShape(TObjectAddShape shape) {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    if (!doc) return false;
    // Indexed by the enum's value, so the order must follow TObjectAddShape; a new shape needs an
    // entry here as well as a case below.
    static constexpr TDidudString kKinds[] = {kStrRect, kStrEllipse, kStrFrameRect, kStrFrame};
    TObjectAddChoice c;
    if (!AddDialog()->Ask(S(kKinds[shape]), doc->Dpi(), &c)) return false;
    const TPoint at = ObjectAddPlace(c, *child);
    // Fractions are cut off, 100.9 becoming 100. ObjectAddPlace cuts the size the same way, so a
    // centred shape is centred by the size it is really drawn with.
    const int w = static_cast<int>(c.w), h = static_cast<int>(c.h);
    const CDidudControl* control = child->Event.Control();
    const TBpp32 colour = control ? control->Color() : TBpp32{0xFF000000u};
    // Clamped before the narrowing: 300 becomes 255, where the bare cast would wrap it to 44.
    // Without a control the shape is opaque black.
    const auto opacity = static_cast<uint8_t>(control ? std::clamp(control->fillAlpha, 0, 255) : 255);
    {
        const CWaitCursor wait;
        const COperationContext context = child->Event.OperationContext();
        switch (shape) {
            case kObjectAddRect: EventFillRect(context, at.x, at.y, w, h, w, h, colour, opacity); break;
            case kObjectAddEllipse: EventFillEllipse(context, at.x, at.y, w, h, w, h, colour, opacity); break;
            case kObjectAddFrameRect: EventFillFrameRect(context, at.x, at.y, w, h, w, h, colour, opacity); break;
            case kObjectAddFrame: {
                // The frame is given as its four corners, clockwise on screen from the top left,
                // without repeating the first. At (10, 20) with 100 x 50 they are (10, 20), (110,
                // 20), (110, 70) and (10, 70).
                CPointList points;
                points.push_back({static_cast<double>(at.x), static_cast<double>(at.y)});
                points.push_back({static_cast<double>(at.x + w), static_cast<double>(at.y)});
                points.push_back({static_cast<double>(at.x + w), static_cast<double>(at.y + h)});
                points.push_back({static_cast<double>(at.x), static_cast<double>(at.y + h)});
                EventFillFrame(context, points, colour, opacity);
                break;
            }
        }
    }
    Update(shape == kObjectAddRect || shape == kObjectAddEllipse ? kObjectAddShapeFlags : kObjectAddFrameFlags);
    child->FormResize();
    return true;
}

TFormObjectAddPolygon* TFormObject::AddPolygonDialog() {
    if (FormObjectAddPolygon) return FormObjectAddPolygon;
    if (!addPolygonDialog_) addPolygonDialog_ = new TFormObjectAddPolygon(this);
    return addPolygonDialog_;
}

// Builds a gear outline about the centre of the view from the dialog's radius, ratio and corner
// count, and passes its points on to be filled. Colour and opacity come from the tool control with
// the same fallback as in AddShape, but are read before the dialog because it is given the colour
// too.
bool TFormObject::ObjectAddPolygonItemClick() {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    if (!doc) return false;
    const CDidudControl* control = child->Event.Control();
    const TBpp32 colour = control ? control->Color() : TBpp32{0xFF000000u};
    const auto opacity = static_cast<uint8_t>(control ? std::clamp(control->fillAlpha, 0, 255) : 255);
    TGearChoice gear;
    if (!AddPolygonDialog()->Ask({S(kStrPolygon), doc->Dpi(), colour, control && control->fillAA}, &gear)) return false;
    const TPoint centre = ObjectAddViewCentre(*child);
    CShape shape;
    shape.Gear(centre.x, centre.y, gear.radius, gear.ratio, gear.corners);
    // The outline is closed before its points are handed on below.
    shape.CloseVertex();
    {
        const CWaitCursor wait;
        EventFillPolygon(child->Event.OperationContext(), shape.points, colour, opacity);
    }
    child->FormResize();
    Update(kObjectAddFrameFlags);
    return true;
}

TFormObjectComic* TFormObject::ComicDialog() {
    if (FormObjectComic) return FormObjectComic;
    if (!comicDialog_) comicDialog_ = new TFormObjectComic(this);
    return comicDialog_;
}

bool TFormObject::ObjectAddComicItemClick() {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    if (!doc) return false;
    TFormObjectComic* dialog = ComicDialog();
    // The dialog is reused between calls, so the name is reset or the last one typed would show
    // again.
    dialog->EditName->SetText(u"Custom");
    if (dialog->ShowModal() != mrOk) return false;
    // Layer and insert position are read only after OK, so a cancel leaves before the document is
    // touched.
    CDidudLayer* layer = doc->ActiveLayer();
    if (!layer) return false;
    const int layerIndex = doc->layers.count > 0 ? doc->layers.current : -1;
    const int index = layer->VectorAddIndex();
    auto* added = dynamic_cast<CDidudVector*>(doc->AddVector(layer, index));
    if (!added) return false;
    // Pushed once the insert has worked, so a refused add leaves no step behind. It takes just the
    // two indexes, not the object, which is why the object can still be filled in afterwards.
    child->Undo.PushUndoVectorAdd(layerIndex, index, "Vector (Add Template)");
    added->SetComic(dialog->EditName->Text());
    added->SetParent(doc);
    // After SetComic, so that the dialog's settings have the last word on prop; the thumbnail
    // follows once both are in.
    dialog->SetStyle(added->prop);
    added->UpdateThumb();
    doc->Edit();
    Refresh(child, layer);
    return true;
}

// The middle of the client area in canvas coordinates, held to the canvas so that a view scrolled
// off it still gives a usable point. On a canvas 800 wide, 950.7 is cut to 950 and clamped to 800;
// the bounds include width and height themselves.
TPoint ObjectAddViewCentre(TMDIChild& child) {
    double x = 0.0, y = 0.0;
    child.View.ClientToImage(child.ClientWidth() / 2, child.ClientHeight() / 2, &x, &y);
    const CDidudEngine* doc = child.Engine();
    return {std::clamp(static_cast<int>(x), 0, doc->width), std::clamp(static_cast<int>(y), 0, doc->height)};
}

// Returns the top-left corner, not the centre. The typed x and y stand unless one of the two
// centre choices replaces them, and the result is not held to the canvas, so negative positions
// pass through.
TPoint ObjectAddPlace(const TObjectAddChoice& c, TMDIChild& child) {
    const int w = static_cast<int>(c.w), h = static_cast<int>(c.h);
    double x = c.x, y = c.y;
    if (c.place == kObjectAddViewCenter) {
        double cx = 0.0, cy = 0.0;
        child.View.GetViewCenter(&cx, &cy);
        x = cx - w / 2;
        y = cy - h / 2;
    } else if (c.place == kObjectAddCanvasCenter) {
        // Integer halves: a canvas 801 wide and a shape 101 wide give 400 - 50 = 350.
        x = child.Engine()->width / 2 - w / 2;
        y = child.Engine()->height / 2 - h / 2;
    }
    // The cast cuts toward zero, so 350.5 becomes 350 and -10.7 becomes -10.
    return {static_cast<int>(x), static_cast<int>(y)};
}

// Checks for a document first so that the file picker does not open for nothing; AddImage looks it
// up again for itself.
bool TFormObject::ObjectAddImageItemClick() {
    if (!ActiveDocument()) return false;
    TOpenPictureDialog dialog(this);
    dialog.SetFilter(ImportImageFilter());
    if (!dialog.Execute()) return false;
    return AddImage(dialog.FileName());
}

// Loads and checks the picture completely before it looks at the layer, so a failure up to that
// point has nothing to take back.
bool TFormObject::AddImage(const std::u16string& path) {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    if (!doc) return false;
    CImage32 image;
    std::u16string ext = GetFileExt(path);
    // The loader is given the extension in lower case, so PNG and png are treated alike.
    ToLower(ext);
    bool read = false;
    {
        const CWaitCursor wait;
        read = LoadImageAuto(&image, path, ext);
    }
    // A picture past the image objects' limits would leave an empty object behind its undo step.
    if (read && !ImageSizeAllowed(image.width, image.height)) read = false;
    // An unreadable file and a picture over the size limits end in the same warning, which names
    // the path.
    if (!read) {
        ShowDialog(Handle(), ObjectStr(5) + u"\n\n" + path, kDialogWarning, kDialogOk);
        return false;
    }
    CDidudLayer* layer = doc->ActiveLayer();
    if (!layer) return false;
    const int layerIndex = doc->layers.count > 0 ? doc->layers.current : -1;
    const int index = layer->VectorAddIndex();
    // Null for a layer that is not a vector layer, or a full one.
    auto* added = dynamic_cast<CDidudVector*>(doc->AddVector(layer, index));
    if (!added) return false;
    child->Undo.PushUndoVectorAdd(layerIndex, index, "Vector (Add)");
    // One picture pixel per canvas pixel, from the canvas's top-left corner.
    added->SetImg32(&image, kVectorImageObject);
    added->prop.name = GetFileName(path);
    // The resolution is the document's, whatever the picture file itself may state.
    added->prop.dpi = doc->Dpi();
    added->UpdateThumb();
    doc->Edit();
    Refresh(child, layer);
    return true;
}

}  // namespace vuvo
