#pragma once

// The map file format's reader and writer for the map plug-in (".ovt" rendering maps, ".ovc"
// collision maps). The format, its constants and its checked parser are the engine core's
// (MapFile/OrvoMapFile.h), shared with the second physics engine's triangle map; this reader
// adds what the plug-in takes: identifiers compared ignoring case, map kinds 1 and 2, every
// number checked against what it names, buffers the engine can make. A file that fails any
// check yields MAP_FAILED, nothing else, and a sentence naming what is missing or wrong. Trees
// deeper than MAX_TREE_DEPTH are refused by both reader and writer.

#include <cstdint>
#include <string>

#include "MapFile/OrvoMapFile.h"
#include "ovt/OrvoMapRuntime.h"

namespace KVRN_ORVO_MAP_PLUGIN {

using KVRN_ORVO_MAP_RUNTIME::CMap;
using KVRN_ORVO_MAP_RUNTIME::MAP_FAILED;

using OrvoMapFormat::CHUNK_COUNT;
using OrvoMapFormat::CHUNK_INDEX_BUFFERS;
using OrvoMapFormat::CHUNK_LIGHTS;
using OrvoMapFormat::CHUNK_OBJECT_LISTS;
using OrvoMapFormat::CHUNK_SHADERS;
using OrvoMapFormat::CHUNK_TREES;
using OrvoMapFormat::CHUNK_VERTEX_BUFFERS;
using OrvoMapFormat::kChunkIdentifiers;
using OrvoMapFormat::kIndexItemIdentifier;
using OrvoMapFormat::kObjectItemIdentifier;
using OrvoMapFormat::kTreeItemIdentifier;
using OrvoMapFormat::kVertexItemIdentifier;
using OrvoMapFormat::OVT_CHUNK;
using OrvoMapFormat::OVT_DATA_START;
using OrvoMapFormat::OVT_DIRECTORY_ENTRY_SIZE;
using OrvoMapFormat::OVT_HEADER_SIZE;
using OrvoMapFormat::OVT_IDENTIFIER_SIZE;
using OrvoMapFormat::OVT_INDEX_ITEM_HEAD_SIZE;
using OrvoMapFormat::OVT_LIGHT_RECORD_SIZE;
using OrvoMapFormat::OVT_MAGIC;
using OrvoMapFormat::OVT_NODE_FIXED_SIZE;
using OrvoMapFormat::OVT_OBJECT_ITEM_HEAD_SIZE;
using OrvoMapFormat::OVT_PORTAL_HEAD_SIZE;
using OrvoMapFormat::OVT_SHADER_ITEM_SIZE;
using OrvoMapFormat::OVT_TREE_HEAD_SIZE;
using OrvoMapFormat::OVT_VERSION;
using OrvoMapFormat::OVT_VERTEX_ITEM_HEAD_SIZE;
using OrvoMapFormat::OvtElementSize;
using OrvoMapFormat::SOVTINDEXBUFFERSPECSUBTRUNKHEADER;
using OrvoMapFormat::SOVTSHADERITEM;
using OrvoMapFormat::SOVTVERTEXBUFFERSPECSUBTRUNKHEADER;

// The fixed non-zero markers the writer stores for a parent and for children; readers only
// tell zero from non-zero.
const uint32_t OVT_PARENT_MARKER = 0x50415245u;
const uint32_t OVT_LEFT_MARKER = 0x4C454654u;
const uint32_t OVT_RIGHT_MARKER = 0x52494748u;
// Deeper trees are refused: everything that walks a tree stays within a bounded stack.
const int MAX_TREE_DEPTH = 256;
// Vertex streams a mesh may bind.
const unsigned int MAX_VERTEX_STREAMS = 16;

class CMapIO {
public:
    CMapIO() {}
    ~CMapIO() {}
    long Init() { return 0; }
    long Destroy() { return 0; }

    // A new map (the caller's) from a file image, or MAP_FAILED with `map` untouched and, when
    // asked for, why ("the file ends inside the tree chunk").
    long Read(CMap** map, const void* image, unsigned int length, std::string* problem = nullptr) const;
    // A new image of the map (free it with ReleaseModelDataBuffer), or MAP_FAILED.
    long Write(void** image, unsigned int* length, CMap* map) const;
    long ReleaseModelDataBuffer(void** image) const;
};

}  // namespace KVRN_ORVO_MAP_PLUGIN
