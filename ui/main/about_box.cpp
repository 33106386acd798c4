/*
 * Builds the two version windows and fills the credits list. Each constructor lays out its form
 * from a table of controls, and that table also stores every created control in a field of the
 * form. Handlers and texts are attached after BuildControls, because those fields are null until
 * it has run. The first window reaches the second through the global AboutBox2, and both run
 * modally through Ask.
 */
#include "ui/main/about_box.h"

#include "core/dialog/message_pump.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/shell.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"

namespace vuvo {

// Nothing in the constructors assigns these two, so a user tests for null, as ButtonCreditsClick
// does.
TAboutBox* AboutBox = nullptr;
TAboutBox2* AboutBox2 = nullptr;

namespace {

using K = TControlKind;

}  // namespace

// The list is built at the first call and kept until the program ends, so the returned reference
// stays valid. Its order is the order of the credits.
const std::vector<TAboutLibrary>& AboutLibraries() {
    static const std::vector<TAboutLibrary> libraries = {
        {u"Qt 6 (Core, Gui, Widgets, PrintSupport)", u"https://www.qt.io/",
         u"GNU LGPL version 3, linked dynamically; the sources are at https://download.qt.io/"},
        {u"zlib", u"https://zlib.net/", u"zlib License"},
        {u"libpng", u"http://www.libpng.org/pub/png/libpng.html", u"PNG Reference Library License"},
        {u"libjpeg-turbo", u"https://libjpeg-turbo.org/", u"IJG License and Modified BSD License"},
        {u"libtiff", u"http://www.simplesystems.org/libtiff/", u"libtiff License, BSD-like"},
        {u"Lua 5.1", u"https://www.lua.org/", u"MIT License"},
        {u"snappy", u"https://github.com/google/snappy", u"BSD 3-Clause License"},
        {u"TinyXML", u"http://www.grinninglizard.com/tinyxml/", u"zlib License"},
        {u"Boost", u"https://www.boost.org/", u"Boost Software License 1.0"},
        {u"FreeType", u"https://freetype.org/", u"FreeType License"},
        {u"fontconfig", u"https://www.freedesktop.org/wiki/Software/fontconfig/", u"MIT-style License"},
        {u"HarfBuzz", u"https://harfbuzz.github.io/", u"Old MIT License"},
    };
    return libraries;
}

TAboutBox::TAboutBox(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"AboutBox", u"", 309, 268, bsDialog, poScreenCenter});
    BuildControls(*this, {
        {K::Image, u"Image1", {}, {4, 4, 300, 200}, {}, Into(Image1), {.flags = rfStretch | rfPicture}},
        // The program has no web site of its own to name.
        {K::Label, u"LabelURL", {}, {8, 220, 180, 16}, {}, Into(LabelURL), {.flags = rfHidden}},
        {K::Button, u"ButtonCredits", {}, {100, 215, 97, 25}, u"Credits...", Into(ButtonCredits)},
        {K::BitBtn, u"BitBtn1", {}, {204, 215, 97, 25}, {}, Into(BitBtn1), {.style = bkOK}},
        {K::StatusBar, u"StatusBar", {}, {}, kAboutVersionText, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    LabelURL->SetCursor(crHandPoint);
    LabelURL->OnClick = [this](TObject*) { LabelURLClick(); };
    ButtonCredits->OnClick = [this](TObject*) { ButtonCreditsClick(); };
}

TAboutBox::~TAboutBox() = default;

// The cursor returned by BeginWaitCursor is handed back to EndWaitCursor, so the two calls must
// stay paired around the shell call.
void TAboutBox::LabelURLClick() {
    const HCURSOR cursor = BeginWaitCursor();
    ShellOpen(LabelURL->Caption());
    EndWaitCursor(cursor);
}

bool TAboutBox::Ask() { return ShowModal() == mrOk; }

// Without a credits window the click does nothing. The result of Ask is dropped, since nothing
// depends on how the credits were closed.
void TAboutBox::ButtonCreditsClick() {
    if (AboutBox2) AboutBox2->Ask();
}

TAboutBox2::TAboutBox2(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"AboutBox2", u"バージョン情報", 367, 305, bsDialog, poScreenCenter});
    BuildControls(*this, {
        {K::Image, u"Image", {}, {0, -2, 320, 140}, {}, Into(Image), {.flags = rfStretch | rfPicture}},
        {K::Memo, u"Memo", {}, {0, 140, 320, 109}, {}, Into(Memo), {.flags = rfReadOnly, .style = ssBoth}},
        {K::BitBtn, u"BitBtn", {}, {216, 255, 97, 25}, {}, Into(BitBtn), {.style = bkOK}},
        {K::StatusBar, u"StatusBar", {}, {}, kAboutVersionText, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    Memo->Lines()->Clear();
    Memo->Lines()->Add(u"以下のライブラリを使用させて頂いています");
    Memo->Lines()->Add(u"");
    // Each library gives one line of the form "name - address (licence)". The name is wrapped in a
    // string first, because + cannot join two plain character pointers.
    for (const TAboutLibrary& library : AboutLibraries()) {
        Memo->Lines()->Add(std::u16string(library.name) + u" - " + library.address + u" (" + library.licence + u")");
    }
    // Called last, since it reads the width of the image that BuildControls creates.
    FormCreate();
}

TAboutBox2::~TAboutBox2() = default;

bool TAboutBox2::Ask() { return ShowModal() == mrOk; }

// Narrows the window from its designed width to the picture: the table gives the image 320, and
// the OK button ends at 216 + 97 = 313, so it still fits.
void TAboutBox2::FormCreate() { SetClientWidth(Image->Width()); }

}  // namespace vuvo
