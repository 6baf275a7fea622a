// Actions and their owner without an engine: the five-state life cycle with suspension and
// chaining, the slots that hand finished actions on, the name index and the factory. The
// actions here log what runs and count their deletions, so that a chain deleted twice or an
// action never deleted shows.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actor/Action.h"
#include "actor/ActionOwner.h"

namespace {

struct CProbeLog {
    std::vector<std::string> m_Lines;
    std::map<std::string, int> m_Deleted;
    std::map<std::string, int> m_Made;
    std::string Joined() const {
        std::string out;
        for (const std::string& line : m_Lines) out += line + " ";
        return out;
    }
};

CProbeLog* g_pLog = nullptr;
CActionFactory* g_pFactory = nullptr;

class CProbe;
// What a probe of a name does: whether it may enter, and its step.
struct CBehaviour {
    bool m_bEnter = true;
    std::function<void(CProbe&)> m_Step;
};
std::map<std::string, CBehaviour> g_Behaviours;

class CProbe : public CAction {
public:
    CProbe(CActionOwner* owner, const char* name) : CAction(owner), m_strName(name) {
        m_pFactory = g_pFactory;
        ++g_pLog->m_Made[m_strName];
    }
    ~CProbe() override { ++g_pLog->m_Deleted[m_strName]; }
    const char* GetName() const override { return m_strName.c_str(); }
    bool CanEnter() override { return g_Behaviours[m_strName].m_bEnter; }
    void EntryAction() override { g_pLog->m_Lines.push_back(m_strName + ".enter"); }
    void QuitAction() override { g_pLog->m_Lines.push_back(m_strName + ".quit"); }
    void Step(float) override {
        g_pLog->m_Lines.push_back(m_strName + ".step");
        if (g_Behaviours[m_strName].m_Step) g_Behaviours[m_strName].m_Step(*this);
    }

private:
    std::string m_strName;
};

const char* const kNames[] = {"A", "B", "C", "D", "Refuser", "Restarter", "Quitter"};
template <int N>
CAction* MakeProbe(CActionOwner* owner) {
    return new CProbe(owner, kNames[N]);
}

class CTestOwner : public CActionOwner {
public:
    int32_t GetType() const override { return ACTORTYPE_MAP_NPC; }
};

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_pLog = &m_Log;
        g_pFactory = &m_Factory;
        g_Behaviours.clear();
        g_Behaviours["Refuser"].m_bEnter = false;
        g_Behaviours["Restarter"].m_Step = [](CProbe& p) { p.ActionQuitNext("Restarter"); };
        g_Behaviours["Quitter"].m_Step = [](CProbe& p) { p.Quit(); };
        m_Factory.Register("A", MakeProbe<0>, 1);
        m_Factory.Register("B", MakeProbe<1>, 2);
        m_Factory.Register("C", MakeProbe<2>, 3);
        m_Factory.Register("D", MakeProbe<3>, 4);
        m_Factory.Register("Refuser", MakeProbe<4>, 5);
        m_Factory.Register("Restarter", MakeProbe<5>, 6);
        m_Factory.Register("Quitter", MakeProbe<6>, 7);
        m_Factory.Register("Unmade", nullptr, 8);
        m_pOwner = new CTestOwner();
        m_pOwner->SetFactory(&m_Factory);
    }
    void TearDown() override {
        delete m_pOwner;
        // Every action made was deleted exactly once.
        for (const auto& made : m_Log.m_Made)
            EXPECT_EQ(m_Log.m_Deleted[made.first], made.second) << made.first;
        EXPECT_EQ(m_Factory.GetLiveCount(), 0u);
        g_Behaviours.clear();
        g_pLog = nullptr;
        g_pFactory = nullptr;
    }
    std::string SlotNames() const {
        std::string out;
        for (int32_t i = 0; i < m_pOwner->GetActionCount(); ++i)
            out += std::string(m_pOwner->GetAction(i)->GetName()) + " ";
        return out;
    }

    CProbeLog m_Log;
    CActionFactory m_Factory{true};
    CTestOwner* m_pOwner = nullptr;
};

TEST_F(ActionTest, ASuspensionCountsDownTheFrameTimeAndActsOnTheRestoredStateAtOnce) {
    CAction* a = m_pOwner->AddAction("A");
    m_pOwner->UpdateActions(0.5f);
    ASSERT_EQ(a->GetState(), CAction::STATE_STEP);
    a->Suspend(2.0f);
    m_Log.m_Lines.clear();
    for (int frame = 1; frame <= 3; ++frame) {
        m_pOwner->UpdateActions(0.5f);
        EXPECT_EQ(a->GetState(), CAction::STATE_SUSPENDED) << frame;
    }
    EXPECT_TRUE(m_Log.m_Lines.empty());
    m_pOwner->UpdateActions(0.5f);
    EXPECT_EQ(a->GetState(), CAction::STATE_STEP);
    EXPECT_EQ(m_Log.Joined(), "A.step ");
    EXPECT_FLOAT_EQ(a->GetSuspendTimer(), 0.0f);
}

TEST_F(ActionTest, SuspendResumeAndQuitKeepTheirSavedStates) {
    CAction* a = m_pOwner->AddAction("A");
    m_pOwner->UpdateActions(0.1f);
    // A suspension of no time lasts until Resume.
    a->Suspend(0.0f);
    for (int i = 0; i < 50; ++i) m_pOwner->UpdateActions(1.0f);
    EXPECT_EQ(a->GetState(), CAction::STATE_SUSPENDED);
    a->Resume();
    EXPECT_EQ(a->GetState(), CAction::STATE_STEP);
    // Resume on an action that is not suspended changes nothing.
    a->Resume();
    EXPECT_EQ(a->GetState(), CAction::STATE_STEP);
    // A quit while suspended stays a quit; a suspension of a quitting action quits when it ends.
    a->Suspend(0.0f);
    a->Quit();
    EXPECT_EQ(a->GetState(), CAction::STATE_QUIT);
    EXPECT_EQ(a->GetSavedState(), CAction::STATE_SUSPENDED);
    a->Suspend(1.0f);
    EXPECT_EQ(a->GetSavedState(), CAction::STATE_QUIT);
    m_Log.m_Lines.clear();
    m_pOwner->UpdateActions(1.0f);
    EXPECT_EQ(m_Log.Joined(), "A.quit ");
    EXPECT_EQ(m_pOwner->GetActionCount(), 0);
}

TEST_F(ActionTest, AnActionThatMayNotEnterFinishesAtOnceAndItsNextTakesTheSlot) {
    CAction* refuser = m_pOwner->AddAction("Refuser");
    refuser->SetNextAction("B");
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(SlotNames(), "B ");
    EXPECT_EQ(m_Log.Joined(), "B.enter B.step ");
}

TEST_F(ActionTest, QuittingToNothingEmptiesTheSlotAndASecondNextReplacesTheFirst) {
    CAction* a = m_pOwner->AddAction("A");
    m_pOwner->AddAction("C");
    m_pOwner->UpdateActions(0.1f);
    a->ActionQuitNext("B");
    a->ActionQuitNext("D");
    EXPECT_EQ(m_Log.m_Deleted["B"], 1);
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(SlotNames(), "D C ");
    m_pOwner->GetAction(0)->ActionQuitNext("");
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(SlotNames(), "C ");
    // An unknown name, or one without a maker, queues nothing.
    EXPECT_EQ(m_pOwner->GetAction(0)->SetNextAction("Nobody"), nullptr);
    EXPECT_EQ(m_pOwner->GetAction(0)->SetNextAction("Unmade"), nullptr);
}

TEST_F(ActionTest, SlotsHandOnByTheRulesOfTheirNextActions) {
    m_pOwner->AddAction("A");
    m_pOwner->AddAction("B");
    m_pOwner->AddAction("C");
    m_pOwner->UpdateActions(0.1f);
    // A next action of a name another slot runs goes, and so does the slot.
    m_pOwner->GetAction(0)->ActionQuitNext("C");
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(SlotNames(), "B C ");
    EXPECT_EQ(m_pOwner->FindAction("C"), m_pOwner->GetAction(1));
    EXPECT_EQ(m_pOwner->FindAction("A"), nullptr);
    // A restart under its own name keeps the slot and runs in the same frame.
    CAction* c = m_pOwner->GetAction(1);
    c->ActionQuitNext("C");
    m_Log.m_Lines.clear();
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(SlotNames(), "B C ");
    EXPECT_NE(m_pOwner->GetAction(1), c);
    EXPECT_EQ(m_Log.Joined(), "B.step C.quit C.enter C.step ");
    // Two slots finishing in one frame: the third action ends up in slot 0.
    m_pOwner->AddAction("D");
    m_pOwner->GetAction(0)->Quit();
    m_pOwner->GetAction(1)->Quit();
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(SlotNames(), "D ");
    EXPECT_EQ(m_pOwner->FindAction("D"), m_pOwner->GetAction(0));
}

TEST_F(ActionTest, ResetActionsEmptiesEverySlotWithoutQuitting) {
    for (const char* name : {"A", "B", "C"}) m_pOwner->AddAction(name)->SetNextAction("D");
    m_pOwner->UpdateActions(0.1f);
    m_pOwner->ResetActions();
    m_Log.m_Lines.clear();
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(m_pOwner->GetActionCount(), 0);
    EXPECT_TRUE(m_Log.m_Lines.empty()) << m_Log.Joined();
}

TEST_F(ActionTest, TheReturnActionRidesAlongTheChainAndIsDeletedOnce) {
    CAction* a = m_pOwner->AddAction("A");
    CAction* r = a->SetReturnAction("D");
    ASSERT_NE(r, nullptr);
    m_pOwner->UpdateActions(0.1f);
    CAction* b = a->ActionQuitNext("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetReturnAction(), r);
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(SlotNames(), "B ");
    // B goes back to the return action; a reset while it is queued keeps it the return action.
    m_pOwner->GetAction(0)->QuitToReturnAction();
    EXPECT_EQ(m_pOwner->GetAction(0)->GetNextAction(), r);
    m_pOwner->GetAction(0)->SetNextAction("");
    EXPECT_EQ(m_Log.m_Deleted["D"], 0);
    m_pOwner->GetAction(0)->QuitToReturnAction();
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(SlotNames(), "D ");
    EXPECT_EQ(m_Log.m_Deleted["D"], 0);
    // A chain still hanging from a slot when the owner goes is deleted with it, each once.
    m_pOwner->GetAction(0)->SetReturnAction("C");
    m_pOwner->GetAction(0)->SetNextAction("A")->SetNextAction("B");
}

TEST_F(ActionTest, AChainThatKeepsFinishingAtOnceGoesOnInTheNextFrame) {
    m_pOwner->AddAction("A");
    m_pOwner->AddAction("Restarter");
    m_pOwner->UpdateActions(0.1f);
    m_Log.m_Lines.clear();
    // Each restart enters and steps at once and restarts again: the frame ends all the same.
    m_pOwner->UpdateActions(0.1f);
    int steps = 0;
    for (const std::string& line : m_Log.m_Lines) steps += line == "Restarter.step" ? 1 : 0;
    EXPECT_EQ(steps, CActionOwner::kMaxHandOversPerFrame);
    EXPECT_EQ(SlotNames(), "A Restarter ");
    m_Log.m_Lines.clear();
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(m_Log.m_Lines.front(), "A.step");
}

TEST_F(ActionTest, NameHashesWeighEachSignedByteByItsPlace) {
    EXPECT_EQ(CActionOwner::NameHash("Running"), 89958);
    EXPECT_EQ(CActionOwner::NameHash("Breathing"), 112819);
    EXPECT_EQ(CActionOwner::NameHash(""), 0);
    // "é" in UTF-8: 0xC3 0xA9 count as -61 and -87.
    EXPECT_EQ(CActionOwner::NameHash("\xC3\xA9"), 119 * -61 + 120 * -87);
}

TEST_F(ActionTest, TheFactoryMakesKnownNamesAndKeepsItsLiveRecordInStepWithTheActions) {
    CAction* a = m_Factory.Create("A", m_pOwner);
    ASSERT_NE(a, nullptr);
    int32_t id = -1;
    ASSERT_TRUE(m_Factory.FindLive(a, id));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(m_Factory.Create("Nobody", m_pOwner), nullptr);
    EXPECT_EQ(m_Factory.Create("Unmade", m_pOwner), nullptr);
    EXPECT_TRUE(m_Factory.IsKnown("Unmade"));
    m_Factory.Register("A", MakeProbe<1>, 9);
    delete m_Factory.Create("A", m_pOwner);
    EXPECT_EQ(m_Log.m_Made["A"], 2);
    EXPECT_EQ(m_Factory.GetLiveCount(), 1u);
    delete a;
    EXPECT_EQ(m_Factory.GetLiveCount(), 0u);
}

TEST_F(ActionTest, AddActionFindsARunningActionAndAddsNoSlotForAnUnknownName) {
    CAction* a = m_pOwner->AddAction("A");
    EXPECT_EQ(m_pOwner->AddAction("A"), a);
    EXPECT_EQ(m_pOwner->AddAction("Nobody"), nullptr);
    EXPECT_EQ(m_pOwner->GetActionCount(), 1);
    EXPECT_EQ(m_pOwner->GetAction(1), nullptr);
    EXPECT_EQ(m_pOwner->GetSlotCapacity() % CActionOwner::kSlotGrowth, 0);
    for (const char* name : {"B", "C", "D", "Quitter"}) m_pOwner->AddAction(name);
    EXPECT_EQ(m_pOwner->GetSlotCapacity(), CActionOwner::kSlotGrowth);
    m_pOwner->UpdateActions(0.1f);
    EXPECT_EQ(SlotNames(), "A B C D ");
}

}  // namespace
