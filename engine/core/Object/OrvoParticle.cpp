/*
 * Builds a particle, puts it at the start of its size and colour curves, and fades it out once its
 * life is over.
 */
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
    // No life fraction from 0 to 1 equals -1, so the first At computes a value instead of
    // returning the cached one.
    segment.fLastTime = -1.0f;
}

}  // namespace

OrvoParticle::OrvoParticle()
    : m_vPosition(kZero3),
      m_fSpin(0.0f),
      m_vSize(kZero3),
      m_nState(0),
      m_Color(kWhite),
      m_vTexCoord(0.0f, 0.0f, 1.0f, 1.0f),
      m_vPositionPrev(kZero3),
      m_fLife(0.0f),
      m_vVelocity(kZero3),
      m_fLifeEnd(0.0f),
      m_vSizePrev(kZero3),
      m_fLifeDelay(0.0f),
      m_fSpinSpeed(0.0f),
      m_vSizeStart(kZero3),
      m_vSizeEnd(kZero3),
      m_pfnSizeInterpolation(nullptr),
      m_ColorStart(kWhite),
      m_ColorEnd(kWhite),
      m_pfnColorInterpolation(nullptr),
      m_fSpinStart(0.0f),
      m_fStrength(1.0f),
      m_pProjectile(nullptr) {
    ClearSegment(m_SizeSegment, kZero3);
    ClearSegment(m_ColorSegment, kWhite);
}

// Writes only the current size: the next Reset, or Update while not fading, replaces it with the
// curve's value.
void OrvoParticle::SetSizeOrigin(const OrvoVec3& v) {
    m_vSize.x = v.x * m_fStrength;
    m_vSize.y = v.y * m_fStrength;
    m_vSize.z = v.z * m_fStrength;
}

void OrvoParticle::Reset() {
    m_nState |= STATE_ALIVE;
    m_fLife = 0.0f;
    // Reads the start values set beforehand; a null curve holds the size at its start.
    m_SizeSegment.Reset(m_vSizeStart, m_vSizeEnd, m_pfnSizeInterpolation);
    m_vSize = m_SizeSegment.value;
    m_fSpin = m_fSpinStart;
    m_ColorSegment.Reset(m_ColorStart, m_ColorEnd, m_pfnColorInterpolation);
    m_Color = m_ColorSegment.value;
    m_vTexCoord = OrvoVec4(0.0f, 0.0f, 1.0f, 1.0f);
}

void OrvoParticle::updateFading() {
    m_Color = m_ColorSegment.At(1.0f);
    // Alpha is scaled afresh from the curve's end, so frames do not compound: life end 2, delay
    // 0.5 and life 2.25 give 0.25 / 0.5, half the end alpha. Without a delay it is 0, which avoids
    // dividing by zero.
    m_Color.a =
        m_fLifeDelay > 0.0f ? m_Color.a * ((m_fLifeEnd + m_fLifeDelay - m_fLife) / m_fLifeDelay) : 0.0f;
}
