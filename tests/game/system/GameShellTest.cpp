// The game shell's start-up tables, the logo's crop, the fatal-error report, the setting files,
// the node pool, and the system routine's step counting as the application's frame routine
// runs it (on the kernel's basics and the GUI without a window).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "api/ZuriRURIMain.h"
#include "data/GameShellServices.h"
#include "game/system/GameAppTestSupport.h"
#include "kernel/FrameController.h"
#include "kernel/event.h"
#include "kernel/mailbox.h"
#include "kernel/system.h"
#include "kernel/window.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "sound/OrvoSound.h"
#include "support/DisplayEnv.h"
#include "support/TempFolder.h"
#include "system/GameIni.h"
#include "system/GameStart.h"
#include "system/GameSystem.h"
#include "system/GameWindowHook.h"
#include "system/GuiShell.h"
#include "system/LogoState.h"

namespace {

TEST(GameStartTables, ResolutionIndexGivesTheWindowSize) {
    const struct {
        int32_t index, width, height;
    } cases[] = {{0, 800, 600},   {1, 1024, 768}, {2, 1280, 960},
                 {3, 1600, 1200}, {-1, 800, 600}, {4, 800, 600}};
    for (const auto& c : cases) {
        int32_t width = 0, height = 0;
        GameWindowSize(c.index, width, height);
        EXPECT_EQ(width, c.width) << c.index;
        EXPECT_EQ(height, c.height) << c.index;
    }
}

TEST(GameStartTables, TheWholeCommandLineChoosesTheWindowMode) {
    const struct {
        const char* line;
        bool dialogWindowed;
        int32_t edition;
        bool console, fullScreen, fitMonitor, icon, topmost;
        uint32_t style;
    } cases[] = {
        {"-debug", false, 0, true, false, false, true, false, 0xCA0000},
        {"-window", false, 0, false, false, false, true, false, 0xCA0000},
        {"-fullscreen", true, 0, false, true, false, false, false, 0},
        // Anything else decides nothing: the dialog's choice stands.
        {"-Debug", true, 0, false, false, false, true, false, 0xCA0000},
        {"-debug ", true, 0, false, false, false, true, false, 0xCA0000},
        {"/debug", false, 0, false, true, true, false, false, 0},
        {"", false, 3, false, true, true, false, true, 0},
        {"/L: x", false, 4, false, true, true, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.line + "\"");
        const CGameWindowMode mode = GameWindowModeFor(c.line, c.dialogWindowed, c.edition);
        EXPECT_EQ(mode.console, c.console);
        EXPECT_EQ(mode.fullScreen, c.fullScreen);
        EXPECT_EQ(mode.fakeFullScreen, c.fullScreen);
        EXPECT_EQ(mode.fitMonitor, c.fitMonitor);
        EXPECT_EQ(mode.icon, c.icon);
        EXPECT_EQ(mode.topmost, c.topmost);
        EXPECT_EQ(mode.style, c.style);
    }
}

TEST(GameStartTables, TheFloatingPointCheckpointShowsTheGameMode) {
    GameFpuLoad();
    EXPECT_EQ(GameFpuControlWord(), 0x7F);
}

TEST(GameStartTables, TheSystemFontIsLookedForByLanguage) {
    orvotest::TempFolder fonts;
    setenv("ORVO_FONT_DIR", fonts.Path().c_str(), 1);
    std::string folder, file;
    EXPECT_FALSE(FindSystemFont(1041, folder, file));
    EXPECT_EQ(file, "msgothic.ttc");
    EXPECT_FALSE(FindSystemFont(1033, folder, file));
    EXPECT_EQ(file, "times.ttf");
    fonts.Write("DejaVuSerif.ttf", "font");
    EXPECT_TRUE(FindSystemFont(1033, folder, file));
    EXPECT_EQ(file, "DejaVuSerif.ttf");
    EXPECT_EQ(folder, fonts.Path() + "/");
    EXPECT_FALSE(FindSystemFont(2052, folder, file));
    EXPECT_EQ(file, "simsun.ttc");
    unsetenv("ORVO_FONT_DIR");
}

TEST(LogoCrop, KeepsTheMiddleOfThePictureForTheWindowAspect) {
    const struct {
        int32_t w, h;
        float x0, y0, x1, y1;
    } cases[] = {{1024, 768, 0, 0, 800, 600},
                 {800, 600, 0, 0, 800, 600},
                 {1280, 720, 0, 100, 800, 500},
                 {1280, 1024, 800.0f / 30, 0, 800 - 800.0f / 30, 600}};
    for (const auto& c : cases) {
        const CLogoCrop crop = LogoCropFor(c.w, c.h);
        EXPECT_NEAR(crop.x0, c.x0, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(crop.y0, c.y0, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(crop.x1, c.x1, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(crop.y1, c.y1, 0.01) << c.w << "x" << c.h;
    }
}

TEST(GameAssertReport, LeavesOutWhatIsMissingAndNeverFormats) {
    EXPECT_EQ(CGameAssert::FormatReport("a > b", "100%s%n", "x.cpp", "Run", 12),
              "ASSERT(a > b)\n\n100%s%n\n\nFile:x.cpp\n\nFunction:Run\n\nLine:12");
    EXPECT_EQ(CGameAssert::FormatReport(nullptr, nullptr, nullptr, nullptr, 0), "Line:0");
}

// A fatal error shows its report as the hint dialog's details (without a display, on the report
// path, where the dialog's hint stands before it), then ends the process with -1.
TEST(GameAssertReportDeathTest, TheReportIsTheHintDialogsDetailsAndTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const orvotest::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    EXPECT_EXIT(CGameAssert().BlueScreen("a > b", "the stage is gone", "x.cpp", "Run", 12),
                ::testing::ExitedWithCode(255),
                "\\[Hint\\] \\(error\\) HINT:(.|\n)*ASSERT\\(a > b\\)(.|\n)*Line:12");
}

TEST(GameIniFiles, ReadsBySectionAndKeyWithDefaultsAndCuts) {
    orvotest::TempFolder folder;
    const std::string path = folder.Write("logo.ini",
                                          "; splash\n[Other]\nlogo0=no.png\n [LOGOINFO] \n Logo0 = a.png \n"
                                          "logo1=" +
                                              std::string(60, 'x') + "\n");
    EXPECT_EQ(GameIni_ReadString(path, "LogoInfo", "logo0", "logo_00.png", 40), "a.png");
    EXPECT_EQ(GameIni_ReadString(path, "LogoInfo", "logo1", "", 40), std::string(39, 'x'));
    EXPECT_EQ(GameIni_ReadString(path, "LogoInfo", "logo2", "logo_02.png", 40), "logo_02.png");
    EXPECT_EQ(GameIni_ReadString(folder / "missing.ini", "LoginInfo", "Delayrate", "0.7", 40), "0.7");
    // The file is named as the system names files: '\\' between folders, any letter case.
    EXPECT_EQ(GameIni_ReadString(folder.Path() + "\\LOGO.ini", "LogoInfo", "logo0", "logo_00.png", 40),
              "a.png");
}

TEST(GameWindowHook, ConsumesTheCaptionButtonsAndTheSystemMenuKeys) {
    const struct {
        uint32_t message;
        uintptr_t wParam;
        int32_t result;
    } cases[] = {
        {0xA1, 2, 0},     {0xA0, 2, 0},   {0xA1, 3, 0},    {0xA1, 9, 0},     {0xA1, 8, 0},
        {0xA2, 8, 0},     {0xA1, 20, 0},  {0xA2, 20, 0},   {0xA2, 2, 1},     {0xA0, 3, 1},
        {0xA4, 2, 0},     {0xA4, 3, 0},   {0xA4, 8, 1},    {0x104, 0x12, 0}, {0x104, 0x79, 0},
        {0x104, 0x41, 1}, {0x106, 32, 0}, {0x106, 'a', 1}, {0x101, 0x41, 1}, {0x200, 0, 1},
    };
    for (const auto& c : cases) {
        ORVO_SWndProcArg arg{nullptr, c.message, c.wParam, 0, 1};
        EXPECT_EQ(GameWndProcHook(&arg), c.result) << std::hex << c.message << " " << c.wParam;
    }
    // A button-down on the caption starts the game's own drag at the cursor.
    SetWindowDragging(false);
    ORVO_SWndProcArg down{nullptr, 0xA1, 2, intptr_t(uint32_t(-5) & 0xFFFF) | intptr_t(40) << 16, 1};
    GameWndProcHook(&down);
    EXPECT_TRUE(IsWindowDragging());
    SetWindowDragging(false);
}

// ---- Node pool ----

struct PoolFatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class NodePool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pool.Init(nodes, 4)); }
    ListnPoolNode* Take() {
        ListnPoolNode* node = ListnPool::PopFront(pool.m_Free);
        ListnPool::PushBack(pool.m_Used, node);
        return node;
    }
    ListnPoolNode nodes[4];
    ListnPool pool;
    platform::ScopedFatalErrorHandler fatal{
        [](std::string_view message) { throw PoolFatal(std::string(message)); }};
};

TEST_F(NodePool, KeepsEveryNodeOnOneListAndAnswersMembershipAtOnce) {
    EXPECT_EQ(pool.m_Free.m_nCount, 4);
    EXPECT_FALSE(pool.Init(nodes, 4)) << "a second start";
    ListnPoolNode* a = Take();
    ListnPoolNode* b = Take();
    ListnPoolNode* c = Take();
    EXPECT_EQ(a->m_nIndex, 0);
    EXPECT_TRUE(ListnPool::Contains(pool.m_Used, b));
    EXPECT_FALSE(ListnPool::Contains(pool.m_Free, b));
    EXPECT_FALSE(pool.Term()) << "nodes still in use";
    // A middle node leaves with the cursor on it moving to the neighbour asked for.
    pool.m_Used.m_pCursor = b;
    EXPECT_EQ(ListnPool::Unlink(pool.m_Used, b, true), a);
    EXPECT_EQ(pool.m_Used.m_pCursor, a);
    EXPECT_EQ(pool.m_Used.m_nCount, 2);
    ListnPool::PushBack(pool.m_Used, b);
    b->m_pUser = this;
    pool.Remove(b);
    EXPECT_EQ(b->m_pUser, nullptr);
    EXPECT_TRUE(ListnPool::Contains(pool.m_Free, b));
    EXPECT_EQ(ListnPool::PopBack(pool.m_Used), c);
    EXPECT_EQ(ListnPool::PopBack(pool.m_Used), a);
    EXPECT_EQ(ListnPool::PopBack(pool.m_Used), nullptr);
    EXPECT_TRUE(pool.Term());
}

TEST_F(NodePool, MisuseIsFatalWithItsLine) {
    ListnPoolNode* a = Take();
    const struct {
        const char* line;
        std::function<void()> misuse;
    } cases[] = {
        {"Line:813", [&] { ListnPool::PushBack(pool.m_Used, a); }},
        {"Line:809", [&] { ListnPool::PushBack(pool.m_Used, nullptr); }},
        {"Line:1295", [&] { ListnPool::Unlink(pool.m_Free, a, false); }},
        {"Line:1638", [&] { ListnPool::Contains(pool.m_Used, nullptr); }},
        {"Line:602", [&] { pool.Remove(nullptr); }},
    };
    for (const auto& c : cases) {
        try {
            c.misuse();
            ADD_FAILURE() << c.line << " was not fatal";
        } catch (const PoolFatal& error) {
            EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos) << error.what();
        }
    }
}

// ---- The frame routine and the system routine's steps ----

class SystemSteps : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folder.WriteStandardModules();
        m_App = m_Folder.Make();
        ORVO_InitBase();
        InitEventSystem();
    }
    void TearDown() override {
        delete GameSystem();
        // The GUI keeps the last printer it was given past its end; a start without one makes
        // the next test's first frame (drawn before any start) report without the freed one.
        ZURIRURI::InitSystem(nullptr, nullptr, nullptr, false, 2, true);
        ZURIRURI::TermSystem();
        m_App.reset();
        ORVO_ReleaseKernelResources();
    }
    systemtest::AppFolder m_Folder;
    std::unique_ptr<CGameApp> m_App;
};

TEST_F(SystemSteps, FramesRunTheRequestedStepsThenTheAdvertisingOnce) {
    // Before the logo state made the system routine: the GUI alone.
    m_App->FrameRoutine();
    EXPECT_EQ(m_App->m_nFrameRoutineRuns, 0u);
    EXPECT_EQ(m_App->m_nAdvertUpdates, 0u);

    CGameSystem* system = new CGameSystem;
    m_App->m_RunFrameRoutines = true;
    m_App->FrameRoutine();
    EXPECT_EQ(m_App->m_nFrameRoutineRuns, 0u) << "no step was asked for";
    EXPECT_EQ(m_App->m_nAdvertUpdates, 1u);

    system->PostStep(0);
    system->PostStep(2);
    m_App->FrameRoutine();
    EXPECT_EQ(m_App->m_nFrameRoutineRuns, 3u);
    EXPECT_EQ(m_App->m_nAdvertUpdates, 2u);

    // A paused replay: the GUI still draws, nothing else runs.
    m_App->m_RunFrameRoutines = false;
    system->PostStep(0);
    m_App->FrameRoutine();
    EXPECT_EQ(m_App->m_nFrameRoutineRuns, 3u);
    EXPECT_EQ(m_App->m_nAdvertUpdates, 2u);
}

// The GUI reports to the printer it was started with also after its end, and the system that
// gave it may be gone by then (a frame drawn before the next start).
TEST_F(SystemSteps, TheGuisPrinterOutlivesTheSystemThatGaveIt) {
    delete new CGameSystem;
    // Without a started GUI the frame is an assertion, printed through that printer.
    ZURIRURI::Render();
    EXPECT_FALSE(ZURIRURI::IsInitialized());
}

TEST_F(SystemSteps, ThreeThousandStepsInOneFrameAreTheLimit) {
    // The network delay mutes the sound module.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ORVO_InitSoundModule(nullptr, false);
    CGameSystem* system = new CGameSystem;
    for (int i = 0; i < CGameSystem::kNetworkDelayLimit; ++i) system->PostStep(0);
    EXPECT_EQ(system->Step(), 3000u);
    system->PostStep(5);
    EXPECT_EQ(system->Step(), 5u);
    for (int i = 0; i <= CGameSystem::kNetworkDelayLimit; ++i) system->PostStep(0);
    EXPECT_EQ(system->Step(), 3000u);
    EXPECT_EQ(ORVO_GetMailboxEventCnt(system->GetStepMailbox()), 1u) << "the rest stays in the mailbox";
    ORVO_TerminateSoundModule();
}

TEST_F(SystemSteps, LogicRateChangesReachTheKernelAtTheNextStep) {
    CGameSystem* system = new CGameSystem;
    system->m_fLogicRateMax = system->m_fLogicRateTarget = system->m_fLogicRateApplied = 60;
    system->m_fLogicRateMin = 10;
    system->m_fLogicRateStep = 2;
    system->IncreaseFps();
    EXPECT_EQ(system->m_fLogicRateTarget, 60) << "at the maximum";
    system->DecreaseFps();
    system->DecreaseFps();
    EXPECT_EQ(system->m_fLogicRateTarget, 56);
    system->Step();
    EXPECT_EQ(system->m_fLogicRateApplied, 56);
    EXPECT_FLOAT_EQ(ORVO_GetExpectedFrmPerSec(), 56);
}

TEST_F(SystemSteps, RenderRateFollowsTheMeasuredLogicRate) {
    CGameSystem* system = new CGameSystem;
    CFpsState* state = FpsState();
    ASSERT_NE(state, nullptr);
    system->m_bRenderControl = true;
    state->m_fExpectedLogicRate = 60;
    state->m_fExpectedRenderRate = 60;
    const struct {
        float slowThreshold, logic, render, expected;
    } cases[] = {{0, 57, 40, 36}, {0, 57, 3, 1}, {0, 59, 40, 44}, {0, 59, 58, 60}, {28, 40, 30, 34}};
    for (const auto& c : cases) {
        state->m_fSlowThreshold = c.slowThreshold;
        state->m_fLogicRate = c.logic;
        state->m_fRenderRate = c.render;
        system->Step();
        EXPECT_EQ(system->m_fRenderRate, c.expected) << c.logic << " " << c.render;
    }
}

// A GUI shell whose load has `steps` steps, each taking `costUs` of the installed clock.
class CountingShell : public CGuiShell {
public:
    CountingShell(int steps, uint64_t costUs, platform::FakeClock& clock)
        : m_nSteps(steps), m_nCostUs(costUs), m_Clock(clock) {}
    void CreateObjects() override {}
    void LoadGlobalLayer() override {}
    int LoadStep() override {
        m_Clock.Advance(m_nCostUs);
        return ++m_nDone < m_nSteps ? m_nDone : -1;
    }
    ORVO_CState* GetState() override { return nullptr; }
    OrvoString GetZoneName() override { return OrvoString(); }
    void DestroyObjects() override {}
    uint32_t GetClubEmblem(int32_t) const override { return 0; }
    int m_nDone = 0;

private:
    int m_nSteps;
    uint64_t m_nCostUs;
    platform::FakeClock& m_Clock;
};

// The logo state's screen building runs as many load steps a frame as its budget holds, at
// least one, and leaves its step when the load reports its end; the gauge counts every step.
TEST(LogoStateLoad, AFrameRunsTheLoadStepsItsBudgetHolds) {
    const struct {
        uint64_t costUs;
        int firstFrameSteps;
    } cases[] = {{0, 89}, {8000, 3}, {CLogoState::kLoadBudgetUs, 1}, {3 * CLogoState::kLoadBudgetUs, 1}};
    for (const auto& c : cases) {
        platform::FakeClock clock(1000);
        platform::ScopedSystemClock useClock(clock);
        CountingShell shell(89, c.costUs, clock);
        SetGuiShell(&shell);
        CLogoState state;
        state.NextStep();
        state.NextStep();  // to the load's step
        state.m_nProgress = 12;
        state.ExecCB();
        EXPECT_EQ(shell.m_nDone, c.firstFrameSteps) << c.costUs;
        EXPECT_EQ(state.m_nProgress, 12 + c.firstFrameSteps) << c.costUs;
        int frames = 1;
        while (state.CheckStep() == ORVO_STATE_RS_EXEC && frames < 200) {
            state.ExecCB();
            ++frames;
        }
        EXPECT_EQ(shell.m_nDone, 89) << c.costUs;
        EXPECT_EQ(state.CheckStep(), ORVO_STATE_RS_SHUT) << c.costUs;
        EXPECT_EQ(state.m_nProgress, 12 + 89) << c.costUs;
        EXPECT_EQ(frames, (89 + c.firstFrameSteps - 1) / c.firstFrameSteps) << c.costUs;
        SetGuiShell(nullptr);
    }
}

// The club screen's emblems: the data objects ask the game shell for a club's emblem word (the
// second of a player's emblems), and the application's shell asks the installed GUI for it.
class ClubListShell : public CountingShell {
public:
    explicit ClubListShell(platform::FakeClock& clock) : CountingShell(1, 0, clock) {}
    uint32_t GetClubEmblem(int32_t club) const override { return club == 42 ? 0x00120034u : 0u; }
};

TEST(GameShellClubs, AClubsEmblemComesFromTheGuisClubList) {
    systemtest::AppFolder folder;
    folder.WriteStandardModules();
    EXPECT_EQ(GameShell().GetClubEmblem(42), 0u) << "no application yet";
    auto app = folder.Make();
    EXPECT_EQ(GameShell().GetClubEmblem(42), 0u) << "no GUI yet";
    platform::FakeClock clock(1000);
    ClubListShell shell(clock);
    SetGuiShell(&shell);
    EXPECT_EQ(GameShell().GetClubEmblem(42), 0x00120034u);
    EXPECT_EQ(GameShell().GetClubEmblem(43), 0u);
    SetGuiShell(nullptr);
}

}  // namespace
