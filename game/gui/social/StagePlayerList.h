#pragma once

// The player list (stage 14, an overlay): the players of the own lobby group a page of ten at a
// time as the server sends them, and the own friends grouped by where they are (the friend
// list's relations); each row's menu (card, whisper, add or remove a friend, room invitation,
// follow, mail, block); and the player card with its 3D model, opened by whichever card answer
// arrives. Entered with argument 1 (from the room) it invites, with 0 it does not.
//
// Page entry (88 bytes): 0 player id, 4 character id, 8 name (32 UTF-16 units), 72 sex,
// 73 whereabouts, 76 matches played, 80 matches won, 84 experience.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/GUIAnimList.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"
#include "system/ClientScreens.h"

class CGUICharacter;

class CStagePlayerList : public CStageBase, public CPlayerListCalls, public CPlayerListView {
public:
    static constexpr int kRows = 10;
    static constexpr size_t kEntrySize = 88;
    static constexpr size_t kCardSize = 464;
    static constexpr int32_t kRequestSent = 100;
    // The enter arguments: opened from the room, the rows offer invitations instead of follows.

    CStagePlayerList();
    ~CStagePlayerList() override;

    int OnKeyUp(ORVO_UEvent* event) override;
    int OnMouseClick(ORVO_UEvent*) override { return 0; }
    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override;
    void Release() override;
    const char* GetName() override { return "gui_playerlist"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("playerlist"); }
    const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_userlist.xml"; }

    void OnPlayerPage(uint32_t group, uint32_t pageCount, uint32_t pageIndex, uint32_t count,
                      const uint8_t* entries) override;
    void OnPlayerAvatar(uint32_t result, uint32_t id, const uint8_t* card) override;

    void RefreshList();
    void RefreshCard();
    void CountFriends();

    struct CEntry {
        uint8_t bytes[kEntrySize] = {};
    };
    int32_t m_nListMode = 0;  // 0 all players, 1 friends
    int32_t m_nFriendStart = 0;
    int32_t m_nFriendCount = 0;
    int32_t m_nPageIndex = 0;
    int32_t m_nPageCount = 0;
    int32_t m_nRequestMark = 0;
    bool m_bPageReplied = true;
    uint32_t m_nMenuKey = uint32_t(-1);
    uint32_t m_nHoverKey = uint32_t(-1);
    uint32_t m_nFriendMenuKey = uint32_t(-1);
    uint32_t m_nFriendHoverKey = uint32_t(-1);
    std::map<uint32_t, CEntry> m_Page;
    uint8_t m_Card[kCardSize] = {};
    bool m_bCardVisible = false;
    bool m_bModelRebuild = false;
    bool m_bListRebuild = false;
    int32_t m_nInviteMode = ENTER_FROM_LIST;
    std::unique_ptr<CGUICharacter> m_pCardModel;
    CGUIAnimList m_Animations;

    // Handlers, bound by name (the layout's events reach them through the GUI).
    bool OnExit(const ORVOGUI::CEventArgs& args);
    bool OnLeft(const ORVOGUI::CEventArgs& args);
    bool OnRight(const ORVOGUI::CEventArgs& args);
    bool OnRowEnter(const ORVOGUI::CEventArgs& args);
    bool OnRowLeave(const ORVOGUI::CEventArgs& args);
    bool OnRowClick(const ORVOGUI::CEventArgs& args);
    bool OnHideMenu(const ORVOGUI::CEventArgs& args);
    bool OnInfo(const ORVOGUI::CEventArgs& args);
    bool OnWhisper(const ORVOGUI::CEventArgs& args);
    bool OnAdd(const ORVOGUI::CEventArgs& args);
    bool OnDel(const ORVOGUI::CEventArgs& args);
    bool OnInvite(const ORVOGUI::CEventArgs& args);
    bool OnFollow(const ORVOGUI::CEventArgs& args);
    bool OnMail(const ORVOGUI::CEventArgs& args);
    bool OnBlock(const ORVOGUI::CEventArgs& args);
    bool OnCardClose(const ORVOGUI::CEventArgs& args);
    bool OnUsers(const ORVOGUI::CEventArgs& args);
    bool OnFriends(const ORVOGUI::CEventArgs& args);

private:
    void Close();
    void DestroyCardModel();
    void RefreshPlayers();
    void RefreshFriends();
    // The entry of the all-players menu key; null when the page holds none.
    const CEntry* MenuEntry() const;
    // The name of the friend of the friends menu key (empty without a record).
    bool MenuFriend(std::u16string& name) const;
};
