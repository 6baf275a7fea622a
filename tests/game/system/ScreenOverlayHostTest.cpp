// The overlay over the parts it meets in the game: registered as a basic-event handler of the
// kernel's application it follows the mouse the kernel reads from its game window (headless
// SDL), the GUI's pixel factor scales window positions, and the notice cycle asks the network
// client for notices.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "api/ZuriRURIMain.h"
#include "engine/kernel/kernel/WindowFixture.h"
#include "game/net/KOGTestClient.h"
#include "gui/GuiScreens.h"
#include "kernel/framework.h"
#include "kernel/handler.h"
#include "state/GameContext.h"
#include "system/ClientScreens.h"
#include "system/GameClient.h"
#include "system/ScreenOverlay.h"

namespace {

// Sees what the handlers registered after the overlay receive.
class Recorder : public ORVO_COnBasicEvent {
public:
    Recorder() : ORVO_COnBasicEvent(9, "Recorder") {}
    unsigned OnMouseMove(ORVO_UEvent*) override {
        ++moves;
        return 1;
    }
    int moves = 0;
};

class OverlayOnTheKernel : public kerneltest::WindowTest {
protected:
    void SetUp() override {
        m_App.Init(false, true, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        MarkStarted();
        // No cursor file: every state has a zero record, so the rectangle's corner is the hot
        // spot moved 2 up and left.
        m_pOverlay = std::make_unique<CScreenOverlay>("no-such-mouse.xml");
        Step();
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    void TearDown() override {
        UnregisterScreenOverlay();
        if (m_Recorder.IsRegistered()) m_Recorder.RequestUnregister(true);
        m_pOverlay.reset();
        m_App.Term();
    }
    // Pending SDL events through the pump, then one frame of the application 16 ms later.
    void Step() {
        Pump();
        AdvanceMs(16);
        m_App.GameRoutine();
    }
    void ExpectCursorAt(int x, int y) {
        EXPECT_EQ(m_pOverlay->m_pCursor->GetLeft(), float(x - 2));
        EXPECT_EQ(m_pOverlay->m_pCursor->GetTop(), float(2 - y));
    }

    ORVO_CApp m_App;
    Recorder m_Recorder;
    std::unique_ptr<CScreenOverlay> m_pOverlay;
};

TEST_F(OverlayOnTheKernel, TheRegisteredOverlayFollowsTheKernelsMouseThroughADrag) {
    EXPECT_TRUE(RegisterScreenOverlay());
    EXPECT_FALSE(RegisterScreenOverlay()) << "registered once";
    ASSERT_TRUE(m_Recorder.Register());

    PushMotion(120, 80, 5, 5);
    Step();
    EXPECT_EQ(m_pOverlay->m_nState, 1);
    ExpectCursorAt(120, 80);
    EXPECT_EQ(m_Recorder.moves, 1) << "the move goes on to the handlers after the overlay";

    PushButton(SDL_BUTTON_LEFT, true, 120, 80);
    Step();
    EXPECT_EQ(m_pOverlay->m_nState, 2);
    PushMotion(140, 90, 20, 10);
    Step();
    EXPECT_EQ(m_pOverlay->m_nState, 3) << "the first move with the button down starts a drag";
    EXPECT_TRUE(m_pOverlay->m_bDragging);
    ExpectCursorAt(140, 90);
    PushButton(SDL_BUTTON_LEFT, false, 140, 90);
    Step();
    EXPECT_EQ(m_pOverlay->m_nState, 0);
    EXPECT_FALSE(m_pOverlay->m_bDragging);

    EXPECT_TRUE(UnregisterScreenOverlay());
    EXPECT_FALSE(UnregisterScreenOverlay());
    const int moves = m_Recorder.moves;
    PushMotion(300, 200, 160, 110);
    Step();
    EXPECT_EQ(m_pOverlay->m_nState, 0) << "an unregistered overlay hears nothing";
    EXPECT_EQ(m_Recorder.moves, moves + 1) << "while the others still do";
}

TEST_F(OverlayOnTheKernel, TheRestingCursorGoesWhereTheKernelReadsTheMouse) {
    ASSERT_TRUE(RegisterScreenOverlay());
    PushMotion(100, 100, 5, 5);
    Step();
    ASSERT_EQ(m_pOverlay->m_nState, 1);
    ASSERT_TRUE(ORVO_SetCursorPos(50, 60));
    for (int i = 0; i < 9; ++i) m_pOverlay->m_pCursor->Update(0.016f, false, true);
    EXPECT_EQ(m_pOverlay->m_nState, 1);
    m_pOverlay->m_pCursor->Update(0.016f, false, true);
    EXPECT_EQ(m_pOverlay->m_nState, 0);
    ExpectCursorAt(50, 60);
}

// Without a kernel window the resting cursor stays where it was last put.
TEST(OverlayWithoutKernel, TheRestingCursorStaysWhereItWas) {
    platform::ReportCapture reports;
    OrvoRenderManager manager(nullptr);
    OrvoHeadlessBackend backend;
    backend.Register();
    CScreenOverlay overlay("no-such-mouse.xml");
    EXPECT_FALSE(UnregisterScreenOverlay()) << "never registered";
    ORVO_UEvent move = {};
    move.mmove.x = 30;
    move.mmove.y = 40;
    overlay.OnMouseMove(&move);
    for (int i = 0; i < 10; ++i) overlay.m_pCursor->Update(0.016f, false, true);
    EXPECT_EQ(overlay.m_nState, 0);
    EXPECT_EQ(overlay.m_pCursor->GetLeft(), 28.0f);
    EXPECT_EQ(overlay.m_pCursor->GetTop(), -38.0f);
}

class SilentPrinter : public ZURIRURI::CPrinter {
public:
    // The GUI keeps the printer it was started with after it stops: one for the process.
    static SilentPrinter& Get() {
        static SilentPrinter printer;
        return printer;
    }
    int Execute(void*, void*) override { return 0; }
};

class OverlayOnTheGui : public ::testing::Test {
protected:
    // The case's game: the lobby and room data the overlay's notices read start empty.
    CGameContextScope m_Game;
    void SetUp() override {
        m_Backend.Register();
        // The GUI draws through the engine when one runs: its display starts at the size of
        // the primary render window, which stands for the host window here.
        m_Backend.GetRenderSystem()->CreateRenderWindow("main", 800, 600, true, nullptr, nullptr);
        m_pOverlay = std::make_unique<CScreenOverlay>("no-such-mouse.xml");
    }
    void TearDown() override {
        m_pOverlay.reset();
        ZURIRURI::TermSystem();
    }

    platform::ReportCapture m_Reports;
    OrvoRenderManager m_Manager{nullptr};
    OrvoHeadlessBackend m_Backend;
    std::unique_ptr<CScreenOverlay> m_pOverlay;
};

TEST_F(OverlayOnTheGui, WindowPositionsAreScaledByTheGuisPixelFactor) {
    m_pOverlay->SetCursorState(0, 100, 50);
    EXPECT_EQ(m_pOverlay->m_pCursor->GetLeft(), 98.0f) << "factor 1 while the GUI is not started";

    ZURIRURI::InitSystem(nullptr, nullptr, &SilentPrinter::Get(), true, 2, true);
    ZURIRURI::UpdateDisplayArea(1600, 1200);  // twice the host window's 800 x 600
    ORVOGUI::CVector2 factor;
    ASSERT_TRUE(ZURIRURI::GetCurrentPixelFactor(factor));
    ASSERT_EQ(factor, ORVOGUI::CVector2(2, 2));
    m_pOverlay->SetCursorState(1, 100, 51);
    EXPECT_EQ(m_pOverlay->m_pCursor->GetLeft(), 198.0f);
    EXPECT_EQ(m_pOverlay->m_pCursor->GetTop(), 2.0f - 102.0f);

    ZURIRURI::UpdateDisplayArea(1000, 750);  // 1.25: positions are cut toward zero
    m_pOverlay->SetCursorState(1, 3, 3);
    EXPECT_EQ(m_pOverlay->m_pCursor->GetLeft(), 3.0f - 2.0f);
}

TEST_F(OverlayOnTheGui, TheNoticeCycleAsksTheNetworkClient) {
    CNoticeTimerNode& timer = *m_pOverlay->m_pTimer;
    for (int i = 0; i < 1800; ++i) timer.Update(0.016f, false, true);
    EXPECT_EQ(timer.m_nNoticeIndex, 0) << "no client: nothing is sent, the cycle goes on";
    EXPECT_EQ(timer.m_nCycleCountdown, 1800);

    KOGFakePort port;
    KOGRecordingClient client(&port);
    client.SetUserID(0x0A0B0C0D);
    timer.m_nNoticeCount = 3;
    for (int i = 0; i < 1800; ++i) timer.Update(0.016f, false, true);
    timer.RequestNotice(2);
    ASSERT_EQ(port.sent.size(), 2u);
    const int expected[] = {1, 2};
    for (size_t i = 0; i < port.sent.size(); ++i) {
        EXPECT_EQ(port.sent[i].id, 0x304F);
        KOGFieldValues fields;
        ASSERT_TRUE(KOGDecodeRequest(port.sent[i], fields));
        EXPECT_EQ(KOGGet32(&port.sent[i].body[0]), 0x0A0B0C0Du);
        EXPECT_EQ(KOGGet16(&port.sent[i].body[4]), expected[i]);
    }
    EXPECT_EQ(timer.m_nCycleCountdown, 1800) << "a request restarts the cycle";
}

TEST_F(OverlayOnTheGui, TheNetworkClientsCallsReachTheOverlay) {
    KOGFakePort port;
    KOGRecordingClient client(&port);
    CScreenCall push{SCREEN_OVERLAY,
                     SCREENOP_PushNotice,
                     {ScreenValue(u"caf\u00e9 open"), ScreenValue(int32_t(3)), ScreenValue(int32_t(0))}};
    EXPECT_TRUE(m_pOverlay->OnScreenCall(push));
    EXPECT_STREQ(m_pOverlay->m_pText->GetText().c_str(), "caf\xc3\xa9 open") << "shown as UTF-8";
    EXPECT_EQ(m_pOverlay->m_pScroll->m_nPassesLeft, 3);
    EXPECT_TRUE(m_pOverlay->m_pPanel->IsRender());

    CScreenCall request{SCREEN_OVERLAY, SCREENOP_RequestNotice, {ScreenValue(int32_t(4))}};
    EXPECT_TRUE(m_pOverlay->OnScreenCall(request));
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(KOGGet16(&port.sent[0].body[4]), 4);

    const CScreenCall refused[] = {
        {SCREEN_OVERLAY, SCREENOP_EndMatchKicked, {}},
        {SCREEN_OVERLAY, SCREENOP_PushNotice, {ScreenValue(int32_t(1))}},
        {SCREEN_OVERLAY, SCREENOP_RequestNotice, {ScreenValue(u"4")}},
        {SCREEN_OVERLAY, SCREENOP_COUNT, {}},
    };
    for (const CScreenCall& call : refused) EXPECT_FALSE(m_pOverlay->OnScreenCall(call));
    EXPECT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(m_pOverlay->m_pHead, nullptr) << "nothing queued by a refused call";
}

// The server's notices reach the overlay through the game's client and the program's screens:
// a notice with its text is shown, one without asks for the next fixed notice.
TEST_F(OverlayOnTheGui, TheServersNoticesReachTheOverlayThroughTheClient) {
    KOGFakePort port;
    CGameClient client(&port);
    Gui_InstallScreens(&client);
    ASSERT_EQ(ScreenOverlay(), m_pOverlay.get());
    const char16_t kText[] = u"The pitch opens at noon";
    KOGFeed(0x2042, KOGEncode(0x2042, KOGBodyValues().I(0, 2).P(2, kText, 23).I(3, 23)));
    EXPECT_STREQ(m_pOverlay->m_pText->GetText().c_str(), "The pitch opens at noon");
    EXPECT_EQ(m_pOverlay->m_pTimer->m_nNoticeCount, 2);
    KOGFeed(0x2042, KOGEncode(0x2042, KOGBodyValues().I(0, 3)));
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].id, 0x304F);
    EXPECT_EQ(KOGGet16(&port.sent[0].body[4]), m_pOverlay->m_pTimer->m_nNoticeIndex);
}

}  // namespace
