/*
 * Matches the face to the body's clip: Update looks up the frame for the clip's present time, and
 * ShowFrame passes it to the shader when it differs from the last one.
 */
#include "actor/FaceAnimator.h"

#include "Animation/OrvoAnimation.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"

CFaceAnimator::CFaceAnimator(CPlayer* owner, const OrvoShaderPtr& faceShader)
    : m_pOwner(owner), m_pShader(faceShader) {}

void CFaceAnimator::Update() {
    if (m_pOwner == nullptr || SYSTEMINFO == nullptr || m_pOwner->m_pAnimController == nullptr) return;
    const CExpressionTable& table = SYSTEMINFO->m_ExpressionTable;
    for (int i = 0; i < table.Num(); ++i) {
        const CExpressionInfo& entry = table[i];
        if (entry.Name.Cmp(m_pOwner->m_strClipName.c_str()) != 0) continue;
        const float time = m_pOwner->m_pAnimController->GetTime();
        // Searched from the end, which needs ascending keys: with keys at 0, 10 and 20, time 12
        // takes the one at 10.
        for (int k = entry.Frames.Num() - 1; k >= 0; --k) {
            if (float(entry.Frames[k].Frame) > time) continue;
            ShowFrame(entry.Frames[k].Shader);
            return;
        }
        return;
    }
}

void CFaceAnimator::ShowFrame(int32_t n) {
    if (n == m_Frame) return;
    if (!m_pShader.IsNull() && n >= 0) m_pShader->SetCurrentFrame(unsigned(n));
    m_Frame = n;
}
