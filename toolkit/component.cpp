/*
 * Keeps the tree of owned components and the two-way links that announce a deletion. A constructor
 * enters the component in its owner's list; the destructor first tells the linked partners, then
 * deletes what it owns, then leaves that list. DestroyComponents relies on this last step, since
 * its loop ends only when the deleted components have taken themselves out.
 */
#include "toolkit/component.h"

#include <algorithm>

namespace vuvo {

namespace {

// Only A to Z fold, by adding 32: 'A' (65) becomes 'a' (97), and other letters must match exactly.
char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

bool SameName(const UnicodeString& a, const UnicodeString& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // Finds nothing left to do when a derived destructor has already called NotifyFree and
    // DestroyComponents, as both run until their list is empty.
    NotifyFree();
    DestroyComponents();
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// The link is entered once on each side, so whichever goes first can undo both halves; asking
// twice adds nothing.
void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    auto& back = component->freeNotifies_;
    if (std::find(back.begin(), back.end(), this) == back.end()) back.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component), freeNotifies_.end());
    auto& back = component->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::NotifyFree() {
    // Each partner leaves the list before it hears, so a handler that deletes more finds a list in order.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        RemoveFreeNotification(other);
        other->Notification(this, opRemove);
    }
}

void TComponent::DestroyComponents() {
    // Each deletion takes the component out of the list.
    while (!components_.empty()) delete components_.back();
}

void TComponent::SetName(const UnicodeString& name) {
    if (name == name_) return;
    name_ = name;
    NameChanged();
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount()) return nullptr;
    return components_[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(const UnicodeString& name) const {
    // Unnamed components have an empty name too, so an empty search must not match them.
    if (name.empty()) return nullptr;
    for (TComponent* c : components_) {
        if (SameName(c->name_, name)) return c;
    }
    return nullptr;
}

}  // namespace vuvo
