// What the network client tells a running match reaches the match: the server's messages fed
// through the network library's dispatch to the game's client, which hands them on through the
// screens the program installs (the GUI's, with the loading passages among them) to the match
// mode, in headless matches on the demo pitch. Each case asserts what the mode did: the end of
// the match with its notice, the account's experience, the character-data request on the wire.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/BlockField.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "game/net/KOGTestClient.h"
#include "loading/LoadingInstall.h"
#include "match/MatchMode.h"
#include "match/MatchPanel.h"
#include "match/MissionScreen.h"
#include "modes/GameMode.h"
#include "platform/StringTable.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

namespace {

using modestest::ModesEngineTest;

constexpr uint32_t kOwnCharacter = 501;

// What the program's shell answers the client about the match modes (and, for a mission's
// replies, a mission that plays).
struct ModeHooks final : CGameClientHooks {
    bool IsModeActive(int32_t type) override {
        if (type == MODE_MISSION && missionPlays) return true;
        CMatchMode* mode = CMatchMode::ForType(type);
        return mode != nullptr && mode->IsActive();
    }
    bool missionPlays = false;
};

// The texts of the demo data's language module, as the application gives them.
struct LanguageTexts final : CGameShellServices {
    std::u16string GetText(uint32_t id) const override {
        return table.Contains(id) ? table.WideText(id) : CGameShellServices::GetText(id);
    }
    platform::StringTable table;
};

// The match's notice box: the notices it was given, in order, and the one it shows.
struct NoticeBox final : CMatchPanel {
    int32_t GetNoticeKind() const override { return kind; }
    void SetNoticeKind(int32_t value) override { kind = value; }
    void SetNotice(const char16_t* text, const char*, int32_t noticeKind, int32_t) override {
        notices.push_back(platform::Utf16ToUtf8(text));
        kind = noticeKind;
    }
    int32_t kind = 0;
    std::vector<std::string> notices;
};

class ClientRoutes : public ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        if (HasFatalFailure()) return;
        // The program's client: its messages come through the library's dispatch, its requests
        // go to the port.
        m_pClient = std::make_unique<CGameClient>(&m_Port, nullptr);
        ASSERT_EQ(GAMECLIENT, m_pClient.get());
        m_pClient->SetHooks(&m_Hooks);
        Loading_InstallScreens(m_pClient.get());
        m_pClient->m_CharacterDataReceived = true;
        ASSERT_TRUE(m_Texts.table.Load(Path("language.strings"))) << m_Texts.table.Error();
        m_pPreviousShell = SetGameShell(&m_Texts);
        m_bShellSet = true;
        CAccountInfo& account = SYSTEMINFO->m_Account;
        Block_WriteI32(account.m_Header, 4, int32_t(kOwnCharacter));
        Block_WriteI32(account.m_Header, 8, -1);
        Block_WriteI32(account.m_Header, 12, -1);
        account.m_SelectedChar = 0;
        Block_WriteU32(account.m_Chars[0].m_Data, 0, kOwnCharacter);
    }
    void TearDown() override {
        if (m_bShellSet) SetGameShell(m_pPreviousShell);
        m_pClient.reset();
        ModesEngineTest::TearDown();
    }

    // A normal match of a minute whose frame `at` brings the messages; the notice box is the
    // match's from its first frame. The frame the match ended at, the end reason it ended with.
    struct CPlayed {
        CHeadlessResult result;
        int32_t endedAt = 0;
        int32_t endReason = END_NONE;
    };
    CPlayed Play(int32_t at, const std::function<void()>& messages, int32_t modeType = MODE_NORMAL) {
        CPlayed played;
        CHeadlessOptions options;
        options.m_ModeType = modeType;
        options.m_Seconds = 60;
        if (modeType == MODE_PRACTICE) options.m_FrameLimit = at + 10 * 60;
        options.m_BeforeFrame = [&](int32_t frame, GameMode& mode) {
            if (frame == 1) mode.Panels().m_Panels[PANEL_NOTICE].m_pPanel = &m_Notices;
            if (frame == at) {
                EXPECT_EQ(mode.Clock().m_MatchPhase, PHASE_PLAYING) << "the message comes during play";
                messages();
            }
            if (played.endedAt == 0 && mode.Clock().m_MatchPhase == PHASE_ENDED) {
                played.endedAt = frame;
                played.endReason = mode.Clock().m_EndReason;
            }
        };
        played.result = HeadlessMatch_Play(options);
        return played;
    }

    // A human of slot 1 comes into the room, as the server tells it, and leaves again.
    static void SecondPlayerComesAndGoes() {
        std::vector<uint8_t> joined(24, 0);
        KOGPut32(&joined[4], 77);
        joined[16] = 1;
        ASSERT_EQ(KOGFeed(0x201A, joined), KOGDispatchResult::Handled);
        std::vector<uint8_t> left(16, 0);
        left[8] = 1;
        KOGPut32(&left[12], 77);
        ASSERT_EQ(KOGFeed(0x201B, left), KOGDispatchResult::Handled);
    }

    KOGFakePort m_Port;
    ModeHooks m_Hooks;
    NoticeBox m_Notices;
    LanguageTexts m_Texts;
    CGameShellServices* m_pPreviousShell = nullptr;
    bool m_bShellSet = false;
    std::unique_ptr<CGameClient> m_pClient;
};

// The other player's game ended mid-match (the server tells this room that its slot left): the
// normal match ends there, tells for three seconds why, and goes on to its result screen's
// hand-over instead of playing alone to full time.
TEST_F(ClientRoutes, APlayerLeavingEndsTheNormalMatchWithTheNoticeOfIt) {
    const CPlayed played = Play(600, SecondPlayerComesAndGoes);
    EXPECT_TRUE(m_pClient->m_PlayerLeftInMatch);
    EXPECT_EQ(m_pClient->m_LeftSlot, 1);
    EXPECT_EQ(played.endedAt, 600);
    EXPECT_EQ(played.endReason, END_PLAYER_LEFT);
    ASSERT_FALSE(m_Notices.notices.empty());
    EXPECT_EQ(m_Notices.notices.front(), "Game over after 3 seconds because other player disconnected!");
    // The end phase's three seconds, not the rest of the minute.
    ASSERT_TRUE(played.result.m_bFinished);
    EXPECT_LT(played.result.m_Frames, 600 + 5 * 60);
    EXPECT_EQ(played.result.m_EndReason, END_PLAYER_LEFT);
}

// Only the normal game ends when a player leaves: a practice goes on to its own end.
TEST_F(ClientRoutes, APlayerLeavingAPracticeLetsItGoOn) {
    const CPlayed played = Play(300, SecondPlayerComesAndGoes, MODE_PRACTICE);
    EXPECT_TRUE(m_pClient->m_PlayerLeftInMatch);
    EXPECT_EQ(played.endedAt, 0);
    EXPECT_EQ(played.result.m_Frames, 300 + 10 * 60);
    EXPECT_TRUE(m_Notices.notices.empty());
}

// The server's kick-out of the own player ends the running match as kicked, with its notice.
TEST_F(ClientRoutes, AKickOutEndsTheRunningMatchAsKicked) {
    const CPlayed played = Play(900, [] {
        std::vector<uint8_t> kick(8, 0);
        KOGPut16(&kick[4], 3);
        ASSERT_EQ(KOGFeed(0x2021, kick), KOGDispatchResult::Handled);
    });
    EXPECT_TRUE(m_pClient->m_KickedOut);
    EXPECT_EQ(played.endedAt, 900);
    EXPECT_EQ(played.endReason, END_KICKED);
    ASSERT_FALSE(m_Notices.notices.empty());
    EXPECT_EQ(m_Notices.notices.front(), "You are kicked out and you will go back waiting room!");
    ASSERT_TRUE(played.result.m_bFinished);
    EXPECT_LT(played.result.m_Frames, 900 + 5 * 60);
}

// The experience the server counts for a character during a match becomes the account's: the
// own character's record holds the new total; another id changes nothing, and neither does an
// update while no match runs.
TEST_F(ClientRoutes, TheExperienceUpdateDuringAMatchReachesTheAccount) {
    auto update = [](uint32_t character, uint32_t gained, uint32_t total) {
        std::vector<uint8_t> body(16, 0);
        KOGPut32(&body[4], character);
        KOGPut32(&body[8], gained);
        KOGPut32(&body[12], total);
        ASSERT_EQ(KOGFeed(0x807D, body), KOGDispatchResult::Handled);
    };
    CAccountChar& own = SYSTEMINFO->m_Account.m_Chars[0];
    Block_WriteU32(own.m_Data, 216, 40);
    update(kOwnCharacter, 5, 45);
    EXPECT_EQ(Block_ReadU32(own.m_Data, 216), 40u) << "no match runs";
    const CPlayed played = Play(600, [&] {
        update(kOwnCharacter + 1, 9, 999);
        EXPECT_EQ(Block_ReadU32(own.m_Data, 216), 40u) << "not an own character";
        update(kOwnCharacter, 60, 100);
    });
    EXPECT_EQ(Block_ReadU32(own.m_Data, 216), 100u);
    EXPECT_EQ(played.endReason, END_RESULT) << "the match goes on to its result";
}

// The quest's fee is paid: the server's answer for the quest played sends the quest mode's
// pending character-data request, and the quest record's, once.
TEST_F(ClientRoutes, TheQuestFeesAnswerSendsTheQuestModesPendingRequest) {
    QuestMode quest;
    ASSERT_EQ(CMatchMode::ForType(MODE_QUEST), &quest);
    quest.m_bPendingRequest = true;
    auto paid = [] {
        // No quest is chosen on a screen here: quest 0 is the one played.
        std::vector<uint8_t> body(16, 0);
        KOGPut32(&body[4], 0);
        KOGPut32(&body[8], kOwnCharacter);
        ASSERT_EQ(KOGFeed(0x8082, body), KOGDispatchResult::Handled);
    };
    paid();
    auto sent = [this](uint16_t id) {
        std::vector<uint32_t> values;
        for (const KOGSent& message : m_Port.sent) {
            KOGFieldValues fields;
            if (message.id == id && KOGDecodeRequest(message, fields))
                values.push_back(uint32_t(fields.all[0].i));
        }
        return values;
    };
    EXPECT_EQ(sent(0x3015), std::vector<uint32_t>{kOwnCharacter}) << "the character data";
    EXPECT_FALSE(quest.m_bPendingRequest);
    EXPECT_FALSE(m_pClient->m_CharacterDataReceived);
    paid();
    EXPECT_EQ(sent(0x3015).size(), 1u) << "nothing is pending any more";
}

// The server's mission replies while a mission plays reach the mission screen's receiver, each
// block measured by its records.
TEST_F(ClientRoutes, TheMissionRepliesReachTheMissionScreen) {
    struct Sink final : CMissionReplySink {
        void OnMissionRecords(uint32_t count, const uint8_t*, size_t size) override {
            calls.push_back("records " + std::to_string(count) + " " + std::to_string(size));
        }
        void OnMissionTopRecord(int32_t mission, uint32_t count, const uint8_t*, size_t size) override {
            calls.push_back("top " + std::to_string(mission) + " " + std::to_string(count) + " " +
                            std::to_string(size));
        }
        std::vector<std::string> calls;
    } sink;
    MissionScreen_SetReplySink(&sink);
    m_Hooks.missionPlays = true;
    std::vector<uint8_t> results(12 + 2 * 20, 0);
    KOGPut16(&results[8], 2);
    ASSERT_EQ(KOGFeed(0x8069, results), KOGDispatchResult::Handled);
    std::vector<uint8_t> top(12 + 76, 0);
    KOGPut32(&top[4], 7);
    KOGPut16(&top[8], 1);
    ASSERT_EQ(KOGFeed(0x806A, top), KOGDispatchResult::Handled);
    m_Hooks.missionPlays = false;
    ASSERT_EQ(KOGFeed(0x806A, top), KOGDispatchResult::Handled);
    MissionScreen_SetReplySink(nullptr);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"records 2 40", "top 7 1 76"}))
        << "none once no mission plays";
}

}  // namespace
