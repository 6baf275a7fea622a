#pragma once

// The constant registers a vertex or pixel program reads: blocks of consecutive float and
// integer registers (four components, 16 bytes each), the auto constants the engine fills from
// the object being drawn, and the map from constant names to register indices that the back
// end fills when it compiles a high-level program.

#include <list>

#include "Common/OrvoExport.h"
#include "Common/OrvoHashArray.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"

class OrvoVec2;
class OrvoVec3;
class OrvoVec4;
class OrvoColor;
class OrvoMat3;
class OrvoMat4;

class ORVO_EXPORT OrvoGpuProgramParameters {
public:
    ORVO_HEAP_OPERATORS

    enum AUTOTYPE {
        AUTO_WORLD_MATRIX = 0,
        AUTO_VIEW_MATRIX = 1,
        AUTO_PROJECT_MATRIX = 2,
        AUTO_WORLD_VIEW_MATRIX = 3,
        AUTO_VIEW_PROJECT_MATRIX = 4,
        AUTO_WORLD_VIEW_PROJECT_MATRIX = 5,
        AUTO_WORLD_MATRIX_ARRAY_3x4 = 6,
        AUTO_LIGHT_DIFFUSE_COLOR = 7,
        AUTO_LIGHT_SPECULAR_COLOR = 8,
        AUTO_LIGHT_POSITION = 9,
        AUTO_LIGHT_DIRECTION = 10,
    };

    struct ConstantF {
        unsigned int nStart;
        unsigned int nCount;
        float* pData;  // 4 x nCount floats
    };
    struct ConstantI {
        unsigned int nStart;
        unsigned int nCount;
        int* pData;  // 4 x nCount integers
    };
    struct AutoConstant {
        AUTOTYPE eType;
        unsigned int nIndex;
        union {
            unsigned int nData;
            float fData;
        };
    };

    typedef OrvoStdList<ConstantF*> ConstantFList;
    typedef OrvoStdList<ConstantI*> ConstantIList;
    typedef OrvoStdList<AutoConstant*> AutoConstantList;
    typedef OrvoHashArray<OrvoString, unsigned int> NameIndexMap;

    // Register blocks never reach this register; writes that would are reported and dropped.
    static const unsigned int kMaxRegisters = 0x10000;
    // What GetIndexByName answers for a name the map lacks.
    static const unsigned int kInvalidIndex = 0xFFFFFFFFu;

    OrvoGpuProgramParameters();
    ~OrvoGpuProgramParameters();
    OrvoGpuProgramParameters(const OrvoGpuProgramParameters&) = delete;
    OrvoGpuProgramParameters& operator=(const OrvoGpuProgramParameters&) = delete;

    void ResetFloatConstants();
    void ResetIntConstants();
    void ResetConstants();
    void ResetAutoConstants();

    // count registers from register index.
    void SetConstant(unsigned int index, const float* values, unsigned int count);
    void SetConstant(unsigned int index, const int* values, unsigned int count);
    void SetConstant(unsigned int index, const OrvoVec4& value);
    void SetConstant(unsigned int index, const OrvoColor& value);
    void SetConstant(unsigned int index, const OrvoVec3& value);
    void SetConstant(unsigned int index, const OrvoVec2& value);
    void SetConstant(unsigned int index, const OrvoMat3& value);
    void SetConstant(unsigned int index, const OrvoMat4& value);
    void SetConstant(unsigned int index, const OrvoMat4* matrices, unsigned int count);
    void SetConstantMat4x3(unsigned int index, const OrvoMat4& value);
    void SetConstantMat4x3Array(unsigned int index, const OrvoMat4* matrices, unsigned int count);

    // The same through the name map; a name the map lacks is reported and nothing is written.
    void SetConstant(const OrvoString& name, const float* values, unsigned int count);
    void SetConstant(const OrvoString& name, const int* values, unsigned int count);
    void SetConstant(const OrvoString& name, const OrvoVec4& value);
    void SetConstant(const OrvoString& name, const OrvoColor& value);
    void SetConstant(const OrvoString& name, const OrvoMat3& value);
    void SetConstant(const OrvoString& name, const OrvoMat4& value);
    void SetConstant(const OrvoString& name, const OrvoMat4* matrices, unsigned int count);
    void SetConstant(const OrvoString& name, const OrvoVec2& value);
    void SetConstant(const OrvoString& name, const OrvoVec3& value);

    void SetAutoConstant(unsigned int index, AUTOTYPE type, unsigned int extra);
    void SetAutoConstant(unsigned int index, AUTOTYPE type, float extra);

    // Merges other's register blocks into this set and appends its auto constants (extra 0).
    void CopyConstantsFrom(const OrvoGpuProgramParameters& other);

    // The register of a named constant; a missing name is reported and answers kInvalidIndex.
    unsigned int GetIndexByName(const OrvoString& name) const;
    // The same without a report.
    bool FindIndexByName(const OrvoString& name, unsigned int& index) const;

    // Writes the auto constants from the matrices of the unit being drawn.
    void UpdateAutoConstants(const OrvoMat4& world, const OrvoMat4& view, const OrvoMat4& projection,
                             const OrvoMat4* bones, unsigned int boneCount);

    const ConstantFList& GetFloatConstants() const { return m_listFloatConstants; }
    const ConstantIList& GetIntConstants() const { return m_listIntConstants; }
    const AutoConstantList& GetAutoConstants() const { return m_listAutoConstants; }
    NameIndexMap& GetNameIndexMap() { return m_mapNameIndex; }
    const NameIndexMap& GetNameIndexMap() const { return m_mapNameIndex; }

    void SetTransposeMatrices(bool transpose) { m_bTransposeMatrices = transpose; }
    bool GetTransposeMatrices() const { return m_bTransposeMatrices; }
    void SetReservedFlag(bool flag) { m_bReservedFlag = flag; }
    bool GetReservedFlag() const { return m_bReservedFlag; }

private:
    ConstantFList m_listFloatConstants;
    ConstantIList m_listIntConstants;
    AutoConstantList m_listAutoConstants;
    NameIndexMap m_mapNameIndex;
    bool m_bTransposeMatrices;
    bool m_bReservedFlag;
};

class ORVO_EXPORT OrvoGpuProgramParametersSharedPtr : public OrvoSharedPtr<OrvoGpuProgramParameters> {
public:
    OrvoGpuProgramParametersSharedPtr() {}
    explicit OrvoGpuProgramParametersSharedPtr(OrvoGpuProgramParameters* parameters)
        : OrvoSharedPtr<OrvoGpuProgramParameters>(parameters) {}
    OrvoGpuProgramParametersSharedPtr(const OrvoGpuProgramParametersSharedPtr& other)
        : OrvoSharedPtr<OrvoGpuProgramParameters>(other) {}
    OrvoGpuProgramParametersSharedPtr& operator=(const OrvoGpuProgramParametersSharedPtr& other) {
        OrvoSharedPtr<OrvoGpuProgramParameters>::operator=(other);
        return *this;
    }
};
