/*
 * Turns mouse presses on the arrows and Up and Down keys in the buddy into calls of Step, which
 * reads the current number, works out the next one, asks the handler and stores the result.
 * Position and SetPosition are the two ends of the link to the buddy: the first takes in typed
 * text, the second writes text back. The press, timer and key filter state lives in Arrows, and
 * the filter refers to this object, so it has to be detached before the object goes.
 */
#include "toolkit/updown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <vector>

#include "toolkit/combobox.h"
#include "toolkit/edit.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {

namespace {

UnicodeString NumberText(int value) {
    const std::string s = std::to_string(value);
    return UnicodeString(s.begin(), s.end());
}

// Accepts an optional minus sign and decimal digits, without spaces or a plus sign. On failure the
// output is left untouched, so callers can keep their previous number.
bool ParseNumber(const UnicodeString& text, int* value) {
    // Eleven characters is the length of "-2147483648". The limit also keeps the sum below well
    // inside long long; the range check at the end then refuses 99999999999.
    if (text.empty() || text.size() > 11) return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == u'-') {
        negative = true;
        i = 1;
    }
    // A lone minus sign has no digits and is not a number.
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

// The arrows, the repeat of a held press and the watch on the buddy's keys.
struct TUpDown::Arrows {
    QPointer<QToolButton> up;
    QPointer<QToolButton> down;
    QTimer repeat;
    // +1 or -1 while an arrow is held, 0 otherwise.
    int direction = 0;
    std::unique_ptr<QObject> keyFilter;
    // The widgets that carry the filter now. The guarded pointers turn null when a widget is
    // destroyed first, so detaching skips it.
    std::vector<QPointer<QWidget>> watched;
};

namespace {

// Up and Down typed into the buddy step the up-down, before the buddy itself sees them.
class UpDownBuddyKeys : public QObject {
public:
    explicit UpDownBuddyKeys(TUpDown& upDown) : upDown_(upDown) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl or Alt go on to the buddy, so Alt+Down can still open a combo
        // box's list.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) return false;
        upDown_.Step(key->key() == Qt::Key_Up ? +1 : -1);
        // The key is consumed even when Step moves nothing, so it does not also move a combo box's
        // selection.
        return true;
    }

private:
    TUpDown& upDown_;
};

}  // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner), arrows_(std::make_unique<Arrows>()) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    arrows_->up = new QToolButton(widget);
    arrows_->up->setArrowType(Qt::UpArrow);
    arrows_->down = new QToolButton(widget);
    arrows_->down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {arrows_->up.data(), arrows_->down.data()}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The up-down itself takes the presses, so that its press order holds; the arrows only show.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(b);
    }
    BindWidget(*this, widget);
    widget->resize(16, 24);
    SetTabStop(false);
    Impl().pressed = [this](TMouseButton button, QPoint pos) { Press(button, pos.y()); };
    Impl().released = [this](TMouseButton) { Release(); };
    arrows_->repeat.setInterval(400);
    QObject::connect(&arrows_->repeat, &QTimer::timeout, [this] {
        // The first repeat comes 400 ms after the press and later ones 100 ms apart: a press held
        // for 650 ms steps at about 0, 400, 500 and 600 ms.
        arrows_->repeat.setInterval(100);
        if (arrows_->direction != 0) Step(arrows_->direction);
    });
}

TUpDown::~TUpDown() {
    arrows_->repeat.stop();
    // This must run while arrows_ still exists, since it reads the watched list and the filter
    // from there.
    WatchBuddy(false);
}

void TUpDown::Press(TMouseButton button, int y) {
    if (button != mbLeft) return;
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    // The upper half steps up. At a height of 24, y from 0 to 11 gives +1 and 12 or more gives -1.
    const int direction = y < widget->height() / 2 ? +1 : -1;
    arrows_->direction = direction;
    // The buttons get no mouse events of their own, so their pressed look is set here and taken
    // back in Release.
    if (QToolButton* arrow = direction > 0 ? arrows_->up : arrows_->down) arrow->setDown(true);
    // Step runs the program's handlers, which may destroy this control. The guarded pointer sits
    // on the stack, so it can be tested without touching a member.
    const QPointer<QWidget> alive(widget);
    Step(direction);
    if (!alive) return;
    // An earlier hold leaves the interval at 100, so the long first delay is set again.
    arrows_->repeat.setInterval(400);
    arrows_->repeat.start();
}

void TUpDown::Release() {
    arrows_->repeat.stop();
    arrows_->direction = 0;
    for (QToolButton* b : {arrows_->up.data(), arrows_->down.data()}) {
        if (b) b->setDown(false);
    }
}

// Detaches first, going by the recorded list and not by associate_, so it works whichever buddy is
// set and repeated calls do not pile up filters. Line edits are looked up once per call; one
// created later in the buddy is not watched until the next call.
void TUpDown::WatchBuddy(bool watch) {
    for (const QPointer<QWidget>& w : arrows_->watched) {
        if (w) w->removeEventFilter(arrows_->keyFilter.get());
    }
    arrows_->watched.clear();
    if (!watch || !associate_) return;
    QWidget* buddy = WidgetOf(*associate_);
    if (!buddy) return;
    if (!arrows_->keyFilter) arrows_->keyFilter = std::make_unique<UpDownBuddyKeys>(*this);
    // An editable combo box types into its line edit, which hands on the keys it leaves.
    std::vector<QWidget*> targets{buddy};
    for (QLineEdit* edit : buddy->findChildren<QLineEdit*>()) targets.push_back(edit);
    for (QWidget* w : targets) {
        w->installEventFilter(arrows_->keyFilter.get());
        arrows_->watched.emplace_back(w);
    }
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // Only the removal of the current buddy matters; other components' notices pass through to the
    // base class alone.
    if (operation != opRemove || component != associate_) return;
    WatchBuddy(false);
    associate_ = nullptr;
}

void TUpDown::SetAssociate(TWinControl* control) {
    if (control == this) return;
    if (associate_ && associate_ != control) RemoveFreeNotification(associate_);
    WatchBuddy(false);
    associate_ = control;
    if (associate_) FreeNotification(associate_);
    WatchBuddy(true);
    // The new buddy's text is replaced by the stored position, not read as a new one.
    WriteBuddy();
}

void TUpDown::SetMin(int min) {
    min_ = min;
    // Raising the minimum past the maximum takes the maximum along, because std::clamp needs
    // ordered limits. With 0 to 100, SetMin(150) gives 150 to 150 and position 150.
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

// Reading also stores what was typed, within the limits, but leaves the text alone: with a maximum
// of 100, a typed 250 returns 100 and still shows 250. Without a readable number the last position
// is returned.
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
    if (auto* combo = dynamic_cast<TComboBox*>(associate_)) {
        // The combo box's edit reports the new text as a change, as typing does.
        const UnicodeString text = NumberText(position_);
        // Unchanged text is not written, so OnChange does not fire for it.
        if (combo->Text() == text) return;
        combo->SetText(text);
        if (combo->OnChange) combo->OnChange(combo);
    }
}

void TUpDown::Step(int direction) {
    if (direction == 0 || !Enabled()) return;
    const int current = Position();
    // The sum is taken in 64 bits because a position near INT_MAX plus the increment would
    // overflow int.
    long long next = static_cast<long long>(current) + (direction > 0 ? increment_ : -static_cast<long long>(increment_));
    // Wrapping lands exactly on the other end and drops the excess: with 0 to 100, 98 plus 5 gives
    // 0 with Wrap and 100 without. Both ends are tested for either direction, so a negative
    // increment stays in range too.
    if (next > max_) next = wrap_ ? min_ : max_;
    if (next < min_) next = wrap_ ? max_ : min_;
    bool allow = true;
    if (OnChangingEx) OnChangingEx(this, allow, static_cast<int>(next), direction > 0 ? updUp : updDown);
    if (!allow) return;
    SetPosition(static_cast<int>(next));
    // This fires after the position is stored, and also when clamping at an end left the number as
    // it was.
    if (OnClick) OnClick(this, direction > 0 ? btNext : btPrev);
}

}  // namespace vuvo
