// The current stroke bound to the brush record it is drawn with (not owned).
#pragma once

#include "engine/stroke/stroke.h"

namespace vuvo {

class CBrushInfo;

class CBrushStroke : public CStroke {
public:
    void SetInfo(CBrushInfo* info) { info_ = info; }
    CBrushInfo* Info() const { return info_; }

private:
    CBrushInfo* info_ = nullptr;
};

}  // namespace vuvo
