/*
 * Fills a square table from a list of pairs, so that a lookup is a range test and one array
 * access.
 */
#include "PhysicsEx/OrvoPhyColFuncTable.h"

namespace PhysicsEx {

OrvoPhyColFuncTable::OrvoPhyColFuncTable(const Entry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        if (e.type1 == 0 || e.type1 >= kCodes || e.type2 == 0 || e.type2 >= kCodes) continue;
        m_cells[e.type1][e.type2] = e.make();
        // A pair of equal types has just one cell, already filled above.
        if (e.type1 != e.type2) m_cells[e.type2][e.type1] = e.make();
    }
}

OrvoPhyColFuncPtr OrvoPhyColFuncTable::Get(uint32_t type1, uint32_t type2) const {
    if (type1 == 0 || type1 >= kCodes || type2 == 0 || type2 >= kCodes) return OrvoPhyColFuncPtr();
    return m_cells[type1][type2];
}

}  // namespace PhysicsEx
