// class_array_sel: a class_array with one selection flag per element, for the lists in which the user
// selects several entries at once (the vector objects of a layer, the objects of a 3D scene, the placed
// materials of a layer).
//
// Invariant: flags.count == count and flag i belongs to element i. add keeps both in step (it appends to
// neither unless it can append to both); an owner that erases or moves an element with the inherited
// erase, insert or inserts does the same to flags, with the same indexes. flags.current is the element last
// made selected.
#pragma once

#include <algorithm>

#include "tiles/container/class_array.h"

namespace vuvo {

template <class T, int N = 1024>
class class_array_sel : public class_array<T, N> {
    using base = class_array<T, N>;

public:
    using base::count;
    using base::current;

    class_array_sel() = default;
    // flags (a member) goes before the elements (the base).
    ~class_array_sel() = default;

    // Appends a default-made element with its flag and makes it current and the only selected entry.
    // Null, with neither table changed, when either table is full or an allocation fails.
    T* add(int* index = nullptr) {
        T* e = append();
        if (!e) return nullptr;
        if (index) *index = count - 1;
        select_only_current();
        return e;
    }

    // As add(index), then moves the new entry (element and flag alike) to position p. When p is its own
    // position or out of range the entry stays last; either way it is current and the only selected one.
    // add(0) therefore means position 0; add(nullptr) or add() is the appending form.
    T* add(int p) {
        T* e = append();
        if (!e) return nullptr;
        flags.insert(p, count - 1);
        base::insert(p, count - 1);
        select_only_current();
        return e;
    }

    // Deletes every element and every flag.
    void clear() {
        flags.clear();
        base::clear();
    }

    // Makes the current element and the flags agree: a current element that is not selected gives way to
    // the selected element with the highest index; with nothing selected the current element (when valid)
    // becomes the only selected one.
    void select_adjust() {
        const int n = entries();
        if (n == 0) return;
        for (int i = n - 1; i >= 0; --i) {
            if (!*flags.items[i]) continue;
            if (!selected(current)) current = flags.current = i;
            return;
        }
        if (current < 0 || current >= n) return;
        *flags.items[current] = true;
        flags.current = current;
    }

    // Selects (set) or toggles (!set) every entry between the current one and i, both included; with set,
    // i becomes current. An i outside the list does nothing; an invalid current makes the range i alone.
    void select_to(int i, bool set) {
        const int n = entries();
        if (i < 0 || i >= n) return;
        int from = current >= 0 && current < n ? current : i;
        int lo = std::min(from, i), hi = std::max(from, i);
        for (int j = lo; j <= hi; ++j) *flags.items[j] = set ? true : !*flags.items[j];
        if (set) current = flags.current = i;
        select_adjust();
    }

    // Exchanges elements and flags with other.
    void swap(class_array_sel& other) noexcept {
        base::swap(other);
        flags.swap(other.flags);
    }

    // Flag of element i; false outside the list.
    bool selected(int i) const { return i >= 0 && i < entries() && *flags.items[i]; }

    class_array<bool, N> flags;

private:
    // Entries that have both an element and a flag (all of them while the invariant holds).
    int entries() const { return std::min(count, flags.count); }

    // Appends a flag and an element together, or neither.
    T* append() {
        if (base::full() || flags.full()) return nullptr;
        const int flag_current = flags.current;
        if (!flags.add()) return nullptr;
        T* e = base::add();
        if (!e) {
            flags.erase(flags.count - 1);
            flags.current = flag_current;
        }
        return e;
    }

    void select_only_current() {
        for (int i = 0; i < flags.count; ++i) *flags.items[i] = false;
        select_adjust();
    }
};

}  // namespace vuvo
