// The social screens on the demo data without a server: a mail row keeps the id of its mail, so
// a row clicked after the list changed opens that mail or nothing; names and texts that hold
// "%" sequences are shown as they came, never read as formats; the mailbox's order and types.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "OrvoGUIEvent.h"
#include "OrvoGUIInputEvent.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiInput.h"
#include "game/gui/GuiStage.h"
#include "game/net/KOGTestClient.h"
#include "gui/GUIState.h"
#include "gui/GuiScreens.h"
#include "gui/lobby/StageRoom.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageAchievement.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageMailbox.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/GuiShell.h"

namespace {

using guitest::GuiLines;

class SocialScreens : public guitest::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        if (HasFatalFailure()) return;
        CAccountInfo& account = SYSTEMINFO->m_Account;
        Block_WriteI32(account.m_Header, 4, 5001);
        Block_WriteI32(account.m_Chars[0].m_Data, 0, 5001);
        Block_WriteI32(account.m_Chars[0].m_Data, social::kClubIdOffset, -1);
        account.m_SelectedChar = 0;
    }
    void TearDown() override {
        if (SYSTEMINFO != nullptr) SYSTEMINFO->m_Account.m_SelectedChar = -1;
        GuiStage::TearDown();
    }

    static void Click(const std::string& name) {
        ORVOGUI::CWindow* window =
            ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(name.c_str()));
        ASSERT_NE(window, nullptr) << name;
        ORVOGUI::CMouseEventArgs args(window);
        args.m_nButton = 0;
        window->FireEvent(ORVOGUI::StringFromUTF8("MouseClick"), args, ORVOGUI::StringFromUTF8("Window"));
    }
    static std::string Shown(const std::string& name) {
        return platform::Utf16ToUtf8(gui::TextW(gui::Widget(name.c_str())));
    }
    template <class T>
    T& Screen(EStageId id) {
        T* stage = GUIState()->GetStageAs<T>(id);
        EXPECT_NE(stage, nullptr);
        return *stage;
    }
    void Open(EStageId id, int32_t argument) {
        GUIState()->ChangeStage(id, argument);
        for (int i = 0; i < 3; ++i) Frame();
    }
};

TEST_F(SocialScreens, AMailRowOpensTheMailItShowsOrNothingOnceTheListChanged) {
    Open(STAGE_MAILBOX, CStageMailbox::PANEL_LIST);
    CStageMailbox& mailbox = Screen<CStageMailbox>(STAGE_MAILBOX);
    mailbox.AddMail(7, 5101, u"Lee", u"", u"older", "2026-12-01 10:00:00", 0, 0, 1);
    mailbox.AddMail(8, 5101, u"Lee", u"", u"newer %s%n", "2026-12-02 10:00:00", 0, 0, 1);
    ASSERT_EQ(mailbox.m_Mails.size(), 2u);
    EXPECT_EQ(mailbox.m_Mails[0].id, 8u) << "newest first";

    Click("gui_mailbox_list_read0");
    EXPECT_EQ(mailbox.m_nPanel, CStageMailbox::PANEL_READ);
    EXPECT_EQ(Shown("gui_mailbox_readmail_text").substr(0, 10), "newer %s%n");

    // The list loses the row's mail without a refresh of the rows: the row's click finds no
    // mail of its id and opens nothing, rather than whatever now sits in that place.
    mailbox.ShowPanel(CStageMailbox::PANEL_LIST);
    Frame();
    mailbox.m_Mails.erase(mailbox.m_Mails.begin());
    Click("gui_mailbox_list_read0");
    EXPECT_EQ(mailbox.m_nPanel, CStageMailbox::PANEL_LIST);
    // The second row still opens its own mail.
    Click("gui_mailbox_list_read1");
    EXPECT_EQ(mailbox.m_nPanel, CStageMailbox::PANEL_READ);
    EXPECT_EQ(Shown("gui_mailbox_readmail_text").substr(0, 5), "older");
}

// Each relation, comment and privacy request of the friend list is a request in flight: sent once
// under the waiting ring, told as stalled past the bound and again at the next click (which sends
// nothing either), and ended by its answer, after which the next click sends.
TEST_F(SocialScreens, EachFriendListRequestGoesOnceWaitsVisiblyAndTellsItsStall) {
    platform::FakeClock clock(1000000);
    platform::ScopedSystemClock scoped(clock);
    KOGFakePort port;
    CGameClient client(&port, nullptr);
    Open(STAGE_FRIEND_LIST, CFriendListView::CONTEXT_ROOMLIST);
    CStageFriendList& friends = Screen<CStageFriendList>(STAGE_FRIEND_LIST);
    const auto leeListed = [&friends] {
        CRelationInfo lee;
        lee.id = 5101;
        lee.name = u"Lee";
        lee.isFriend = 1;
        friends.m_Relations[lee.id] = lee;
        Block_WriteU32(friends.m_Card, 0, lee.id);
    };
    struct CCase {
        const char* name;
        uint16_t request;
        std::function<void()> ask, answer;
    };
    const CCase cases[] = {
        {"a friend added by name", 0x302D,
         [] {
             gui::SetText("gui_friendlist_register_text", u"Mira");
             Click("gui_friendlist_register");
         },
         [&] { friends.OnMSG_AddFriendError(); }},
        {"a friend deleted", 0x302E,
         [&] {
             leeListed();
             friends.DelFriend(5101, false);
         },
         [&] { friends.OnMSG_DelFriendOK(5101, u"Lee"); }},
        {"a comment changed", 0x306B,
         [&] {
             leeListed();
             Click("gui_friendlist_comment_change");
         },
         [&] { friends.OnMSG_ChangeCommentOK(5101, u"kind"); }},
        {"the privacy options kept", 0x8050, [] { Click("gui_friendlist_mc_option_ok"); },
         [&] { friends.OnMSG_ChangeFriendMode(5001, 0); }},
    };
    const auto sent = [&port](uint16_t id) {
        return std::count_if(port.sent.begin(), port.sent.end(),
                             [id](const KOGSent& s) { return s.id == id; });
    };
    const std::string stalled = "The server has not answered for 10 seconds.";
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        port.sent.clear();
        c.ask();
        GUIState()->Execute(0, 0, nullptr);
        EXPECT_EQ(sent(c.request), 1);
        EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u) << "the screens wait visibly";
        c.ask();
        EXPECT_EQ(sent(c.request), 1) << "nothing more while the first is in flight";
        clock.Advance(10500000);
        GUIState()->Execute(0, 0, nullptr);
        EXPECT_EQ(Shown("gui_message_text").rfind(stalled, 0), 0u) << Shown("gui_message_text");
        Click("gui_message_mc_ok");
        gui::SetText("gui_message_text", u"");
        c.ask();
        EXPECT_EQ(sent(c.request), 1);
        EXPECT_EQ(Shown("gui_message_text").rfind(stalled, 0), 0u) << "told again";
        Click("gui_message_mc_ok");
        c.answer();
        EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
        c.ask();
        EXPECT_EQ(sent(c.request), 2) << "the answer lets the next one go";
        c.answer();
        GUIState()->Execute(0, 0, nullptr);
        Click("gui_message_mc_ok");
    }
}

// The mail list as it shows each kind of mail, read and unread, and the club entries: each row
// its icon (the scheme has every one of them), and the total beside the list the number of
// records it lists, whichever list it is.
TEST_F(SocialScreens, TheMailListShowsEveryKindOfMailByItsIconAndCountsWhatItLists) {
    Open(STAGE_MAILBOX, CStageMailbox::PANEL_LIST);
    CStageMailbox& mailbox = Screen<CStageMailbox>(STAGE_MAILBOX);
    GuiLines::Get().lines.clear();
    // Newest first: the dates give the order of the rows.
    mailbox.AddMail(1, -1, u"", u"", u"notice", "2026-12-01 10:00:00", 0, 0, 1);
    mailbox.AddMail(2, 5101, u"Lee", u"", u"hello", "2026-12-01 10:00:01", 0, 0, 1);
    mailbox.AddMail(3, 5101, u"Lee", u"", u"a gift", "2026-12-01 10:00:02", 900001, 10000, 1);
    mailbox.AddMail(4, -1, u"", u"", u"a prize", "2026-12-01 10:00:03", 900002, 10000, 1);
    mailbox.AddMail(5, 5101, u"Lee", u"", u"unread", "2026-12-01 10:00:04", 0, 0, 0);
    mailbox.AddMail(6, 5101, u"Lee", u"", u"unread gift", "2026-12-01 10:00:05", 900003, 10000, 0);
    Frame();
    const char* const icons[] = {
        "set:mailbox_04 image:list_icon_gift",    "set:mailbox_04 image:list_icon_message",
        "set:mailbox_08 image:list_icon_gift",    "set:mailbox_08 image:list_icon_gift",
        "set:mailbox_08 image:list_icon_message", "set:mailbox_08 image:list_icon_message"};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(gui::ImageOf("gui_mailbox_list_mail" + std::to_string(row)), icons[row]) << row;
    EXPECT_EQ(Shown("gui_mailbox_page_text"), "Total:6") << "read and unread alike";
    EXPECT_EQ(GUIState()->MailIndicator(), 2) << "the menu tells of the unread ones";

    // The club entries: a join request and an invitation, listed with their icons and counted.
    mailbox.ShowPanel(CStageMailbox::PANEL_CLUB_LIST);
    mailbox.AddClubEntry(11, 1, 5002, u"Mira", u"1", "2026-12-02 10:00:00", u"let me in");
    mailbox.AddClubEntry(12, 1, 5101, u"Lee", u"4", "2026-12-02 10:00:01", u"join us");
    Frame();
    EXPECT_EQ(gui::ImageOf("gui_mailbox_list_mail0"), "set:mailbox_08 image:list_icon_invite");
    EXPECT_EQ(gui::ImageOf("gui_mailbox_list_mail1"), "set:mailbox_08 image:list_icon_accept");
    EXPECT_EQ(Shown("gui_mailbox_page_text"), "Total:2");
    for (const std::string& line : GuiLines::Get().lines)
        EXPECT_TRUE(line.find("No ImageSet named") == std::string::npos &&
                    line.find("could not be found in ImageSet") == std::string::npos)
            << line;
}

TEST_F(SocialScreens, MailTypesComeFromTheSenderTheTitleAndTheItem) {
    const struct {
        int32_t sender;
        const char16_t* title;
        int32_t attachment;
        int32_t type;
    } cases[] = {
        {-1, u"", 0, CStageMailbox::TYPE_SYSTEM},
        {5101, u"", 0, CStageMailbox::TYPE_PLAYER},
        {5101, u"", 900001, CStageMailbox::TYPE_GIFT},
        {-1, u"", 900001, CStageMailbox::TYPE_SYSTEM_ITEM},
        {5101, u"SYSTEM", 0, CStageMailbox::TYPE_SYSTEM},
        {5101, u"SYSTEM", 900001, CStageMailbox::TYPE_SYSTEM_ITEM},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStageMailbox::TypeOf(c.sender, c.title, c.attachment), c.type)
            << c.sender << " " << platform::Utf16ToUtf8(c.title) << " " << c.attachment;
}

TEST_F(SocialScreens, AClubNameIsShownAsItCameInTheApplicationState) {
    CStageClub& club = Screen<CStageClub>(STAGE_CLUB);
    club.SetLoggedOn(true);
    CClubListEntry entry;
    Block_WriteU32(entry.bytes, 0, 42);
    const std::u16string name = u"100%s %n%d";
    for (size_t i = 0; i < name.size(); ++i) Block_WriteU16(entry.bytes, 4 + 2 * i, uint16_t(name[i]));
    club.m_Clubs.push_back(entry);
    Open(STAGE_CLUB, 2);
    Click("gui_club_noclub_join");
    Frame();
    club.m_nAppliedClub = 42;
    club.m_bDirty = true;
    Frame();
    EXPECT_NE(Shown("gui_club_join_club_check").find("[100%s %n%d]"), std::string::npos)
        << Shown("gui_club_join_club_check");
}

// An application goes to the club chosen in the list, with or without its information opened:
// "Apply" waits for a club to be chosen, the request names the chosen one, and the answer files
// the application under it, whatever is shown by then.
TEST_F(SocialScreens, AnApplicationGoesToTheClubChosenInTheList) {
    KOGFakePort port;
    CGameClient client(&port, nullptr);
    CStageClub& club = Screen<CStageClub>(STAGE_CLUB);
    club.SetLoggedOn(true);
    for (uint32_t id : {42u, 43u}) {
        CClubListEntry entry;
        Block_WriteU32(entry.bytes, 0, id);
        Block_WriteU16(entry.bytes, 4, uint16_t(u'A' + id - 42));
        club.m_Clubs.push_back(entry);
    }
    Open(STAGE_CLUB, 2);
    Click("gui_club_noclub_join");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(gui::Widget("gui_club_join_club_info_join").IsDisabled()) << "no club chosen yet";
    Click("gui_club_join_club_info_join");
    Frame();
    EXPECT_FALSE(gui::Widget("gui_club_join_club_msg_root").IsVisible(true));
    Click("gui_club_club_list_02_select");
    for (int i = 0; i < 2; ++i) Frame();
    ASSERT_FALSE(gui::Widget("gui_club_join_club_info_join").IsDisabled());
    Click("gui_club_join_club_info_join");
    Frame();
    ASSERT_TRUE(gui::Widget("gui_club_join_club_msg_root").IsVisible(true));
    Click("gui_club_join_club_msg_ok");
    Frame();
    const auto join =
        std::find_if(port.sent.begin(), port.sent.end(), [](const KOGSent& m) { return m.id == 0x8094; });
    ASSERT_NE(join, port.sent.end()) << "the application was sent";
    ASSERT_GE(join->body.size(), 12u);
    EXPECT_EQ(join->body[8] | join->body[9] << 8 | join->body[10] << 16 | join->body[11] << 24, 43)
        << "to the club chosen";
    club.OnGuildJoinMailOk(77);
    EXPECT_EQ(club.m_nAppliedClub, 43);
    EXPECT_EQ(club.m_nApplication, 77u);
}

// The own club's member list comes as the character starts playing, before the club screen was
// ever opened: the screen keeps it, and its member list shows those members once opened.
TEST_F(SocialScreens, TheOwnClubsMembersThatCameBeforeTheScreenWasOpenedAreListed) {
    CStageClub& club = Screen<CStageClub>(STAGE_CLUB);
    club.SetLoggedOn(true);
    Block_WriteI32(SYSTEMINFO->m_Account.m_Chars[0].m_Data, social::kClubIdOffset, 7);
    uint8_t records[2 * CMemberRecord::kSize] = {};
    const std::u16string names[] = {u"Kim", u"Lee"};
    for (size_t m = 0; m < 2; ++m) {
        uint8_t* record = records + m * CMemberRecord::kSize;
        Block_WriteU32(record, 0, uint32_t(5001 + 100 * m));
        Block_WriteU32(record, 4, 7);
        for (size_t i = 0; i < names[m].size(); ++i)
            Block_WriteU16(record, 12 + 2 * i, uint16_t(names[m][i]));
        record[153] = m == 0 ? 1 : 0;  // Kim on line, listed first
    }
    club.OnGuildMemberList(7, 2, records);
    club.OnGuildMemberList(8, 1, records);  // another club's list is no concern of this screen
    ASSERT_EQ(club.m_Members.size(), 2u);

    Open(STAGE_CLUB, 2);
    Click("gui_club_club_right_lab1");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Shown("gui_club_memberlist_01_name"), "Kim");
    EXPECT_EQ(Shown("gui_club_memberlist_02_name"), "Lee");
    EXPECT_EQ(Shown("gui_club_memberlist_page_number"), "1/1");
}

// The member list's invitation box takes the name a leader types after clicking into it: a
// click there raises every window above the box, so the box holds the keys.
TEST_F(SocialScreens, TheInvitationBoxTakesTheNameTypedAfterAClickIntoIt) {
    CStageClub& club = Screen<CStageClub>(STAGE_CLUB);
    club.SetLoggedOn(true);
    Block_WriteI32(SYSTEMINFO->m_Account.m_Chars[0].m_Data, social::kClubIdOffset, 7);
    Open(STAGE_CLUB, 2);
    Click("gui_club_club_right_lab1");
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(gui::Widget("gui_club_memberlist_add").IsVisible(true));
    ORVOGUI::CWindow* box =
        ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8("gui_club_memberlist_add"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(guitest::ClickInto(*box));
    guitest::TypeText(u"Mira");
    Frame();
    EXPECT_EQ(Shown("gui_club_memberlist_add"), "Mira");
}

// A presence status is read only when the server's length says it holds the whole block; a
// shorter one leaves the relation as it was, on line or not.
TEST_F(SocialScreens, PresenceStatusesAreReadOnlyWhenTheirLengthHoldsThem) {
    CStageFriendList& friends = Screen<CStageFriendList>(STAGE_FRIEND_LIST);
    uint8_t status[CStageFriendList::kStatusSize] = {2, 1, 0, 0, 30, 0, 0, 0, 11};
    const struct {
        uint32_t length;
        bool taken;
    } cases[] = {{0, false}, {8, false}, {23, false}, {25, false}, {24, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        friends.OnMSG_AddFriendOK(5101, u"Lee", 1, status, c.length);
        const CRelationInfo* lee = friends.FindRelation(5101);
        ASSERT_NE(lee, nullptr);
        EXPECT_EQ(lee->online, c.taken ? 1 : 0);
        EXPECT_EQ(lee->sex, c.taken ? 2 : 0);
        EXPECT_EQ(lee->played, c.taken ? 30u : 0u);
        friends.OnMSG_RelationHello(5101, status, c.length);
        EXPECT_EQ(friends.FindRelation(5101)->won, c.taken ? 11u : 0u);
    }
}

// A club's explanation is taken up to the length the server gives, or its first zero unit.
TEST_F(SocialScreens, AClubExplanationStopsAtItsLengthOrItsEnd) {
    CStageClub& club = Screen<CStageClub>(STAGE_CLUB);
    uint8_t info[304] = {}, extra[28] = {};
    Block_WriteU32(info, 0, 9);
    const struct {
        const char16_t* text;
        uint32_t length;
        const char* kept;
    } cases[] = {{u"Late games", 4, "Late"}, {u"Late", 100, "Late"}, {u"", 0, ""}, {nullptr, 5, ""}};
    for (const auto& c : cases) {
        club.OnGuildInfo(9, info, extra, c.length, c.text);
        ASSERT_NE(club.Cached(9), nullptr);
        EXPECT_EQ(platform::Utf16ToUtf8(club.Cached(9)->explanation), c.kept) << c.length;
    }
}

// The achievement texts come from the language module: a tip's text is filled with the count
// still missing as a value; its other "%" sequences stay as written.
TEST_F(SocialScreens, AchievementTextsAreFilledNeverReadAsFormats) {
    // The data folder is the test process's: the language module gets its own texts back.
    const std::string texts = m_Data.Read("language.strings");
    ASSERT_FALSE(texts.empty());
    struct Restore {
        const orvotest::TempFolder& data;
        const std::string& texts;
        ~Restore() { data.Write("language.strings", texts); }
    } restore{m_Data, texts};
    {
        platform::StringTable table;
        ASSERT_TRUE(table.Parse(texts)) << table.Error();
        platform::StringTableWriter language;
        for (const auto& [id, text] : table.Entries()) language.Set(id, text);
        language.Set(30000, "Still %s to go: %n%d more %x!");
        language.Set(30001, "Play %n%n%n%s");
        m_Data.Write("language.strings", language.ToText());
    }
    CGameApp app(m_Data.Path());
    const CAchieveTipTable saved = SYSTEMINFO->m_AchieveTipTable;
    SYSTEMINFO->m_AchieveTipTable.clear();
    SYSTEMINFO->m_AchieveTipTable[1] = CAchieveTip{0, 0, 100, 50};  // goals (offset 144): 30 to go
    SYSTEMINFO->m_AchieveTipTable[2] = CAchieveTip{0, 0, 100, 0};   // no value: the text as it is
    Block_WriteI32(SYSTEMINFO->m_Account.m_Chars[0].m_Data, 144, 20);
    CStageAchievement& screen = Screen<CStageAchievement>(STAGE_ACHIEVEMENT);
    EXPECT_EQ(screen.BuildPages(), 2);
    SYSTEMINFO->m_AchieveTipTable = saved;
    EXPECT_EQ(platform::Utf16ToUtf8(screen.m_Pages[1]), "Still 30 to go: %n%d more %x!");
    EXPECT_EQ(platform::Utf16ToUtf8(screen.m_Pages[2]), "Play %n%n%n%s");
    Open(STAGE_ACHIEVEMENT, 0);
    EXPECT_EQ(Shown("gui_achievement_systemmail_text").substr(0, 29), "Still 30 to go: %n%d more %x!");
    EXPECT_EQ(Shown("gui_achievement_systemmail_page"), "1/2");
}

// A player's club emblem (the second of the emblems the room shows by a seat) is the word of
// the club screen's list, which the data objects reach through the application's shell and the
// GUI's; a club the list lacks has none.
TEST_F(SocialScreens, APlayersClubEmblemIsTheClubListsWord) {
    CGameApp app(m_Data.Path());
    Gui_Install();
    CStageClub& club = Screen<CStageClub>(STAGE_CLUB);
    CClubListEntry entry;
    Block_WriteU32(entry.bytes, 0, 42);
    Block_WriteU32(entry.bytes, 72, 0x00120034u);
    club.m_Clubs.push_back(entry);
    uint8_t player[CRoomAvatar::kSize] = {};
    for (const auto& [id, word] : {std::pair<int32_t, int32_t>{42, 0x00120034}, {43, 0}, {-1, 0}}) {
        Block_WriteI32(player, 424, id);
        EXPECT_EQ(SYSTEMINFO->GetPlayerEmblem(2, player), word) << id;
    }
    SetGuiShell(nullptr);
}

// The friend-mode options: a player's mail without an item from a refused sender is deleted
// at once and never listed; blocked players are always refused, items always come.
TEST_F(SocialScreens, MailFromRefusedSendersIsNotListed) {
    CStageMailbox& mailbox = Screen<CStageMailbox>(STAGE_MAILBOX);
    CStageFriendList& friends = Screen<CStageFriendList>(STAGE_FRIEND_LIST);
    enum Relation { NONE, FRIEND, BLOCKED };
    const struct {
        Relation relation;
        uint32_t bits;
        int32_t attachment;
        bool listed;
    } cases[] = {
        {NONE, 0, 0, true},      {NONE, 0x10, 0, false},     {NONE, 0x10, 900001, true},
        {FRIEND, 0x10, 0, true}, {FRIEND, 0x12, 0, false},   {FRIEND, 0x02, 0, false},
        {BLOCKED, 0, 0, false},  {BLOCKED, 0, 900001, true},
    };
    uint32_t id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.relation << " " << c.bits << " " << c.attachment);
        friends.OnMSG_DelFriendOK(5101, u"Lee");
        friends.OnMSG_DelEnemyOK(5101, u"Lee");
        if (c.relation == FRIEND) friends.OnMSG_AddFriendOK(5101, u"Lee", 0, nullptr, 0);
        if (c.relation == BLOCKED) friends.OnMSG_AddEnemyOK(5101, u"Lee");
        Block_WriteU32(SYSTEMINFO->m_Account.m_Chars[0].m_Data, social::kFriendModeOffset, c.bits);
        mailbox.m_Mails.clear();
        mailbox.AddMail(++id, 5101, u"Lee", u"", u"hello", "2026-12-01 10:00:00", c.attachment,
                        c.attachment != 0 ? 10000 : 0, 0);
        EXPECT_EQ(mailbox.m_Mails.size(), c.listed ? 1u : 0u);
    }
}

}  // namespace
