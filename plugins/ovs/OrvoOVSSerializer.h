#pragma once

// The shader-script serializer: reads a ".ovs" script into the shaders and GPU programs it
// defines and writes a shader source back as a script. It keeps nothing between calls, so one
// object serves every import and export.

#include "Common/OrvoHeap.h"
#include "Shader/OrvoShaderSource.h"

class OrvoOVSSerializer : public OrvoShaderSerializer {
public:
    ORVO_HEAP_OPERATORS

    // Parses the source's data stream; what the script built and printed is the outcome, so
    // this answers false whatever happened.
    bool Import(OrvoShaderSourcePtr& source) override;
    // Writes the source's shaders and the programs they use; answers the stream's size after.
    unsigned int Export(OrvoShaderSourcePtr& source, OrvoDataStreamPtr& stream) override;
};
