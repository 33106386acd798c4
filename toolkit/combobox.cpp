/*
 * Drives a QComboBox, editable or a plain list, and turns the user's choices and typing into
 * handler calls. Choices arrive through Qt's activated signal and typing through the line edit's
 * textEdited, while code that changes the items, the choice or the text does so under a
 * QSignalBlocker. ConfigureEditor has to run each time the box becomes editable, because Qt then
 * makes a new line edit.
 */
#include "toolkit/combobox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

QComboBox* ComboOf(const TComboBox& combo) { return static_cast<QComboBox*>(WidgetOf(combo)); }

// The items, changed without any signal reaching the handlers.
class ComboItems : public TStrings {
public:
    explicit ComboItems(QComboBox* combo) : combo_(combo) {}

    int Count() const override { return combo_ ? combo_->count() : 0; }
    UnicodeString Strings(int index) const override {
        if (!combo_ || index < 0 || index >= combo_->count()) return {};
        return FromQString(combo_->itemText(index));
    }
    int Add(const UnicodeString& text) override {
        if (!combo_) return -1;
        const QSignalBlocker block(combo_.data());
        combo_->addItem(ToQString(text));
        return combo_->count() - 1;
    }
    void Clear() override {
        if (!combo_) return;
        const QSignalBlocker block(combo_.data());
        combo_->clear();
    }
    void Delete(int index) override {
        if (!combo_ || index < 0 || index >= combo_->count()) return;
        const QSignalBlocker block(combo_.data());
        combo_->removeItem(index);
    }

private:
    // Turns null when Qt deletes the box; the list then reads as empty, changes do nothing and Add
    // answers -1.
    QPointer<QComboBox> combo_;
};

}  // namespace

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
    auto* box = new QComboBox;
    BindWidget(*this, box);
    // OnClick comes from activated, so a mouse click on the box must not fire it as well.
    Impl().clickOnMouse = false;
    box->resize(145, 21);
    box->setEditable(true);
    ConfigureEditor();
    box->setMaxVisibleItems(dropDownCount_);
    items_ = std::make_unique<ComboItems>(box);
    QObject::connect(box, &QComboBox::activated, box, [this](int) {
        if (OnClick) OnClick(this);
        if (OnSelect)
            OnSelect(this);
        else if (OnChange)
            OnChange(this);
    });
}

void TComboBox::ConfigureEditor() {
    QComboBox* box = ComboOf(*this);
    if (!box || !box->isEditable()) return;
    // Qt's own completer would fill in text the user did not type, and its default insert policy
    // would add typed text to the items on Enter.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    // textEdited comes from typing only, never from code or from a choice in the list.
    QLineEdit* line = box->lineEdit();
    QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString&) {
        if (OnChange) OnChange(this);
    });
}

TComboBox::~TComboBox() = default;

void TComboBox::SetStyle(TComboBoxStyle style) {
    if (style == style_) return;
    style_ = style;
    QComboBox* box = ComboOf(*this);
    if (!box) return;
    const QSignalBlocker block(box);
    box->setEditable(style == csDropDown);
    ConfigureEditor();
}

int TComboBox::ItemIndex() const {
    QComboBox* box = ComboOf(*this);
    return box ? box->currentIndex() : -1;
}

void TComboBox::SetItemIndex(int index) {
    QComboBox* box = ComboOf(*this);
    if (!box) return;
    // Qt takes -1 as no choice; with 3 items, an index of 3 or -5 becomes -1.
    if (index < 0 || index >= box->count()) index = -1;
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

UnicodeString TComboBox::Text() const {
    QComboBox* box = ComboOf(*this);
    return box ? FromQString(box->currentText()) : UnicodeString();
}

void TComboBox::SetText(const UnicodeString& text) {
    QComboBox* box = ComboOf(*this);
    if (!box) return;
    const QSignalBlocker block(box);
    if (box->isEditable()) {
        box->setEditText(ToQString(text));
    } else {
        box->setCurrentIndex(items_->IndexOf(text));
    }
}

void TComboBox::SetDropDownCount(int rows) {
    dropDownCount_ = rows;
    // Qt gets at least one row, while DropDownCount answers the number as given: 0 is stored as 0
    // and passed on as 1.
    if (QComboBox* box = ComboOf(*this)) box->setMaxVisibleItems(std::max(rows, 1));
}

}  // namespace vuvo
