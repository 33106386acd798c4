#include "ui/main/about_box.h"

#include "core/dialog/message_pump.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/shell.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"

namespace vuvo {

TAboutBox* AboutBox = nullptr;
TAboutBox2* AboutBox2 = nullptr;

namespace {

template <class T>
T* AboutControl(TForm* owner, const char16_t* name, int x, int y, int w, int h) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(owner);
    c->SetBounds(x, y, w, h);
    return c;
}

TStatusBar* AboutStatusBar(TForm* owner) {
    auto* bar = new TStatusBar(owner);
    bar->SetName(u"StatusBar");
    bar->SetParent(owner);
    bar->SetSimplePanel(true);
    bar->SetSimpleText(kAboutVersionText);
    return bar;
}

}  // namespace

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
    SetName(u"AboutBox");
    SetCaption(u"");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(309);
    SetClientHeight(268);
    Image1 = AboutControl<TImage>(this, u"Image1", 4, 4, 300, 200);
    Image1->SetStretch(true);
    Image1->LoadPicture();
    // The program has no web site of its own to name.
    LabelURL = AboutControl<TLabel>(this, u"LabelURL", 8, 220, 180, 16);
    LabelURL->SetCaption(u"");
    LabelURL->SetVisible(false);
    LabelURL->SetCursor(crHandPoint);
    LabelURL->OnClick = [this](TObject*) { LabelURLClick(); };
    ButtonCredits = AboutControl<TButton>(this, u"ButtonCredits", 100, 215, 97, 25);
    ButtonCredits->SetCaption(u"Credits...");
    ButtonCredits->OnClick = [this](TObject*) { ButtonCreditsClick(); };
    BitBtn1 = AboutControl<TBitBtn>(this, u"BitBtn1", 204, 215, 97, 25);
    BitBtn1->SetKind(bkOK);
    StatusBar = AboutStatusBar(this);
    if (!AboutBox) AboutBox = this;
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this) AboutBox = nullptr;
}

void TAboutBox::LabelURLClick() {
    const HCURSOR cursor = BeginWaitCursor();
    ShellOpen(LabelURL->Caption());
    EndWaitCursor(cursor);
}

void TAboutBox::ButtonCreditsClick() {
    if (AboutBox2) AboutBox2->ShowModal();
}

TAboutBox2::TAboutBox2(TComponent* owner) : TForm(owner) {
    SetName(u"AboutBox2");
    SetCaption(u"バージョン情報");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(367);
    SetClientHeight(305);
    Image = AboutControl<TImage>(this, u"Image", 0, -2, 320, 140);
    Image->SetStretch(true);
    Image->LoadPicture();
    Memo = AboutControl<TMemo>(this, u"Memo", 0, 140, 320, 109);
    Memo->SetReadOnly(true);
    Memo->SetScrollBars(ssBoth);
    Memo->Lines()->Clear();
    Memo->Lines()->Add(u"以下のライブラリを使用させて頂いています");
    Memo->Lines()->Add(u"");
    for (const TAboutLibrary& library : AboutLibraries()) {
        Memo->Lines()->Add(std::u16string(library.name) + u" - " + library.address + u" (" + library.licence + u")");
    }
    BitBtn = AboutControl<TBitBtn>(this, u"BitBtn", 216, 255, 97, 25);
    BitBtn->SetKind(bkOK);
    StatusBar = AboutStatusBar(this);
    FormCreate();
    if (!AboutBox2) AboutBox2 = this;
}

TAboutBox2::~TAboutBox2() {
    if (AboutBox2 == this) AboutBox2 = nullptr;
}

void TAboutBox2::FormCreate() { SetClientWidth(Image->Width()); }

}  // namespace vuvo
