#pragma once

// The engine's material: a named resource holding techniques, each an ordered list of passes,
// each pass a list of texture stages. A shader decides once, lazily, which techniques the
// hardware runs, falls back to a trimmed last technique when none does, advances its animated
// parameters once per update cycle and can add or remove the skinning vertex program.

#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"

class OrvoTechnique;
class OrvoShaderPtr;

class ORVO_EXPORT OrvoShader : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    // The vertex program the skinning step gives passes without one.
    static const char* const kSkinVertexProgram;

    OrvoShader(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
               OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    ~OrvoShader() override;

    void SetOrigin(const OrvoString& origin) { m_strOrigin = origin; }
    const OrvoString& GetOrigin() const { return m_strOrigin; }

    OrvoTechnique* CreateTechnique();
    OrvoTechnique* CreateTechnique(const OrvoTechnique& source);
    void RemoveTechnique(unsigned int index);
    void RemoveAllTechniques();
    // Null (after a report) for an index out of range.
    OrvoTechnique* GetTechnique(unsigned int index) const;
    unsigned int GetNumTechniques() const { return static_cast<unsigned int>(m_listTechniques.Num()); }
    // Read without compiling; null for an index out of range.
    OrvoTechnique* GetSupportedTechnique(unsigned int index) const;
    unsigned int GetNumSupportedTechniques() const {
        return static_cast<unsigned int>(m_listSupportedTechniques.Num());
    }
    // Compiles when needed; null when no technique is usable.
    OrvoTechnique* GetBestTechnique();
    void Compile();
    bool NeedsCompile() const { return m_bNeedsCompile; }

    void SetLODDistances(const OrvoArray<float>& distances) { m_listLODDistances = distances; }
    const OrvoArray<float>& GetLODDistances() const { return m_listLODDistances; }
    unsigned int GetLOD(float distance) const;

    void SetReceiveShadows(bool receive) { m_bReceiveShadows = receive; }
    bool GetReceiveShadows() const { return m_bReceiveShadows; }

    // Per-frame updating: off until enabled or until an interpolator is bound to a pass or stage.
    void EnableUpdate(bool enable);
    bool IsUpdate() const { return m_nUpdateID >= 0; }
    int GetUpdateID() const { return m_nUpdateID; }
    // Starts a new update cycle (1 after 65535).
    static void Update();
    static int GetGlobalUpdateID() { return ms_nGlobalUpdateID; }
    // Advances the time and the best technique once per cycle.
    void Update(float dt);
    void SetCurrentTime(float time);
    void SetCurrentFrame(unsigned int frame);
    float GetTickCount() const { return m_fTime; }

    void AddSkinVertexShader();
    void DelSkinVertexShader();
    bool IsSkinVertexShaderAdded() const { return m_bSkinVertexShaderAdded; }

    // A deep copy under name, in group when useGroup is set (else this shader's group); an
    // existing shader of that name is reused and refilled.
    OrvoShaderPtr Clone(const OrvoString& name, bool useGroup, const OrvoString& group) const;

protected:
    STATE loadBeginImpl(unsigned int flags) override;
    void loadEndImpl() override {}
    void unloadImpl() override;
    unsigned int calculateSize() override { return 0; }

private:
    void compileIfNeeded() {
        if (m_bNeedsCompile) Compile();
    }

    OrvoString m_strOrigin;
    OrvoArray<OrvoTechnique*> m_listTechniques;
    OrvoArray<OrvoTechnique*> m_listSupportedTechniques;
    OrvoArray<float> m_listLODDistances;
    bool m_bReceiveShadows;
    float m_fTime;
    int m_nUpdateID;
    bool m_bNeedsCompile;
    bool m_bSkinVertexShaderAdded;

    static int ms_nGlobalUpdateID;
};

class ORVO_EXPORT OrvoShaderPtr : public OrvoResourceHandleT<OrvoShader> {
public:
    using OrvoResourceHandleT<OrvoShader>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoShader>::operator=;
};
