#pragma once

// One draw of geometry with one complete set of fixed-function states, up to the hardware's
// number of texture stages, and optionally a vertex and a pixel program with their constants.
// The render queue orders what it draws by the pass hash, kept up to date through the set of
// passes whose hash is stale. Material colours, alpha, alpha reference and fog colour can be
// driven by interpolators.

#include <set>

#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "Gpu/OrvoGpuProgram.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoInterpolatorController.h"
#include "Shader/OrvoRenderEnums.h"

class OrvoTechnique;
class OrvoTextureStage;
class OrvoGpuProgramPipeline;

class ORVO_EXPORT OrvoPass : public OrvoInterpolatorControllerT<OrvoPass, OrvoInterpolatorController> {
public:
    ORVO_HEAP_OPERATORS

    // Which material colours follow the vertex colours.
    enum VERTEXCOLORUSAGE {
        VCU_AMBIENT_DIFFUSE = 1 << 0,
        VCU_DIFFUSE_DIFFUSE = 1 << 1,
        VCU_SPECULAR_DIFFUSE = 1 << 2,
        VCU_EMISSIVE_DIFFUSE = 1 << 3,
        VCU_AMBIENT_SPECULAR = 1 << 4,
        VCU_DIFFUSE_SPECULAR = 1 << 5,
        VCU_SPECULAR_SPECULAR = 1 << 6,
        VCU_EMISSIVE_SPECULAR = 1 << 7,
    };

    typedef OrvoStdSet<OrvoPass*> PassSet;

    static const OrvoInterpolatorContext s_listInterpolatorContext[];

    OrvoPass(OrvoTechnique* parent, unsigned int index);
    OrvoPass(OrvoTechnique* parent, unsigned int index, const OrvoPass& source);
    ~OrvoPass() override;
    OrvoPass(const OrvoPass&) = delete;
    OrvoPass& operator=(const OrvoPass&) = delete;

    OrvoTechnique* GetParent() const { return m_pParent; }
    unsigned int GetIndex() const { return m_nIndex; }

    // Lighting and material.
    void SetLightEnabled(bool enabled) { m_bLightEnabled = enabled; }
    bool GetLightEnabled() const { return m_bLightEnabled; }
    void SetAmbient(const OrvoColor& color) { m_colorAmbient = color; }
    const OrvoColor& GetAmbient() const { return m_colorAmbient; }
    void SetDiffuse(const OrvoColor& color) { m_colorDiffuse = color; }
    const OrvoColor& GetDiffuse() const { return m_colorDiffuse; }
    void SetSpecular(const OrvoColor& color) { m_colorSpecular = color; }
    const OrvoColor& GetSpecular() const { return m_colorSpecular; }
    void SetEmissive(const OrvoColor& color) { m_colorEmissive = color; }
    const OrvoColor& GetEmissive() const { return m_colorEmissive; }
    void SetShininess(float shininess) { m_fShininess = shininess; }
    float GetShininess() const { return m_fShininess; }
    void SetVertexColorUsage(unsigned int usage) { m_nVertexColorUsage = usage; }
    unsigned int GetVertexColorUsage() const { return m_nVertexColorUsage; }

    // Fog: false draws this pass without fog, true lets the scene's fog apply.
    void SetFog(bool enable);
    // The pass's own fog in place of the scene's.
    void SetFog(ORVOFOG mode, const OrvoColor& color, float density, float start, float end);
    bool GetFogOverride() const { return m_bFogOverride; }
    ORVOFOG GetFogMode() const { return m_eFogMode; }
    const OrvoColor& GetFogColor() const { return m_colorFog; }
    float GetFogDensity() const { return m_fFogDensity; }
    float GetFogStart() const { return m_fFogStart; }
    float GetFogEnd() const { return m_fFogEnd; }

    // Rasterisation.
    void SetFillingMode(ORVOFILL mode);
    // The shader manager's default until the pass sets its own.
    ORVOFILL GetFillingMode() const;
    void SetShadingMode(ORVOSHADE mode) { m_eShadingMode = mode; }
    ORVOSHADE GetShadingMode() const { return m_eShadingMode; }
    void SetCullingMode(ORVOCULL mode) { m_eCullingMode = mode; }
    ORVOCULL GetCullingMode() const { return m_eCullingMode; }

    // Depth and writes.
    void SetDepthTestEnabled(bool enabled) { m_bDepthTestEnabled = enabled; }
    bool GetDepthTestEnabled() const { return m_bDepthTestEnabled; }
    void SetDepthFunction(ORVOCMPFUNC function) { m_eDepthFunction = function; }
    ORVOCMPFUNC GetDepthFunction() const { return m_eDepthFunction; }
    void SetDepthBias(float bias) { m_fDepthBias = bias; }
    float GetDepthBias() const { return m_fDepthBias; }
    void SetDepthWriteEnabled(bool enabled) { m_bDepthWriteEnabled = enabled; }
    bool GetDepthWriteEnabled() const { return m_bDepthWriteEnabled; }
    void SetColorWriteEnabled(bool enabled) { m_bColorWriteEnabled = enabled; }
    bool GetColorWriteEnabled() const { return m_bColorWriteEnabled; }
    void SetAlphaWriteEnabled(bool enabled) { m_bAlphaWriteEnabled = enabled; }
    bool GetAlphaWriteEnabled() const { return m_bAlphaWriteEnabled; }

    // Alpha test and blending.
    void SetAlphaTesting(ORVOCMPFUNC function, unsigned int reference);
    void SetAlphaFunction(ORVOCMPFUNC function) { m_eAlphaFunction = function; }
    ORVOCMPFUNC GetAlphaFunction() const { return m_eAlphaFunction; }
    void SetAlphaReference(unsigned int reference) { m_nAlphaReference = reference; }
    unsigned int GetAlphaReference() const { return m_nAlphaReference; }
    void SetBlending(ORVOBLEND source, ORVOBLEND destination, ORVOBLENDOP operation = ORVOBLENDOP_ADD);
    void SetBlending(ORVOBLENDTYPE preset);
    ORVOBLEND GetSourceBlend() const { return m_eSourceBlend; }
    ORVOBLEND GetDestBlend() const { return m_eDestBlend; }
    ORVOBLENDOP GetBlendOperation() const { return m_eBlendOperation; }
    bool IsTransparent() const { return m_eDestBlend != ORVOBLEND_ZERO; }

    // Texture stages.
    OrvoTextureStage* CreateTextureStage();
    OrvoTextureStage* CreateTextureStage(const OrvoTextureStage& source);
    void RemoveTextureStage(unsigned int index);
    void RemoveAllTextureStages();
    // Null (after a report) for an index out of range.
    OrvoTextureStage* GetTextureStage(unsigned int index);
    const OrvoTextureStage* GetTextureStage(unsigned int index) const;
    unsigned int GetNumTextureStages() const { return static_cast<unsigned int>(m_listStages.Num()); }

    // Programs. An empty name removes the program.
    void SetVertexProgram(const OrvoString& name, bool newParameters = true);
    void SetPixelProgram(const OrvoString& name, bool newParameters = true);
    bool HasVertexProgram() const { return m_pVertexProgram != nullptr; }
    bool HasPixelProgram() const { return m_pPixelProgram != nullptr; }
    bool IsProgrammable() const { return m_pVertexProgram || m_pPixelProgram; }
    // Without the program these report and answer an empty handle.
    const OrvoGpuProgramPtr& GetVertexProgram() const;
    const OrvoGpuProgramParametersSharedPtr& GetVertexProgramParameters() const;
    void SetVertexProgramParameters(const OrvoGpuProgramParametersSharedPtr& parameters);
    const OrvoGpuProgramPtr& GetPixelProgram() const;
    const OrvoGpuProgramParametersSharedPtr& GetPixelProgramParameters() const;
    void SetPixelProgramParameters(const OrvoGpuProgramParametersSharedPtr& parameters);

    // Animation and loading.
    OrvoInterpolatorEntry* SetInterpolator(const char* name,
                                           const OrvoSharedPtr<OrvoInterpolator>& handle) override;
    using OrvoInterpolatorController::SetInterpolator;
    void Update(float dt);
    void SetCurrentFrame(unsigned int frame);
    void Load(unsigned int flags);
    void Unload();

    // Whether the hardware runs the programs; Fallback trims what it cannot.
    bool Compile();
    void Fallback();

    void SetAddSkinVertexShaderFlag(bool flag) { m_bAddSkinVertexShader = flag; }
    bool IsAddSkinVertexShader() const { return m_bAddSkinVertexShader; }
    bool CheckHardwareSupport() const { return m_bHardwareSupport; }

    // The sort key: valid after the next UpdateHashes.
    unsigned int GetHash() const { return m_nHash; }
    // Marks the hash stale.
    void dirtyHash();
    // Recomputes every stale hash.
    static void UpdateHashes();
    // The stale passes; null before the first is marked.
    static const PassSet* GetDirtyHashPasses() { return ms_pDirtyHashPasses; }

private:
    friend struct OrvoPassAccess;

    void recalcHash();
    static void destroyDirtySet(void* set);

    OrvoTechnique* m_pParent;
    unsigned int m_nIndex;
    bool m_bLightEnabled;
    bool m_bFogOverride;
    ORVOFOG m_eFogMode;
    OrvoColor m_colorFog;
    float m_fFogDensity;
    float m_fFogStart;
    float m_fFogEnd;
    OrvoColor m_colorAmbient;
    OrvoColor m_colorDiffuse;
    OrvoColor m_colorSpecular;
    OrvoColor m_colorEmissive;
    float m_fShininess;
    unsigned int m_nVertexColorUsage;
    ORVOFILL m_eFillingMode;
    bool m_bUseDefaultFilling;
    ORVOSHADE m_eShadingMode;
    ORVOCULL m_eCullingMode;
    bool m_bDepthTestEnabled;
    ORVOCMPFUNC m_eDepthFunction;
    float m_fDepthBias;
    bool m_bDepthWriteEnabled;
    bool m_bColorWriteEnabled;
    bool m_bAlphaWriteEnabled;
    ORVOCMPFUNC m_eAlphaFunction;
    unsigned int m_nAlphaReference;
    ORVOBLENDOP m_eBlendOperation;
    ORVOBLEND m_eSourceBlend;
    ORVOBLEND m_eDestBlend;
    OrvoGpuProgramPipeline* m_pVertexProgram;
    OrvoGpuProgramPipeline* m_pPixelProgram;
    OrvoArray<OrvoTextureStage*> m_listStages;
    unsigned int m_nHash;
    bool m_bHardwareSupport;
    bool m_bAddSkinVertexShader;

    static PassSet* ms_pDirtyHashPasses;
};
