/*
 * Drives the application's main loop on a test clock and a scripted message queue, either one
 * GameRoutine or one pump at a time, or with Run until a quit message is pushed. Handlers, frame
 * routines, a renderer and tasks made by the tests write what they saw into logs and counters,
 * which are then compared with the expected order and number. Init has to come first in a test: it
 * connects the log, starts the application and empties the event queue. Many of these objects live
 * on the test's stack, so several tests unregister them before they return.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/FrameController.h"
#include "kernel/framework.h"
#include "kernel/mailbox.h"
#include "kernel/scheduler.h"
#include "kernel/state.h"

using kerneltest::FatalCaught;

namespace {

// Records what reaches the default process, and what the handlers saw, as "kind:code" texts.
class TestApp : public ORVO_CApp {
public:
    // Frame events are left out of the log, so that it holds just the events a test posts. The
    // text carries the event's type and not its code, which is why a user event shows up here as
    // "default 26" whatever its code was.
    unsigned OnDefaultProcess(ORVO_UEvent* event) override {
        if (event->type != E_BE_FRAME) log->push_back("default " + std::to_string(event->type));
        return 1;
    }
    // Counts before calling the base routine, so a frame that ends in an exception is counted too.
    void GameRoutine() override {
        ++logicFrames;
        ORVO_CApp::GameRoutine();
    }
    // Borrowed from the fixture. It has to be set before an event other than a frame event reaches
    // the default process, since OnDefaultProcess does not check it for null.
    std::vector<std::string>* log = nullptr;
    int logicFrames = 0;
};

// A handler whose answers a test can script. It logs each user event first and then answers
// through onUser if that is set, or else with the fixed result.
class Recorder : public ORVO_COnBasicEvent {
public:
    Recorder(uint32_t id, const char* name, std::vector<std::string>* log)
        : ORVO_COnBasicEvent(id, name), m_log(log) {}
    // The entry is written before the callback runs, so events that the callback posts are logged
    // after the one that caused them.
    unsigned OnUser(ORVO_UEvent* event) override {
        m_log->push_back(std::string(GetName()) + " " + std::to_string(event->user.code));
        if (onUser) return onUser(event);
        return result;
    }
    unsigned OnMouseClick(ORVO_UEvent* event) override {
        if (onClick) return onClick(event);
        return ORVO_COnBasicEvent::OnMouseClick(event);
    }
    // Counts the calls, so that a test can tell whether clearing the handlers also finished them.
    void Final() override { ++finals; }

    // With this default the event counts as unprocessed: it goes on to the next handler and in the
    // end to the default process.
    unsigned result = E_EPR_NO_PROCESS;
    std::function<unsigned(ORVO_UEvent*)> onUser;
    std::function<unsigned(ORVO_UEvent*)> onClick;
    int finals = 0;

private:
    std::vector<std::string>* m_log;
};

// Turns a lambda into a frame routine, so a test can act from inside a running frame, for example
// to stall the clock or push the quit message.
class Routine : public ORVO_CFrameRoutine {
public:
    explicit Routine(std::function<void()> body)
        : ORVO_CFrameRoutine(9, "Routine"), m_body(std::move(body)) {}
    void FrameRoutine() override { m_body(); }

private:
    std::function<void()> m_body;
};

class CountingRenderer : public ORVO_CGUIRenderer {
public:
    int32_t Execute(void*, void*) override {
        ++renders;
        return 0;
    }
    int renders = 0;
};

class MainLoop : public kerneltest::KernelTest {
protected:
    // The log is connected before the start, since OnDefaultProcess writes through it. The queue
    // is emptied last, so that events left from the start-up cannot mix with those a test posts
    // and counts.
    void Init(bool peekMode = false) {
        m_app.log = &m_log;
        m_app.Init(peekMode, true, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        MarkStarted();
        ORVO_RemoveAllEvent();
    }
    // Terminates just an application that is the current one in a system still running. A test
    // that never called Init, or whose system has already ended, is left alone.
    void TearDown() override {
        if (ORVO_CApp::GetCurrent() == &m_app && !KernelIsSystemTerminated()) m_app.Term();
    }
    unsigned Ms() { return static_cast<unsigned>(m_clock.NowMicroseconds() / 1000); }
    static void PostUser(int32_t code) { ORVO_PostUserEventS(E_BE_USER, code, nullptr, nullptr); }
    // The unit's user part is reset as a whole before type and code are set, so no field keeps a
    // value from an earlier use. The flag true puts the event ahead of those queued normally: code
    // 3, posted after 1 and 2, is handled before them.
    static void PostImmediateUser(int32_t code) {
        ORVO_CEvent* unit = ApplyEventUnit();
        unit->evt.user = ORVO_CUserEvent{};
        unit->evt.user.type = E_BE_USER;
        unit->evt.user.code = code;
        PostEventMessage(unit, true);
    }

    std::vector<std::string> m_log;
    TestApp m_app;
};

// Over 2000 ms the logic runs at 60 frames a second and rendering at 30, which gives about 120 and
// 60 calls. The margin of 2 allows for the frames at either end.
TEST_F(MainLoop, LogicAndRenderFramesKeepTheirOwnRates) {
    Init();
    ORVO_SetRenderFrmPerSec(30.0f);
    CountingRenderer renderer;
    ORVO_SetupGUIRenderer(&renderer);
    const unsigned start = Ms();
    bool quitPosted = false;
    Routine quitter([&] {
        // The flag keeps the quit message to a single push, even if another frame runs before the
        // loop ends.
        if (!quitPosted && Ms() - start >= 2000) {
            m_messages.PushQuit();
            quitPosted = true;
        }
    });
    quitter.Register();
    m_app.Run();

    EXPECT_NEAR(m_app.logicFrames, 120, 2);
    EXPECT_NEAR(renderer.renders, 60, 2);
    EXPECT_TRUE(m_reports.Contains("ORVO: Default OnEntry.\n"));
    EXPECT_TRUE(m_reports.Contains("ORVO: Default OnQuit.\n"));
    EXPECT_FALSE(quitter.IsRegistered());  // Run unregistered it on the way out
    EXPECT_FALSE(m_reports.Contains("system over time"));
}

TEST_F(MainLoop, AStalledFrameIsCaughtUpOrReportedAndDropped) {
    Init();
    std::vector<unsigned> frameTimes;
    int stalls = 0;
    Routine stalling([&] {
        frameTimes.push_back(Ms());
        // The tenth entry has index 9, so the stall falls between frameTimes[9] and
        // frameTimes[10].
        if (frameTimes.size() == 10) AdvanceMs(500);
        if (frameTimes.size() == 80) {
            AdvanceMs(1500);
            ++stalls;
        }
        if (frameTimes.size() == 120) m_messages.PushQuit();
    });
    stalling.Register();
    m_app.Run();

    // After the 500 ms stall the following frames ran back to back, without waiting.
    int backToBack = 0;
    // A stall of 500 ms is worth about 30 frames of 16.67 ms. Counting starts at the step from
    // index 11 to 12, past the stall itself, which leaves about 29 short steps. The bound of 60
    // ends the count well before the second stall at index 79.
    for (size_t i = 11; i < 60 && frameTimes[i + 1] - frameTimes[i] < 2; ++i) ++backToBack;
    EXPECT_NEAR(backToBack, 29, 2);
    // The 1500 ms stall was reported once and not caught up: the next frame waited a period.
    EXPECT_TRUE(m_reports.Contains("ORVO: system over time[14"));
    // The second stall follows index 79, and its late frame is index 80. The step from 81 to 82
    // must be a whole period again, where catching up would have made it almost zero.
    EXPECT_GE(frameTimes[82] - frameTimes[81], 15u);
    EXPECT_EQ(stalls, 1);
}

TEST_F(MainLoop, EventsPassFilterThenHandlersInOrderThenTheDefault) {
    Init();
    Recorder first(1, "first", &m_log), second(2, "second", &m_log);
    first.Register();
    second.Register();
    // Code 2 stops at this handler: "second 2" is absent from the expected log, and so is a
    // default entry.
    first.onUser = [](ORVO_UEvent* event) {
        return event->user.code == 2 ? E_EPR_PROC_BREAK : E_EPR_NO_PROCESS;
    };
    // As the second handler claims what it sees, none of the first four events reaches the default
    // process.
    second.result = E_EPR_PROCESS;

    PostUser(1);
    PostUser(2);
    PostImmediateUser(3);
    ORVO_PostUserEventS(40, 4, nullptr, nullptr);  // any kind above the first user kind is a user event
    m_app.GameRoutine();
    EXPECT_EQ(m_log, (std::vector<std::string>{"first 3", "second 3", "first 1", "second 1", "first 2",
                                               "first 4", "second 4"}));

    // Processed by nobody: the default process sees it.
    m_log.clear();
    second.result = E_EPR_NO_PROCESS;
    PostUser(5);
    m_app.GameRoutine();
    EXPECT_EQ(m_log, (std::vector<std::string>{"first 5", "second 5", "default 26"}));

    // The base filter keeps every event from the handlers; each still reaches the default.
    m_log.clear();
    ORVO_CEventFilter keepAll(7, "KeepAll");
    m_app.SetEventFilter(&keepAll);
    PostUser(6);
    m_app.GameRoutine();
    EXPECT_EQ(m_log, (std::vector<std::string>{"default 26"}));
    m_app.SetEventFilter(nullptr);
    // Both handlers are locals, so they are taken out before the test returns. The sum of 2 shows
    // that Final ran for them.
    m_app.ClearAllOnBasicEvent(true);
    EXPECT_EQ(first.finals + second.finals, 2);
}

TEST_F(MainLoop, EventsPostedByAHandlerAreDispatchedOnceInTheSameFrame) {
    Init();
    Recorder poster(1, "poster", &m_log);
    poster.onUser = [](ORVO_UEvent* event) {
        // Just code 1 posts a follow-up. Without this condition code 2 would post itself again and
        // the frame would not come to an end.
        if (event->user.code == 1) PostImmediateUser(2);
        return E_EPR_PROCESS;
    };
    poster.Register();
    PostUser(1);
    m_app.GameRoutine();
    EXPECT_EQ(m_log, (std::vector<std::string>{"poster 1", "poster 2"}));
    // Both event units must be back in the pool, the one posted from inside the handler included.
    EXPECT_EQ(ORVO_GetUsedEventUnitCnt(), 0u);
    poster.RequestUnregister(true);
}

// In peek mode an event stays in the queue while it is handled, so a handler can keep it there.
// Event 1 is kept on its first offer, yet event 2 still gets its turn and event 1 is not offered
// twice in that frame. The next frame offers it again and, with no new veto, removes it.
TEST_F(MainLoop, PeekModeLeavesAForbiddenEventQueuedForTheNextFrame) {
    Init(true);
    Recorder keeper(1, "keeper", &m_log);
    int offers = 0;
    unsigned seenHandle = ORVO_INVALID_INDEX_VALUE;
    keeper.onUser = [&](ORVO_UEvent* event) {
        // The count rises just for code 1, because && skips the increment for the others. The
        // first offer makes it 1 and forbids removal; the second makes it 2 and lets the event go.
        if (event->user.code == 1 && ++offers == 1) {
            seenHandle = m_app.GetCurrentEventHandle();
            m_app.ForbidRemoveCurrentEvent();
        }
        return E_EPR_PROCESS;
    };
    keeper.Register();
    PostUser(1);
    PostUser(2);
    m_app.GameRoutine();
    EXPECT_EQ(m_log, (std::vector<std::string>{"keeper 1", "keeper 2"}));
    EXPECT_NE(seenHandle, ORVO_INVALID_INDEX_VALUE);
    EXPECT_EQ(ORVO_GetQueuedEventCnt(false), 1u);
    EXPECT_EQ(m_app.ReducePeekIgnoreNormCnt(), -2);  // outside EventProc
    m_app.GameRoutine();
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(ORVO_GetQueuedEventCnt(false), 0u);
    keeper.RequestUnregister(true);
}

// The counterpart of the peek mode test: here the event is gone from the queue after its single
// offer, so the handler's veto has no effect.
TEST_F(MainLoop, DirectModeRemovesTheEventEvenWhenAHandlerForbidsIt) {
    Init(false);
    Recorder keeper(1, "keeper", &m_log);
    keeper.onUser = [&](ORVO_UEvent*) {
        m_app.ForbidRemoveCurrentEvent();
        return E_EPR_PROCESS;
    };
    keeper.Register();
    PostUser(1);
    m_app.GameRoutine();
    EXPECT_EQ(m_log, (std::vector<std::string>{"keeper 1"}));
    EXPECT_EQ(ORVO_GetQueuedEventCnt(false), 0u);
    keeper.RequestUnregister(true);
}

TEST_F(MainLoop, PumpHandlesMessagesFirstThenFrames) {
    Init();
    ORVO_SetEnabledRenderFrmCtl(false);
    for (int i = 0; i < 5; ++i) m_messages.Push(0x0100);
    // At 60 frames a second a period lasts 16.67 ms, so 17 ms is just enough to make a frame due.
    AdvanceMs(17);  // a logic frame is due, but the messages come first
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ORVO_PumpSystemMessage(), E_PSMR_BUSY);
    // With the queue empty the due logic frame runs. The next call finds neither a message nor a
    // due frame and answers E_PSMR_SYNC.
    EXPECT_EQ(ORVO_PumpSystemMessage(), E_PSMR_IDLE);
    EXPECT_EQ(ORVO_PumpSystemMessage(), E_PSMR_SYNC);

    // During a composition, with time priority off, a handled message is followed by the checks.
    ORVO_SetImeTimePriority(false);
    KernelSetImeCompositionCount(1);
    AdvanceMs(100);
    m_messages.Push(0x0102);
    // One call does both jobs here. The sixth message is dispatched, five having gone before, and
    // the frame made due by the 100 ms runs, so the answer is E_PSMR_IDLE and not E_PSMR_BUSY.
    EXPECT_EQ(ORVO_PumpSystemMessage(), E_PSMR_IDLE);
    EXPECT_EQ(m_messages.dispatched.size(), 6u);

    // Paused: no logic frame, but the code buffers and the sound service keep running.
    ORVO_SetMainLoopPause(true);
    const int runs = m_script.codeBufferRuns;
    AdvanceMs(100);
    EXPECT_EQ(ORVO_PumpSystemMessage(), E_PSMR_PAUSE);
    EXPECT_EQ(m_script.codeBufferRuns, runs + 1);

    m_messages.PushQuit();
    EXPECT_EQ(ORVO_PumpSystemMessage(), E_PSMR_QUIT);
}

TEST_F(MainLoop, AnExceptionIsReportedAtEveryLevelAndLeavesRun) {
    Init();
    Recorder clicker(3, "Clicker", &m_log);
    // The return type has to be spelled out: a lambda that does nothing but throw is deduced as
    // void, which does not fit a std::function returning unsigned.
    clicker.onClick = [](ORVO_UEvent*) -> unsigned { throw std::runtime_error("click failed"); };
    clicker.Register();
    ORVO_CEvent* click = ApplyEventUnit();
    click->evt.type = E_BE_M_CLICK;
    PostEventMessage(click, false);

    platform::ReportCapture capture;
    EXPECT_THROW(m_app.Run(), std::runtime_error);
    std::vector<std::string> boxes;
    for (const auto& box : capture.Boxes()) boxes.push_back(box.text);
    // The boxes come innermost first: each level reports the exception and passes it on, from the
    // bound callback out to Run. The exception keeps its type on the way, as EXPECT_THROW
    // requires.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "ORVO: ORVO_CFuncBind==>>Call Exception [13][OnMouseClick]\n",
                         "ORVO: ORVO_COnBasicEvent=>OnMouseClick Exception [3][Clicker]\n",
                         "ORVO: ORVO_COnBasicEvent=>OnBasicEvent Exception [3][Clicker]\n",
                         "ORVO: ORVO_CApp=>Run=>GameRoutine=>EventProc=>OnBasicEvent Exception\n",
                         "ORVO: ORVO_CApp=>Run=>GameRoutine=>EventProc Exception\n",
                         "ORVO: ORVO_CApp=>Run=>GameRoutine Exception\n",
                     }));
    EXPECT_EQ(ORVO_GetQueuedEventCnt(false), 1u);  // the event stays queued
    EXPECT_TRUE(clicker.IsRegistered());
    m_app.ClearAllOnBasicEvent(true);
}

TEST_F(MainLoop, EveryCallbackIsFollowedByTheBreakpointCheck) {
    Init();
    m_script.breakpoints = true;
    Recorder handler(5, "Handler", &m_log);
    handler.Register();
    Routine routine([&] { m_messages.PushQuit(); });
    routine.Register();
    class Update : public ORVO_CGUIUpdate {
    public:
        Update() : ORVO_CGUIUpdate(6, "Gui") {}
        int32_t Execute(void*, void*) override { return 0; }
    } update;
    ORVO_SetupGUIUpdate(&update);
    // One event is enough for several labels: it passes the filter and the handler, whose default
    // answer leaves it unprocessed, so the default process runs as well.
    PostUser(1);
    m_app.Run();
    for (const char* label :
         {"ORVO_CApp::OnEntry", "FrameController::BeginFrame", "ORVO_CApp::GameRoutine",
          "ORVO_CApp::EventProc", "ORVO_CApp::FrameRoutine", "ORVO_CApp::OnBasicEvent",
          "ORVO_CApp::OnDefaultProcess", "ORVO_CApp::OnQuit", "ORVO_COnBasicEvent::OnUser [5][Handler]",
          "ORVO_COnBasicEvent::OnBasicEvent [5][Handler]", "ORVO_CFrameRoutine::FrameRoutine [9][Routine]",
          "UpdateGUI::Execute [6][Gui]", "ORVO_CEventFilter::Filter [0][SysDefEvtFilter]"})
        EXPECT_TRUE(m_script.Saw(label)) << label;
    EXPECT_GT(m_script.breakpointResets, 0);
}

// One road through the loop: a state runner's first state posts events whose codes name their
// priority, a handler forwards them to a mailbox, a frame routine reads the mailbox in the same
// frame, a time task fires on the way, and the runner's last state ends the program.
TEST_F(MainLoop, ARoadThroughStatesHandlersAMailboxAndTasks) {
    Init();
    std::vector<std::string> road;
    const unsigned box = ORVO_ApplyEventMailbox(2);

    class Poster : public ORVO_CState {
    public:
        explicit Poster(std::vector<std::string>* road) : m_road(road) {}
        void InitCB() override {
            m_road->push_back("init");
            // The tens digit becomes the mailbox priority in the forwarder: 5 gives 0, 21 and 22
            // give 2, and 12 gives 1. The mailbox is read from the highest priority down and in
            // posting order within one, hence 21, 22, 12, 5.
            for (int code : {5, 21, 12, 22}) ORVO_PostUserEventS(E_BE_USER, code, nullptr, nullptr);
        }

    private:
        std::vector<std::string>* m_road;
    } poster(&road);
    class Quitter : public ORVO_CState {
    public:
        Quitter(std::vector<std::string>* road, kerneltest::ScriptedMessages* messages)
            : m_road(road), m_messages(messages) {}
        void ExitCB() override {
            m_road->push_back("exit");
            m_messages->PushQuit();
        }

    private:
        std::vector<std::string>* m_road;
        kerneltest::ScriptedMessages* m_messages;
    } quitter(&road, &m_messages);
    ORVO_CStateRunner runner;
    runner.Setup(true);
    runner.Register(&poster);
    runner.Register(&quitter);
    ORVO_ScheduleTaskS(E_TASK_FRAME, &runner, 0, 0, 1, nullptr);

    Recorder forwarder(1, "forwarder", &m_log);
    forwarder.onUser = [box](ORVO_UEvent* event) {
        ORVO_PostEventToMailbox(box, static_cast<uint8_t>(event->user.code / 10), event);
        return E_EPR_PROCESS;
    };
    forwarder.Register();
    Routine reader([&] {
        // Peeking leaves the event in the mailbox, so its code is read first and the entry deleted
        // afterwards. Without the deletion the loop would see the same event for ever.
        while (ORVO_UEvent* event = ORVO_PeekMailboxEvent(box)) {
            road.push_back("mail " + std::to_string(event->user.code));
            ORVO_DelMailboxEvent(box);
        }
    });
    reader.Register();
    class Timer : public ORVO_CTask {
    public:
        unsigned Execute(unsigned, unsigned time, void*) override {
            firedAt = time;
            return 0;
        }
        unsigned firedAt = 0;
    } timer;
    // Taken before the task is scheduled, because the time handed to Execute is absolute. Nine
    // frames of 16.67 ms last about 150 ms, long enough for the task due after 100 ms to fire
    // before the quit.
    const unsigned start = CScheduler::GetInstance().GetClock().GetCurrentTime();
    ORVO_ScheduleTaskS(E_TASK_TIME, &timer, 100, 1, 1, nullptr);

    m_app.Run();
    EXPECT_EQ(road, (std::vector<std::string>{"init", "mail 21", "mail 22", "mail 12", "mail 5", "exit"}));
    EXPECT_EQ(timer.firedAt, start + 100);
    EXPECT_EQ(timer.GetRefCounter(), 0u);
    // Ten executions of the runner in nine frames: it was due at frame 0, which had passed by
    // the first step, so that step ran it twice. The quit came before it could drop the last
    // state, so it is still scheduled.
    EXPECT_EQ(m_app.logicFrames, 9);
    EXPECT_EQ(runner.GetRefCounter(), 1u);
    // The runner and its states are locals, so the task still scheduled is ended here, before they
    // go out of scope.
    ORVO_TerminateFrameTask();
    ORVO_FreeEventMailbox(box);
}

TEST_F(MainLoop, ASecondApplicationCannotInit) {
    Init();
    TestApp other;
    EXPECT_THROW(other.Init(false, false, E_CSA_ALL_INFO, false, 800, 600, nullptr), FatalCaught);
}

}  // namespace
