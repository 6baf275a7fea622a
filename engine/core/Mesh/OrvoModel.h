#pragma once

// A model: a named resource holding one tree of scene nodes (plain nodes, entities with meshes,
// skeletons) as a model reader built it. The model itself is never part of a scene; model nodes
// show deep duplicates of its tree. Models load and save through the serializers registered with
// the model manager by file-name pattern, or through a manual loader that builds them in code.

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoExport.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"

class OrvoNode;
class OrvoModelPtr;

class ORVO_EXPORT OrvoModel : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    OrvoModel(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
              OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    // Unloads (the tree goes with it).
    ~OrvoModel() override;

    // Stores the root; the previous root is not deleted, so a caller can lend a tree for one
    // save and set the root back to null afterwards. A loaded model owns its root.
    void SetRoot(OrvoNode* root) { m_pRoot = root; }
    OrvoNode* GetRoot() const { return m_pRoot; }
    // A deep duplicate of the tree, owned by the caller; null without a root.
    OrvoNode* GetDuplicatedRoot() const;

protected:
    // Imports through the model manager; a model whose reader fails simply has no root.
    void loadEndImpl() override;
    // Deletes the tree and removes the shaders and animations that came with the model.
    void unloadImpl() override;
    void saveImpl(const OrvoString& name, const OrvoString& group) override;
    unsigned int calculateSize() override { return 0; }

    OrvoNode* m_pRoot;
};

class ORVO_EXPORT OrvoModelPtr : public OrvoResourceHandleT<OrvoModel> {
public:
    using OrvoResourceHandleT<OrvoModel>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoModel>::operator=;
};

// Reads (sets the model's root from its data stream) and writes models of some format; owned
// by the plug-in that registers it.
class ORVO_EXPORT OrvoModelSerializer {
public:
    OrvoModelSerializer() {}
    virtual ~OrvoModelSerializer() {}
    virtual bool Import(OrvoModelPtr& model) = 0;
    virtual unsigned int Export(OrvoModelPtr& model, OrvoDataStreamPtr& stream) = 0;
};
