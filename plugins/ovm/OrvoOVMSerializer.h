#pragma once

// The model serializer for ".ovm" files: import reads a whole model image into meshes in
// hardware buffers and a node tree, and loads the model's companion shader script first; export
// writes a model's tree as a version "1.01" image. It keeps nothing between calls.

#include "Common/OrvoHeap.h"
#include "Mesh/OrvoModel.h"

class OrvoOVMSerializer : public OrvoModelSerializer {
public:
    ORVO_HEAP_OPERATORS

    // True when the file was recognised and the root set. A file of another tag or version is
    // refused without a word; a recognised one that lies about its layout is reported and
    // builds nothing.
    bool Import(OrvoModelPtr& model) override;
    // The bytes written; 0 when the model has no root.
    unsigned int Export(OrvoModelPtr& model, OrvoDataStreamPtr& stream) override;
};
