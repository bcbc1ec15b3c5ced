/*
 * Pins down how BoundedArray and BoundedArray2D size their storage, copy, swap and answer indexes
 * outside their range. By default such an index reads a default value and swallows writes, while a
 * strict array ends the program with exit code 1. A grid hands out its rows through one view
 * object that it points at the row last asked for, so a row reference is good only until the next
 * call of row(). Several tests depend on capacity as well as size, because resizing treats old
 * entries differently when the capacity changes.
 */
#include "shell/bounded_array.h"

#include <gtest/gtest.h>

namespace zerk {
namespace {

// The capacity follows from the policy and the count alone. Policy 4 goes up in fours and always
// leaves room: 3 gives 4, but 4 already gives 8. Policy 8 takes the next power of two above the
// count: 5 gives 8, and 8 gives 16.
TEST(BoundedArray, CapacityFollowsTheGrowthPolicy) {
    struct Case { int32_t policy, n, capacity; };
    const Case cases[] = {
        {1, 0, 0},  {1, 16, 17}, {4, 3, 4},   {4, 4, 8},    {5, 9, 10},   {6, 10, 20},
        {7, 3, 20}, {7, 20, 40}, {8, 1, 2},   {8, 5, 8},    {8, 8, 16},   {9, 1, 1},
        {9, 2, 2},  {9, 4, 5},   {10, 7, 14}, {12, 3, 6},
    };
    for (const Case& c : cases) {
        BoundedArray<int> a;
        a.growthPolicy = c.policy;
        EXPECT_EQ(a.capacityFor(c.n), c.capacity) << "policy " << c.policy << " n " << c.n;
    }
}

TEST(BoundedArray, OutOfRangeReadsTheDefaultAndLosesWrites) {
    BoundedArray<int> a(3);
    // With three entries the valid indexes are now 5 to 7, so 4 and 8 lie just outside.
    a.lowerBound = 5;
    a.at(5) = 1;
    a.at(7) = 3;
    for (int index : {4, 8, -100, 1000}) {
        EXPECT_EQ(a.at(index), 0);
        // at() returns a reference even out of range, so the write lands somewhere; the next call
        // must hand out the default again and not the 99.
        a.at(index) = 99;
        EXPECT_EQ(a.at(index), 0);
    }
    EXPECT_EQ(a.at(5), 1);
    EXPECT_EQ(a.at(6), 0);
    EXPECT_EQ(a.at(7), 3);
}

TEST(BoundedArrayDeathTest, StrictArrayEndsTheProgram) {
    BoundedArray<uint16_t> weights(3);
    weights.strict = true;
    // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test
    // program.
    EXPECT_EXIT(weights.at(3), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(weights.at(-1), ::testing::ExitedWithCode(1), "");
}

TEST(BoundedArray, ResizeKeepsElementsInOrder) {
    BoundedArray<int> a;
    for (int i = 0; i < 10; ++i) a.append(i * i);
    a.resize(4);
    ASSERT_EQ(a.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.at(i), i * i);
    // A negative size counts as zero, and the block is released too, not just emptied.
    a.resize(-5);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.data, nullptr);
}

// The reported capacity must follow the policy while the block itself moves rarely. Policy 4
// changes its capacity every 4 entries, about 5000 times over 20000 appends, yet at most 20 moves
// are allowed, so the two can't be tied together.
TEST(BoundedArray, AppendingOneAtATimeMovesTheBlockRarely) {
    for (int32_t policy : {1, 4, 7, 8}) {
        BoundedArray<int> a;
        a.growthPolicy = policy;
        int32_t moves = 0;
        for (int32_t i = 0; i < 20000; ++i) {
            const int* before = a.data;
            a.append(i);
            moves += a.data != before;
        }
        EXPECT_LE(moves, 20) << "policy " << policy;
        EXPECT_EQ(a.capacity, a.capacityFor(20000)) << "policy " << policy;
        for (int32_t i = 0; i < 20000; i += 997) EXPECT_EQ(a.at(i), i);
    }
}

// Shrinking within one capacity leaves the old entries in place, and growing again brings them
// back. Once the capacity changes, only the entries that still count are carried over: after
// resize(2) even indexes 2 and 3, which fit the new capacity of 4, read 0.
TEST(BoundedArray, EntriesPastAChangeOfCapacityReadAsNew) {
    BoundedArray<int> a;
    a.growthPolicy = 4;
    for (int32_t i = 1; i <= 10; ++i) a.append(i);  // capacity 12
    a.resize(9);                                      // still 12: the tenth stays behind
    a.resize(10);
    EXPECT_EQ(a.at(9), 10);
    a.resize(2);  // capacity 4: what lay past it is gone, as with a fresh block
    a.resize(10);
    for (int32_t i = 2; i < 10; ++i) EXPECT_EQ(a.at(i), 0) << i;
    EXPECT_EQ(a.at(1), 2);
}

TEST(BoundedArray, CopiesAreIndependent) {
    BoundedArray<std::string> a;
    // The fallback is what reads outside the range return. It has to travel with both the copy
    // constructor and the assignment, as b.at(7) and c.at(-1) show.
    a.fallback[0] = "none";
    a.append("x");
    BoundedArray<std::string> b(a);
    b.at(0) = "y";
    EXPECT_EQ(a.at(0), "x");
    EXPECT_EQ(b.at(7), "none");
    BoundedArray<std::string> c;
    c = b;
    EXPECT_EQ(c.at(0), "y");
    EXPECT_EQ(c.at(-1), "none");
}

// A swap hands over the whole block with everything that describes it: each array then
// grows, shrinks and reads as if it had always held the other's entries.
TEST(BoundedArray, ASwapExchangesBlocksWithTheirSizes) {
    BoundedArray<int32_t> big, small;
    big.growthPolicy = 4;
    for (int32_t i = 0; i < 40; ++i) big.append(i);
    small.append(7);
    big.swap(small);
    ASSERT_EQ(big.size(), 1);
    ASSERT_EQ(small.size(), 40);
    // The array now holds just the 7 and has to grow its new block. The last of the 200 values
    // lands at index 200 and is 100 + 199 = 299.
    for (int32_t i = 0; i < 200; ++i) big.append(100 + i);  // past the small block
    small.resize(3);
    EXPECT_EQ(big.at(0), 7);
    EXPECT_EQ(big.at(200), 299);
    EXPECT_EQ(small.at(2), 2);
    EXPECT_EQ(small.growthPolicy, 4);

    BoundedArray2D<uint8_t> grid(4, 5, 1), other(2, 2, 9);
    grid.swap(other);
    EXPECT_EQ(grid.rows, 2);
    EXPECT_EQ(grid.get(1, 1), 9);
    EXPECT_EQ(other.get(3, 4), 1);
    // Read through the row view as well, since a view left with the old grid's block or column
    // count would give a wrong cell here.
    EXPECT_EQ(other.row(3).at(4), 1);
    EXPECT_EQ(grid.get(3, 4), 0);  // outside now
}

// Cells outside read 0, the default of the type, and not the 7 the grid was filled with. A bad row
// still gives a usable view whose writes are lost.
TEST(BoundedArray2D, RowsAndColumnsOutsideGiveTheDefaultCell) {
    BoundedArray2D<uint8_t> grid(4, 3, 7);
    grid.row(1).at(2) = 9;
    EXPECT_EQ(grid.row(1).at(2), 9);
    EXPECT_EQ(grid.row(1).at(3), 0);
    EXPECT_EQ(grid.row(-1).at(0), 0);
    EXPECT_EQ(grid.row(4).at(1), 0);
    grid.row(4).at(1) = 5;
    EXPECT_EQ(grid.row(4).at(1), 0);
    EXPECT_EQ(grid.get(1, 2), 9);
    EXPECT_EQ(grid.get(0, 3), 0);
}

TEST(BoundedArray2D, RowViewIsSharedBetweenCalls) {
    BoundedArray2D<int> grid(2, 2, 0);
    BoundedArray<int>& a = grid.row(0);
    BoundedArray<int>& b = grid.row(1);
    EXPECT_EQ(&a, &b);  // the same view, now pointing at row 1
    // The reference was taken for row 0, but the later row(1) moved the shared view, so the write
    // lands in row 1.
    a.at(0) = 4;
    EXPECT_EQ(grid.get(1, 0), 4);
    EXPECT_EQ(grid.get(0, 0), 0);
}

TEST(BoundedArray2D, ARowCopiedOutIsIndependentOfTheGrid) {
    BoundedArray2D<int> grid(2, 3, 4);
    grid.set(1, 2, 8);
    // Declared as a value and not a reference: the copy gets storage of its own, so it outlasts
    // later row() calls and its writes do not reach the grid.
    BoundedArray<int> row = grid.row(1);
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row.at(2), 8);
    row.at(0) = 5;
    EXPECT_EQ(grid.get(1, 0), 4);
    EXPECT_EQ(row.at(3), 0);
}

// A bad row ends the program in row() itself, a bad column only in the view's at(), so the view
// has to take over the grid's strictness.
TEST(BoundedArray2D, StrictGridsEndTheProgramForEitherIndex) {
    BoundedArray2D<int> grid(2, 2, 0);
    grid.strict = true;
    EXPECT_EXIT(grid.row(2), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(grid.row(1).at(-1), ::testing::ExitedWithCode(1), "");
}

TEST(BoundedArray2D, ResizeKeepsTheOverlapAndCopiesAreDeep) {
    BoundedArray2D<int> grid(2, 2, 1);
    grid.set(1, 1, 5);
    grid.resize(3, 4);
    EXPECT_EQ(grid.get(1, 1), 5);
    EXPECT_EQ(grid.get(0, 0), 1);
    // The view's length must follow the new column count, or columns 2 and 3 would count as
    // outside when read through a row.
    EXPECT_EQ(grid.rowView.count, 4);
    BoundedArray2D<int> copy(grid);
    copy.set(1, 1, 6);
    EXPECT_EQ(grid.get(1, 1), 5);
    grid = copy;
    EXPECT_EQ(grid.get(1, 1), 6);
}

}  // namespace
}  // namespace zerk
