// One frame of a particle emitter per particle, at 1,000 and 10,000 live particles: the update
// pass (ageing, motion, eased size and colour, spin) and the render pass's buffer fill (a
// spun quad per particle with its packed colour, written into the vertex buffer), against a
// structure-of-arrays loop doing the same arithmetic on plain float arrays.
//
// The emitter runs in a scene over the headless back end without a window, so the unit it
// queues is not rasterised; the particles per second counters are what to compare.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoRandom.h"
#include "Object/OrvoEmitter.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "platform/Report.h"

namespace {

// The time step of both benchmarks; it also sets the rate that fills the emitter's pool in one
// update.
const float kFrame = 1.0f / 60.0f;

// The engine over the headless back end, a camera and one emitter whose pool is full.
class Stage {
public:
    // The manager and back end are made before the scene and shader, and the destructor takes them
    // down after these. The last lines fill the pool, so a finished Stage has its particles live.
    explicit Stage(int count) {
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend();
        m_pBackend->Register();
        scene = new OrvoScene();
        OrvoCamera* camera = new OrvoCamera();
        *scene << camera;
        shader = OrvoShaderPtr(
            OrvoShaderManager::GetSingleton().Create(OrvoString("sparks"), OrvoString(), nullptr, nullptr));
        shader->CreateTechnique()->CreatePass()->SetLightEnabled(false);
        // A fixed seed, so that runs can be compared.
        OrvoSRand(3);
        emitter = new OrvoEmitter();
        emitter->SetEmitterState(OrvoEmitter::EMITTER_ALIVE | OrvoEmitter::EMITTER_ENDLESS);
        emitter->SetMaxParticles(static_cast<uint32_t>(count));
        emitter->SetEmitterShape(OrvoEmitter::SHAPE_BOX | OrvoEmitter::SHAPE_FILL);
        emitter->SetEmitterSize(OrvoVec3(5, 5, 5));
        emitter->SetEmitterAngleVariation(180.0f);
        emitter->SetParticleSpeed(1.0f);
        // A million seconds is 60 million frames of kFrame, so particles do not expire during the
        // measurement and the live count stays put.
        emitter->SetParticleLife(1.0e6f);
        emitter->SetParticleSizeStart(OrvoVec3(1, 1, 0));
        emitter->SetParticleSizeEnd(OrvoVec3(2, 2, 0));
        emitter->SetParticleSizeInterpolation(&OrvoInterpolateType::LINEAR);
        emitter->SetParticleColorStart(OrvoColor(1, 0.5f, 0, 1));
        emitter->SetParticleColorEnd(OrvoColor(0, 0.5f, 1, 0));
        emitter->SetParticleColorInterpolation(&OrvoInterpolateType::LINEAR);
        emitter->SetParticleSpinSpeed(90.0f);
        emitter->SetParticleShader(shader);
        emitter->WTranslate(0.0f, 0.0f, 40.0f);
        *camera << emitter;
        // Rate times frame time gives the pool size: 1000 particles need 60,000 per second for one
        // frame of 1/60 s. The rate then drops to zero, so the timed updates do not include
        // emission.
        emitter->SetEmitterRate(static_cast<float>(count) / kFrame);
        scene->Update(kFrame, false, true);
        emitter->SetEmitterRate(0.0f);
    }
    ~Stage() {
        delete scene;
        // Released by hand because members are destroyed only after the destructor's body, by
        // which time the manager would already be gone.
        shader.SetNull();
        delete m_pManager;
        delete m_pBackend;
    }

    OrvoScene* scene = nullptr;
    OrvoEmitter* emitter = nullptr;
    OrvoShaderPtr shader;

private:
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
};

void EmitterUpdateAndFill(benchmark::State& state) {
    platform::ReportCapture quiet;  // no Resources.xml here
    const int count = static_cast<int>(state.range(0));
    Stage stage(count);
    // The item count below assumes a full pool. After SkipWithError the timed loop does not run
    // its body, and the run is reported as an error.
    if (stage.emitter->GetNumParticles() != static_cast<unsigned int>(count))
        state.SkipWithError("the pool did not fill");
    for (auto _ : state) {
        stage.scene->Update(kFrame, false, true);
        stage.scene->Render();
        benchmark::DoNotOptimize(stage.emitter->GetParticle(0));
    }
    // Checked again after the loop, since a shrinking pool would make the particles per second
    // look better than they were.
    if (stage.emitter->GetNumParticles() != static_cast<unsigned int>(count))
        state.SkipWithError("particles were lost");
    state.SetItemsProcessed(state.iterations() * count);
}

// The same particles as plain arrays, one per field.
struct Particles {
    // The constants repeat the emitter's settings: life 1e6, size 1 to 2, spin 90 degrees per
    // second and the same two colours. Positions and velocities come from another generator, so
    // single particles differ from the emitter's.
    explicit Particles(int n)
        : x(n),
          y(n),
          z(n),
          px(n),
          py(n),
          pz(n),
          vx(n),
          vy(n),
          vz(n),
          life(n, 0.0f),
          lifeEnd(n, 1.0e6f),
          w0(n, 1.0f),
          h0(n, 1.0f),
          w1(n, 2.0f),
          h1(n, 2.0f),
          w(n),
          h(n),
          spin(n, 0.0f),
          spinSpeed(n, 90.0f),
          c0(n, OrvoColor(1, 0.5f, 0, 1)),
          c1(n, OrvoColor(0, 0.5f, 1, 0)),
          color(n) {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> spread(-5.0f, 5.0f), unit(-1.0f, 1.0f);
        for (int i = 0; i < n; ++i) {
            x[i] = spread(random);
            y[i] = spread(random);
            z[i] = spread(random);
            vx[i] = unit(random);
            vy[i] = unit(random);
            vz[i] = unit(random);
        }
    }
    std::vector<float> x, y, z, px, py, pz, vx, vy, vz, life, lifeEnd, w0, h0, w1, h1, w, h, spin, spinSpeed;
    std::vector<OrvoColor> c0, c1, color;
};

// 24 bytes: three floats of position, a packed colour and two texture coordinates.
struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

void SoaUpdateAndFill(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Particles p(n);
    std::vector<Vertex> out(4 * static_cast<size_t>(n));
    float (*const sizeCurve)(float) = &OrvoInterpolateType::LINEAR;
    float (*const colorCurve)(float) = &OrvoInterpolateType::LINEAR;
    for (auto _ : state) {
        // All particles are updated before any vertex is written, in the same order as the
        // emitter's update and render passes.
        for (int i = 0; i < n; ++i) {
            p.life[i] += kFrame;
            // Not taken with these lifetimes, but it keeps the expiry test in the cost per
            // particle.
            if (p.life[i] > p.lifeEnd[i]) continue;
            const float t = p.life[i] / p.lifeEnd[i];
            // The old position has to be saved before the move below overwrites it.
            p.px[i] = p.x[i];
            p.py[i] = p.y[i];
            p.pz[i] = p.z[i];
            p.x[i] += p.vx[i] * kFrame;
            p.y[i] += p.vy[i] * kFrame;
            p.z[i] += p.vz[i] * kFrame;
            // f weights the end value and g the start value, so f = 0.25 gives a width of 1 * 0.75
            // + 2 * 0.25 = 1.25.
            const float f = sizeCurve(t), g = 1.0f - f;
            p.w[i] = p.w0[i] * g + p.w1[i] * f;
            p.h[i] = p.h0[i] * g + p.h1[i] * f;
            // Adds 1.5 degrees a frame and is never wrapped at 360; the sine and cosine below
            // accept any angle.
            p.spin[i] += p.spinSpeed[i] * kFrame;
            const float k = colorCurve(t), l = 1.0f - k;
            p.color[i] = OrvoColor(p.c0[i].r * l + p.c1[i].r * k, p.c0[i].g * l + p.c1[i].g * k,
                                   p.c0[i].b * l + p.c1[i].b * k, p.c0[i].a * l + p.c1[i].a * k);
        }
        for (int i = 0; i < n; ++i) {
            const float radians = p.spin[i] * OrvoMath::M_DEG2RAD;
            const float cs = std::cos(radians), sn = std::sin(radians);
            const float hx = p.w[i] * 0.5f, hy = p.h[i] * 0.5f;
            // (ax, ay) is half the width and (bx, by) half the height, both turned by the spin. At
            // 90 degrees with both sides 2 they are (0, 1) and (-1, 0), which puts q[0] at (x - 1,
            // y - 1) and q[1] at (x - 1, y + 1).
            const float ax = cs * hx, ay = sn * hx, bx = -sn * hy, by = cs * hy;
            const uint32_t c = p.color[i].ARGB();
            Vertex* q = &out[4 * static_cast<size_t>(i)];
            // The corners go in a Z: u grows along a and v against b, so q[0], q[1], q[2] and
            // q[2], q[1], q[3] are the quad's two triangles. All four share the particle's z.
            q[0] = {p.x[i] - ax + bx, p.y[i] - ay + by, p.z[i], c, 0, 0};
            q[1] = {p.x[i] + ax + bx, p.y[i] + ay + by, p.z[i], c, 1, 0};
            q[2] = {p.x[i] - ax - bx, p.y[i] - ay - by, p.z[i], c, 0, 1};
            q[3] = {p.x[i] + ax - bx, p.y[i] + ay - by, p.z[i], c, 1, 1};
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

// Both benchmarks take the same sizes, so their rows can be compared pair by pair.
BENCHMARK(EmitterUpdateAndFill)->Arg(1000)->Arg(10000);
BENCHMARK(SoaUpdateAndFill)->Arg(1000)->Arg(10000);
