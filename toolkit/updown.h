// TUpDown: two arrow buttons that step a number, usually shown in an associated edit (or editable combo
// box), its buddy. Position stays in Min .. Max; setting it rewrites the buddy's text, which fires the
// buddy's OnChange. A user's step asks OnChangingEx first, then moves by Increment (with Wrap, past an end
// to the other end; else clamped) and fires OnClick; when OnChangingEx refuses, nothing moves and OnClick
// does not fire. Reading Position follows a valid number typed into the buddy.
//
// A press on an arrow steps at once (OnChangingEx, the step, OnClick), then fires OnMouseDown; held, the
// arrow steps again and again until the release, which fires OnMouseUp. The Up and Down keys in the buddy
// step it too. Writing the position into an editable combo box fires the combo box's OnChange, as typing
// does. A buddy deleted before the up-down leaves it without one.
#pragma once

#include <memory>

#include "toolkit/control.h"

namespace vuvo {

enum TUDBtnType { btNext, btPrev };
enum TUpDownDirection { updNone, updUp, updDown };

using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;
using TUDChangingEventEx =
    std::function<void(TObject* sender, bool& allowChange, int newValue, TUpDownDirection direction)>;

class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* owner);
    ~TUpDown() override;

    TWinControl* Associate() const { return associate_; }
    // Shows the position in the control's text from now on; null for none.
    void SetAssociate(TWinControl* control);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetMin(int min);
    void SetMax(int max);
    int Position() const;
    void SetPosition(int position);
    int Increment() const { return increment_; }
    void SetIncrement(int increment) { increment_ = increment; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }

    // A user's step: +1 the up arrow, -1 the down arrow.
    void Step(int direction);

    TUDClickEvent OnClick;
    TUDChangingEventEx OnChangingEx;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    struct Arrows;
    void Press(TMouseButton button, int y);
    void Release();
    void WatchBuddy(bool watch);
    void WriteBuddy();
    // The number typed in the buddy, when it holds one.
    bool BuddyNumber(int* value) const;

    TWinControl* associate_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    mutable int position_ = 0;
    int increment_ = 1;
    bool wrap_ = false;
    std::unique_ptr<Arrows> arrows_;
};

}  // namespace vuvo
