// The object window's property command: the dialog that fits the object (or, on a bitmap layer, the
// information panel under the pointer), the live preview it writes into the object, one undo step on OK
// and the object put back exactly on Cancel.
#include <optional>
#include <string>

#include "core/dialog/dialog.h"
#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/system.h"
#include "engine/text/engine_strings.h"
#include "engine/undo/undo.h"
#include "platform/wait_cursor.h"
#include "tiles/screen/dither.h"
#include "toolkit/edit.h"
#include "toolkit/statusbar.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/memo.h"
#include "toolkit/speedbutton.h"
#include "toolkit/string_list.h"
#include "toolkit/timer.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/new_form.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/objects/dialogs/object_comic_form.h"
#include "ui/objects/dialogs/object_img_form.h"
#include "ui/objects/dialogs/object_property_form.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "ui/objects/object_form.h"
#include "ui/objects/object_menu_rules.h"
#include "ui/objects/recent_fonts.h"
#include "ui/ui_helpers.h"
#include "vector/text/font_list.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {
constexpr TDidudString kStrLayerLocked = 59;
constexpr TDidudString kStrFontMissing = 30, kStrEditText = 93, kStrEditTexts = 95;
constexpr int kObjectPanelHeight = 70;
const std::string kObjectPropertyLabel = "Vector Property";

// The status line of the image dialog: "1200 * 800 (32bpp)".
std::u16string ObjectImageSizeText(int w, int h, int bpp) {
    std::string s = std::to_string(w) + " * " + std::to_string(h);
    // Other depths leave the bracket out, so a 1200 by 800 picture then reads "1200 * 800".
    if (bpp == 1 || bpp == 8 || bpp == 32) s += " (" + std::to_string(bpp) + "bpp)";
    return utf8_to_unicode(s);
}

// The picture of an image object fitted into the image dialog's preview.
void ObjectImagePreview(CDidudVector& object, CImage32* picture, int* w, int* h) {
    *w = 1;
    *h = 1;
    // The size handed back is that of the full picture, for the status line; an object of any
    // other depth keeps the 1 by 1 set above.
    if (object.bpp == 32) {
        *w = object.img32.width;
        *h = object.img32.height;
    } else if (object.bpp == 8) {
        *w = object.img8.width;
        *h = object.img8.height;
    } else if (object.bpp == 1) {
        *w = object.img1.width;
        *h = object.img1.height;
    }
    NRECT fit;
    // The lower limit of 1 keeps an empty picture from passing a zero side into the fit, and the
    // next line does the same for the result.
    FitRect(kObjectImgPreviewWidth, kObjectImgPreviewHeight, std::max(1, *w), std::max(1, *h), &fit);
    const int pw = std::max(1, fit.w), ph = std::max(1, fit.h);
    CImage32 colour(pw, ph);
    CImage8 density(pw, ph);
    // Both buffers are handed over, but only one is read afterwards: colour at 32 bpp, density at
    // the other depths.
    object.UpdateThumb(&colour, &density);
    picture->Resize(pw, ph);
    if (object.bpp == 32) {
        picture->Blt(0, 0, &colour);
    } else {
        // Density carries no colour of its own, so it is laid over white in the object's colour.
        picture->Fill(TBpp32{0xFFFFFFFFu});
        UiBlit8(picture, density, 0, 0, object.prop.color);
    }
}
// The program's one font list (the text dialog's own in tests); null without one.
const CFontList* ObjectFontList(const TFormObjectText& dialog) {
    if (dialog.fontsForTesting) return dialog.fontsForTesting;
    return MainForm && MainForm->files ? &MainForm->files->Fonts() : nullptr;
}
}  // namespace

// A dialog that already exists globally is used first; otherwise one is created on the first call
// and kept in imgDialog_ for the later ones. PropertyDialog follows the same scheme.
TFormObjectImg* TFormObject::ImgDialog() {
    if (FormObjectImg) return FormObjectImg;
    if (!imgDialog_) imgDialog_ = new TFormObjectImg(this);
    return imgDialog_;
}

TFormObjectProperty* TFormObject::PropertyDialog() {
    if (FormObjectProperty) return FormObjectProperty;
    if (!propertyDialog_) propertyDialog_ = new TFormObjectProperty(this);
    return propertyDialog_;
}

// Sorts the command by layer and object. A layer that is not a vector layer goes to PopupPanel and
// ignores index; on a vector layer index picks the object, whose type picks the dialog. Each Popup
// method then handles its own OK and Cancel.
void TFormObject::PopupProp(int index) {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    if (!doc) return;
    CDidudLayer* layer = doc->ActiveLayer();
    if (!layer) return;
    const int layerIndex = doc->ActiveIndex();
    if (!layer->TypeVector()) {
        if (layer->locked) {
            ShowDialog(Handle(), S(kStrLayerLocked), kDialogWarning, kDialogOk);
            return;
        }
        PopupPanel(*child, *layer, layerIndex);
        return;
    }
    // Tested before the lock, so a command without an object ends silently even on a locked layer.
    if (index == -1) return;
    if (layer->locked) {
        ShowDialog(Handle(), S(kStrLayerLocked), kDialogWarning, kDialogOk);
        return;
    }
    if (index < 0 || index >= layer->vectors.count) return;
    auto* object = dynamic_cast<CDidudVector*>(layer->Vector(index));
    if (!object) return;
    const bool several = ObjectSelectedCount(doc) > 1;
    // A single object whose centre lies outside the window is brought to the middle first, so that
    // the preview can be seen behind the dialog. With several selected the view stays where it is.
    if (!several) {
        const NRECT r = object->RegionRect();
        const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        double x = 0.0, y = 0.0;
        child->View.ImageToClient(cx, cy, &x, &y);
        if (x < 0 || x >= child->View.ClientWidth() || y < 0 || y >= child->View.ClientHeight()) {
            const CWaitCursor wait;
            child->View.SetViewCenter(cx, cy);
            child->FormResize();
        }
    }
    switch (object->prop.type) {
        case kVectorComic: PopupComic(*child, *layer, layerIndex, index, *object); break;
        case kVector3D: Popup3D(*child, *layer, layerIndex, index, *object); break;
        case kVectorImageObject: PopupImage(*child, *layer, layerIndex, index, *object); break;
        case kVectorText: PopupText(*child, *layer, layerIndex, index, *object, several); break;
        default: PopupShape(*child, *layer, layerIndex, index, *object); break;
    }
    // The Popup methods report nothing back, so these two windows are refreshed after Cancel as
    // well as after OK.
    if (auto* layers = Windows().Get<IRefreshTarget>(u"FormLayer")) layers->UpdateView();
    if (auto* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
}

void TFormObject::ObjectPropertyItemClick() {
    // An empty or absent list gives -1. PopupProp stops at that on a vector layer, while other
    // layers still reach their panel.
    const CDidudViewObject::TObjectList* list = ActiveVector();
    PopupProp(list && list->count > 0 ? list->current : -1);
}

// The pointer's height in the list picks one of two panels of 70 pixels: 0 to 69 is panel 0 and 70
// to 139 is panel 1, so a hoverY of 85 gives 1. Anything outside that range opens nothing.
void TFormObject::PopupPanel(TMDIChild& child, CDidudLayer& layer, int layerIndex) {
    CDidudEngine& doc = *child.Engine();
    const int y = ListView.hoverY;
    if (y < 0 || y >= 2 * kObjectPanelHeight) return;
    const int panel = y / kObjectPanelHeight;
    auto level = [](int channel) {
        if (auto* dialog = Windows().Get<IFilterDialog>(u"FormFilterLevel")) dialog->Execute(channel);
    };
    switch (layer.type) {
        case kLayer1: {
            // Only the first panel of this layer type has a dialog. It is filled with the current
            // dither type and line count, and a refusal returns before anything is set.
            if (panel != 0 || !FormDither) return;
            CDither* dither = Dither();
            if (!dither) return;
            TDitherChoice choice;
            if (!FormDither->Ask({dither->Type(), utf8_to_unicode(std::to_string(dither->Lines()))}, &choice)) return;
            // A ruling that is not a whole number keeps the old one; the style is applied all the same.
            if (const std::optional<int> lines = NewFormInteger(choice.lines)) dither->SetHalftoneInfo(*lines, doc.Dpi());
            FormDither->DitherUpdate(doc, true);
            if (Visible()) UpdateView();
            return;
        }
        case kLayer8:
            if (panel == 0) {
                level(0);
            } else if (auto* layers = Windows().Get<ILayerWindowCommands>()) {
                layers->PopupHalftone(layerIndex);
            }
            return;
        // The panel number serves as the channel here, whereas an 8-bit layer passes channel 0
        // from its first panel and opens the halftone popup from its second.
        case kLayer32: level(panel); return;
        default: return;
    }
}

// Edits the style of an object that has no dialog of its own. The dialog may write into
// object.prop while it is open, so spare keeps the style from before: Cancel puts it back, and OK
// builds the undo record from it.
void TFormObject::PopupShape(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object) {
    TFormObjectProperty* dialog = PropertyDialog();
    dialog->GetStyle(&object);
    dialog->spare = object.prop;
    if (dialog->ShowModal() != mrOk) {
        object.prop = dialog->spare;
        child.FormResize();
        return;
    }
    CDidudEngine& doc = *child.Engine();
    // The record holds the style from before the dialog, whatever the preview wrote since.
    TDidudVectorProp now = object.prop;
    // CopyProp reads the object itself, so the old style is put in just for the copy and the
    // previewed one returns right after.
    object.prop = dialog->spare;
    const std::unique_ptr<CVectorProp> before = object.CopyProp();
    object.prop = now;
    if (before) child.Undo.PushUndoVectorProp(*before, layerIndex, index, kObjectPropertyLabel);
    // Name and style are set after the record is pushed; set earlier, they would not differ from
    // what the record has to bring back.
    object.prop.name = dialog->EditName->Text();
    dialog->SetStyle(object.prop);
    object.UpdateThumb();
    layer.UpdateNavi();
    if (Visible()) FormResize();
    child.UpdateViewDirty();
    if (auto* navi = Windows().Get<IRefreshTarget>(u"FormNavi")) navi->FormResize();
    doc.Edit();
}

// Differs from PopupShape in its undo record, which takes the whole object instead of its style
// alone. The style therefore has to be back in its old state before the push, and the dialog's
// values are applied only after it.
void TFormObject::PopupImage(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object) {
    TFormObjectImg* dialog = ImgDialog();
    dialog->GetStyle(&object);
    dialog->spare = object.prop;
    int w = 1, h = 1;
    ObjectImagePreview(object, &dialog->picture, &w, &h);
    dialog->StatusBar->SetSimplePanel(true);
    dialog->StatusBar->SetSimpleText(ObjectImageSizeText(w, h, object.bpp));
    // The handler holds references to this call's object and child, so it is cleared as soon as
    // the dialog closes; left in place, it could run later on an object that is gone.
    dialog->OnAlphaReleased = [dialog, &object, &child] {
        dialog->SetStyle(object.prop);
        child.FormResize();
    };
    const bool ok = dialog->ShowModal() == mrOk;
    dialog->OnAlphaReleased = nullptr;
    // The object as it was before the dialog, for Cancel and for the record of OK.
    object.prop = dialog->spare;
    if (!ok) {
        child.FormResize();
        return;
    }
    child.Undo.PushUndoVector(&object, layerIndex, index, kObjectPropertyLabel);
    object.prop.name = dialog->EditName->Text();
    dialog->SetStyle(object.prop);
    child.Engine()->Edit();
    Refresh(&child, &layer);
}

// Keeps the order of PopupImage: save the style, show the dialog, put the style back, push the
// record, then apply.
void TFormObject::PopupComic(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object) {
    TFormObjectComic* dialog = ComicDialog();
    dialog->GetStyle(&object);
    dialog->spare = object.prop;
    dialog->EditName->SetText(object.prop.name);
    if (dialog->ShowModal() != mrOk) {
        object.prop = dialog->spare;
        child.FormResize();
        return;
    }
    // OK restores the saved style too, because the record on the next line copies the object as it
    // stands.
    object.prop = dialog->spare;
    child.Undo.PushUndoVector(&object, layerIndex, index, "Comic Template");
    object.prop.name = dialog->EditName->Text();
    dialog->SetStyle(object.prop);
    object.ResizeThumb();
    object.UpdateThumb();
    child.Engine()->Edit();
    Refresh(&child, &layer);
}

// Edits one text with a live preview, or restyles all selected texts at once. One text needs its
// style, picture and offset saved, as the preview changes the object itself; several get no
// preview and are written only after OK.
void TFormObject::PopupText(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object,
                            bool several) {
    CDidudEngine& doc = *child.Engine();
    TFormObjectText* dialog = TextDialog();
    const std::u16string font = object.FontName();
    const CFontList* fonts = ObjectFontList(*dialog);
    int fontIndex = -1;
    // Refusing the warning leaves before anything is touched. Without a font list the check is
    // skipped and the dialog opens directly.
    if (fonts && !fonts->FontExists(font, &fontIndex) &&
        ShowDialog(child.Handle(), S(kStrFontMissing) + u"\n\n" + font, kDialogWarning, kDialogOkCancel) != kAnswerOk)
        return;
    // What Cancel puts back besides the style: the rendered picture and where it lies.
    const int bpp = object.bpp;
    // Only the picture that matches the object's depth is copied; the other two stay empty and are
    // not used again.
    CImageTile32 saved32;
    CImageTile8 saved8;
    CImageTile1 saved1;
    if (bpp == 32) saved32.Copy(object.img32);
    if (bpp == 8) saved8.Copy(object.img8);
    if (bpp == 1) saved1.Copy(object.img1);
    const int ofsX = object.OfsX(), ofsY = object.OfsY();
    {
        const CWaitCursor wait;
        dialog->UpdateFontList();
        dialog->GetStyle(&object);
        // The spare is a copy of the whole object here, not just of its style as in the other
        // dialogs.
        dialog->spare.Copy(&object, &doc);
        // Preview is offered for a single text only, and with several selected Cancel returns
        // below without putting anything back.
        dialog->CheckBoxPreview->SetEnabled(!several);
        dialog->SpeedButton->SetEnabled(TFormObjectText::EnabledRecentFont());
        if (several) {
            dialog->Memo->SetVisible(false);
            dialog->Memo->Lines()->Clear();
            dialog->SetCaption(S(kStrEditTexts));
        } else {
            dialog->Memo->SetVisible(true);
            dialog->SetCaption(S(kStrEditText));
        }
    }
    dialog->Timer->SetEnabled(true);
    const bool ok = dialog->ShowModal() == mrOk;
    if (!ok) {
        if (several) return;
        object.Copy(&dialog->spare, &doc);
        // The depth saved before the dialog picks the picture to restore, whatever depth the
        // object has by now. Picture and offset follow the Copy, so that they have the last word
        // over it.
        if (bpp == 32) object.SetImg32(&saved32, kVectorText);
        if (bpp == 8) object.SetImg8(&saved8, kVectorText);
        if (bpp == 1) object.SetImg1(&saved1, kVectorText);
        object.SetOffset(ofsX, ofsY);
        child.FormResize();
        return;
    }
    {
        const CWaitCursor wait;
        if (several) {
            // One record of the whole layer, pushed before the loop, makes the change to all the
            // texts a single undo step.
            child.Undo.PushUndoLayer(&layer, layerIndex, kObjectPropertyLabel);
            for (int i = 0; i < layer.vectors.count; ++i) {
                if (!layer.vectors.selected(i)) continue;
                auto* o = dynamic_cast<CDidudVector*>(layer.Vector(i));
                // A mixed selection is allowed: objects that are not text are passed over and keep
                // their style.
                if (!o || o->prop.type != kVectorText) continue;
                dialog->SetStyle(o, false);
                o->UpdateText();
            }
        } else {
            // The preview wrote into the object: the record takes it as it was.
            object.Copy(&dialog->spare, &doc);
            child.Undo.PushUndoVector(&object, layerIndex, index, kObjectPropertyLabel);
            dialog->SetStyle(&object, true);
            object.UpdateText();
        }
        doc.Edit();
        Refresh(&child, &layer);
    }
    const std::u16string chosen = dialog->ComboBoxFont->Text();
    // Reached only after OK, so a cancelled choice does not enter the recent fonts. An empty name
    // is left out, as it would push a real font off the list.
    if (MainForm && !chosen.empty()) UpdateRecentFont(MainForm->mainConfig.recentFonts, chosen);
}

// The editor is looked up by name and does the work in steps: Edit asks, Restore follows a
// refusal, and Apply follows the undo record, which must be pushed first to hold the object
// without what Apply does.
void TFormObject::Popup3D(TMDIChild& child, CDidudLayer& layer, int layerIndex, int index, CDidudVector& object) {
    // Without the scene editor its objects open nothing.
    auto* editor = Windows().Get<IObject3DEditor>(u"FormObject3D");
    if (!editor) return;
    if (!editor->Edit(object)) {
        editor->Restore(object);
        child.FormResize();
        return;
    }
    child.Undo.PushUndoVector(&object, layerIndex, index, "Vector(3D)");
    editor->Apply(object);
    // Size first, then content, and the layer's thumb last, after that of the object it contains.
    object.ResizeThumb();
    object.UpdateThumb();
    layer.UpdateThumb();
    child.Engine()->Edit();
    Refresh(&child, &layer);
}

}  // namespace vuvo
