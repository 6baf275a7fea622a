/*
 * Checks which bodies a space accepts and which pairs the world's collision pass hands out, for
 * simple spaces and for quadtrees of static bodies. Recorder bodies write each pair they receive
 * to a log owned by the fixture, reached through gLog, and the tests compare that log with an
 * expected order. The order in which spaces are made matters, since it decides which space does
 * the pairing. The last test covers spaces and bodies being destroyed in either order.
 */
#include <string>
#include <vector>

#include "OrvoPhyTestScene.h"
#include "Physics/OrvoPhySpace.h"

namespace {

// Bodies have no link to the fixture, so they find its log here. It is null outside a running
// test, and CollideProc then records nothing.
std::vector<std::string>* gLog = nullptr;

struct Tagged {
    explicit Tagged(const char* name) : mName(name) {}
    virtual ~Tagged() = default;
    std::string mName;
};

// Bodies that record every collision pair they are handed.
template <class Base>
class Recorder : public Base, public Tagged {
public:
    Recorder(const char* name, const OrvoVec3& lo, const OrvoVec3& hi) : Tagged(name) {
        this->SetAABB(OrvoAABB(lo, hi));
    }
    void CollideProc(OrvoPhyBaseBody* other) override {
        // The body base and Tagged are unrelated types, so this is a cast across the object. It
        // needs the other body to be a Recorder too, as any other body would give null.
        if (gLog) gLog->push_back(mName + "-" + dynamic_cast<Tagged*>(other)->mName);
    }
};

using Static = Recorder<OrvoPhyFixityBody>;
using Moving = Recorder<OrvoPhyMobileBody>;

class OrvoPhySpaces : public PhyScene {
protected:
    void SetUp() override {
        PhyScene::SetUp();
        gLog = &log;
    }
    void TearDown() override {
        // Cleared before the scene is torn down, so nothing is logged during that step.
        gLog = nullptr;
        PhyScene::TearDown();
    }
    std::vector<std::string> log;
};

TEST_F(OrvoPhySpaces, SimpleSpaceMembership) {
    OrvoPhySimpleSpace one(world.get()), two(world.get());
    EXPECT_EQ(one.GetType(), 1u);
    Moving a("a", OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1));
    // The result is 1 when the body joins and 0 when it was already a member; remove gives 0 on
    // success and -1 for a body that is not in this space.
    EXPECT_EQ(one.add(&a), 1);
    EXPECT_EQ(one.add(&a), 0);
    EXPECT_EQ(two.remove(&a), -1);
    EXPECT_EQ(two.add(&a), 1);  // moves
    EXPECT_EQ(a.GetParentSpace(), &two);
    EXPECT_TRUE(one.GetBodyList().empty());
    EXPECT_EQ(two.remove(&a), 0);
    EXPECT_EQ(a.GetParentSpace(), nullptr);
    two.add(&a);
    two.clean();
    EXPECT_EQ(a.GetParentSpace(), nullptr);
    EXPECT_TRUE(two.GetBodyList().empty());
}

TEST_F(OrvoPhySpaces, CollisionPassOrder) {
    OrvoPhySimpleSpace s1(world.get()), s2(world.get()), s3(world.get());
    Moving a("a", OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1)), b("b", OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1));
    Moving c("c", OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1)), d("d", OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1));
    s1.add(&a);
    s1.add(&b);
    s2.add(&c);
    s3.add(&d);
    world->CollideProc();
    // Four bodies make six pairs, each reported once, with the body from the earlier space
    // receiving the call.
    const std::vector<std::string> expected = {"a-b", "a-c", "b-c", "a-d", "b-d", "c-d"};
    EXPECT_EQ(log, expected);
}

TEST_F(OrvoPhySpaces, QuadTreeBlocksAndPairs) {
    // 4 x 4 blocks of 10 x 10 over x, z in [-20, 20].
    OrvoPhyQuadTreeSpace tree(world.get(), OrvoVec3(0, 0, 0), OrvoVec3(20, 5, 20), 2);
    OrvoPhySimpleSpace movers(world.get());
    EXPECT_EQ(tree.GetType(), 2u);
    Static inCorner("corner", OrvoVec3(-19, 0, -19), OrvoVec3(-11, 1, -11));
    Static onBorder("border", OrvoVec3(-12, 0, -19), OrvoVec3(-8, 1, -11));
    Static outside("outside", OrvoVec3(15, 0, 15), OrvoVec3(25, 1, 25));
    Moving mover("m", OrvoVec3(-18, 0, -18), OrvoVec3(-17, 1, -17));
    EXPECT_EQ(tree.add(&inCorner), 0);
    // Adding a static twice must not count it twice; the root's total of 3 below depends on that.
    EXPECT_EQ(tree.add(&inCorner), 0);
    EXPECT_EQ(tree.add(&onBorder), 0);
    EXPECT_EQ(tree.add(&outside), 0);
    movers.add(&mover);
    EXPECT_EQ(tree.add(&mover), -1);  // not constant: stays where it was
    EXPECT_EQ(mover.GetParentSpace(), &movers);

    OrvoQuadBlock* root = tree.GetRoot();
    EXPECT_EQ(outside.GetQuadBlock(), root);
    OrvoQuadBlock* corner = inCorner.GetQuadBlock();
    EXPECT_FLOAT_EQ(corner->mMinX, -20);
    EXPECT_FLOAT_EQ(corner->mMaxX, -10);
    EXPECT_FLOAT_EQ(corner->mMaxZ, -10);
    // This body spans x from -12 to -8 and so crosses the block edge at -10. It moves up to the
    // smallest block that holds it whole, from -20 to 0.
    EXPECT_EQ(onBorder.GetQuadBlock(), root->mChildren[0]);  // the 20 x 20 block around both
    // Counts include the blocks below: the root holds one body itself and two more under its first
    // child.
    EXPECT_EQ(root->mBodyCount, 3);
    EXPECT_EQ(root->mChildren[0]->mBodyCount, 2);

    // The tree was made first, so it pairs the mover with its own block's statics only.
    world->CollideProc();
    EXPECT_EQ(log, std::vector<std::string>({"m-corner"}));

    // A mover across the border meets the larger block's bodies only.
    log.clear();
    // The corner body touches this box at x = -11 but sits in a smaller block, so it is not
    // paired.
    mover.SetAABB(OrvoAABB(OrvoVec3(-11, 0, -18), OrvoVec3(-9, 1, -17)));
    world->CollideProc();
    EXPECT_EQ(log, std::vector<std::string>({"m-border"}));

    // Two trees never pair their statics.
    log.clear();
    // Depth 0 leaves a single block, so every static lands in the root.
    OrvoPhyQuadTreeSpace other(world.get(), OrvoVec3(0, 0, 0), OrvoVec3(20, 5, 20), 0);
    Static lone("lone", OrvoVec3(-19, 0, -19), OrvoVec3(-11, 1, -11));
    other.add(&lone);
    EXPECT_EQ(lone.GetQuadBlock(), other.GetRoot());
    // Now the mover lies outside the tree and falls back to the root block. It overlaps neither
    // body in the log, so pairing goes by block and space, with no test of the boxes.
    mover.SetAABB(OrvoAABB(OrvoVec3(-30, 0, -30), OrvoVec3(-29, 1, -29)));
    world->CollideProc();
    // The simple space comes before the second tree, so it tests every pair with it.
    EXPECT_EQ(log, std::vector<std::string>({"m-outside", "m-lone"}));

    EXPECT_EQ(tree.remove(&lone), -1);
    EXPECT_EQ(tree.remove(&inCorner), 0);
    EXPECT_EQ(inCorner.GetQuadBlock(), nullptr);
    // The count drops all the way up to the root, leaving the border and outside bodies.
    EXPECT_EQ(root->mBodyCount, 2);
}

TEST_F(OrvoPhySpaces, DestroyedSpacesAndBodiesLeaveNoReferences) {
    // Allocated on the heap so that they outlive the spaces in the inner block, and one can later
    // be deleted while still in a space.
    Moving* a = new Moving("a", OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1));
    Static* s = new Static("s", OrvoVec3(0, 0, 0), OrvoVec3(1, 1, 1));
    {
        OrvoPhySimpleSpace space(world.get());
        OrvoPhyQuadTreeSpace tree(world.get(), OrvoVec3(0, 0, 0), OrvoVec3(4, 4, 4), 1);
        space.add(a);
        tree.add(s);
        EXPECT_EQ(world->GetSpaces().size(), 2u);
    }
    EXPECT_EQ(a->GetParentSpace(), nullptr);
    EXPECT_EQ(s->GetQuadBlock(), nullptr);
    EXPECT_TRUE(world->GetSpaces().empty());
    // The pass must also cope with a world whose spaces have all gone.
    world->CollideProc();
    OrvoPhySimpleSpace space(world.get());
    space.add(a);
    delete a;  // the world takes it out of its space
    EXPECT_TRUE(space.GetBodyList().empty());
    delete s;
}

}  // namespace
