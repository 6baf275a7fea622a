#pragma once

// What the loading state and the single-player room ask of the match modes: one build step of
// a mode's stage (the step number, or -1 once the stage is built), whether the build stopped at
// a stage that cannot be completed and why (empty when the mode does not say), the release of
// such a stage, the mode's state to schedule
// when the passage hands over, and the quest set-up of a quest match. The modes install their
// answers; until they do, every stage is built at once and the hand-over schedules the mode
// object registered for the type (none: nothing is scheduled).

#include <cstdint>
#include <string>

class ORVO_CState;

class CLoadingModeHooks {
public:
    virtual ~CLoadingModeHooks() = default;
    virtual int32_t BuildStage(int32_t /*modeType*/) { return -1; }
    virtual bool BuildFailed(int32_t /*modeType*/) { return false; }
    virtual std::string BuildFailure(int32_t /*modeType*/) { return std::string(); }
    virtual void ReleaseStage(int32_t /*modeType*/) {}
    virtual ORVO_CState* GetModeState(int32_t modeType);
    virtual void SetUpQuest(int32_t /*quest*/) {}
};

// The installed hooks (the built-in ones when none are); null restores the built-in ones.
CLoadingModeHooks& LoadingModes();
void SetLoadingModeHooks(CLoadingModeHooks* hooks);
