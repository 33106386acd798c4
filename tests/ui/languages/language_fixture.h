// Tests that change the interface language or the engine's message parameters put them back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "engine/text/engine_strings.h"

namespace vuvo {

class LanguageTest : public testing::Test {
protected:
    void TearDown() override {
        SetSLocale(kLanguageJapanese);
        for (int i = 0; i < 3; ++i) SParam(i, u"");
    }
};

}  // namespace vuvo
