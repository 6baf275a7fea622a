#pragma once

// What the mission mode asks of its scripted characters (the coach and the NPCs of a mission
// process) and what they may ask back. The mode knows its characters only through this
// interface: the NPC side implements CMissionNpcs and installs it with
// MissionMode::SetNpcs; until it does, the mode runs without characters (every query answers
// "none", "not running"). Characters are addressed by the number the interface gave them when
// it made them; 1000 is always the coach.
//
// Main thread only; every call comes from the mode's frame step.

#include <cstdint>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"

class CActor;
struct MissionNpcInfo;

inline constexpr int32_t kMissionCoachId = 1000;

// The script states the mode reads (the actor script's own: running, paused, stopped).
enum EMissionNpcScript {
    MISSIONNPC_SCRIPT_RUNNING = 0,
    MISSIONNPC_SCRIPT_PAUSED = 1,
    MISSIONNPC_SCRIPT_STOPPED = 2
};

class CMissionNpcs {
public:
    virtual ~CMissionNpcs() = default;

    // The coach: made once with the stage (model "Ntr01", group "Man", id 1000, default
    // animation "tr_jiaolianA_1", guide flag on, ball mode 1, script name "coach").
    virtual void CreateCoach(const OrvoWString& name) = 0;
    // Back to its place and state, then its script file (empty: none).
    virtual void ResetCoach(const OrvoVec3& position, const char* scriptFile) = 0;
    // One NPC of a process; answers its number (the one events report), or -1.
    virtual int32_t CreateNpc(const MissionNpcInfo& info) = 0;
    // Every process NPC goes (the coach stays).
    virtual void DeleteNpcs() = 0;
    // The numbers of the process NPCs in list order.
    virtual int32_t GetNpcCount() const = 0;
    virtual int32_t GetNpcNumber(int32_t index) const = 0;
    // The script name given at creation ("coach" for the coach).
    virtual OrvoString GetScriptName(int32_t number) const = 0;
    // Starts a script file on the character (a guide or a process script).
    virtual void StartScript(int32_t number, const char* file) = 0;
    // Stops the scripts of every character, coach included.
    virtual void StopScripts() = 0;
    // The character's script state (EMissionNpcScript); stopped for an unknown number.
    virtual int32_t GetScriptState(int32_t number) const = 0;
    virtual bool IsGuider(int32_t number) const = 0;
    // A talker's script waits for the say box; the mode resumes it when the box closes.
    virtual void ResumeScript(int32_t number) = 0;
    // The goal-over script flag of every character.
    virtual void SetGoalOver(bool on) = 0;
    // The number of the character with that display name, -1 when none.
    virtual int32_t FindByName(const OrvoWString& name) const = 0;
    // The actor a script names (the coach's three spellings, the local player, the ball, a
    // character, else the stage's own lookup); null when none.
    virtual CActor* FindActorNamed(const OrvoWString& /*name*/) const { return nullptr; }
};

// What characters call on the mode (implemented by MissionMode).
class CMissionNpcHost {
public:
    virtual ~CMissionNpcHost() = default;
    // A character's script or action reports an event with the kind of actor involved
    // (1 player, 2 ball, ...).
    virtual void CheckProcessNpcEvent(int32_t npcNumber, int32_t actorType) = 0;
    // Shows a text in the mission's say box.
    virtual void Say(const OrvoWString& text) = 0;
    // The character waits until the say box closes (its script is paused by itself).
    virtual void SetTalker(int32_t npcNumber) = 0;
};
