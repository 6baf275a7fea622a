#pragma once

// The pair queries of the shapes, answered by one table of shape-kind pairs (not exported).
// Each pair of kinds that has kernels is registered once, with the kernels' own argument order;
// the entry for the swapped pair is derived from it: the kernel runs with the other shape
// first, and the answer is turned round (contact normals negated, the separation record's two
// push directions and movable bits exchanged). What a shape answers for a pair without
// kernels (a report, or nothing) is a table of its own, one row per owner kind.

#include "Common/OrvoAssert.h"
#include "Physics/OrvoPhyBaseGeom.h"

class OrvoPhyGeomDispatch {
public:
    // The overlap test, the separation query and the contact query of owner against other,
    // with the owner kind's own reports for pairs it does not answer.
    static bool Test(const OrvoPhyBaseGeom* owner, const OrvoPhyBaseGeom* other);
    static bool Separate(const OrvoPhyBaseGeom* owner, const OrvoPhyBaseGeom* other,
                         strOrvoSeparateData* result);
    static int Contact(OrvoPhyBaseGeom* owner, const OrvoPhyBaseGeom* other, int maxContacts,
                       OrvoContactGeom* contacts);

private:
    OrvoPhyGeomDispatch() = delete;
};

#define ORVO_PHY_NOT_SUPPORTED(method) OrvoAssert::Report("0", "Not Support Now!", __FILE__, method, __LINE__)

// The other shape's world data, by its kind.
template <class Kind>
inline const Kind& OrvoPhyKindOf(const OrvoPhyBaseGeom* geom) {
    return *static_cast<const Kind*>(geom);
}
