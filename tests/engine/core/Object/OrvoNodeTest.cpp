// Node transforms, world matrices and copies.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Math/OrvoMath.h"
#include "Object/OrvoNode.h"
#include "Object/OrvoRenderable.h"

namespace {

// Checks all sixteen elements within 1e-5, because sines and matrix products round. EXPECT lets
// every differing row be reported, and the row number is needed since a failure points here and
// not at the caller.
void ExpectMatrixNear(const OrvoMat4& a, const OrvoMat4& b) {
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(a[r].x, b[r].x, 1e-5f) << "row " << r;
        EXPECT_NEAR(a[r].y, b[r].y, 1e-5f) << "row " << r;
        EXPECT_NEAR(a[r].z, b[r].z, 1e-5f) << "row " << r;
        EXPECT_NEAR(a[r].w, b[r].w, 1e-5f) << "row " << r;
    }
}

TEST(OrvoNode, ANewNodeHasNoMatrixAndStandsAtItsParentsPlace) {
    OrvoNode parent(OrvoString("parent"));
    OrvoNode* child = new OrvoNode(OrvoString("child"));
    parent << child;
    // The parent moves after the child was attached, so the child's world matrix must follow later
    // changes too.
    parent.WTranslate(1, 2, 3);
    EXPECT_FALSE(child->HasMatrix());
    EXPECT_EQ(child->GetPosition(), OrvoVec3(0, 0, 0));
    ExpectMatrixNear(child->GetWorldMatrix(), parent.GetWorldMatrix());
    EXPECT_FALSE(child->HasMatrix());                                       // reading creates nothing
    EXPECT_EQ(child->ProjectVector(OrvoVec3(1, 1, 1)), OrvoVec3(0, 0, 0));  // no view
}

// Row 3 holds the translation, so this matrix equals a move by 1 along x and can be set against
// TranslateX(1).
OrvoMat4 Shift() {
    OrvoMat4 m = mat4_identity;
    m[3].x = 1.0f;
    return m;
}

// Plain operations act along the node's own axes, W operations along the parent's. After
// RotateZ(0.3) an own-axis move of 1 ends near (0.955, 0.296, 0), a W move at (1, 0, 0).
TEST(OrvoNode, OwnAxisAndParentAxisOperationsCompose) {
    struct Case {
        const char* name;
        std::function<void(OrvoNode&)> a, b;
    };
    const float x = 0.3f, y = -0.7f;
    const Case cases[] = {
        {"RotateX then RotateY is RotateXYZ", [&](OrvoNode& n) { n.RotateX(x), n.RotateY(y); },
         [&](OrvoNode& n) { n.RotateXYZ(x, y, 0); }},
        {"WRotateX then WRotateY is WRotateXYZ", [&](OrvoNode& n) { n.WRotateX(x), n.WRotateY(y); },
         [&](OrvoNode& n) { n.WRotateXYZ(x, y, 0); }},
        {"MultMatrix puts the matrix first", [&](OrvoNode& n) { n.RotateZ(x), n.MultMatrix(Shift()); },
         [&](OrvoNode& n) { n.RotateZ(x), n.TranslateX(1); }},
        {"WMultMatrix puts it last", [&](OrvoNode& n) { n.RotateZ(x), n.WMultMatrix(Shift()); },
         [&](OrvoNode& n) { n.RotateZ(x), n.WTranslateX(1); }},
        {"Translate moves along the node's axes", [&](OrvoNode& n) { n.ScaleX(2), n.TranslateX(1); },
         [&](OrvoNode& n) { n.ScaleX(2), n.WTranslateX(2); }},
    };
    for (const Case& c : cases) {
        // Both nodes are new for each case, since operations add to the matrix already there.
        OrvoNode a, b;
        c.a(a);
        c.b(b);
        SCOPED_TRACE(c.name);
        ExpectMatrixNear(a.GetMatrix(), b.GetMatrix());
    }
}

// WScaleX takes the position from 10 to 20, whereas WScale with three factors leaves it at 10 and
// scales only the axes, as [1].y shows.
TEST(OrvoNode, ParentAxisScalingMovesTheTranslationOnlyComponentWise) {
    OrvoNode n;
    n.WTranslate(10, 0, 0);
    n.WScaleX(2);
    EXPECT_EQ(n.GetPosition(), OrvoVec3(20, 0, 0));
    OrvoNode m;
    m.WTranslate(10, 0, 0);
    m.WScale(2, 2, 2);
    EXPECT_EQ(m.GetPosition(), OrvoVec3(10, 0, 0));
    EXPECT_EQ(m.GetMatrix()[1].y, 2.0f);
}

TEST(OrvoNode, LookAtPointsTheThirdAxisAtTheTarget) {
    OrvoNode n;
    n.LookAt(OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 5), OrvoVec3(0, 1, 0));
    ExpectMatrixNear(n.GetMatrix(), mat4_identity);
    // Target minus eye is (5, 0, 0); at unit length it becomes the third row, (1, 0, 0). The call
    // replaces the matrix of the first one.
    n.LookAt(OrvoVec3(1, 2, 3), OrvoVec3(6, 2, 3), OrvoVec3(0, 1, 0));
    EXPECT_NEAR(n.GetMatrix()[2].x, 1.0f, 1e-6f);
    EXPECT_NEAR(n.GetMatrix()[2].z, 0.0f, 1e-6f);
    EXPECT_EQ(n.GetPosition(), OrvoVec3(1, 2, 3));
}

TEST(OrvoNode, WorldMatricesSkipAncestorsThatAreNotNodes) {
    OrvoNode grand(OrvoString("grand"));
    OrvoRenderable* plain = new OrvoRenderable(OrvoString("plain"));
    OrvoNode* node = new OrvoNode(OrvoString("node"));
    OrvoNode* other = new OrvoNode(OrvoString("other"));
    grand << plain << other;
    *plain << node;
    grand.WTranslate(0, 10, 0);
    // Turning about the node's own axis leaves its translation at (0, 10, 0). The child's (1, 0,
    // 0) turns to (0, 1, 0) and ends at (0, 11, 0).
    grand.RotateZ(OrvoMath::HALF_PI);
    node->WTranslate(1, 0, 0);
    other->WTranslate(0, 0, 4);
    const OrvoMat4A16 world = node->GetWorldMatrix();
    EXPECT_NEAR(world[3].x, 0.0f, 1e-5f);  // x turned onto y
    EXPECT_NEAR(world[3].y, 11.0f, 1e-5f);
    // The other node seen from this one.
    const OrvoMat4A16 offset = node->GetOffsetMatrix(*other);
    // In the world, other is at (0, 10, 4), which is (0, -1, 4) from node. The x axis of node is
    // the world's y, so the -1 shows up in x.
    EXPECT_NEAR(offset[3].x, -1.0f, 1e-5f);
    EXPECT_NEAR(offset[3].y, 0.0f, 1e-5f);
    EXPECT_NEAR(offset[3].z, 4.0f, 1e-5f);
}

TEST(OrvoNode, CopiesAndAssignmentsOwnTheirMatrices) {
    OrvoNode source(OrvoString("source"));
    source.WTranslate(1, 2, 3);
    // Letters are case-sensitive: the small z sets no flag.
    source.SetAnimationOrigin(true, OrvoString("XzQ"));
    EXPECT_EQ(source.GetAnimationOriginFlags(), uint32_t(OrvoNode::ORIGIN_X | OrvoNode::ORIGIN_Q));
    OrvoNode copy(source);
    copy.WTranslate(1, 1, 1);
    EXPECT_EQ(source.GetPosition(), OrvoVec3(1, 2, 3));
    EXPECT_EQ(copy.GetAnimationOriginFlags(), source.GetAnimationOriginFlags());

    OrvoNode target(OrvoString("target"));
    target = copy;
    EXPECT_EQ(target.GetPosition(), OrvoVec3(2, 3, 4));
    EXPECT_TRUE(copy.HasMatrix());  // the source keeps its own

    OrvoNode bare(OrvoString("bare"));
    // Copying from a node without a matrix takes the target's away. The name stays "source", which
    // the assignment above brought over from copy.
    bare.CopyNodeTo(target);
    EXPECT_FALSE(target.HasMatrix());
    EXPECT_STREQ(target.GetName().c_str(), "source");
    source.SetAnimationOrigin(false, OrvoString("X"));
    EXPECT_FALSE(source.IsAnimationOrigin());
    std::unique_ptr<OrvoObject> made(OrvoNode::classOrvoNode.CreateObject(source));
    EXPECT_EQ(made->GetRuntimeClass(), ORVO_RUNTIME_CLASS(OrvoNode));
}

}  // namespace
