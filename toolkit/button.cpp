#include "toolkit/button.h"

#include <QPushButton>

#include "toolkit/form.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

TForm* ParentFormOf(TControl* control) {
    for (TControl* c = control; c; c = c->Parent()) {
        if (auto* form = dynamic_cast<TForm*>(c)) return form;
    }
    return nullptr;
}

}  // namespace

TBitBtn::TBitBtn(TComponent* owner) : TWinControl(owner) {
    auto* button = new QPushButton;
    button->setAutoDefault(false);
    BindWidget(*this, button);
    // OnClick comes from the button's own click, by mouse or by key.
    Impl().clickOnMouse = false;
    button->resize(75, 25);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

void TBitBtn::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    // Qt marks access keys with "&" too.
    if (auto* button = static_cast<QPushButton*>(WidgetOf(*this))) button->setText(ToQString(caption));
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    const char16_t* caption = nullptr;
    switch (kind) {
        case bkOK:
            default_ = true;
            modalResult_ = mrOk;
            caption = u"OK";
            break;
        case bkCancel:
            cancel_ = true;
            modalResult_ = mrCancel;
            caption = u"Cancel";
            break;
        case bkYes:
            default_ = true;
            modalResult_ = mrYes;
            caption = u"&Yes";
            break;
        case bkNo:
            cancel_ = true;
            modalResult_ = mrNo;
            caption = u"&No";
            break;
        case bkAbort: modalResult_ = mrAbort; caption = u"Abort"; break;
        case bkRetry: modalResult_ = mrRetry; caption = u"&Retry"; break;
        case bkIgnore: modalResult_ = mrIgnore; caption = u"&Ignore"; break;
        case bkClose: caption = u"&Close"; break;
        case bkHelp: caption = u"&Help"; break;
        case bkAll: caption = u"&All"; break;
        case bkCustom: break;
    }
    if (caption_.empty() && caption) SetCaption(caption);
}

bool TBitBtn::CanPress() const {
    QWidget* widget = WidgetOf(*this);
    if (!widget || !Enabled() || !Visible() || !widget->isEnabled()) return false;
    TForm* form = ParentFormOf(const_cast<TBitBtn*>(this));
    return form && widget->isVisibleTo(WidgetOf(*form));
}

void TBitBtn::Click() {
    if (TForm* form = ParentFormOf(this)) form->SetModalResult(modalResult_);
    if (OnClick) OnClick(this);
}

TBitBtn* FindDialogButton(const TForm& form, bool defaultButton) {
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* button = dynamic_cast<TBitBtn*>(form.Components(i));
        if (!button || !(defaultButton ? button->Default() : button->Cancel())) continue;
        if (ParentFormOf(button) == &form && button->CanPress()) return button;
    }
    return nullptr;
}

}  // namespace vuvo
