// TComponent: the named, owned objects every form is built from. An owner deletes the components it owns
// (the last created first) when it is deleted; a component deleted on its own leaves its owner's list.
// Names are found ignoring ASCII case, as translators and shortcut tables look components up by name.
// A component that keeps a pointer to another one it does not own asks for FreeNotification: its
// Notification hears of the other's deletion before the other is gone, and it drops the pointer there.
#pragma once

#include <vector>

#include "toolkit/types.h"

namespace vuvo {

enum TOperation { opInsert, opRemove };

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const UnicodeString& Name() const { return name_; }
    void SetName(const UnicodeString& name);
    TComponent* Owner() const { return owner_; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // Null outside 0 .. ComponentCount() - 1.
    TComponent* Components(int index) const;
    // The owned component with this name, ignoring ASCII case; null when none.
    TComponent* FindComponent(const UnicodeString& name) const;

    // Tells this component's deletion to component (both ways: either may go first).
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

protected:
    virtual void NameChanged() {}
    // A component that asked for FreeNotification is being deleted (opRemove).
    virtual void Notification(TComponent* /*component*/, TOperation /*operation*/) {}
    // Tells the deletion now, early in a destructor, while the rest of the object still stands.
    void NotifyFree();
    // Deletes every owned component, the last created first.
    void DestroyComponents();

private:
    TComponent* owner_;
    UnicodeString name_;
    int tag_ = 0;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
};

// Equality of two names ignoring the case of ASCII letters.
bool SameName(const UnicodeString& a, const UnicodeString& b);

}  // namespace vuvo
