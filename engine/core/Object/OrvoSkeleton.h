#pragma once

// A skinned character is a node tree under a skeleton: bone nodes, animated like any node, and
// skinned entities whose meshes the bones deform. The skeleton owns 256 skin matrices; while
// it renders it publishes them, every bone writes its skin matrix (inverse bind matrix x world
// matrix x inverse skeleton world matrix) into its slot, and every skinned entity below reads
// them. Slot 0 holds the inverse skeleton world matrix until the first skinned entity renders
// and makes it the identity, so bone trees come before skinned entities among the children.
// The skeleton keeps a box covering the skinned entities below it to cull the whole character.

#include "Object/OrvoNode.h"
#include "Object/OrvoSkinnedEntity.h"

class ORVO_EXPORT OrvoBone : public OrvoNode {
    ORVO_DECLARE_DYNCREATE(OrvoBone)

public:
    OrvoBone();
    explicit OrvoBone(const OrvoString& name);
    OrvoBone(const OrvoBone& other);
    OrvoBone& operator=(const OrvoBone& other);
    ~OrvoBone() override;

    void SetRootInvMatrix(const OrvoMat4& matrix);
    const OrvoMat4A16& GetRootInvMatrix() const { return *m_pRootInvMatrix; }
    // The slot in the skeleton's skin matrices; -1 (none) at first.
    void SetBoneId(int id) { m_nBoneId = id; }
    int GetBoneId() const { return m_nBoneId; }

    // Writes the skin matrix into the current array, then renders the children.
    void Render() override;

protected:
    bool isVisible() const override { return true; }

    OrvoMat4A16* m_pRootInvMatrix;
    int m_nBoneId;
};

class ORVO_EXPORT OrvoSkeleton : public OrvoSkinnedEntity {
    ORVO_DECLARE_DYNCREATE(OrvoSkeleton)

public:
    static const int kNumSkinMatrices = 256;

    OrvoSkeleton();
    explicit OrvoSkeleton(const OrvoString& name);
    // Its own, fresh skin matrices.
    OrvoSkeleton(const OrvoSkeleton& other);
    OrvoSkeleton& operator=(const OrvoSkeleton& other);
    ~OrvoSkeleton() override;

    int Update(float time, bool originOnly, bool descend) override;
    // The skeleton's own mesh box merged with the skinned entities below its plain child
    // nodes (not transformed).
    void CalcAABB() override;
    void Render() override;

    OrvoMat4A16* GetSkinMatrices() const { return m_pSkinMatrices; }

protected:
    bool isVisible() const override;
    int updateAfterChildren(float time, bool originOnly, int result) override;
    void renderAfterChildren() override;

private:
    void mergeBoxes(const OrvoHierarchy* node, OrvoAABB& box);

    OrvoMat4A16* m_pSkinMatrices;
    // What the skeleton's update and drawing replaced, given back after its children.
    OrvoMat4A16* m_pSavedMatrices = nullptr;
    bool m_bSavedCalcAABB = false;
    bool m_bSavedCulling = false;
};
