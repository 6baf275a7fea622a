/*
 * Owns a material's techniques, picks out the ones the hardware supports and drives animation and
 * skinning through the first of those. Removing techniques empties the supported list and sets the
 * compile flag, and the next call that asks for the best technique rebuilds the list through
 * Compile. The supported list only borrows pointers from the owning list, so it must never outlive
 * an entry there. The static Update opens a cycle, and Update(dt) then advances a shader at most
 * once within it.
 */
#include "Shader/OrvoShader.h"

#include "Common/OrvoAssert.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"

namespace {
// Only reports: the caller passes its own name and line and must still leave before it touches the
// array.
void ReportIndex(const char* function, unsigned int line) {
    OrvoAssert::Report("nIndex < static_cast<u32>(m_listTechniques.Num())", "Index out of bounds.",
                       ".\\Shader\\OrvoShader", function, line);
}
}  // namespace

const char* const OrvoShader::kSkinVertexProgram = "_vs_1_1_skin_calc_";
// Stays within 1 to 65535, so it can never equal the -1 of a shader that does not update or the 0
// of one just enabled.
int OrvoShader::ms_nGlobalUpdateID = 1;

// Starts with updating off (-1) and the compile flag set, so the first use of the best technique
// does the compiling.
OrvoShader::OrvoShader(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
                       OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params),
      m_listTechniques(16),
      m_listSupportedTechniques(16),
      m_listLODDistances(16),
      // Nothing sets the flag, and the render queue keeps units of shaders that do not receive
      // shadows out of the shadowed lists: every shader receives them unless told otherwise.
      m_bReceiveShadows(true),
      m_fTime(0.0f),
      m_nUpdateID(-1),
      m_bNeedsCompile(true),
      m_bSkinVertexShaderAdded(false) {}

OrvoShader::~OrvoShader() {
    RemoveAllTechniques();
}

// ---- techniques ----

OrvoTechnique* OrvoShader::CreateTechnique() {
    OrvoTechnique* technique = new OrvoTechnique(this);
    if (technique) m_listTechniques.Append(technique);
    return technique;
}

// The copy gets this shader as its parent, whichever shader the source belongs to. The shader owns
// the result, and the returned pointer is valid until the technique is removed.
OrvoTechnique* OrvoShader::CreateTechnique(const OrvoTechnique& source) {
    OrvoTechnique* technique = new OrvoTechnique(this, source);
    if (technique) m_listTechniques.Append(technique);
    return technique;
}

void OrvoShader::RemoveTechnique(unsigned int index) {
    if (index >= GetNumTechniques()) {
        ReportIndex("OrvoShader::RemoveTechnique", __LINE__);
        return;
    }
    delete m_listTechniques[static_cast<int>(index)];
    m_listTechniques.RemoveIndex(static_cast<int>(index));
    // The supported list may still hold the pointer just deleted, so it is emptied whole and
    // rebuilt by the next compile.
    m_listSupportedTechniques.Clear();
    m_bNeedsCompile = true;
}

void OrvoShader::RemoveAllTechniques() {
    for (OrvoTechnique* technique : m_listTechniques) delete technique;
    m_listTechniques.Clear();
    m_listSupportedTechniques.Clear();
    m_bNeedsCompile = true;
}

OrvoTechnique* OrvoShader::GetTechnique(unsigned int index) const {
    if (index >= GetNumTechniques()) {
        ReportIndex("OrvoShader::GetTechnique", __LINE__);
        return nullptr;
    }
    return m_listTechniques[static_cast<int>(index)];
}

OrvoTechnique* OrvoShader::GetSupportedTechnique(unsigned int index) const {
    return index < GetNumSupportedTechniques() ? m_listSupportedTechniques[static_cast<int>(index)] : nullptr;
}

// Supported techniques keep their creation order, so the best one is the earliest created that the
// hardware runs, not the result of any scoring.
OrvoTechnique* OrvoShader::GetBestTechnique() {
    compileIfNeeded();
    return m_listSupportedTechniques.Num() > 0 ? m_listSupportedTechniques[0] : nullptr;
}

// Rebuilds the supported list from scratch. Passing over an unsupported technique costs nothing
// but its place: with techniques A, B and C of which only B and C are supported, the list becomes
// B, C and B is the best.
void OrvoShader::Compile() {
    m_listSupportedTechniques.Clear();
    for (OrvoTechnique* technique : m_listTechniques) {
        technique->Compile();
        if (technique->IsSupport()) m_listSupportedTechniques.Append(technique);
    }
    // With no supported technique, the last one is trimmed and accepted without asking IsSupport
    // again. A shader that has techniques therefore always ends with a best one; only a shader
    // without any yields null.
    if (m_listSupportedTechniques.Num() == 0 && m_listTechniques.Num() > 0) {
        OrvoTechnique* last = m_listTechniques[m_listTechniques.Num() - 1];
        last->Fallback();
        m_listSupportedTechniques.Append(last);
    }
    m_bNeedsCompile = false;
}

// Returns the index of the first distance strictly greater than the one given, which relies on
// ascending distances. With 50, 100, 200: 30 gives 0, exactly 50 gives 1, and 500 lies past them
// all and gives the last index, 2. Without distances the level is 0.
unsigned int OrvoShader::GetLOD(float distance) const {
    const int count = m_listLODDistances.Num();
    if (count == 0) return 0;
    for (int i = 0; i < count; ++i)
        if (m_listLODDistances[i] > distance) return static_cast<unsigned int>(i);
    return static_cast<unsigned int>(count - 1);
}

// ---- updating ----

void OrvoShader::EnableUpdate(bool enable) {
    // Enabling a shader that already updates keeps its ID; resetting it to 0 would let the shader
    // advance twice in the same cycle.
    if (!enable)
        m_nUpdateID = -1;
    else if (m_nUpdateID == -1)
        m_nUpdateID = 0;
}

// Call this once per cycle before the shaders' Update(dt). Without it their IDs still equal the
// global one and they stand still.
void OrvoShader::Update() {
    ++ms_nGlobalUpdateID;
    if (ms_nGlobalUpdateID > 65535) ms_nGlobalUpdateID = 1;
}

// A shader shared by several objects may be updated by each of them; the first call stores the
// cycle's ID and the later ones return at once, so dt is added only once.
void OrvoShader::Update(float dt) {
    if (m_nUpdateID == -1 || m_nUpdateID == ms_nGlobalUpdateID) return;
    m_nUpdateID = ms_nGlobalUpdateID;
    m_fTime += dt;
    if (OrvoTechnique* best = GetBestTechnique()) best->Update(dt);
}

// Jumps to a time regardless of the update ID, so it also works on a shader whose updating is off.
// The time is stored even when there is no technique to pass it to.
void OrvoShader::SetCurrentTime(float time) {
    m_fTime = time;
    OrvoTechnique* best = GetBestTechnique();
    if (!best) return;
    for (unsigned int p = 0; p < best->GetNumPasses(); ++p) {
        OrvoPass* pass = best->GetPass(p);
        pass->SetTime(time);
        for (unsigned int s = 0; s < pass->GetNumTextureStages(); ++s)
            pass->GetTextureStage(s)->SetTime(time);
    }
}

void OrvoShader::SetCurrentFrame(unsigned int frame) {
    if (OrvoTechnique* best = GetBestTechnique()) best->SetCurrentFrame(frame);
}

// ---- skinning ----

void OrvoShader::AddSkinVertexShader() {
    if (m_bSkinVertexShaderAdded) return;
    if (OrvoTechnique* best = GetBestTechnique()) {
        for (unsigned int p = 0; p < best->GetNumPasses(); ++p) {
            OrvoPass* pass = best->GetPass(p);
            // Passes with a vertex program of their own are left alone. The flag set below marks
            // the ones changed here, so that DelSkinVertexShader can tell them apart.
            if (pass->IsAddSkinVertexShader() || pass->HasVertexProgram()) continue;
            pass->SetVertexProgram(OrvoString(kSkinVertexProgram), true);
            pass->SetAddSkinVertexShaderFlag(true);
        }
    }
    m_bSkinVertexShaderAdded = true;
}

// Undoes AddSkinVertexShader on the flagged passes of the current best technique; a pass that
// brought its own vertex program was never flagged and keeps it.
void OrvoShader::DelSkinVertexShader() {
    if (!m_bSkinVertexShaderAdded) return;
    if (OrvoTechnique* best = GetBestTechnique()) {
        for (unsigned int p = 0; p < best->GetNumPasses(); ++p) {
            OrvoPass* pass = best->GetPass(p);
            if (!pass->IsAddSkinVertexShader() || !pass->HasVertexProgram()) continue;
            pass->SetVertexProgram(OrvoString(), true);
            pass->SetAddSkinVertexShaderFlag(false);
        }
    }
    m_bSkinVertexShaderAdded = false;
}

// ---- copies and loading ----

OrvoShaderPtr OrvoShader::Clone(const OrvoString& name, bool useGroup, const OrvoString& group) const {
    OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
    if (!manager) return OrvoShaderPtr();
    const OrvoString& target = useGroup ? group : m_strGroup;
    OrvoShaderPtr copy;
    // Find answers 0 when the group has no shader of that name, and copy then stays null until
    // Create below.
    if (const unsigned int handle = manager->Find(name, target)) copy = manager->Get(handle);
    if (copy.Get() == this) return copy;  // a copy onto itself would destroy its own techniques
    // Refilling deletes the techniques the existing shader had, so pointers to them held elsewhere
    // become invalid. Handles to the shader itself stay good.
    if (!copy.IsNull())
        copy->RemoveAllTechniques();
    else
        copy = manager->Create(name, target, nullptr, nullptr);
    if (copy.IsNull()) return copy;
    copy->m_listLODDistances = m_listLODDistances;
    for (const OrvoTechnique* technique : m_listTechniques) copy->CreateTechnique(*technique);
    return copy;
}

// Compiling comes first because it fills the list walked here; only supported techniques are
// loaded.
OrvoResource::STATE OrvoShader::loadBeginImpl(unsigned int flags) {
    compileIfNeeded();
    for (OrvoTechnique* technique : m_listSupportedTechniques) technique->Load(flags);
    return STATE_LOADED;
}

void OrvoShader::unloadImpl() {
    for (OrvoTechnique* technique : m_listSupportedTechniques) technique->Unload();
}
