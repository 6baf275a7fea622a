#pragma once

// The friend list (stage 15, an overlay): the program's one table of relations (friends and
// blocked players by character id), filled by the server's relation list and kept current by
// the presence messages; the friend and block lists eight rows to a page, friends grouped by
// where they are (own lobby group: lobby, shop, ground, game; on line elsewhere; off line); the
// relation requests with their confirmation box and the two-step changes (a friend to block is
// deleted first, a blocked player to befriend released first), one at a time; the register
// field; the row menus (card, whisper, mail, invitation); the player card with its 3D model;
// the comment on a relation; and the friend-mode options that refuse mail and invitations.
// Each relation, comment and friend-mode request is a request in flight (gui/shared/RequestWait.h):
// sent once, waited for under the waiting ring, told as stalled past the bound and again at each
// change asked meanwhile; its answer, or its refusal, ends the wait (a two-step change waits for
// each of its requests in turn).
//
// Other screens read the relations (GetRelation, GetRelationByName, FindRelation, IsInGroup,
// GetRowGroup) and change them without confirmation (AddFriend, AddEnemy, DelFriend).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/GUIAnimList.h"
#include "gui/shared/RequestWait.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"
#include "system/ClientScreens.h"

class CGUICharacter;

class CStageFriendList : public CStageBase, public CFriendListCalls, public CFriendListView {
public:
    static constexpr int kRows = 8;
    static constexpr size_t kStatusSize = 24;
    static constexpr size_t kCardSize = 464;
    static constexpr int32_t kFirstRowTip = 173;

    // Pending relation changes.
    enum EPending {
        PENDING_NONE = 0,
        PENDING_BLOCK_FRIEND = 1,  // delete first, then block
        PENDING_BLOCK = 2,
        PENDING_RELEASE = 3,
        PENDING_BEFRIEND_BLOCKED = 4,  // release first, then befriend
        PENDING_FRIEND = 5,
        PENDING_DELETE = 6,
        PENDING_COMMENT = 7,
    };
    // Where the list was opened from, its enter argument: it decides whisper, join and invite.
    // Relations as the queries answer them.

    CStageFriendList();
    ~CStageFriendList() override;

    int OnKeyUp(ORVO_UEvent*) override { return 0; }
    int OnMouseClick(ORVO_UEvent*) override { return 0; }
    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override;
    void Release() override;
    const char* GetName() override { return "gui_friendlist"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("friendlist"); }
    const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_friendlist.xml"; }

    // ---- Queries of the other screens ----
    int32_t GetRelation(uint32_t id, uint8_t* online = nullptr) const override;
    int32_t GetRelationByName(const std::u16string& name, uint8_t* online = nullptr) const override;
    using CFriendListView::GetRelation;
    const CRelationInfo* FindRelation(uint32_t id) const;
    // Whether a record belongs to display pass 0 to 5 (own group by whereabouts 0 to 3, on line
    // elsewhere, off line).
    bool IsInGroup(const CRelationInfo& record, int pass) const;
    // The group of the on-line friend in a row 0 to 7 whose menus are closed; -1 otherwise.
    int32_t GetRowGroup(int32_t row) const override;
    void CountRelations();
    // The list of friends (1) or of blocked players (0) from its first page, nothing selected.
    void ShowList(uint8_t mode);
    const std::map<uint32_t, CRelationInfo>& GetRelations() const override { return m_Relations; }

    // ---- Relation changes (confirm: ask first) ----
    void AddFriend(uint32_t id, bool confirm) override;
    void AddEnemy(uint32_t id, bool confirm) override;
    void AddFriendByName(const std::u16string& name, bool confirm);
    void AddEnemyByName(const std::u16string& name, bool confirm);
    void DelFriend(uint32_t id, bool confirm);
    void DelEnemy(uint32_t id, bool confirm);

    // ---- Per-frame refreshes ----
    void RefreshList();
    void RefreshCard();
    void RefreshOptions();
    void RefreshMessage();
    void RefreshComment();

    // ---- Server answers ----
    void OnPlayerAvatar(uint32_t result, uint32_t id, const uint8_t* card) override;
    void OnMSG_RelationList(uint32_t count, const KOGRelationEntry* entries) override;
    void OnMSG_RelationHello(uint32_t charId, const uint8_t* status, uint32_t length) override;
    void OnMSG_RelationBye(uint32_t charId) override;
    void OnMSG_FriendPlayerDataUpdate(uint32_t charId, int32_t whereabouts, uint32_t played, uint32_t won,
                                      uint32_t experience, uint32_t group) override;
    void OnMSG_AddFriendOK(uint32_t charId, const char16_t* name, uint32_t online, const uint8_t* status,
                           uint32_t length) override;
    void OnMSG_DelFriendOK(uint32_t charId, const char16_t* name) override;
    void OnMSG_AddEnemyOK(uint32_t charId, const char16_t* name) override;
    void OnMSG_DelEnemyOK(uint32_t charId, const char16_t* name) override;
    void OnMSG_AddFriendError() override;
    void OnMSG_DelFriendError() override;
    void OnMSG_AddEnemyError() override;
    void OnMSG_DelEnemyError() override;
    void OnMSG_ChangeCommentOK(uint32_t charId, const char16_t* comment) override;
    void OnMSG_ChangeFriendCommentError() override;
    void OnMSG_ChangeEnemyCommentError() override;
    void OnMSG_ChangeFriendMode(uint32_t charId, uint32_t bits) override;

    // ---- State ----
    std::map<uint32_t, CRelationInfo> m_Relations;
    uint8_t m_nListMode = 1;  // 1 friends, 0 blocked players
    bool m_bListRefresh = false;
    int32_t m_nPageStart = 0;
    int32_t m_nFriendCount = 0;
    int32_t m_nBlockCount = 0;
    uint32_t m_nSelected = uint32_t(-1);
    uint32_t m_nHover = uint32_t(-1);
    int32_t m_nContext = CONTEXT_ROOMLIST;
    struct CRow {
        uint32_t id = uint32_t(-1);
        int32_t tip = 0;
    } m_Rows[kRows];
    uint8_t m_Card[kCardSize] = {};
    bool m_bCardVisible = false;
    bool m_bModelRebuild = false;
    std::unique_ptr<CGUICharacter> m_pCardModel;
    CGUIAnimList m_Animations;
    bool m_bOptionsVisible = false;
    bool m_bOptionsRefresh = false;
    bool m_bMessageVisible = false;
    bool m_bMessageRefresh = false;
    int32_t m_nPending = PENDING_NONE;
    uint32_t m_nPendingId = 0;
    bool m_bRegisterClear = false;
    bool m_bCommentVisible = false;
    bool m_bCommentReload = false;
    // The relation, comment or friend-mode request sent, until its answer.
    CRequestWait m_Request;

    // Handlers, bound by name (the layout's events reach them through the GUI).
    bool OnExit(const ORVOGUI::CEventArgs& args);
    bool OnRowEnter(const ORVOGUI::CEventArgs& args);
    bool OnRowLeave(const ORVOGUI::CEventArgs& args);
    bool OnRowClick(const ORVOGUI::CEventArgs& args);
    bool OnDelete(const ORVOGUI::CEventArgs& args);
    bool OnHideMenu(const ORVOGUI::CEventArgs& args);
    bool OnInfo(const ORVOGUI::CEventArgs& args);
    bool OnWhisper(const ORVOGUI::CEventArgs& args);
    bool OnMemo(const ORVOGUI::CEventArgs& args);
    bool OnJoin(const ORVOGUI::CEventArgs& args);
    bool OnInvite(const ORVOGUI::CEventArgs& args);
    bool OnBlock(const ORVOGUI::CEventArgs& args);
    bool OnOption(const ORVOGUI::CEventArgs& args);
    bool OnFriendTab(const ORVOGUI::CEventArgs& args);
    bool OnBlockTab(const ORVOGUI::CEventArgs& args);
    bool OnCardClose(const ORVOGUI::CEventArgs& args);
    bool OnMessageYes(const ORVOGUI::CEventArgs& args);
    bool OnMessageNo(const ORVOGUI::CEventArgs& args);
    bool OnRelease(const ORVOGUI::CEventArgs& args);
    bool OnRegister(const ORVOGUI::CEventArgs& args);
    bool OnFriend(const ORVOGUI::CEventArgs& args);
    bool OnCommentChange(const ORVOGUI::CEventArgs& args);
    bool OnCommentEdit(const ORVOGUI::CEventArgs& args);
    bool OnCommentCancel(const ORVOGUI::CEventArgs& args);
    bool OnPageLeft(const ORVOGUI::CEventArgs& args);
    bool OnPageRight(const ORVOGUI::CEventArgs& args);
    bool OnOptionClose(const ORVOGUI::CEventArgs& args);
    bool OnFriendMode(const ORVOGUI::CEventArgs& args);
    bool OnOptionOk(const ORVOGUI::CEventArgs& args);
    bool OnOption0(const ORVOGUI::CEventArgs& args);
    bool OnOption1(const ORVOGUI::CEventArgs& args);
    bool OnOption2(const ORVOGUI::CEventArgs& args);
    bool OnOption3(const ORVOGUI::CEventArgs& args);
    bool OnOption4(const ORVOGUI::CEventArgs& args);
    bool OnTipsEnter(const ORVOGUI::CEventArgs& args);

private:
    void Close();
    void OpenMessage(uint32_t id);
    // False while a request is in flight (telling a stalled one again): nothing new is asked.
    bool MayAsk();
    // The name of the selected player's record (empty when it is no longer listed).
    std::u16string SelectedName() const;
    uint32_t RowId(const ORVOGUI::CEventArgs& args) const;
    void DestroyCardModel();
    void SetListRebuildOfPlayers();
    // Checks option 2 or 4 (the "friends too" options) over its group.
    void ToggleFriendsToo(int group);
    void ShowOptionGroup(int group, bool greyed, bool checked);
    void FillRow(int row, const CRelationInfo& record);
    const CRelationInfo* FirstByName(const std::u16string& name) const;
    void ChangeManner(int32_t change);
};
