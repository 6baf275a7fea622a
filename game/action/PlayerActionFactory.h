#pragma once

// The player action factory: every field player's action is made here by name. Its table binds
// the 61 names of the players' basic, kick, item, special-ability and ultimate actions, in
// their registration order, to their creators (id 0 each). The factory keeps the actions it
// made in its live record until they are deleted.
//
// One object for the whole program, made on first use, before the first player's first action.

#include <cstddef>

#include "actor/Action.h"

struct CPlayerActionEntry {
    const char* m_Name;
    CActionFactory::CreateFunction m_pCreate;
};

class CPlayerActionFactory : public CActionFactory {
public:
    static constexpr size_t kActionCount = 61;

    static CPlayerActionFactory& Instance();
    // The table in registration order.
    static const CPlayerActionEntry* Table();

    CPlayerActionFactory();
    ~CPlayerActionFactory() override;
};
