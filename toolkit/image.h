// TImage: a picture on a form, one of the program's own pictures compiled in under the name
// "<Form>.<Image>" (toolkit/pictures/). It shows the picture at its size from the top-left corner, or
// stretched over the whole control (nearest pixel); the rest of the control is 0. Hidden images hold the
// icons other code copies through their canvas (GetDCImage), which reads the pixels as the control holds
// them, alpha included. An image takes the mouse presses on it.
#pragma once

#include "toolkit/control.h"

namespace vuvo {

class CImage32;
class CImageViewWin32;

// The compiled-in picture of that name (as "FormResource.ImageMaterialRot") as 32-bit pixels with their
// alpha; false, leaving the image alone, when there is none.
bool ReadPicture(const UnicodeString& name, CImage32* image);

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    // The compiled-in picture named "<owner's name>.<own name>"; false, leaving the control empty, when
    // there is none.
    bool LoadPicture();
    // The compiled-in picture of that name, as "FormResource.ImageGear18".
    bool LoadPicture(const UnicodeString& name);
    bool HasPicture() const { return pictureWidth_ > 0; }
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    void SetBounds(int left, int top, int width, int height) override;

private:
    void ShowPicture();

    struct Picture;
    Picture* picture_ = nullptr;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool stretch_ = false;
};

}  // namespace vuvo
