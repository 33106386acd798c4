/*
 * Hands the family that fontconfig picks for a language to the toolkit.
 */
#include "toolkit/application.h"
#include "ui/languages/interface_font.h"

namespace vuvo {

void ApplyInterfaceFont(int language) {
    SetInterfaceFontFamily(InterfaceFontOf(language).family);
}

}  // namespace vuvo
