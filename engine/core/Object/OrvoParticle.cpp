#include "Object/OrvoParticle.h"

namespace {

const OrvoVec3 kZero3(0.0f, 0.0f, 0.0f);
const OrvoColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

template <class T>
void ClearSegment(OrvoInterpolateSegment<T>& segment, const T& value) {
    segment.fStartTime = 0.0f;
    segment.fRange = 1.0f;
    segment.start = segment.end = segment.value = value;
    segment.pfnFunction = nullptr;
    segment.fLastTime = -1.0f;
}

}  // namespace

OrvoParticle::OrvoParticle()
    : m_vPosition(kZero3),
      m_vPositionPrev(kZero3),
      m_vTexCoord(0.0f, 0.0f, 1.0f, 1.0f),
      m_Color(kWhite),
      m_vVelocity(kZero3),
      m_vSize(kZero3),
      m_vSizePrev(kZero3),
      m_vSizeStart(kZero3),
      m_vSizeEnd(kZero3),
      m_pfnSizeInterpolation(nullptr),
      m_ColorStart(kWhite),
      m_ColorEnd(kWhite),
      m_pfnColorInterpolation(nullptr),
      m_fSpin(0.0f),
      m_fSpinStart(0.0f),
      m_fSpinSpeed(0.0f),
      m_fLife(0.0f),
      m_fLifeEnd(0.0f),
      m_fLifeDelay(0.0f),
      m_nState(0),
      m_fStrength(1.0f),
      m_pProjectile(nullptr) {
    ClearSegment(m_SizeSegment, kZero3);
    ClearSegment(m_ColorSegment, kWhite);
}

void OrvoParticle::SetSizeOrigin(const OrvoVec3& v) {
    m_vSize.x = v.x * m_fStrength;
    m_vSize.y = v.y * m_fStrength;
    m_vSize.z = v.z * m_fStrength;
}

void OrvoParticle::Reset() {
    m_nState |= STATE_ALIVE;
    m_fLife = 0.0f;
    m_SizeSegment.Reset(m_vSizeStart, m_vSizeEnd, m_pfnSizeInterpolation);
    m_vSize = m_SizeSegment.value;
    m_fSpin = m_fSpinStart;
    m_ColorSegment.Reset(m_ColorStart, m_ColorEnd, m_pfnColorInterpolation);
    m_Color = m_ColorSegment.value;
    m_vTexCoord = OrvoVec4(0.0f, 0.0f, 1.0f, 1.0f);
}

void OrvoParticle::Update(float dt) {
    if ((m_nState & STATE_FADING) != 0) {
        // Frozen in place; the end colour's alpha runs out over the life delay.
        m_Color = m_ColorSegment.At(1.0f);
        m_Color.a =
            m_fLifeDelay > 0.0f ? m_Color.a * ((m_fLifeEnd + m_fLifeDelay - m_fLife) / m_fLifeDelay) : 0.0f;
        return;
    }
    if ((m_nState & STATE_ALIVE) == 0) return;
    const float t = GetLifeFraction();
    m_vPositionPrev = m_vPosition;
    m_vPosition.x += m_vVelocity.x * dt;
    m_vPosition.y += m_vVelocity.y * dt;
    m_vPosition.z += m_vVelocity.z * dt;
    m_vSizePrev = m_vSize;
    m_vSize = m_SizeSegment.At(t);
    m_fSpin += m_fSpinSpeed * dt;
    m_Color = m_ColorSegment.At(t);
}
