// The sorted key frame list that node and vertex key groups share: where keys go, what removal
// leaves, and the keys found around a time against a plain scan of the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Animation/OrvoKeyFrameList.h"

namespace {

// A key that says which it is; counts its deletions.
struct Key {
    // The counter belongs to the test and is raised from the destructor, so it has to outlive the
    // key and the list that holds it.
    Key(float t, int id, int* deleted) : time(t), name(id), deletions(deleted) {}
    ~Key() { ++*deletions; }
    float GetTime() const { return time; }
    float time;
    int name;
    int* deletions;
};

// Writes each key as its number and time, such as "2@2 1@4 ". The number tells keys of equal time
// apart, and the cast drops fractions, so the times added are whole.
std::string Order(const OrvoKeyFrameList<Key>& list) {
    std::string order;
    for (int i = 0; i < list.Num(); ++i)
        order += std::to_string(list[i]->name) + "@" + std::to_string(int(list[i]->time)) + " ";
    return order;
}

TEST(KeyFrameList, KeysGoBeforeTheFirstNotEarlierAndOnlyAppendsRaiseTheEnd) {
    int deleted = 0;
    {
        // The list lives in an inner block so that the deletions made by its destructor can be
        // counted after it.
        OrvoKeyFrameList<Key> list;
        // The steps build on one another: each adds a key numbered like the step and gives the
        // whole order and the end time expected afterwards.
        struct Step {
            float time;
            const char* order;
            float end;
        } steps[] = {
            {4, "1@4 ", 4},
            {2, "2@2 1@4 ", 4},
            {4, "2@2 3@4 1@4 ", 4},  // before the key of equal time
            {9, "2@2 3@4 1@4 4@9 ", 9},
            {9, "2@2 3@4 1@4 5@9 4@9 ", 9},
            {-1, "6@-1 2@2 3@4 1@4 5@9 4@9 ", 9},
        };
        int id = 0;
        for (const Step& s : steps) {
            ASSERT_NE(list.Add(new Key(s.time, ++id, &deleted)), nullptr);
            EXPECT_EQ(Order(list), s.order) << s.time;
            EXPECT_EQ(list.EndTime(), s.end) << s.time;
        }
        // Removal takes every key at that time, here numbers 5 and 4.
        list.Remove(9);
        EXPECT_EQ(Order(list), "6@-1 2@2 3@4 1@4 ");
        EXPECT_EQ(deleted, 2);
        // The end stays at 9: a key at 7 is placed among the others, not counted as appended.
        EXPECT_EQ(list.EndTime(), 9.0f);
        list.Add(new Key(7, ++id, &deleted));
        EXPECT_EQ(list.EndTime(), 9.0f);
        EXPECT_EQ(Order(list), "6@-1 2@2 3@4 1@4 7@7 ");
        list.Remove(3);  // no key there
        EXPECT_EQ(deleted, 2);
        list.Clear();
        EXPECT_EQ(list.Num(), 0);
        // Two keys were removed earlier and the five that remained go now.
        EXPECT_EQ(deleted, 7);
        list.Add(new Key(1, ++id, &deleted));
        EXPECT_EQ(list.EndTime(), 1.0f) << "an empty list takes any time as its end";
    }
    EXPECT_EQ(deleted, 8) << "the list deletes the keys it holds";
}

TEST(KeyFrameList, TheKeysAroundATimeAreTheOnesAScanFinds) {
    int deleted = 0;
    OrvoKeyFrameList<Key> list;
    // Both pointers start out non-null, so the null checks prove that an empty list writes them.
    Key sentinel(0, 0, &deleted);
    Key *first = &sentinel, *second = &sentinel;
    EXPECT_EQ(list.Around(3.0f, first, second), 0.0f);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);

    // The repeated times 1 and 4 put runs of equal keys in the way of the search.
    const float times[] = {0, 1, 1, 2, 4, 4, 4, 7, 8, 12, 13};
    for (float t : times) list.Add(new Key(t, int(t), &deleted));
    // Quarter steps are exact in binary floating point, so the loop lands precisely on every key
    // time as well as between them and beyond both ends.
    for (float time = -2.0f; time <= 15.0f; time += 0.25f) {
        const float blend = list.Around(time, first, second);
        ASSERT_NE(first, nullptr) << time;
        if (time <= times[0] || time >= times[10]) {
            EXPECT_EQ(first, list[time <= times[0] ? 0 : 10]) << time;
            EXPECT_EQ(second, first) << time;
            EXPECT_EQ(blend, 0.0f) << time;
            continue;
        }
        // The strict comparisons find the one gap around the time and skip pairs of equal keys.
        // For 5.5 that is the last key at 4 and the key at 7, with a blend of 1.5 / 3 = 0.5.
        int straddle = -1;
        bool onKey = false;
        for (int i = 0; i < list.Num(); ++i) {
            onKey = onKey || list[i]->time == time;
            if (i + 1 < list.Num() && list[i]->time < time && time < list[i + 1]->time) straddle = i;
        }
        if (onKey) {
            // Among keys of equal time the test accepts whichever is returned, as long as both
            // pointers name the same one.
            EXPECT_EQ(first, second) << time;
            EXPECT_EQ(first->time, time) << time;
            EXPECT_EQ(blend, 0.0f) << time;
        } else {
            ASSERT_GE(straddle, 0) << time;
            EXPECT_EQ(first, list[straddle]) << time;
            EXPECT_EQ(second, list[straddle + 1]) << time;
            EXPECT_FLOAT_EQ(blend, (time - first->time) / (second->time - first->time)) << time;
        }
    }
}

}  // namespace
