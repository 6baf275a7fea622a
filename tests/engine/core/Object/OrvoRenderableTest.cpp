// Render states handed down the tree and the render pass over the three engine stacks, which
// these tests make themselves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Math/OrvoStack.h"
#include "Object/OrvoNode.h"
#include "Object/OrvoRenderable.h"

namespace {

// Probe reads the stacks through GetCurrent, so one of each kind must exist before anything is
// rendered. The fixture owns them and frees them after the test body, when the test's local tree
// is already gone.
class Stacks : public ::testing::Test {
protected:
    void SetUp() override {
        // A stack still current from elsewhere would mix with these; a fatal failure here keeps
        // the test body from running.
        ASSERT_EQ(OrvoStack<OrvoMat4A16>::GetCurrent(), nullptr);
        m_pMatrices.reset(new OrvoMatrixStack());
        m_pColors.reset(new OrvoColorStack());
        m_pStates.reset(new OrvoRenderStateStack());
        m_pMatrices->SetTop(mat4_identity);
    }
    std::unique_ptr<OrvoMatrixStack> m_pMatrices;
    std::unique_ptr<OrvoColorStack> m_pColors;
    std::unique_ptr<OrvoRenderStateStack> m_pStates;
};

// A node that notes what the stacks hold when it is drawn.
class Probe : public OrvoNode {
public:
    struct Seen {
        std::string name;
        OrvoVec3 position;
        OrvoColor color;
        uint32_t priority;
    };
    // The log is borrowed and must outlive the probe, so the tests declare it before the root that
    // holds the probes.
    Probe(const char* name, std::vector<Seen>* log, bool visible)
        : OrvoNode(OrvoString(name)), m_pLog(log), m_bVisible(visible) {}
    void RenderBegin() override {
        ++begins;
        OrvoNode::RenderBegin();
    }
    // The tops already include this node's own state. They are copied into the log because the
    // entries are popped again before the test looks.
    void Render() override {
        const OrvoMat4A16& world = OrvoStack<OrvoMat4A16>::GetCurrent()->GetTop();
        m_pLog->push_back(
            Seen{GetName().c_str(), OrvoVec3(world[3].x, world[3].y, world[3].z),
                 OrvoStack<OrvoColor>::GetCurrent()->GetTop(),
                 OrvoStack<OrvoRenderState>::GetCurrent()->GetTop().GetState(ORVORENDERSTATE_PRIORITY)});
        OrvoNode::Render();
    }
    int begins = 0;

protected:
    bool isVisible() const override { return m_bVisible; }

private:
    std::vector<Seen>* m_pLog;
    bool m_bVisible;
};

TEST_F(Stacks, StatesAreInheritedUntilSetAndInheritedAgainWhenDropped) {
    OrvoRenderable parent(OrvoString("parent")), child(OrvoString("child"));
    parent << &child;
    parent.SetRenderLayer(5);
    EXPECT_EQ(child.GetRenderLayer(), 5u);
    EXPECT_TRUE(child.IsRenderStateInherited(ORVORENDERSTATE_LAYER));
    EXPECT_TRUE(child.IsRenderStateUpdated(ORVORENDERSTATE_LAYER));
    child.SetRenderLayer(7);
    EXPECT_EQ(child.GetRenderLayer(), 7u);
    parent.SetRenderLayer(6);  // stops at the child's own value
    EXPECT_EQ(child.GetRenderLayer(), 7u);
    // Dropping the child's own 7 fetches the parent's present 6 at once, not the 5 inherited
    // earlier.
    child.SetRenderStateInherited(ORVORENDERSTATE_LAYER);
    EXPECT_EQ(child.GetRenderLayer(), 6u);

    // A new child takes the parent's values when it is added.
    OrvoRenderable late(OrvoString("late"));
    parent << &late;
    EXPECT_EQ(late.GetRenderLayer(), 6u);
    // Only renderables become children of renderables.
    OrvoHierarchy plain(OrvoString("plain"));
    parent << &plain;
    EXPECT_EQ(plain.GetParent(), nullptr);
    parent >>= 0;
}

TEST_F(Stacks, APriorityOffsetAddsToThePriorityAboveAndIsStoredAbsoluteOnceDrawn) {
    std::vector<Probe::Seen> log;
    OrvoRenderable root(OrvoString("root"));
    Probe* top = new Probe("top", &log, true);
    Probe* below = new Probe("below", &log, true);
    root << top;
    *top << below;
    top->SetRenderPriority(100);
    // The getter resolves the offset before any drawing, 100 - 3 = 97. The render pass then leaves
    // 97 in the node's own state.
    below->SetRenderPriorityOffset(-3);
    EXPECT_EQ(below->GetRenderPriority(), 97u);
    root.Render();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].priority, 97u);
    EXPECT_EQ(below->GetRenderState().GetState(ORVORENDERSTATE_PRIORITY), 97u);
    // Index 0 is the base entry, so the pass has popped whatever it pushed.
    EXPECT_EQ(m_pStates->GetTopIndex(), 0);
    EXPECT_EQ(m_pMatrices->GetTopIndex(), 0);
}

// Nodes that draw nothing must still put their transform and colour on the stacks for an
// independent node below. Moves of 1 in x and 2 in y give (1, 2, 0), and the tints multiply to
// (0.5, 0.5, 1, 1). The dependent probe is not drawn, as its parent draws nothing.
TEST_F(Stacks, AnIndependentDrawableBelowNodesThatDrawNothingGetsTheirTransformsAndColours) {
    std::vector<Probe::Seen> log;
    OrvoRenderable root(OrvoString("root"));
    Probe* hidden = new Probe("hidden", &log, false);
    Probe* carrier = new Probe("carrier", &log, false);
    Probe* independent = new Probe("independent", &log, true);
    Probe* dependent = new Probe("dependent", &log, true);
    independent->Dependent(false);
    hidden->WTranslate(1, 0, 0);
    hidden->SetColor(OrvoColor(0.5f, 1, 1, 1));
    carrier->WTranslate(0, 2, 0);
    carrier->SetColor(OrvoColor(1, 0.5f, 1, 1));
    root << hidden;
    *hidden << carrier;
    *carrier << independent << dependent;
    root.Render();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].name, "independent");
    EXPECT_EQ(log[0].position, OrvoVec3(1, 2, 0));
    EXPECT_EQ(log[0].color, OrvoColor(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(carrier->begins, 1);  // begun lazily, once
    EXPECT_EQ(m_pMatrices->GetTopIndex(), 0);
    EXPECT_EQ(m_pColors->GetTopIndex(), 0);

    // Nothing independent below: the carrier is not even begun.
    independent->Dependent(true);
    log.clear();
    root.Render();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(carrier->begins, 1);

    // A cleared render flag skips the subtree without beginning it.
    independent->Dependent(false);
    // With independent drawable again, an empty log can only come from this flag.
    hidden->EnableRender(false);
    root.Render();
    EXPECT_TRUE(log.empty());
    // The first two passes began hidden once each, the second even though nothing was drawn; the
    // third adds none.
    EXPECT_EQ(hidden->begins, 2);
}

TEST_F(Stacks, AssignmentTakesTheValuesButKeepsItsOwnPlace) {
    OrvoRenderable source(OrvoString("source")), parent(OrvoString("parent")), target(OrvoString("target")),
        child(OrvoString("child"));
    source.SetColor(OrvoColor(0, 1, 0, 1));
    source.SetRenderLayer(9);
    parent << &target;
    target << &child;
    // The tree links of target stay as they are, while the new layer 9 also passes down to child,
    // which has set none of its own.
    target = source;
    EXPECT_EQ(target.GetParent(), &parent);
    EXPECT_EQ(target.GetChildNum(), 1u);
    EXPECT_EQ(target.GetColor(), OrvoColor(0, 1, 0, 1));
    EXPECT_EQ(child.GetRenderLayer(), 9u);
    // Both children are locals, unlike the heap nodes of other tests, so the tree is taken apart
    // before they go out of scope.
    target >>= 0;
    parent >>= 0;
}

}  // namespace
