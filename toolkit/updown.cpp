#include "toolkit/updown.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

UnicodeString NumberText(int value) {
    const std::string s = std::to_string(value);
    return UnicodeString(s.begin(), s.end());
}

bool ParseNumber(const UnicodeString& text, int* value) {
    if (text.empty() || text.size() > 11) return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == u'-') {
        negative = true;
        i = 1;
    }
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        v = v * 10 + (text[i] - u'0');
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(widget);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(widget);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    BindWidget(*this, widget);
    widget->resize(16, 24);
    SetTabStop(false);
    QObject::connect(up, &QToolButton::clicked, widget, [this] { Step(+1); });
    QObject::connect(down, &QToolButton::clicked, widget, [this] { Step(-1); });
}

TUpDown::~TUpDown() = default;

void TUpDown::SetAssociate(TWinControl* control) {
    associate_ = control;
    WriteBuddy();
}

void TUpDown::SetMin(int min) {
    min_ = min;
    max_ = std::max(max_, min_);
    SetPosition(position_);
}

void TUpDown::SetMax(int max) {
    max_ = max;
    min_ = std::min(min_, max_);
    SetPosition(position_);
}

bool TUpDown::BuddyNumber(int* value) const {
    if (auto* edit = dynamic_cast<TEdit*>(associate_)) return ParseNumber(edit->Text(), value);
    if (auto* combo = dynamic_cast<TComboBox*>(associate_)) return ParseNumber(combo->Text(), value);
    return false;
}

int TUpDown::Position() const {
    int typed = 0;
    if (BuddyNumber(&typed)) position_ = std::clamp(typed, min_, max_);
    return position_;
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    WriteBuddy();
}

void TUpDown::WriteBuddy() {
    // The edit fires its OnChange when the text changes.
    if (auto* edit = dynamic_cast<TEdit*>(associate_)) edit->SetText(NumberText(position_));
    if (auto* combo = dynamic_cast<TComboBox*>(associate_)) combo->SetText(NumberText(position_));
}

void TUpDown::Step(int direction) {
    if (direction == 0 || !Enabled()) return;
    const int current = Position();
    long long next = static_cast<long long>(current) + (direction > 0 ? increment_ : -static_cast<long long>(increment_));
    if (next > max_) next = wrap_ ? min_ : max_;
    if (next < min_) next = wrap_ ? max_ : min_;
    bool allow = true;
    if (OnChangingEx) OnChangingEx(this, allow, static_cast<int>(next), direction > 0 ? updUp : updDown);
    if (!allow) return;
    SetPosition(static_cast<int>(next));
    if (OnClick) OnClick(this, direction > 0 ? btNext : btPrev);
}

}  // namespace vuvo
