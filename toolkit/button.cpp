/*
 * Wraps a Qt push button so that mouse, keyboard and dialog keys all end in Click, which passes
 * the button's result to its form before running the handler. SetKind presets the result, role and
 * caption, and FindDialogButton uses the roles to choose a button for Enter or Esc.
 */
#include "toolkit/button.h"

#include <QPushButton>

#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

// Starts at the control itself and climbs the parents, so the nearest enclosing form wins.
TForm* ParentFormOf(TControl* control) {
    for (TControl* c = control; c; c = c->Parent()) {
        if (auto* form = dynamic_cast<TForm*>(c)) return form;
    }
    return nullptr;
}

}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    auto* button = new QPushButton;
    // Keeps Qt from treating the button as a dialog default by itself; Default and
    // FindDialogButton settle that here.
    button->setAutoDefault(false);
    BindWidget(*this, button);
    // OnClick comes from the button's own click, by mouse or by key.
    Impl().clickOnMouse = false;
    button->resize(75, 25);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

void TButton::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    // Qt marks access keys with "&" too.
    if (auto* button = static_cast<QPushButton*>(WidgetOf(*this))) button->setText(ToQString(caption));
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    // Stays null for bkCustom, which leaves the caption alone.
    const char16_t* caption = nullptr;
    switch (kind) {
        case bkOK:
            SetDefault(true);
            SetModalResult(mrOk);
            caption = u"OK";
            break;
        case bkCancel:
            SetCancel(true);
            SetModalResult(mrCancel);
            caption = u"Cancel";
            break;
        case bkYes:
            SetDefault(true);
            SetModalResult(mrYes);
            caption = u"&Yes";
            break;
        case bkNo:
            SetCancel(true);
            SetModalResult(mrNo);
            caption = u"&No";
            break;
        case bkAbort: SetModalResult(mrAbort); caption = u"Abort"; break;
        case bkRetry: SetModalResult(mrRetry); caption = u"&Retry"; break;
        case bkIgnore: SetModalResult(mrIgnore); caption = u"&Ignore"; break;
        case bkClose: caption = u"&Close"; break;
        case bkHelp: caption = u"&Help"; break;
        case bkAll: caption = u"&All"; break;
        case bkCustom: break;
    }
    if (Caption().empty() && caption) SetCaption(caption);
}

bool TButton::CanPress() const {
    QWidget* widget = WidgetOf(*this);
    if (!widget || !Enabled() || !Visible() || !widget->isEnabled()) return false;
    TForm* form = ParentFormOf(const_cast<TButton*>(this));
    // Visibility is measured relative to the form: a hidden panel in between rules the button out,
    // a form not yet shown does not.
    return form && widget->isVisibleTo(WidgetOf(*form));
}

void TButton::Click() {
    // Set before OnClick, so the handler can still replace the result, for instance with mrNone to
    // keep a modal form open.
    if (TForm* form = ParentFormOf(this)) form->SetModalResult(modalResult_);
    if (OnClick) OnClick(this);
}

TButton* FindDialogButton(const TForm& form, bool defaultButton) {
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* button = dynamic_cast<TButton*>(form.Components(i));
        if (!button || !(defaultButton ? button->Default() : button->Cancel())) continue;
        // Owned is not enough: the button must also sit in this form. One that cannot be pressed
        // is passed over and the search continues.
        if (ParentFormOf(button) == &form && button->CanPress()) return button;
    }
    return nullptr;
}

}  // namespace vuvo
