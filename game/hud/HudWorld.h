#pragma once

// What the head-up display reads each frame: the match flow, the local player's fury and kick
// charge, the ball and its holder, the camera, the stage's goals and the tuning values. The HUD
// nodes ask one installed world; the built-in one reads the current match mode (SYSTEMINFO's
// mode type), the settings and the game client, and a test installs its own.
//
// Nothing here is play: the HUD only reads, so it can never change a frame's hash.

#include <cstdint>
#include <vector>

#include "Math/OrvoVector.h"

class CPlayer;
class OrvoNode;

struct CHudGoal {
    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Direction{0.0f, 0.0f, 0.0f};
    int32_t m_Side = 0;
};

class CHudWorld {
public:
    virtual ~CHudWorld() = default;

    // Match flow: running flag, phase (2 half-time break, 4 ended), start frame, match length
    // in frames (-1 unlimited), frames per half, half-time break length, half-time flag.
    virtual bool IsMatchRunning() const = 0;
    virtual int32_t GetMatchPhase() const = 0;
    virtual uint32_t GetStartFrame() const = 0;
    virtual int32_t GetMatchLength() const = 0;
    virtual int32_t GetHalfLength() const = 0;
    virtual int32_t GetBreakLength() const = 0;
    virtual bool HasHalfTimeBreak() const = 0;
    // SYSTEMINFO's mode type (1 game, 2 practice, 3 mission, 4 quest) and the game-mode code.
    virtual int32_t GetModeType() const = 0;
    virtual uint16_t GetGameModeCode() const = 0;
    // The game client's frame index.
    virtual uint32_t GetFrameIndex() const = 0;

    // The local player: false without one.
    virtual bool HasLocalPlayer() const = 0;
    virtual float GetFury() const = 0;
    virtual float GetKickCharge() const = 0;
    // Attribute 2: the full kick charge.
    virtual float GetFullCharge() const = 0;
    virtual int32_t GetBallState() const = 0;
    virtual OrvoVec3 GetPlayerPosition() const = 0;
    virtual int32_t GetPlayerSide() const = 0;

    // The ball's node (null without a ball) and its holder's side (-1: free, or no player).
    virtual OrvoNode* GetBallNode() const = 0;
    virtual int32_t GetHolderSide() const = 0;

    // The current camera: false without one; its type code, auto-focus flag and the kind of
    // actor it follows (1 player, 2 ball, 0 none).
    virtual bool HasCamera() const = 0;
    virtual int32_t GetCameraType() const = 0;
    virtual bool IsCameraAutoFocus() const = 0;
    virtual int32_t GetCameraTargetType() const = 0;

    virtual std::vector<CHudGoal> GetGoals() const = 0;
    // The score of a side at this moment (the displays start from it).
    virtual int32_t GetScore(int32_t side) const = 0;

    // Tuning: fps, furyMax, fadeTime, the screen size, numeric configuration values.
    virtual int32_t GetFps() const = 0;
    virtual float GetFuryMax() const = 0;
    virtual int32_t GetFadeTime() const = 0;
    virtual float GetScreenWidth() const = 0;
    virtual float GetScreenHeight() const = 0;
    virtual float GetConfigValue(int32_t id) const = 0;
};

// The field player the local player plays in the match the actors' world is of: the one actor
// behind the mode's local player (the mode sees it through a link); null outside a match or
// without one. The in-match panels act on it.
CPlayer* Hud_LocalPlayer();

// The installed world (the built-in one when none is); null restores the built-in one.
const CHudWorld& HudWorld();
void SetHudWorld(const CHudWorld* world);

// The shooting window of the hint (configuration values 1101 to 1104) when the configuration
// table has none: 4 to 14 units from the goal, a weighted angle of -1.2 to 1.2.
float HudShootWindow(int32_t id);
