#pragma once

// The table of the agents' control states: four sets of five slots (0 own ball, 1 team-mate's,
// 2 opponent's, 3 goalkeeper's, 4 free ball), filled once from the state singletons before the
// first match and never changed. Set 3 is the default set every agent the game creates plays;
// sets 0 to 2 are the attacking, helping and passing styles (StyleControlStates.h). Slot 3 is
// the one GoalKeeperControlState in every set.

#include <cstdint>

class ControlState;

class ControlStateTable {
public:
    static constexpr int32_t kSets = 4;
    static constexpr int32_t kSlots = 5;

    // The table, filled at its first use (the game's start-up makes that use).
    static ControlStateTable& Instance();
    // Null outside the table.
    ControlState* Get(int32_t set, int32_t slot) const;

private:
    ControlStateTable();
    ControlState* m_States[kSets * kSlots] = {};
};
