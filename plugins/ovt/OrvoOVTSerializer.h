#pragma once

// The map plug-in's two serializers: maps (".ovt") become the root node of a model, collision
// maps (".ovc") the collision map of a physics resource. Both keep nothing between calls. A file
// either refuses is reported on the debug output with its name and what is missing or wrong in it.

#include "Common/OrvoHeap.h"
#include "Mesh/OrvoModel.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "ovt/OrvoMapIO.h"

// Maps of either kind as models; a model whose root is a map is written back as a map file.
class OrvoOVTSerializer : public OrvoModelSerializer {
public:
    ORVO_HEAP_OPERATORS
    // False (and no root, reported) when the file is not a sound map.
    bool Import(OrvoModelPtr& model) override;
    // The bytes written; 0 when the root is not a map or cannot be written.
    unsigned int Export(OrvoModelPtr& model, OrvoDataStreamPtr& stream) override;

private:
    KVRN_ORVO_MAP_PLUGIN::CMapIO m_IO;
};

// Collision maps as physics resources: a rendering map, or a file that fails to read, leaves
// the resource without a collision map (reported).
class OrvoOVCSerializer : public OrvoPhyResourceSerializer {
public:
    ORVO_HEAP_OPERATORS
    void Import(OrvoPhyResourcePtr& resource) override;

private:
    KVRN_ORVO_MAP_PLUGIN::CMapIO m_IO;
};
