#include "toolkit/listview.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

QTreeWidget* TreeOf(const TListView& view) { return static_cast<QTreeWidget*>(WidgetOf(view)); }

// An item's texts after its caption, kept in the row's columns 1 and up.
class ListViewSubItems : public TStrings {
public:
    explicit ListViewSubItems(QTreeWidgetItem* row) : row_(row) {}

    int Count() const override { return static_cast<int>(texts_.size()); }
    UnicodeString Strings(int index) const override {
        return index >= 0 && index < Count() ? texts_[static_cast<size_t>(index)] : UnicodeString();
    }
    int Add(const UnicodeString& text) override {
        texts_.push_back(text);
        Show();
        return Count() - 1;
    }
    void Clear() override {
        texts_.clear();
        Show();
    }
    void Delete(int index) override {
        if (index < 0 || index >= Count()) return;
        texts_.erase(texts_.begin() + index);
        Show();
    }

private:
    void Show() {
        QTreeWidget* tree = row_->treeWidget();
        const QSignalBlocker block(tree);
        const int columns = std::max(row_->columnCount(), Count() + 1);
        for (int i = 1; i < columns; ++i) {
            row_->setText(i, i - 1 < Count() ? ToQString(texts_[static_cast<size_t>(i - 1)]) : QString());
        }
    }

    QTreeWidgetItem* row_;
    std::vector<UnicodeString> texts_;
};

// A click on the rows (or below them) is OnClick once the tree has handled it, whatever it selects; the
// selection a press or a release makes is part of that click.
class ListViewTree : public QTreeWidget {
public:
    explicit ListViewTree(TListView& view) : view_(view) {}

    bool pressed = false;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) pressed = true;
        QTreeWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click = pressed && event->button() == Qt::LeftButton &&
                           viewport()->rect().contains(event->position().toPoint());
        const QPointer<QTreeWidget> alive(this);
        QTreeWidget::mouseReleaseEvent(event);
        if (!alive || event->button() != Qt::LeftButton) return;
        pressed = false;
        if (click && view_.OnClick) view_.OnClick(&view_);
    }

private:
    TListView& view_;
};

}  // namespace

void TListColumn::SetCaption(const UnicodeString& caption) {
    caption_ = caption;
    view_.ColumnsChanged();
}

void TListColumn::SetWidth(int width) {
    width_ = std::max(width, 0);
    if (QTreeWidget* tree = TreeOf(view_)) tree->setColumnWidth(index_, width_);
}

TListColumn* TListColumns::Items(int index) const {
    return index >= 0 && index < Count() ? columns_[static_cast<size_t>(index)].get() : nullptr;
}

TListColumn* TListColumns::Add() {
    columns_.push_back(std::unique_ptr<TListColumn>(new TListColumn(view_, Count())));
    view_.ColumnsChanged();
    return columns_.back().get();
}

void TListColumns::Clear() {
    columns_.clear();
    view_.ColumnsChanged();
}

TListItem::TListItem(TListView& view, void* row)
    : view_(view), row_(row), subItems_(std::make_unique<ListViewSubItems>(static_cast<QTreeWidgetItem*>(row))) {}

void TListItem::SetCaption(const UnicodeString& caption) {
    caption_ = caption;
    QTreeWidget* tree = TreeOf(view_);
    const QSignalBlocker block(tree);
    static_cast<QTreeWidgetItem*>(row_)->setText(0, ToQString(caption));
}

int TListItem::Index() const {
    const auto& items = view_.items_->items_;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

TListItem* TListItems::Items(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

TListItem* TListItems::Add() {
    QTreeWidget* tree = TreeOf(view_);
    const QSignalBlocker block(tree);
    auto* row = new QTreeWidgetItem(tree);
    items_.push_back(std::unique_ptr<TListItem>(new TListItem(view_, row)));
    return items_.back().get();
}

void TListItems::Clear() {
    QTreeWidget* tree = TreeOf(view_);
    const QSignalBlocker block(tree);
    // The rows go with the tree's clear; the items only held them.
    items_.clear();
    if (tree) tree->clear();
}

TListView::TListView(TComponent* owner)
    : TWinControl(owner), columns_(new TListColumns(*this)), items_(new TListItems(*this)) {
    auto* tree = new ListViewTree(*this);
    tree->setRootIsDecorated(false);
    // Report rows are one line each: the view lays them out without asking every row its height.
    tree->setUniformRowHeights(true);
    tree->setItemsExpandable(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setColumnCount(1);
    // Columns keep the widths they are given, the last one too.
    tree->header()->setStretchLastSection(false);
    tree->headerItem()->setText(0, QString());
    BindWidget(*this, tree);
    Impl().clickOnMouse = false;
    tree->resize(250, 150);
    // Clicks fire OnClick (ListViewTree), and so do the keys' choices. Qt also makes a row current on
    // focus and reports changes by code, which fire nothing: code changes run under a signal blocker,
    // and a current row without a selection is none.
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [this, tree] {
        if (!tree->pressed && OnClick) OnClick(this);
    });
}

TListView::~TListView() {
    if (QTreeWidget* tree = TreeOf(*this)) {
        const QSignalBlocker block(tree);
        items_->items_.clear();
        tree->clear();
    }
}

void TListView::ColumnsChanged() {
    QTreeWidget* tree = TreeOf(*this);
    if (!tree) return;
    const QSignalBlocker block(tree);
    const int count = std::max(columns_->Count(), 1);
    tree->setColumnCount(count);
    QTreeWidgetItem* header = tree->headerItem();
    for (int i = 0; i < count; ++i) {
        const TListColumn* column = columns_->Items(i);
        header->setText(i, column ? ToQString(column->Caption()) : QString());
        if (column) tree->setColumnWidth(i, column->Width());
    }
}

int TListView::ItemIndex() const {
    QTreeWidget* tree = TreeOf(*this);
    if (!tree || !tree->currentItem() || !tree->currentItem()->isSelected()) return -1;
    return tree->indexOfTopLevelItem(tree->currentItem());
}

void TListView::SetItemIndex(int index) {
    QTreeWidget* tree = TreeOf(*this);
    if (!tree) return;
    const QSignalBlocker block(tree);
    if (index < 0 || index >= tree->topLevelItemCount()) {
        tree->clearSelection();
        tree->setCurrentItem(nullptr);
        return;
    }
    tree->setCurrentItem(tree->topLevelItem(index));
}

TListItem* TListView::Selected() const { return items_->Items(ItemIndex()); }

}  // namespace vuvo
