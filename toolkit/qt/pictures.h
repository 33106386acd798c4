// The program's own pictures, compiled in as ":/pictures/<name>.png" (toolkit/pictures/, data/icons/).
#pragma once

#include <QImage>

#include "toolkit/types.h"

namespace vuvo {

class CImage32;

// The picture of that name as Format_ARGB32 (straight alpha, the surfaces' layout); null when there is
// none. Only the compiled-in folder is looked at: a name with a path in it finds nothing.
QImage CompiledInPicture(const UnicodeString& name);

// The picture's pixels into the image, resized to it.
void CopyPicture(const QImage& picture, CImage32* image);

}  // namespace vuvo
