/*
 * Drives the application object's handlers, frame routines and event filters, mostly through whole
 * frames. Tests post numbered user events or register objects, call GameRoutine, and compare
 * vectors filled inside the callbacks with the expected order. Unregistration is either immediate
 * or deferred, and a deferred object stays listed but inactive until a later frame sweeps it out
 * and calls its Final. The registered objects mostly live on the test's stack, so a test has to
 * unregister them before it returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/framework.h"
#include "kernel/handler.h"

namespace {

class Counter : public ORVO_COnBasicEvent {
public:
    Counter(uint32_t id = 1, const char* name = "Counter") : ORVO_COnBasicEvent(id, name) {}
    void Initial() override { ++initials; }
    void Final() override { ++finals; }
    // Records the code before running the hook, so the event during which a handler asks to be
    // unregistered still shows up in its list.
    unsigned OnUser(ORVO_UEvent* event) override {
        seen.push_back(event->user.code);
        if (onUser) onUser();
        return E_EPR_NO_PROCESS;
    }
    std::vector<int> seen;
    int initials = 0;
    int finals = 0;
    // Empty unless a test sets it, hence the check in OnUser: calling an empty std::function
    // throws.
    std::function<void()> onUser;
};

class Handlers : public kerneltest::KernelTest {
protected:
    // The queue is emptied last, so that events posted while the application starts don't mix with
    // a test's own.
    void SetUp() override {
        m_app.Init(false, true, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        MarkStarted();
        ORVO_RemoveAllEvent();
    }
    // Runs after the test body, when handlers on its stack are already destroyed; Term must not
    // find them still registered.
    void TearDown() override { m_app.Term(); }
    static void PostUser(int code) { ORVO_PostUserEventS(E_BE_USER, code, nullptr, nullptr); }

    ORVO_CApp m_app;
};

TEST_F(Handlers, RegistrationCallsInitialOnceAndRefusesASecondTime) {
    Counter handler;
    EXPECT_TRUE(handler.Register());
    EXPECT_FALSE(handler.Register());
    EXPECT_EQ(handler.initials, 1);
    EXPECT_TRUE(handler.IsActive());
    EXPECT_TRUE(handler.RequestUnregister(true));
    // With true, the first request has already called Final and taken the handler off the list, so
    // a repeat is refused and finals stays at 1.
    EXPECT_FALSE(handler.RequestUnregister(true));
    EXPECT_EQ(handler.finals, 1);
    EXPECT_TRUE(m_app.GetHandlerList()->IsEmpty());
}

TEST_F(Handlers, DeferredUnregistrationInsideACallbackWaitsForTheSweep) {
    Counter quitter(1, "quitter"), other(2, "other"), late(3, "late");
    // Event 1 reaches quitter, which goes inactive and appends late, then other, then late. Event
    // 2 skips quitter and reaches the remaining two.
    quitter.onUser = [&] {
        quitter.RequestUnregister(false);
        if (!late.IsRegistered()) late.Register();  // appended: sees the rest of this walk
    };
    quitter.Register();
    other.Register();
    PostUser(1);
    PostUser(2);
    m_app.GameRoutine();
    EXPECT_EQ(quitter.seen, (std::vector<int>{1}));  // inactive after its request
    EXPECT_EQ(quitter.finals, 0);
    EXPECT_TRUE(quitter.IsRegistered());
    EXPECT_EQ(other.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(late.seen, (std::vector<int>{1, 2}));
    // No events are posted for this frame; it is run for its sweep, which removes quitter and
    // calls Final.
    m_app.GameRoutine();
    EXPECT_EQ(quitter.finals, 1);
    EXPECT_FALSE(quitter.IsRegistered());
    m_app.ClearAllOnBasicEvent(true);
    EXPECT_EQ(other.finals, 1);
    EXPECT_EQ(late.finals, 1);
}

TEST_F(Handlers, AHandlersOwnFilterKeepsEventsFromItAlone) {
    class OddFilter : public ORVO_CEventFilter {
    public:
        // True withholds the event. The type is tested first because the user code has meaning
        // only for user events. Codes 1 and 3 are held back, 2 and 4 get through.
        bool Filter(ORVO_UEvent* event) override {
            return event->type == E_BE_USER && event->user.code % 2 != 0;
        }
    } odd;
    Counter filtered(1, "filtered"), plain(2, "plain");
    // The filter is declared before the handlers and so is destroyed after them, which keeps this
    // pointer valid for as long as they exist.
    filtered.SetEventFilter(&odd);
    filtered.Register();
    plain.Register();
    for (int code = 1; code <= 4; ++code) PostUser(code);
    m_app.GameRoutine();
    EXPECT_EQ(filtered.seen, (std::vector<int>{2, 4}));
    EXPECT_EQ(plain.seen, (std::vector<int>{1, 2, 3, 4}));
    m_app.ClearAllOnBasicEvent(true);
}

TEST_F(Handlers, FrameRoutinesRunOncePerFrameInRegistrationOrder) {
    std::vector<int> calls;
    class Step : public ORVO_CFrameRoutine {
    public:
        Step(int id, std::vector<int>* calls) : ORVO_CFrameRoutine(id, "Step"), m_calls(calls) {}
        void FrameRoutine() override {
            m_calls->push_back(static_cast<int>(GetId()));
            // The call was pushed just above, so a size of 1 means the very first call of all.
            // Frame one gives 1, 2; frame two only 2, as the first routine is inactive; frame
            // three nothing, once the second is switched off.
            if (GetId() == 1 && m_calls->size() == 1) RequestUnregister(false);
        }
        void Final() override { ++finals; }
        int finals = 0;

    private:
        // A local class can't use the test's local variables, so the shared vector comes in by
        // pointer. Sharing it is what makes the order between routines visible.
        std::vector<int>* m_calls;
    };
    Step first(1, &calls), second(2, &calls);
    first.Register();
    second.Register();
    m_app.GameRoutine();
    m_app.GameRoutine();
    second.SetActive(false);
    m_app.GameRoutine();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(first.finals, 1);
    m_app.ClearAllFrameRoutine(true);
    EXPECT_EQ(second.finals, 1);
}

TEST_F(Handlers, DeletingAHandlerBeforeItsSweepIsFatal) {
    // The statement runs in a child process, so neither its registration nor its crash touches
    // this one.
    EXPECT_DEATH(
        {
            auto* handler = new Counter;
            handler->Register();
            handler->RequestUnregister(false);
            delete handler;
        },
        "");
    auto* handler = new Counter;
    handler->Register();
    handler->RequestUnregister(true);
    delete handler;  // unregistered at once: safe
}

// What the default filter does during a composition, event by event.
TEST_F(Handlers, TheDefaultFilterKeepsDeviceKeysFromTheGameWhileComposing) {
    CDefEventFilter filter(0, "SysDefEvtFilter");
    // The modifier defaults to 0, which stands for a key from the device; the window message bit
    // marks the other source.
    auto key = [](uint16_t kind, uint8_t scan, uint32_t mod = 0) {
        ORVO_UEvent event{};
        event.key.type = kind;
        event.key.scan_code = scan;
        event.key.orvo_mod = mod;
        return event;
    };
    auto ime = [](uint32_t msg) {
        ORVO_UEvent event{};
        event.ime.type = E_BE_IME;
        event.ime.msg = msg;
        return event;
    };
    const uint8_t kA = 0x1E, kShift = 0x2A;
    KernelSetImeCompositionCount(1);
    struct Step {
        ORVO_UEvent event;
        bool filtered;
    };
    // One filter runs through all steps and carries its state along, so their order matters: the
    // same release of kA is filtered the first time and passes the second, because the first one
    // clears the remembered key.
    const Step steps[] = {
        {key(E_BE_KB_DOWN, kA), false},
        {ime(E_IME_START_COMPOSITION), false},
        {key(E_BE_KB_DOWN, kA), true},                              // swallowed, remembered
        {key(E_BE_KB_DOWN, kShift), false},                         // Shift always passes
        {key(E_BE_KB_DOWN, 0x1F, ORVO_MOD_WINDOW_MESSAGE), false},  // from a window message
        {key(E_BE_KB_PRESS, 0x1F), true},
        {key(E_BE_K_CHAR, 0), true},
        {key(E_BE_K_CHAR, 0, ORVO_MOD_WINDOW_MESSAGE), false},
        {ime(E_IME_END_COMPOSITION), false},
        {key(E_BE_KB_PRESS, kA), true},  // the remembered key stays swallowed
        {key(E_BE_KB_UP, kA), true},     // up to its release
        {key(E_BE_KB_UP, kA), false},
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        // Filter takes a pointer to a mutable event, so it gets a copy of the constant step.
        ORVO_UEvent event = steps[i].event;
        EXPECT_EQ(filter.Filter(&event), steps[i].filtered) << "step " << i;
    }
    EXPECT_EQ(KernelGetImeCompositionCount(), 0);
    // No key is remembered any more: -1 can't be confused with a scan code, which is unsigned.
    EXPECT_EQ(filter.GetSwallowedKey(), -1);
}

}  // namespace
