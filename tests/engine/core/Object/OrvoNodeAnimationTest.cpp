// Nodes animated by their controllers: blending by weight, pending controllers made by name,
// and the root motion of a walk clip moved up into its model node.

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoModelNode.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

// A model of a root with one child named "Origin", built in code.
class WalkerModel : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
    void loadEndImpl(OrvoResource* resource) override {
        OrvoNode* root = new OrvoNode(OrvoString("root"));
        *root << new OrvoNode(OrvoString("Origin"));
        static_cast<OrvoModel*>(resource)->SetRoot(root);
    }
};

class NodeAnimation : public SceneFixture {
protected:
    void TearDown() override {
        delete scene;
        scene = nullptr;
        OrvoModelManager::GetSingleton().RemoveAll();
        SceneFixture::TearDown();
    }
    static OrvoAnimationPtr Clip(const char* name) {
        OrvoAnimationPtr clip(
            OrvoAnimationManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
        clip->Load(0xFFFFFFFFu);
        return clip;
    }
    // A translation track: x goes from `from` to `to` over `frames`, y stays at 1.
    static void Slide(const OrvoAnimationPtr& clip, const char* node, float from, float to, float frames) {
        OrvoKeyGroup* group = clip->CreateTrack(OrvoString(node))->CreateKeyGroup(ORVOKEYTYPE_TRANSLATE);
        group->CreateKeyFrame(0.0f)->SetTransform(OrvoVec3(from, 1.0f, 0.0f));
        group->CreateKeyFrame(frames)->SetTransform(OrvoVec3(to, 1.0f, 0.0f));
    }
    void Update() { scene->Update(1.0f / 60.0f, false, true); }
    WalkerModel walker;
};

TEST_F(NodeAnimation, ControllersOnAnAncestorBlendTheTracksNamedLikeItsChildrenByWeight) {
    OrvoNode* rig = new OrvoNode(OrvoString("rig"));
    OrvoNode* hand = new OrvoNode(OrvoString("hand"));
    OrvoNode* other = new OrvoNode(OrvoString("other"));
    *rig << hand << other;
    *scene << rig;
    OrvoAnimationPtr a = Clip("a"), b = Clip("b");
    Slide(a, "hand", 4.0f, 4.0f, 10.0f);
    Slide(b, "hand", 8.0f, 8.0f, 10.0f);
    rig->CreateAnimation(a)->Weight(0.25f).Play(0.0f);
    rig->CreateAnimation(b)->Weight(0.75f).Play(0.0f);
    EXPECT_EQ(rig->CreateAnimation(a), rig->GetAnimation(a));
    Update();
    EXPECT_FLOAT_EQ(hand->GetPosition().x, 7.0f);
    EXPECT_FALSE(other->HasMatrix());  // no track of its name

    // A controller with weight 0 contributes nothing.
    rig->GetAnimation(b)->Weight(0.0f);
    Update();
    EXPECT_FLOAT_EQ(hand->GetPosition().x, 4.0f);
}

TEST_F(NodeAnimation, AControllerMadeByNameWaitsForItsAnimation) {
    OrvoNode* node = new OrvoNode(OrvoString("hand"));
    *scene << node;
    OrvoAnimationController* pending = node->CreateAnimation(OrvoString("late"));
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(node->CreateAnimation(OrvoString("late")), pending);
    EXPECT_EQ(node->GetPendingAnimations().size(), 1u);
    Update();
    EXPECT_EQ(node->GetPendingAnimations().size(), 1u);
    OrvoAnimationPtr late = Clip("late");
    Slide(late, "hand", 2.0f, 2.0f, 10.0f);
    pending->Play(0.0f);
    Update();  // the controller finds its animation and joins the others
    EXPECT_TRUE(node->GetPendingAnimations().empty());
    EXPECT_EQ(node->GetAnimation(late->GetHandle()), pending);
    Update();
    EXPECT_FLOAT_EQ(node->GetPosition().x, 2.0f);
    node->RemoveAnimation(OrvoString("late"));
    EXPECT_TRUE(node->GetAnimations().empty());
}

TEST_F(NodeAnimation, AWalksRootMotionMovesTheModelNodeByTheKeysAcrossTheLoop) {
    OrvoModelPtr model(
        OrvoModelManager::GetSingleton().Create(OrvoString("walker"), OrvoString(), &walker, nullptr));
    model->Load(0xFFFFFFFFu);
    OrvoModelNode* actor = new OrvoModelNode(model);  // installed at once
    *scene << actor;
    actor->LinkOrigin(OrvoString("Origin"), OrvoString("XZ"));
    // The walk: 3 units along x in 30 frames, looping.
    OrvoAnimationPtr walk = Clip("walk");
    walk->SetOrigin(OrvoString("walker"));
    Slide(walk, "Origin", 0.0f, 3.0f, 30.0f);
    actor->CreateAnimation(walk)->Loop(true).Play(0.0f);

    const int frames = 75;  // past two wraps
    for (int i = 0; i < frames; ++i) Update();
    // The first frame has no earlier key; every later one moves 0.1 along x.
    const OrvoVec3 moved = actor->GetPosition();
    EXPECT_NEAR(moved.x, 0.1f * (frames - 1), 1e-3f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-6f);
    const OrvoNode* origin = OrvoNode::DynamicCast(actor->GetSubHierarchy(OrvoString("Origin")));
    ASSERT_NE(origin, nullptr);
    EXPECT_NEAR(origin->GetPosition().x, 0.0f, 1e-6f);  // the motion left the origin
    EXPECT_FLOAT_EQ(origin->GetPosition().y, 1.0f);     // Y is not followed

    // Unloading the model takes the animations it brought along.
    model->Unload();
    EXPECT_EQ(OrvoAnimationManager::GetSingleton().Find(OrvoString("walk"), OrvoString()), 0u);
}

TEST_F(NodeAnimation, AFollowedTurnIsTheTurnSinceTheLastFrame) {
    OrvoModelPtr model(
        OrvoModelManager::GetSingleton().Create(OrvoString("walker"), OrvoString(), &walker, nullptr));
    model->Load(0xFFFFFFFFu);
    OrvoModelNode* actor = new OrvoModelNode(model);
    *scene << actor;
    actor->LinkOrigin(OrvoString("Origin"), OrvoString("Q"));
    // A turn of 0.6 radians about y over 30 frames.
    OrvoAnimationPtr turn = Clip("turn");
    OrvoKeyGroup* group = turn->CreateTrack(OrvoString("Origin"))->CreateKeyGroup(ORVOKEYTYPE_ROTATE_QUAT);
    group->CreateKeyFrame(0.0f)->SetTransform(OrvoVec4(0, 0, 0, 1));
    group->CreateKeyFrame(30.0f)->SetTransform(OrvoVec4(0, std::sin(0.3f), 0, std::cos(0.3f)));
    actor->CreateAnimation(turn)->Play(0.0f);
    for (int i = 0; i < 11; ++i) Update();
    // Ten turns of 0.02 since the first frame: the model node faces 0.2 radians round.
    const OrvoMat4A16& m = actor->GetMatrix();
    EXPECT_NEAR(std::atan2(m[2].x, m[2].z), 0.2f, 2e-3f);
    const OrvoNode* origin = OrvoNode::DynamicCast(actor->GetSubHierarchy(OrvoString("Origin")));
    OrvoMat4 local;
    origin->GetMatrix(local);
    EXPECT_NEAR(local[2].z, 1.0f, 1e-4f);  // the turn left the origin
}

}  // namespace
}  // namespace scenetest
