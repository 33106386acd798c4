// TListView: a read-only table in report style, one row selected at a time. Columns have a caption and a
// width; each item a caption (the first column) and sub-items (the columns after it). Columns, items and
// ItemIndex set by code fire nothing; the user choosing a row fires OnClick.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/string_list.h"

namespace vuvo {

class TListView;

class TListColumn {
public:
    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    int Width() const { return width_; }
    void SetWidth(int width);

private:
    friend class TListColumns;
    TListColumn(TListView& view, int index) : view_(view), index_(index) {}
    TListView& view_;
    int index_;
    UnicodeString caption_;
    int width_ = 50;
};

class TListColumns {
public:
    int Count() const { return static_cast<int>(columns_.size()); }
    // Null outside 0 .. Count() - 1.
    TListColumn* Items(int index) const;
    TListColumn* Add();
    void Clear();

private:
    friend class TListView;
    explicit TListColumns(TListView& view) : view_(view) {}
    TListView& view_;
    std::vector<std::unique_ptr<TListColumn>> columns_;
};

class TListItem {
public:
    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    // The texts of the columns after the first.
    TStrings* SubItems() { return subItems_.get(); }
    int Index() const;

private:
    friend class TListItems;
    TListItem(TListView& view, void* row);
    TListView& view_;
    void* row_;
    UnicodeString caption_;
    std::unique_ptr<TStrings> subItems_;
};

class TListItems {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Null outside 0 .. Count() - 1.
    TListItem* Items(int index) const;
    TListItem* Add();
    void Clear();

private:
    friend class TListView;
    friend class TListItem;
    explicit TListItems(TListView& view) : view_(view) {}
    TListView& view_;
    std::vector<std::unique_ptr<TListItem>> items_;
};

class TListView : public TWinControl {
public:
    explicit TListView(TComponent* owner);
    ~TListView() override;

    TListColumns* Columns() { return columns_.get(); }
    TListItems* Items() { return items_.get(); }
    // -1 when no row is selected; an index outside the items selects none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The selected item, or null.
    TListItem* Selected() const;

private:
    friend class TListColumn;
    friend class TListColumns;
    friend class TListItem;
    friend class TListItems;
    void ColumnsChanged();

    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
};

}  // namespace vuvo
