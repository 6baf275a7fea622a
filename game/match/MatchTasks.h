#pragma once

// The timed pieces of a match (on CMatchTask, MatchTask.h): the main task with the match clock
// and the half-time sequence, the goal sequence, screen fades, the half-time rest, the
// count-down clock, a delay, a player's charged action and the mission timers. Every task acts
// on the current match mode (SYSTEMINFO's mode type) and registers itself with the game client,
// which steps it once per simulated frame with the frame time (1 / fps) and deletes it once it
// is finished. What a task does on the screen (covers, digits, effects) never decides play;
// its state and its count do, and they are in the frame hash.

#include <cstdint>
#include <memory>
#include <vector>

#include "match/MatchActors.h"
#include "match/TrackedNode.h"
#include "system/MatchTask.h"

class CMatchMode;
class CZoomCamera;
class MissionInfo;
class OrvoNode;

// The consecutive-pass counter of the main task, shown under the mode's 2D effect root.
class CComboCounter {
public:
    explicit CComboCounter(int32_t team);
    ~CComboCounter();
    CComboCounter(const CComboCounter&) = delete;
    CComboCounter& operator=(const CComboCounter&) = delete;

    // Nothing at 10; else one more, the timer 0 and the display.
    void Hit();
    void Reset();
    // The display fades from 5 s after the last hit and the count resets after 7 s.
    void Update(float dt);

    int32_t GetTeam() const { return m_Team; }
    int32_t GetCount() const { return m_Count; }
    float GetTimer() const { return m_Timer; }
    OrvoNode* GetLabel() const { return m_pLabel; }
    OrvoNode* GetNumber() const { return m_pNumber; }

private:
    void DeleteNumber();
    int32_t m_Team;
    float m_Timer = 0.0f;
    int32_t m_Count = 0;
    CTrackedEffect* m_pLabel = nullptr;
    CTrackedEffect* m_pNumber = nullptr;
};

// Match length, half length and red-zone length in frames.
struct CMatchTiming {
    int32_t m_MatchLength = 0;
    int32_t m_HalfLength = 0;
    int32_t m_RedZoneLength = 0;
};

class CGameTask : public CMatchTask {
public:
    CGameTask(int32_t id, const char* name, const CMatchTiming& timing, bool redZone, bool halfTime,
              bool* flag);
    ~CGameTask() override;

    void Update(float dt) override;
    int32_t Start(int32_t parameter) override;
    bool Stop(bool graceful) override;
    // A pass chain goes on (hit) or breaks.
    void CountCombo(bool hit);
    CComboCounter* GetComboCounter() const { return m_pCombo.get(); }

private:
    void EndOfTime();
    CMatchTiming m_Timing;
    bool m_bRedZone;
    bool m_bHalfTime;
    bool* m_pFlag;
    std::unique_ptr<CComboCounter> m_pCombo;
};

class CGoalTask : public CMatchTask {
public:
    CGoalTask(int32_t id, const char* name, int32_t frames);
    void Update(float dt) override;
    int32_t Start(int32_t parameter) override;
    bool Stop(bool graceful) override;
    float GetTime() const { return m_Time; }

private:
    float m_Time = 0.0f;
};

// A cover over the screen: kind 0 fades in from black, 1 fades to black, 2 out and back, 3 in
// and back. The full-screen cover "FadeCover" exists only on a fast processor; without it the
// fade only times.
class CFadeTask : public CMatchTask {
public:
    CFadeTask(int32_t id, const char* name, OrvoNode* parent, int32_t kind);
    ~CFadeTask() override;
    void Update(float dt) override;
    int32_t Start(int32_t frames) override;
    bool Stop(bool graceful) override;

    float GetAlpha() const { return m_Alpha; }
    float GetStep() const { return m_Step; }
    int32_t GetKind() const { return m_Kind; }
    Orvo2DRect* GetCover() const { return m_pCover; }
    // Cleared: the fade ends without stopping, so its cover stays.
    void SetStopAtEnd(bool stop) { m_bStopAtEnd = stop; }

protected:
    // The cover has reached the end of its way (true once per fade).
    virtual void OnFadeEnd();
    void SetCoverColour();
    void DetachCover();

    int32_t m_Kind;
    float m_Alpha = 0.0f;
    float m_Step = 0.0f;
    bool m_bTurned = false;
    bool m_bStopAtEnd = true;
    CTrackedRect* m_pCover = nullptr;
};

class CHalfTimeFadeTask : public CFadeTask {
public:
    // With the end flag the receivers are unlinked at once.
    CHalfTimeFadeTask(int32_t id, const char* name, OrvoNode* parent, int32_t kind, CHalfTimeFadeTask** owner,
                      bool endFade);
    ~CHalfTimeFadeTask() override;
    void Update(float dt) override;

private:
    CHalfTimeFadeTask** m_ppOwner;
    bool m_bEndFade;
    bool m_bCovered = false;
};

class CHalfTimeRestTask : public CMatchTask {
public:
    CHalfTimeRestTask(int32_t id, const char* name, const char* effect);
    ~CHalfTimeRestTask() override;
    void Update(float dt) override;
    int32_t Start(int32_t parameter) override;

private:
    CTrackedEffect* m_pEffect = nullptr;
};

// Where the clock's digits go: their flags, the place of the first digit, two spare values and
// a digit's size.
struct CClockLayout {
    int32_t m_Flags[3] = {};
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Spare[2] = {};
    float m_DigitWidth = 38.0f;
    float m_DigitHeight = 40.0f;
};

// Minutes, seconds and hundredths counting down over a frame total, drawn from a digit sheet,
// a separator (the sheet's cell after the digit 4, a third of a digit wide) between the minutes
// and the seconds and between the seconds and the hundredths.
class CClockTask : public CMatchTask {
public:
    static constexpr int kDigits = 6;
    static constexpr int kSeparators = 2;
    CClockTask(int32_t id, const char* name, const char* image, int32_t style, int32_t frames,
               const CClockLayout& layout, CClockTask** owner, bool endFlag);
    ~CClockTask() override;
    void Update(float dt) override;
    bool Stop(bool graceful) override;
    // A sound (group id, index) the clock plays each second; with two, the second plays once
    // fewer seconds remain than the threshold.
    void AddTickSound(uint32_t group, int32_t index);
    void SetThreshold(int32_t seconds) { m_Threshold = seconds; }

    int32_t GetMinutes() const { return m_Minutes; }
    int32_t GetSeconds() const { return m_Seconds; }
    float GetHundredths() const { return m_Hundredths; }
    int32_t GetTicks() const { return m_Ticks; }
    // The style 0 or 1 (other values give 0); both show the same digits.
    int32_t GetStyle() const { return m_Style; }
    // The digit table's texture rectangle of a digit, and of the separator, in 1/256 units.
    static void DigitRect(int32_t digit, float out[4]);
    static void SeparatorRect(float out[4]);

private:
    void SetDigits();
    void DetachDigits();

    int32_t m_Style;
    int32_t m_Minutes = 0;
    int32_t m_Seconds = 0;
    float m_Hundredths = 100.0f;
    CClockLayout m_Layout;
    CClockTask** m_ppOwner;
    bool m_bEndFlag;
    std::vector<std::pair<uint32_t, int32_t>> m_TickSounds;
    int32_t m_Threshold = 0;
    int32_t m_Ticks = 0;
    CTrackedRect* m_pDigits[kDigits] = {};
    CTrackedRect* m_pSeparators[kSeparators] = {};
};

class CDelayTask : public CMatchTask {
public:
    CDelayTask(int32_t id, const char* name, int32_t frames);
    void Update(float dt) override;
};

// A count-down of frames whose end calls a member of the mode that started it: "WaitTask",
// the count-down of a half's start (CMatchMode::OnCountdownEnd), and "AnimTask", the opening
// of a match.
class CMatchWaitTask : public CMatchTask {
public:
    typedef void (CMatchMode::*Callback)();
    // The owner pointer is cleared when the task goes.
    CMatchWaitTask(const char* name, int32_t frames, CMatchMode* mode, Callback callback,
                   CMatchWaitTask** owner);
    ~CMatchWaitTask() override;
    void Update(float dt) override;
    // For an owner that goes before the task: the task stops, and neither calls nor clears it.
    void Detach();

private:
    CMatchMode* m_pMode;
    Callback m_Callback;
    CMatchWaitTask** m_ppOwner;
};

class CPlayerActionTask : public CMatchTask {
public:
    CPlayerActionTask(int32_t id, const char* name, const CPlayerActionRecord& record, CMatchPlayer* player,
                      int32_t count);
    void Update(float dt) override;

private:
    CPlayerActionRecord m_Record;
    CMatchPlayer* m_pPlayer;
};

// What the mission timers need of the mission mode (which implements it).
class CMissionTaskHost {
public:
    virtual ~CMissionTaskHost() = default;
    virtual void UpdateMissionActors(float dt) = 0;
    // 1 the lead object steps, 2 the mission is done, other values: running.
    virtual int32_t GetMissionState() const = 0;
    virtual bool IsMissionActive() const = 0;
    virtual void StepLeadObject() = 0;
    virtual void SetMissionReady() = 0;
    virtual void FinishLeadStep() = 0;
    virtual void ClearMissionRunning() = 0;
    virtual void SetMissionPhase(int32_t phase) = 0;
    virtual const MissionInfo& GetCurrentMission() const = 0;
    // True: the mission's goal is reached (the run ends); false: the failure path runs.
    virtual bool CheckMissionResult() = 0;
    virtual void FailMission() = 0;
    virtual void CleanUpTimer() = 0;
    virtual CZoomCamera* GetMissionCamera() = 0;
    virtual void BeginLeadObject() = 0;
    virtual void SetMissionStarted() = 0;
    virtual void SetStartDone() = 0;
};

class CMissionTimerTask : public CMatchTask {
public:
    CMissionTimerTask(int32_t id, const char* name, int32_t frames);
    void Update(float dt) override;
    int32_t Start(int32_t parameter) override;
    bool Stop(bool graceful) override;
    bool Resume() override;

private:
    int32_t m_Total = 0;
};

class CMissionStartTask : public CMatchTask {
public:
    CMissionStartTask(int32_t id, const char* name, int32_t frames);
    void Update(float dt) override;
    int32_t Start(int32_t parameter) override;
    bool Stop(bool graceful) override;

private:
    int32_t m_Total = 0;
    bool m_bBegun = false;
};
