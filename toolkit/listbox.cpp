/*
 * Shows a list of texts in a QListWidget, which holds the only copy of them. ListBoxItems edits
 * the widget's rows in place, and the selection is the widget's current row. Edits to the rows and
 * SetItemIndex block the widget's signals, because a row change that gets through runs OnClick.
 */
#include "toolkit/listbox.h"

#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

QListWidget* ListOf(const TListBox& list) { return static_cast<QListWidget*>(WidgetOf(list)); }

// The items, changed without any signal reaching the handlers.
class ListBoxItems : public TStrings {
public:
    explicit ListBoxItems(QListWidget* list) : list_(list) {}

    int Count() const override { return list_ ? list_->count() : 0; }
    UnicodeString Strings(int index) const override {
        if (!list_ || index < 0 || index >= list_->count()) return {};
        return FromQString(list_->item(index)->text());
    }
    int Add(const UnicodeString& text) override {
        if (!list_) return -1;
        // This silences the widget's own signals only; its model still tells the view to draw the
        // new row.
        const QSignalBlocker block(list_.data());
        list_->addItem(ToQString(text));
        return list_->count() - 1;
    }
    void Clear() override {
        if (!list_) return;
        const QSignalBlocker block(list_.data());
        list_->clear();
    }
    void Delete(int index) override {
        if (!list_ || index < 0 || index >= list_->count()) return;
        // Removing the current row makes Qt pick another one, which would otherwise run OnClick.
        const QSignalBlocker block(list_.data());
        // takeItem hands the row's ownership to the caller, so it must be deleted here.
        delete list_->takeItem(index);
    }

private:
    // Turns null once the widget is destroyed; reads then give 0 or empty text, and Add gives -1.
    QPointer<QListWidget> list_;
};

}  // namespace

TListBox::TListBox(TComponent* owner) : TWinControl(owner) {
    auto* list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindWidget(*this, list);
    Impl().clickOnMouse = false;
    list->resize(121, 97);
    items_ = std::make_unique<ListBoxItems>(list);
    // Only the user's changes reach here: code changes run under a signal blocker.
    QObject::connect(list, &QListWidget::currentRowChanged, list, [this](int) {
        if (OnClick) OnClick(this);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this](QListWidgetItem*) {
        if (OnDblClick) OnDblClick(this);
    });
}

TListBox::~TListBox() = default;

int TListBox::ItemIndex() const {
    QListWidget* list = ListOf(*this);
    return list ? list->currentRow() : -1;
}

void TListBox::SetItemIndex(int index) {
    QListWidget* list = ListOf(*this);
    if (!list) return;
    // With three items, 3 becomes -1, and setCurrentRow(-1) leaves no row current.
    if (index < 0 || index >= list->count()) index = -1;
    const QSignalBlocker block(list);
    list->setCurrentRow(index);
}

void TListBox::SetItemHeight(int height) {
    itemHeight_ = height;
    if (QListWidget* list = ListOf(*this)) {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSizeHint(QSize(-1, height));
    }
}

}  // namespace vuvo
