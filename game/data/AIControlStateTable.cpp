/*
 * Builds the grid of AI states once from their accessors and answers lookups with bounds checks.
 */
#include "data/AIControlStateTable.h"

void CAIControlStateTable::Fill(const AIControlStateGrid& accessors) {
    for (int kind = 0; kind < kAIControlKindCount; ++kind)
        for (int index = 0; index < kAIControlStateCount; ++index) {
            const AIControlStateAccessor accessor = accessors[kind][index];
            // Calling the accessor creates the state on first use, so the loop order fixes the
            // creation order.
            m_States[kind][index] = accessor != nullptr ? accessor() : nullptr;
        }
}

CAIControlState* CAIControlStateTable::Entry(int kind, int index) const {
    if (kind < 0 || kind >= kAIControlKindCount || index < 0 || index >= kAIControlStateCount) return nullptr;
    return m_States[kind][index];
}
