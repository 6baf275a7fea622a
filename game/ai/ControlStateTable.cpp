/*
 * Holds the control states of every style in one flat array and answers lookups by set and slot.
 * The array is filled by the constructor at the first call of Instance, and AI_StateOf is the
 * short way to the same lookup.
 */
#include "ai/ControlStateTable.h"

#include "ai/StyleControlStates.h"

ControlStateTable& ControlStateTable::Instance() {
    static ControlStateTable table;
    return table;
}

ControlStateTable::ControlStateTable() {
    // One row of five per set, in slot order, because Get computes set * kSlots + slot. Set 2,
    // slot 4 is index 14, PassNoBodyControlState.
    ControlState* const layout[kSets * kSlots] = {
        &AttackSelfControlState::Instance(),    &AttackTeammateControlState::Instance(),
        &AttackOppTeamControlState::Instance(), &GoalKeeperControlState::Instance(),
        &AttackNoBodyControlState::Instance(),  &HelpSelfControlState::Instance(),
        &HelpTeammateControlState::Instance(),  &HelpOppTeamControlState::Instance(),
        &GoalKeeperControlState::Instance(),    &HelpNoBodyControlState::Instance(),
        &PassSelfControlState::Instance(),      &PassTeammateControlState::Instance(),
        &PassOppTeamControlState::Instance(),   &GoalKeeperControlState::Instance(),
        &PassNoBodyControlState::Instance(),    &SelfControlState::Instance(),
        &TeammateControlState::Instance(),      &OppTeamControlState::Instance(),
        &GoalKeeperControlState::Instance(),    &NoBodyControlState::Instance(),
    };
    for (int32_t i = 0; i < kSets * kSlots; ++i) m_States[i] = layout[i];
}

ControlState* ControlStateTable::Get(int32_t set, int32_t slot) const {
    // Each index is tested by itself: set 0 with slot 5 would otherwise reach index 5, the first
    // state of set 1.
    if (set < 0 || set >= kSets || slot < 0 || slot >= kSlots) return nullptr;
    return m_States[set * kSlots + slot];
}

ControlState* AI_StateOf(int32_t set, int32_t slot) {
    return ControlStateTable::Instance().Get(set, slot);
}
