/*
 * Owns the passes of one technique and forwards frame, load, unload and update calls to them in
 * list order. A new technique is unsupported until Compile or Fallback raises the flag. Passes are
 * handed out as plain pointers, which end with RemovePass, RemoveAllPasses or the technique
 * itself.
 */
#include "Shader/OrvoTechnique.h"

#include "Common/OrvoAssert.h"
#include "Shader/OrvoPass.h"

namespace {
void ReportIndex(const char* function, unsigned int line) {
    OrvoAssert::Report("nIndex < static_cast<u32>(m_listPasses.Num())", "Index out of bounds.",
                       ".\\Shader\\OrvoTechnique", function, line);
}
}  // namespace

OrvoTechnique::OrvoTechnique(OrvoShader* parent)
    : m_pParent(parent), m_nLOD(0), m_listPasses(16), m_bSupport(false) {}

OrvoTechnique::OrvoTechnique(OrvoShader* parent, const OrvoTechnique& source)
    : m_pParent(parent), m_nLOD(source.m_nLOD), m_listPasses(16), m_bSupport(false) {
    // Each copy is built with this technique as its parent, so no pass is shared with the source.
    for (const OrvoPass* pass : source.m_listPasses) CreatePass(*pass);
}

OrvoTechnique::~OrvoTechnique() {
    RemoveAllPasses();
}

OrvoPass* OrvoTechnique::CreatePass() {
    OrvoPass* pass = new OrvoPass(this, GetNumPasses());
    if (pass) m_listPasses.Append(pass);
    return pass;
}

OrvoPass* OrvoTechnique::CreatePass(const OrvoPass& source) {
    OrvoPass* pass = new OrvoPass(this, GetNumPasses(), source);
    if (pass) m_listPasses.Append(pass);
    return pass;
}

void OrvoTechnique::RemovePass(unsigned int index) {
    if (index >= GetNumPasses()) {
        ReportIndex("OrvoTechnique::RemovePass", __LINE__);
        return;
    }
    // The slot still has to hold the pointer here, so the delete comes before RemoveIndex. With
    // three passes, removing index 1 makes GetPass(1) return the pass made with index 2.
    delete m_listPasses[static_cast<int>(index)];
    m_listPasses.RemoveIndex(static_cast<int>(index));
}

void OrvoTechnique::RemoveAllPasses() {
    for (OrvoPass* pass : m_listPasses) delete pass;
    m_listPasses.Clear();
}

OrvoPass* OrvoTechnique::GetPass(unsigned int index) const {
    if (index >= GetNumPasses()) {
        ReportIndex("OrvoTechnique::GetPass", __LINE__);
        return nullptr;
    }
    return m_listPasses[static_cast<int>(index)];
}

bool OrvoTechnique::IsTransparent() const {
    return m_listPasses.Num() > 0 && m_listPasses[0]->IsTransparent();
}

bool OrvoTechnique::IsDepthTest() const {
    return m_listPasses.Num() > 0 && m_listPasses[0]->GetDepthTestEnabled();
}

bool OrvoTechnique::IsDepthWrite() const {
    return m_listPasses.Num() > 0 && m_listPasses[0]->GetDepthWriteEnabled();
}

void OrvoTechnique::SetCurrentFrame(unsigned int frame) {
    for (OrvoPass* pass : m_listPasses) pass->SetCurrentFrame(frame);
}

void OrvoTechnique::Load(unsigned int flags) {
    for (OrvoPass* pass : m_listPasses) pass->Load(flags);
}

void OrvoTechnique::Unload() {
    for (OrvoPass* pass : m_listPasses) pass->Unload();
}

void OrvoTechnique::Update(float dt) {
    for (OrvoPass* pass : m_listPasses) pass->Update(dt);
}

// The flag drops first, so an early return leaves the technique unsupported. The passes behind the
// first failing one are not compiled. A technique without passes ends up supported.
void OrvoTechnique::Compile() {
    m_bSupport = false;
    for (OrvoPass* pass : m_listPasses)
        if (!pass->Compile()) return;
    m_bSupport = true;
}

void OrvoTechnique::Fallback() {
    for (OrvoPass* pass : m_listPasses) pass->Fallback();
    m_bSupport = true;
}
