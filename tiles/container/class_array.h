// class_array: an ordered list of up to N heap objects owned through a table of pointers, with a current
// index. The document keeps its layer stack in one; class_array_sel (class_array_sel.h) builds on it for the
// lists whose entries the user selects several at a time.
//
// Invariants: items[0 .. count - 1] point to elements made with new, every slot from count on is null, and
// deleting the array or erasing an element deletes that element exactly once. Bad indexes give false and
// change nothing; a full array (or a table or element that could not be allocated) makes add answer null.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace vuvo {

template <class T, int N = 1024>
class class_array {
public:
    static constexpr int kCapacity = N;

    class_array() : items(static_cast<T**>(std::calloc(N, sizeof(T*)))) {}
    ~class_array() {
        clear();
        std::free(items);
    }
    class_array(const class_array&) = delete;
    class_array& operator=(const class_array&) = delete;

    // Appends a default-made element and makes it current; *index (when given) receives its position.
    // Null, with nothing changed, when the array is full or the element cannot be allocated.
    T* add(int* index = nullptr) {
        if (full()) return nullptr;
        T* e = new (std::nothrow) T();
        if (!e) return nullptr;
        if (index) *index = count;
        items[count] = e;
        current = count;
        ++count;
        return e;
    }

    // Deletes element i and closes the gap; current stays on the same index unless that fell off the end.
    bool erase(int i) {
        if (i < 0 || i >= count) return false;
        delete items[i];
        for (int j = i; j < count - 1; ++j) items[j] = items[j + 1];
        items[--count] = nullptr;
        if (current >= count) --current;
        if (current < 0) current = 0;
        return true;
    }

    // Moves the element at from to index to; the others keep their order. It becomes current.
    bool insert(int to, int from) {
        if (count < 2 || to == from || to < 0 || from < 0 || to >= count || from >= count) return false;
        if (from < to)
            std::rotate(items + from, items + from + 1, items + to + 1);
        else
            std::rotate(items + to, items + from, items + from + 1);
        current = to;
        return true;
    }

    // Moves the run of k elements starting at from so that it stands before the element that was at to
    // (to == count: at the end). The last element of the run becomes current. A run that does not fit,
    // k < 1, or a destination inside the run gives false.
    bool inserts(int to, int from, int k) {
        if (count < 2 || to == from || to < 0 || from < 0 || to > count || from >= count) return false;
        if (k < 1 || k > count - from || (from < to && to < from + k)) return false;
        if (to < from) {
            std::rotate(items + to, items + from, items + from + k);
        } else {
            std::rotate(items + from, items + from + k, items + to);
            to -= k;
        }
        current = to + k - 1;
        return true;
    }

    // Deletes every element; current is left as it was.
    void clear() {
        for (int i = 0; i < count; ++i) {
            delete items[i];
            items[i] = nullptr;
        }
        count = 0;
    }

    // Exchanges the elements, count and current with other; no element moves in memory.
    void swap(class_array& other) noexcept {
        std::swap(items, other.items);
        std::swap(count, other.count);
        std::swap(current, other.current);
    }

    bool full() const { return !items || count >= N; }
    // Element i, or null outside 0 .. count - 1.
    T* get(int i) const { return i >= 0 && i < count ? items[i] : nullptr; }

    int count = 0;
    T** items;
    int current = 0;
};

extern template class class_array<bool, 1024>;

}  // namespace vuvo
