// Helpers shared by the files of the FreeType text back end; not part of the platform's interface.
#pragma once

#include <string>
#include <vector>

#include "platform/text_backend.h"
#include "platform/text_freetype_backend.h"

namespace vuvo::text_internal {

std::string ToUtf8(const std::u16string& s);
std::u16string FromUtf8(const std::string& s);

// The families fontconfig answers for, Japanese first.
std::vector<FontFamilyInfo> FontconfigFamilies();
// The file fontconfig picks for a face name (Windows names mapped; empty name: the default face).
FontFileRef FontconfigMatch(const std::u16string& face);

}  // namespace vuvo::text_internal
