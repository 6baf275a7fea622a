/*
 * Holds the render state of one pass of a technique: colours, fog, depth, alpha and blend
 * settings, plus the texture stages and the vertex and pixel program pipelines, which the pass
 * owns and deletes. Loading, unloading and animation are handed on to the stages and programs.
 * Compile tells whether the assigned programs can run here, and Fallback cuts the pass down to
 * what the hardware takes. The hash is computed late: changes to the stage list put the pass in a
 * static set shared by all passes, and its hash is stale until UpdateHashes works through that
 * set.
 */
#include "Shader/OrvoPass.h"

#include "Common/OrvoAssert.h"
#include "Common/OrvoCoreInit.h"
#include "Common/OrvoStringUtil.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "Gpu/OrvoGpuProgramPipeline.h"
#include "Gpu/OrvoRenderCapability.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"

namespace {

const char* const kSourceName = ".\\Shader\\OrvoPass";
// The program getters return references, so they need objects that outlive the call to refer to
// when the pass has no program.
const OrvoGpuProgramPtr s_emptyProgram;
const OrvoGpuProgramParametersSharedPtr s_emptyParameters;

const OrvoInterpolator::INFINITY_MODE kCycle = OrvoInterpolator::INFINITY_CYCLE;
const unsigned int kEntry = OrvoInterpolatorContext::FLAG_UPDATE;

// The caller passes its own name and line, so the report points at the method that got the bad
// index and not at this helper.
void ReportIndex(const char* function, unsigned int line) {
    OrvoAssert::Report("nIndex < static_cast<u32>(m_listStages.Num())", "Index out of bounds.", kSourceName,
                       function, line);
}

void ReportNoVertexProgram(const char* function, unsigned int line) {
    OrvoAssert::Report("m_pVertexProgram", "This pass does not have a vertex program assigned!", kSourceName,
                       function, line);
}

void ReportNoPixelProgram(const char* function, unsigned int line) {
    OrvoAssert::Report("m_pPixelProgram", "This pass does not have a pixel program assigned!", kSourceName,
                       function, line);
}

// A missing manager or a pipeline without a program counts as unsupported. The pipeline itself
// must not be null; callers test that first.
bool SyntaxSupported(const OrvoGpuProgramPipeline* pipeline) {
    OrvoGpuProgramManager* manager = OrvoGpuProgramManager::GetSingletonPtr();
    const OrvoGpuProgramPtr& program = pipeline->GetProgram();
    return manager && !program.IsNull() && manager->IsSyntaxSupport(program->GetSyntax());
}

}  // namespace

// Null until the first pass marks itself, and again after destroyDirtySet has run. It holds plain
// pointers, so a pass has to take itself out before it dies.
OrvoPass::PassSet* OrvoPass::ms_pDirtyHashPasses = nullptr;

// Members of the pass reached from the static parameter list.
struct OrvoPassAccess {
    // A cast from void* adjusts nothing, so `owner` must have been an OrvoPass pointer, not one to
    // a base class, when it became a void*.
    static void* Ambient(void* owner) { return &static_cast<OrvoPass*>(owner)->m_colorAmbient; }
    static void* Diffuse(void* owner) { return &static_cast<OrvoPass*>(owner)->m_colorDiffuse; }
    static void* Emissive(void* owner) { return &static_cast<OrvoPass*>(owner)->m_colorEmissive; }
    static void* Specular(void* owner) { return &static_cast<OrvoPass*>(owner)->m_colorSpecular; }
    static void* AlphaReference(void* owner) { return &static_cast<OrvoPass*>(owner)->m_nAlphaReference; }
    static void* Fog(void* owner) { return &static_cast<OrvoPass*>(owner)->m_colorFog; }
};

// The members of a pass that can be animated, by name. "diffuse" and "alpha" share one accessor:
// the first covers three floats from offset 0, the second a single float at 3 * sizeof(float) = 12
// bytes, so colour and alpha can be driven apart. The last entry links on to the list of the base
// controller.
const OrvoInterpolatorContext OrvoPass::s_listInterpolatorContext[] = {
    OrvoInterpolatorContext::Member("ambient", kEntry, 2, 3, &OrvoPassAccess::Ambient, 0, kCycle, kCycle),
    OrvoInterpolatorContext::Member("diffuse", kEntry, 2, 3, &OrvoPassAccess::Diffuse, 0, kCycle, kCycle),
    OrvoInterpolatorContext::Member("emissive", kEntry, 2, 3, &OrvoPassAccess::Emissive, 0, kCycle, kCycle),
    OrvoInterpolatorContext::Member("specular", kEntry, 2, 3, &OrvoPassAccess::Specular, 0, kCycle, kCycle),
    // One float written into the 32 bits of the reference.
    OrvoInterpolatorContext::Member("alpha_test_ref", kEntry, 2, 1, &OrvoPassAccess::AlphaReference, 0,
                                    kCycle, kCycle),
    OrvoInterpolatorContext::Member("alpha", kEntry, 2, 1, &OrvoPassAccess::Diffuse, 3 * sizeof(float),
                                    kCycle, kCycle),
    OrvoInterpolatorContext::Member("Fog Color", kEntry, 2, 3, &OrvoPassAccess::Fog, 0, kCycle, kCycle),
    OrvoInterpolatorContext::Link(OrvoInterpolatorController::s_sInterpolatorContext),
};

// ---- construction ----

OrvoPass::OrvoPass(OrvoTechnique* parent, unsigned int index)
    : m_pParent(parent),
      m_nIndex(index),
      m_bLightEnabled(true),
      m_bFogOverride(false),
      m_eFogMode(ORVOFOG_NONE),
      m_colorFog(1.0f, 1.0f, 1.0f, 1.0f),
      m_fFogDensity(1.0f),
      m_fFogStart(0.0f),
      m_fFogEnd(1.0f),
      m_colorAmbient(1.0f, 1.0f, 1.0f, 1.0f),
      m_colorDiffuse(1.0f, 1.0f, 1.0f, 1.0f),
      m_colorSpecular(0.0f, 0.0f, 0.0f, 1.0f),
      m_colorEmissive(0.0f, 0.0f, 0.0f, 1.0f),
      m_fShininess(0.0f),
      m_nVertexColorUsage(VCU_AMBIENT_DIFFUSE | VCU_DIFFUSE_DIFFUSE),
      m_eFillingMode(ORVOFILL_SOLID),
      m_bUseDefaultFilling(true),
      m_eShadingMode(ORVOSHADE_GOURAUD),
      m_eCullingMode(ORVOCULL_COUNTERCLOCKWISE),
      m_bDepthTestEnabled(true),
      m_eDepthFunction(ORVOCMPFUNC_LESS_EQUAL),
      m_fDepthBias(0.0f),
      m_bDepthWriteEnabled(true),
      m_bColorWriteEnabled(true),
      m_bAlphaWriteEnabled(true),
      m_eAlphaFunction(ORVOCMPFUNC_ALWAYS_PASS),
      m_nAlphaReference(0),
      m_eBlendOperation(ORVOBLENDOP_ADD),
      m_eSourceBlend(ORVOBLEND_ONE),
      m_eDestBlend(ORVOBLEND_ZERO),
      m_pVertexProgram(nullptr),
      m_pPixelProgram(nullptr),
      m_listStages(16),
      m_nHash(0),
      m_bHardwareSupport(true),
      m_bAddSkinVertexShader(false) {
    // The hash is 0 until the next UpdateHashes, so a new pass has to be in the dirty set from the
    // start.
    dirtyHash();
}

// Copies a pass under a new parent and index. The pipelines are copied into new objects because
// each pass deletes its own; the hardware flag starts as true again, whatever an earlier Fallback
// found for the source.
OrvoPass::OrvoPass(OrvoTechnique* parent, unsigned int index, const OrvoPass& source)
    : OrvoInterpolatorControllerT<OrvoPass, OrvoInterpolatorController>(source),
      m_pParent(parent),
      m_nIndex(index),
      m_bLightEnabled(source.m_bLightEnabled),
      m_bFogOverride(false),
      m_eFogMode(source.m_eFogMode),
      m_colorFog(source.m_colorFog),
      m_fFogDensity(source.m_fFogDensity),
      m_fFogStart(source.m_fFogStart),
      m_fFogEnd(source.m_fFogEnd),
      m_colorAmbient(source.m_colorAmbient),
      m_colorDiffuse(source.m_colorDiffuse),
      m_colorSpecular(source.m_colorSpecular),
      m_colorEmissive(source.m_colorEmissive),
      m_fShininess(source.m_fShininess),
      m_nVertexColorUsage(source.m_nVertexColorUsage),
      m_eFillingMode(source.m_eFillingMode),
      m_bUseDefaultFilling(source.m_bUseDefaultFilling),
      m_eShadingMode(source.m_eShadingMode),
      m_eCullingMode(source.m_eCullingMode),
      m_bDepthTestEnabled(source.m_bDepthTestEnabled),
      m_eDepthFunction(source.m_eDepthFunction),
      m_fDepthBias(source.m_fDepthBias),
      m_bDepthWriteEnabled(source.m_bDepthWriteEnabled),
      m_bColorWriteEnabled(source.m_bColorWriteEnabled),
      m_bAlphaWriteEnabled(source.m_bAlphaWriteEnabled),
      m_eAlphaFunction(source.m_eAlphaFunction),
      m_nAlphaReference(source.m_nAlphaReference),
      m_eBlendOperation(source.m_eBlendOperation),
      m_eSourceBlend(source.m_eSourceBlend),
      m_eDestBlend(source.m_eDestBlend),
      m_pVertexProgram(source.m_pVertexProgram ? new OrvoGpuProgramPipeline(*source.m_pVertexProgram)
                                               : nullptr),
      m_pPixelProgram(source.m_pPixelProgram ? new OrvoGpuProgramPipeline(*source.m_pPixelProgram) : nullptr),
      m_listStages(16),
      m_nHash(0),
      m_bHardwareSupport(true),
      m_bAddSkinVertexShader(false) {
    // Going through CreateTextureStage makes new stages whose parent is this pass, not the source.
    for (const OrvoTextureStage* stage : source.m_listStages) CreateTextureStage(*stage);
    // Needed for a source without stages, where the loop above marks nothing; otherwise it changes
    // nothing, as the set holds a pass once.
    dirtyHash();
}

OrvoPass::~OrvoPass() {
    RemoveAllTextureStages();
    delete m_pVertexProgram;
    delete m_pPixelProgram;
    m_pVertexProgram = m_pPixelProgram = nullptr;
    // Has to come last: RemoveAllTextureStages marks the pass dirty again, and an entry left
    // behind would have UpdateHashes call into a destroyed pass.
    if (ms_pDirtyHashPasses) ms_pDirtyHashPasses->erase(this);
}

// ---- states ----

void OrvoPass::SetFog(bool enable) {
    // True drops the pass's override; false keeps an override whose mode is ORVOFOG_NONE. Colour,
    // density and range stay as they were in both cases.
    if (enable) {
        m_bFogOverride = false;
        return;
    }
    m_bFogOverride = true;
    m_eFogMode = ORVOFOG_NONE;
}

void OrvoPass::SetFog(ORVOFOG mode, const OrvoColor& color, float density, float start, float end) {
    m_bFogOverride = true;
    m_eFogMode = mode;
    m_colorFog = color;
    m_fFogDensity = density;
    m_fFogStart = start;
    m_fFogEnd = end;
}

void OrvoPass::SetFillingMode(ORVOFILL mode) {
    m_eFillingMode = mode;
    // From here on the manager's default no longer applies to this pass.
    m_bUseDefaultFilling = false;
}

ORVOFILL OrvoPass::GetFillingMode() const {
    // While no mode has been set, the shader manager's default is asked for at each call, so a
    // change of the default shows at once. Without a manager the pass's own value is returned,
    // ORVOFILL_SOLID unless set or copied otherwise.
    if (m_bUseDefaultFilling) {
        if (OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr())
            return manager->GetDefaultFillingMode();
    }
    return m_eFillingMode;
}

void OrvoPass::SetAlphaTesting(ORVOCMPFUNC function, unsigned int reference) {
    m_eAlphaFunction = function;
    m_nAlphaReference = reference;
}

void OrvoPass::SetBlending(ORVOBLEND source, ORVOBLEND destination, ORVOBLENDOP operation) {
    m_eSourceBlend = source;
    m_eDestBlend = destination;
    m_eBlendOperation = operation;
}

// Each preset is a fixed triple of factors and operation; a value not listed leaves the blending
// as it is.
void OrvoPass::SetBlending(ORVOBLENDTYPE preset) {
    switch (preset) {
        case ORVOBLENDTYPE_ALPHA_BLEND:
            // With a source alpha of 0.25 the result is 0.25 of the source plus 0.75 of the
            // destination.
            SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
            break;
        case ORVOBLENDTYPE_ADD:
            SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE, ORVOBLENDOP_ADD);
            break;
        case ORVOBLENDTYPE_SUBTRACT:
            // The reversed operation takes the source from the destination: destination 0.8,
            // source 0.5 and alpha 0.5 give 0.8 - 0.25 = 0.55.
            SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE, ORVOBLENDOP_REV_SUBTRACT);
            break;
        case ORVOBLENDTYPE_MODULATE:
            // The destination colour is the source's factor and the destination's own factor is
            // zero, which leaves the product of the two colours.
            SetBlending(ORVOBLEND_DEST_COLOR, ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
            break;
    }
}

// ---- texture stages ----

OrvoTextureStage* OrvoPass::CreateTextureStage() {
    // The pass owns the stage; the returned pointer is good until the stage is removed or the pass
    // goes.
    OrvoTextureStage* stage = new OrvoTextureStage(this);
    if (!stage) return nullptr;
    m_listStages.Append(stage);
    dirtyHash();
    return stage;
}

OrvoTextureStage* OrvoPass::CreateTextureStage(const OrvoTextureStage& source) {
    OrvoTextureStage* stage = new OrvoTextureStage(this, source);
    if (!stage) return nullptr;
    m_listStages.Append(stage);
    dirtyHash();
    return stage;
}

void OrvoPass::RemoveTextureStage(unsigned int index) {
    // The index is unsigned, so this one test also catches a negative number passed by mistake: -1
    // arrives as 4294967295.
    if (index >= GetNumTextureStages()) {
        ReportIndex("OrvoPass::RemoveTextureStage", __LINE__);
        return;
    }
    // The stage is deleted while the list can still find it by index; pointers handed out for it
    // earlier are dead afterwards.
    delete m_listStages[static_cast<int>(index)];
    m_listStages.RemoveIndex(static_cast<int>(index));
    dirtyHash();
}

void OrvoPass::RemoveAllTextureStages() {
    for (OrvoTextureStage* stage : m_listStages) delete stage;
    m_listStages.Clear();
    // Also marks the pass when the list was already empty, which costs only a recalculation.
    dirtyHash();
}

OrvoTextureStage* OrvoPass::GetTextureStage(unsigned int index) {
    if (index >= GetNumTextureStages()) {
        ReportIndex("OrvoPass::GetTextureStage", __LINE__);
        return nullptr;
    }
    return m_listStages[static_cast<int>(index)];
}

const OrvoTextureStage* OrvoPass::GetTextureStage(unsigned int index) const {
    if (index >= GetNumTextureStages()) {
        ReportIndex("OrvoPass::GetTextureStage", __LINE__);
        return nullptr;
    }
    return m_listStages[static_cast<int>(index)];
}

// ---- programs ----

void OrvoPass::SetVertexProgram(const OrvoString& name, bool newParameters) {
    // An empty name means no program: the pipeline goes with its parameters. Otherwise an existing
    // pipeline is kept and given the new program. The hash is not marked dirty because recalcHash
    // reads nothing from the programs.
    if (name.Length() == 0) {
        delete m_pVertexProgram;
        m_pVertexProgram = nullptr;
        return;
    }
    if (!m_pVertexProgram) m_pVertexProgram = new OrvoGpuProgramPipeline();
    if (m_pVertexProgram) m_pVertexProgram->SetProgram(name, newParameters);
}

void OrvoPass::SetPixelProgram(const OrvoString& name, bool newParameters) {
    // Works as SetVertexProgram does; Fallback relies on the empty name to drop a pixel program.
    if (name.Length() == 0) {
        delete m_pPixelProgram;
        m_pPixelProgram = nullptr;
        return;
    }
    if (!m_pPixelProgram) m_pPixelProgram = new OrvoGpuProgramPipeline();
    if (m_pPixelProgram) m_pPixelProgram->SetProgram(name, newParameters);
}

const OrvoGpuProgramPtr& OrvoPass::GetVertexProgram() const {
    // A pass without a pipeline is reported and gives the shared empty handle, so a caller can
    // test the result with IsNull instead of handling a failure apart.
    if (!m_pVertexProgram) {
        ReportNoVertexProgram("OrvoPass::GetVertexProgram", __LINE__);
        return s_emptyProgram;
    }
    return m_pVertexProgram->GetProgram();
}

const OrvoGpuProgramParametersSharedPtr& OrvoPass::GetVertexProgramParameters() const {
    if (!m_pVertexProgram) {
        ReportNoVertexProgram("OrvoPass::GetVertexProgramParameters", __LINE__);
        return s_emptyParameters;
    }
    return m_pVertexProgram->GetParameters();
}

void OrvoPass::SetVertexProgramParameters(const OrvoGpuProgramParametersSharedPtr& parameters) {
    // The parameters live in the pipeline, so SetVertexProgram has to come first; without it they
    // are reported and dropped.
    if (!m_pVertexProgram) {
        ReportNoVertexProgram("OrvoPass::SetVertexProgramParameters", __LINE__);
        return;
    }
    m_pVertexProgram->SetParameters(parameters);
}

const OrvoGpuProgramPtr& OrvoPass::GetPixelProgram() const {
    if (!m_pPixelProgram) {
        ReportNoPixelProgram("OrvoPass::GetPixelProgram", __LINE__);
        return s_emptyProgram;
    }
    return m_pPixelProgram->GetProgram();
}

const OrvoGpuProgramParametersSharedPtr& OrvoPass::GetPixelProgramParameters() const {
    if (!m_pPixelProgram) {
        ReportNoPixelProgram("OrvoPass::GetPixelProgramParameters", __LINE__);
        return s_emptyParameters;
    }
    return m_pPixelProgram->GetParameters();
}

void OrvoPass::SetPixelProgramParameters(const OrvoGpuProgramParametersSharedPtr& parameters) {
    // As for the vertex program, SetPixelProgram has to come first, or the parameters are dropped
    // with a report.
    if (!m_pPixelProgram) {
        ReportNoPixelProgram("OrvoPass::SetPixelProgramParameters", __LINE__);
        return;
    }
    m_pPixelProgram->SetParameters(parameters);
}

// ---- animation and loading ----

OrvoInterpolatorEntry* OrvoPass::SetInterpolator(const char* name,
                                                 const OrvoSharedPtr<OrvoInterpolator>& handle) {
    OrvoInterpolatorEntry* entry = OrvoInterpolatorController::SetInterpolator(name, handle);
    // Interpolators advance through Update, so the shader above the technique is switched to take
    // updates. A pass without a technique or shader still gets its entry, but nothing is switched
    // on.
    if (entry && m_pParent && m_pParent->GetParent()) m_pParent->GetParent()->EnableUpdate(true);
    return entry;
}

void OrvoPass::Update(float dt) {
    // The pass's own animated members advance first, then those of each stage, all by the same
    // time step.
    UpdateData(dt, 0);
    for (OrvoTextureStage* stage : m_listStages) stage->Update(dt);
}

void OrvoPass::SetCurrentFrame(unsigned int frame) {
    // Only the stages have frames to set; the animated colours of the pass are untouched.
    for (OrvoTextureStage* stage : m_listStages) stage->SetCurrentFrame(frame);
}

void OrvoPass::Load(unsigned int flags) {
    // Programs are loaded with every flag bit set, whatever the caller asked for; `flags` reaches
    // only the stages. A pipeline may exist without a program, hence the second test.
    if (m_pVertexProgram && !m_pVertexProgram->GetProgram().IsNull())
        m_pVertexProgram->GetProgram()->Load(0xFFFFFFFFu);
    if (m_pPixelProgram && !m_pPixelProgram->GetProgram().IsNull())
        m_pPixelProgram->GetProgram()->Load(0xFFFFFFFFu);
    for (OrvoTextureStage* stage : m_listStages) stage->Load(flags);
}

void OrvoPass::Unload() {
    if (m_pVertexProgram && !m_pVertexProgram->GetProgram().IsNull())
        m_pVertexProgram->GetProgram()->Unload();
    if (m_pPixelProgram && !m_pPixelProgram->GetProgram().IsNull()) m_pPixelProgram->GetProgram()->Unload();
    for (OrvoTextureStage* stage : m_listStages) stage->Unload();
}

// Only answers and changes nothing; Fallback is what acts on an unsupported program. A pass
// without pipelines compiles, while a pipeline whose program is null does not.
bool OrvoPass::Compile() {
    if (m_pPixelProgram && !SyntaxSupported(m_pPixelProgram)) return false;
    if (m_pVertexProgram && !SyntaxSupported(m_pVertexProgram)) return false;
    return true;
}

void OrvoPass::Fallback() {
    // Without a current capability the limit is unknown and the stages are left alone.
    if (const OrvoRenderCapability* capability = OrvoRenderCapability::GetCurrent()) {
        const int maxStages = capability->GetMaxNumTexStage();
        // Stages go from the end, so the first ones survive: with 6 stages and a limit of 4, index
        // 5 goes and then index 4. The test against 0 ends the loop even if the limit were
        // negative.
        while (m_listStages.Num() > 0 && m_listStages.Num() > maxStages)
            RemoveTextureStage(static_cast<unsigned int>(m_listStages.Num() - 1));
    }
    // The two kinds are treated differently: an unsupported pixel program is dropped, so it no
    // longer makes Compile fail, while an unsupported vertex program stays assigned and is marked,
    // in its pipeline and in the pass, as not run by the hardware.
    if (m_pPixelProgram && !SyntaxSupported(m_pPixelProgram)) SetPixelProgram(OrvoString(), true);
    if (m_pVertexProgram && !SyntaxSupported(m_pVertexProgram)) {
        m_pVertexProgram->SetHardwareSupport(false);
        m_bHardwareSupport = false;
    }
}

// ---- hash ----

void OrvoPass::destroyDirtySet(void* set) {
    PassSet* passes = static_cast<PassSet*>(set);
    if (passes == ms_pDirtyHashPasses) ms_pDirtyHashPasses = nullptr;
    delete passes;
}

// Makes the set on first use and registers it for deletion. Marking a pass twice is harmless, as a
// set keeps one entry for it.
void OrvoPass::dirtyHash() {
    if (!ms_pDirtyHashPasses) {
        ms_pDirtyHashPasses = new PassSet();
        OrvoCore_RegisterGlobal(ms_pDirtyHashPasses, &OrvoPass::destroyDirtySet);
    }
    ms_pDirtyHashPasses->insert(this);
}

// Must run after changes and before the hashes are relied on. recalcHash does not touch the set,
// which is what makes it fit to call while the set is being walked; the emptied set is kept for
// the next changes.
void OrvoPass::UpdateHashes() {
    if (!ms_pDirtyHashPasses) return;
    for (OrvoPass* pass : *ms_pDirtyHashPasses) pass->recalcHash();
    ms_pDirtyHashPasses->clear();
}

// Packs the hash as 4 bits of pass index, 14 bits for the first stage's texture and 14 for the
// second's. Index 2 with texture hashes 0x12345 and 0x5678 gives 0x20000000 + (0x2345 << 14 =
// 0x08D14000) + 0x1678 = 0x28D15678. Further stages do not count.
void OrvoPass::recalcHash() {
    // Only the low four bits of the index survive the shift, so indices 0 to 15 stay distinct.
    m_nHash = m_nIndex << 28;
    const int count = m_listStages.Num();
    if (count == 0) return;
    const OrvoTextureStage* first = m_listStages[0];
    const OrvoTextureStage* second = count > 1 ? m_listStages[1] : nullptr;
    // With no texture to tell passes apart, the shader's name fills all 28 lower bits instead.
    // Without a shader the hash is the index alone, as it is for a pass with no stages.
    if (first->IsBlank() && (!second || second->IsBlank())) {
        const OrvoShader* shader = m_pParent ? m_pParent->GetParent() : nullptr;
        if (shader) m_nHash += OrvoStringUtil::IHash(shader->GetName()) & 0x0FFFFFFFu;
        return;
    }
    // The masks keep the fields from overlapping, so the additions never carry into a neighbour. A
    // blank stage leaves its 14 bits at zero.
    if (!first->IsBlank()) m_nHash += (OrvoStringUtil::Hash(first->GetTextureName()) & 0x3FFFu) << 14;
    if (second && !second->IsBlank()) m_nHash += OrvoStringUtil::Hash(second->GetTextureName()) & 0x3FFFu;
}
