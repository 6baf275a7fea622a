#pragma once

// The match modes of play between peers and against the computer: GameMode (normal and
// co-operative matches), PracticeMode (the practice field with two partners) and QuestMode
// (quests against computer teams). Each is one long-lived object, published in the game's
// context (GAMEMODE, PRACTICEMODE, QUESTMODE; state/GameContext.h) while it exists; SYSTEMINFO's
// mode type says which one is current (CMatchMode::Current).
//
// Each builds its stage as a step machine (BuildStage, polled by the loading state until it
// gives -1): step -1 the common loader, 0 the GUI, 1 to 9 one resource group each, 10 the
// stage with its actors (StageBuild_CreateStage). A step 10 that cannot complete (a map without
// a readable description, a missing AI attribute record) leaves the stage incomplete and sets
// m_bBuildFailed, which the loading state reads to give the build up; later calls only count on.

#include <cstdint>
#include <vector>

#include "api/ZuriRURIMain.h"
#include "match/MatchMode.h"
#include "modes/StageActors.h"

class CGameEffectNode;

class GameMode : public CMatchMode {
public:
    GameMode();
    ~GameMode() override;

    int32_t BuildStage() override;
    void InitCB() override { EnterMatch(); }
    void ExecCB() override;
    void ExitCB() override;
    void ReleaseStage() override;
    void StartPlay() override;
    // Play begins after the intro (6 seconds) and the count-down (3): a half holds them and
    // 3 seconds of play.
    int32_t LeastHalfFrames(int32_t fps) const override { return 12 * fps; }
    void StartFirstHalf() override;
    void OnCountdownEnd() override;
    void EndMatch(int32_t kind) override;
    // The server's result record (null changes nothing beyond the AI reset).
    void OnMatchResult(const uint8_t* record) override;
    // The intro's six seconds (the "AnimTask") are over: the first half starts. Only the task
    // starts it: the intro flight's camera also ends its animation, but it is stepped by the
    // scene, on frames that bring no match frame too, where the first half must start on the
    // same match frame on every peer.
    void OnDelayElapsed() override { StartFirstHalf(); }
    // By the local player's result byte (0 win, 1 loss, 2 draw): its music and its effect in
    // the overlay; nothing during a replay or for another byte.
    void ShowResultEffect() override;
    // Screenshot, F9 control swap, F8 shadows, F5 cartoon rendering, Escape the option menu;
    // nothing during a replay.
    void HandleHotKeys() override;

    // What the loading state is told to show after the match: kind 2 back to the screens, 3
    // the result screen (with sub-kind 1 or 2).
    int32_t m_NextKind = 0;
    int32_t m_NextSubKind = 0;
    int32_t m_SavedControl = -1;
    CStageBuildOptions m_BuildOptions;

protected:
    // A mode of another type built on this one's steps.
    GameMode(int32_t modeType, const char* name);
    void CommonHotKeys();
    // Before and after the common loader (step -1).
    virtual void PrepareBuild() { m_Setup.m_bShortStart = true; }
    virtual void AfterCommonLoad() {}
    // Step 10, before the stage is created.
    virtual void BeforeStage() {}
    // Step 0: the match's resource groups, the mode's GUI group with its folders, the GUI root
    // and the HUD and panels; and the group names of steps 1 to 9 (step 8, "Interface", also
    // loads "CommonGUI" and the mode's GUI group, where the layouts' pictures lie).
    virtual void LoadGui();
    // The mode's GUI group ("GameGUI"), the folders the mode adds to it and to the common
    // groups (each {group, folder}; a folder starting with "/" lies in the language folder), and
    // the name of the scheme its panels load. The release destroys the group and unloads the
    // scheme.
    struct CGuiLocation {
        const char* m_Group;
        const char* m_Folder;
    };
    virtual const char* GuiGroup() const { return "GameGUI"; }
    virtual std::vector<CGuiLocation> GuiLocations() const;
    virtual const char* SchemeName() const { return "Game_Scheme"; }
    // The GUI's part of the release: the mode's scheme and GUI group, and the keepers' group
    // unless the mode keeps it for its next match.
    void UnloadGui();
    // A match of peers keeps the keepers' folders for its next match on the same map (not after
    // a replay or a map drawn at random); the other modes make theirs anew.
    virtual bool KeepsKeeperGroup() const;
    // The in-match windows (the bars, the panels, the message box) stand under "gui_root",
    // which the screens' GUI takes down before a match: the mode then makes its own, hangs it
    // under the GUI's root when play starts (the loading screen's root, current while the stage
    // is built, goes with the loading screen) and destroys it with the stage, after taking the
    // global layer's windows it holds back (whoever releases the mode's screen first).
    bool MakeGuiRoot();
    void AttachGuiRoot();
    void DestroyGuiRoot();
    // The intro: its six-second task, whose end starts the first half, and the flight over the
    // pitch ("bg_camera") that the intro camera shows meanwhile.
    void StartIntro();
    // An effect of a quest's or a mission's result under the screen effect root: across its
    // middle, `y` pixels down (negative), strength 70, the node named as its effect.
    CGameEffectNode* PlaceResultEffect(const char* effect, float y);
    // One of the three voices of a result, won or lost (the C library's generator draws it:
    // sounds never decide play).
    static void PlayResultVoice(bool won);
    ZURIRURI::CWidget m_GuiRoot;
    virtual const char* const* ResourceGroups() const;
    CMatchWaitTask* m_pAnimTask = nullptr;
    // The mode's place in its kind's slot (GAMEMODE, PRACTICEMODE ...) of the context it was made
    // in.
    CGameEntry m_ContextEntry;
};

class PracticeMode : public GameMode {
public:
    PracticeMode();
    ~PracticeMode() override;
    void ExecCB() override { CMatchMode::ExecCB(); }
    void ExitCB() override;
    void StartPlay() override;
    // Practice plays from its start.
    int32_t LeastHalfFrames(int32_t fps) const override { return CMatchMode::LeastHalfFrames(fps); }
    void StartFirstHalf() override {}
    void OnCountdownEnd() override { CMatchMode::OnCountdownEnd(); }
    void EndMatch(int32_t kind) override;
    void OnMatchResult(const uint8_t* /*record*/) override {}
    bool OnGoal(int32_t team) override;
    // The game mode's keys, also during a replay, and R: random practice items up to the
    // player's item capacity.
    void HandleHotKeys() override;
    // The practice panel's goal count.
    int32_t m_Goals = 0;
    // The single-player room's result after the match (3 for result code 1, 4 for 3; 0 none).
    int32_t m_RoomResult = 0;

protected:
    void BeforeStage() override;
    const char* const* ResourceGroups() const override;
    const char* GuiGroup() const override { return "PracticeGUI"; }
    std::vector<CGuiLocation> GuiLocations() const override;
    const char* SchemeName() const override { return "Practise_Scheme"; }
    bool KeepsKeeperGroup() const override { return false; }
};

class QuestMode : public GameMode {
public:
    static constexpr int kStats = 25;
    QuestMode();
    ~QuestMode() override;
    void InitCB() override;
    void ExecCB() override;
    void ExitCB() override;
    void StartPlay() override;
    // The quest plays at once, seen from the side view from then on (it has no count-down to
    // hand the view over from the intro camera).
    void StartFirstHalf() override;
    void OnCountdownEnd() override { CMatchMode::OnCountdownEnd(); }
    void EndMatch(int32_t kind) override;
    void OnMatchResult(const uint8_t* /*record*/) override {}
    void ShowResultEffect() override;
    // A quest of one human player is played alone.
    bool UsesLocalNetwork() const override { return m_bAlone; }
    // The quest's statistics (type 0 sets entry 0; 1..18 add; 1 and 13 move entry 19 and with
    // it entry 0; 2..6 and 14..18 move entries 20..24).
    void AddStat(int32_t type, int32_t value);
    void Abandon();
    // Whether the quest's objectives hold for the match's statistics.
    bool ObjectivesMet() const;
    // Whether the match could have been played in the time since it was entered: its frames at
    // the logic rate take no more than that time allows, with a quarter more and two seconds
    // for a late system's catching up. A match whose clock ran faster than the real one is not
    // reported as won.
    bool CheckMatchTiming() const override;
    void ReportEnd();
    // The match of a quest from its record (SYSTEMINFO's quest table): mode code 0x5000 with
    // the record's mode number, length, map and start values; alone (fewer than two humans)
    // the human takes the quest's attribute record; every computer player of the quest joins
    // with its look, attributes and the first free seat of its team's parity. False for an
    // unknown quest.
    bool SetupQuest(int32_t questId);

    int32_t m_QuestId = -1;
    int32_t m_Stats[kStats] = {};
    bool m_bAlone = false;
    bool m_bGivenUp = false;
    // The quest is played on one of the character's free quests, for double rewards.
    bool m_bFreeQuest = false;
    bool m_bDoubleRewards = false;
    // Whether the objectives were met at the end (false: the failure effect).
    bool m_bObjectivesMet = false;
    int32_t m_RoomResult = 0;
    // When the match was entered (the monotonic clock).
    uint64_t m_StartTimeUs = 0;
    static constexpr double kTimingSlack = 1.25, kTimingLeeway = 2.0;

protected:
    void AfterCommonLoad() override;
    const char* const* ResourceGroups() const override;
    const char* GuiGroup() const override { return "QuestGUI"; }
    std::vector<CGuiLocation> GuiLocations() const override;
    const char* SchemeName() const override { return "Quest_Scheme"; }
    bool KeepsKeeperGroup() const override { return false; }
};
