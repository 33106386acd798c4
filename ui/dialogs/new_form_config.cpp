/*
 * Carries the new-document dialog's settings from the configuration store into the form and back
 * again under the same keys. The two member functions hand the main form's store and folder to the
 * free functions, which do the work on whatever form they are given. Loading depends on order: the
 * resolution is settled first because the size and unit calls take it, and the status caption is
 * refreshed last. Saving writes sizes in pixels, whatever unit is selected.
 */
#include "ui/dialogs/new_form_config.h"

#include <algorithm>
#include <cmath>

#include "core/files/config_file.h"
#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "toolkit/combobox.h"
#include "ui/dialogs/new_form.h"
#include "ui/main/main_form.h"

namespace vuvo {

namespace {

constexpr const char* kNewFormSection = "NewWindow";
constexpr const char16_t* kNewFormStyles = u"style.xml";

// The key's value when it is present and lies in lo .. hi.
bool NewFormKey(const CConfigFile& config, const char* key, int lo, int hi, int* out) {
    int v = 0;
    // On failure *out is left untouched, so callers preload it with their default.
    if (!ConfigGetNum(config, kNewFormSection, key, v) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Clamps where NewFormKey refuses: a stored 300 becomes 255 and -5 becomes 0.
int NewFormComponent(const CConfigFile& config, const char* key, int fallback) {
    int v = fallback;
    ConfigGetNum(config, kNewFormSection, key, v);
    return std::clamp(v, 0, 255);
}

// Toward zero, held inside the int range (a size typed by hand may be anything).
int NewFormTruncated(double pixels) {
    // NaN would pass through the clamp and has no defined int value; infinities give 0 here too.
    if (!std::isfinite(pixels)) return 0;
    // The clamp must precede the cast, since converting an out-of-range double to int is
    // undefined. -12.7 gives -12.
    return static_cast<int>(std::clamp(std::trunc(pixels), -2147483647.0, 2147483647.0));
}

}  // namespace

void TFormNew::LoadConfig() {
    if (MainForm) NewFormLoadConfig(*this, MainForm->mainConfig.config, MainForm->ConfigFolder);
}

void TFormNew::SaveConfig() {
    if (MainForm) NewFormSaveConfig(*this, MainForm->mainConfig.config, MainForm->ConfigFolder);
}

void NewFormLoadConfig(TFormNew& form, const CConfigFile& config, const std::u16string& folder) {
    int width = 2000, height = 2000, dpi = 600;
    NewFormKey(config, "Width", -2147483647, 2147483647, &width);
    NewFormKey(config, "Height", -2147483647, 2147483647, &height);
    if (NewFormKey(config, "Dpi", 1, 2147483647, &dpi)) form.ComboBoxDpi->SetText(utf8_to_unicode(std::to_string(dpi)));
    // The box is read back so the sizes use the resolution it shows. Text that is no positive
    // number leaves the stored value, or 600.
    const std::optional<int> shown = NewFormInteger(form.ComboBoxDpi->Text());
    if (shown && *shown > 0) dpi = *shown;
    form.size.SetX(static_cast<double>(width), dpi);
    form.size.SetY(static_cast<double>(height), dpi);
    int index = 0;
    // An empty list makes the upper bound -1, so any stored index is refused.
    if (NewFormKey(config, "Layer", 0, form.ComboBoxLayer->Items()->Count() - 1, &index))
        form.ComboBoxLayer->SetItemIndex(index);
    if (NewFormKey(config, "Alpha", 0, form.ComboBoxAlpha->Items()->Count() - 1, &index))
        form.ComboBoxAlpha->SetItemIndex(index);
    const uint32_t old = form.paperColour.c;
    const int r = NewFormComponent(config, "ColorR", (old >> 16) & 0xFF);
    const int g = NewFormComponent(config, "ColorG", (old >> 8) & 0xFF);
    const int b = NewFormComponent(config, "ColorB", old & 0xFF);
    // Alpha is not stored, so the colour comes back opaque: 255, 128, 0 gives 0xFFFF8000.
    form.paperColour = TBpp32{0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
                              static_cast<uint32_t>(b)};
    int unit = form.size.UnitX();
    if (NewFormKey(config, "UnitX", suPixel, suInch, &unit)) form.size.SetUnitX(unit, dpi);
    unit = form.size.UnitY();
    if (NewFormKey(config, "UnitY", suPixel, suInch, &unit)) form.size.SetUnitY(unit, dpi);
    // Without the folder test, an empty folder would mean a "style.xml" in the working directory.
    if (!folder.empty() && IsFileExists(folder + kNewFormStyles)) form.styles.Open(folder + kNewFormStyles);
    form.UpdateStatusCaption();
}

void NewFormSaveConfig(const TFormNew& form, CConfigFile& config, const std::u16string& folder) {
    ConfigSetNum(config, kNewFormSection, "UnitX", form.size.UnitX());
    ConfigSetNum(config, kNewFormSection, "UnitY", form.size.UnitY());
    ConfigSetNum(config, kNewFormSection, "Width", NewFormTruncated(form.size.PixelWidth()));
    ConfigSetNum(config, kNewFormSection, "Height", NewFormTruncated(form.size.PixelHeight()));
    // Text that is no number leaves the previously stored resolution in place.
    if (const std::optional<int> dpi = NewFormInteger(form.ComboBoxDpi->Text()))
        ConfigSetNum(config, kNewFormSection, "Dpi", *dpi);
    ConfigSetNum(config, kNewFormSection, "Layer", form.ComboBoxLayer->ItemIndex());
    ConfigSetNum(config, kNewFormSection, "Alpha", form.ComboBoxAlpha->ItemIndex());
    const uint32_t c = form.paperColour.c;
    ConfigSetNum(config, kNewFormSection, "ColorR", static_cast<int>((c >> 16) & 0xFF));
    ConfigSetNum(config, kNewFormSection, "ColorG", static_cast<int>((c >> 8) & 0xFF));
    ConfigSetNum(config, kNewFormSection, "ColorB", static_cast<int>(c & 0xFF));
    if (!folder.empty()) form.styles.Save(folder + kNewFormStyles);
}

}  // namespace vuvo
