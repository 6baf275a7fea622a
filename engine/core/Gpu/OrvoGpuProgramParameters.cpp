/*
 * Stores shader constants as blocks of four-component registers, with one list for floats and one
 * for integers. Setters by name look up the register and pass on to the indexed ones, which lay
 * vectors and matrices out as registers and end in WriteRegisters. There blocks are merged so that
 * no two in a list overlap or touch. SetAutoConstant only records a request; the registers are
 * written by UpdateAutoConstants, which has to run again whenever the matrices change.
 */
#include "Gpu/OrvoGpuProgramParameters.h"

#include <cstring>

#include "Common/OrvoAssert.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"

namespace {

const char* const kSourceName = ".\\Gpu\\OrvoGpuProgramParameters";

template <class Block>
void FreeBlocks(OrvoStdList<Block*>& blocks) {
    // Registers and block are separate allocations; the block goes last because it holds the
    // pointer to the registers.
    for (Block* block : blocks) {
        OrvoMem_Free(block->pData);
        OrvoMem_Free(block);
    }
    blocks.clear();
}

// Writes count registers of four values at register index: into the block that already holds
// the whole range, or into a new block that takes over every block the range touches.
template <class Block, class Value>
void WriteRegisters(OrvoStdList<Block*>& blocks, unsigned int index, const Value* values,
                    unsigned int count) {
    if (count == 0 || !values) return;
    // Summed in 64 bits so that a huge index cannot wrap past the check: 0xFFFFFFFF + 2 gives
    // 0x100000001 and is rejected, where 32 bits would give 1.
    const unsigned long long end = static_cast<unsigned long long>(index) + count;
    if (end > OrvoGpuProgramParameters::kMaxRegisters) {
        OrvoAssert::Report("nIndex + nCount <= kMaxRegisters", "Constant register out of range.", kSourceName,
                           "OrvoGpuProgramParameters::SetConstant", __LINE__);
        return;
    }
    // The range grows over every block it overlaps or touches. With blocks at 0-3 and 8-9, writing
    // 4 registers at 4 takes in both and ends as registers 0-9. One pass is enough: blocks in the
    // list never touch each other, so growing over one cannot bring a skipped one into reach.
    unsigned long long mergedStart = index, mergedEnd = end;
    for (Block* block : blocks) {
        const unsigned long long start = block->nStart, stop = start + block->nCount;
        if (start <= index && stop >= end) {
            // Registers become elements by the factor 4: register 6 in a block that starts at 4
            // begins at element 8.
            std::memcpy(block->pData + (index - start) * 4, values, sizeof(Value) * 4 * count);
            return;
        }
        if (start <= mergedEnd && stop >= mergedStart) {
            if (start < mergedStart) mergedStart = start;
            if (stop > mergedEnd) mergedEnd = stop;
        }
    }
    const unsigned int mergedCount = static_cast<unsigned int>(mergedEnd - mergedStart);
    // Both allocations come before any old block is freed, so a failure drops the write and leaves
    // the set as it was.
    Block* merged = static_cast<Block*>(OrvoMem_Alloc(sizeof(Block)));
    Value* data =
        static_cast<Value*>(OrvoMem_ClearedAlloc(static_cast<int>(sizeof(Value) * 4 * mergedCount)));
    if (!merged || !data) {
        OrvoMem_Free(merged);
        OrvoMem_Free(data);
        return;
    }
    for (typename OrvoStdList<Block*>::iterator it = blocks.begin(); it != blocks.end();) {
        Block* block = *it;
        const unsigned long long start = block->nStart, stop = start + block->nCount;
        // By now a block is either wholly inside the range or clear of it, so this finds exactly
        // the blocks to take over.
        if (start >= mergedStart && stop <= mergedEnd) {
            std::memcpy(data + (start - mergedStart) * 4, block->pData, sizeof(Value) * 4 * block->nCount);
            OrvoMem_Free(block->pData);
            OrvoMem_Free(block);
            it = blocks.erase(it);
        } else {
            ++it;
        }
    }
    // New values go in last so that they win on registers an old block also held. values must not
    // point into this set's own blocks, which may just have been freed.
    std::memcpy(data + (index - mergedStart) * 4, values, sizeof(Value) * 4 * count);
    merged->nStart = static_cast<unsigned int>(mergedStart);
    merged->nCount = mergedCount;
    merged->pData = data;
    blocks.push_back(merged);
}

void Transposed(const OrvoMat4& m, float out[16]) {
    const float* f = m.ToFloatPtr();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[r * 4 + c] = f[c * 4 + r];
}

}  // namespace

OrvoGpuProgramParameters::OrvoGpuProgramParameters()
    : m_mapNameIndex(1024, 1024, 16), m_bTransposeMatrices(true), m_bReservedFlag(false) {}

OrvoGpuProgramParameters::~OrvoGpuProgramParameters() {
    ResetAutoConstants();
    ResetFloatConstants();
    ResetIntConstants();
}

void OrvoGpuProgramParameters::ResetFloatConstants() {
    FreeBlocks(m_listFloatConstants);
}

void OrvoGpuProgramParameters::ResetIntConstants() {
    FreeBlocks(m_listIntConstants);
}

void OrvoGpuProgramParameters::ResetConstants() {
    // Auto constants and names stay, so the next UpdateAutoConstants fills its registers again.
    ResetFloatConstants();
    ResetIntConstants();
}

void OrvoGpuProgramParameters::ResetAutoConstants() {
    for (AutoConstant* constant : m_listAutoConstants) OrvoMem_Free(constant);
    m_listAutoConstants.clear();
}

// ---- registers by index ----

void OrvoGpuProgramParameters::SetConstant(unsigned int index, const float* values, unsigned int count) {
    // count is in registers, so values must hold 4 * count floats. Floats and integers live in
    // separate lists, and the same index can be set in both.
    WriteRegisters(m_listFloatConstants, index, values, count);
}

void OrvoGpuProgramParameters::SetConstant(unsigned int index, const int* values, unsigned int count) {
    WriteRegisters(m_listIntConstants, index, values, count);
}

void OrvoGpuProgramParameters::SetConstant(unsigned int index, const OrvoVec4& value) {
    const float v[4] = {value.x, value.y, value.z, value.w};
    SetConstant(index, v, 1);
}

void OrvoGpuProgramParameters::SetConstant(unsigned int index, const OrvoColor& value) {
    const float v[4] = {value.r, value.g, value.b, value.a};
    SetConstant(index, v, 1);
}

void OrvoGpuProgramParameters::SetConstant(unsigned int index, const OrvoVec3& value) {
    // The fourth component becomes 0; a point that needs 1 there has to be passed as OrvoVec4.
    const float v[4] = {value.x, value.y, value.z, 0.0f};
    SetConstant(index, v, 1);
}

void OrvoGpuProgramParameters::SetConstant(unsigned int index, const OrvoVec2& value) {
    const float v[4] = {value.x, value.y, 0.0f, 0.0f};
    SetConstant(index, v, 1);
}

void OrvoGpuProgramParameters::SetConstant(unsigned int index, const OrvoMat3& m) {
    const float* f = m.ToFloatPtr();
    float v[12];
    for (int r = 0; r < 3; ++r) {
        // Each row is padded to a full register. For r = 1 and c = 2, v[6] takes f[7] when
        // transposing and f[5] when not.
        for (int c = 0; c < 3; ++c) v[r * 4 + c] = m_bTransposeMatrices ? f[c * 3 + r] : f[r * 3 + c];
        v[r * 4 + 3] = 0.0f;
    }
    SetConstant(index, v, 3);
}

void OrvoGpuProgramParameters::SetConstant(unsigned int index, const OrvoMat4& m) {
    if (m_bTransposeMatrices) {
        float v[16];
        Transposed(m, v);
        SetConstant(index, v, 4);
    } else {
        SetConstant(index, m.ToFloatPtr(), 4);
    }
}

void OrvoGpuProgramParameters::SetConstant(unsigned int index, const OrvoMat4* matrices, unsigned int count) {
    if (!matrices || count == 0) return;
    if (m_bTransposeMatrices) {
        // Matrices are range-checked one at a time here, so those below the limit are still
        // written; the straight copy further down takes or rejects the array as a whole.
        for (unsigned int i = 0; i < count; ++i) SetConstant(index + 4 * i, matrices[i]);
        return;
    }
    // OrvoMat4 is sixteen floats and nothing else, so an array is one run of registers.
    static_assert(sizeof(OrvoMat4) == 16 * sizeof(float), "OrvoMat4 holds 16 floats");
    // Tested before the multiplication: 0x40000000 matrices times 4 wraps to 0 in 32 bits and
    // would pass as an empty write.
    if (count > kMaxRegisters / 4) {
        OrvoAssert::Report("nIndex + nCount <= kMaxRegisters", "Constant register out of range.", kSourceName,
                           "OrvoGpuProgramParameters::SetConstant", __LINE__);
        return;
    }
    SetConstant(index, matrices[0].ToFloatPtr(), 4 * count);
}

void OrvoGpuProgramParameters::SetConstantMat4x3(unsigned int index, const OrvoMat4& m) {
    float v[16];
    // Transposes whatever m_bTransposeMatrices says, then sends the first 12 values: elements 12,
    // 13 and 14 of m land in the fourth components, and 3, 7, 11 and 15 are left out.
    Transposed(m, v);
    SetConstant(index, v, 3);
}

void OrvoGpuProgramParameters::SetConstantMat4x3Array(unsigned int index, const OrvoMat4* matrices,
                                                      unsigned int count) {
    if (!matrices) return;
    // Matrices are packed three registers apart: with index 20, matrix 5 starts at register 35.
    for (unsigned int i = 0; i < count; ++i) SetConstantMat4x3(index + 3 * i, matrices[i]);
}

// ---- registers by name ----

bool OrvoGpuProgramParameters::FindIndexByName(const OrvoString& name, unsigned int& index) const {
    const unsigned int* found = m_mapNameIndex.Find(name);
    // index is left as it was, so the caller has to test the result.
    if (!found) return false;
    index = *found;
    return true;
}

unsigned int OrvoGpuProgramParameters::GetIndexByName(const OrvoString& name) const {
    unsigned int index = kInvalidIndex;
    if (!FindIndexByName(name, index)) {
        const OrvoString message = OrvoString("Cannot find a parameter named ") + name;
        OrvoAssert::Report("0", message.c_str(), kSourceName, "OrvoGpuProgramParameters::GetIndexByName",
                           __LINE__);
        return kInvalidIndex;
    }
    return index;
}

// Shared body of the setters by name. It expects a parameter called name and returns from the
// enclosing function on a miss; the unsigned index then selects the overload by register.
#define ORVO_SET_BY_NAME(...)                                          \
    const unsigned int index = GetIndexByName(name);                   \
    if (index == kInvalidIndex) return; /* reported; nothing to set */ \
    SetConstant(index, __VA_ARGS__);

void OrvoGpuProgramParameters::SetConstant(const OrvoString& name, const float* values, unsigned int count) {
    ORVO_SET_BY_NAME(values, count)
}
void OrvoGpuProgramParameters::SetConstant(const OrvoString& name, const int* values, unsigned int count) {
    ORVO_SET_BY_NAME(values, count)
}
void OrvoGpuProgramParameters::SetConstant(const OrvoString& name, const OrvoVec4& value) {
    ORVO_SET_BY_NAME(value)
}
void OrvoGpuProgramParameters::SetConstant(const OrvoString& name, const OrvoColor& value) {
    ORVO_SET_BY_NAME(value)
}
void OrvoGpuProgramParameters::SetConstant(const OrvoString& name, const OrvoMat3& value) {
    ORVO_SET_BY_NAME(value)
}
void OrvoGpuProgramParameters::SetConstant(const OrvoString& name, const OrvoMat4& value) {
    ORVO_SET_BY_NAME(value)
}
void OrvoGpuProgramParameters::SetConstant(const OrvoString& name, const OrvoMat4* matrices,
                                           unsigned int count) {
    ORVO_SET_BY_NAME(matrices, count)
}
void OrvoGpuProgramParameters::SetConstant(const OrvoString& name, const OrvoVec2& value) {
    ORVO_SET_BY_NAME(value)
}
void OrvoGpuProgramParameters::SetConstant(const OrvoString& name, const OrvoVec3& value) {
    ORVO_SET_BY_NAME(value)
}

#undef ORVO_SET_BY_NAME

// ---- auto constants ----

void OrvoGpuProgramParameters::SetAutoConstant(unsigned int index, AUTOTYPE type, unsigned int extra) {
    // Duplicates are not looked for: two entries on one register are both kept, and the later one
    // is written last and wins.
    AutoConstant* constant = static_cast<AutoConstant*>(OrvoMem_Alloc(sizeof(AutoConstant)));
    if (!constant) return;
    constant->eType = type;
    constant->nIndex = index;
    constant->nData = extra;
    m_listAutoConstants.push_back(constant);
}

void OrvoGpuProgramParameters::SetAutoConstant(unsigned int index, AUTOTYPE type, float extra) {
    AutoConstant* constant = static_cast<AutoConstant*>(OrvoMem_Alloc(sizeof(AutoConstant)));
    if (!constant) return;
    constant->eType = type;
    constant->nIndex = index;
    // fData shares storage with nData and the entry does not say which was set, so a reader has to
    // know it from the type.
    constant->fData = extra;
    m_listAutoConstants.push_back(constant);
}

void OrvoGpuProgramParameters::CopyConstantsFrom(const OrvoGpuProgramParameters& other) {
    // Copying a set into itself would append to the auto list while walking it.
    if (&other == this) return;
    // Blocks are copied as raw registers, so matrices in them are not transposed a second time.
    // Registers that other lacks keep their values; names and the transpose setting are not
    // copied.
    for (const ConstantF* block : other.m_listFloatConstants)
        SetConstant(block->nStart, block->pData, block->nCount);
    for (const ConstantI* block : other.m_listIntConstants)
        SetConstant(block->nStart, block->pData, block->nCount);
    // The 0u picks the unsigned overload; a plain 0 would be ambiguous between unsigned and float.
    for (const AutoConstant* constant : other.m_listAutoConstants)
        SetAutoConstant(constant->nIndex, constant->eType, 0u);
}

void OrvoGpuProgramParameters::UpdateAutoConstants(const OrvoMat4& world, const OrvoMat4& view,
                                                   const OrvoMat4& projection, const OrvoMat4* bones,
                                                   unsigned int boneCount) {
    if (m_listAutoConstants.empty()) return;
    for (const AutoConstant* constant : m_listAutoConstants) {
        switch (constant->eType) {
            case AUTO_WORLD_MATRIX:
                SetConstant(constant->nIndex, world);
                break;
            case AUTO_VIEW_MATRIX:
                SetConstant(constant->nIndex, view);
                break;
            case AUTO_PROJECT_MATRIX:
                SetConstant(constant->nIndex, projection);
                break;
            case AUTO_WORLD_VIEW_MATRIX:
                // Matrix products depend on order: world comes first, then view, then projection,
                // here and in the cases below.
                SetConstant(constant->nIndex, OrvoMat4(world * view));
                break;
            case AUTO_VIEW_PROJECT_MATRIX:
                SetConstant(constant->nIndex, OrvoMat4(view * projection));
                break;
            case AUTO_WORLD_VIEW_PROJECT_MATRIX:
                SetConstant(constant->nIndex, OrvoMat4(world * view * projection));
                break;
            case AUTO_WORLD_MATRIX_ARRAY_3x4:
                // Without bones the count is 0 and the registers keep what they held. Otherwise
                // each bone takes three registers, so 50 bones fill 150 from nIndex on.
                SetConstantMat4x3Array(constant->nIndex, bones, bones ? boneCount : 0);
                break;
            default:
                // The light kinds are the back end's to fill.
                break;
        }
    }
}
