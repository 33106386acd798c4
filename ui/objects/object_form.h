// TFormObject: the object window. For a vector layer of the active document it lists the layer's objects
// (the list view of ui/panels/object_list_view.h), for any other layer it shows the layer's information
// panels. Its menus add, duplicate, move, flip, stretch, convert, import, export and delete objects and
// select them; its clipboard carries objects between documents (vector_clipboard.h). A right click on a
// 1-bit layer's panel picks the halftone ruling.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/image/image32.h"
#include "ui/objects/object_menu_rules.h"
#include "ui/panels/object_list_view.h"
#include "ui/toolwindows/tool_window.h"

namespace vuvo {

class CDidudLayer;
class CDidudView;
class CDither;
class TFormMove;
class TFormObjectAdd;
class TFormObjectAddPolygon;
class TFormObjectComic;
class TFormObjectImg;
class TFormObjectProperty;
class CDidudVector;
class TFormObjectText;
class TFormObject3D;
struct TObjectAddChoice;
class TFormZoom;
class TMainMenu;
class TMDIChild;
class TMenuItem;
class TPopupMenu;
class TScrollBar;
class TTimer;

// The halftone rulings of the pop-up, in its order.
inline constexpr std::array<int, 8> kObjectHalftoneLines = {80, 70, 60, 50, 40, 30, 20, 10};

// The percentage typed into the stretch dialog: a finite number above 0, or nothing.
bool ObjectStretchPercent(const std::u16string& text, double* percent);

enum TObjectAddShape : int { kObjectAddRect = 0, kObjectAddEllipse = 1, kObjectAddFrameRect = 2, kObjectAddFrame = 3 };

// The top-left corner of a new shape in the document's canvas: typed, or centred in the view or on the
// canvas; sizes and corners are cut to whole pixels.
TPoint ObjectAddPlace(const TObjectAddChoice& choice, TMDIChild& child);

// The canvas point under the middle of the document window, inside the canvas.
TPoint ObjectAddViewCentre(TMDIChild& child);

class TFormObject : public TToolWindow, public IObjectWindowCommands {
public:
    explicit TFormObject(TComponent* owner);
    ~TFormObject() override;

    // IRefreshTarget.
    void UpdateView() override;
    void UpdateControl() override;
    void FormResize() override;

    // IObjectWindowCommands and the rest of the clipboard.
    void SetClipboardCut() override;
    void SetClipboardCopy() override;
    void PasteClipboard() override;
    void ChangeCutState() override;
    void ObjectDeleteItemClick() override;
    bool ClipboardIsVector() const override;
    bool AddText(int x, int y) override;
    void SetClipboard(int32_t kind);

    // The property dialog of the object at index, or of the information panel under the pointer
    // (object_property.cpp).
    void PopupProp(int index) override;
    // Object > Property: the active layer's current object.
    void ObjectPropertyItemClick();

    // The refresh after an object was added or changed.
    void Refresh(TMDIChild* child, CDidudLayer* layer);
    // The objects of the active vector layer; null without one.
    CDidudViewObject::TObjectList* ActiveVector() const;
    // The watch timer's tick: scrolls while an object is dragged above or below the list.
    void AutoScroll();
    // The pointer's client position tells the list when it left.
    void TrackCursor(TPoint client);

    // Menu enabling and the selection commands.
    void ObjectItemClick();
    void SelectItemClick();
    void SelectAllItemClick();
    void SelectInverseItemClick();
    void SetHalftoneLine(int lines);

    // Edits and conversions (object_edits.cpp).
    void ObjectCopyItemClick();
    void ObjectMoveItemClick();
    void ObjectCenterItemClick();
    void ObjectMirrorItemClick();
    void ObjectUpsideItemClick();
    void Zoom(bool fixed);
    void ObjectConvertPolygonItemClick();
    void ObjectConvertFrameItemClick();
    void ObjectConvertFrameRectItemClick();
    void ObjectConvertImageItemClick();

    // Adding objects (object_add.cpp); false when nothing was added. The picture forms answer false when nothing was added (the dialog
    // cancelled, the file unreadable after a message, or no room in the layer).
    bool AddShape(TObjectAddShape shape);
    bool ObjectAddPolygonItemClick();
    bool ObjectAddComicItemClick();
    // At the view centre, inside the canvas.
    bool ObjectAddTextItemClick();
    bool ObjectAddImageItemClick();
    bool AddImage(const std::u16string& path);
    // A 3D perspective scene over the selection, or 640 x 480 about the view centre (object_add_3d.cpp).
    bool ObjectAdd3DItemClick();
    TFormObject3D* Scene3DEditor();

    // ".rvl" files (object_files.cpp). The dialog forms answer false when cancelled; the path forms
    // answer false, after a message, when the file could not be read or written (nothing changed then).
    bool ObjectImportFileItemClick();
    bool ImportRVL(const std::u16string& path);
    bool ExportRVL();
    bool ExportRVL(const std::u16string& path);

    CDidudViewObject ListView;
    // The kind of content the list last drew: -1 none, 0 information panels, 1 objects.
    int Shown() const { return ListView.mode; }
    TObjectMenuState MenuState;

    TScrollBar* ScrollBarY = nullptr;
    TMainMenu* MainMenu = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TTimer* TimerScroll = nullptr;
    TMenuItem* ObjectItem = nullptr;
    TMenuItem* ObjectAddItem = nullptr;
    TMenuItem* ObjectAddRectItem = nullptr;
    TMenuItem* ObjectAddEllipseItem = nullptr;
    TMenuItem* ObjectAddPolygonItem = nullptr;
    TMenuItem* ObjectAddFrameItem = nullptr;
    TMenuItem* ObjectAddFrameRectItem = nullptr;
    TMenuItem* ObjectAddTextItem = nullptr;
    TMenuItem* ObjectAddImageItem = nullptr;
    TMenuItem* ObjectAddComicItem = nullptr;
    TMenuItem* ObjectAdd3DItem = nullptr;
    TMenuItem* ObjectCopyItem = nullptr;
    TMenuItem* ObjectTransformItem = nullptr;
    TMenuItem* ObjectMoveItem = nullptr;
    TMenuItem* ObjectCenterItem = nullptr;
    TMenuItem* ObjectMirrorItem = nullptr;
    TMenuItem* ObjectUpsideItem = nullptr;
    TMenuItem* ObjectStretchItem = nullptr;
    TMenuItem* ObjectStretchFixedItem = nullptr;
    TMenuItem* ObjectConvertItem = nullptr;
    TMenuItem* ObjectConvertPolygonItem = nullptr;
    TMenuItem* ObjectConvertFrameItem = nullptr;
    TMenuItem* ObjectConvertFrameRectItem = nullptr;
    TMenuItem* ObjectConvertImageItem = nullptr;
    TMenuItem* ObjectImportItem = nullptr;
    TMenuItem* ObjectImportFileItem = nullptr;
    TMenuItem* ObjectExportItem = nullptr;
    TMenuItem* ObjectPropertyItem = nullptr;
    TMenuItem* ObjectDeleteItem = nullptr;
    TMenuItem* SelectItem = nullptr;
    TMenuItem* SelectAllItem = nullptr;
    TMenuItem* SelectInverseItem = nullptr;
    std::array<TMenuItem*, kObjectHalftoneLines.size()> HalftoneItems{};

protected:
    void KeyForwarded() override { UpdateView(); }
    NRECT HoverRect() const override;
    void ClearHover() override;
    bool HoverSuspended() const override { return ListView.pressed; }

private:
    void BuildMenus();
    void FormMouseDown(TMouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(TMouseButton button, int x, int y);
    void PopupHalftone();
    void ApplyMenuState();
    CDidudView* ActView() const;
    CDither* Dither() const;
    void Update(uint32_t flags) const;
    // The dialogs of the program, or the window's own while they are not built.
    TFormMove* MoveDialog();
    TFormZoom* ZoomDialog();
    TFormObjectAdd* AddDialog();
    TFormObjectAddPolygon* AddPolygonDialog();
    TFormObjectComic* ComicDialog();
    TFormObjectImg* ImgDialog();
    TFormObjectProperty* PropertyDialog();
    // The property dialogs of the panels and of each kind of object.
    void PopupPanel(TMDIChild& child, CDidudLayer& layer, int layerIndex);
    void PopupShape(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object);
    void PopupImage(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object);
    void PopupComic(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object);
    void Popup3D(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object);
    // A text object alone, or restyling every selected text object together.
    void PopupText(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object,
                   bool several);
    TFormObjectText* TextDialog();

    std::array<CImage32, kObjectIcons> icons_;
    TFormMove* moveDialog_ = nullptr;
    TFormZoom* zoomDialog_ = nullptr;
    TFormObjectAdd* addDialog_ = nullptr;
    TFormObjectAddPolygon* addPolygonDialog_ = nullptr;
    TFormObjectComic* comicDialog_ = nullptr;
    TFormObjectImg* imgDialog_ = nullptr;
    TFormObjectProperty* propertyDialog_ = nullptr;
    TFormObjectText* textDialog_ = nullptr;
    TFormObject3D* scene3dEditor_ = nullptr;
};

extern TFormObject* FormObject;

}  // namespace vuvo
