// TFormResource: the hidden window that holds the program's small pictures, here the five 30 x 30 icons
// of the material operations (rotate, up, down, delete, properties) that every document's view shows.
#pragma once

#include <string_view>

#include "core/image/image32.h"
#include "toolkit/form.h"

namespace vuvo {

class TImage;

class TFormResource : public TForm {
public:
    explicit TFormResource(TComponent* owner);
    ~TFormResource() override;

    // A copy of icon 0 to 4, 30 x 30; an empty 30 x 30 picture when the icon could not be loaded.
    CImage32 MaterialIcon(int index) const;
    // The top-left w x h of the picture "FormResource.<name>", every pixel opaque, as its canvas reads;
    // transparent black where the picture is missing or smaller.
    static CImage32 Icon(std::u16string_view name, int w, int h);

    TImage* ImageMaterialRot = nullptr;
    TImage* ImageMaterialUp = nullptr;
    TImage* ImageMaterialDown = nullptr;
    TImage* ImageMaterialDelete = nullptr;
    TImage* ImageMaterialProp = nullptr;
};

extern TFormResource* FormResource;

}  // namespace vuvo
