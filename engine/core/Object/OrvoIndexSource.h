#pragma once

// An index source is a flat list of placed objects: for each a kind (model node or effect
// node), a name, the name of the node it hangs below, the model or effect it shows and its
// local matrix, in tree order. An index node rebuilds its children from such a list whenever
// the list's update number changes, and can record its subtree into the list. Index sources
// are saved and loaded as ".ovi" files: a 16-byte header ("OVI", version 1) and chunks of
// strings, string offsets, sources to load ahead, matrices and object records.
//
// Saving lists, once each, the effect sources that the effects of effect objects came from;
// loading a file loads the animation and effect sources it lists that their managers know and
// have not loaded. A refresh places model objects only: effect objects stay in the list (and in
// what is saved) but make no node.
//
// Reading checks every field before it changes anything: chunk lengths, string offsets and
// their terminators, and every index a record or a load list holds; a file that fails leaves
// the source as it was. Saving refuses (with a report) a list with more strings or matrices
// than 16-bit indices can name.

#include <cstdint>
#include <vector>

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoString.h"
#include "Math/OrvoMat4.h"
#include "Object/OrvoNode.h"

class ORVO_EXPORT OrvoIndexSource {
public:
    ORVO_HEAP_OPERATORS

    enum OBJECT_TYPE : uint16_t { OBJECT_MODEL = 1, OBJECT_EFFECT = 2 };

    struct Object {
        uint16_t type = 0;
        OrvoString parent;  // empty: directly below the index node
        OrvoString name;
        OrvoString resource;  // the model or effect shown
        OrvoMat4 matrix = mat4_identity;
    };

    OrvoIndexSource();
    OrvoIndexSource(const OrvoIndexSource& other);
    OrvoIndexSource& operator=(const OrvoIndexSource& other);
    ~OrvoIndexSource();

    OrvoArray<Object>& GetObjects() { return m_listObjects; }
    const OrvoArray<Object>& GetObjects() const { return m_listObjects; }
    unsigned int GetNumObjects() const { return unsigned(m_listObjects.Num()); }
    int GetUpdateID() const { return m_nUpdateID; }
    int IncUpdateID() { return ++m_nUpdateID; }

    // False, with the source unchanged, for a file that cannot be opened for reading and
    // writing or that does not parse.
    bool LoadFromFile(const OrvoString& path);
    bool LoadFromStream(const OrvoSharedPtr<OrvoDataStream>& stream);
    // Parses a whole file held in memory.
    bool LoadFromMemory(const void* data, size_t size);
    // False (reported) when the list needs more than 65,536 strings or matrices.
    bool SaveToFile(const OrvoString& path);
    bool SaveToStream(OrvoSharedPtr<OrvoDataStream>& stream);
    // The file's bytes, as SaveToStream writes them.
    bool SaveToMemory(std::vector<uint8_t>& out) const;

private:
    OrvoArray<Object> m_listObjects;
    int m_nUpdateID;
};

typedef OrvoSharedPtr<OrvoIndexSource> OrvoIndexSourcePtr;

class ORVO_EXPORT OrvoIndexNode : public OrvoNode {
    ORVO_DECLARE_DYNCREATE(OrvoIndexNode)

public:
    OrvoIndexNode();
    explicit OrvoIndexNode(const OrvoIndexSourcePtr& source);
    // Shares the source; a copy of a node that had built or recorded rebuilds its own children.
    OrvoIndexNode(const OrvoIndexNode& other);
    ~OrvoIndexNode() override;

    void SetSource(const OrvoIndexSourcePtr& source);
    const OrvoIndexSourcePtr& GetSource() const { return m_pSource; }
    int GetSeenUpdateID() const { return m_nSeenUpdateID; }

    // Rebuilds the children from the source.
    void Refresh();
    // Records the children into the source (made when there is none).
    void Update();
    // Refreshes when the source changed, then the node's update.
    int Update(float time, bool originOnly, bool descend) override;

private:
    void AddHierarchyToSource(OrvoHierarchy* node);

    OrvoIndexSourcePtr m_pSource;
    int m_nSeenUpdateID;
};
