#pragma once

// The triangle map geometry (type 9): the collision layers of a map, read from its ".ovc"
// collision file into one AB-tree per layer. Bit i of the layer flag selects layer i for
// collision tests.

#include "PhysicsEx/Geoms/OrvoPhyTriABTree.h"
#include "PhysicsEx/OrvoPhyGeomCreator.h"

namespace PhysicsEx {

class ORVO_EXPORT OrvoPhyTriMapDataSet : public OrvoPhyCommonData {
public:
    explicit OrvoPhyTriMapDataSet(const OrvoSharedPtr<OrvoPhyFileBuf>& file)
        : OrvoPhyCommonData(PHY_TYPE_TRIMAP), m_File(file) {}
    const unsigned char* GetDataPtr() const { return m_File.IsNull() ? nullptr : m_File->GetBuffer(); }
    int GetDataSize() const { return m_File.IsNull() ? 0 : m_File->GetSize(); }

private:
    OrvoSharedPtr<OrvoPhyFileBuf> m_File;
};

class ORVO_EXPORT OrvoPhyTriMap : public OrvoPhyBaseGeom {
public:
    OrvoPhyTriMap();
    explicit OrvoPhyTriMap(const OrvoPhyCommonData* data);
    explicit OrvoPhyTriMap(OrvoSharedPtr<OrvoPhyFileBuf>& file);
    ~OrvoPhyTriMap() override;
    OrvoPhyTriMap(const OrvoPhyTriMap&) = delete;
    OrvoPhyTriMap& operator=(const OrvoPhyTriMap&) = delete;

    void UpdateMatrix(const OrvoMat4&) override {}
    // The union of the trees' boxes; the empty box without trees.
    void ComputeAABB() override;

    int GetTreeNum() const { return m_nTreeNum; }
    const OrvoSharedPtr<OrvoPhyBaseGeom>* GetTrees() const { return m_pTrees; }
    void SetLayerFlag(uint32_t flag) { m_nLayerFlag = flag; }
    uint32_t GetLayerFlag() const { return m_nLayerFlag; }
    const OrvoShaderNameVec& GetShaderNames() const { return m_ShaderNames; }

    static const unsigned char* ReadData(void* destination, const unsigned char* source, int length);
    static const unsigned char* SkipData(const unsigned char* source, int length) { return source + length; }

private:
    void ParseOVCData(const unsigned char* bytes, int size);

    OrvoSharedPtr<OrvoPhyBaseGeom>* m_pTrees;
    int m_nTreeNum;
    uint32_t m_nLayerFlag;
    OrvoShaderNameVec m_ShaderNames;
};

class ORVO_EXPORT OrvoPhyTriMapSetting {
public:
    // -1 for an empty handle or a geometry that is not a triangle map, else 0.
    static int SetLayerFlag(OrvoSharedPtr<OrvoPhyBaseGeom>& geom, uint32_t value);
    static int GetLayerFlag(const OrvoSharedPtr<OrvoPhyBaseGeom>& geom, unsigned& out);
    static OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(OrvoSharedPtr<OrvoPhyFileBuf>& file, uint32_t layerFlag);
    static OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(OrvoSharedPtr<OrvoPhyFileBuf>& file, uint32_t layerFlag);
};

}  // namespace PhysicsEx
