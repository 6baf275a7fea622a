/*
 * Answers the HUD's questions about the match from live game objects. The default world holds no
 * data: each getter looks up the mode, the local player, the camera or the settings anew and
 * returns a fallback when that object is absent, so HUD nodes can ask at any time without checks
 * of their own. SetHudWorld puts another implementation in its place, and HudWorld() decides at
 * each call which one answers.
 */
#include "hud/HudWorld.h"

#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchActors.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/StageData.h"
#include "net/KOGClient.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

namespace {

// The current mode's view of the match, read fresh on every question.
class CModeHudWorld final : public CHudWorld {
public:
    bool IsMatchRunning() const override { return Mode() != nullptr && Mode()->m_bLive; }
    int32_t GetMatchPhase() const override { return Mode() != nullptr ? Mode()->Clock().m_MatchPhase : 0; }
    uint32_t GetStartFrame() const override { return 0; }
    // Without a mode the length is -1, unlike the neighbouring times, which fall back to 0.
    int32_t GetMatchLength() const override { return Mode() != nullptr ? Mode()->Clock().m_MatchLength : -1; }
    int32_t GetHalfLength() const override { return Mode() != nullptr ? Mode()->Clock().m_HalfLength : 0; }
    int32_t GetBreakLength() const override {
        return Mode() != nullptr ? Mode()->Clock().m_HalfTimeBreak : 0;
    }
    bool HasHalfTimeBreak() const override { return Mode() != nullptr && Mode()->Clock().m_bHalfTime; }
    int32_t GetModeType() const override { return SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : 0; }
    uint16_t GetGameModeCode() const override {
        // The leading :: is needed because this member hides the global function of the same name.
        return Mode() != nullptr ? ::GetGameModeCode(uint32_t(Mode()->m_Setup.m_ModeCodeIndex)) : 0;
    }
    uint32_t GetFrameIndex() const override {
        return GAMECLIENT != nullptr ? uint32_t(GAMECLIENT->m_FrameIndex) : 0u;
    }

    bool HasLocalPlayer() const override { return Player() != nullptr; }
    float GetFury() const override { return Player() != nullptr ? Player()->m_fFury : 0.0f; }
    float GetKickCharge() const override { return Player() != nullptr ? Player()->m_fCharge : 0.0f; }
    float GetFullCharge() const override { return Player() != nullptr ? Player()->GetAttribute(2) : 0.0f; }
    int32_t GetBallState() const override { return Player() != nullptr ? Player()->m_BallState : 0; }
    OrvoVec3 GetPlayerPosition() const override {
        return Player() != nullptr ? Player()->GetPosition() : OrvoVec3(0.0f, 0.0f, 0.0f);
    }
    int32_t GetPlayerSide() const override { return Player() != nullptr ? Player()->GetTeam() : -1; }

    OrvoNode* GetBallNode() const override {
        CMatchBall* ball = Mode() != nullptr ? Mode()->GetBall() : nullptr;
        return ball != nullptr ? ball->GetNode() : nullptr;
    }
    int32_t GetHolderSide() const override {
        CMatchBall* ball = Mode() != nullptr ? Mode()->GetBall() : nullptr;
        const CMatchActor* holder = ball != nullptr ? ball->GetHolder() : nullptr;
        // -1 covers a missing ball, a free ball and a holder that is not a player; the ball
        // pointer shows its neutral cell for it.
        return holder != nullptr && holder->GetActorType() == ACTOR_PLAYER ? holder->GetTeam() : -1;
    }

    bool HasCamera() const override { return Camera() != nullptr; }
    int32_t GetCameraType() const override { return Camera() != nullptr ? Camera()->GetCameraKind() : -1; }
    bool IsCameraAutoFocus() const override { return Camera() != nullptr && Camera()->m_bFollow; }
    int32_t GetCameraTargetType() const override {
        return Camera() != nullptr ? Camera()->GetTargetType() : 0;
    }

    // The list is built afresh on each call and belongs to the caller. It is empty without a mode
    // or stage data.
    std::vector<CHudGoal> GetGoals() const override {
        std::vector<CHudGoal> goals;
        const CStageData* data = Mode() != nullptr ? Mode()->GetStageData() : nullptr;
        if (data == nullptr) return goals;
        for (unsigned i = 0; i < unsigned(data->m_Goals.Num()); ++i) {
            const CStageGoal& goal = data->m_Goals[i];
            goals.push_back({goal.m_Position, goal.m_Direction, goal.m_Team});
        }
        return goals;
    }
    int32_t GetScore(int32_t side) const override {
        // The side is checked before it indexes m_Teams, so -1, the value for no player, gives 0.
        return Mode() != nullptr && (side == 0 || side == 1) ? Mode()->m_Teams[side].m_Score : 0;
    }

    int32_t GetFps() const override {
        const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
        // A setting of 0 also becomes 60, so callers can divide by the result.
        return fps != 0 ? int32_t(fps) : 60;
    }
    float GetFuryMax() const override { return SETTINGS != nullptr ? SETTINGS->GetFuryMax() : 1000.0f; }
    int32_t GetFadeTime() const override {
        return int32_t(SETTINGS != nullptr ? SETTINGS->GetFadeTime() : 3u);
    }
    float GetScreenWidth() const override {
        return SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
    }
    float GetScreenHeight() const override {
        return SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
    }
    float GetConfigValue(int32_t id) const override {
        const float value = GameApp() != nullptr ? GameApp()->GetConfigValue(id) : 0.0f;
        // Zero counts as not configured. If 1101 reads 0, the result is the built-in 4; an id
        // without a built-in value stays 0.
        return value != 0.0f ? value : HudShootWindow(id);
    }

private:
    static CMatchMode* Mode() { return CMatchMode::Current(); }
    static CPlayer* Player() { return Hud_LocalPlayer(); }
    static CMatchCamera* Camera() { return Mode() != nullptr ? Mode()->View().GetCurrentCamera() : nullptr; }
};

const CModeHudWorld g_ModeWorld;
// Not owned: while it is set, the object behind it must stay alive, since HudWorld() hands out a
// reference to it.
const CHudWorld* g_pWorld = nullptr;

}  // namespace

// Null without an actor world; the tips hooks use this lookup as well.
CPlayer* Hud_LocalPlayer() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

const CHudWorld& HudWorld() {
    return g_pWorld != nullptr ? *g_pWorld : g_ModeWorld;
}

// Passing null brings back the world that reads the current mode.
void SetHudWorld(const CHudWorld* world) {
    g_pWorld = world;
}

// Built-in limits of the shooting hint: 1101 and 1102 are the nearest and farthest distance to the
// goal, 1103 and 1104 the lowest and highest signed angle measure that CHudShootHint::Wanted
// computes. With these values a player 10 units straight in front of the other side's goal lies
// inside the window.
float HudShootWindow(int32_t id) {
    switch (id) {
        case 1101:
            return 4.0f;
        case 1102:
            return 14.0f;
        case 1103:
            return -1.2f;
        case 1104:
            return 1.2f;
        default:
            return 0.0f;
    }
}
