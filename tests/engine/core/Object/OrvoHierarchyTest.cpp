#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Object/OrvoHierarchy.h"

namespace {

std::vector<std::string> ChildNames(const OrvoHierarchy& parent) {
    std::vector<std::string> names;
    for (const OrvoHierarchy* child = parent.GetChild(0); child != nullptr; child = child->GetSibling()) {
        names.push_back(child->GetName().c_str());
        EXPECT_EQ(child->GetParent(), &parent);
    }
    EXPECT_EQ(names.size(), parent.GetChildNum());
    return names;
}

typedef std::vector<std::string> Names;

TEST(OrvoHierarchy, PointerShiftsAddToTheLeftmostReferenceShiftsBuildAChain) {
    OrvoHierarchy a("a"), b("b"), c("c");
    a << &b << &c;
    EXPECT_EQ(ChildNames(a), (Names{"b", "c"}));

    OrvoHierarchy x("x"), y("y"), z("z");
    x << y << z;
    EXPECT_EQ(ChildNames(x), (Names{"y"}));
    EXPECT_EQ(ChildNames(y), (Names{"z"}));

    // Unlink before the locals are destroyed, children first.
    y >>= 0;
    x >>= 0;
    a >>= 0;
}

TEST(OrvoHierarchy, AddingKeepsOwnChildrenInPlaceAndMovesOthersToTheEnd) {
    OrvoHierarchy a("a"), other("other"), b("b"), c("c"), d("d");
    a << &b << &c;
    other << &d;
    a << &b;  // already a child: does not move
    EXPECT_EQ(ChildNames(a), (Names{"b", "c"}));
    a << &d;
    EXPECT_EQ(ChildNames(a), (Names{"b", "c", "d"}));
    EXPECT_EQ(other.GetChildNum(), 0u);

    // A loop is refused: neither the object itself nor an ancestor goes below it.
    b << &a;
    b << &b;
    EXPECT_EQ(b.GetChildNum(), 0u);
    EXPECT_EQ(a.GetParent(), nullptr);
    a >>= 1;
}

TEST(OrvoHierarchy, RemovingUnlinksOnlyOwnChildrenAndKeepsTheListEnds) {
    OrvoHierarchy a("a"), b("b"), c("c"), d("d"), stranger("s"), e("e");
    a << &b << &c << &d;
    a >> &stranger;
    EXPECT_EQ(ChildNames(a), (Names{"b", "c", "d"}));

    a >> &d;  // the last child: the one before becomes last
    a << &e;
    EXPECT_EQ(ChildNames(a), (Names{"b", "c", "e"}));
    EXPECT_EQ(d.GetParent(), nullptr);
    EXPECT_EQ(d.GetSibling(), nullptr);

    EXPECT_EQ(&(a >> b), &b);  // the first child, reference form
    EXPECT_EQ(ChildNames(a), (Names{"c", "e"}));
    EXPECT_EQ(b.GetParent(), nullptr);

    EXPECT_EQ(&(a >>= 12345), &a);
    EXPECT_EQ(a.GetChildNum(), 0u);
    for (const OrvoHierarchy* former : {&c, &e}) {
        EXPECT_EQ(former->GetParent(), nullptr);
        EXPECT_EQ(former->GetSibling(), nullptr);
    }
}

TEST(OrvoHierarchy, DestructionLeavesTheParentAndDestroysTheSubtree) {
    OrvoHierarchy root("root");
    OrvoHierarchy* middle = new OrvoHierarchy("middle");
    root << middle;
    *middle << new OrvoHierarchy("leaf1") << new OrvoHierarchy("leaf2");
    root << new OrvoHierarchy("last");
    delete middle;
    EXPECT_EQ(ChildNames(root), (Names{"last"}));
    // The remaining heap child goes with root.
}

TEST(OrvoHierarchy, UnnamedObjectsCountUpAndCopiesStayOutOfTheTree) {
    OrvoHierarchy first, second;
    const std::string a = first.GetName().c_str(), b = second.GetName().c_str();
    ASSERT_EQ(a.rfind("Unnamed_", 0), 0u);
    EXPECT_EQ(std::stoul(b.substr(8)), std::stoul(a.substr(8)) + 1);

    OrvoHierarchy parent("p"), child("c");
    parent << &child;
    child.EnableUpdate(false);
    child.Dependent(false);
    OrvoHierarchy copy(child);
    EXPECT_STREQ(copy.GetName().c_str(), "c");
    EXPECT_FALSE(copy.IsUpdate());
    EXPECT_FALSE(copy.IsDependent());
    EXPECT_EQ(copy.GetParent(), nullptr);

    OrvoHierarchy target("t");
    target = parent;
    EXPECT_STREQ(target.GetName().c_str(), "p");
    EXPECT_EQ(target.GetChildNum(), 0u);
    EXPECT_TRUE(target.IsUpdate());
    EXPECT_EQ(ChildNames(parent), (Names{"c"}));
    parent >>= 0;
}

TEST(OrvoHierarchy, RunTimeClassIsNotCreatableByName) {
    OrvoHierarchy h("h");
    EXPECT_EQ(h.GetRuntimeClass(), ORVO_RUNTIME_CLASS(OrvoHierarchy));
    EXPECT_TRUE(h.IsKindOf(ORVO_RUNTIME_CLASS(OrvoObject)));
    EXPECT_EQ(OrvoHierarchy::classOrvoHierarchy.m_pfnCreateObject, nullptr);
    EXPECT_EQ(OrvoHierarchy::DynamicCast(static_cast<OrvoObject*>(&h)), &h);
}

}  // namespace
