#pragma once

// The effect serializer for ".epd" effect descriptions: each effect of the file creates or
// refills one effect of the effect manager, with a root node holding one emitter per emitter
// record, their affectors and key-frame controllers, and the "Effect/" shaders the emitters
// draw with. The whole file is checked before any effect is touched. Export writes nothing.

#include "Common/OrvoHeap.h"
#include "Effect/OrvoEffectSource.h"

class OrvoEPDSerializer : public OrvoEffectSerializer {
public:
    ORVO_HEAP_OPERATORS

    // False with the engine's report for a file of another scheme or one whose records lie
    // outside it; true once every effect is built.
    bool Import(OrvoEffectSourcePtr& source) override;
    unsigned int Export(OrvoEffectSourcePtr& source, OrvoDataStreamPtr& stream) override;
};
