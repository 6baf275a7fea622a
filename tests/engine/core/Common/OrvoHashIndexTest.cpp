/*
 * Checks the hash index, the growing array and the map that keeps insertion order. The index
 * stores no keys: it links array positions into chains per bucket, so a caller compares keys
 * itself and must keep index and array in step. The tests follow chains through First and Next,
 * then check growth, copies and removal by exact sizes and positions. In the map, finding by key
 * and access by position have to agree after every change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Common/OrvoArray.h"
#include "Common/OrvoHashArray.h"
#include "Common/OrvoHashIndex.h"

namespace {

// Collects the positions in one bucket, newest first; -1 ends the chain. Positions of other keys
// may be among them if they fall into the same bucket.
std::vector<int> Chain(const OrvoHashIndex& index, int key) {
    std::vector<int> out;
    for (int i = index.First(key); i != -1; i = index.Next(i)) out.push_back(i);
    return out;
}

TEST(OrvoHashIndex, EmptyIndexAllocatesNothing) {
    memoryStats_t before, after;
    // The engine heap has to be up, or an allocation would go uncounted and the comparison below
    // would prove nothing.
    OrvoMem_Init();
    OrvoMem_GetStats(before);
    {
        OrvoHashIndex index;
        for (int key : {0, 5, -1, 123456}) EXPECT_EQ(index.First(key), -1);
        EXPECT_EQ(index.Next(7), -1);
        index.Remove(3, 3);
        EXPECT_EQ(index.GetSpread(), 100);
        OrvoMem_GetStats(after);
        EXPECT_EQ(after.num, before.num);
        // Reports the size the tables would have, (1024 + 1024) * 4 = 8192 bytes, although the
        // block count shows that none is allocated yet.
        EXPECT_EQ(index.Allocated(), (1024u + 1024u) * 4u);
    }
    OrvoMem_Shutdown();
}

TEST(OrvoHashIndex, ChainsAndGrowth) {
    OrvoHashIndex index;
    const int k = index.GenerateKey("name", true);
    index.Add(k, 5);
    index.Add(k, 9);
    EXPECT_EQ(Chain(index, k), (std::vector<int>{9, 5}));
    EXPECT_EQ(index.First(k + 1), -1);
    index.Add(k, 2000);
    // Position 2000 does not fit the 1024 entries, so the table grows to the next multiple of
    // 1024, and the older links survive the move.
    EXPECT_EQ(index.GetIndexSize(), 2048);
    EXPECT_EQ(Chain(index, k), (std::vector<int>{2000, 9, 5}));
    index.Remove(k, 9);
    EXPECT_EQ(Chain(index, k), (std::vector<int>{2000, 5}));
    index.Remove(k, 2000);
    EXPECT_EQ(Chain(index, k), (std::vector<int>{5}));

    OrvoHashIndex fresh;
    fresh.Add(3, 2000);
    // With no tables yet, the first Add sizes the index to just fit the position: 2000 + 1 = 2001,
    // without the rounding seen above.
    EXPECT_EQ(fresh.GetIndexSize(), 2001);
    fresh.Clear();
    EXPECT_EQ(fresh.First(3), -1);
    fresh.Add(3, 1);
    EXPECT_EQ(fresh.First(3), 1);
    EXPECT_EQ(fresh.GetIndexSize(), 2001);  // the allocation was kept

    EXPECT_EQ(index.GenerateKey("Abc", false), index.GenerateKey("abc", true));
    // Two numbers are added and masked to the 1024 buckets: 1030 & 1023 = 6.
    EXPECT_EQ(index.GenerateKey(1000, 30), (1030 & 1023));
}

TEST(OrvoHashIndex, InsertAndRemoveIndexFollowTheArray) {
    // A caller's array of names and its index, kept in step.
    std::vector<int> keys = {10, 11, 10, 12, 11, 13};
    OrvoHashIndex index;
    for (int i = 0; i < int(keys.size()); ++i) index.Add(keys[std::size_t(i)], i);
    auto findAll = [&]() {
        for (int i = 0; i < int(keys.size()); ++i) {
            std::vector<int> chain = Chain(index, keys[std::size_t(i)]);
            EXPECT_NE(std::find(chain.begin(), chain.end(), i), chain.end()) << "index " << i;
            // A chain may mix different keys, but they must agree in their low ten bits, which
            // choose the bucket.
            for (int j : chain) EXPECT_EQ(keys[std::size_t(j)] & 1023, keys[std::size_t(i)] & 1023);
        }
    };
    // The index is changed first, while keys[3] still holds the key being removed. Later positions
    // move down by one, so the 13 goes from 5 to 4.
    index.RemoveIndex(keys[3], 3);
    keys.erase(keys.begin() + 3);
    findAll();
    EXPECT_EQ(Chain(index, 13), (std::vector<int>{4}));
    // Positions from 1 upwards move up to make room before 99 is linked in. The chain of key 10
    // changes from 2, 0 to 3, 0.
    index.InsertIndex(99, 1);
    keys.insert(keys.begin() + 1, 99);
    findAll();
    EXPECT_EQ(Chain(index, 10), (std::vector<int>{3, 0}));

    OrvoHashIndex empty;
    empty.InsertIndex(4, 0);
    EXPECT_EQ(empty.First(4), 0);
}

TEST(OrvoHashIndex, SpreadCopyAndClearSizes) {
    OrvoHashIndex index;
    for (int i = 0; i < 100; ++i) index.Add(7, i);
    // All 100 entries sit in one bucket, the worst case. The even index below has two entries in
    // each of its 1024 buckets and scores 100.
    EXPECT_EQ(index.GetSpread(), 1);
    OrvoHashIndex even;
    for (int i = 0; i < 2048; ++i) even.Add(i, i);
    EXPECT_EQ(even.GetSpread(), 100);

    OrvoHashIndex copy;
    copy = index;
    EXPECT_EQ(Chain(copy, 7).size(), 100u);
    index.Free();
    EXPECT_EQ(Chain(copy, 7).size(), 100u);
    // Assigning from a freed index must also drop the old chains of the target, not leave them in
    // place.
    copy = index;  // a source without tables
    EXPECT_EQ(copy.First(7), -1);
    OrvoHashIndex copied(even);
    // 1023 and 2047 share a bucket, and the newer one comes first.
    EXPECT_EQ(copied.First(2047), 2047);

    OrvoHashIndex resized;
    resized.Clear(4096, 16);
    const int key = resized.GenerateKey(5000, 0);
    resized.Add(key, 3);
    EXPECT_EQ(resized.First(resized.GenerateKey(5000, 0)), 3);
    EXPECT_EQ(resized.GetHashSize(), 4096);
}

TEST(OrvoArray, GrowthCopyAndEdits) {
    OrvoArray<float> lod;
    EXPECT_EQ(lod.Append(1.0f), 0);
    EXPECT_EQ(lod.NumAllocated(), 16);
    for (int i = 1; i < 17; ++i) lod.Append(float(i));
    // Room is added in steps of 16: the 17th element takes it from 16 to 32.
    EXPECT_EQ(lod.NumAllocated(), 32);
    EXPECT_EQ(lod.Num(), 17);
    OrvoArray<float> copy(lod);
    EXPECT_EQ(copy.Num(), 17);
    EXPECT_EQ(copy.NumAllocated(), 32);
    lod.Clear();
    EXPECT_EQ(lod.NumAllocated(), 0);
    EXPECT_EQ(lod.GetGranularity(), 16);
    EXPECT_EQ(copy[16], 16.0f);

    OrvoArray<OrvoString> names(0);  // a granularity of 0 counts as 16
    names.Append(OrvoString("b"));
    names.Insert(OrvoString("a"), 0);
    // A position past the end is cut back to the end, giving a, b, a. The argument refers to an
    // element of the same array, so it has to stay readable during the insertion.
    names.Insert(names[0], 99);
    EXPECT_EQ(names.NumAllocated(), 16);
    EXPECT_STREQ(names[2].c_str(), "a");
    EXPECT_EQ(names.AddUnique(OrvoString("b")), 1);
    EXPECT_TRUE(names.Remove(OrvoString("a")));
    // Remove takes out the first match and closes the gap, leaving b, a.
    EXPECT_STREQ(names[0].c_str(), "b");
    EXPECT_FALSE(names.RemoveIndex(5));
    names.SetNum(3);
    EXPECT_EQ(names.Num(), 3);
    EXPECT_TRUE(names[2].IsEmpty());
    names.SetNum(1);
    EXPECT_STREQ(names[0].c_str(), "b");
    names.SetGranularity(100);
    names.AssureSize(5);
    EXPECT_EQ(names.NumAllocated(), 100);
}

TEST(OrvoHashArray, FindsInInsertionOrder) {
    OrvoHashArray<OrvoString, unsigned> map;
    map.Set(OrvoString("world"), 4);
    map.Set(OrvoString("view"), 8);
    map.Set(OrvoString("proj"), 12);
    // Setting a known key replaces its value and returns its existing position, 1, instead of
    // adding an entry.
    EXPECT_EQ(map.Set(OrvoString("view"), 9), 1);
    ASSERT_NE(map.Find(OrvoString("view")), nullptr);
    EXPECT_EQ(*map.Find(OrvoString("view")), 9u);
    EXPECT_EQ(map.Find(OrvoString("none")), nullptr);
    EXPECT_TRUE(map.Remove(OrvoString("world")));
    // Removal keeps the order: "view" moves from 1 to 0 and "proj" from 2 to 1, and the lookup
    // below must follow the shifted positions.
    EXPECT_STREQ(map[0].key.c_str(), "view");
    EXPECT_EQ(*map.Find(OrvoString("proj")), 12u);
    OrvoHashArray<OrvoString, unsigned> copy(map);
    map.Clear();
    EXPECT_EQ(*copy.Find(OrvoString("proj")), 12u);
    EXPECT_EQ(map.Find(OrvoString("proj")), nullptr);

    OrvoHashArray<unsigned int, int> streams;
    // Multiples of 1024 have ten zero low bits, so all of them collide and Find has to compare the
    // keys along the chain.
    for (unsigned int s = 0; s < 40; ++s) streams.Set(s * 1024u, int(s));  // all in one bucket
    EXPECT_EQ(*streams.Find(39u * 1024u), 39);
    EXPECT_EQ(streams.Num(), 40);
    int expected = 0;
    for (const auto& entry : streams) {
        EXPECT_EQ(entry.first, unsigned(expected) * 1024u);
        EXPECT_EQ(entry.second, expected++);
    }
    // Copies keep their views on their own fields.
    OrvoHashArray<unsigned int, int> streamsCopy(streams);
    streams.Clear();
    // The source is cleared first: if first and second in the copy still referred to the source's
    // fields, they would no longer read valid entries.
    EXPECT_EQ(streamsCopy[5].first, 5u * 1024u);
    EXPECT_EQ(streamsCopy[5].second, 5);
}

}  // namespace
