// What emitters draw: the quads' corners in the vertex buffer, the pixels of the headless back
// end, quad trails and ribbons, fading trail points, and how often the buffer is filled.

#include <cmath>

#include "engine/core/Object/ParticleFixture.h"

namespace scenetest {
namespace {

bool SamePoint(const ParticleVertex& v, float x, float y, float z) {
    return std::fabs(v.x - x) < 1e-5f && std::fabs(v.y - y) < 1e-5f && std::fabs(v.z - z) < 1e-5f;
}

// Renders its children twice per scene render, moving the emitter's first particle in between.
class TwiceNode : public OrvoNode {
public:
    TwiceNode() { Dependent(false); }
    OrvoEmitter* emitter = nullptr;
    void Render() override {
        renderChildren();
        if (emitter != nullptr && emitter->GetNumParticles() > 0)
            emitter->GetParticle(0)->SetPosition(OrvoVec3(1, 1, 0));
        renderChildren();
    }

protected:
    bool isVisible() const override { return true; }
};

class EmitterDrawing : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        holder->WTranslate(0.0f, 0.0f, 2.0f);
        shader = UnlitShader("particles");
    }
    void TearDown() override {
        shader.SetNull();  // before the engine goes
        ParticleFixture::TearDown();
    }
    OrvoEmitter* AddSquare(uint32_t particleState = 0) {
        OrvoEmitter* e = AddEmitter(16);
        e->SetParticleSizeStart(OrvoVec3(2, 2, 0));
        e->SetParticleState(particleState);
        e->SetParticleShader(shader);
        return e;
    }
    size_t Primitives() const { return size_t(rs->GetDrawStats().primitives); }
    OrvoShaderPtr shader;
};

struct CornerCase {
    const char* name;
    uint32_t particleState;
    float spin;
    OrvoVec3 velocity;  // given after the first frame
    float corners[4][3];
};

TEST_F(EmitterDrawing, QuadCornersFollowSizeSpinAndMotion) {
    const CornerCase cases[] = {
        {"plain", 0, 0.0f, OrvoVec3(0, 0, 0), {{-1, 2, 0}, {1, 2, 0}, {-1, -2, 0}, {1, -2, 0}}},
        {"spun", 0, 90.0f, OrvoVec3(0, 0, 0), {{-2, -1, 0}, {-2, 1, 0}, {2, -1, 0}, {2, 1, 0}}},
        // Stretched along +X: height along the motion, width along -Z.
        {"along x",
         OrvoEmitter::PARTICLE_STRETCHED,
         0.0f,
         OrvoVec3(1, 0, 0),
         {{2.5f, 0, 1}, {2.5f, 0, -1}, {-1.5f, 0, 1}, {-1.5f, 0, -1}}},
        // Along Y the side axis is the cross product of parallel vectors: no width.
        {"along y",
         OrvoEmitter::PARTICLE_STRETCHED,
         0.0f,
         OrvoVec3(0, 1, 0),
         {{0, 2.5f, 0}, {0, 2.5f, 0}, {0, -1.5f, 0}, {0, -1.5f, 0}}},
        // Not moved since the last update: collapsed to its centre.
        {"resting",
         OrvoEmitter::PARTICLE_STRETCHED,
         0.0f,
         OrvoVec3(0, 0, 0),
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const CornerCase& c : cases) {
        OrvoEmitter* e = AddSquare(c.particleState);
        e->SetParticleSizeStart(OrvoVec3(2, 4, 0));
        e->SetParticleSpinStart(c.spin);
        Step(0.5f);
        e->GetParticle(0)->SetVelocity(c.velocity);
        Step(0.5f);
        Draw();
        const std::vector<ParticleVertex> v = Vertices(e->GetParticleBinding(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(SamePoint(v[i], c.corners[i][0], c.corners[i][1], c.corners[i][2]))
                << c.name << " corner " << i << ": " << v[i].x << " " << v[i].y << " " << v[i].z;
        EXPECT_EQ(v[0].u, 0.0f);
        EXPECT_EQ(v[1].u, 1.0f);
        EXPECT_EQ(v[2].v, 1.0f);
        EXPECT_EQ(v[3].v, 1.0f);
        EXPECT_EQ(v[0].color, 0xFFFF0000u);
        holder->DeleteAllChildren();
    }
}

TEST_F(EmitterDrawing, AParticleIsDrawnWhereItIsAndViewAlignedOnesFaceTheCamera) {
    OrvoEmitter* plain = AddSquare();
    Step(0.1f);
    Draw();
    EXPECT_EQ(Bounds(kRed), (std::vector<int>{8, 8, 24, 24}));

    // Turned edge-on to the camera a plain quad all but vanishes; an aligned one does not.
    holder->RotateY(1.5707964f);
    Draw();
    EXPECT_LT(Count(kRed), 40u);
    plain->SetParticleState(OrvoEmitter::PARTICLE_VIEW_ALIGNED);
    Draw();
    EXPECT_EQ(Bounds(kRed), (std::vector<int>{8, 8, 24, 24}));

    // A pool to be rebuilt draws nothing until the next update.
    plain->SetMaxParticles(8);
    rs->EnableTrace(true);
    Draw();
    EXPECT_EQ(TraceCount("RenderPrimitive"), 0u);
    EXPECT_EQ(Count(kRed), 0u);
}

TEST_F(EmitterDrawing, TheBufferIsFilledOncePerSceneRender) {
    TwiceNode* twice = new TwiceNode();
    *holder << twice;
    twice->emitter = AddSquare(0);
    holder->RemoveChild(twice->emitter);
    *twice << twice->emitter;
    Step(0.1f);
    rs->EnableTrace(true);
    Draw();
    // Two units from one fill: the move between them is not drawn.
    EXPECT_EQ(TraceCount("RenderPrimitive(3)"), 2u);
    EXPECT_EQ(Bounds(kRed), (std::vector<int>{8, 8, 24, 24}));
    // The next scene render fills again.
    twice->emitter = nullptr;
    Draw();
    EXPECT_EQ(Bounds(kRed), (std::vector<int>{16, 0, 32, 16}));
}

TEST_F(EmitterDrawing, QuadTrailsDrawEveryPointButTheHead) {
    for (uint32_t length : {1u, 3u}) {
        OrvoEmitter* e = AddSquare();
        e->SetEmitterRate(2.0f);  // two particles
        e->SetParticleTrailLength(length);
        Step(0.5f);
        ASSERT_EQ(e->GetNumParticles(), 2u);
        const size_t before = Primitives();
        Draw();
        EXPECT_EQ(Primitives() - before, 2u * 2u * length) << "length " << length;
        holder->DeleteAllChildren();
    }
}

TEST_F(EmitterDrawing, TrailPointsFadeOverTheirLifeUnlessTheyHaveNone) {
    OrvoEmitter* fading = AddSquare();
    OrvoEmitter* lasting = AddSquare();
    for (OrvoEmitter* e : {fading, lasting}) {
        e->SetParticleTrailLength(3);
        e->SetParticleSpeed(1.0f);
    }
    fading->SetParticleTrailLife(0.5f);
    for (int i = 0; i < 3; ++i) Step(0.3f);
    const OrvoParticleTrailPoint* f = fading->GetTrailPoints(fading->GetParticle(0));
    const OrvoParticleTrailPoint* l = lasting->GetTrailPoints(lasting->GetParticle(0));
    ASSERT_TRUE(f != nullptr && l != nullptr);
    // Recorded at ages 0.6, 0.3 and 0 (the first one moved down twice).
    EXPECT_NEAR(f[0].fBirth, 0.6f, 1e-6f);
    EXPECT_NEAR(f[1].fBirth, 0.3f, 1e-6f);
    EXPECT_NEAR(f[0].color.a, 1.0f, 1e-6f);
    EXPECT_NEAR(f[1].color.a, 0.4f, 1e-5f);
    EXPECT_EQ(f[2].color.a, 0.0f);  // older than its life
    EXPECT_NEAR(f[1].vPosition.y, 0.6f, 1e-6f);
    EXPECT_NEAR(f[1].vPositionPrev.y, 0.3f, 1e-6f);
    EXPECT_EQ(l[0].color.a, 1.0f);
    EXPECT_EQ(l[1].color.a, 1.0f);
}

TEST_F(EmitterDrawing, RibbonsJoinTheirPointsIntoOneStrip) {
    OrvoEmitter* e = AddSquare(OrvoEmitter::PARTICLE_VIEW_ALIGNED);
    e->SetParticleTrailLength(2);
    e->SetParticleTrailState(2);  // ribbons
    e->SetParticleTrailLife(10.0f);
    e->SetParticleSpeed(1.0f);
    rs->EnableTrace(true);
    Step(0.5f);
    Draw();
    // Every point still sits on its previous position: no ribbon.
    EXPECT_EQ(e->GetRibbonVertexCount(), 0u);
    EXPECT_EQ(TraceCount("RenderPrimitive(4)"), 0u);

    Step(0.5f);
    Draw();
    ASSERT_EQ(e->GetRibbonVertexCount(), 4u);
    EXPECT_EQ(TraceCount("RenderPrimitive(4)"), 1u);
    Step(0.5f);
    Draw();
    ASSERT_EQ(e->GetRibbonVertexCount(), 6u);
    const std::vector<ParticleVertex> v = Vertices(e->GetRibbonBinding(), 7);
    const float expected[7][2] = {{-1, 1.5f}, {1, 1.5f}, {-1, 1}, {1, 1}, {-1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(SamePoint(v[i], expected[i][0], expected[i][1], 0)) << "vertex " << i;

    // A second particle's strip is joined by a repeated last and a repeated first vertex.
    holder->DeleteAllChildren();
    OrvoEmitter* two = AddSquare(OrvoEmitter::PARTICLE_VIEW_ALIGNED);
    two->SetParticleTrailLength(2);
    two->SetParticleTrailState(2);
    two->SetParticleSpeed(1.0f);
    two->SetEmitterRate(2.0f);
    Step(0.5f);
    two->SetEmitterRate(0.0f);  // the two particles of the first frame only
    Step(0.5f);
    Step(0.5f);
    Draw();
    ASSERT_EQ(two->GetRibbonVertexCount(), 14u);
    const std::vector<ParticleVertex> w = Vertices(two->GetRibbonBinding(), 15);
    EXPECT_TRUE(SamePoint(w[6], w[5].x, w[5].y, w[5].z));
    EXPECT_TRUE(SamePoint(w[7], w[8].x, w[8].y, w[8].z));
    EXPECT_TRUE(SamePoint(w[14], w[13].x, w[13].y, w[13].z));  // written, not counted
}

TEST_F(EmitterDrawing, NoMoreQuadsAreDrawnThanTheSharedIndexBufferReaches) {
    OrvoEmitter* e = AddEmitter(20000);
    e->SetParticleShader(shader);
    e->SetEmitterRate(40000.0f);
    Step(0.5f);
    ASSERT_EQ(e->GetNumParticles(), 20000u);
    const size_t before = Primitives();
    Draw();
    EXPECT_EQ(Primitives() - before, 2u * OrvoEmitter::kMaxQuads);
}

}  // namespace
}  // namespace scenetest
