#pragma once

// The mission mode and its mission screen, each as the other sees it: the screen starts,
// pauses, resumes, skips, restarts and ends missions through CMissionScreenHost and follows the
// mode's state every frame; the mode shows the coach's say box and the server's best results
// through CMissionScreenHooks (its counter and its result effects are its own, in its scene).
// Neither knows the other's class. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/OrvoString.h"

class MissionInfo;
class MissionTable;
struct CScreenCall;

// The result of the last mission as the result page shows it.
struct CMissionResultBlock {
    float m_Value = 0.0f;
    int32_t m_Medal = -1;
    bool m_bNewRecord = false;
};

class CMissionScreenHost {
public:
    virtual ~CMissionScreenHost() = default;
    virtual bool StartMission(int32_t id) = 0;
    // Why the last StartMission did not start its mission (its script cannot be played); empty
    // when it did or when the id named no mission.
    virtual std::string StartRefusal() const = 0;
    virtual void RestartMission() = 0;
    virtual void EndMission() = 0;
    virtual bool PauseMission() = 0;
    virtual bool ResumeMission() = 0;
    virtual void SkipCommand() = 0;
    // Leaves the missions (exit kind 1).
    virtual void LeaveMissions() = 0;
    // The screens, when they come back, come back on the lobby's room list, whichever screen the
    // missions were started from.
    virtual void ReturnToRoomList() = 0;
    virtual void ResumeTalker() = 0;
    // The match input of the local player's keyboard and mouse.
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual int32_t GetProcessState() const = 0;
    virtual bool HasRecords() const = 0;
    // The result phase has shown its result (the screen may open its result page).
    virtual bool IsResultReady() const = 0;
    virtual bool IsSucceeded() const = 0;
    virtual CMissionResultBlock GetResultBlock() const = 0;
    // How long the player has been on line, as the loading state tiers it: 0 up to three
    // hours, 1 up to five, 2 beyond. A reward shown is halved at 1 and nothing at 2.
    virtual int32_t GetOnlineTimeTier() const { return 0; }
    virtual const MissionInfo& GetCurrentMission() const = 0;
    // Null before the stage build made the table.
    virtual MissionTable* GetMissionTable() const = 0;
};

class CMissionScreenHooks {
public:
    virtual ~CMissionScreenHooks() = default;
    virtual void ShowSay(const OrvoWString& text) = 0;
    virtual void UpdateServerBest(int32_t missionId) = 0;
};

// Where the server's mission replies go while the mission mode is the running mode: the game
// client hands the running mode's screen calls to the screens, which pass the mission replies
// (the player's records and a mission's top record) here.
class CMissionReplySink {
public:
    virtual ~CMissionReplySink() = default;
    virtual void OnMissionRecords(uint32_t count, const uint8_t* data, size_t size) = 0;
    virtual void OnMissionTopRecord(int32_t missionId, uint32_t count, const uint8_t* data, size_t size) = 0;
};
// The sink (null: none); the mission mode sets itself while it exists.
void MissionScreen_SetReplySink(CMissionReplySink* sink);
// True when the call was a mission reply and went to the sink.
bool MissionScreen_TakeScreenCall(const CScreenCall& call);
