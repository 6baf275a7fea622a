/*
 * Checks how objects are linked into a tree, moved, searched, updated, copied and destroyed. A
 * parent deletes the children still linked to it when it goes, so a local object has to be
 * unlinked or destroyed before its parent, while heap objects are left to the parent or deleted by
 * hand. Most tests read a child list back by name through one helper that also checks the links.
 * Small subclasses write to a log owned by the test, which shows the order of updates and
 * destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Object/OrvoHierarchy.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoNode.h"

namespace {

// Walks from the first child along the sibling links. On the way it checks that each child points
// back to this parent, and at the end that the stored count fits the list, so a half-done relink
// fails here even when the names are right.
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
    // The pointer form returns the left object, so b and c both go below a.
    a << &b << &c;
    EXPECT_EQ(ChildNames(a), (Names{"b", "c"}));

    OrvoHierarchy x("x"), y("y"), z("z");
    // The reference form returns the object just added, so z goes below y and not below x.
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
    // Adding takes d out of its old parent first; an object is never in two lists.
    a << &d;
    EXPECT_EQ(ChildNames(a), (Names{"b", "c", "d"}));
    EXPECT_EQ(other.GetChildNum(), 0u);

    // A loop is refused: neither the object itself nor an ancestor goes below it.
    b << &a;
    // Adding an object to itself would close the shortest possible loop and is refused in the same
    // way.
    b << &b;
    EXPECT_EQ(b.GetChildNum(), 0u);
    EXPECT_EQ(a.GetParent(), nullptr);
    a >>= 1;
}

// Covers the places where a list can break: an object that is not in it, the last child and the
// first.
TEST(OrvoHierarchy, RemovingUnlinksOnlyOwnChildrenAndKeepsTheListEnds) {
    OrvoHierarchy a("a"), b("b"), c("c"), d("d"), stranger("s"), e("e");
    a << &b << &c << &d;
    a >> &stranger;
    EXPECT_EQ(ChildNames(a), (Names{"b", "c", "d"}));

    a >> &d;  // the last child: the one before becomes last
    // Shows that the end of the list was set back to c. Had it still pointed to d, the new child
    // would hang on an object outside the tree.
    a << &e;
    EXPECT_EQ(ChildNames(a), (Names{"b", "c", "e"}));
    EXPECT_EQ(d.GetParent(), nullptr);
    EXPECT_EQ(d.GetSibling(), nullptr);

    // Returns the removed child, whereas the >>= form below returns the parent.
    EXPECT_EQ(&(a >> b), &b);  // the first child, reference form
    EXPECT_EQ(ChildNames(a), (Names{"c", "e"}));
    EXPECT_EQ(b.GetParent(), nullptr);

    // The number chooses neither a child nor an amount: 0 empties the lists in other tests and
    // 12345 empties this one of two.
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
    // Takes both leaves along and leaves the list of root. Without the second step root would
    // delete middle again at the end of the test.
    delete middle;
    EXPECT_EQ(ChildNames(root), (Names{"last"}));
    // The remaining heap child goes with root.
}

TEST(OrvoHierarchy, UnnamedObjectsCountUpAndCopiesStayOutOfTheTree) {
    OrvoHierarchy first, second;
    const std::string a = first.GetName().c_str(), b = second.GetName().c_str();
    ASSERT_EQ(a.rfind("Unnamed_", 0), 0u);
    // The prefix has 8 characters and the number follows. Just the difference is checked, since
    // the counter may already have moved on before this test.
    EXPECT_EQ(std::stoul(b.substr(8)), std::stoul(a.substr(8)) + 1);

    OrvoHierarchy parent("p"), child("c");
    parent << &child;
    // Both flags are set to false before copying, so that the copy cannot show these values by
    // default.
    child.EnableUpdate(false);
    child.Dependent(false);
    OrvoHierarchy copy(child);
    EXPECT_STREQ(copy.GetName().c_str(), "c");
    EXPECT_FALSE(copy.IsUpdate());
    EXPECT_FALSE(copy.IsDependent());
    EXPECT_EQ(copy.GetParent(), nullptr);

    OrvoHierarchy target("t");
    // Takes over the name and the update flag but no links: target gets no children, and those of
    // parent stay where they are.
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

TEST(OrvoHierarchy, SearchesVisitChildrenInOrderDepthFirst) {
    OrvoHierarchy root("root"), a("a"), b("same"), c("same"), d("d");
    root << &a << &c;
    a << &b;
    // The search goes down through a before it reaches c, so the deeper b is found first. GetChild
    // looks at direct children and finds c.
    EXPECT_EQ(root.GetSubHierarchy("same"), &b);
    EXPECT_EQ(root.GetChild(OrvoString("same")), &c);
    EXPECT_EQ(root.GetSubHierarchy("root"), nullptr);  // its own name is not tested
    // The object itself counts too: root, a, b and c.
    EXPECT_EQ(root.CountHierarchies(), 4u);
    // The argument is the child: this asks whether a is a child of root. IsParentOf likewise asks
    // whether its argument is the parent.
    EXPECT_TRUE(root.IsChildOf(&a));
    EXPECT_FALSE(a.IsChildOf(&root));
    EXPECT_TRUE(a.IsParentOf(&root));
    // Asks whether both belong to the same tree. b and c sit on different levels below root, while
    // d stands alone.
    EXPECT_TRUE(b.IsHierarchyOf(&c));
    EXPECT_FALSE(b.IsHierarchyOf(&d));
    EXPECT_FALSE(b.IsHierarchyOf(nullptr));
    a >>= 0;
    root >>= 0;
}

TEST(OrvoHierarchy, ChildrenMoveDetachAndDieAsTold) {
    OrvoHierarchy top("top"), from("from"), to("to");
    top << &from << &to;
    from << new OrvoHierarchy("x") << new OrvoHierarchy("y");
    from.SendChildrenTo(&top);  // the own parent: nothing happens
    EXPECT_EQ(ChildNames(from), (Names{"x", "y"}));
    from.SendChildrenTo(&to);
    EXPECT_EQ(ChildNames(to), (Names{"x", "y"}));
    EXPECT_EQ(from.GetChildNum(), 0u);

    to.DeleteChild(OrvoString("x"));
    EXPECT_EQ(ChildNames(to), (Names{"y"}));
    OrvoHierarchy* y = to.GetChild(0u);
    y->DetachParent();
    EXPECT_EQ(y->GetParent(), nullptr);
    y->AttachParent(&from);
    EXPECT_EQ(y->GetParent(), &from);
    top.DeleteChild(y);  // not top's child: stays
    EXPECT_EQ(y->GetParent(), &from);

    OrvoHierarchy* leaf = new OrvoHierarchy("leaf");
    *y << leaf;
    // Takes the whole subtree apart, y from its parent and leaf from y, without deleting anything.
    // Both are then without an owner and have to be deleted by hand.
    from.BreakHierarchies();
    EXPECT_EQ(from.GetChildNum(), 0u);
    EXPECT_EQ(y->GetChildNum(), 0u);
    EXPECT_EQ(leaf->GetParent(), nullptr);
    delete leaf;
    delete y;
    top >>= 0;
}

// Destroys itself during its own update.
class Mayfly : public OrvoHierarchy {
public:
    explicit Mayfly(std::vector<std::string>* log) : OrvoHierarchy("mayfly"), m_pLog(log) {}
    int Update(float, bool, bool) override {
        // Has to come before the delete, as the log pointer is a member. The return value is a
        // constant for the same reason.
        m_pLog->push_back("mayfly");
        delete this;
        return 1;
    }

private:
    std::vector<std::string>* m_pLog;
};

class Logger : public OrvoHierarchy {
public:
    Logger(const char* name, std::vector<std::string>* log, int result)
        : OrvoHierarchy(name), m_pLog(log), m_nResult(result) {}
    int Update(float time, bool originOnly, bool descend) override {
        m_pLog->push_back(GetName().c_str());
        // Logs first and descends afterwards, so a parent stands before its children in the log.
        // The result joins its own bit with those from below.
        return m_nResult | OrvoHierarchy::Update(time, originOnly, descend);
    }

private:
    std::vector<std::string>* m_pLog;
    int m_nResult;
};

// The pass has to know the next sibling before it updates a child, because the mayfly is gone when
// its update returns. Each object returns its own bit, so the sum tells who was reached: 2 + 1 + 4
// + 16 = 23, without the 8 of the one switched off.
TEST(OrvoHierarchy, TheUpdatePassSurvivesAChildThatDestroysItself) {
    std::vector<std::string> log;
    OrvoHierarchy root("root");
    Logger* skipped = new Logger("skipped", &log, 8);
    skipped->EnableUpdate(false);
    Logger* parent = new Logger("parent", &log, 4);
    root << new Logger("first", &log, 2) << new Mayfly(&log) << skipped << parent;
    *parent << new Logger("child", &log, 16);
    EXPECT_EQ(root.Update(0.0f, false, true), 2 | 1 | 4 | 16);
    EXPECT_EQ(log, (Names{"first", "mayfly", "parent", "child"}));
    EXPECT_EQ(ChildNames(root), (Names{"first", "skipped", "parent"}));
    EXPECT_EQ(root.Update(0.0f, false, false), 0);  // not descending
}

TEST(OrvoHierarchy, DuplicatesAreMadeByTheRunTimeClassesAndSkipWhatCannotBeMade) {
    OrvoNode root(OrvoString("root"));
    OrvoNode* child = new OrvoNode(OrvoString("child"));
    child->WTranslate(1, 2, 3);
    root << child;
    *child << new OrvoLight(OrvoString("light")) << new OrvoNode(OrvoString("leaf"));
    // The object left out is reported on the standard output, which is caught until the next call
    // fetches the text.
    testing::internal::CaptureStdout();
    OrvoHierarchy* copy = root.DuplicateHierarchies();
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), ORVO_RUNTIME_CLASS(OrvoNode));
    EXPECT_EQ(copy->CountHierarchies(), 3u);  // the light has no creator
    EXPECT_NE(printed.find("OrvoLight"), std::string::npos);
    const OrvoNode* copiedChild = OrvoNode::DynamicCast(copy->GetChild(0u));
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, child);
    EXPECT_EQ(copiedChild->GetPosition(), OrvoVec3(1, 2, 3));
    // The light came before the leaf in the original, so the leaf at index 0 shows that the light
    // left no gap.
    EXPECT_STREQ(copiedChild->GetChild(0u)->GetName().c_str(), "leaf");
    delete copy;
    EXPECT_EQ(OrvoHierarchy::DuplicateHierarchies(nullptr), nullptr);
}

// Logs its name as it is destroyed, before its children go.
class Mortal : public OrvoHierarchy {
public:
    Mortal(const char* name, std::vector<std::string>* log) : OrvoHierarchy(name), m_pLog(log) {}
    // Runs before the base class destructor, which is where the children are destroyed, so the
    // parent's name comes first.
    ~Mortal() override { m_pLog->push_back(GetName().c_str()); }

private:
    std::vector<std::string>* m_pLog;
};

TEST(OrvoHierarchy, ASubtreeIsDestroyedParentsFirstInChildOrderAndDeleteAllChildrenFinishesIt) {
    std::vector<std::string> log;
    Mortal* root = new Mortal("root", &log);
    Mortal* a = new Mortal("a", &log);
    *root << a << new Mortal("d", &log);
    *a << new Mortal("b", &log);
    *a->GetChild(0u) << new Mortal("c", &log);
    delete root;
    // Each subtree is finished before the next sibling: a goes with b and c below it, and d comes
    // last.
    EXPECT_EQ(log, (Names{"root", "a", "b", "c", "d"}));

    log.clear();
    OrvoHierarchy holder("holder");
    holder << new Mortal("x", &log) << new Mortal("y", &log);
    *holder.GetChild(0u) << new Mortal("x1", &log);
    holder.DeleteAllChildren();
    EXPECT_EQ(log, (Names{"x", "x1", "y"}));
    EXPECT_EQ(holder.GetChildNum(), 0u);
}

// Far deeper than the call stack could hold a frame per level.
TEST(OrvoHierarchy, AChainAHundredThousandLevelsDeepIsSearchedCountedCopiedBrokenAndDestroyed) {
    const unsigned int depth = 100000;
    std::vector<OrvoHierarchy*> chain;
    chain.push_back(new OrvoNode(OrvoString("top")));
    for (unsigned int i = 1; i < depth; ++i) {
        chain.push_back(new OrvoNode(OrvoString(i + 1 == depth ? "bottom" : "level")));
        *chain[i - 1] << chain[i];
    }
    EXPECT_EQ(chain[0]->CountHierarchies(), depth);
    EXPECT_EQ(chain[0]->GetSubHierarchy(OrvoString("bottom")), chain.back());
    // Moves 100 of the objects by 1 along x. The matrix of the lowest one has to add up the whole
    // chain, hence the 100 below.
    for (unsigned int i = 0; i < depth; i += 1000) static_cast<OrvoNode*>(chain[i])->WTranslate(1, 0, 0);
    EXPECT_EQ(static_cast<OrvoNode*>(chain.back())->GetWorldMatrix()[3].x, 100.0f);
    // A loop is still refused, from the far end too.
    *chain.back() << chain[0];
    EXPECT_EQ(chain[0]->GetParent(), nullptr);

    OrvoHierarchy* copy = chain[0]->DuplicateHierarchies();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CountHierarchies(), depth);
    EXPECT_NE(copy->GetSubHierarchy(OrvoString("bottom")), nullptr);
    delete copy;

    chain[0]->BreakHierarchies();
    for (OrvoHierarchy* object : chain) {
        EXPECT_EQ(object->GetParent(), nullptr);
        EXPECT_EQ(object->GetChildNum(), 0u);
    }
    // Links the loose objects into the same chain again, so that deleting the top frees them all.
    // The pointers in the vector are not valid after that.
    for (unsigned int i = 1; i < depth; ++i) *chain[i - 1] << chain[i];
    delete chain[0];
}

}  // namespace
