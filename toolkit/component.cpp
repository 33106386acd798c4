#include "toolkit/component.h"

#include <algorithm>

namespace vuvo {

namespace {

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
    DestroyComponents();
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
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
    if (name.empty()) return nullptr;
    for (TComponent* c : components_) {
        if (SameName(c->name_, name)) return c;
    }
    return nullptr;
}

}  // namespace vuvo
