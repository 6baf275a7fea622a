#include <gtest/gtest.h>

#include <vector>

#include "Common/OrvoList.h"

namespace {

struct Item : public OrvoListNode<Item> {
    explicit Item(int v) : value(v) { AttachObj(this); }
    int value;
};

std::vector<int> Values(const OrvoListRoot<Item>& root) {
    std::vector<int> values;
    for (OrvoListNode<Item>* node = root.Begin()->GetNext(); node != root.End(); node = node->GetNext()) {
        values.push_back(node->GetObjectA()->value);
    }
    return values;
}

TEST(OrvoListTest, LinkAfterAPlaceAndUnlink) {
    OrvoListRoot<Item> root;
    EXPECT_TRUE(root.IsEmpty());
    EXPECT_EQ(root.First(), nullptr);
    Item a(1), b(2), c(3);
    root.PushBack(&a);
    root.PushBack(&b);
    root.PushFront(&c);
    EXPECT_EQ(Values(root), std::vector<int>({3, 1, 2}));
    EXPECT_EQ(root.GetCount(), 3);
    EXPECT_EQ(a.GetRoot(), &root);

    // Linking a node that is on the list moves it: it is unlinked first.
    c.Link(root.Last());
    root.SetCount(3);
    EXPECT_EQ(Values(root), std::vector<int>({1, 2, 3}));
    root.PushBack(&a);  // moves to the end, count unchanged
    EXPECT_EQ(Values(root), std::vector<int>({2, 3, 1}));
    EXPECT_EQ(root.GetCount(), 3);

    b.UnLink();  // the caller keeps the count
    EXPECT_EQ(root.GetCount(), 3);
    EXPECT_FALSE(b.IsOnList());
    EXPECT_EQ(b.GetNext(), nullptr);
    EXPECT_EQ(Values(root), std::vector<int>({3, 1}));
    root.Remove(&b);  // not on the list: nothing happens
    root.Remove(&c);
    EXPECT_EQ(root.GetCount(), 2);
    EXPECT_EQ(root.Last()->GetObjectA(), &a);
    {
        Item d(4);
        root.PushBack(&d);
    }  // a node unlinks itself when it goes
    EXPECT_EQ(Values(root), std::vector<int>({1}));
    root.Clear();
    EXPECT_EQ(root.GetCount(), 0);
    EXPECT_FALSE(a.IsOnList());
}

}  // namespace
