#pragma once

// The scripted character of the mission mode: the coach of the mission hub and the characters a
// mission's processes place on the pitch. It is a map NPC driven by an actor script, one command
// per frame and only while none of its actions runs; the six actions of its own take the time
// (walking to a point, waiting for and catching the ball, playing a clip, kicking, holding and
// throwing the ball). Between actions it keeps facing its look-at target. It may be dressed as
// a player from twelve item ids; it then plays the player's clips ("running", "kick").
//
//   look-at mode: -1 none, 1 active, 0 suspended while an action runs
//   ball mode:    1 the ball sits in its hands ("ball" node), 2 at its feet like a player
//   ball state:   0 none, 1 holds it, 2 has just kicked it
//
// The animation speed is the actor's (a script line's speed sets it); the clip controller
// takes it every frame.
//
// The mission (its say box, its events, its lookup of actors by name) is reached through the
// cast the character belongs to (MissionNpcSet.h); a character without a cast looks actors up
// in the match world and tells nobody. Lockstep: nothing here draws a random number or reads
// a clock.
//
// Main thread only.

#include <cstdint>

#include "Common/OrvoString.h"
#include "npc/NpcActor.h"

class CMissionNpcCast;
struct CScriptCommand;

inline constexpr int32_t kMissionAvatarSlots = 12;

class CMissionNpc : public CMapNpc {
public:
    CMissionNpc(const CMapNpcDesc* desc, int32_t id, const OrvoString& defaultAnim, bool guider,
                int32_t ballMode);
    // The item model groups of the avatar are released.
    ~CMissionNpc() override;

    int Update(float time, bool originOnly, bool descend) override;
    void ResetForKickOff() override;
    void RunScript(const char* file) override;
    void StopScript() override;
    void StepScript() override;
    int32_t ExecuteScriptCommand(const CScriptCommand& command) override;
    bool IsReadyForScript() const override;
    uint64_t HashState(uint64_t hash) const override;
    void SaveState() override;
    void RestoreState() override;

    void SetMoveTarget(const OrvoVec3& point) { m_MoveTarget = point; }
    // Turns toward the move target; true when it is nearer than 1.0 (all three axes).
    bool HasReachedMoveTarget();
    void SetLookAt(CActor* actor, const OrvoVec3& point);
    OrvoVec3 GetLookAtPoint() const;
    void SuspendLookAt() {
        if (m_LookAtMode == 1) m_LookAtMode = 0;
    }
    void ResumeLookAt() {
        if (m_LookAtMode == 0) m_LookAtMode = 1;
    }

    // ---- The ball (the match's; nothing without one) ----
    void AttachBall();
    // Only while it holds the ball (ball state 1).
    void ReleaseBall();
    void ThrowBallTo(CActor* target, const OrvoVec3& point);
    void KickBallTo(CActor* target, const OrvoVec3& point);
    // The kind's throw sound ("Boy", "Man", "Grandfa", "Girl", "Woman", "GrandMa"; null for others).
    static const char* ThrowSound(const OrvoString& kind);

    // ---- The avatar ----
    // Twelve item ids separated by " " (missing ones are 0); an id the item table does not
    // hold stands for no item.
    void SetAvatar(const OrvoWString& text);
    bool HasPlayerSkeleton() const { return m_bPlayerSkeleton; }
    // The texture of a part's colours: "%05d" of its model name as a number plus the offset.
    static OrvoString ItemTexture(const OrvoString& model, int32_t textureOffset);
    // The skin tone the face model's last digit selects ("bodyW.dds" for a digit outside 0-3).
    static const char* SkinTexture(const OrvoString& faceModel);

    // ---- The mission's side ----
    void SetCast(CMissionNpcCast* cast) { m_pCast = cast; }
    CMissionNpcCast* GetCast() const { return m_pCast; }
    // The actor a script names ("REALPLAYER" the local player); null when none.
    CActor* FindNamedActor(const OrvoWString& name) const;

    uint32_t m_AvatarItems[kMissionAvatarSlots] = {};
    OrvoVec3 m_MoveTarget{0.0f, 0.0f, 0.0f};
    OrvoString m_strDefaultAnim;
    bool m_bPlayerSkeleton = false;
    float m_fShotPower = 0.0f;
    int32_t m_LookAtMode = -1;
    OrvoVec3 m_LookAtPoint{0.0f, 0.0f, 0.0f};
    CActor* m_pLookAtActor = nullptr;
    bool m_bGuider;
    int32_t m_Id;
    float m_fCatchCosine;
    int32_t m_BallMode;
    // Given at creation: the script files of a process are named after it.
    OrvoString m_strScriptName;

private:
    void ExecuteCommand(const CScriptCommand& command);
    void Talk(const OrvoWString& text);
    void ShowEffect(const OrvoWString& text);
    // Sends an actor toward a point by its kind; held: its script goes on where it stood.
    void SendToward(CActor* actor, const OrvoVec3& point, bool held);
    // Starts one of the mission actions on an NPC with that parameter.
    static void StartAction(CActor* npc, const char* name, const OrvoString& parameter = OrvoString());
    void AssembleSkins();
    void ReleaseAvatar();

    struct CSaved {
        OrvoVec3 m_MoveTarget{0.0f, 0.0f, 0.0f};
        float m_fShotPower = 0.0f;
        int32_t m_LookAtMode = -1;
        OrvoVec3 m_LookAtPoint{0.0f, 0.0f, 0.0f};
        CActor* m_pLookAtActor = nullptr;
    };
    CSaved m_Saved;
    CMissionNpcCast* m_pCast = nullptr;
};

// What a mission character asks of the cast it belongs to.
class CMissionNpcCast {
public:
    virtual ~CMissionNpcCast() = default;
    // The coach for "COACH", "Coach" and "coach", a character by display name, else the match
    // world's actor of that name; null when none.
    virtual CActor* FindActor(const OrvoWString& name) const = 0;
    // The character's number as the mission knows it (-1: not one of the cast).
    virtual int32_t NumberOf(const CMissionNpc* npc) const = 0;
    // The mission hears of a ball event of a character.
    virtual void ReportBallEvent(const CMissionNpc* npc) = 0;
    // The mission's say box, and the character that waits until it closes.
    virtual void Say(const OrvoWString& text) = 0;
    virtual void SetTalker(const CMissionNpc* npc) = 0;
};

// The six actions of the mission characters, registered with the NPC action factory.
void MissionNpc_RegisterActions(class CActionFactory& factory);
