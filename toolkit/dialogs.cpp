/*
 * Gathers a dialog's settings into a request, hands it to the installed DialogService and stores
 * the answer. TOpenDialog::Execute does this for the open, picture and save dialogs alike, which
 * differ only in the kind, options and preview flag their constructors set. The installed service
 * is one pointer shared by the whole program and looked up at each Execute, so a change applies
 * from the next dialog on.
 */
#include "toolkit/dialogs.h"

#include <cassert>
#include <utility>

namespace vuvo {

namespace {

// The default answer has accepted false, which Execute reports as a cancelled dialog.
class CancellingDialogService : public DialogService {
public:
    TFileDialogAnswer RunFileDialog(const TFileDialogRequest&) override { return {}; }
};

DialogService*& InstalledDialogService() {
    static DialogService* service = nullptr;
    return service;
}

// Keeps empty parts, so the result has one part more than there are separators: "a||b" gives "a",
// "" and "b", and an empty text gives one empty part.
std::vector<UnicodeString> SplitFilterText(const UnicodeString& text, char16_t separator) {
    std::vector<UnicodeString> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == UnicodeString::npos ? UnicodeString::npos : end - start));
        if (end == UnicodeString::npos) return parts;
        start = end + 1;
    }
}

TFileFilter AllFilesFilter() { return {u"All files (*)", {u"*"}}; }

}  // namespace

std::vector<TFileFilter> ParseFileFilter(const UnicodeString& filter) {
    std::vector<TFileFilter> entries;
    if (filter.empty()) return {AllFilesFilter()};
    const std::vector<UnicodeString> parts = SplitFilterText(filter, u'|');
    // A description without its patterns is a mistake of the caller's; the user still gets a working entry.
    assert(parts.size() % 2 == 0 && "a filter pairs descriptions with patterns");
    // "Images|*.png;*.jpg|All|*" has four parts and gives two entries, the first with two
    // patterns. With an odd count the last part is never read as a description: "A|*.a|B" gives A,
    // then the all-files entry added below.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFileFilter entry{parts[i], {}};
        for (UnicodeString& pattern : SplitFilterText(parts[i + 1], u';')) {
            if (!pattern.empty()) entry.patterns.push_back(std::move(pattern));
        }
        if (entry.patterns.empty()) entry.patterns.push_back(u"*");
        entries.push_back(std::move(entry));
    }
    if (parts.size() % 2 != 0) entries.push_back(AllFilesFilter());
    return entries;
}

UnicodeString CaseBlindPattern(const UnicodeString& pattern) {
    UnicodeString blind;
    blind.reserve(pattern.size() * 4);
    bool inClass = false;
    for (char16_t c : pattern) {
        const bool lower = c >= u'a' && c <= u'z';
        const bool upper = c >= u'A' && c <= u'Z';
        if (c == u'[') inClass = true;
        if (c == u']') inClass = false;
        // Letters already in brackets are copied as they are, since a bracket pair cannot nest:
        // "[ab].c" becomes "[ab].[cC]". ASCII cases lie 32 apart, so 'P' (80) gives 'p' (112).
        if ((lower || upper) && !inClass) {
            const char16_t l = lower ? c : static_cast<char16_t>(c + 32);
            blind += u'[';
            blind += l;
            blind += static_cast<char16_t>(l - 32);
            blind += u']';
        } else {
            blind += c;
        }
    }
    return blind;
}

DialogService* InstallDialogService(DialogService* service) {
    DialogService* previous = InstalledDialogService();
    InstalledDialogService() = service;
    return previous;
}

DialogService& CurrentDialogService() {
    static CancellingDialogService cancelling;
    DialogService* service = InstalledDialogService();
    return service ? *service : cancelling;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TOpenDialog(owner, TFileDialogRequest::Open, ofEnableSizing) {}

TOpenDialog::TOpenDialog(TComponent* owner, TFileDialogRequest::Kind kind, uint32_t options)
    : TComponent(owner), kind_(kind), options_(options) {}

bool TOpenDialog::Execute() {
    TFileDialogRequest request;
    request.kind = kind_;
    request.owner = Owner();
    request.title = title_;
    request.filters = ParseFileFilter(filter_);
    const int count = static_cast<int>(request.filters.size());
    // An index outside the entries chooses the first, and reads back as the entry the user leaves chosen.
    request.filterIndex = filterIndex_ >= 1 && filterIndex_ <= count ? filterIndex_ : 1;
    request.initialDir = initialDir_;
    request.fileName = fileName_;
    // One leading dot is dropped: ".pmp" and "pmp" both ask for "pmp".
    request.defaultExt = !defaultExt_.empty() && defaultExt_[0] == u'.' ? defaultExt_.substr(1) : defaultExt_;
    request.multiSelect = kind_ == TFileDialogRequest::Open && (options_ & ofAllowMultiSelect) != 0;
    request.overwritePrompt = kind_ == TFileDialogRequest::Save && (options_ & ofOverwritePrompt) != 0;
    request.preview = preview_;
    TFileDialogAnswer answer = CurrentDialogService().RunFileDialog(request);
    // A refusal leaves every field as it was. An accepted answer without files counts as one too,
    // which keeps front() below valid.
    if (!answer.accepted || answer.files.empty()) return false;
    if (!request.multiSelect) answer.files.resize(1);
    files_ = std::move(answer.files);
    fileName_ = files_.front();
    // An answer of 0 or beyond the entries falls back to the index asked for: with three entries,
    // 7 was sent as 1 and reads back as 1.
    filterIndex_ = answer.filterIndex >= 1 && answer.filterIndex <= count ? answer.filterIndex : request.filterIndex;
    return true;
}

// The base constructor leaves preview_ false; Execute reads it later, so setting it in the body is
// early enough.
TOpenPictureDialog::TOpenPictureDialog(TComponent* owner) : TOpenDialog(owner) { preview_ = true; }

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner, TFileDialogRequest::Save, ofEnableSizing) {}

}  // namespace vuvo
