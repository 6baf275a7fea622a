#pragma once

// A GIF named as a shader: the import decodes every frame into a 32-bit texture of its own
// (stem_00.gif, stem_01.gif, ...) and builds one shader of the file's name whose single stage
// steps through the frames with the file's own timing, looping. GIF files are not written.

#include <string>

#include "Common/OrvoHeap.h"
#include "Shader/OrvoShaderSource.h"

class OrvoGIFSerializer : public OrvoShaderSerializer {
public:
    ORVO_HEAP_OPERATORS

    // False when the data is no GIF (with a report) or a shader of the name already exists in
    // the source's group (which then stays as it was).
    bool Import(OrvoShaderSourcePtr& source) override;
    // Reports "not implement" and answers 0.
    unsigned int Export(OrvoShaderSourcePtr& source, OrvoDataStreamPtr& stream) override;

    // The name stem of a resource: its name without the last four characters ("fire" of
    // "fire.gif"), empty for names shorter than four.
    static std::string Stem(const std::string& name);
    // Frame k's texture name: stem + "_" + k with at least two digits + ".gif".
    static std::string FrameName(const std::string& stem, unsigned int frame);
    // Shortest time a frame shows, in milliseconds.
    static constexpr unsigned int kMinFrameMs = 50;
};
