#pragma once

// An ordered list of passes that together draw one way of a shader; a shader picks the first
// technique the hardware runs.

#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

class OrvoShader;
class OrvoPass;

class ORVO_EXPORT OrvoTechnique {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoTechnique(OrvoShader* parent);
    // Copies the source's LOD and deep copies of its passes; starts unsupported.
    OrvoTechnique(OrvoShader* parent, const OrvoTechnique& source);
    ~OrvoTechnique();
    OrvoTechnique(const OrvoTechnique&) = delete;
    OrvoTechnique& operator=(const OrvoTechnique&) = delete;

    OrvoPass* CreatePass();
    OrvoPass* CreatePass(const OrvoPass& source);
    // The passes behind keep the index they were made with.
    void RemovePass(unsigned int index);
    void RemoveAllPasses();
    // Null (after a report) for an index out of range.
    OrvoPass* GetPass(unsigned int index) const;
    unsigned int GetNumPasses() const { return static_cast<unsigned int>(m_listPasses.Num()); }

    OrvoShader* GetParent() const { return m_pParent; }
    unsigned int GetLOD() const { return m_nLOD; }
    void SetLOD(unsigned int lod) { m_nLOD = lod; }
    bool IsSupport() const { return m_bSupport; }

    // The first pass's states; false without passes.
    bool IsTransparent() const;
    bool IsDepthTest() const;
    bool IsDepthWrite() const;

    void SetCurrentFrame(unsigned int frame);
    void Load(unsigned int flags);
    void Unload();
    void Update(float dt);

    // Supported when every pass compiles.
    void Compile();
    // Trims every pass to what the hardware runs; then supported.
    void Fallback();

private:
    OrvoShader* m_pParent;
    unsigned int m_nLOD;
    OrvoArray<OrvoPass*> m_listPasses;
    bool m_bSupport;
};
