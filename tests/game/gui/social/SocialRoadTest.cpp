// The social screens on the demo data against the local server, driven by clicks on their
// windows: a friend added by name and removed from the friend list, a mail with an item sent
// from the mailbox and one read there (the item reaching the inventory on the first reading),
// a club founded and a club joined. The other player is a raw link in the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "game/gui/ScreenWidgetNames.h"
#include "gui/GuiScreens.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageAchievement.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageGMMail.h"
#include "gui/social/StageMailbox.h"
#include "gui/social/StagePlayerList.h"
#include "net/KOGCatalogue.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "support/ServerTestSupport.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

namespace {

using orvotest::Bytes;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

// Byte offset, within a character's data block, of the signed 32-bit club id. The tests use -1 for
// a character in no club, and they wait on this word to see the client take in a founding or an
// accepted application.
constexpr size_t kClubIdOffset = 1056;

// Fixture that joins a local server, the game client with its screens and, where a test asks for
// it, a second player on a raw link. All of them move through Step, so a test clicks and then
// waits with Until for the effect. LeeGot and LeeFields use the raw link, so LeeOnLine has to come
// first. Play also has to come before any step that needs a logged-on character.
class SocialRoad : public guitest::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the server and the client would be started on a stage that failed to set up.
        if (HasFatalFailure()) return;
        server = std::make_unique<orvotest::LocalServer>();
        client = std::make_unique<CGameClient>(nullptr);
        Gui_InstallScreens(client.get());
    }
    void TearDown() override {
        // The items made by AddItem are deleted here and the former pointers go back into the
        // shared table, so no later test sees a replaced item.
        for (auto& [id, previous] : m_Replaced) {
            delete SYSTEMINFO->m_ItemTable[id];
            SYSTEMINFO->m_ItemTable[id] = previous;
        }
        // The raw link and the client go before the server they are connected to, and all three go
        // before the base takes the GUI stage down.
        lee.reset();
        client.reset();
        server.reset();
        GuiStage::TearDown();
    }

    // One turn of the whole setup: the server works first, then the client and the raw link take
    // what has arrived, and the frame comes last so that the windows show the state of this same
    // turn. The link is polled only once LeeOnLine has made it.
    void Step() {
        server->Step();
        client->UpdateFrame();
        if (lee) lee->Poll();
        Frame();
    }
    bool Until(const std::function<bool()>& done) {
        return orvotest::Until([&] { Step(); }, done);
    }
    // Waits for the message of this id with index nth, counted from 0. Finding a message does not
    // remove it, which is why LeeFields can read the same one afterwards. A test that expects a
    // second message of an id must pass 1, or the wait ends at once on the first.
    bool LeeGot(uint16_t id, size_t nth = 0) {
        return Until([&] { return lee->Find(id, nth) != nullptr; });
    }

    // The game's player: logs on and plays the character, whose record the account keeps in
    // slot 0 (as the log-on screen stores it).
    void Play(const char16_t* account, uint32_t character, int32_t club) {
        client->SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f);
        client->Login(account, u"orvo", nullptr, 0);
        // Progress is read from the server's own log, so this text and the one for the character
        // below must match the server's wording exactly or the wait runs out.
        const std::string onLine = "account '" + platform::Utf16ToUtf8(account) + "' on line as user";
        // An ASSERT in a helper such as this one returns from the helper only. The test that
        // called it is marked failed but runs on with whatever was set up so far.
        ASSERT_TRUE(Until([&] { return server->Logged(onLine); }));
        CAccountInfo& account_ = SYSTEMINFO->m_Account;
        Block_WriteI32(account_.m_Header, 4, int32_t(character));
        Block_WriteI32(account_.m_Header, 8, -1);
        Block_WriteI32(account_.m_Header, 12, -1);
        CAccountChar& own = account_.m_Chars[0];
        Block_WriteI32(own.m_Data, 0, int32_t(character));
        // The club is the caller's word for the client's copy and is not asked from the server.
        // Kim is played with -1 in the friend and mail tests and with 1 where the mailbox has to
        // show her club's entries. Tests that wait for a new club id depend on starting from -1.
        Block_WriteI32(own.m_Data, kClubIdOffset, club);
        account_.m_SelectedChar = 0;
        client->SendSelectCharacter(character);
        const std::string plays = "plays character " + std::to_string(character);
        ASSERT_TRUE(Until([&] { return server->Logged(plays); }));
    }
    // The other player, on a raw link: player2, playing Lee (5101, a member of club 1, whose
    // leader is Kim, 5001).
    void LeeOnLine() {
        // This first link serves only to learn where to go next: its answer gives the port and the
        // user number for the second link, which is the one kept in lee. The first one closes when
        // the function ends.
        RawLink login(server->Port());
        // Step polls only lee, so the condition has to poll this local link itself before it looks
        // for the message.
        ASSERT_TRUE(Until([&] { return login.Poll(), login.Find(0x2000) != nullptr; }));
        login.Request(0x3000, {V(9950), V(0)});
        ASSERT_TRUE(Until([&] { return login.Poll(), login.Find(0x2003) != nullptr; }));
        // A reference into the message that login holds, so it may be used only while login lives.
        // The port is read from the 16 bits at byte 16 and the user number from the 32 bits at
        // byte 20.
        const Bytes& address = login.Find(0x2003)->body;
        leeUser = ONC::LoadUInt32(&address[20]);
        lee = std::make_unique<RawLink>(ONC::LoadUInt16(&address[16]));
        ASSERT_TRUE(LeeGot(0x2004));
        lee->Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(leeUser)});
        ASSERT_TRUE(LeeGot(0x200A));
        lee->Request(0x3020, {V(leeUser), V(5101)});
        ASSERT_TRUE(LeeGot(0x3028));
    }
    // Decodes a stored message by the layout that the catalogue gives for its id over TCP. The
    // checks are EXPECT because gtest's ASSERT needs a void function. When the message is missing,
    // the test fails and the caller gets fields that were never filled.
    KOGFieldValues LeeFields(uint16_t id, size_t nth = 0) {
        KOGFieldValues f;
        const char* reason = "";
        const orvotest::Message* m = lee->Find(id, nth);
        EXPECT_NE(m, nullptr) << std::hex << id;
        if (m) {
            EXPECT_TRUE(KOGReadFields(KOGCatalogueRow(KOGTransport::Tcp, id)->layout, m->body.data(),
                                      uint32_t(m->body.size()), f, &reason))
                << reason;
        }
        return f;
    }
    // The server's log as one text, streamed into assertions. gtest evaluates a streamed message
    // only when the assertion fails, so a passing test does not pay for joining the lines.
    std::string Lines() const {
        std::string text;
        for (const std::string& line : server->lines) text += line + "\n";
        return text;
    }

    // A click of the left (0) or right (1) button on a window, as the GUI delivers it.
    static void Click(const std::string& name, unsigned button = 0, const char* event = "MouseClick") {
        // The event is fired straight at the window found by name, so the mouse position and
        // whatever windows lie above it play no part. A name that does not exist fails here with
        // that name in the message.
        ORVOGUI::CWindow* window =
            ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(name.c_str()));
        ASSERT_NE(window, nullptr) << name;
        ORVOGUI::CMouseEventArgs args(window);
        args.m_nButton = button;
        window->FireEvent(ORVOGUI::StringFromUTF8(event), args, ORVOGUI::StringFromUTF8("Window"));
    }
    static void Type(const char* name, const std::u16string& text) { gui::SetTextW(gui::Widget(name), text); }
    static std::string Shown(const std::string& name) {
        return platform::Utf16ToUtf8(gui::TextW(gui::Widget(name.c_str())));
    }
    static bool Visible(const char* name) { return ZURIRURI::GetWidget(name).IsVisible(true); }

    template <class T>
    T& Screen(EStageId id) {
        T* stage = GUIState()->GetStageAs<T>(id);
        EXPECT_NE(stage, nullptr);
        return *stage;
    }
    // The meaning of the argument belongs to the stage: the mailbox gets the number of the panel
    // to open. The three steps give the new stage a few turns with the server before the test
    // clicks on it.
    void Open(EStageId id, int32_t argument = 0) {
        GUIState()->ChangeStage(id, argument);
        for (int i = 0; i < 3; ++i) Step();
    }

    // An item of the table, replacing the data's item at that id for the test.
    CItemInfo& AddItem(int32_t id, const char* name) {
        // The table owns the new item until TearDown deletes it. Use an id once per test, since
        // TearDown restores the saved pointers in the order they were added. The returned
        // reference lets the caller set further properties.
        auto* item = new CItemInfo;
        item->Name = name;
        m_Replaced.emplace_back(id, SYSTEMINFO->m_ItemTable[id]);
        SYSTEMINFO->m_ItemTable[id] = item;
        return *item;
    }
    CAccountChar& Own() { return SYSTEMINFO->m_Account.m_Chars[0]; }

    // Mira founds a club through the screen's four steps.
    void Found(const std::u16string& name, const std::u16string& explanation) {
        Play(u"player1", 5002, -1);
        // The card exists only in the client's inventory; the server is not told of it. The map
        // key 777 repeats the object number in the record's first word.
        CItemObject card;  // the founding card the first step asks for
        Block_WriteU32(card.m_Record, 0, 777);
        Block_WriteI32(card.m_Record, 4, CStageClub::kFoundingCard);
        Block_WriteU16(card.m_Record, 12, 1);
        Own().m_Inventory[777] = card;
        CStageClub& club = Screen<CStageClub>(STAGE_CLUB);
        club.SetLoggedOn(true);
        Open(STAGE_CLUB, 2);
        Click("gui_club_noclub_create");
        Step();
        ASSERT_EQ(club.m_Panel.shown, CStageClub::PANEL_FOUND_NAME);
        Type("gui_club_create_club_nametext", name);
        Type("gui_club_create_club_explaintext", explanation);
        Click("gui_club_create_club_button_next_01");
        Step();
        ASSERT_EQ(club.m_Panel.shown, CStageClub::PANEL_FOUND_EMBLEM);
        // Both halves of this word are non-zero and differ, so the founding test can recognise it
        // when it reads the emblem back from the server's club information.
        club.m_nFoundingEmblem = 0x00020003;  // as the icon table's picks leave it
        Click("gui_club_create_club_button_next");
        Step();
        ASSERT_EQ(club.m_Panel.shown, CStageClub::PANEL_FOUND_UNIFORM);
        // Slots 2, 3 and 5 of each uniform get 10002, 10003 and 10005. Because the number depends
        // on the slot, a word that lands in the wrong place shows up when the record is read back.
        for (auto& uniform : club.m_FoundingUniforms)
            for (int slot : {2, 3, 5}) uniform[slot] = uint32_t(10000 + slot);
        // The emblem step and the uniform step share this button name. The panel checks between
        // the clicks are what prove that each click moved on by one step.
        Click("gui_club_create_club_button_next");
        Step();
        ASSERT_EQ(club.m_Panel.shown, CStageClub::PANEL_FOUND_SUMMARY);
        Click("gui_club_create_club_button_finish");
        // Play put -1 here, so any other value means that the client has taken in the server's
        // answer to the founding. The tests read the new club's number from the same word.
        ASSERT_TRUE(Until([&] { return Block_ReadI32(Own().m_Data, kClubIdOffset) != -1; })) << Lines();
    }

    // The id and the pointer that stood in the table before. These earlier items are only kept for
    // restoring and are not deleted by the fixture.
    std::vector<std::pair<int32_t, CItemInfo*>> m_Replaced;
    // Members are destroyed in reverse order of declaration, so lee goes first, then the client,
    // then the server, the same order that TearDown follows.
    std::unique_ptr<orvotest::LocalServer> server;
    std::unique_ptr<CGameClient> client;
    std::unique_ptr<RawLink> lee;
    // Lee's user number, 0 until LeeOnLine has read it. Lee's requests after the log-on begin with
    // it.
    uint32_t leeUser = 0;
};

TEST_F(SocialRoad, EveryWindowTheSocialScreensLookUpExists) {
    const struct {
        const char* screen;
        std::vector<std::string> names;
    } cases[] = {
        {"club", screenwidgets::Club()},
        {"mailbox", screenwidgets::Mailbox()},
        {"friend list", screenwidgets::FriendList()},
        {"player list", screenwidgets::PlayerList()},
        {"achievement", screenwidgets::Achievement()},
        {"game-master mail", screenwidgets::GMMail()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // An empty list would pass the loop below without checking a single window.
        EXPECT_FALSE(c.names.empty());
        for (const std::string& name : c.names) EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    }
}

TEST_F(SocialRoad, AFriendIsAddedByNameAndRemovedFromTheRowMenu) {
    Play(u"player1", 5001, -1);
    Open(STAGE_FRIEND_LIST);
    CStageFriendList& friends = Screen<CStageFriendList>(STAGE_FRIEND_LIST);
    Type("gui_friendlist_register_text", u"Lee");
    Step();
    Click("gui_friendlist_register");
    ASSERT_TRUE(Until([&] { return friends.FindRelation(5101) != nullptr; })) << Lines();
    EXPECT_EQ(platform::Utf16ToUtf8(friends.FindRelation(5101)->name), "Lee");
    // Lee is not on line in this test, so only the relation itself is checked here and not its
    // presence.
    EXPECT_TRUE(friends.FindRelation(5101)->isFriend);
    ASSERT_TRUE(Until([&] { return Shown("gui_friendlist_list_name0") == "Lee"; }))
        << Shown("gui_friendlist_list_name0");

    // The row menu's delete asks first; yes removes the friend on the server and in the list.
    Click("gui_friendlist_list_btn0", 1);
    Click("gui_friendlist_list_menu_delete0");
    Step();
    EXPECT_TRUE(Visible("gui_friendlist_msg"));
    Click("gui_friendlist_mbu_msg_yes");
    ASSERT_TRUE(Until([&] { return friends.FindRelation(5101) == nullptr; })) << Lines();
    // The relation is gone before the row has to be, so the row gets a wait of its own. It may end
    // up with an empty name or be hidden altogether; either counts as removed.
    ASSERT_TRUE(Until(
        [&] { return Shown("gui_friendlist_list_name0").empty() || !Visible("gui_friendlist_list_item0"); }));
}

TEST_F(SocialRoad, AMailCarriesAnItemOutAndAnotherIsReadAndReceived) {
    // The shirt stands at item id 10000, the one that the gift's record is later expected to name.
    CItemInfo& shirt = AddItem(10000, "Shirt");
    shirt.CanExchange = true;
    shirt.Type = 2;
    LeeOnLine();
    Play(u"player1", 5001, -1);
    client->SendGetCharacterItems(5001);
    ASSERT_TRUE(Until([&] { return !Own().m_Inventory.empty(); }));
    // The object number follows the shirt through the whole test: out of this inventory, through
    // Lee's mail, into the gift and back into the inventory.
    const uint32_t object = Own().m_Inventory.begin()->first;
    const int32_t tab = Own().m_Inventory.begin()->second.GetBagTab();

    // The inventory's screen opens the mailbox on the send-item panel with the object.
    Open(STAGE_MAILBOX, CStageMailbox::PANEL_SEND_ITEM);
    CStageMailbox& mailbox = Screen<CStageMailbox>(STAGE_MAILBOX);
    mailbox.SetAttachment(object, tab);
    EXPECT_EQ(Shown("gui_mailbox_senditem_item_name"), "Shirt");
    // The label's text id is counted from the bag tab: tab 0 shows text 2703 and tab 1 would show
    // 2704.
    EXPECT_EQ(Shown("gui_mailbox_senditem_item_type"), platform::Utf16ToUtf8(GuiText(2703 + tab)));
    Type("gui_mailbox_senditem_friendlist", u"Lee");
    Type("gui_mailbox_senditem_item_text", u"For the match");
    Click("gui_mailbox_senditem_item_send");
    // Waits for both ends, the message at Lee's link and the item leaving the sender. An empty
    // inventory can serve as the sign because the shirt is the only object in it.
    ASSERT_TRUE(Until([&] { return lee->Find(0x3066) != nullptr && Own().m_Inventory.empty(); })) << Lines();

    // Lee finds the shirt in the mail, takes it on reading and mails it back.
    lee->Request(0x305C, {V(leeUser), V(0), V(1)});
    ASSERT_TRUE(LeeGot(0x305B));
    const KOGFieldValues sent = LeeFields(0x305B);
    // Only the first 13 characters, the length of "For the match", are compared, so anything that
    // follows the typed text does not matter.
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(sent.args[4].p)).substr(0, 13), "For the match");
    EXPECT_EQ(uint32_t(sent.args[6].i), object);
    // The first field of the mail Lee received is its id, which the reading request has to name.
    lee->Request(0x305E, {V(leeUser), V(0), V(uint32_t(sent.args[0].i))});
    ASSERT_TRUE(LeeGot(0x803E));
    const std::u16string back = u"Too small";
    // The length before the texts is in bytes and includes the closing zero unit: "Too small" has
    // 9 characters, so 2 * 9 + 2 gives 20.
    lee->Request(0x305D, {V(leeUser), V(5001), V(object), V(2), V(uint32_t(2 * back.size() + 2)), T(u""),
                          T(back.c_str())});
    ASSERT_TRUE(LeeGot(0x8062));

    // In Kim's mailbox the gift is a mail with an item; reading it the first time brings the
    // item into the inventory and offers to wear it.
    Open(STAGE_MAILBOX, CStageMailbox::PANEL_LIST);
    client->SendGetMailList(1);
    ASSERT_TRUE(Until([&] { return !mailbox.m_Mails.empty(); }));
    // A copy, because the list's own record changes once the gift is read, and these checks are
    // about the unread state.
    const CMailRecord gift = mailbox.m_Mails.front();
    EXPECT_EQ(gift.type, CStageMailbox::TYPE_GIFT);
    EXPECT_EQ(uint32_t(gift.attachment), object);
    EXPECT_EQ(gift.item, 10000u);
    EXPECT_EQ(gift.read, 0);
    Step();
    Click("gui_mailbox_list_read0");
    // No step has run since the click, so the panel must open from what the list already holds.
    // The button for wearing the item stays hidden until the server's answer has put the object
    // into the inventory.
    EXPECT_EQ(mailbox.m_nPanel, CStageMailbox::PANEL_GIFT);
    EXPECT_EQ(Shown("gui_mailbox_reciveitem_from"), "Lee");
    EXPECT_EQ(Shown("gui_mailbox_reciveitem_item_name"), "Shirt");
    EXPECT_NE(Shown("gui_mailbox_reciveitem_item_text").find("Too small"), std::string::npos);
    EXPECT_FALSE(Visible("gui_mailbox_reciveitem_item_equip"));
    ASSERT_TRUE(Until([&] { return Own().m_Inventory.count(object) == 1; })) << Lines();
    Step();
    EXPECT_TRUE(Visible("gui_mailbox_reciveitem_item_equip"));
    EXPECT_EQ(mailbox.m_nReceivedObject, object);

    // Read again, the gift says it was received; the server hands out nothing more.
    ASSERT_TRUE(Until([&] { return !mailbox.m_Mails.empty() && mailbox.m_Mails.front().read == 1; }));
    mailbox.ShowPanel(CStageMailbox::PANEL_LIST);
    Step();
    Click("gui_mailbox_list_read0");
    EXPECT_EQ(Shown("gui_mailbox_reciveitem_item_day"), platform::Utf16ToUtf8(GuiText(2724)));
    EXPECT_FALSE(Visible("gui_mailbox_reciveitem_item_equip"));
    // The server took the second reading before this request (a link's requests go in order).
    client->SendGetCharacterItems(5001);
    // Counts the log lines that contain the piece; a line holding it twice still counts once.
    auto logged = [&](const std::string& piece) {
        return std::count_if(server->lines.begin(), server->lines.end(),
                             [&](const std::string& line) { return line.find(piece) != std::string::npos; });
    };
    // The count is 2 because the test already asked for the items once at its start. Waiting for 1
    // would pass at once and could count the mail lines before the second reading was logged.
    ASSERT_TRUE(Until([&] { return logged("SendGetCharacterItems") == 2; }));
    EXPECT_EQ(logged("(object " + std::to_string(object) + ") of mail"), 2) << Lines();  // Lee's, then Kim's
}

TEST_F(SocialRoad, AClubIsFoundedThroughItsFourSteps) {
    LeeOnLine();
    Found(u"Night Owls", u"We play late, every night of the week.");
    CStageClub& club = Screen<CStageClub>(STAGE_CLUB);

    // The club is everyone's news; the founder's screen lists it with its founder and emblem.
    const int32_t number = Block_ReadI32(Own().m_Data, kClubIdOffset);
    ASSERT_TRUE(LeeGot(0x80B0));
    const KOGFieldValues created = LeeFields(0x80B0);
    EXPECT_EQ(created.args[0].i, number);
    EXPECT_EQ(created.args[1].i, 5002);
    EXPECT_EQ(KOGNarrow(reinterpret_cast<const char16_t*>(created.args[6].p)), "Night Owls");
    ASSERT_FALSE(club.m_Clubs.empty());
    // The new club is expected at the end of the list, behind the clubs that were there before.
    const CClubListEntry& listed = club.m_Clubs.back();
    EXPECT_EQ(listed.Id(), uint32_t(number));
    EXPECT_EQ(platform::Utf16ToUtf8(listed.Name()), "Night Owls");
    EXPECT_EQ(listed.Members(), 1u);
    // The founding record went with every outfit word set: the picks, and 0 for the rest.
    lee->Request(0x80AF, {V(leeUser), V(number)});
    ASSERT_TRUE(LeeGot(0x80CD));
    const Bytes& info = lee->Find(0x80CD)->body;
    // The highest byte read below is 299, the end of the last of 24 words from offset 204, so this
    // size check covers every access.
    ASSERT_GE(info.size(), 336u);
    // The 24 words are two outfits of 12 slots each. For k = 14 the slot is 2 again, the word lies
    // at 204 + 56 = 260 and 10002 is expected.
    for (uint32_t k = 0; k < 24; ++k) {
        const uint32_t slot = k % 12;
        const bool picked = slot == 2 || slot == 3 || slot == 5;
        EXPECT_EQ(KOGGet32(&info[204 + 4 * k]), picked ? 10000 + slot : 0u) << k;
    }
    EXPECT_EQ(KOGGet32(&info[148]), 0x00020003u);  // where the club screen reads the emblem
    // The founder's member list comes from the server with the founder as the leader.
    ASSERT_TRUE(Until([&] { return club.m_Members.size() == 1; }));
    EXPECT_EQ(club.m_Members[0].Id(), 5002u);
    EXPECT_EQ(club.m_Members[0].Class(), 4);
}

TEST_F(SocialRoad, AClubIsJoinedByApplicationAndTheLeadersAnswer) {
    // Lee leaves club 1 of the data and founds a club of his own.
    LeeOnLine();
    lee->Request(0x809A, {V(leeUser), V(1)});
    ASSERT_TRUE(LeeGot(0x80B8));
    // 96 bytes are the 24 outfit words of a founding record, all left at 0 here, and 64 bytes hold
    // the name's 32 UTF-16 units.
    uint8_t uniforms[96] = {}, name[64] = {};
    KOGPutFixedText(name, u"Lee's club", 32);
    lee->Request(0x8093, {V(leeUser), V(0x00010002), V(0), T(uniforms), T(name), V(1), T(u"")});
    ASSERT_TRUE(LeeGot(0x80B0));
    const uint32_t number = uint32_t(LeeFields(0x80B0).args[0].i);

    Play(u"player1", 5002, -1);
    CStageClub& club = Screen<CStageClub>(STAGE_CLUB);
    club.SetLoggedOn(true);
    client->SendGetGuildList();
    // Two clubs are club 1 of the data, which stays after Lee has left it, and the one he has just
    // founded.
    ASSERT_TRUE(Until([&] { return club.m_Clubs.size() == 2; }));
    Open(STAGE_CLUB, 2);
    Click("gui_club_noclub_join");
    Step();
    ASSERT_EQ(club.m_Panel.shown, CStageClub::PANEL_JOIN);
    std::string line;
    // The club's place in the list is not assumed: every line is searched for the name, and the
    // name of the matching line's button is kept. Lines count from 1 with two digits, so the
    // second one gives "gui_club_club_list_02_select".
    ASSERT_TRUE(Until([&] {
        for (int n = 1; n <= CStageClub::kLines; ++n)
            if (Shown(gui::Named("gui_club_club_list_%02d_name", n)) == "Lee's club")
                line = gui::Named("gui_club_club_list_%02d_select", n);
        return !line.empty();
    }));
    Click(line, 0, "MouseDoubleClick");
    // The club's details come from the server, so the test waits until they are cached as well as
    // shown before it applies.
    ASSERT_TRUE(
        Until([&] { return club.m_ClubShown.shown == int32_t(number) && club.Cached(number) != nullptr; }));
    Click("gui_club_join_club_info_join");
    Step();
    Type("gui_club_join_club_msg_info", u"Let me play");
    Click("gui_club_join_club_msg_ok");
    // 0 means that no application is pending. The server's answer puts the application's number
    // here, and the acceptance sets it back to 0 and the applied club to -1.
    ASSERT_TRUE(Until([&] { return club.m_nApplication != 0; })) << Lines();
    EXPECT_EQ(club.m_nAppliedClub, int32_t(number));

    // The leader finds the application among the club entries and accepts it.
    lee->Request(0x80AC, {V(leeUser)});
    // The entry itself is message 0x80C8, while the wait is for 0x80C9. Reading the entry straight
    // afterwards relies on it arriving before that message.
    ASSERT_TRUE(LeeGot(0x80C9));
    const KOGFieldValues entry = LeeFields(0x80C8);
    EXPECT_EQ(uint32_t(entry.args[0].i), club.m_nApplication);
    EXPECT_EQ(uint32_t(entry.args[1].i), number);
    EXPECT_EQ(entry.args[2].i, 5002);
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(entry.args[4].p)), "1");
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(entry.args[6].p)).substr(0, 11), "Let me play");
    lee->Request(0x8096, {V(leeUser), V(number), V(5002), V(uint32_t(entry.args[0].i)), V(3)});
    ASSERT_TRUE(Until([&] { return Block_ReadI32(Own().m_Data, kClubIdOffset) == int32_t(number); }))
        << Lines();
    ASSERT_TRUE(LeeGot(0x80B6));
    EXPECT_EQ(club.m_nApplication, 0u);
    EXPECT_EQ(club.m_nAppliedClub, -1);
    ASSERT_TRUE(Until([&] { return club.m_Members.size() == 2; }));
    EXPECT_EQ(club.m_Members[0].Id(), 5101u);
    EXPECT_EQ(club.m_Members[1].Id(), 5002u);
}

TEST_F(SocialRoad, ThePlayerListShowsWhoIsOnLineAndItsMenuAddsAFriend) {
    LeeOnLine();
    Play(u"player1", 5001, -1);
    Open(STAGE_PLAYER_LIST, 0);
    std::map<std::string, int> rows;
    ASSERT_TRUE(Until([&] {
        // Cleared at each try, so names from an earlier, partly filled list do not count towards
        // the two. The map is keyed by name because the order of the rows is not assumed.
        rows.clear();
        for (int n = 0; n < CStagePlayerList::kRows; ++n)
            if (!Shown(gui::Named("gui_playerlist_list_name%d", n)).empty())
                rows[Shown(gui::Named("gui_playerlist_list_name%d", n))] = n;
        return rows.size() == 2;
    })) << Lines();
    ASSERT_EQ(rows.count("Kim"), 1u);
    ASSERT_EQ(rows.count("Lee"), 1u);

    // Lee's row menu: add as a friend, which the friend list then holds.
    const int row = rows["Lee"];
    Click(gui::Named("gui_playerlist_list_btn%d", row), 1);
    Step();
    EXPECT_TRUE(Visible(gui::Named("gui_playerlist_list_menu%d", row).c_str()));
    Click(gui::Named("gui_playerlist_list_menu_add%d", row));
    // The friend list was never opened in this test; its stage takes in the server's answer while
    // the player list is the one on show.
    CStageFriendList& friends = Screen<CStageFriendList>(STAGE_FRIEND_LIST);
    ASSERT_TRUE(Until([&] { return friends.FindRelation(5101) != nullptr; })) << Lines();
    EXPECT_TRUE(friends.FindRelation(5101)->isFriend);
    EXPECT_TRUE(friends.FindRelation(5101)->online);
}

// With the game's word filters loaded, a club's name and explanation go out masked.
TEST_F(SocialRoad, ClubTextsPassTheWordFilterBeforeTheyGo) {
    // The application must exist before the club is founded, since the filter has to be loaded
    // when the texts are sent. The check below keeps the test from running without it.
    CGameApp app(m_Data.Path());
    ASSERT_TRUE(app.HasFilterModule());
    LeeOnLine();
    Found(u"Owls badword", u"No badword on the pitch, ever, please.");
    ASSERT_TRUE(LeeGot(0x80B0));
    const KOGFieldValues created = LeeFields(0x80B0);
    EXPECT_EQ(KOGNarrow(reinterpret_cast<const char16_t*>(created.args[6].p)), "Owls *******");
    lee->Request(0x80AF, {V(leeUser), V(uint32_t(created.args[0].i))});
    ASSERT_TRUE(LeeGot(0x80CD));
    const std::string explanation = KOGNarrow(static_cast<const char16_t*>(LeeFields(0x80CD).args[4].p));
    // The mask keeps the length, one star for each of the 7 letters of "badword", so the masked
    // explanation still has the 38 characters that were typed.
    EXPECT_EQ(explanation.substr(0, 38), "No ******* on the pitch, ever, please.");
}

TEST_F(SocialRoad, MailToTheGameMastersReachesTheServerAndEmptiesThePanel) {
    Play(u"player1", 5001, -1);
    Open(STAGE_GM_MAIL, 0);
    Type("gui_gm_subject_input_text", u"Stuck ball");
    // The "%s" must arrive as typed, which shows that the text is not used as a format anywhere on
    // its way to the server.
    Type("gui_gm_content_input_text", u"The ball stayed in the net %s.");
    Step();
    Click("gui_gm_send");
    // A reference to the server's own list, so the wait below sees the mail as soon as it is
    // added.
    const auto& mails = server->Server().GameMasterMails();
    ASSERT_TRUE(Until([&] { return mails.size() == 1; })) << Lines();
    EXPECT_EQ(mails[0].sender, 5001u);
    EXPECT_EQ(platform::Utf16ToUtf8(mails[0].subject), "Stuck ball");
    EXPECT_EQ(platform::Utf16ToUtf8(mails[0].text).substr(0, 29), "The ball stayed in the net %s");
    EXPECT_TRUE(Shown("gui_gm_subject_input_text").empty());
    // Only the typed word has to be gone; the check does not require the box to read back as an
    // empty string.
    EXPECT_EQ(Shown("gui_gm_content_input_text").find("ball"), std::string::npos);
    EXPECT_FALSE(Visible("gui_gmmail"));
}

TEST_F(SocialRoad, TheLeaderAnswersAJoinRequestFromTheMailboxsClubEntries) {
    // Lee leaves Kim's club 1 and asks to come back.
    LeeOnLine();
    lee->Request(0x809A, {V(leeUser), V(1)});
    ASSERT_TRUE(LeeGot(0x80B8));
    // Here the length is counted in characters without a closing zero: "Let me back" has 11. Mail
    // request 0x305D differs, as it takes bytes with the zero included.
    lee->Request(0x8094, {V(leeUser), V(1), V(11), T(u"Let me back")});
    ASSERT_TRUE(LeeGot(0x80B1));
    const uint32_t application = uint32_t(LeeFields(0x80B1).args[0].i);

    // Kim is played as a member of club 1 this time, so that her mailbox has that club's entries
    // to ask for.
    Play(u"player1", 5001, 1);
    Open(STAGE_MAILBOX, CStageMailbox::PANEL_CLUB_LIST);
    CStageMailbox& mailbox = Screen<CStageMailbox>(STAGE_MAILBOX);
    ASSERT_TRUE(Until([&] { return mailbox.m_ClubEntries.size() == 1; })) << Lines();
    const CMailRecord entry = mailbox.m_ClubEntries[0];
    EXPECT_EQ(entry.id, application);
    EXPECT_EQ(entry.type, CStageMailbox::TYPE_JOIN_REQUEST);
    EXPECT_EQ(entry.sender, 5101);
    EXPECT_EQ(entry.extra, 1);
    Step();
    Click("gui_mailbox_list_read0");
    EXPECT_EQ(mailbox.m_nPanel, CStageMailbox::PANEL_CLUB_ENTRY);
    EXPECT_EQ(Shown("gui_mailbox_guildmail_from"), "Lee");
    EXPECT_EQ(Shown("gui_mailbox_guildmail_text").substr(0, 11), "Let me back");

    // Accepting lets Lee in and fetches the club entries again, now none.
    auto logged = [&](const std::string& piece) {
        return std::count_if(server->lines.begin(), server->lines.end(),
                             [&](const std::string& line) { return line.find(piece) != std::string::npos; });
    };
    // Taken before the click, because opening the panel has already fetched the entries. Only one
    // more request than this proves that accepting fetched them again.
    const auto fetched = logged("SendGetGuildCommandList");
    Click("gui_mailbox_guildmail_accept");
    ASSERT_TRUE(LeeGot(0x80B6)) << Lines();
    EXPECT_EQ(KOGGet32(&lee->Find(0x80B6)->body[4]), 5101u);
    EXPECT_EQ(mailbox.m_nPanel, CStageMailbox::PANEL_CLUB_LIST);
    ASSERT_TRUE(Until([&] { return logged("SendGetGuildCommandList") == fetched + 1; }));
    // The log line only shows that the server took the request. These steps give its answer time
    // to reach the mailbox.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(mailbox.m_ClubEntries.empty());
}

TEST_F(SocialRoad, AFriendsCardOpensFromTheRowMenuAndTakesAComment) {
    LeeOnLine();
    Play(u"player1", 5001, -1);
    Open(STAGE_FRIEND_LIST);
    CStageFriendList& friends = Screen<CStageFriendList>(STAGE_FRIEND_LIST);
    Type("gui_friendlist_register_text", u"Lee");
    Step();
    Click("gui_friendlist_register");
    ASSERT_TRUE(Until([&] { return Shown("gui_friendlist_list_name0") == "Lee"; }));
    // Lee came on line before he was added, so the new relation must already show him as present.
    EXPECT_TRUE(friends.FindRelation(5101)->online);

    Click("gui_friendlist_list_btn0", 1);
    Click("gui_friendlist_list_menu_info0");
    ASSERT_TRUE(Until([&] { return Shown("gui_friendlist_player_name") == "Lee"; })) << Lines();
    EXPECT_TRUE(Visible("gui_friendlist_player"));

    Click("gui_friendlist_player_edit");
    Step();
    EXPECT_TRUE(Visible("gui_friendlist_comment_msg"));
    Type("gui_friendlist_comment_text", u"Safe hands %s");
    Click("gui_friendlist_comment_change");
    // The relation's comment is compared as a whole and the card's box only by its first 13
    // characters, the length of the typed text. In both, the "%s" must come back unchanged.
    ASSERT_TRUE(Until([&] { return friends.FindRelation(5101)->comment == u"Safe hands %s"; })) << Lines();
    ASSERT_TRUE(Until([&] {
        return Shown("gui_friendlist_player_comment").substr(0, 13) == "Safe hands %s";
    })) << Shown("gui_friendlist_player_comment");
}

}  // namespace
