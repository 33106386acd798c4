// The toolkit's bitmap services (platform/bitmap_resource.h).
//
// Bitmap resources: the program is one module, so the module handle is not looked at. Resource `id` is
// the picture ":/bitmaps/<id>.png" (or .bmp) compiled into the program as a Qt resource, else the file
// "bitmaps/<id>.png" (or .bmp) of the data folder (DataFolder(), platform/folders.h). It is scaled to the
// size asked for (nearest pixel, as a bitmap loaded at a given size is).
//
// Capture: a form's or paint box's canvas gives the pixels its surface holds (what was presented on it,
// read without painting, so a paint handler may capture its own control); any other control's canvas
// gives the control as it draws itself (QWidget::grab), hidden or not. The part of the area outside the
// control is 0.
#pragma once

#include "platform/bitmap_resource.h"

namespace vuvo {

class QtBitmapServicesImpl : public BitmapServices {
public:
    bool LoadBitmapResource(HINSTANCE module, uint16_t id, int width, int height, uint8_t* pixels,
                            int stride) override;
    bool CaptureSurface(HDC dc, int width, int height, uint8_t* pixels, int stride) override;
};

}  // namespace vuvo
