// The GUI state on the demo data: changing screens with the whereabouts it reports, the
// overlay mask, the input's road through the global layer and the screens, the notice board's
// links, the lost-connection notice, the cameras, the IME and the message boxes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "game/gui/GuiStage.h"
#include "game/net/KOGTestClient.h"
#include "gui/StageTable.h"
#include "gui/menu/StageMenu.h"
#include "gui/menu/StageMessage.h"
#include "gui/menu/StageOption.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/OptionPages.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/StageKit.h"
#include "kernel/event.h"
#include "kernel/ime.h"
#include "system/GameClient.h"

namespace {

// A screen that notes every input hook it is offered, answering `consume` as its hooks do.
class RecordingStage : public CStageBase {
public:
    // Keeps the log by reference and the name as a bare pointer, so both must outlive the screen.
    // Here the log belongs to the fixture and the name comes from the stage table.
    RecordingStage(std::vector<std::string>& log, const char* name, int answer)
        : m_nAnswer(answer), m_Log(log), m_pName(name) {}
    // The answer follows the dispatcher's convention as the tests below show it: 0 means the
    // screen took the event, 1 lets it travel on to the next screen.
    int OnKeyUp(ORVO_UEvent*) override { return Note("key"); }
    int OnChar(ORVO_UEvent*) override { return Note("char"); }
    int OnMouseMove(ORVO_UEvent*) override { return Note("move"); }
    int OnMouseClick(ORVO_UEvent*) override { return Note("click"); }
    int OnMouseDoubleClick(ORVO_UEvent*) override { return Note("double"); }
    int OnMouseDragStart(ORVO_UEvent*) override { return Note("drag"); }
    // The base runs first, so the ordinary entry handling still happens before the note is taken.
    // An entry with argument 21 is logged as ".enter(21)" after the screen's name.
    void OnEnter(int argument) override {
        CStageBase::OnEnter(argument);
        m_Log.push_back(std::string(m_pName) + ".enter(" + std::to_string(argument) + ")");
    }
    // Public so that a test can switch a screen between taking and passing events from one
    // dispatch to the next.
    int m_nAnswer;

private:
    // The note is written whatever the answer, so a screen that consumes an event still appears in
    // the log, as its last entry.
    int Note(const char* what) {
        m_Log.push_back(std::string(m_pName) + "." + what);
        return m_nAnswer;
    }
    // One log shared by all recorders of a test, which is what makes the order between screens
    // visible.
    std::vector<std::string>& m_Log;
    const char* m_pName;
};

// Puts one space between entries and none at the ends. An empty log gives "", which the tests
// compare against to show that nobody was reached.
std::string Joined(const std::vector<std::string>& log) {
    std::string text;
    for (const std::string& line : log) text += (text.empty() ? "" : " ") + line;
    return text;
}

// Swaps real screens for recorders and lends the tests a game client on a fake port. Everything it
// changes in the GUI state has to be undone before the base fixture tears the GUI down.
class GuiStateTest : public guitest::GuiStage {
protected:
    // SetStage returns the screen it displaces, so putting the original back yields the recorder,
    // which is deleted here. The originals are back in their slots and the client is gone before
    // the base teardown runs. The restore goes in recording order and so expects each slot to be
    // recorded once per test.
    void TearDown() override {
        for (auto& [id, stage] : m_Replaced) delete GUIState()->SetStage(id, stage);
        m_Replaced.clear();
        m_pClient.reset();
        GuiStage::TearDown();
    }
    // A recording screen in the slot, active.
    RecordingStage* Record(EStageId id, int answer = 1) {
        // The layout name becomes the log prefix, which is why the log-on screen shows up as
        // "login" and the message box as "message".
        auto* stage = new RecordingStage(m_Log, StageInfo(id).layout, answer);
        m_Replaced.emplace_back(id, GUIState()->SetStage(id, stage));
        // Input is offered to active screens only, so a recorder that was merely placed in the
        // slot would hear nothing.
        GUIState()->SetStageActive(id, true);
        return stage;
    }
    // Built on the first call, so tests that never ask for it run without this client. Some tests
    // call it only for that effect and ignore the result.
    CGameClient& Client() {
        if (!m_pClient) m_pClient = std::make_unique<CGameClient>(&m_Port, nullptr);
        return *m_pClient;
    }
    // A key release, with every other field zero. The code is narrowed to eight bits, so it has to
    // lie between 0 and 255.
    static ORVO_UEvent Key(int code) {
        ORVO_UEvent event = {};
        event.type = E_BE_KB_UP;
        event.key.scan_code = uint8_t(code);
        return event;
    }
    // Press and release share one point, so the event is a click in place and not a drag. Button 0
    // is the left one and 1 the right one.
    static ORVO_UEvent Click(int button, int x, int y) {
        ORVO_UEvent event = {};
        event.type = E_BE_M_CLICK;
        event.mclick.key = uint8_t(button);
        event.mclick.down_x = event.mclick.up_x = x;
        event.mclick.down_y = event.mclick.up_y = y;
        return event;
    }

    std::vector<std::string> m_Log;
    // The displaced original screens with their slots. While a recorder stands in, this list is
    // what keeps hold of them until TearDown.
    std::vector<std::pair<EStageId, CStageBase*>> m_Replaced;
    // Declared before the client, which is given its address. Members are destroyed in reverse
    // order, so the port outlives the client.
    KOGFakePort m_Port;
    std::unique_ptr<CGameClient> m_pClient;
};

// The rows form one journey: each expects the main and previous stage left by the row before, so
// they can't be reordered or run singly. Menu, message box and player list open over the main
// stage and change neither value. Entering the room list a second time makes it its own
// predecessor.
TEST_F(GuiStateTest, ChangingScreensKeepsTheMainStagesAndReportsTheWhereabouts) {
    // The whereabouts go out through the client, so it has to exist before the first change.
    Client();
    const struct {
        EStageId id;
        int argument;
        int32_t main, previous;
        int whereabouts;  // -1: none sent
        // The overlay bit the screen must hold while active; 0 means the row checks none.
        uint32_t bit;
    } cases[] = {
        {STAGE_LOBBY, 0, STAGE_LOBBY, STAGE_LOGON, 0, 0},
        {STAGE_MENU, 0, STAGE_LOBBY, STAGE_LOGON, -1, 0},
        {STAGE_MESSAGE, 0, STAGE_LOBBY, STAGE_LOGON, -1, 0x80},
        {STAGE_ROOMLIST, 21, STAGE_ROOMLIST, STAGE_LOBBY, 2, 0},
        {STAGE_ROOMLIST, 0, STAGE_ROOMLIST, STAGE_ROOMLIST, 0, 0},
        {STAGE_CLOTH, 0, STAGE_CLOTH, STAGE_ROOMLIST, -1, 0},
        {STAGE_EMBLEM, 0, STAGE_EMBLEM, STAGE_CLOTH, 1, 0},
        {STAGE_ROOM, 0, STAGE_ROOM, STAGE_EMBLEM, 2, 0},
        {STAGE_PLAYER_LIST, 0, STAGE_ROOM, STAGE_EMBLEM, -1, 0x2000},
        {STAGE_MESSAGE_ATTRIBUTE, 0, STAGE_MESSAGE_ATTRIBUTE, STAGE_ROOM, -1, 0x1000},
        {STAGE_CLUB, 0, STAGE_CLUB, STAGE_MESSAGE_ATTRIBUTE, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(StageInfo(c.id).className);
        // Drops what earlier rows sent, so the count below belongs to this change alone.
        m_Port.sent.clear();
        GUIState()->ChangeStage(c.id, c.argument);
        EXPECT_EQ(GUIState()->CurrentMainStage(), c.main);
        EXPECT_EQ(GUIState()->PreviousMainStage(), c.previous);
        EXPECT_TRUE(GUIState()->IsStageShown(c.id) && GUIState()->IsStageActive(c.id));
        EXPECT_EQ(GUIState()->GetStage(c.id)->GetEnterArgument(), c.argument);
        if (c.bit != 0) {
            EXPECT_NE(GUIState()->OverlayMask() & c.bit, 0u);
        }
        // A screen may ask the server for its own data as it is entered; the report is apart.
        std::vector<const KOGSent*> reports;
        // Picks out the report by its message id. The pointers refer into the port's own list and
        // are good only until something more is sent or the list is cleared.
        for (const KOGSent& sent : m_Port.sent)
            if (sent.id == 0x8041) reports.push_back(&sent);
        if (c.whereabouts < 0) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        // Exactly one report per change, asserted because the next line reads the first element.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(KOGGet16(&reports[0]->body[4]), c.whereabouts);
    }
    // Nothing is hidden by a change: the caller clears what it leaves.
    EXPECT_TRUE(GUIState()->IsStageShown(STAGE_LOBBY));
    // Taking the active flag away drops the overlay bit at once, while the window is checked only
    // after ApplyStageVisibility has brought the widgets in line with the flags.
    GUIState()->SetStageActive(STAGE_PLAYER_LIST, false);
    EXPECT_EQ(GUIState()->OverlayMask() & 0x2000, 0u);
    GUIState()->ApplyStageVisibility();
    EXPECT_FALSE(ZURIRURI::GetWidget("gui_playerlist").IsVisible(true));
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_club").IsVisible(true));
}

TEST_F(GuiStateTest, InputReachesTheLayerFirstThenTheScreensFromTheTopUntilOneTakesIt) {
    // The real log-on screen is switched off before its slot is taken over; Record then raises the
    // flag again for the recorder.
    GUIState()->SetStageActive(STAGE_LOGON, false);
    Record(STAGE_LOGON);
    RecordingStage* menu = Record(STAGE_MENU);
    RecordingStage* box = Record(STAGE_MESSAGE);
    ORVO_UEvent key = Key(30);
    // The screens were recorded in the opposite order, so the log reflects the dispatcher's own
    // ranking. All three answer 1, which lets the key run through the whole chain.
    GUIState()->DispatchKeyUp(&key);
    EXPECT_EQ(Joined(m_Log), "message.key menu.key login.key")
        << "the message box first, the main screens last";
    m_Log.clear();
    menu->m_nAnswer = 0;
    ORVO_UEvent character = {};
    character.type = E_BE_K_CHAR;
    GUIState()->DispatchChar(&character);
    EXPECT_EQ(Joined(m_Log), "message.char menu.char") << "the menu consumed it";

    m_Log.clear();
    ORVO_UEvent drag = {};
    drag.type = E_BE_M_DRAG_START;
    // The caller names the hook to run on each screen. The menu still answers 0 here, yet the
    // log-on screen gets the second drag below: answers don't stop a drag as they stop a key.
    GUIState()->DispatchDrag(&drag, &CStageBase::OnMouseDragStart);
    EXPECT_EQ(Joined(m_Log), "message.drag") << "with the message box open it alone sees drags";
    GUIState()->SetStageActive(STAGE_MESSAGE, false);
    m_Log.clear();
    GUIState()->DispatchDrag(&drag, &CStageBase::OnMouseDragStart);
    EXPECT_EQ(Joined(m_Log), "menu.drag login.drag") << "else every active screen, whatever they answer";

    // While GUI camera 0 flies, keys and clicks reach nobody.
    m_Log.clear();
    // The flag is set by hand instead of starting a flight, and must be lowered again or the chat
    // part below would be blocked by it as well.
    GUIState()->GetGuiCamera(0)->m_bAnimating = true;
    GUIState()->DispatchKeyUp(&key);
    ORVO_UEvent click = Click(0, 10, 10);
    GUIState()->DispatchClick(&click);
    EXPECT_EQ(Joined(m_Log), "");
    GUIState()->GetGuiCamera(0)->m_bAnimating = false;

    // The chat, open and typing, takes every key before the screens.
    m_Log.clear();
    box->m_nAnswer = 1;
    menu->m_nAnswer = 1;
    CChatPanel& chat = *GlobalGUI()->GetChatPanel();
    // The chat layer is off after a load, so it is enabled and given a frame before its input box
    // is raised. The assertion that follows makes sure the box really has the focus the key check
    // depends on.
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_CHAT, true);
    Frame();
    ZURIRURI::GetWidget("gui_chat_input").Rise();
    ASSERT_TRUE(ZURIRURI::GetWidget("gui_chat_input").IsActive());
    ORVO_UEvent escape = Key(1);
    GUIState()->DispatchKeyUp(&escape);
    EXPECT_EQ(Joined(m_Log), "") << "the chat consumed it";
    // The escape key was taken, but it did not close the chat's input.
    EXPECT_TRUE(chat.m_bInputOpen);
}

TEST_F(GuiStateTest, OnlyALeftClickNoScreenTookOpensTheBoardsWebPagesUnderIt) {
    std::vector<std::string> opened;
    // Addresses are collected instead of opened. The callback refers to a local of this test, so
    // it has to be removed before the test returns.
    CGUIState::SetAddressOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    ORVO_UEvent onLink = Click(0, 100, 40);
    GUIState()->DispatchClick(&onLink);
    EXPECT_TRUE(opened.empty()) << "the board is not shown";
    // Attaching the preview is what makes the board draw, and only a drawn board answers clicks.
    // The same click that did nothing above opens a page afterwards.
    GUIState()->AttachPreview(GUIState()->Get2DView());
    ASSERT_TRUE(GUIState()->GetNoticeBoardRoot()->IsRender());
    ORVO_UEvent right = Click(1, 100, 40);
    GUIState()->DispatchClick(&right);
    EXPECT_TRUE(opened.empty()) << "a right click opens nothing";
    GUIState()->DispatchClick(&onLink);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://127.0.0.1/notice");
    ORVO_UEvent corner = Click(0, 0, 0);
    GUIState()->DispatchClick(&corner);
    EXPECT_EQ(opened.size(), 1u) << "the link \"0\" of an element without one is no page";
    // This recorder answers 0 and so takes the click that opened a page a moment ago.
    Record(STAGE_LOBBY, 0);
    GUIState()->DispatchClick(&onLink);
    EXPECT_EQ(opened.size(), 1u) << "a click a screen consumed never reaches the board";
    CGUIState::SetAddressOpener(nullptr);
    GUIState()->DetachPreview(GUIState()->Get2DView());
    EXPECT_FALSE(GUIState()->GetNoticeBoardRoot()->IsRender());
}

// Each kind of loss in its own words: a damaged message, a closed connection, a server that
// stopped answering. A passing note that comes after does not take the box's place.
TEST_F(GuiStateTest, TheLostConnectionNoticeIsATerminalBoxShownOncePerRaising) {
    CGameClient& client = Client();
    auto* box = GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE);
    ASSERT_NE(box, nullptr);
    const std::pair<int, std::u16string> kinds[] = {
        {1, u"You are disconnected from server by msg error"},
        {0, u"You are disconnected from server."},
        {2, u"You are disconnected from server: it stopped answering."}};
    for (const auto& [kind, text] : kinds) {
        SCOPED_TRACE(kind);
        // Wipes the traces of the previous kind, so that each check can only be met by the box
        // raised in this pass.
        box->m_strText.clear();
        box->m_bQuitOnOk = false;
        // The loss is raised directly on the client's two fields. The next frame notices it, shows
        // the box and resets both, so a following frame finds nothing to report.
        client.m_Disconnected = true;
        client.m_DisconnectKind = kind;
        Frame();
        EXPECT_FALSE(client.m_Disconnected);
        EXPECT_EQ(client.m_DisconnectKind, 0);
        EXPECT_EQ(box->m_strText, text);
        EXPECT_TRUE(box->m_bQuitOnOk);
        EXPECT_TRUE(GUIState()->IsStageActive(STAGE_MESSAGE));
        EXPECT_TRUE(GUIState()->TerminalMessageShown());
        GUIState()->ShowMessage(u"The server has not answered for 10 seconds.", nullptr);
        EXPECT_EQ(box->m_strText, text) << "the reason the game ends stays";
        // With the text emptied, a second showing would be noticed by its words coming back.
        box->m_strText.clear();
        Frame();
        EXPECT_TRUE(box->m_strText.empty()) << "once per raising";
    }
}

// A terminal box that a match start closed has said its last: the next box is an ordinary
// one, whose OK closes it and leaves the game running.
TEST_F(GuiStateTest, AnOrdinaryBoxAfterATerminalOneAMatchStartClosedDoesNotEndTheGame) {
    auto* box = GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE);
    ASSERT_NE(box, nullptr);
    int quits = 0;
    // Quits are counted instead of carried out. The handler refers to the local counter and is
    // removed at the end of the test.
    stagekit::SetQuitHandler([&] { ++quits; });
    GUIState()->ShowMessageLocked(u"You are disconnected from server.", nullptr);
    ASSERT_TRUE(GUIState()->TerminalMessageShown());
    // The box is closed here without its OK, so the terminal state has to be dropped by the match
    // start itself. If it lingered, the next message would be refused or its OK would quit.
    GUIState()->NotifyGameStart();
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_MESSAGE)) << "a match start closes it";
    GUIState()->ShowMessage(u"The room is full.", nullptr);
    ASSERT_TRUE(GUIState()->IsStageActive(STAGE_MESSAGE));
    EXPECT_EQ(box->m_strText, u"The room is full.") << "an ordinary box may open again";
    EXPECT_FALSE(GUIState()->TerminalMessageShown());
    box->OnOk();
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_MESSAGE)) << "its OK closed it";
    // A terminal box still ends the game on OK.
    GUIState()->ShowMessageLocked(u"You are disconnected from server.", nullptr);
    box->OnOk();
    EXPECT_EQ(quits, 1);
    stagekit::SetQuitHandler(nullptr);
}

TEST_F(GuiStateTest, MessageBoxesClearTheWaitsAndTheEntryClearsTheLowBits) {
    auto* box = GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE);
    // Starts from an empty mask, because the checks below compare the whole mask and not single
    // bits.
    GUIState()->ClearOverlayBits(~0u);
    // The mask is now 0x10000B. Showing a box removes 0x1, 0x2 and 0x8, keeps 0x100000 and adds
    // the message box's own 0x80, which gives 0x100080.
    GUIState()->SetOverlayBits(0x1 | 0x2 | 0x8 | 0x100000);
    GUIState()->ShowMessageA("a", "times_16");
    EXPECT_EQ(GUIState()->OverlayMask(), 0x80u | 0x100000u);
    EXPECT_EQ(box->m_strText, u"a");
    EXPECT_EQ(box->m_strFont, "times_16");
    EXPECT_FALSE(box->m_bQuitOnOk);
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_message").IsVisible(true));

    // Leaves low bits behind on purpose, the box's 0x80 among them. After release, reload and
    // entry only 0x100000 may remain.
    GUIState()->SetOverlayBits(0x1 | 0x4000);
    GUIState()->Release(true);
    // The bound turns a load that never reports its end into a failure instead of a hang. The
    // first load needs 102 calls, the last of which returns -1.
    int steps = 0;
    while (GUIState()->LoadStep() != -1) ASSERT_LT(++steps, 200);
    Enter();
    EXPECT_EQ(GUIState()->OverlayMask(), 0x100000u) << "a wait left over from before the match is gone";
}

TEST_F(GuiStateTest, TheFrameScrollsTheSkyFollowsTheItemRequestsAndFadesTheCover) {
    CGameClient& client = Client();
    // The client's pending requests are mirrored into the overlay mask by the frame, so the bit
    // follows this field in both directions.
    client.m_PendingRequests = 0x10;
    GUIState()->SetFade(true);
    EXPECT_TRUE(GUIState()->GetCover()->IsRender());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(GUIState()->GetCloudCounter(), 10);
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kItemPending, 0u);
    client.m_PendingRequests = 0;
    // Together with the ten frames above this makes 30, and 30 steps of 1/30 complete the fade.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kItemPending, 0u);
    EXPECT_FALSE(GUIState()->IsFading()) << "30 frames of 1/30 each";
    EXPECT_FALSE(GUIState()->GetCover()->IsRender());
}

// The clouds drift at a half and a quarter of a pixel a frame, in whole pixels: each frame's
// shift is the one the counter gives, rounded down to the pixel, so a band is drawn again only
// on the frames it steps.
TEST_F(GuiStateTest, TheCloudsDriftByWholePixelsAtTheirSpeeds) {
    // Shift per count, as a fraction of the picture's width.
    const float speed[CGUIState::kClouds] = {0.0005f, 0.001f};
    int steps[CGUIState::kClouds] = {};
    float last[CGUIState::kClouds] = {};
    // Starts from the present offsets, so the position before the first frame isn't counted as a
    // step.
    for (int i = 0; i < CGUIState::kClouds; ++i) last[i] = GUIState()->GetCloud(i)->GetTexLeft();
    for (int f = 0; f < 120; ++f) {
        Frame();
        const int counter = GUIState()->GetCloudCounter();
        for (int i = 0; i < CGUIState::kClouds; ++i) {
            const Orvo2DRect* cloud = GUIState()->GetCloud(i);
            // Screen pixels for one whole picture width. At 800 pixels showing 1.5625 of the
            // picture this is 512, so the clouds move 0.256 and 0.512 pixels per count.
            const float perUnit = cloud->GetWidth() / (cloud->GetTexRight() - cloud->GetTexLeft());
            const float pixels = cloud->GetTexLeft() * perUnit, exact = float(counter) * speed[i] * perUnit;
            EXPECT_NEAR(pixels, std::round(pixels), 1e-3f) << "cloud " << i << " frame " << counter;
            // Together with the next check this pins the rounding down: at count 10 the second
            // cloud's exact shift is 5.12 pixels and it must stand at 5. The small tolerance
            // absorbs float error.
            EXPECT_LE(pixels, exact + 1e-3f) << i;
            EXPECT_GT(pixels, exact - 1.0f) << i;
            // Both clouds move less than a pixel per count, so every change is a step of one pixel
            // and the number of changes equals the distance travelled.
            if (cloud->GetTexLeft() != last[i]) ++steps[i];
            last[i] = cloud->GetTexLeft();
        }
    }
    ASSERT_GT(GUIState()->GetCloud(0)->GetWidth(), 0.0f);
    // 120 frames at 800 pixels for 1.5625 of the picture: 30.72 and 61.44 pixels.
    const float perUnit = GUIState()->GetCloud(0)->GetWidth() / 1.5625f;
    // Only whole steps are counted, so the result may differ from 30.72 by the fraction not yet
    // drawn.
    EXPECT_NEAR(steps[0], 120 * speed[0] * perUnit, 1.0f);
    EXPECT_NEAR(steps[1], 120 * speed[1] * perUnit, 1.0f);
    EXPECT_LT(steps[1], 120);
}

// The requests are counted, with or without a widget to place the window at. Two requests and one
// release leave one user, and only the second release switches the input method off.
TEST_F(GuiStateTest, TheInputMethodStaysOnWhileAnyEditBoxAsks) {
    ZURIRURI::CWidget input = ZURIRURI::GetWidget("gui_chat_input");
    GUIState()->PlaceImeWindow(true, &input);
    GUIState()->PlaceImeWindow(true, nullptr);
    GUIState()->PlaceImeWindow(false, nullptr);
    EXPECT_EQ(GUIState()->GetImeUsers(), 1);
    EXPECT_TRUE(ORVO_IsImeActive());
    GUIState()->PlaceImeWindow(false, nullptr);
    EXPECT_FALSE(ORVO_IsImeActive());
}

TEST_F(GuiStateTest, CameraZeroFlightsGateTheMenuAndTellTheScreensWhenTheyEnd) {
    auto* menu = GUIState()->GetStageAs<CStageMenu>(STAGE_MENU);
    // The clip doesn't exist, so nothing here depends on a real flight: starting sets the flags
    // and tells the menu even so, and the end is announced by hand below.
    GUIState()->PlayCameraAnimation(0, "no_such_clip", true);
    // Masking both flags shows that they exclude each other: animating without at rest now, the
    // reverse after the end.
    EXPECT_EQ(GUIState()->OverlayMask() & (CGUIState::kCameraAnimating | CGUIState::kCameraAtRest),
              CGUIState::kCameraAnimating);
    EXPECT_EQ(menu->m_nTabAnim, 5);
    GUIState()->NotifyCameraAnimationOver(0);
    EXPECT_EQ(GUIState()->OverlayMask() & (CGUIState::kCameraAnimating | CGUIState::kCameraAtRest),
              CGUIState::kCameraAtRest);
    EXPECT_EQ(menu->m_nTabAnim, 6);

    // The toggle between cartoon modes goes to the cameras and the option.
    const uint32_t before = GUIState()->GetCamera(0)->GetRenderState(ORVORENDERSTATE_TOON);
    GUIState()->ToggleCartoonRendering();
    // Any mode that is on turns off, and off turns to 2, so the expected value depends on what the
    // demo options started with.
    const uint32_t after = before != 0 ? 0 : 2;
    for (int k = 0; k < CGUIState::kCameras; ++k)
        EXPECT_EQ(GUIState()->GetCamera(k)->GetRenderState(ORVORENDERSTATE_TOON), after);
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_CARTOON), int32_t(after));
    // The option screen holds its own copy of the value, which has to follow the toggle too.
    EXPECT_EQ(
        GUIState()->GetStageAs<CStageOption>(STAGE_OPTION)->m_Pages.GetValue(COptionPages::VALUE_CARTOON),
        int32_t(after));
}

}  // namespace
