// The open and save dialogs, and the DialogService that shows them: the Qt file dialog in the program
// (installed with the other Qt services, toolkit/install.h), a script in tests, and "cancelled" when
// nothing is installed.
//
// Filter is "description|patterns|description|patterns|...", patterns separated by ";" ("*.pmi;*.pmibin").
// Descriptions reach the dialog as they are (UTF-16, so Japanese and Chinese labels keep every character);
// patterns match file names ignoring case. A filter whose parts do not pair up ends with an entry that
// offers all files in place of the unpaired description (debug builds assert), and an empty filter offers
// all files. FilterIndex is 1-based, as set and as read back after Execute: the entry the user left chosen.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/component.h"

namespace vuvo {

// One entry of a filter: what the user reads and the patterns it stands for.
struct TFileFilter {
    UnicodeString description;
    std::vector<UnicodeString> patterns;
    friend bool operator==(const TFileFilter&, const TFileFilter&) = default;
};

// The entries of a filter text, in order (at least one).
std::vector<TFileFilter> ParseFileFilter(const UnicodeString& filter);

// The shell pattern that matches what pattern matches, ignoring the case of ASCII letters
// ("*.png" -> "*.[pP][nN][gG]").
UnicodeString CaseBlindPattern(const UnicodeString& pattern);

// What a file dialog is asked.
struct TFileDialogRequest {
    enum Kind : uint8_t { Open, Save };
    Kind kind = Open;
    // The form the dialog belongs to, or null.
    TComponent* owner = nullptr;
    UnicodeString title;
    std::vector<TFileFilter> filters;
    // 1-based, within filters.
    int filterIndex = 1;
    UnicodeString initialDir;
    UnicodeString fileName;
    // Without the dot; empty for none.
    UnicodeString defaultExt;
    bool multiSelect = false;
    bool overwritePrompt = false;
    // The picture dialog: a pane beside the list shows the selected file through the picture registry.
    bool preview = false;
};

// What it answers.
struct TFileDialogAnswer {
    bool accepted = false;
    // The chosen files in the order the dialog lists them; one for a save.
    std::vector<UnicodeString> files;
    // 1-based; 0 keeps the request's.
    int filterIndex = 0;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request) = 0;
};

// Installs service (not owned; it must outlive its installation) and answers the one installed before;
// null puts back the default, which cancels every dialog. Main thread only.
DialogService* InstallDialogService(DialogService* service);
DialogService& CurrentDialogService();

class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService* service) : previous_(InstallDialogService(service)) {}
    ~ScopedDialogService() { InstallDialogService(previous_); }
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* previous_;
};

enum TOpenOption : uint32_t {
    ofAllowMultiSelect = 1u << 0,
    ofOverwritePrompt = 1u << 1,
    ofFileMustExist = 1u << 2,
    ofPathMustExist = 1u << 3,
    ofEnableSizing = 1u << 4,
};

// The open dialog (also the picture-open one: its preview stays with the opening of pictures).
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner);

    const UnicodeString& Filter() const { return filter_; }
    void SetFilter(const UnicodeString& filter) { filter_ = filter; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    const UnicodeString& InitialDir() const { return initialDir_; }
    void SetInitialDir(const UnicodeString& dir) { initialDir_ = dir; }
    // The file chosen (the first of several), or the one suggested before Execute.
    const UnicodeString& FileName() const { return fileName_; }
    void SetFileName(const UnicodeString& name) { fileName_ = name; }
    // "pmp" or ".pmp": added to a name typed without an extension.
    const UnicodeString& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const UnicodeString& ext) { defaultExt_ = ext; }
    const UnicodeString& Title() const { return title_; }
    void SetTitle(const UnicodeString& title) { title_ = title; }
    uint32_t Options() const { return options_; }
    void SetOptions(uint32_t options) { options_ = options; }
    // Every file chosen, in the order the dialog lists them.
    const std::vector<UnicodeString>& Files() const { return files_; }

    // Shows the dialog; true when the user chose. FileName, Files and FilterIndex then hold the choice.
    bool Execute();

protected:
    TOpenDialog(TComponent* owner, TFileDialogRequest::Kind kind, uint32_t options);
    bool preview_ = false;

private:
    TFileDialogRequest::Kind kind_;
    UnicodeString filter_;
    int filterIndex_ = 1;
    UnicodeString initialDir_;
    UnicodeString fileName_;
    UnicodeString defaultExt_;
    UnicodeString title_;
    uint32_t options_;
    std::vector<UnicodeString> files_;
};

// The open dialog with a preview pane (toolkit/picture_registry.h gives what it shows).
class TOpenPictureDialog : public TOpenDialog {
public:
    explicit TOpenPictureDialog(TComponent* owner);
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner);
};

}  // namespace vuvo
