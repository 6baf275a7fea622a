#pragma once

// A fixity object (type 2): static scenery whose bodies never move on their own and carry
// no mass. Above three bodies it keeps a tree of boxes over them (two children per inner
// node, one body per leaf), rebuilt whenever the object is placed.

#include "PhysicsEx/OrvoPhyMobileObj.h"

namespace PhysicsEx {

struct ORVO_EXPORT _stAABBTreeNode {
    ORVO_HEAP_OPERATORS
    _stAABBTreeNode* left = nullptr;
    _stAABBTreeNode* right = nullptr;
    OrvoAABB aabb;
    OrvoSharedPtr<OrvoPhyBaseBody> body;  // the leaf's body
};

class ORVO_EXPORT OrvoPhyFixityObj : public OrvoPhyObject {
public:
    explicit OrvoPhyFixityObj(const OrvoString& name);
    ~OrvoPhyFixityObj() override;
    OrvoPhyFixityObj(const OrvoPhyFixityObj&) = delete;
    OrvoPhyFixityObj& operator=(const OrvoPhyFixityObj&) = delete;

    const OrvoAABB* GetAABB() const override { return &m_AABB; }
    void UpdateMatrix(const OrvoMat4& m) override;
    void BeginAddBody(bool clear) override;
    bool AddBody(const OrvoSharedPtr<OrvoPhyBaseBody>& body, const OrvoMat4& local) override;
    void EndAddBody() override;

    OrvoPhyBodyList GetBodyList() const { return m_Bodies; }
    const OrvoPhyBodyList& Bodies() const { return m_Bodies; }
    const _stAABBTreeNode* GetAABBTreeRoot() const { return m_pRoot; }
    int GetAABBTreeNodeNum() const { return m_nPoolUsed; }

protected:
    void ComputeAABB() override;

private:
    void BuildAABBTree();
    void DivideBodyList(_stAABBTreeNode* node, const OrvoPhyBodyList& list);
    void ClearAABBTreePool();
    _stAABBTreeNode* TakeNode();

    OrvoPhyBodyList m_Bodies;
    OrvoAABB m_AABB;
    _stAABBTreeNode* m_pRoot;
    _stAABBTreeNode* m_pPool;
    int m_nPoolSize;
    int m_nPoolUsed;
};

class ORVO_EXPORT OrvoPhyFixityObjCreator : public OrvoPhyObjectCreator {
public:
    OrvoPhyFixityObjCreator() { m_strDespName = "Fixity"; }
    OrvoSharedPtr<OrvoPhyObject> Create(const OrvoString& name) override;
};

}  // namespace PhysicsEx
