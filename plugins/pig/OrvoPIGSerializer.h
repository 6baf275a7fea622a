#pragma once

// The ".pig" texture serializer: reads every level of a PIG file into 32-bit pixels of the
// texture. It decodes the whole file before it touches the texture, so a file that cannot be
// read leaves the texture as it was. The format is read only: export writes nothing.

#include "Common/OrvoHeap.h"
#include "Shader/OrvoTextureManager.h"

class OrvoPIGSerializer : public OrvoTextureSerializer {
public:
    ORVO_HEAP_OPERATORS

    // False for a file the format rejects (nothing reported), and for a file whose levels or
    // palette lie outside it (reported through the engine's error report).
    bool Import(OrvoTexturePtr& texture) override;
    unsigned int Export(OrvoTexturePtr& texture, OrvoDataStreamPtr& stream) override;
};
