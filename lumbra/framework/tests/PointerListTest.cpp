/*
 * Checks a doubly linked list of raw pointers that is walked with a cursor kept inside the list.
 * The fixture fills one list and reads it in both directions, and since walking moves that shared
 * cursor, the tests also use a walk to park it off the end. Removals are followed by a forward and
 * a backward walk, so a broken link in either direction shows. Removing a cell leaves the data
 * alone; only the freeing calls delete it, and just one test gives them heap data.
 */
#include "lumbra/framework/PointerList.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumbra {
namespace {

// Three cells over stack data: the list never frees it unless told to.
class PointerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int& v : values)
            list.Append(&v);
    }
    // Leaves the cursor off the list, so Get gives null until the next Rewind or Last.
    std::vector<int> Walk()
    {
        std::vector<int> seen;
        for (list.Rewind(); list.HasCurrent(); list.Next())
            seen.push_back(*list.Get());
        return seen;
    }
    std::vector<int> WalkBack()
    {
        std::vector<int> seen;
        for (list.Last(); list.HasCurrent(); list.Previous())
            seen.push_back(*list.Get());
        return seen;
    }
    int values[3] = {1, 2, 3};
    PointerList<int> list;
};

TEST_F(PointerListTest, WalksBothWays)
{
    EXPECT_EQ(Walk(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(WalkBack(), (std::vector<int>{3, 2, 1}));
    // At the end neither direction moves.
    EXPECT_EQ(list.Next(), 0);
    // There is one "no current" state and not one for each side: after walking back off the front,
    // Next does not return to the first cell.
    EXPECT_EQ(list.Previous(), 0);
    EXPECT_EQ(list.Get(), nullptr);
}

TEST_F(PointerListTest, AppendAfterWalkLeavesCursorAtEnd)
{
    // The walk is here for its side effect of moving the cursor off the end. Append must not pull
    // it back, though on an empty list it does set it.
    Walk();
    int four = 4;
    EXPECT_EQ(list.Append(&four), 1);
    EXPECT_EQ(list.Get(), nullptr);
    EXPECT_EQ(Walk(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(PointerList, AppendToEmptyListPutsCursorOnIt)
{
    PointerList<int> list;
    EXPECT_EQ(list.Rewind(), 0);
    EXPECT_EQ(list.Last(), 0);
    int v = 7;
    list.Append(&v);
    EXPECT_EQ(list.Get(), &v);
    EXPECT_EQ(list.RemoveCurrent(), 1);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.HasCurrent(), 0);
    EXPECT_EQ(list.Last(), 0);
    EXPECT_EQ(list.RemoveCurrent(), 0);
    EXPECT_EQ(v, 7);
}

TEST_F(PointerListTest, RemoveCurrentMovesToFollower)
{
    struct Case {
        int removeAt;
        std::vector<int> left;
        int cursorAfter; // 0: at the end
    };
    // Removing at 1 from 1, 2, 3 leaves 1, 3 with the cursor on 3. Removing at 2 has no follower,
    // so Get is null and is written as 0.
    const Case cases[] = {{0, {2, 3}, 2}, {1, {1, 3}, 3}, {2, {1, 2}, 0}};
    for (const Case& c : cases) {
        PointerList<int> l;
        for (int& v : values)
            l.Append(&v);
        l.Rewind();
        for (int i = 0; i < c.removeAt; ++i)
            l.Next();
        EXPECT_EQ(l.RemoveCurrent(), 1);
        EXPECT_EQ(l.Get() ? *l.Get() : 0, c.cursorAfter) << c.removeAt;
        std::vector<int> seen;
        for (l.Rewind(); l.HasCurrent(); l.Next())
            seen.push_back(*l.Get());
        EXPECT_EQ(seen, c.left) << c.removeAt;
        std::vector<int> back;
        // Inserting at the front turns the backward walk round, so it can be compared with the
        // same `left`.
        for (l.Last(); l.HasCurrent(); l.Previous())
            back.insert(back.begin(), *l.Get());
        EXPECT_EQ(back, c.left) << "prev links after removing " << c.removeAt;
    }
}

TEST_F(PointerListTest, RemoveByDataTakesExactPointer)
{
    int other = 2; // equal value, different pointer
    EXPECT_EQ(list.RemoveByData(&other), 0);
    EXPECT_EQ(list.RemoveByData(&values[1]), 1);
    EXPECT_EQ(Walk(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.RemoveByData(&values[1]), 0);
}

TEST(PointerList, ClearAndFreeDeleteData)
{
    PointerList<int> list;
    list.Append(new int(1));
    list.Append(new int(2));
    list.Rewind();
    // Deletes the integer and nulls the cell's pointer. The second call then has nothing to free,
    // and ClearAndFree deletes only the other integer.
    EXPECT_EQ(list.FreeCurrentData(), 1);
    EXPECT_EQ(list.Get(), nullptr);
    EXPECT_EQ(list.FreeCurrentData(), 0);
    EXPECT_EQ(list.HasCurrent(), 1) << "the cell stays";
    list.ClearAndFree(); // the sanitizer build reports a leak or double free here
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.HasCurrent(), 0);
}

} // namespace
} // namespace lumbra
