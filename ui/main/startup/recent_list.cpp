/*
 * Keeps distinct paths, most recent first, in a vector of fixed size whose first count_ places are
 * in use. Initialize binds the list to its store and must come before the rest. Open then replaces
 * the entries with the stored ones, Add, Top and Remove reorder them in memory, and Save puts them
 * back into the store, whose owner writes the file. Two free functions build the menu prefixes
 * shown before such entries.
 */
#include "ui/main/startup/recent_list.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/files/config_file.h"

namespace vuvo {

// The store is kept as a bare pointer and not owned, so it must outlive the list. A negative
// maximum counts as 0, and a smaller one than before cuts off the oldest entries.
void CMRU::Initialize(CConfigFile* store, int maximum, const std::string& section, const std::string& prefix) {
    store_ = store;
    maximum_ = std::max(0, maximum);
    section_ = section;
    prefix_ = prefix;
    entries_.resize(static_cast<size_t>(maximum_));
    count_ = std::min(count_, maximum_);
}

bool CMRU::Open() {
    count_ = 0;
    for (auto& e : entries_) e.clear();
    if (!store_) return true;
    for (int i = 0; i < maximum_; ++i) {
        std::u16string value;
        // Empty and repeated values are skipped and the rest close up: A, empty, A, B load as A,
        // B. Exists sees only the entries taken so far.
        if (ConfigGetStrN(*store_, section_, prefix_ + std::to_string(i), value) && !value.empty() &&
            !Exists(value)) {
            entries_[static_cast<size_t>(count_++)] = value;
        }
    }
    return true;
}

bool CMRU::Save() {
    if (!store_) return true;
    for (int i = 0; i < count_; ++i) ConfigSetStrN(*store_, section_, prefix_ + std::to_string(i), entries_[static_cast<size_t>(i)]);
    // Keys beyond the maximum (written by hand, or by a list that once was longer) are no entries: they
    // would only stay in the file for good.
    std::vector<std::string> stale;
    for (size_t folder = 0; folder < store_->FolderNames().size(); ++folder) {
        if (store_->FolderNames()[folder] != section_) continue;
        for (const CConfigValue& value : store_->FolderValues()[folder]) {
            const std::string& key = value.name;
            if (key.size() <= prefix_.size() || key.compare(0, prefix_.size(), prefix_) != 0) continue;
            int index = 0;
            const char* first = key.data() + prefix_.size();
            const char* last = key.data() + key.size();
            // from_chars would accept a minus sign, but a key with a signed number is not one of
            // this list's.
            if (*first == '-' || *first == '+') continue;
            const auto [end, error] = std::from_chars(first, last, index);
            // An index too large for an int is certainly past the maximum, so it is treated as the
            // first one beyond it.
            if (error == std::errc::result_out_of_range) {
                index = maximum_;
            } else if (error != std::errc() || end != last) {
                continue;
            }
            if (index >= maximum_) stale.push_back(key);
        }
    }
    for (const std::string& key : stale) ConfigRemoveValue(*store_, section_, key);
    return true;
}

bool CMRU::Exists(const std::u16string& path) const {
    return std::find(entries_.begin(), entries_.begin() + count_, path) != entries_.begin() + count_;
}

bool CMRU::Add(const std::u16string& path) {
    if (path.empty() || maximum_ == 0) return false;
    const auto at = std::find(entries_.begin(), entries_.begin() + count_, path);
    if (at != entries_.begin() + count_) {
        Top(static_cast<int>(at - entries_.begin()));
        return false;
    }
    // The number of entries that move down. In a full list of three, A B C, only A and B move, C
    // is overwritten, and the new path goes in front: D A B.
    const int n = std::min(count_, maximum_ - 1);
    std::move_backward(entries_.begin(), entries_.begin() + n, entries_.begin() + n + 1);
    entries_[0] = path;
    count_ = std::min(count_ + 1, maximum_);
    return true;
}

bool CMRU::Top(int index) {
    if (index < 0 || index >= count_) return false;
    // Brings one entry to the front and keeps the order of those it passes: A B C with index 2
    // becomes C A B.
    std::rotate(entries_.begin(), entries_.begin() + index, entries_.begin() + index + 1);
    return true;
}

void CMRU::Remove(int index) {
    if (index < 0 || index >= count_) return;
    // Closes the gap from the right; the place freed at the end is then cleared, so no old path
    // stays behind count_.
    std::move(entries_.begin() + index + 1, entries_.begin() + count_, entries_.begin() + index);
    entries_[static_cast<size_t>(--count_)].clear();
}

std::u16string CMRU::Entry(int index) const {
    return index >= 0 && index < count_ ? entries_[static_cast<size_t>(index)] : std::u16string();
}

std::u16string RecentFilePrefix(int index) {
    static constexpr char16_t kLate[] = u"0qwerty";
    if (index < 0 || index > 15) return {};
    // Index 8 gives '9', index 9 takes kLate[0], which is '0', and index 15 takes the last letter,
    // 'y'.
    const char16_t key = index < 9 ? static_cast<char16_t>(u'1' + index) : kLate[index - 9];
    return std::u16string(u"&") + key + u"  ";
}

std::u16string RecentFolderPrefix(int index) {
    std::u16string out = u"&";
    for (char c : std::to_string(index + 1)) out += static_cast<char16_t>(c);
    return out + u"  ";
}

}  // namespace vuvo
