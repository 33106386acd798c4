// The in-process clipboard.
#include "platform/clipboard.h"

#include <new>

namespace vuvo {

namespace {

int Index(ClipboardFormat format) { return static_cast<int>(format); }

}  // namespace

bool InProcessClipboard::Open() {
    // Exchanges do not nest: a second Open before Close fails just as a clipboard held elsewhere
    // does.
    if (heldElsewhere_ || open_) return false;
    open_ = true;
    return true;
}

void InProcessClipboard::Empty() {
    ownedElsewhere_ = false;
    for (int i = 0; i < kFormats; ++i) {
        present_[i] = false;
        // Swapping with an empty vector gives the memory back, which clear() need not do; a copied
        // picture can be large.
        std::vector<uint8_t>().swap(bytes_[i]);
    }
    text_.clear();
}

bool InProcessClipboard::Has(ClipboardFormat format) { return present_[Index(format)]; }

bool InProcessClipboard::SetBytes(ClipboardFormat format, const void* data, size_t size) {
    // Null data passes only with size 0, which places an empty block that Has still reports as
    // present.
    if (refuseData_ || format == ClipboardFormat::Text || (size != 0 && data == nullptr)) return false;
    const int i = Index(format);
    try {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        std::vector<uint8_t> copy(p, p + size);
        // The copy is complete before the swap, so running out of memory leaves the old bytes and
        // their present_ flag as they were.
        bytes_[i].swap(copy);
    } catch (const std::bad_alloc&) {
        return false;
    }
    present_[i] = true;
    ownedElsewhere_ = false;
    return true;
}

bool InProcessClipboard::GetBytes(ClipboardFormat format, std::vector<uint8_t>* data) {
    data->clear();
    // Text never reaches bytes_, so asking for it here fails even while text is present.
    if (format == ClipboardFormat::Text || !present_[Index(format)]) return false;
    try {
        *data = bytes_[Index(format)];
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool InProcessClipboard::SetText(std::u16string_view text) {
    if (refuseData_) return false;
    try {
        text_.assign(text);
    } catch (const std::bad_alloc&) {
        return false;
    }
    present_[Index(ClipboardFormat::Text)] = true;
    ownedElsewhere_ = false;
    return true;
}

bool InProcessClipboard::GetText(std::u16string* text) {
    text->clear();
    if (!present_[Index(ClipboardFormat::Text)]) return false;
    try {
        *text = text_;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace vuvo
