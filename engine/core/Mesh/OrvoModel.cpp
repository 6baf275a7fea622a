/*
 * Ties a model's tree to the resource life cycle: loading hands the model to the model manager's
 * Import, saving to its Export, and unloading deletes the tree along with the shaders and
 * animations whose origin is the model's name. Both manager calls take a handle rather than a bare
 * pointer, so the model looks itself up by m_nHandle first and goes on only if that yields this
 * very object.
 */
#include "Mesh/OrvoModel.h"

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoArray.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoNode.h"
#include "Shader/OrvoShaderManager.h"

OrvoModel::OrvoModel(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
                     OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params), m_pRoot(nullptr) {}

OrvoModel::~OrvoModel() {
    // Called here because virtual calls made from the base destructor would no longer reach this
    // class's unloadImpl.
    Unload();
    // A root lent for a save (SetRoot on a model that was never loaded) is the lender's.
}

OrvoNode* OrvoModel::GetDuplicatedRoot() const {
    if (m_pRoot == nullptr) return nullptr;
    return OrvoNode::DynamicCast(OrvoHierarchy::DuplicateHierarchies(m_pRoot));
}

void OrvoModel::loadEndImpl() {
    OrvoModelManager* manager = OrvoModelManager::GetSingletonPtr();
    // The handle is looked up in the singleton, so it is of use only if that is also this model's
    // own manager.
    if (manager == nullptr || m_pManager != manager) return;
    OrvoModelPtr self(manager->Get(m_nHandle));
    if (self.Get() == this) manager->Import(self);
}

void OrvoModel::unloadImpl() {
    delete m_pRoot;
    m_pRoot = nullptr;
    m_pDataStream.SetNull();
    // Shaders made for this model go with it; all are collected before the first removal.
    if (OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr()) {
        // Removing an entry while walking the manager's map could invalidate the iterator, so the
        // matches wait in this array.
        OrvoArray<OrvoResourcePtr> made(16);
        for (const OrvoResourceManager::ResourceMap::value_type& entry : shaders->GetResources()) {
            const OrvoShader* shader = dynamic_cast<const OrvoShader*>(entry.second.Get());
            if (shader != nullptr && shader->GetOrigin() == m_strName) made.Append(entry.second);
        }
        for (const OrvoResourcePtr& shader : made) shaders->Remove(shader);
    }
    // So do the animations it brought.
    if (OrvoAnimationManager* animations = OrvoAnimationManager::GetSingletonPtr()) {
        OrvoArray<OrvoResourcePtr> made(16);
        for (const OrvoResourceManager::ResourceMap::value_type& entry : animations->GetResources()) {
            const OrvoAnimation* animation = dynamic_cast<const OrvoAnimation*>(entry.second.Get());
            if (animation != nullptr && animation->GetOrigin() == m_strName) made.Append(entry.second);
        }
        for (const OrvoResourcePtr& animation : made) animations->Remove(animation);
    }
}

void OrvoModel::saveImpl(const OrvoString& name, const OrvoString& group) {
    OrvoModelManager* manager = OrvoModelManager::GetSingletonPtr();
    if (manager == nullptr) return;
    OrvoModelPtr self(manager->Get(m_nHandle));
    if (self.Get() != this) return;
    // The serializer is chosen by the name saved under, so a model can be written in another
    // format than it was read from.
    saveExported(
        name, group, [&](OrvoDataStreamPtr& stream) { return manager->Export(self, stream, name); },
        "OrvoModel::saveImpl");
}
