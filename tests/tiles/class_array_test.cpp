/*
 * Exercises a fixed-capacity table that owns its elements through pointers, and a variant that
 * keeps a second table of selection flags in step with it. Elements are built from strings of
 * letters, one operation is run, and the order, flags and current index are read back as text or
 * numbers. The element type counts its constructions and destructions in statics shared by all
 * arrays, which the fixture resets before each test, so leaks and double deletes show up as wrong
 * counts. For the flagged variant, element and flag must be added, moved and erased together, and
 * current must be the same in both tables.
 */
#include "tiles/container/class_array.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <new>
#include <ostream>
#include <string>

#include "tiles/container/class_array_sel.h"

namespace vuvo {
namespace {

// An element that counts its lives and deaths by serial number and whose allocation can be made to fail.
struct Counted {
    // Serial numbers are handed out from this counter, so the elements made since the last reset
    // are exactly 0 to made - 1. It never goes down, which lets a later check cover elements that
    // are long gone.
    static inline int made = 0;
    static inline int live = 0;
    static inline bool failAllocation = false;
    static inline std::map<int, int> deaths;

    Counted() : serial(made++) { ++live; }
    ~Counted() {
        --live;
        ++deaths[serial];
    }

    // When a non-throwing operator new returns null, the new expression yields null without
    // running the constructor, so made and live stay as they were. Declaring this form hides the
    // ordinary one, so elements can only be created with std::nothrow.
    static void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
        return failAllocation ? nullptr : ::operator new(n, std::nothrow);
    }
    static void operator delete(void* p) noexcept { ::operator delete(p); }
    // Pairs with the non-throwing new: the language calls this form if a constructor throws.
    static void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

    int serial;
    char name = '?';
};

class ClassArray : public ::testing::Test {
protected:
    void SetUp() override {
        Counted::made = 0;
        Counted::live = 0;
        Counted::failAllocation = false;
        Counted::deaths.clear();
    }
    // Runs even when a test stops early at an ASSERT, so failing allocations are not left switched
    // on.
    void TearDown() override { Counted::failAllocation = false; }

    // Every element ever made died exactly once.
    static void ExpectEachDiedOnce() {
        EXPECT_EQ(Counted::live, 0);
        // Looking up a missing serial inserts 0, so a leaked element reads 0 and one deleted twice
        // reads 2; both differ from 1.
        for (int s = 0; s < Counted::made; ++s) EXPECT_EQ(Counted::deaths[s], 1) << "element " << s;
    }
};

using Array = class_array<Counted>;
using SelArray = class_array_sel<Counted>;

// Appends one element per letter of names, named after it.
template <class A>
void Fill(A& a, const std::string& names) {
    // Uses the result of add without a check, so it needs room in the table and allocation
    // switched on.
    for (char c : names) a.add()->name = c;
}

template <class A>
std::string Names(const A& a) {
    std::string s;
    for (int i = 0; i < a.count; ++i) s += a.items[i]->name;
    return s;
}

std::string Flags(const SelArray& a) {
    std::string s;
    for (int i = 0; i < a.flags.count; ++i) s += *a.flags.items[i] ? '1' : '0';
    return s;
}

void SetFlags(SelArray& a, const std::string& flags) {
    // The string must have a character for each flag; anything but '1' clears the flag.
    for (int i = 0; i < a.flags.count; ++i) *a.flags.items[i] = flags[i] == '1';
}

// Slots from count on are null.
template <class A>
bool TailIsNull(const A& a) {
    // A pointer left behind past count would mean an element is still reachable from a slot that
    // no longer owns it.
    for (int i = a.count; i < A::kCapacity; ++i)
        if (a.items[i]) return false;
    return true;
}

TEST_F(ClassArray, AddAppendsAndMakesCurrentUntilFull) {
    Array a;
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.current, 0);
    for (int i = 0; i < 1024; ++i) {
        int index = -1;
        ASSERT_NE(a.add(&index), nullptr);
        ASSERT_EQ(index, i);
        ASSERT_EQ(a.current, i);
    }
    // Moved off the last slot so that a refused add which still touched current would be noticed.
    // The index argument must keep its -1 as well.
    a.current = 7;
    int index = -1;
    EXPECT_EQ(a.add(&index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(a.count, 1024);
    EXPECT_EQ(a.current, 7);
    // Exactly 1024 constructions show that the refused add did not build an element and throw it
    // away.
    EXPECT_EQ(Counted::made, 1024);

    // Erasing the first element leaves 1023 in slots 0 to 1022, so the next add lands in slot
    // 1023.
    ASSERT_TRUE(a.erase(0));
    EXPECT_NE(a.add(&index), nullptr);
    EXPECT_EQ(index, 1023);
}

struct EraseCase {
    const char* start;
    int current;
    int index;
    bool ok;
    const char* after;
    int currentAfter;
};

void PrintTo(const EraseCase& c, std::ostream* os) {
    *os << '"' << c.start << "\" current " << c.current << " erase " << c.index;
}

class ClassArrayErase : public ClassArray, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(ClassArrayErase, ClosesTheGapAndKeepsCurrentInside) {
    const EraseCase& c = GetParam();
    Array a;
    Fill(a, c.start);
    a.current = c.current;
    // Read before the erase, because the element is gone afterwards. An out-of-range index has no
    // victim, and -1 is then never looked up.
    const int victim = c.index >= 0 && c.index < a.count ? a.items[c.index]->serial : -1;
    EXPECT_EQ(a.erase(c.index), c.ok);
    EXPECT_EQ(Names(a), c.after);
    EXPECT_EQ(a.current, c.currentAfter);
    EXPECT_TRUE(TailIsNull(a));
    EXPECT_EQ(Counted::live, a.count);
    if (c.ok) {
        EXPECT_EQ(Counted::deaths[victim], 1);
    }
}

// The index in current is only kept in range; it does not follow its element. With ABC and current
// 1, erasing slot 0 leaves current at 1, which was B and is now C. With current 2 the same erase
// pulls it back to 1, the new last slot. An emptied table has current 0.
INSTANTIATE_TEST_SUITE_P(Cases, ClassArrayErase,
                         ::testing::Values(EraseCase{"A", 0, 0, true, "", 0},
                                           EraseCase{"ABC", 2, 2, true, "AB", 1},
                                           EraseCase{"ABC", 2, 0, true, "BC", 1},
                                           EraseCase{"ABC", 1, 0, true, "BC", 1},
                                           EraseCase{"ABC", 0, 1, true, "AC", 0},
                                           EraseCase{"ABC", 1, -1, false, "ABC", 1},
                                           EraseCase{"ABC", 1, 3, false, "ABC", 1},
                                           EraseCase{"", 0, 0, false, "", 0}));

// No row uses a negative run length, so this value cannot be confused with one; 0 is itself a
// tested length.
constexpr int kSingle = -1;

struct MoveCase {
    const char* start;
    int to;
    int from;
    int k;  // kSingle: insert(to, from); otherwise inserts(to, from, k)
    bool ok;
    const char* after;
    int currentAfter;  // -1: unchanged
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << '"' << c.start << "\" to " << c.to << " from " << c.from;
    if (c.k != kSingle) *os << " run " << c.k;
}

class ClassArrayMove : public ClassArray, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ClassArrayMove, ReordersWithoutLosingElements) {
    const MoveCase& c = GetParam();
    Array a;
    Fill(a, c.start);
    // After Fill, current is the last slot, which is what a refused move must leave in place.
    const int before = a.current;
    EXPECT_EQ(c.k == kSingle ? a.insert(c.to, c.from) : a.inserts(c.to, c.from, c.k), c.ok);
    EXPECT_EQ(Names(a), c.after);
    EXPECT_EQ(a.current, c.currentAfter < 0 ? before : c.currentAfter);
    EXPECT_TRUE(TailIsNull(a));
}

// For a single element, to is its final slot: moving B from 1 to 3 in ABCD first closes the gap to
// ACD and then gives ACDB. Current follows to the new slot. Moving an element onto itself is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Insert, ClassArrayMove,
    ::testing::Values(MoveCase{"ABCD", 1, 3, kSingle, true, "ADBC", 1},
                      MoveCase{"ABCD", 3, 1, kSingle, true, "ACDB", 3},
                      MoveCase{"ABCD", 0, 3, kSingle, true, "DABC", 0},
                      MoveCase{"ABCD", 3, 0, kSingle, true, "BCDA", 3},
                      MoveCase{"ABCD", 2, 2, kSingle, false, "ABCD", -1},
                      MoveCase{"ABCD", 0, 5, kSingle, false, "ABCD", -1},
                      MoveCase{"ABCD", 4, 0, kSingle, false, "ABCD", -1},
                      MoveCase{"ABCD", -1, 0, kSingle, false, "ABCD", -1},
                      MoveCase{"ABCD", 0, -1, kSingle, false, "ABCD", -1},
                      MoveCase{"A", 0, 1, kSingle, false, "A", -1}));

// For a run, to is a position in the old order. Moving BC to 4 in ABCDE puts it before E, so it
// starts at 4 - 2 = 2 and current becomes 3, its last element. A destination just behind the run,
// to = 3, succeeds without changing the order. The last row shows that a table of one element
// refuses even that.
INSTANTIATE_TEST_SUITE_P(
    InsertRun, ClassArrayMove,
    ::testing::Values(
        // Runs moved after their place: to names the element they end up before.
        MoveCase{"ABCDE", 4, 1, 2, true, "ADBCE", 3}, MoveCase{"ABCDE", 5, 1, 2, true, "ADEBC", 4},
        MoveCase{"ABCDE", 3, 1, 2, true, "ABCDE", 2}, MoveCase{"ABCDE", 5, 0, 1, true, "BCDEA", 4},
        // Runs moved before their place.
        MoveCase{"ABCDE", 0, 1, 2, true, "BCADE", 1}, MoveCase{"ABCDE", 0, 3, 2, true, "DEABC", 1},
        MoveCase{"ABCDE", 2, 4, 1, true, "ABECD", 2},
        // Refused: same place, out of range, empty or overlong run, destination inside the run.
        MoveCase{"ABCDE", 1, 1, 2, false, "ABCDE", -1}, MoveCase{"ABCDE", 6, 1, 2, false, "ABCDE", -1},
        MoveCase{"ABCDE", -1, 1, 2, false, "ABCDE", -1}, MoveCase{"ABCDE", 0, 5, 1, false, "ABCDE", -1},
        MoveCase{"ABCDE", 0, 4, 2, false, "ABCDE", -1}, MoveCase{"ABCDE", 0, 1, 0, false, "ABCDE", -1},
        MoveCase{"ABCDE", 2, 1, 2, false, "ABCDE", -1}, MoveCase{"ABCDE", 3, 1, 3, false, "ABCDE", -1},
        MoveCase{"A", 1, 0, 1, false, "A", -1}));

TEST_F(ClassArray, ClearAndDestructorDeleteEveryElementOnce) {
    {
        Array a;
        Fill(a, "ABCD");
        a.current = 2;
        a.clear();
        EXPECT_EQ(a.count, 0);
        // clear leaves current alone, so it can point past the end until the next add.
        EXPECT_EQ(a.current, 2);
        EXPECT_TRUE(TailIsNull(a));
        ExpectEachDiedOnce();
        Fill(a, "EFG");
        // The second life of the array goes through a move and an erase: EFG becomes FGE, then FE.
        // The destructor must delete those two and not touch the four already cleared; the closing
        // brace makes it run before the check.
        ASSERT_TRUE(a.inserts(0, 1, 2));
        ASSERT_TRUE(a.erase(1));
    }
    ExpectEachDiedOnce();
    {
        SelArray s;
        Fill(s, "ABC");
        // The literal 0 is an int, so this picks the overload that takes a position rather than
        // the one that takes an index pointer.
        s.add(0);
        s.clear();
        EXPECT_EQ(s.count, 0);
        EXPECT_EQ(s.flags.count, 0);
        EXPECT_TRUE(TailIsNull(s.flags));
        ExpectEachDiedOnce();
        Fill(s, "DE");
    }
    ExpectEachDiedOnce();
}

TEST_F(ClassArray, FailedElementAllocationChangesNothing) {
    Array a;
    Fill(a, "AB");
    a.current = 0;
    Counted::failAllocation = true;
    EXPECT_EQ(a.add(), nullptr);
    EXPECT_EQ(Names(a), "AB");
    EXPECT_EQ(a.current, 0);

    SelArray s;
    // Has to come before Fill, which would otherwise dereference a null result.
    Counted::failAllocation = false;
    Fill(s, "AB");
    SetFlags(s, "11");
    // Both indices are moved off the last slot, so a failed add that altered either would be seen.
    s.current = s.flags.current = 0;
    Counted::failAllocation = true;
    EXPECT_EQ(s.add(), nullptr);
    EXPECT_EQ(s.add(0), nullptr);
    EXPECT_EQ(Names(s), "AB");
    EXPECT_EQ(Flags(s), "11");
    EXPECT_EQ(s.current, 0);
    EXPECT_EQ(s.flags.current, 0);
    EXPECT_TRUE(TailIsNull(s.flags));
}

TEST_F(ClassArray, SelAddMakesTheNewElementTheOnlySelection) {
    SelArray s;
    Fill(s, "AB");
    SetFlags(s, "11");
    int index = -1;
    s.add(&index)->name = 'C';
    EXPECT_EQ(index, 2);
    EXPECT_EQ(Names(s), "ABC");
    EXPECT_EQ(Flags(s), "001");
    EXPECT_EQ(s.current, 2);
    EXPECT_EQ(s.flags.current, 2);
}

struct AddAtCase {
    int position;
    const char* after;
    const char* flags;
    int current;
};

void PrintTo(const AddAtCase& c, std::ostream* os) { *os << "add at " << c.position; }

class ClassArrayAddAt : public ClassArray, public ::testing::WithParamInterface<AddAtCase> {};

// Starting from ABC with flags 110, position 1 gives ANBC with 0100. The old selection is dropped,
// and the new element's flag travels with it to slot 1.
TEST_P(ClassArrayAddAt, MovesElementAndFlagTogether) {
    const AddAtCase& c = GetParam();
    SelArray s;
    Fill(s, "ABC");
    SetFlags(s, "110");
    s.add(c.position)->name = 'N';
    EXPECT_EQ(Names(s), c.after);
    EXPECT_EQ(Flags(s), c.flags);
    EXPECT_EQ(s.current, c.current);
    EXPECT_EQ(s.flags.current, c.current);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassArrayAddAt,
                         ::testing::Values(AddAtCase{0, "NABC", "1000", 0}, AddAtCase{1, "ANBC", "0100", 1},
                                           AddAtCase{2, "ABNC", "0010", 2},
                                           // Its own position or out of range: the new entry stays last.
                                           AddAtCase{3, "ABCN", "0001", 3}, AddAtCase{7, "ABCN", "0001", 3},
                                           AddAtCase{-1, "ABCN", "0001", 3}));

// An owner erases an element and its flag together, then lets select_adjust repair the selection.
struct EraseSelectedCase {
    const char* flags;
    int current;
    int index;
    const char* flagsAfter;
    int currentAfter;
};

void PrintTo(const EraseSelectedCase& c, std::ostream* os) {
    *os << "flags " << c.flags << " current " << c.current << " erase " << c.index;
}

class ClassArrayEraseSelected : public ClassArray, public ::testing::WithParamInterface<EraseSelectedCase> {};

TEST_P(ClassArrayEraseSelected, SelectionFollowsTheErase) {
    const EraseSelectedCase& c = GetParam();
    SelArray s;
    Fill(s, "ABCD");
    SetFlags(s, c.flags);
    // Each table has its own current, so both are set here; the two erases then adjust them
    // separately, and select_adjust has to leave them equal.
    s.current = s.flags.current = c.current;
    ASSERT_TRUE(s.erase(c.index));
    ASSERT_TRUE(s.flags.erase(c.index));
    s.select_adjust();
    EXPECT_EQ(Flags(s), c.flagsAfter);
    EXPECT_EQ(s.current, c.currentAfter);
    EXPECT_EQ(s.flags.current, c.currentAfter);
}

// In the second row, erasing slot 2 of 1010 leaves 100 with current 2 unselected, so current goes
// to the selected slot 0. In the first row nothing remains selected, so slot 2 itself is selected.
// In the fourth, current 3 falls back to 2, where the moved flag already is.
INSTANTIATE_TEST_SUITE_P(Cases, ClassArrayEraseSelected,
                         ::testing::Values(EraseSelectedCase{"0010", 2, 2, "001", 2},
                                           EraseSelectedCase{"1010", 2, 2, "100", 0},
                                           EraseSelectedCase{"0001", 3, 3, "001", 2},
                                           EraseSelectedCase{"1001", 3, 0, "001", 2},
                                           EraseSelectedCase{"0110", 1, 0, "110", 1}));

// Lies outside the targets in the table, which include -2 as a refused one.
constexpr int kAdjustOnly = -100;

struct SelectCase {
    const char* flags;
    int current;
    int to;  // kAdjustOnly: select_adjust alone; otherwise select_to(to, set)
    bool set;
    const char* flagsAfter;
    int currentAfter;
};

void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << "flags \"" << c.flags << "\" current " << c.current;
    if (c.to == kAdjustOnly) return;
    *os << " select_to " << c.to << (c.set ? " set" : " toggle");
}

class ClassArraySelect : public ClassArray, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(ClassArraySelect, CurrentAndFlagsAgree) {
    const SelectCase& c = GetParam();
    SelArray s;
    Fill(s, std::string(std::char_traits<char>::length(c.flags), 'x'));
    SetFlags(s, c.flags);
    s.current = s.flags.current = c.current;
    if (c.to == kAdjustOnly)
        s.select_adjust();
    else
        s.select_to(c.to, c.set);
    EXPECT_EQ(Flags(s), c.flagsAfter);
    EXPECT_EQ(s.current, c.currentAfter);
}

// A selected current stays. Otherwise current goes to the highest selected slot, so 101 with
// current 1 gives 2 and not 0. With nothing selected, a valid current is selected, while an
// invalid one changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Adjust, ClassArraySelect,
    ::testing::Values(SelectCase{"101", 1, kAdjustOnly, false, "101", 2},
                      SelectCase{"101", 0, kAdjustOnly, false, "101", 0},
                      SelectCase{"000", 1, kAdjustOnly, false, "010", 1},
                      SelectCase{"000", 5, kAdjustOnly, false, "000", 5},
                      SelectCase{"", 0, kAdjustOnly, false, "", 0}));

// Setting selects the range between current and the target and makes the target current. Toggling
// flips that range: slots 0 to 2 of 1101 give 0011, and current goes to 3, not to the target 2.
// Flipping slots 0 and 1 of 1100 leaves nothing selected, so the old current 1 is selected again.
INSTANTIATE_TEST_SUITE_P(
    SelectTo, ClassArraySelect,
    ::testing::Values(SelectCase{"0100", 1, 3, true, "0111", 3}, SelectCase{"0000", 3, 1, true, "0111", 1},
                      // Toggling the current element off hands current to the highest selected one.
                      SelectCase{"0100", 1, 3, false, "0011", 3}, SelectCase{"0110", 2, 3, false, "0101", 3},
                      SelectCase{"1100", 1, 0, false, "0100", 1}, SelectCase{"1101", 0, 2, false, "0011", 3},
                      // Out-of-range targets do nothing; an invalid current makes the range the target alone.
                      SelectCase{"0100", 1, 4, true, "0100", 1}, SelectCase{"0100", 1, -2, true, "0100", 1},
                      SelectCase{"0110", 9, 3, true, "0111", 3}));

// add must never append to one table when the other is full: a flag without an element (or the reverse)
// would shift every later flag onto the wrong element.
TEST_F(ClassArray, SelAddRefusesWhenEitherTableIsFull) {
    for (bool flagsShort : {true, false}) {
        SCOPED_TRACE(flagsShort ? "element table full" : "flag table full");
        SelArray s;
        for (int i = 0; i < 1024; ++i) ASSERT_NE(s.add(), nullptr);
        EXPECT_EQ(s.add(), nullptr);
        EXPECT_EQ(s.add(0), nullptr);
        // Removes one entry from just one table, so the other is still full and the lengths are
        // 1023 and 1024.
        ASSERT_TRUE(flagsShort ? s.flags.erase(5) : s.erase(5));
        // Taken after the filling, so an unchanged count proves that a refused add constructs no
        // element, not even a temporary one.
        const int made = Counted::made;
        const int count = s.count;
        const int flagCount = s.flags.count;
        EXPECT_EQ(s.add(), nullptr);
        EXPECT_EQ(s.add(0), nullptr);
        EXPECT_EQ(s.count, count);
        EXPECT_EQ(s.flags.count, flagCount);
        EXPECT_EQ(Counted::made, made);
        EXPECT_TRUE(TailIsNull(s));
        EXPECT_TRUE(TailIsNull(s.flags));
    }
    ExpectEachDiedOnce();
}

}  // namespace
}  // namespace vuvo
