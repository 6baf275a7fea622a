#pragma once

// An effect: a named resource holding one tree of scene nodes, a root whose children are the
// effect's emitters with their affectors, as an effect reader built it. It has no file of its
// own: loading completes at once and leaves the tree as it is. The effect itself is never part
// of a scene; effect nodes play deep duplicates of its tree.

#include "Common/OrvoExport.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"

class OrvoNode;

class ORVO_EXPORT OrvoEffect : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    OrvoEffect(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
               OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    // Deletes the tree.
    ~OrvoEffect() override;

    // Deletes the current root, then keeps the new one.
    void SetRoot(OrvoNode* root);
    OrvoNode* GetRoot() const { return m_pRoot; }
    // A deep duplicate of the tree, owned by the caller; null without a root.
    OrvoNode* GetDuplicatedRoot() const;
    // The effect source that made the effect.
    void SetOrigin(const OrvoString& origin) { m_strOrigin = origin; }
    const OrvoString& GetOrigin() const { return m_strOrigin; }

protected:
    // Nothing to read: loaded at once.
    STATE loadBeginImpl(unsigned int flags) override;
    void loadEndImpl() override {}
    // Deletes the tree.
    void unloadImpl() override;
    void saveImpl(const OrvoString&, const OrvoString&) override {}
    unsigned int calculateSize() override { return 0; }

    OrvoString m_strOrigin;
    OrvoNode* m_pRoot;
};

class ORVO_EXPORT OrvoEffectPtr : public OrvoResourceHandleT<OrvoEffect> {
public:
    using OrvoResourceHandleT<OrvoEffect>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoEffect>::operator=;
};
