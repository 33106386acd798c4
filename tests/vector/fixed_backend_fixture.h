// Tests of layout run on the fixed-metric text back end: every advance 10 pixels, the cell as tall as asked,
// glyph boxes over columns 1..8 and rows 1..cell-2 with their first row at coverage 128.
#pragma once

#include <gtest/gtest.h>

#include "platform/text_fixed_backend.h"

namespace vuvo {

class FixedTextTest : public ::testing::Test {
protected:
    FixedTextBackend backend_;
    ScopedTextBackend scoped_{&backend_};
};

}  // namespace vuvo
