#pragma once

// The scene node that emits and draws particles. It owns a fixed pool of particles; every
// update it counts down its own delay and life, emits new particles from its shape at a random
// rate, ages and moves the live ones, lets its emitter affectors act on itself and its particle
// affectors on each living particle, and records per particle an optional trail. Its render
// turns the live particles into camera-facing or emitter-aligned quads (and trail quads or
// ribbons) in one vertex buffer and submits them as one render unit (one more for ribbons).
//
// An emitter ends by itself: when its last cycle is over and its last particle has died, the
// update that finds it so deletes the emitter (the tree update allows a node to do that).
// Effects hold emitters in their node trees and play copies of them (copy construction).
//
// Every random draw comes from the process-wide generator OrvoRand, so a seeded generator
// replays an effect exactly. Main thread only.

#include <cstdint>
#include <vector>

#include "Common/OrvoHeap.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoRotation.h"
#include "Object/OrvoNode.h"
#include "Object/OrvoParticle.h"
#include "Shader/OrvoShader.h"

class OrvoEmitterAffector;
class OrvoParticleAffector;
class OrvoVertexDeclaration;
class OrvoVertexBufferBinding;

typedef std::vector<OrvoEmitterAffector*, OrvoAllocator<OrvoEmitterAffector*>> OrvoEmitterAffectorList;
typedef std::vector<OrvoParticleAffector*, OrvoAllocator<OrvoParticleAffector*>> OrvoParticleAffectorList;

class ORVO_EXPORT OrvoEmitter : public OrvoNode {
    ORVO_DECLARE_DYNCREATE(OrvoEmitter)

public:
    // EmitterState bits.
    enum EMITTER_STATE : uint32_t {
        EMITTER_ALIVE = 0x1,
        EMITTER_DELAYING = 0x2,
        EMITTER_ENDLESS = 0x8,
        EMITTER_LOOP = 0x10,
        EMITTER_LOOP_COUNTED = 0x20,
        EMITTER_LOOP_DELAY = 0x40,
        // Live particles keep their place in the world while the emitter moves; new ones get
        // the emitter's own motion as inertia.
        EMITTER_WORLD_PARTICLES = 0x100,
        // Recorded trail points keep their place in the world.
        EMITTER_WORLD_TRAILS = 0x1000,
        // Trail points follow the camera's movement as well.
        EMITTER_CAMERA_TRAILS = 0x2000,
    };
    // ParticleState bits that choose the quad orientation.
    enum PARTICLE_STATE : uint32_t {
        PARTICLE_VIEW_ALIGNED = 0x10,
        PARTICLE_STRETCHED = 0x20,
    };
    // EmitterShape: the kind in the low four bits, and the fill bit.
    enum SHAPE : uint32_t {
        SHAPE_POINT = 0,
        SHAPE_SEGMENT = 1,    // along x
        SHAPE_RECTANGLE = 2,  // in the xz plane
        SHAPE_ELLIPSE = 3,    // in the xz plane
        SHAPE_BOX = 4,
        SHAPE_ELLIPSOID = 5,
        SHAPE_KIND_MASK = 0xF,
        SHAPE_FILL = 0x10,  // the volume instead of the outline
    };
    // ParticleTrailState: low four bits 0 draw quad trails, others ribbons; bit 0x1 runs the
    // texture along the trail.
    enum TRAIL_STATE : uint32_t {
        TRAIL_MODE_MASK = 0xF,
        TRAIL_TEXTURE_ALONG = 0x1,
    };
    // The most quads and ribbon vertices one emitter draws per frame (the shared index
    // buffers' reach); more are not drawn.
    static const unsigned int kMaxQuads = 16383;
    static const unsigned int kMaxRibbonVertices = 65535;

    OrvoEmitter();
    explicit OrvoEmitter(const OrvoString& name);
    // The parameters, shaders, emission frame and cycle state; fresh pool and buffers; the
    // affectors made anew by type name with their parameters copied as text.
    OrvoEmitter(const OrvoEmitter& source);
    OrvoEmitter& operator=(const OrvoEmitter&) = delete;
    ~OrvoEmitter() override;

    // The frame step; 0 when the emitter has deleted itself (do not touch it then).
    int Update(float time, bool originOnly, bool descend) override;
    // Submits the quads (and ribbons), then the children.
    void Render() override;

    // --- parameters -----------------------------------------------------------------------
    // Changing the pool size rebuilds the pool and the buffers on the next update.
    void SetMaxParticles(uint32_t count);
    uint32_t GetMaxParticles() const { return m_nMaxParticles; }
    void SetEmitterState(uint32_t state) { m_nEmitterState = state; }
    uint32_t GetEmitterState() const { return m_nEmitterState; }
    // Also restarts the remaining life.
    void SetEmitterLife(float seconds);
    float GetEmitterLife() const { return m_fEmitterLife; }
    // Also restarts the remaining delay.
    void SetEmitterDelay(float seconds);
    float GetEmitterDelay() const { return m_fEmitterDelay; }
    void SetEmitterLoopCount(int32_t count) { m_nEmitterLoopCount = count; }
    int32_t GetEmitterLoopCount() const { return m_nEmitterLoopCount; }
    void SetEmitterLoopDelay(float seconds) { m_fEmitterLoopDelay = seconds; }
    float GetEmitterLoopDelay() const { return m_fEmitterLoopDelay; }
    void SetEmitterShape(uint32_t shape) { m_nEmitterShape = shape; }
    uint32_t GetEmitterShape() const { return m_nEmitterShape; }
    // Half extents of the shape.
    void SetEmitterSize(const OrvoVec3& size) { m_vEmitterSize = size; }
    const OrvoVec3& GetEmitterSize() const { return m_vEmitterSize; }
    // Degrees from the emitter's +Y axis.
    void SetEmitterAngle(float degrees) { m_fEmitterAngle = degrees; }
    float GetEmitterAngle() const { return m_fEmitterAngle; }
    void SetEmitterAngleVariation(float degrees) { m_fEmitterAngleVariation = degrees; }
    float GetEmitterAngleVariation() const { return m_fEmitterAngleVariation; }
    // Particles per second.
    void SetEmitterRate(float rate) { m_fEmitterRate = rate; }
    float GetEmitterRate() const { return m_fEmitterRate; }
    void SetEmitterRateVariation(float rate) { m_fEmitterRateVariation = rate; }
    float GetEmitterRateVariation() const { return m_fEmitterRateVariation; }
    void SetParticleState(uint32_t state) { m_nParticleState = state; }
    uint32_t GetParticleState() const { return m_nParticleState; }
    void SetParticleLife(float seconds) { m_fParticleLife = seconds; }
    float GetParticleLife() const { return m_fParticleLife; }
    void SetParticleLifeVariation(float seconds) { m_fParticleLifeVariation = seconds; }
    float GetParticleLifeVariation() const { return m_fParticleLifeVariation; }
    // The fade-out time after a particle's life.
    void SetParticleLifeDelay(float seconds) { m_fParticleLifeDelay = seconds; }
    float GetParticleLifeDelay() const { return m_fParticleLifeDelay; }
    void SetParticleInertiaFactor(float factor) { m_fParticleInertiaFactor = factor; }
    float GetParticleInertiaFactor() const { return m_fParticleInertiaFactor; }
    void SetParticleSpeed(float speed) { m_fParticleSpeed = speed; }
    float GetParticleSpeed() const { return m_fParticleSpeed; }
    void SetParticleSpeedVariation(float speed) { m_fParticleSpeedVariation = speed; }
    float GetParticleSpeedVariation() const { return m_fParticleSpeedVariation; }
    void SetParticleSizeStart(const OrvoVec3& size) { m_vParticleSizeStart = size; }
    const OrvoVec3& GetParticleSizeStart() const { return m_vParticleSizeStart; }
    void SetParticleSizeStartVariation(const OrvoVec3& size) { m_vParticleSizeStartVariation = size; }
    const OrvoVec3& GetParticleSizeStartVariation() const { return m_vParticleSizeStartVariation; }
    void SetParticleSizeEnd(const OrvoVec3& size) { m_vParticleSizeEnd = size; }
    const OrvoVec3& GetParticleSizeEnd() const { return m_vParticleSizeEnd; }
    void SetParticleSizeEndVariation(const OrvoVec3& size) { m_vParticleSizeEndVariation = size; }
    const OrvoVec3& GetParticleSizeEndVariation() const { return m_vParticleSizeEndVariation; }
    void SetParticleSizeInterpolation(OrvoInterpolateFunc function) {
        m_pfnParticleSizeInterpolation = function;
    }
    OrvoInterpolateFunc GetParticleSizeInterpolation() const { return m_pfnParticleSizeInterpolation; }
    void SetParticleSpinStart(float degrees) { m_fParticleSpinStart = degrees; }
    float GetParticleSpinStart() const { return m_fParticleSpinStart; }
    void SetParticleSpinStartVariation(float degrees) { m_fParticleSpinStartVariation = degrees; }
    float GetParticleSpinStartVariation() const { return m_fParticleSpinStartVariation; }
    void SetParticleSpinSpeed(float degreesPerSecond) { m_fParticleSpinSpeed = degreesPerSecond; }
    float GetParticleSpinSpeed() const { return m_fParticleSpinSpeed; }
    void SetParticleColorStart(const OrvoColor& color) { m_ParticleColorStart = color; }
    const OrvoColor& GetParticleColorStart() const { return m_ParticleColorStart; }
    void SetParticleColorStartVariation(const OrvoColor& color) { m_ParticleColorStartVariation = color; }
    const OrvoColor& GetParticleColorStartVariation() const { return m_ParticleColorStartVariation; }
    void SetParticleColorEnd(const OrvoColor& color) { m_ParticleColorEnd = color; }
    const OrvoColor& GetParticleColorEnd() const { return m_ParticleColorEnd; }
    void SetParticleColorEndVariation(const OrvoColor& color) { m_ParticleColorEndVariation = color; }
    const OrvoColor& GetParticleColorEndVariation() const { return m_ParticleColorEndVariation; }
    void SetParticleColorInterpolation(OrvoInterpolateFunc function) {
        m_pfnParticleColorInterpolation = function;
    }
    OrvoInterpolateFunc GetParticleColorInterpolation() const { return m_pfnParticleColorInterpolation; }
    void SetParticleShader(const OrvoShaderPtr& shader);
    const OrvoShaderPtr& GetParticleShader() const { return m_pParticleShader; }
    // A change of the mode bits rebuilds the buffers on the next update.
    void SetParticleTrailState(uint32_t state);
    uint32_t GetParticleTrailState() const { return m_nParticleTrailState; }
    // Points recorded per particle; 0: no trails. A change rebuilds the buffers.
    void SetParticleTrailLength(uint32_t length);
    uint32_t GetParticleTrailLength() const { return m_nParticleTrailLength; }
    void SetParticleTrailInterval(float seconds) { m_fParticleTrailInterval = seconds; }
    float GetParticleTrailInterval() const { return m_fParticleTrailInterval; }
    void SetParticleTrailLife(float seconds) { m_fParticleTrailLife = seconds; }
    float GetParticleTrailLife() const { return m_fParticleTrailLife; }
    // Ribbons take the particle shader while this one is empty.
    void SetParticleTrailShader(const OrvoShaderPtr& shader);
    const OrvoShaderPtr& GetParticleTrailShader() const { return m_pParticleTrailShader; }
    // The overall scale: the emission position, the shape, start speed, particle sizes and all
    // forces. The second argument is not used.
    void SetStrength(float strength, float unused = 0.0f);
    float GetStrength() const { return m_fStrength; }

    // The emission frame: rotation in the upper 3 x 3 part, position in the fourth row.
    void SetEmitterRotation(const OrvoRotation& rotation);
    OrvoRotation GetEmitterRotation() const;
    void SetEmitterPosition(const OrvoVec3& position);
    OrvoVec3 GetEmitterPosition() const;
    const OrvoMat4A16& GetEmitterLocalMatrix() const { return m_matEmitterLocal; }
    // The inverse of the world matrix of the last update.
    const OrvoMat4A16& GetWorldLocalMatrix() const { return m_matWorldLocal; }
    const OrvoMat4A16& GetWorldMatrixOfUpdate() const { return m_matWorld; }

    // --- affectors ------------------------------------------------------------------------
    // Made by type name through the affector factories; an unknown name is reported and
    // nothing is added (null).
    OrvoEmitterAffector* CreateEmitterAffector(const OrvoString& typeName);
    OrvoParticleAffector* CreateParticleAffector(const OrvoString& typeName);
    unsigned int GetNumEmitterAffectors() const {
        return static_cast<unsigned int>(m_listEmitterAffectors.size());
    }
    unsigned int GetNumParticleAffectors() const {
        return static_cast<unsigned int>(m_listParticleAffectors.size());
    }
    // An index at or past the end is reported and gives null.
    OrvoEmitterAffector* GetEmitterAffector(unsigned int index) const;
    OrvoParticleAffector* GetParticleAffector(unsigned int index) const;
    // Nothing when the affector is not this emitter's.
    void DestroyEmitterAffector(OrvoEmitterAffector* affector);
    void DestroyParticleAffector(OrvoParticleAffector* affector);
    void DestroyAllEmitterAffectors();
    void DestroyAllParticleAffectors();
    const OrvoEmitterAffectorList& GetEmitterAffectors() const { return m_listEmitterAffectors; }
    const OrvoParticleAffectorList& GetParticleAffectors() const { return m_listParticleAffectors; }

    // --- state ----------------------------------------------------------------------------
    float GetRemainingLife() const { return m_fRemainingLife; }
    float GetRemainingDelay() const { return m_fRemainingDelay; }
    float GetEmissionAccumulator() const { return m_fAccumulator; }
    // Live particles, oldest first.
    unsigned int GetNumParticles() const { return m_nNumLive; }
    OrvoParticle* GetParticle(unsigned int index) const {
        return index < m_nNumLive ? m_ppLive[index] : nullptr;
    }
    unsigned int GetNumFreeParticles() const { return m_nNumFree; }
    // The trail block of a pool particle (its head first), or null without trails.
    OrvoParticleTrailPoint* GetTrailPoints(const OrvoParticle* particle) const;
    // The vertices of the last ribbon fill.
    unsigned int GetRibbonVertexCount() const { return m_nRibbonVertexCount; }
    const OrvoVertexBufferBinding* GetParticleBinding() const { return m_pParticleBinding; }
    const OrvoVertexBufferBinding* GetRibbonBinding() const { return m_pRibbonBinding; }

protected:
    bool isVisible() const override { return true; }

    void updateEmitter(float dt);
    void preupdateParticles(float dt);
    // Ages the live particles, drops the dead ones and steps the rest in one pass; returns how
    // many live on.
    unsigned int preupdateAndUpdateParticles(float dt);
    void emitParticles(float dt);
    // Steps the live particles from `from` on.
    void updateParticles(float dt, unsigned int from = 0);

private:
    // The buffer state word: 0 asks for a rebuild, all ones marks an update since the last
    // fill, anything else is the scene render that filled the buffer last.
    static const uint32_t kBufferStale = 0xFFFFFFFFu;

    void construct();
    void invalidate() { m_nBufferState = 0; }
    void releasePool();
    void releaseBuffers();
    void resetBuffer();
    bool makeBuffer(OrvoVertexDeclaration*& declaration, OrvoVertexBufferBinding*& binding,
                    unsigned int vertices);
    void emitParticle(OrvoParticle& particle, const OrvoVec3& extents, const OrvoMat4A16& emission, float dt);
    void initTrail(OrvoParticle& particle);
    void updateTrail(OrvoParticle& particle, const OrvoMat4A16* carry);
    void fillBuffer(const OrvoMat4A16* worldView, const OrvoVec3& scale);
    unsigned int fillTrailBuffer(const OrvoMat4A16* worldView, const OrvoVec3& scale);
    // Quads drawn from the particle buffer after the last fill.
    unsigned int quadCount() const;
    bool quadTrails() const {
        return m_nParticleTrailLength > 0 && (m_nParticleTrailState & TRAIL_MODE_MASK) == 0;
    }
    bool ribbonTrails() const {
        return m_nParticleTrailLength > 0 && (m_nParticleTrailState & TRAIL_MODE_MASK) != 0;
    }
    void destroyAffector(OrvoEmitterAffector* affector);
    void destroyAffector(OrvoParticleAffector* affector);

    uint32_t m_nMaxParticles;
    uint32_t m_nEmitterState;
    float m_fEmitterLife;
    float m_fEmitterDelay;
    int32_t m_nEmitterLoopCount;
    float m_fEmitterLoopDelay;
    uint32_t m_nEmitterShape;
    OrvoVec3 m_vEmitterSize;
    float m_fEmitterAngle;
    float m_fEmitterAngleVariation;
    float m_fEmitterRate;
    float m_fEmitterRateVariation;
    uint32_t m_nParticleState;
    float m_fParticleLife;
    float m_fParticleLifeVariation;
    float m_fParticleLifeDelay;
    float m_fParticleInertiaFactor;
    float m_fParticleSpeed;
    float m_fParticleSpeedVariation;
    OrvoVec3 m_vParticleSizeStart;
    OrvoVec3 m_vParticleSizeStartVariation;
    OrvoVec3 m_vParticleSizeEnd;
    OrvoVec3 m_vParticleSizeEndVariation;
    OrvoInterpolateFunc m_pfnParticleSizeInterpolation;
    float m_fParticleSpinStart;
    float m_fParticleSpinStartVariation;
    float m_fParticleSpinSpeed;
    OrvoColor m_ParticleColorStart;
    OrvoColor m_ParticleColorStartVariation;
    OrvoColor m_ParticleColorEnd;
    OrvoColor m_ParticleColorEndVariation;
    OrvoInterpolateFunc m_pfnParticleColorInterpolation;
    OrvoShaderPtr m_pParticleShader;
    uint32_t m_nParticleTrailState;
    uint32_t m_nParticleTrailLength;
    float m_fParticleTrailInterval;
    float m_fParticleTrailLife;
    OrvoShaderPtr m_pParticleTrailShader;
    float m_fStrength;

    OrvoMat4A16 m_matEmitterLocal;
    float m_fRemainingLife;
    float m_fRemainingDelay;
    float m_fAccumulator;
    // A matrix whose last element is 0 is not set yet.
    OrvoMat4A16 m_matWorld;
    OrvoMat4A16 m_matWorldLocal;
    OrvoMat4A16 m_matPrevWorld;
    OrvoMat4A16 m_matPrevView;
    OrvoMat4A16 m_matFrame;        // carries last frame's local points to this frame's
    OrvoMat4A16 m_matFrameCamera;  // the same, following the camera as well

    // The pool, the live particles (oldest first) and the free ones (a ring, first in first
    // out), each MaxParticles long.
    OrvoParticle* m_pParticles;
    unsigned int m_nPoolSize;
    unsigned int m_nPoolTrailLength;
    OrvoParticle** m_ppLive;
    unsigned int m_nNumLive;
    OrvoParticle** m_ppFree;
    unsigned int m_nFreeHead;
    unsigned int m_nNumFree;
    OrvoParticleTrailPoint* m_pTrailPoints;

    OrvoVertexDeclaration* m_pParticleDeclaration;
    OrvoVertexBufferBinding* m_pParticleBinding;
    OrvoVertexDeclaration* m_pRibbonDeclaration;
    OrvoVertexBufferBinding* m_pRibbonBinding;
    unsigned int m_nRibbonVertexCount;
    uint32_t m_nBufferState;

    OrvoEmitterAffectorList m_listEmitterAffectors;
    OrvoParticleAffectorList m_listParticleAffectors;
};
