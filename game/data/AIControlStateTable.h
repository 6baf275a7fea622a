#pragma once

// The AI control-state table: which state objects make up the five states of a computer
// player's agent, by the agent's control kind (row 0 to 3) and state index (column 0 to 4).
// States are stateless singletons shared by every agent (each operation gets the agent it
// works for); each is made by its accessor on the first call and destroyed at exit. Every
// entry of a row is a different state except column 3, which all four rows share: 17 states in
// all. An agent starts in the state of row 3, column 4 (without entering it) and, with its
// control kind 3, copies row 3 into its five state slots.
//
// The AI code owns the state classes and fills the table at start-up with the grid of their
// accessors (AIControlState_Accessor<State> for each), in row order and within a row in column
// order, so the states come into being in the order of their first entries.

#include <cstddef>

class CAIAgent;

inline constexpr int kAIControlKindCount = 4;
inline constexpr int kAIControlStateCount = 5;
inline constexpr int kAIAgentControlKind = 3;   // every agent's
inline constexpr int kAIAgentStartState = 4;    // its first state, in its kind's row
inline constexpr int kAISharedStateColumn = 3;  // one state for every row

class CAIControlState {
public:
    virtual ~CAIControlState() = default;
    virtual void Enter(CAIAgent& agent) = 0;    // the agent changes to this state
    virtual void Execute(CAIAgent& agent) = 0;  // once per AI step while current
    virtual void Exit(CAIAgent& agent) = 0;     // the agent leaves it
};

typedef CAIControlState* (*AIControlStateAccessor)();
typedef AIControlStateAccessor AIControlStateGrid[kAIControlKindCount][kAIControlStateCount];

// The singleton of a state class: made on the first call, which registers its destructor for
// exit.
template <class State>
CAIControlState* AIControlState_Accessor() {
    static State state;
    return &state;
}

class CAIControlStateTable {
public:
    // Every entry from its accessor, row by row. A null accessor leaves its entry null.
    void Fill(const AIControlStateGrid& accessors);
    // The state of a kind and index; null outside the table.
    CAIControlState* Entry(int kind, int index) const;
    // Row 3, column 4: where every agent starts.
    CAIControlState* StartState() const { return Entry(kAIAgentControlKind, kAIAgentStartState); }

private:
    CAIControlState* m_States[kAIControlKindCount][kAIControlStateCount] = {};
};
