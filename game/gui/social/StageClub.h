#pragma once

// The club screen (stage 20, a main screen). A player whose character belongs to no club sees
// the club list (paged, sorted by a column, searched by name) with each club's information,
// applies to one club at a time and founds a club in four steps (name and explanation, emblem,
// uniforms, summary) from the icon table of choices. A member sees the own club: its common
// information with the level-up, the explanation, the message board (a placard and notes), the
// members with their cards and the actions the member's class has the right to (promote,
// demote, kick, a new leader, invitations, quitting, disbanding), the club's power and the
// members' bonus power, the uniforms for boys and girls with a try-on and the emblem.
//
// The screen keeps the client's copy of the club list (GetClubEmblem and GetClubName answer
// the other screens from it), one cached information record per club, the application, the
// member list of the own club and the members' cards. A panel machine switches the views: the
// handlers only ask for a panel, a page, a selection or a sub-view, and the next Update draws
// what was asked. Most answers of the server are taken only once the player has logged on
// (SetLoggedOn, which the log-on screen calls).
//
// Club list entry (188 bytes): 0 club id, 4 name (32 units), 68 leader, 72 emblem (front item
// in the upper half, back item in the lower), 76 points, 180 level, 182 members, 184 limit.
// Club information (the record keeps the body of its message from offset 4 to 335, read by
// body offsets): 8 name, 76 leader's name, 140 points, 144 coins, 148 emblem, 152 level,
// 164 disbanding time, 188 wins, 204 and 252 the boy and girl uniforms (12 item ids each),
// 300 eight power levels, 308 members, 310 members for the next level, 312 limit, 316 item for
// the next level, 320 coins for it, 324 that item's count.
// Member record (160 bytes): 0 character id, 4 club id, 8 class, 12 name (32 units), 96 matches
// played, 100 won, 116 goals, 120 assists, 124 points, 128 second points, 136 date of joining,
// 144 experience, 148 presence, 150 a byte kept, 153 on-line flag.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/GUIAnimList.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"
#include "system/ClientScreens.h"

class CAccountChar;
class CGUICharacter;
class CItemPreview;
class CClubFoundingPanel;
class CClubListPanel;
class CClubMembersPanel;
class CClubOwnPanel;
class CClubPowerPanel;

struct CClubListEntry {
    static constexpr size_t kSize = 188;
    uint8_t bytes[kSize] = {};

    uint32_t Id() const;
    std::u16string Name() const;
    uint32_t Emblem() const;
    uint32_t Points() const;
    uint16_t Level() const;
    uint16_t Members() const;
    uint32_t Limit() const;
};

struct CClubRecord {
    static constexpr size_t kFirst = 4;
    static constexpr size_t kSize = 332;
    uint32_t id = 0;
    uint8_t info[kSize] = {};
    std::u16string explanation;

    // Fields by the offset of the information message's body.
    uint32_t U32(size_t bodyOffset) const;
    uint16_t U16(size_t bodyOffset) const;
    double F64(size_t bodyOffset) const;
    void SetU32(size_t bodyOffset, uint32_t value);
    void SetU16(size_t bodyOffset, uint16_t value);
    void SetF64(size_t bodyOffset, double value);
    uint8_t* At(size_t bodyOffset) { return info + bodyOffset - kFirst; }
    const uint8_t* At(size_t bodyOffset) const { return info + bodyOffset - kFirst; }
};

struct CMemberRecord {
    static constexpr size_t kSize = 160;
    uint8_t bytes[kSize] = {};

    uint32_t Id() const;
    int32_t Club() const;
    int32_t Class() const;
    std::u16string Name() const;
    uint8_t Online() const;
    uint32_t Experience() const;
    int32_t Points() const;
    void SetClass(int32_t value);
};

struct CMemberCard {
    uint32_t id = 0;
    CMemberRecord member;
    uint8_t card[464] = {};
};

struct CBbsMsg {
    uint32_t id = 0;
    int32_t kind = 0;  // 0 note, 1 placard
    double date = 0.0;
    std::u16string author;
    std::u16string text;
};

class CStageClub : public CStageBase, public CClubCalls, public CClubView {
public:
    static constexpr int kLines = 8;
    static constexpr int kIconCells = 18;
    static constexpr int kIconColumns = 6;
    static constexpr int32_t kNoPanel = 111;
    static constexpr int32_t kMessageClosed = 10;
    static constexpr int32_t kFoundingCard = 8518;
    static constexpr uint32_t kEmblemChangeCost = 2000;
    // The lists and the cache hold at most this many entries.
    static constexpr size_t kMaxClubs = 10000;
    static constexpr size_t kMaxMembers = 1000;

    enum EPanel {
        PANEL_NO_CLUB = 0,
        PANEL_FOUND_NAME = 1,
        PANEL_FOUND_EMBLEM = 2,
        PANEL_FOUND_UNIFORM = 3,
        PANEL_FOUND_SUMMARY = 4,
        PANEL_JOIN = 5,
        PANEL_BOARD = 100,
        PANEL_MEMBERS = 101,
        PANEL_MEMBER_CARD = 102,
        PANEL_POWER = 103,
        PANEL_POWER_WITH_CLUB = 104,
        PANEL_CLUB_POWER = 105,
        PANEL_EMBLEM = 106,
        PANEL_UNIFORM = 107,
        PANEL_UNIFORM_EDIT = 108,
        PANEL_CLUB_LIST = 109,
    };

    CStageClub();
    ~CStageClub() override;

    void OnCameraAnimaionOver(int flag) override;
    void OnEnter(int argument) override;
    void Update() override;
    void Release() override;
    const char* GetName() override { return "gui_club"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("club"); }
    const char* GetSceneFile() override { return "./Resource/gui/3D/scn_club.xml"; }

    // The log-on has completed: the answers that change data are taken from now on.
    void SetLoggedOn(bool on) override { m_bLoggedOn = on; }
    // ---- Look-ups of the other screens ----
    uint32_t GetClubEmblem(int32_t club) const override;
    std::u16string GetClubName(int32_t club) const override;
    // The player's own waiting application, as the mailbox's club entries deliver it.
    void TakeApplication(uint32_t club, uint32_t application);

    // ---- Operations the handlers and answers share ----
    bool UpdateClub();
    // A character starts playing in a club: the club becomes the shown one, or is asked for in
    // the background.
    void LookUpClub(int32_t club) override;
    void ShowMemberAvatar(const uint32_t* items);
    void ShowTryOn(int32_t item);
    CClubRecord& OwnRecord();
    // A club's cached record; null when none is cached.
    CClubRecord* Cached(uint32_t club);

    // ---- Server answers ----
    void OnGuildCreateOk(uint32_t club, uint32_t founder, uint32_t emblem, uint32_t limit,
                         const uint8_t* name) override;
    void OnGuildJoinMailOk(uint32_t application) override;
    void OnGuildCancelMailOk() override;
    void OnGuildInviteMailOk() override;
    void OnGuildJoinOk(const uint8_t* body) override;
    void OnGuildDenyJoin() override;
    void OnGuildExitOk(uint32_t club, uint32_t charId) override;
    void OnGuildResignOk(uint32_t newLeader, uint32_t formerLeader) override;
    void OnGuildEraseGuildOk(uint32_t club, uint32_t kind) override;
    void OnGuildCancelEraseOk(uint32_t club) override;
    void OnGuildEraseMemberOk(uint32_t acting, const char16_t* name) override;
    void OnGuildChangeMemberRankOk(uint32_t charId, uint32_t rank) override;
    void OnGuildBbsMsg(uint32_t club, double date, const char16_t* author, uint32_t message, uint32_t kind,
                       uint32_t operation, const char16_t* text) override;
    void OnFundsChange(uint32_t club, int32_t coins) override;
    void OnEquipOk(uint32_t club, uint32_t item, uint32_t acting, int32_t slot) override;
    void OnBonusOk(uint32_t club, int32_t coins, const uint8_t* levels) override;
    void OnPayOk(uint32_t club, int32_t coins) override;
    void OnBaseInfoOk(uint32_t club, uint32_t emblem, int32_t coins, const char16_t* text) override;
    void OnBuyGuildBonusOk(uint32_t club, uint32_t value, double expiry, const uint8_t* levels) override;
    void OnRankUpOk(uint32_t club, uint32_t acting, uint32_t level, int32_t coins) override;
    void OnGuildMemberList(uint32_t club, uint32_t count, const uint8_t* records) override;
    void OnGuildMemberUpdate(uint32_t club, uint32_t charId, uint32_t kind) override;
    void OnGuildList(uint32_t count, const uint8_t* records) override;
    void OnGuildInfo(uint32_t club, const uint8_t* info, const uint8_t* extra, uint32_t length,
                     const char16_t* text) override;
    void OnChangeCharInfoOk(uint32_t flag) override;
    void OnGuildError(uint32_t code) override;
    void OnOnlinePlayerData(uint32_t result, uint32_t id, const uint8_t* card) override;

    // ---- State ----
    bool m_bActive = false;
    bool m_bHasClub = false;
    bool m_bLoggedOn = false;
    bool m_bDirty = false;
    CAccountChar* m_pCharacter = nullptr;
    // A pair is what a handler asked for and what the screen shows.
    struct CPair {
        int32_t requested = 0, shown = 0;
        bool Changed() const { return requested != shown; }
    };
    CPair m_Panel{0, kNoPanel};
    CPair m_Page, m_Selection, m_Sex, m_Kind;
    CPair m_ClubListVisible, m_IconTableVisible, m_JoinDialog, m_ExplainEditor, m_Help, m_HelpScroll;
    CPair m_MessageBox{kMessageClosed, 0};
    CPair m_ClubShown{-1, -2};
    CPair m_CommonLine, m_BoardEditor, m_MenuLine, m_TryOn;
    bool m_bInfoAllowed = false;
    // The club list.
    std::vector<CClubListEntry> m_Clubs;
    std::vector<CClubListEntry> m_ShownClubs;
    int32_t m_nSortKey = 0;
    std::map<uint32_t, CClubRecord> m_Cache;
    // The application: the club applied to, its number, and the club an application on its way
    // goes to (-1: none).
    int32_t m_nAppliedClub = -1;
    uint32_t m_nApplication = 0;
    int32_t m_nApplyingClub = -1;
    // Founding.
    int32_t m_nNameMinimum = 2;
    int32_t m_nExplainMinimum = 20;
    uint32_t m_nFoundingEmblem = 0;
    uint32_t m_FoundingUniforms[2][12] = {};
    // The own club.
    uint32_t m_nRights = 0;
    std::vector<CMemberRecord> m_Members;
    int32_t m_nMemberSortKey = 0;
    std::map<uint32_t, CMemberCard> m_Cards;
    CMemberRecord m_CardMember;
    std::u16string m_CommonInfo[kLines];
    std::vector<CBbsMsg> m_Notes;
    std::vector<CBbsMsg> m_Placards;
    uint8_t m_PersonalEdit[8] = {};
    uint8_t m_ClubEdit[8] = {};
    uint8_t m_Caps[8] = {};
    uint32_t m_ClubUniforms[2][12] = {};
    uint32_t m_EffectiveUniforms[2][12] = {};
    uint32_t m_WorkingUniforms[2][12] = {};
    uint32_t m_nWorkingEmblem = 0;
    // The 3D objects.
    std::unique_ptr<CGUICharacter> m_pPlayerModel;
    std::unique_ptr<CGUICharacter> m_pCardModel;
    std::unique_ptr<CItemPreview> m_pPreview;
    CGUIAnimList m_Animations;
    // The panels, each working on this state (StageClubPanels.h).
    std::unique_ptr<CClubListPanel> m_pListPanel;
    std::unique_ptr<CClubFoundingPanel> m_pFoundingPanel;
    std::unique_ptr<CClubMembersPanel> m_pMembersPanel;
    std::unique_ptr<CClubOwnPanel> m_pOwnPanel;
    std::unique_ptr<CClubPowerPanel> m_pPowerPanel;

    // Handlers, bound by name (the layout's events reach them through the GUI).
    // ---- Frame (StageClub.cpp) ----
    bool OnStageClose(const ORVOGUI::CEventArgs& args);
    bool OnMail(const ORVOGUI::CEventArgs& args);
    bool OnMsgYes(const ORVOGUI::CEventArgs& args);
    bool OnPageBack(const ORVOGUI::CEventArgs& args);
    bool OnPageNext(const ORVOGUI::CEventArgs& args);
    bool OnScrollPage(const ORVOGUI::CEventArgs& args);
    bool OnKindChange(const ORVOGUI::CEventArgs& args);
    bool OnSexChange(const ORVOGUI::CEventArgs& args);
    bool OnNothing(const ORVOGUI::CEventArgs& args);

private:
    friend class CClubFoundingPanel;
    friend class CClubListPanel;
    friend class CClubMembersPanel;
    friend class CClubOwnPanel;
    friend class CClubPowerPanel;

    // Frame.
    void TakeCharacter();
    // Whether a club is the character's in play: the answers for the own club arrive from the
    // log-on on, before the screen was ever shown.
    bool IsOwnClub(uint32_t club);
    void Activate();
    void Leave();
    void Close();
    void BuildModels();
    void DeleteModels();
    void ResetWidgets();
    void ResetNoClubView();
    void SwitchPanel();
    void UpdateMessageBox();
    void SetWaiting(bool on);
    // The selection of a paged list drawn on its lines (a format of the line and the part of its
    // background) when it changed or the screen is dirty.
    void DrawSelectedLine(const char* lineFormat);
    // The entries of a club in both lists (the first of each, or all).
    template <class F>
    void ForClubEntries(uint32_t club, bool all, F&& change);
};

template <class F>
void CStageClub::ForClubEntries(uint32_t club, bool all, F&& change) {
    for (std::vector<CClubListEntry>* list : {&m_Clubs, &m_ShownClubs})
        for (CClubListEntry& entry : *list)
            if (entry.Id() == club) {
                change(entry);
                if (!all) break;
            }
}
