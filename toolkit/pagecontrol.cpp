/*
 * Keeps two lists in step, a page control's vector of sheets and the tabs of its QTabWidget, so
 * that one index serves both. Sheets join and leave through TTabSheet::SetPageControl, which both
 * destructors also use. Changes that could turn the page run under a QSignalBlocker, so OnChange
 * is left to the user's turns. The active page is not stored here but read back from the widget.
 */
#include "toolkit/pagecontrol.h"

#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

QTabWidget* TabsOf(const TPageControl& control) { return static_cast<QTabWidget*>(WidgetOf(control)); }

}  // namespace

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    auto* page = new QWidget;
    BindWidget(*this, page);
}

// Leaves the control while the sheet's own fields still exist, so pages_ keeps no pointer to a
// dead sheet.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetCaption(const UnicodeString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (pageControl_) {
        if (QTabWidget* tabs = TabsOf(*pageControl_)) tabs->setTabText(PageIndex(), ToQString(caption));
    }
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    // The search finds the sheet because pageControl_ is set together with the push into pages_.
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageControl(TPageControl* control) {
    if (control == pageControl_) return;
    QWidget* page = WidgetOf(*this);
    if (pageControl_) {
        QTabWidget* tabs = TabsOf(*pageControl_);
        const int index = PageIndex();
        auto& pages = pageControl_->pages_;
        // The index is taken before the erase because it also names the tab to remove below;
        // removeTab does not delete the page widget.
        pages.erase(pages.begin() + index);
        if (tabs && page) {
            const QSignalBlocker block(tabs);
            tabs->removeTab(index);
        }
        SetParent(nullptr);
    }
    pageControl_ = control;
    if (!control) return;
    control->pages_.push_back(this);
    // The sheet sits in the control, so its controls find their form through it.
    SetParent(control);
    if (QTabWidget* tabs = TabsOf(*control); tabs && page) {
        const QSignalBlocker block(tabs);
        const int index = tabs->addTab(page, ToQString(caption_));
        // TabVisible may have been turned off before the sheet had a control, so the stored flag
        // is applied to the new tab.
        tabs->setTabVisible(index, tabVisible_);
    }
}

void TTabSheet::SetTabVisible(bool visible) {
    if (visible == tabVisible_) return;
    tabVisible_ = visible;
    if (!pageControl_) return;
    // Qt turns to another tab when the current one goes and reports it; a change by code reports nothing.
    if (QTabWidget* tabs = TabsOf(*pageControl_)) {
        const QSignalBlocker block(tabs);
        tabs->setTabVisible(PageIndex(), visible);
    }
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    auto* tabs = new QTabWidget;
    BindWidget(*this, tabs);
    tabs->resize(289, 193);
    // Code changes run under a signal blocker; what reaches here is the user's.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int) {
        if (OnChange) OnChange(this);
    });
}

TPageControl::~TPageControl() {
    // A copy, because SetPageControl erases from pages_ during the loop. The sheets are detached,
    // not deleted.
    const std::vector<TTabSheet*> pages = pages_;
    for (TTabSheet* page : pages) page->SetPageControl(nullptr);
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return pages_[static_cast<size_t>(index)];
}

// With no current tab the index is -1, which Pages turns into null.
TTabSheet* TPageControl::ActivePage() const { return Pages(ActivePageIndex()); }

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->PageControl() == this) SetActivePageIndex(page->PageIndex());
}

int TPageControl::ActivePageIndex() const {
    QTabWidget* tabs = TabsOf(*this);
    return tabs ? tabs->currentIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
    QTabWidget* tabs = TabsOf(*this);
    if (!tabs || index < 0 || index >= tabs->count()) return;
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(index);
}

}  // namespace vuvo
