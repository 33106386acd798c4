// The face the interface's texts are shown in follows the language of the run: fontconfig's choice of a sans
// face for Japanese, simplified Chinese or English. The Japanese face lacks many simplified Chinese
// characters, so a Chinese run must not show its texts in it.
#pragma once

#include <string>

namespace vuvo {

struct InterfaceFont {
    std::string family;  // empty when fontconfig found nothing
    std::string file;
};

// The fontconfig language tag of a language index: "ja", "en" or "zh-cn".
const char* FontLanguageOf(int language);
// The sans face for the texts of that language.
InterfaceFont InterfaceFontOf(int language);
// Makes that face the application's, its size kept, for every window made from then on; nothing when
// fontconfig found none. The main window calls it once the language is chosen.
void ApplyInterfaceFont(int language);

}  // namespace vuvo
