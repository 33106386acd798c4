// The command actions inside the real main window, with recording stand-ins for the tool windows and the
// dialogs that are not built yet. The stand-ins exist before the main window, as the built windows will,
// so the actions that need them are enabled; each writes what it was asked into one shared log.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "platform/clipboard.h"
#include "tests/ui/main/main_frame.h"
#include "tests/ui/main/main_window_fixture.h"
#include "toolkit/action.h"
#include "toolkit/application.h"
#include "toolkit/menu.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/panels/color_palette.h"

namespace vuvo::main_test {

using ActionLog = std::vector<std::string>;

// A tool window: its refreshes, its remembered visibility and its place.
class FakeToolWindow : public TForm, public IRefreshTarget, public IToolWindowPlace {
public:
    // The name does two jobs: as given it becomes the form's own name, and in UTF-8 it is the
    // prefix of the log entries. A window named FormNavi that is asked to refresh its view
    // therefore logs "FormNavi.UpdateView", the exact text a test looks for.
    FakeToolWindow(const char16_t* name, ActionLog* log) : TForm(Application), log_(log), name_(unicode_to_utf8(name)) {
        SetName(name);
    }
    void UpdateView() override { Note("UpdateView"); }
    void UpdateControl() override { Note("UpdateControl"); }
    void FormResize() override { Note("FormResize"); }
    void OnSpoit() override { Note("OnSpoit"); }
    // Visibility is kept in a plain field and leaves no log entry, so a test sets or reads
    // `remembered` directly.
    bool RememberedVisible() const override { return remembered; }
    void SetRememberedVisible(bool visible) override { remembered = visible; }
    void InitWindowPos() override { Note("InitWindowPos"); }
    void Note(const std::string& what) { log_->push_back(name_ + "." + what); }
    bool remembered = false;

private:
    // Borrowed from the fixture, whose log has to outlive the window.
    ActionLog* log_;
    std::string name_;
};

class FakeToolbar : public FakeToolWindow, public IToolbarCommands {
public:
    using FakeToolWindow::FakeToolWindow;
    // A temporary switch is marked in the entry: index 3 gives "SetActiveTool 3" or "SetActiveTool
    // 3 temporary", after the window's name and a dot.
    void SetActiveTool(int index, bool temporary) override {
        Note("SetActiveTool " + std::to_string(index) + (temporary ? " temporary" : ""));
    }
};

// These calls leave the document untouched. A command that goes through this window shows up as a
// log entry, not as a changed layer.
class FakeLayerWindow : public FakeToolWindow, public ILayerWindowCommands {
public:
    using FakeToolWindow::FakeToolWindow;
    void AddLayer1() override { Note("AddLayer1"); }
    void AddLayer8() override { Note("AddLayer8"); }
    void AddLayer32() override { Note("AddLayer32"); }
    void AddLayerVector() override { Note("AddLayerVector"); }
    void AddLayerFolder() override { Note("AddLayerFolder"); }
    // The suffix " box" keeps the two values of fromBox apart, so a test that expects the plain
    // entry fails when the flag is wrong.
    void OnProtectAlpha(bool fromBox) override { Note(fromBox ? "OnProtectAlpha box" : "OnProtectAlpha"); }
    void OnClipping(bool fromBox) override { Note(fromBox ? "OnClipping box" : "OnClipping"); }
    void OnLock(bool fromBox) override { Note(fromBox ? "OnLock box" : "OnLock"); }
    void OnDuplicate() override { Note("OnDuplicate"); }
    void OnRasterize() override { Note("OnRasterize"); }
    void OnMask() override { Note("OnMask"); }
    void OnMaskInv() override { Note("OnMaskInv"); }
    void OnProp() override { Note("OnProp"); }
    void OnDelete() override { Note("OnDelete"); }
    void OnMergeDown() override { Note("OnMergeDown"); }
    void OnMergeFolder() override { Note("OnMergeFolder"); }
    void OnFore2Layer() override { Note("OnFore2Layer"); }
    void OnLayer2Fore() override { Note("OnLayer2Fore"); }
    void UpdateStatus() override { Note("UpdateStatus"); }
    // The index is part of the entry, so a search has to include it, as in "FormLayer.PopupProp
    // 2".
    void PopupProp(int index) override { Note("PopupProp " + std::to_string(index)); }
    void PopupHalftone(int index) override { Note("PopupHalftone " + std::to_string(index)); }
};

class FakeBrushWindow : public FakeToolWindow, public IBrushWindowCommands {
public:
    using FakeToolWindow::FakeToolWindow;
    void OnPrevBrush() override { Note("OnPrevBrush"); }
    void OnNextBrush() override { Note("OnNextBrush"); }
    void OnLargeSize() override { Note("OnLargeSize"); }
    void OnSmallSize() override { Note("OnSmallSize"); }
    void PropPopupTexture() override { Note("PropPopupTexture"); }
    // Answers from the field, which a test may set beforehand; it stays -1 until then.
    int SelectedPattern() const override { return pattern; }
    int pattern = -1;
};

class FakeColorWindow : public FakeToolWindow, public IColorWindowCommands {
public:
    using FakeToolWindow::FakeToolWindow;
    int PickerType() const override { return picker; }
    void SetPickerType(int type) override { picker = type; }
    // SetPickerType stores without logging, and this logs the type stored at that moment. Setting
    // 2 and then reflecting gives "ReflectType 2"; in the other order the entry shows the old
    // type.
    void ReflectType() override { Note("ReflectType " + std::to_string(picker)); }
    // Hands out a pointer to a member: the window keeps ownership, and the pointer is valid as
    // long as the window is.
    CColorPalette* Palette() override { return &colourSlots; }
    int picker = 0;
    CColorPalette colourSlots;
};

class FakePaletteWindow : public FakeToolWindow, public IPaletteWindowCommands {
public:
    using FakeToolWindow::FakeToolWindow;
    bool Locked() const override { return locked; }
    void SetLocked(bool l) override { locked = l; }
    bool locked = false;
};

class FakeObjectWindow : public FakeToolWindow, public IObjectWindowCommands {
public:
    using FakeToolWindow::FakeToolWindow;
    void SetClipboardCut() override { Note("SetClipboardCut"); }
    void SetClipboardCopy() override { Note("SetClipboardCopy"); }
    void PasteClipboard() override { Note("PasteClipboard"); }
    void ChangeCutState() override { Note("ChangeCutState"); }
    void ObjectDeleteItemClick() override { Note("ObjectDeleteItemClick"); }
    void PopupProp(int index) override { Note("PopupProp " + std::to_string(index)); }
    // Independent of SetClipboardCut and SetClipboardCopy, which just log. A test that needs
    // vectors on the clipboard has to set the flag itself.
    bool ClipboardIsVector() const override { return vectorsOnClipboard; }
    // Reports success whatever the position. A call at 10, 20 logs "AddText 10,20".
    bool AddText(int x, int y) override {
        Note("AddText " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool vectorsOnClipboard = false;
};

class FakeProjectWindow : public FakeToolWindow, public IProjectWindowState {
public:
    using FakeToolWindow::FakeToolWindow;
    bool ProjectOpen() const override { return open; }
    bool open = false;
};

// The dialogs answer as scripted: OK with the values given, or Cancel.
class FakeDialog : public TForm {
public:
    FakeDialog(const char16_t* name, ActionLog* log) : TForm(Application), log_(log), name_(unicode_to_utf8(name)) {
        SetName(name);
    }
    void Note(const std::string& what) { log_->push_back(name_ + "." + what); }
    // The answer that the Run methods of the derived dialogs return: true stands for OK, false for
    // Cancel. It starts as OK, so a test sets it just for the cancelled case.
    bool ok = true;

private:
    ActionLog* log_;
    std::string name_;
};

class FakeSelectModeDialog : public FakeDialog, public ISelectModeDialog {
public:
    using FakeDialog::FakeDialog;
    // The incoming values are copied before the answer overwrites them, so `shown` holds what the
    // command offered even after OK. On Cancel v is left as it came.
    bool Run(TSelectModeValues& v) override {
        shown = v;
        if (ok) v = answer;
        return ok;
    }
    TSelectModeValues shown;
    TSelectModeValues answer;
};

class FakeTabDialog : public FakeDialog, public ITabDialog {
public:
    using FakeDialog::FakeDialog;
    bool Run(std::array<bool, 12>& hide) override {
        shown = hide;
        if (ok) hide = answer;
        return ok;
    }
    // The braces matter: without them the flags of a new dialog would start with indeterminate
    // values.
    std::array<bool, 12> shown{};
    std::array<bool, 12> answer{};
};

class FakeNameDialog : public FakeDialog, public INameDialog {
public:
    using FakeDialog::FakeDialog;
    bool Run(std::u16string& text) override {
        shown = text;
        if (ok) text = answer;
        return ok;
    }
    std::u16string shown;
    std::u16string answer;
};

// Shows its colour live in the document while it is open, as the real one does.
class FakeBgColorDialog : public FakeDialog, public IBgColorDialog {
public:
    using FakeDialog::FakeDialog;
    // Has to run before Run and RevertColor, which both write through `doc`; it is null until this
    // call.
    void InitColor(CDidudEngine* d, TBpp32 c) override {
        doc = d;
        initial = c;
    }
    // The answer goes into the document even when `ok` is false, as a live preview would leave it.
    // After Cancel the old colour comes back only if the command calls RevertColor.
    bool Run() override {
        doc->bgColor = answer;
        return ok;
    }
    void RevertColor() override { doc->bgColor = initial; }
    CDidudEngine* doc = nullptr;
    TBpp32 initial{0};
    TBpp32 answer{0xFF102030u};
};

class FakeShortcutEditor : public FakeDialog, public IShortcutEditor {
public:
    using FakeDialog::FakeDialog;
    // `edit` plays the user's changes while the dialog is open. It runs before the answer is
    // returned, for Cancel as well as for OK, and may be left empty.
    bool Run() override {
        if (edit) edit();
        return ok;
    }
    void Apply() override { Note("Apply"); }
    std::function<void()> edit;
};

class FakeFilterDialog : public FakeDialog, public IFilterDialog {
public:
    using FakeDialog::FakeDialog;
    // Logs the argument and opens nothing, for example "FormFilterLevel.Execute -1". `ok` has no
    // effect here.
    void Execute(int argument) override { Note("Execute " + std::to_string(argument)); }
};

class ActionsTest : public MainWindowTest {
protected:
    void TearDown() override {
        CloseDocumentWindows(form.get());
        MainWindowTest::TearDown();
        for (auto it = fakes.rbegin(); it != fakes.rend(); ++it) delete *it;
        fakes.clear();
        // The rulers are shared beyond one test, so a snap kind, curve or pending direction set
        // here would otherwise carry over into the next.
        SharedAlign() = CDidudAlign{};
    }
    // Works for a type that can be built from a name and a log. The pointer returned is borrowed:
    // `fakes` owns the object and TearDown deletes it, so a test must not.
    template <class Fake>
    Fake* Add(const char16_t* name) {
        auto* fake = new Fake(name, &log);
        fakes.push_back(fake);
        return fake;
    }
    // Every stand-in, before the main window is built.
    void AddAllWindows() {
        // No member keeps these; tests recognise them by their names in the log.
        for (const char16_t* name : {u"FormNavi", u"FormBrushControl", u"FormAlign", u"FormControl", u"FormUndo"}) {
            Add<FakeToolWindow>(name);
        }
        toolbar = Add<FakeToolbar>(u"FormToolbar");
        layers = Add<FakeLayerWindow>(u"FormLayer");
        brushes = Add<FakeBrushWindow>(u"FormBrush");
        colour = Add<FakeColorWindow>(u"FormColor");
        palette = Add<FakePaletteWindow>(u"FormPalette");
        objects = Add<FakeObjectWindow>(u"FormObject");
        project = Add<FakeProjectWindow>(u"FormProject");
        selectMode = Add<FakeSelectModeDialog>(u"FormSelectMode");
        tabDialog = Add<FakeTabDialog>(u"FormTab");
        nameDialog = Add<FakeNameDialog>(u"FormName");
        bgColor = Add<FakeBgColorDialog>(u"FormBgColor");
        shortcutEditor = Add<FakeShortcutEditor>(u"FormShortcut");
        for (const char16_t* name :
             {u"FormFilterLevel", u"FormFilterTonecurve", u"FormFilterChannel", u"FormFilterARGB", u"FormFilterHSV",
              u"FormFilterBalance", u"FormFilterPoster", u"FormFilterGauss", u"FormFilterMotion", u"FormFilterRadial",
              u"FormFilterMosaic", u"FormFilterNoise", u"FormFilterConcent", u"FormFilterRyusen", u"FormFilterUni"}) {
            Add<FakeFilterDialog>(name);
        }
    }
    // The main window as start-up makes it: the application's main form, an MDI frame.
    TMainForm& OpenFrame() { return MakeMainFrame(form); }
    TMDIChild& NewDocument(int w, int h, int32_t layerType = 2) {
        if (!form) OpenFrame();
        TMDIChild* child = CreateDocument(w, h, 300, layerType, true, TBpp32{0xFFFFFFFFu}, -1);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // so cannot be used in a function that returns one.
        EXPECT_NE(child, nullptr);
        return *child;
    }
    // Goes through the action's Execute, as opposed to RunCommand, which calls the handler
    // directly; the result is whatever Execute reports.
    bool Run(const char16_t* action) { return form->Action(action)->Execute(); }
    // The command itself, past its rule: for what a command guards against on its own.
    bool RunCommand(const char16_t* action) {
        TAction* a = form->Action(action);
        // False means that the action has no handler, not that the command refused to do
        // something.
        if (!a->OnExecute) return false;
        a->OnExecute(a);
        return true;
    }
    // Compares whole entries, so "FormObject.PopupProp" does not match "FormObject.PopupProp 1".
    // It searches everything since the last clear, which is why tests clear the log just before
    // the command they check.
    bool Logged(const std::string& entry) const {
        for (const std::string& e : log) {
            if (e == entry) return true;
        }
        return false;
    }

    ActionLog log;
    std::vector<TForm*> fakes;
    // These pointers are null until AddAllWindows has run. They refer to objects owned by `fakes`,
    // so they are not to be used after TearDown.
    FakeToolbar* toolbar = nullptr;
    FakeLayerWindow* layers = nullptr;
    FakeBrushWindow* brushes = nullptr;
    FakeColorWindow* colour = nullptr;
    FakePaletteWindow* palette = nullptr;
    FakeObjectWindow* objects = nullptr;
    FakeProjectWindow* project = nullptr;
    FakeSelectModeDialog* selectMode = nullptr;
    FakeTabDialog* tabDialog = nullptr;
    FakeNameDialog* nameDialog = nullptr;
    FakeBgColorDialog* bgColor = nullptr;
    FakeShortcutEditor* shortcutEditor = nullptr;
    // Declared before scopedClip, which takes its address. Members are destroyed in reverse order,
    // so the scope ends while the clipboard it refers to still exists.
    InProcessClipboard clip;
    ScopedClipboard scopedClip{&clip};
};

}  // namespace vuvo::main_test
