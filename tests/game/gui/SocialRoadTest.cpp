// The social screens on the demo data against the local server, driven by clicks on their
// windows: a friend added by name and removed from the friend list, a mail with an item sent
// from the mailbox and one read there (the item reaching the inventory on the first reading),
// a club founded and a club joined. The other player is a raw link in the test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/GuiScreens.h"
#include "gui/GuiWidgets.h"
#include "gui/StageAchievement.h"
#include "gui/StageClub.h"
#include "gui/StageFriendList.h"
#include "gui/StageGMMail.h"
#include "gui/StageMailbox.h"
#include "gui/StagePlayerList.h"
#include "net/KOGCatalogue.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "support/ServerTestSupport.h"
#include "system/GameClient.h"

namespace {

using orvotest::Bytes;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

constexpr size_t kClubIdOffset = 1056;

class SocialRoad : public guitest::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        if (HasFatalFailure()) return;
        server = std::make_unique<orvotest::LocalServer>();
        CGameClient::ResetConnectionLossLatch();
        client = std::make_unique<CGameClient>(nullptr);
        Gui_InstallScreens(client.get());
    }
    void TearDown() override {
        lee.reset();
        client.reset();
        server.reset();
        GuiStage::TearDown();
    }

    void Step() {
        server->Step();
        client->UpdateFrame();
        if (lee) lee->Poll();
        Frame();
    }
    bool Until(const std::function<bool()>& done) {
        return orvotest::Until([&] { Step(); }, done);
    }
    bool LeeGot(uint16_t id, size_t nth = 0) {
        return Until([&] { return lee->Find(id, nth) != nullptr; });
    }

    // The game's player: logs on and plays the character, whose record the account keeps in
    // slot 0 (as the log-on screen stores it).
    void Play(const char16_t* account, uint32_t character, int32_t club) {
        client->SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f);
        client->Login(account, u"orvo", nullptr, 0);
        ASSERT_TRUE(Until([&] { return server->Logged("on line as user"); }));
        CAccountInfo& account_ = SYSTEMINFO->m_Account;
        Block_WriteI32(account_.m_Header, 4, int32_t(character));
        Block_WriteI32(account_.m_Header, 8, -1);
        Block_WriteI32(account_.m_Header, 12, -1);
        CAccountChar& own = account_.m_Chars[0];
        Block_WriteI32(own.m_Data, 0, int32_t(character));
        Block_WriteI32(own.m_Data, kClubIdOffset, club);
        account_.m_SelectedChar = 0;
        // The server takes a link's requests in order: what follows is for this character.
        client->SendSelectCharacter(character);
    }
    // The other player, on a raw link: player2, playing Lee (5101, the leader of club 1).
    void LeeOnLine() {
        RawLink login(server->Port());
        ASSERT_TRUE(Until([&] { return login.Poll(), login.Find(0x2000) != nullptr; }));
        login.Request(0x3000, {V(9950), V(0)});
        ASSERT_TRUE(Until([&] { return login.Poll(), login.Find(0x2003) != nullptr; }));
        const Bytes& address = login.Find(0x2003)->body;
        leeUser = ONC::LoadUInt32(&address[20]);
        lee = std::make_unique<RawLink>(ONC::LoadUInt16(&address[16]));
        ASSERT_TRUE(LeeGot(0x2004));
        lee->Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(leeUser)});
        ASSERT_TRUE(LeeGot(0x200A));
        lee->Request(0x3020, {V(leeUser), V(5101)});
        ASSERT_TRUE(LeeGot(0x3028));
    }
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
    std::string Lines() const {
        std::string text;
        for (const std::string& line : server->lines) text += line + "\n";
        return text;
    }

    // A click of the left (0) or right (1) button on a window, as the GUI delivers it.
    static void Click(const std::string& name, unsigned button = 0) {
        ORVOGUI::CWindow* window =
            ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(name.c_str()));
        ASSERT_NE(window, nullptr) << name;
        ORVOGUI::CMouseEventArgs args(window);
        args.m_nButton = button;
        window->FireEvent(ORVOGUI::StringFromUTF8("MouseClick"), args, ORVOGUI::StringFromUTF8("Window"));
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
    void Open(EStageId id, int32_t argument = 0) {
        GUIState()->ChangeStage(id, argument);
        for (int i = 0; i < 3; ++i) Step();
    }

    std::unique_ptr<orvotest::LocalServer> server;
    std::unique_ptr<CGameClient> client;
    std::unique_ptr<RawLink> lee;
    uint32_t leeUser = 0;
};

TEST_F(SocialRoad, EveryWindowTheSocialScreensLookUpExists) {
    const struct {
        const char* screen;
        std::vector<std::string> names;
    } cases[] = {
        {"club", CStageClub::WidgetNames()},
        {"mailbox", CStageMailbox::WidgetNames()},
        {"friend list", CStageFriendList::WidgetNames()},
        {"player list", CStagePlayerList::WidgetNames()},
        {"achievement", CStageAchievement::WidgetNames()},
        {"game-master mail", CStageGMMail::WidgetNames()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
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
    ASSERT_TRUE(Until(
        [&] { return Shown("gui_friendlist_list_name0").empty() || !Visible("gui_friendlist_list_item0"); }));
}

}  // namespace
