#pragma once

// One particle of an emitter's pool, and the points of its trail. Both are plain records: an
// emitter allocates them in blocks once per rebuild and recycles them, never one by one.
//
// A particle's size and colour follow easing curves from their start to their end values over
// its life; the life fraction t = life / life end drives them. After its life a particle fades:
// it stays where it is while its alpha falls to 0 over its life delay, and then dies.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoVector.h"

class OrvoNode;

// An easing curve on [0, 1]: the static curves of OrvoInterpolateType, or any function.
typedef float (*OrvoInterpolateFunc)(float);

inline void OrvoMixValue(OrvoVec3& out, const OrvoVec3& a, const OrvoVec3& b, float f) {
    const float g = 1.0f - f;
    out.x = a.x * g + b.x * f;
    out.y = a.y * g + b.y * f;
    out.z = a.z * g + b.z * f;
}

inline void OrvoMixValue(OrvoColor& out, const OrvoColor& a, const OrvoColor& b, float f) {
    const float g = 1.0f - f;
    out.r = a.r * g + b.r * f;
    out.g = a.g * g + b.g * f;
    out.b = a.b * g + b.b * f;
    out.a = a.a * g + b.a * f;
}

// A cached easing from one value to another: the value at time t is start x (1 - f) + end x f
// with f = function((t - t0) / range), computed again only when t changes.
template <class T>
struct OrvoInterpolateSegment {
    float fStartTime;
    float fRange;
    T start;
    T end;
    OrvoInterpolateFunc pfnFunction;
    float fLastTime;
    T value;

    // Starts at time 0 over a range of 1 and evaluates at 0.
    void Reset(const T& from, const T& to, OrvoInterpolateFunc function) {
        fStartTime = 0.0f;
        fRange = 1.0f;
        start = from;
        end = to;
        pfnFunction = function;
        fLastTime = -1.0f;
        At(0.0f);
    }
    // The value by copy: a new one comes from registers, not read back from the cache as a
    // whole right after it was written channel by channel (which the processor cannot forward).
    T At(float t) {
        if (t == fLastTime) return value;
        // Over the whole life (the usual case) the time is the fraction itself: (t - 0) / 1
        // is t exactly, without the division.
        const float x = fStartTime == 0.0f && fRange == 1.0f ? t : (t - fStartTime) / fRange;
        T mixed;
        // The straight line, the most common curve, without a call: its value is x itself.
        const float f = pfnFunction == &OrvoInterpolateType::LINEAR ? x
                        : pfnFunction != nullptr                    ? pfnFunction(x)
                                                                    : 0.0f;
        OrvoMixValue(mixed, start, end, f);
        value = mixed;
        fLastTime = t;
        return mixed;
    }
};

class ORVO_EXPORT OrvoParticle {
public:
    enum STATE : uint32_t {
        STATE_ALIVE = 0x1,
        STATE_FADING = 0x2,
    };

    // Colours white, no projectile, everything else zero until emission sets it.
    OrvoParticle();
    OrvoParticle(const OrvoParticle& other) = default;
    OrvoParticle& operator=(const OrvoParticle& other) = default;

    // Alive at age 0 with the start size, spin and colour and the whole texture.
    void Reset();
    // Ages by dt: past its life end it fades, past the life delay too it dies (state 0).
    void Preupdate(float dt) {
        m_fLife += dt;
        if (m_fLife <= m_fLifeEnd) return;
        if (m_fLife > m_fLifeEnd + m_fLifeDelay)
            m_nState = 0;
        else
            m_nState |= STATE_FADING;
    }
    // Moves, grows, spins and colours a living particle; a fading one only loses alpha. Inline:
    // an emitter steps thousands of particles a frame.
    __attribute__((always_inline)) void Update(float dt) {
        if ((m_nState & STATE_FADING) != 0) {
            updateFading();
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

    // Sets the previous position too.
    void SetPosition(const OrvoVec3& position) { m_vPosition = m_vPositionPrev = position; }
    const OrvoVec3& GetPosition() const { return m_vPosition; }
    const OrvoVec3& GetPositionPrev() const { return m_vPositionPrev; }
    void SetVelocity(const OrvoVec3& velocity) { m_vVelocity = velocity; }
    const OrvoVec3& GetVelocity() const { return m_vVelocity; }
    void SetSize(const OrvoVec3& size) { m_vSize = size; }
    const OrvoVec3& GetSize() const { return m_vSize; }
    const OrvoVec3& GetSizePrev() const { return m_vSizePrev; }
    // The size becomes v times the particle's strength.
    void SetSizeOrigin(const OrvoVec3& v);
    void SetSizeStart(const OrvoVec3& size) { m_vSizeStart = size; }
    const OrvoVec3& GetSizeStart() const { return m_vSizeStart; }
    void SetSizeEnd(const OrvoVec3& size) { m_vSizeEnd = size; }
    const OrvoVec3& GetSizeEnd() const { return m_vSizeEnd; }
    void SetSizeInterpolation(OrvoInterpolateFunc function) { m_pfnSizeInterpolation = function; }
    OrvoInterpolateFunc GetSizeInterpolation() const { return m_pfnSizeInterpolation; }
    void SetColor(const OrvoColor& color) { m_Color = color; }
    const OrvoColor& GetColor() const { return m_Color; }
    void SetColorStart(const OrvoColor& color) { m_ColorStart = color; }
    const OrvoColor& GetColorStart() const { return m_ColorStart; }
    void SetColorEnd(const OrvoColor& color) { m_ColorEnd = color; }
    const OrvoColor& GetColorEnd() const { return m_ColorEnd; }
    void SetColorInterpolation(OrvoInterpolateFunc function) { m_pfnColorInterpolation = function; }
    OrvoInterpolateFunc GetColorInterpolation() const { return m_pfnColorInterpolation; }
    void SetSpin(const float& degrees) { m_fSpin = degrees; }
    const float& GetSpin() const { return m_fSpin; }
    void SetSpinStart(float degrees) { m_fSpinStart = degrees; }
    float GetSpinStart() const { return m_fSpinStart; }
    void SetSpinSpeed(float degreesPerSecond) { m_fSpinSpeed = degreesPerSecond; }
    float GetSpinSpeed() const { return m_fSpinSpeed; }
    void SetLife(float seconds) { m_fLife = seconds; }
    float GetLife() const { return m_fLife; }
    void SetLifeEnd(float seconds) { m_fLifeEnd = seconds; }
    float GetLifeEnd() const { return m_fLifeEnd; }
    void SetLifeDelay(float seconds) { m_fLifeDelay = seconds; }
    float GetLifeDelay() const { return m_fLifeDelay; }
    void SetState(uint32_t state) { m_nState = state; }
    uint32_t GetState() const { return m_nState; }
    bool IsAlive() const { return (m_nState & STATE_ALIVE) != 0; }
    bool IsFading() const { return (m_nState & STATE_FADING) != 0; }
    void SetStrength(float strength) { m_fStrength = strength; }
    float GetStrength() const { return m_fStrength; }
    void SetProjectile(OrvoNode* node) { m_pProjectile = node; }
    OrvoNode* GetProjectile() const { return m_pProjectile; }
    // Left, top, right, bottom.
    void SetTexCoord(const OrvoVec4& rect) { m_vTexCoord = rect; }
    const OrvoVec4& GetTexCoord() const { return m_vTexCoord; }

    // The life fraction that drives the curves and the affectors; 1 for a particle without life.
    float GetLifeFraction() const { return m_fLifeEnd > 0.0f ? m_fLife / m_fLifeEnd : 1.0f; }

private:
    // Frozen in place; the end colour's alpha runs out over the life delay.
    void updateFading();

    // What drawing a particle reads comes first (one cache line), then what its frame step
    // reads and writes, then what only emission sets: an emitter goes over thousands of these
    // every frame.
    OrvoVec3 m_vPosition;
    float m_fSpin;
    OrvoVec3 m_vSize;
    uint32_t m_nState;
    OrvoColor m_Color;
    OrvoVec4 m_vTexCoord;
    OrvoVec3 m_vPositionPrev;
    float m_fLife;
    OrvoVec3 m_vVelocity;
    float m_fLifeEnd;
    OrvoVec3 m_vSizePrev;
    float m_fLifeDelay;
    float m_fSpinSpeed;
    OrvoInterpolateSegment<OrvoVec3> m_SizeSegment;
    OrvoInterpolateSegment<OrvoColor> m_ColorSegment;
    OrvoVec3 m_vSizeStart;
    OrvoVec3 m_vSizeEnd;
    OrvoInterpolateFunc m_pfnSizeInterpolation;
    OrvoColor m_ColorStart;
    OrvoColor m_ColorEnd;
    OrvoInterpolateFunc m_pfnColorInterpolation;
    float m_fSpinStart;
    float m_fStrength;
    OrvoNode* m_pProjectile;
};

// One recorded point of a particle's trail. A particle owns a block of them; the block's first
// point is its head, the newest one.
struct OrvoParticleTrailPoint {
    // Only the head's: the trail state when the particle was emitted (bit 0x1: the texture
    // runs along the trail).
    uint32_t nFlags;
    float fBirth;  // the particle's age when the point was recorded
    float fLife;   // the time in which the point fades out
    OrvoVec3 vPosition;
    OrvoVec3 vPositionPrev;
    OrvoVec3 vSize;
    OrvoVec4 vTexCoord;   // left, top, right, bottom
    OrvoColor color;      // drawn
    OrvoColor baseColor;  // when recorded; the drawn alpha fades from its alpha
};
