#pragma once

// The goalkeeper action factory: every move of a goalkeeper is made here by name. Its table
// binds the 19 names, in their registration order, to their creators (id 0 each); the factory
// keeps the actions it made in its live record until they are deleted. One object for the
// whole program, made on first use, before the first keeper's first action.
//
// Every keeper action derives from CKeeperAction: its factory is this one and its actor the
// keeper that runs it. The action registered as "PrepareRun" calls itself "PreparingRun".

#include <cstddef>

#include "actor/Action.h"

class CGoalKeeper;

struct CKeeperActionEntry {
    const char* m_Name;
    CActionFactory::CreateFunction m_pCreate;
};

class CKeeperActionFactory : public CActionFactory {
public:
    static constexpr size_t kActionCount = 19;

    static CKeeperActionFactory& Instance();
    // The table in registration order.
    static const CKeeperActionEntry* Table();

    CKeeperActionFactory();
    ~CKeeperActionFactory() override;
};

class CKeeperAction : public CAction {
public:
    explicit CKeeperAction(CActionOwner* owner);
    CGoalKeeper* GetKeeper() const { return m_pKeeper; }

protected:
    // The keeper's current clip has stopped (a keeper without a clip has nothing playing).
    bool ClipStopped() const;
    float ClipTime() const;
    void SetClipSpeed(float speed);
    // A sound of the keeper's group at the keeper.
    void PlaySound(const char* stem) const;
    bool GoalPending() const;
    // The parameter as a number (height zone, dive kind, side).
    int32_t IntParameter() const;
    // A ground reaction's sound and clip by the parameter's height zone (0 middle, 1 low,
    // 2 high); nothing for another zone.
    void PlayZoneReaction(const char* const (&sounds)[3], const char* const (&clips)[3]);

    CGoalKeeper* m_pKeeper;
};
