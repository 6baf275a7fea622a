#pragma once

// The club screen's panels. Each panel is owned by the screen (CStageClub) and works on the
// screen's state through it: the panel's handlers are bound by name beside the screen's own, its
// Show and Update steps run when the screen's panel machine asks for them. A panel keeps no state
// of its own, so the screen's answers of the server and its look-ups see one copy of the data.

#include <cstdint>
#include <string>
#include <vector>

#include "OrvoGUIEvent.h"

class CStageClub;

// The club list (paged, sorted by a column, searched by name), a club's information and the help.
class CClubListPanel {
public:
    explicit CClubListPanel(CStageClub& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnClubListSort(const ORVOGUI::CEventArgs& args);
    bool OnClubList(const ORVOGUI::CEventArgs& args);
    bool OnClubListDouble(const ORVOGUI::CEventArgs& args);
    bool OnClubListSearch(const ORVOGUI::CEventArgs& args);
    bool OnClubListReturn(const ORVOGUI::CEventArgs& args);
    bool OnHelpScroll(const ORVOGUI::CEventArgs& args);

    // `waiting`: the player asked, and the screens wait for the answer; a lookup the game makes
    // by itself holds nothing, so a lost or damaged answer leaves only the club unshown.
    void ShowClubInfo(int32_t club, bool waiting = true);
    void SortClubList();
    void UpdateClubList();
    void UpdateClubInfo();
    void UpdateHelp();
    void UseFullClubList();
    void ShowClubListTab();
    void UpdateClubListChange();

private:
    CStageClub& m_Stage;
};

// Applying to a club and founding one in four steps over the icon table of choices.
class CClubFoundingPanel {
public:
    explicit CClubFoundingPanel(CStageClub& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnJoinSelectClub(const ORVOGUI::CEventArgs& args);
    bool OnJoinClubOk(const ORVOGUI::CEventArgs& args);
    bool OnJoinClubInfo(const ORVOGUI::CEventArgs& args);
    bool OnCancelJoinClub(const ORVOGUI::CEventArgs& args);
    bool OnCreateClub(const ORVOGUI::CEventArgs& args);
    bool OnCreatePageBack(const ORVOGUI::CEventArgs& args);
    bool OnCreatePageNext(const ORVOGUI::CEventArgs& args);
    bool OnCreateEnd(const ORVOGUI::CEventArgs& args);
    bool OnIconTable(const ORVOGUI::CEventArgs& args);

    void ShowJoinPanel();
    void UpdateJoinPanel();
    void UpdateJoinMessage();
    // The club an application goes to: the one whose information is shown, else the one chosen
    // in the list; -1 for none.
    int32_t ApplicationTarget() const;
    void ShowFoundingStep(int32_t step);
    void UpdateIconTableWindow();
    void FillIconTable(const std::vector<int32_t>& items, int32_t firstRow, uint32_t markA, uint32_t markB);
    void UpdateEmblemTable();
    void UpdateUniformTable();
    bool OwnsFoundingCard(uint32_t* objectId) const;

private:
    CStageClub& m_Stage;
};

// The own club's members with their cards and the actions of the member's class (promote,
// demote, kick, a new leader, invitations, quitting, disbanding).
class CClubMembersPanel {
public:
    explicit CClubMembersPanel(CStageClub& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnMemberListSort(const ORVOGUI::CEventArgs& args);
    bool OnMemberList(const ORVOGUI::CEventArgs& args);
    bool OnMemberListDouble(const ORVOGUI::CEventArgs& args);
    bool OnMemberFunction(const ORVOGUI::CEventArgs& args);
    bool OnAddMember(const ORVOGUI::CEventArgs& args);
    bool OnRankUp(const ORVOGUI::CEventArgs& args);
    bool OnRankDown(const ORVOGUI::CEventArgs& args);

    void SortMemberList();
    void PlaceMemberMenu(const std::string& menu, int32_t line);
    void ShowMemberInfo(uint32_t id);
    void ResetMemberWidgets();
    void ShowMemberList();
    void UpdateMemberList();
    void ShowMemberCard();
    void UpdateMemberCard();
    void SendRankChange(int32_t newClass);
    void SetClassEverywhere(uint32_t id, int32_t newClass);
    void ClearClubOf(uint32_t id);

private:
    CStageClub& m_Stage;
};

// The own club's common information with the level-up, the explanation and the message board.
class CClubOwnPanel {
public:
    explicit CClubOwnPanel(CStageClub& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnLevelUp(const ORVOGUI::CEventArgs& args);
    bool OnCommonInfoScroll(const ORVOGUI::CEventArgs& args);
    bool OnPageChange(const ORVOGUI::CEventArgs& args);
    bool OnEditNormalMsg(const ORVOGUI::CEventArgs& args);
    bool OnNewMsgConfirm(const ORVOGUI::CEventArgs& args);
    bool OnExplainOk(const ORVOGUI::CEventArgs& args);

    void EnterOwnClub();
    void ResetOwnClubView();
    void UpdateOwnClub();
    void ShowOwnPanel(const char* root, int tab);
    void UpdateCommonInfo();
    void ShowMessageBoard();
    void UpdateMessageBoard();
    void UpdateExplainEditor();
    void RecomputeRights();

private:
    CStageClub& m_Stage;
};

// The club's power and the members' bonus power, the emblem and the uniforms with a try-on.
class CClubPowerPanel {
public:
    explicit CClubPowerPanel(CStageClub& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnPowerPlus(const ORVOGUI::CEventArgs& args);
    bool OnPowerMinus(const ORVOGUI::CEventArgs& args);
    bool OnPersonalPowerChange(const ORVOGUI::CEventArgs& args);
    bool OnClubPowerChangeOk(const ORVOGUI::CEventArgs& args);
    bool OnClothTry(const ORVOGUI::CEventArgs& args);
    bool OnClothBuy(const ORVOGUI::CEventArgs& args);
    bool OnClothReset(const ORVOGUI::CEventArgs& args);
    bool OnClothEquip(const ORVOGUI::CEventArgs& args);
    bool OnEmblemChange(const ORVOGUI::CEventArgs& args);

    void LoadPowerValues();
    void LoadClubUniform();
    void ShowPersonalPower(bool withClub);
    void ShowClubPowerEdit();
    void UpdatePersonalPower();
    void UpdateClubPower();
    void ShowEmblemPage();
    void UpdateEmblemPage();
    void ShowUniformView();
    void UpdateUniformView();
    void ShowUniformEdit();
    void UpdateUniformEdit();
    // The emblem and uniform editors over the icon table, shared by the founding steps and the
    // leader's pages: the kind (and sex) buttons, the table of choices with the chosen ones marked,
    // and the chosen items' labels.
    void UpdateEmblemChoice(uint32_t emblem, const char* frontButton, const char* backButton,
                            const char* const (&fronts)[2], const char* const (&backs)[2]);
    void UpdateUniformChoice(const std::string& prefix, const uint32_t (&uniforms)[2][12],
                             const char* const (&labels)[3]);
    void SetPowerBar(const std::string& bar, uint8_t level);
    void ShowPowerEmblem();

private:
    CStageClub& m_Stage;
};
