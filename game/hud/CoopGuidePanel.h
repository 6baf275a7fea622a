#pragma once

// The co-op guide panel (panel 4 of a co-op match): it counts the match events the players
// report (codes 1 to 18 and 25 to 30, by kind and team) and, by the trigger rules of its tables
// (CoopGuideData.h), answers with a guide: a right guide (title, background and up to three
// pages of picture and text), a middle guide (a picture with a text plate) or a label guide (up
// to five steps said by a computer-controlled team-mate or played as button pictures in its
// speech bubble). In the half-time break it shows guides from the half-time list; E skips the
// guide then, Q cycles the key-help picture. Chances are drawn with the C library's rand, which
// play never reads.
//
// A guide with a step count of 0 ends at once: its steps are never read.

#include <cstdint>
#include <string>

#include "hud/CoopGuideData.h"
#include "hud/MatchPanelSlot.h"

class CAccountChar;
class CPlayer;

// A button animation played in one player's speech bubble.
class CButtonAnimPlayer {
public:
    enum { PLAYING = 0, FINISHED = 2 };
    explicit CButtonAnimPlayer(CCoopGuideData& data) : m_Data(data) {}
    void Attach(CPlayer* player);
    void Play(const std::string& name);
    void Tick();
    void Restart();
    int32_t GetStep() const { return m_Step; }
    int32_t GetState() const { return m_State; }

private:
    void ShowPicture();

    CCoopGuideData& m_Data;
    std::string m_strName;
    int32_t m_Step = 0;
    int32_t m_Countdown = 0;
    int32_t m_State = FINISHED;
    CPlayer* m_pPlayer = nullptr;
};

class CGameCoopGuidePanel : public CInMatchPanel {
public:
    static constexpr int kEvents = 31;
    static constexpr int kKeyE = 18;
    static constexpr int kKeyQ = 16;
    enum EKind { RIGHT = 0, LABEL = 1, MIDDLE = 2 };

    CGameCoopGuidePanel();
    ~CGameCoopGuidePanel() override;
    const char* GetName() override { return "gui_game_guide"; }
    const char* LayoutTail() const override { return "/gamegui/Coop/gui_layout_game_guide.xml"; }
    void OnCreate() override;
    void OnEnter(int argument) override;
    void Update() override;
    int OnKeyUp(ORVO_UEvent* event) override;

    // The tables from a folder (the game's "Resource/xml/Export"), the guide player chosen.
    void Load(const std::string& folder);
    void OnMatchEvent(int32_t code, int32_t amount);
    void SkipGuide();
    void UpdateLeftGuideLabel();
    // The player's control layout and the half-time break, as the panel reads them.
    void SetControlLayout(int32_t layout) { m_ControlLayout = layout; }
    int32_t ControlLayout() const;
    bool InHalfTime() const;

    // The match's guide event switch: on while a panel lives outside game mode 7.
    static bool IsEventSwitchOn();
    // The career statistic of the character's record that a rule's PlayerInfo names (1 to 19:
    // word k - 1 of the statistics block, 20 to 25: word k; 0 for any other value or no record).
    static uint32_t CareerStatistic(const CAccountChar* character, int32_t playerInfo);
    // The event code of a report's kind (0 to 9) for a team, 31 for the reports that count
    // nothing; and the code of a goal's last kick kind (3, 5, 9, 10; 0 for others).
    static int32_t EventCode(int32_t kind, int32_t team);
    static int32_t KickCode(int32_t kick, int32_t team);

    int32_t GetGuideId() const { return m_GuideId; }
    int32_t GetGuideKind() const { return m_Kind; }
    int32_t GetStep() const { return m_Step; }
    int32_t GetCounter(int32_t code) const { return code >= 0 && code < kEvents ? m_Events[code] : 0; }
    CCoopGuideData& Data() { return m_Data; }
    // The level (1 to 3) a counter reaches under a rule's ranges; 0 below the first.
    static int32_t Level(const CCoGuideInfo& rule, int32_t counter);
    void ForceHalfTime(bool on) { m_bForcedBreak = on; }

private:
    void StartGuide();
    void ShowRightGuide();
    void ShowMiddleGuide();
    void ShowLabelGuide();
    void RunLabelStep();
    void UpdateHalfTimeGuide();
    void UpdateRightGuide();
    void UpdateMiddleGuide();
    void UpdateLabelGuide();
    void EndGuide();
    void ShowMarkers(bool on);

    CCoopGuideData m_Data;
    CButtonAnimPlayer m_Anim;
    int32_t m_GuideId = 0;
    int32_t m_QCount = 0;
    int32_t m_Kind = 0;
    uint32_t m_Frames = 0;
    int32_t m_Step = 0;
    uint32_t m_HalfTimeFrames = 0;
    int32_t m_Events[kEvents] = {};
    CPlayer* m_pGuidePlayer = nullptr;
    int32_t m_ControlLayout = -1;
    bool m_bForcedBreak = false;
};
