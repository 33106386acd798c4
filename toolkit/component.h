// TComponent: the named, owned objects every form is built from. An owner deletes the components it owns
// (the last created first) when it is deleted; a component deleted on its own leaves its owner's list.
// Names are found ignoring ASCII case, as translators and shortcut tables look components up by name.
#pragma once

#include <vector>

#include "toolkit/types.h"

namespace vuvo {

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

protected:
    virtual void NameChanged() {}
    // Deletes every owned component, the last created first.
    void DestroyComponents();

private:
    TComponent* owner_;
    UnicodeString name_;
    int tag_ = 0;
    std::vector<TComponent*> components_;
};

// Equality of two names ignoring the case of ASCII letters.
bool SameName(const UnicodeString& a, const UnicodeString& b);

}  // namespace vuvo
