#pragma once

// The animation serializer for ".ova" files (versions "1.00" and "1.01"): each animation record
// creates or refills one animation of the animation manager, in the source's group, with
// transform tracks of key groups or vertex tracks of per-vertex key frames. The whole file is
// checked before any animation is touched. Animations are never written.

#include "Animation/OrvoAnimationSource.h"
#include "Common/OrvoHeap.h"

class OrvoOVASerializer : public OrvoAnimationSerializer {
public:
    ORVO_HEAP_OPERATORS

    // False without a word for a file of another tag or version; false with a report for a
    // file whose records or keys lie outside it; true once every animation is filled.
    bool Import(const OrvoAnimationSourcePtr& source) override;
};
