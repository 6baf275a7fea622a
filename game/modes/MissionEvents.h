#pragma once

// What a mode that plays missions answers its actors and hears from them (the mission mode):
// its state, its collision layers and goal targets, its result, the last kicker and passer it
// keeps, and the events, say-box texts and waits of the players. The match world passes these
// on when its mode has them. Main thread only.

#include <cstdint>

#include "Common/OrvoString.h"

class CActor;
class CPlayer;

class CMatchMissionEvents {
public:
    virtual ~CMatchMissionEvents() = default;
    virtual int32_t GetMissionState() const = 0;
    virtual uint32_t GetMissionCollideLayers() const = 0;
    virtual uint32_t GetMissionBallCollideMask() const = 0;
    virtual int32_t GetMissionGoalLayers() const = 0;
    virtual void OnMissionTarget(const OrvoString& tag, CActor* ball) = 0;
    virtual bool IsMissionWon() const = 0;
    virtual CActor* GetMissionKicker() const = 0;
    virtual CActor* GetMissionPasser() const = 0;
    virtual void OnMissionEvent(int32_t kind, int32_t a, int32_t b) = 0;
    virtual void ShowMissionSay(const OrvoWString& text) = 0;
    virtual void SetMissionSpeaker(CPlayer* player) = 0;
    virtual void CountMissionBall(CPlayer* player) = 0;
};
