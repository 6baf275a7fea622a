/*
 * Checks how events reach their subscribers by recording each call in a string log and comparing
 * the log with the expected order. A firing goes first to the global set, under the namespace and
 * event name joined by a slash, and then to the subscribers of the set itself. Test subscribers
 * append a name and return a chosen result, which feeds the handled flag of the arguments. The
 * remaining cases change subscriptions in mid-firing, throw from a callback, or fire through a
 * real window instead of a bare set.
 */
#include <stdexcept>

#include "OrvoGUIException.h"
#include "engine/gui/GuiTestSupport.h"

using namespace guitest;

namespace {

// Appends its name to a borrowed log at each call, so the log must outlive the firings; the result
// is what the subscriber reports as handled.
class Calls : public CSubscriberInterface {
public:
    Calls(std::vector<std::string>* log, const char* name, bool result = false)
        : m_pLog(log), m_strName(name), m_bResult(result) {}
    bool operator()(const CEventArgs&) override {
        m_pLog->push_back(m_strName);
        return m_bResult;
    }

private:
    std::vector<std::string>* m_pLog;
    std::string m_strName;
    bool m_bResult;
};

class EventSetTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Needed before any test subscribes: this set throws for names it does not hold.
        set.AddEvent(S("Ping"));
    }
    CEventSet set;
    std::vector<std::string> log;
    // Joined with the event name when firing: "Test" and "Ping" reach global subscribers of
    // "Test/Ping".
    const CString ns = S("Test");
};

}  // namespace

TEST(GuiEventArgs, FreshAndCopiedArguments) {
    CEventArgs args;
    EXPECT_EQ(args.GetType(), 0u);
    EXPECT_EQ(args.GetUserData(), nullptr);
    EXPECT_FALSE(args.m_bHandled);
    EXPECT_STREQ(args.ClassName(), "CEventArgs");
    int data = 0;
    args.SetUserData(&data);
    args.m_bHandled = true;
    CMouseEventArgs mouse(nullptr);
    // Copying into the base class keeps the type number, 2 for mouse arguments, although the copy
    // is a plain CEventArgs.
    CEventArgs copy(mouse);
    EXPECT_EQ(copy.GetType(), 2u);
    copy = args;
    EXPECT_EQ(copy.GetUserData(), &data);
    EXPECT_TRUE(copy.m_bHandled);
    EXPECT_STREQ(copy.ClassName(), "CEventArgs");
}

TEST_F(EventSetTest, GlobalSubscribersRunFirstThenOwnInGroupOrder) {
    CGlobalEventSet::GetSingleton().SubscribeEvent(S("Test/Ping"), new Calls(&log, "global"));
    set.SubscribeEvent(S("Ping"), new Calls(&log, "A"));
    // An explicit group decides the place, not the time of subscribing: D5 is second to subscribe
    // but last to run.
    set.SubscribeEvent(S("Ping"), 5, new Calls(&log, "D5"));
    set.SubscribeEvent(S("Ping"), new Calls(&log, "B"));  // group 2: after A (0), before D (5)
    set.SubscribeEvent(S("Ping"), new Calls(&log, "C"));  // group 3
    CEventArgs args;
    set.FireEvent(S("Ping"), args, ns);
    EXPECT_EQ(log, (std::vector<std::string>{"global", "A", "B", "C", "D5"}));
    EXPECT_FALSE(args.m_bHandled);
}

TEST_F(EventSetTest, HandledCollectsResultsAndNeverStopsTheOthers) {
    set.SubscribeEvent(S("Ping"), new Calls(&log, "yes", true));
    // Runs after the subscriber that returned true; its false result must not clear the flag.
    set.SubscribeEvent(S("Ping"), new Calls(&log, "no"));
    CEventArgs args;
    set.FireEvent(S("Ping"), args, ns);
    EXPECT_TRUE(args.m_bHandled);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventSetTest, UnknownNamesAndDuplicates) {
    CGlobalEventSet::GetSingleton().SubscribeEvent(S("Test/Nope"), new Calls(&log, "global"));
    CEventArgs args;
    EXPECT_THROW(set.FireEvent(S("Nope"), args, ns), CUnknownObjectException);
    EXPECT_EQ(log, (std::vector<std::string>{"global"}));  // the global subscribers ran first
    // Event names are case-sensitive: "ping" does not find "Ping".
    EXPECT_THROW(set.SubscribeEvent(S("ping"), new Calls(&log, "x")), CUnknownObjectException);
    EXPECT_THROW(set.AddEvent(S("Ping")), CAlreadyExistsException);
}

TEST_F(EventSetTest, UnsubscribingDuringAFiringIsSafe) {
    // The first subscriber disconnects the second and subscribes a third: the second is not
    // called any more, the third only from the next firing on.
    struct Meddler : CSubscriberInterface {
        // Filled in only after both subscriptions exist, since the victim subscribes after the
        // meddler.
        CConnection victim;
        CEventSet* set;
        std::vector<std::string>* log;
        bool operator()(const CEventArgs&) override {
            log->push_back("meddler");
            if (victim) victim->Disconnect();
            set->SubscribeEvent(S("Ping"), 10, new Calls(log, "late"));
            return false;
        }
    };
    auto* meddler = new Meddler;
    meddler->set = &set;
    meddler->log = &log;
    set.SubscribeEvent(S("Ping"), 0, meddler);
    meddler->victim = set.SubscribeEvent(S("Ping"), 1, new Calls(&log, "victim"));
    CEventArgs args;
    set.FireEvent(S("Ping"), args, ns);
    EXPECT_EQ(log, (std::vector<std::string>{"meddler"}));
    EXPECT_FALSE(meddler->victim->Connected());
    // Emptied so that the next firing skips the disconnect, the victim being gone already.
    meddler->victim = CConnection();
    log.clear();
    set.FireEvent(S("Ping"), args, ns);
    // The second firing subscribes another "late", yet only the one from the first firing is
    // logged.
    EXPECT_EQ(log, (std::vector<std::string>{"meddler", "late"}));
    // The subscriber alone is not enough to unsubscribe: the meddler sits in group 0, so group 7
    // finds nothing.
    EXPECT_FALSE(set.FindEvent(S("Ping"))->Unsubscribe(meddler, 7));
}

TEST_F(EventSetTest, ForeignExceptionsBecomeTheUnknownCallbackException) {
    CWindow* button = Make("OkButton", sheet, 0, 0, 10, 10);
    struct Thrower : CSubscriberInterface {
        bool operator()(const CEventArgs&) override { throw std::runtime_error("boom"); }
    };
    button->SubscribeEvent(S("MouseClick"), new Thrower);
    CMouseEventArgs args(button);
    try {
        button->OnMouseClick(args);
        FAIL() << "no exception";
    } catch (const CUnknownCallbackException& e) {
        EXPECT_STREQ(e.what(),
                     "CEventSet::FireEvent - unknown exception 'OkButton' [DefaultWindow] <MouseClick>");
    }
    // Unlike the std::runtime_error above, an exception of the GUI's own leaves the firing with
    // its type unchanged.
    struct GuiThrower : CSubscriberInterface {
        bool operator()(const CEventArgs&) override { throw CInvalidRequestException(S("kept")); }
    };
    set.SubscribeEvent(S("Ping"), new GuiThrower);
    CEventArgs plain;
    EXPECT_THROW(set.FireEvent(S("Ping"), plain, ns), CInvalidRequestException);
}

TEST_F(EventSetTest, GlobalSetCreatesEventsOnSubscriptionAndUsesGroupZero) {
    CGlobalEventSet& global = CGlobalEventSet::GetSingleton();
    EXPECT_FALSE(global.IsEventPresent(S("Window/MouseClick")));
    // No AddEvent is needed here, whereas an ordinary set would throw for the unknown name.
    global.SubscribeEvent(S("Window/MouseClick"), new Calls(&log, "g"));
    EXPECT_TRUE(global.IsEventPresent(S("Window/MouseClick")));
    CWindow* window = Make("w", sheet, 0, 0, 10, 10);
    EventLog own;
    own.Watch(window, "MouseClick");
    CMouseEventArgs args(window);
    window->OnMouseClick(args);
    // One click reaches both sides: the global subscriber and the window's own.
    EXPECT_EQ(log, (std::vector<std::string>{"g"}));
    EXPECT_EQ(own.entries, (std::vector<std::string>{"w:MouseClick"}));
}
