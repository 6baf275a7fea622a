#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Object/OrvoNode.h"
#include "game/system/GameEffectFixture.h"
#include "system/MatchDisplay.h"

namespace {

// A child that tells when it is destroyed (with its parent) and counts its updates.
class Probe : public OrvoNode {
public:
    Probe(bool* gone, int* updates) : m_Gone(gone), m_Updates(updates) {}
    ~Probe() override { *m_Gone = true; }
    int Update(float time, bool originOnly, bool descend) override {
        ++*m_Updates;
        return OrvoNode::Update(time, originOnly, descend);
    }

private:
    bool* m_Gone;
    int* m_Updates;
};

struct Stage {
    Stage() : source(new OrvoModelNode(OrvoModelPtr())) {
        root.AddChild(source);
        source->Translate(1.0f, 2.0f, 3.0f);
    }
    // A copy with a probe below it, so that its deletion and its children's updates show.
    CColorFadeModelNode* Copy(float alpha, float duration) {
        CColorFadeModelNode* copy = new CColorFadeModelNode(*source, 0.5f, 0.25f, 0.75f, alpha, duration);
        copy->AddChild(new Probe(&gone, &childUpdates));
        return copy;
    }
    // Updates of the root until the copy is gone (at most limit).
    int UpdatesUntilGone(int limit) {
        int n = 0;
        while (!gone && n < limit) {
            root.Update(1.0f / 30, false, true);
            ++n;
        }
        return n;
    }
    OrvoNode root;
    OrvoModelNode* source;
    bool gone = false;
    int childUpdates = 0;
};

TEST(ColorFadeModelNode, HangsBesideItsSourceInItsPoseAndFadesOutOverItsDuration) {
    Stage stage;
    CColorFadeModelNode* copy = stage.Copy(1.0f, 4.0f);
    EXPECT_EQ(copy->GetParent(), &stage.root);
    EXPECT_EQ(stage.root.GetChildNum(), 2u);
    EXPECT_FLOAT_EQ(copy->GetFadeStep(), 0.25f);
    EXPECT_EQ(copy->GetPosition(), OrvoVec3(1.0f, 2.0f, 3.0f));

    const float expected[4] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (float alpha : expected) {
        stage.root.Update(1.0f / 30, false, true);
        ASSERT_FALSE(stage.gone);
        EXPECT_FLOAT_EQ(copy->GetColor().a, alpha);
        EXPECT_FLOAT_EQ(copy->GetColor().r, 0.5f);
        EXPECT_FLOAT_EQ(copy->GetColor().g, 0.25f);
        EXPECT_FLOAT_EQ(copy->GetColor().b, 0.75f);
    }
    // Drawn with alpha 0 after the 4th update, gone on the 5th; the source stays.
    stage.root.Update(1.0f / 30, false, true);
    EXPECT_TRUE(stage.gone);
    EXPECT_EQ(stage.root.GetChildNum(), 1u);
    EXPECT_EQ(stage.root.GetChild(0u), stage.source);
    // The model node's own update never ran, so nothing below the copy moved on.
    EXPECT_EQ(stage.childUpdates, 0);
}

TEST(ColorFadeModelNode, GoesOnItsFirstUpdateWhenThereIsNothingToFade) {
    const struct {
        float alpha;
        float duration;
    } cases[] = {
        {0.0f, 5.0f},                                     // no alpha to start with
        {1.0f, 0.0f},                                     // no duration
        {1.0f, -3.0f},                                    // would grow for ever
        {1.0f, std::numeric_limits<float>::quiet_NaN()},  // no number
        {-0.5f, 2.0f},                                    // would grow for ever
    };
    for (const auto& c : cases) {
        Stage stage;
        stage.Copy(c.alpha, c.duration);
        EXPECT_EQ(stage.UpdatesUntilGone(10), 1) << c.alpha << " over " << c.duration;
        EXPECT_EQ(stage.root.GetChildNum(), 1u);
    }
}

TEST(ColorFadeModelNode, CopyOfANodeWithoutParentStandsAloneAndStillGoes) {
    OrvoModelNode source{OrvoModelPtr()};
    bool gone = false;
    int updates = 0;
    CColorFadeModelNode* copy = new CColorFadeModelNode(source, 1, 1, 1, 1.0f, 2.0f);
    copy->AddChild(new Probe(&gone, &updates));
    EXPECT_EQ(copy->GetParent(), nullptr);
    int n = 0;
    while (!gone && n < 10) {
        copy->Update(0.0f, false, true);
        ++n;
    }
    EXPECT_EQ(n, 3);
}

TEST(SetNodePosition, ForgetsTheOldTransformAndStandsAtThePoint) {
    OrvoNode node;
    node.RotateY(1.0f);
    node.Scale(2.0f, 2.0f, 2.0f);
    node.Translate(9.0f, 9.0f, 9.0f);
    const float pos[3] = {4.0f, -5.0f, 6.5f};
    SetNodePosition(&node, pos);

    OrvoMat4 matrix;
    node.GetMatrix(matrix);
    OrvoMat4 expected = mat4_identity;
    expected.Translate(4.0f, -5.0f, 6.5f);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_FLOAT_EQ(matrix[row][col], expected[row][col]) << row << col;
    EXPECT_EQ(node.GetPosition(), OrvoVec3(4.0f, -5.0f, 6.5f));

    SetNodePosition(nullptr, pos);  // nothing to place
}

using PlayerMarker = scenetest::GameEffectFixture;

TEST_F(PlayerMarker, IsMadeHiddenUnderItsParentPlayingItsEffectForItsPlayer) {
    speed.fast = true;
    // The marker only keeps the player, it never looks at it here.
    alignas(8) unsigned char somebody[8] = {};
    CPlayer* player = reinterpret_cast<CPlayer*>(somebody);
    OrvoNode* effects = new OrvoNode(OrvoString("effects"));
    *holder << effects;
    CPlayerMarkerNode* marker = new CPlayerMarkerNode(effects, player, "sparks");
    EXPECT_EQ(marker->GetParent(), effects);
    EXPECT_EQ(marker->GetPlayer(), player);
    EXPECT_TRUE(marker->IsEffectInstalled());
    EXPECT_FALSE(marker->IsRemoveWhenEnded());
    EXPECT_FALSE(marker->IsRender());

    // It plays while hidden, but nothing of it is drawn until the mode shows it.
    Step(0.25f);
    Draw();
    EXPECT_EQ(LiveParticles(marker), 2u);
    EXPECT_EQ(Count(scenetest::kRed), 0u);
    marker->EnableRender(true);
    Draw();
    EXPECT_GT(Count(scenetest::kRed), 0u);

    // Its effect over, the marker stays where the mode keeps it.
    for (int i = 0; i < 8; ++i) Step(0.25f);
    EXPECT_EQ(LiveParticles(marker), 0u);
    EXPECT_EQ(effects->GetChildNum(), 1u);
    EXPECT_EQ(effects->GetChild(0u), marker);
}

TEST_F(PlayerMarker, WithoutParentOrEffectItStandsAloneAndEmpty) {
    CPlayerMarkerNode* marker = new CPlayerMarkerNode(nullptr, nullptr, nullptr);
    EXPECT_EQ(marker->GetParent(), nullptr);
    EXPECT_FALSE(marker->IsEffectInstalled());
    EXPECT_FALSE(marker->IsRender());
    for (int i = 0; i < 3; ++i) marker->Update(0.25f, false, true);
    EXPECT_EQ(marker->GetChildNum(), 0u);
    delete marker;
}

}  // namespace
