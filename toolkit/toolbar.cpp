/*
 * Builds a tool bar out of Qt tool buttons, with LayOut as the one place that sets their positions
 * in a bar. Size changes on the bar, changes to its controls, and a button's new style or bounds
 * all end in LayOut, which also has each button fetch its picture again through ShowImage. The
 * buttons hold only an index; the pictures stay in the image list the bar points to, and the bar
 * follows that list's removal through Notification. A button outside a bar shows no picture.
 */
#include "toolkit/toolbar.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include <string>
#include <vector>

#include "toolkit/qt/control_impl.h"
#include "toolkit/qt/pictures.h"

namespace vuvo {

namespace {

constexpr int kSeparatorWidth = 6;

}  // namespace

// TImageList

struct TImageList::Pictures {
    std::vector<QImage> images;
};

TImageList::TImageList(TComponent* owner) : TComponent(owner), pictures_(std::make_unique<Pictures>()) {}

TImageList::~TImageList() = default;

void TImageList::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

int TImageList::Count() const { return static_cast<int>(pictures_->images.size()); }

bool TImageList::Add(const UnicodeString& pictureName) {
    QImage image = CompiledInPicture(pictureName);
    if (image.isNull()) return false;
    pictures_->images.push_back(std::move(image));
    return true;
}

int TImageList::LoadPictures() {
    const UnicodeString base = (Owner() ? Owner()->Name() : UnicodeString()) + u"." + Name() + u".";
    int added = 0;
    // For an owner FormUndo and a list ImageList the names tried are FormUndo.ImageList.0, .1 and
    // so on. The first missing number ends the loop, so a picture numbered after a gap is not
    // reached. New pictures go after those already in the list.
    for (;; ++added) {
        const std::string n = std::to_string(added);
        if (!Add(base + UnicodeString(n.begin(), n.end()))) break;
    }
    return added;
}

bool TImageList::GetImage(int index, CImage32* image) const {
    // The range is checked before the cast below, where a negative index would turn into a huge
    // one.
    if (!image || index < 0 || index >= Count()) return false;
    CopyPicture(pictures_->images[static_cast<size_t>(index)], image);
    return true;
}

// TToolButton

TToolButton::TToolButton(TComponent* owner) : TControl(owner) {
    auto* button = new QToolButton;
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    BindWidget(*this, button);
    Impl().clickOnMouse = false;
    button->resize(23, 22);
    QObject::connect(button, &QToolButton::clicked, button, [this] {
        if (style_ != tbsSeparator && OnClick) OnClick(this);
    });
}

TToolBar* TToolButton::Bar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetStyle(TToolButtonStyle style) {
    if (style == style_) return;
    style_ = style;
    if (auto* button = static_cast<QToolButton*>(WidgetOf(*this))) {
        button->setCheckable(style == tbsCheck);
        // A separator is a gap: it shows nothing and takes no press.
        button->setAttribute(Qt::WA_TransparentForMouseEvents, style == tbsSeparator);
        button->setAutoRaise(true);
        button->setEnabled(style != tbsSeparator && Enabled());
    }
    // The base call bypasses the override in this class; the bar is laid out once, at the end,
    // when the new width is in place.
    if (style == tbsSeparator) TControl::SetBounds(Left(), Top(), kSeparatorWidth, Height());
    ShowImage();
    if (TToolBar* bar = Bar()) bar->LayOut();
}

void TToolButton::SetImageIndex(int index) {
    imageIndex_ = index;
    ShowImage();
}

bool TToolButton::Down() const {
    auto* button = static_cast<QToolButton*>(WidgetOf(*this));
    return button && button->isChecked();
}

void TToolButton::SetDown(bool down) {
    if (auto* button = static_cast<QToolButton*>(WidgetOf(*this)); button && style_ == tbsCheck) {
        button->setChecked(down);
    }
}

int TToolButton::Index() const {
    TToolBar* bar = Bar();
    if (!bar) return -1;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        if (bar->Buttons(i) == this) return i;
    }
    return -1;
}

void TToolButton::SetBounds(int left, int top, int width, int height) {
    TToolBar* bar = Bar();
    if (!bar) {
        TControl::SetBounds(left, top, width, height);
        return;
    }
    // In a bar the row decides the place and the size; a separator keeps the width it is given.
    if (style_ == tbsSeparator) TControl::SetBounds(Left(), Top(), width, Height());
    bar->LayOut();
}

void TToolButton::ShowImage() {
    auto* button = static_cast<QToolButton*>(WidgetOf(*this));
    if (!button) return;
    TToolBar* bar = Bar();
    TImageList* list = bar ? bar->Images() : nullptr;
    if (style_ == tbsSeparator || !list || imageIndex_ < 0 || imageIndex_ >= list->Count()) {
        button->setIcon(QIcon());
        return;
    }
    const QImage& picture = list->pictures_->images[static_cast<size_t>(imageIndex_)];
    // The size comes from the list, not the picture, so the icons in a bar share one icon size.
    button->setIconSize(QSize(list->Width(), list->Height()));
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
}

// TToolBar

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
    auto* widget = new QWidget;
    BindWidget(*this, widget);
    // A press between or beside the buttons is the bar's, never the form's below it.
    Impl().takesMouse = true;
    widget->resize(150, 29);
    SetTabStop(false);
}

void TToolBar::SetImages(TImageList* images) {
    if (images_ && images_ != images) RemoveFreeNotification(images_);
    images_ = images;
    if (images_) FreeNotification(images_);
    for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->ShowImage();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // Dropping the pointer here also clears the icons, since ShowImage finds no list any more.
    if (operation == opRemove && component == images_) SetImages(nullptr);
}

void TToolBar::SetButtonWidth(int width) {
    buttonWidth_ = std::max(width, 0);
    LayOut();
}

void TToolBar::SetButtonHeight(int height) {
    buttonHeight_ = std::max(height, 0);
    LayOut();
}

int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
    }
    return n;
}

TToolButton* TToolBar::Buttons(int index) const {
    if (index < 0) return nullptr;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* button = dynamic_cast<TToolButton*>(Controls(i));
        // The index counts down on tool buttons alone: with a button, another control and a
        // button, Buttons(1) is the third control.
        if (button && index-- == 0) return button;
    }
    return nullptr;
}

void TToolBar::ControlsChanged() { LayOut(); }

void TToolBar::LayOut() {
    int x = 0;
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* button = Buttons(i);
        button->ShowImage();
        // A hidden button keeps its index but takes no room in the row.
        if (!button->Visible()) continue;
        const int width = button->Style() == tbsSeparator ? button->Width() : buttonWidth_;
        // The override of SetBounds would call LayOut again without end, so the base version is
        // named. With the default sizes, a button, a separator of 6 and a button land at x 0, 23
        // and 29.
        button->TControl::SetBounds(x, 0, width, buttonHeight_);
        x += width;
    }
}

}  // namespace vuvo
