// Emitters played through the scene's update pass: emission counts and shapes, ageing and
// fading, cycles and loops, world-space particles, strength, rebuilds, affector lists and
// copies.

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/Object/ParticleFixture.h"

namespace scenetest {
namespace {

// The tests hang emitters below holder, give AddEmitter the size of the particle pool, and advance
// everything by a number of seconds with Step. Particles are then read back from the pool by
// index.
class Emitters : public ParticleFixture {};

TEST_F(Emitters, AnEmitterThatWasNeverGivenAStateDeletesItselfOnItsFirstUpdate) {
    *holder << new OrvoEmitter(OrvoString("idle"));
    Step(0.1f);
    EXPECT_EQ(holder->GetChildNum(), 0u);
    // Stands outside the tree, so Update is called by hand. The emitter deletes itself in that
    // call, so loose must be neither used nor deleted afterwards.
    OrvoEmitter* loose = new OrvoEmitter();
    EXPECT_EQ(loose->Update(0.1f, false, true), 0);  // and it is gone
}

// Each frame adds rate x time to the accumulator, emits its whole part as far as free particles
// allow, and carries the rest over. The starting value of 1 makes a new emitter emit in its first
// frame even at a rate of 0.
TEST_F(Emitters, TheAccumulatorStartsAtOneAndKeepsGrowingWhileThePoolIsFull) {
    OrvoEmitter* open = AddEmitter(100);
    OrvoEmitter* small = AddEmitter(4);
    for (OrvoEmitter* e : {open, small}) e->SetEmitterRate(10.0f);

    Step(0.25f);  // 1 + 2.5
    EXPECT_EQ(open->GetNumParticles(), 3u);
    EXPECT_FLOAT_EQ(open->GetEmissionAccumulator(), 0.5f);
    Step(0.25f);  // 0.5 + 2.5
    EXPECT_EQ(open->GetNumParticles(), 6u);
    EXPECT_FLOAT_EQ(open->GetEmissionAccumulator(), 0.0f);

    // The small pool emits 3 of 3.5 in the first frame. In the second 0.5 + 2.5 asks for 3 but one
    // place is free, so 2 stay owed.
    EXPECT_EQ(small->GetNumParticles(), 4u);
    EXPECT_EQ(small->GetNumFreeParticles(), 0u);
    EXPECT_FLOAT_EQ(small->GetEmissionAccumulator(), 2.0f);
    Step(0.25f);
    // With no free particle the whole 2.5 is added to the 2 still owed; nothing is dropped or
    // capped here.
    EXPECT_FLOAT_EQ(small->GetEmissionAccumulator(), 4.5f);
}

// Life is 1 for both emitters, but one adds a delay of 0.5 in which its particle stands still and
// fades. The other emitter's particle dies as soon as its life is over.
TEST_F(Emitters, ParticlesMoveUntilTheirLifeEndsThenFadeInPlaceAndDie) {
    OrvoEmitter* fading = AddEmitter(4);
    OrvoEmitter* sudden = AddEmitter(4);
    for (OrvoEmitter* e : {fading, sudden}) {
        e->SetParticleLife(1.0f);
        e->SetParticleSpeed(1.0f);  // straight up
        e->SetParticleColorStart(OrvoColor(1, 1, 1, 0.8f));
    }
    fading->SetParticleLifeDelay(0.5f);

    for (int i = 0; i < 3; ++i) Step(0.4f);
    ASSERT_EQ(fading->GetNumParticles(), 1u);  // a rate of 0 emits once, at the start
    // Refers to the particle inside the pool, so the checks below see its later states without
    // fetching it again. It is not read after the particle has died.
    const OrvoParticle& p = *fading->GetParticle(0);
    EXPECT_NEAR(p.GetPosition().y, 1.2f, 1e-5f);
    // Three frames make 1.2, already more than the life of 1, yet the particle still moved in the
    // third. The age is tested as it stood before the frame's own time, which was 0.8 there.
    EXPECT_FALSE(p.IsFading());

    Step(0.4f);  // age 1.6: past its life
    EXPECT_EQ(sudden->GetNumParticles(), 0u);
    ASSERT_EQ(fading->GetNumParticles(), 1u);
    EXPECT_TRUE(p.IsFading());
    EXPECT_NEAR(p.GetPosition().y, 1.2f, 1e-5f);
    // The fade runs from full alpha down to 0 across the delay, again with the age from before
    // this frame: (1.5 - 1.2) / 0.5 = 0.6 of the starting 0.8, so 0.48.
    EXPECT_NEAR(p.GetColor().a, 0.8f * (1.5f - 1.6f + 0.4f) / 0.5f, 1e-5f);

    // The age tested is now 1.6, beyond life plus delay at 1.5, so the particle goes back to the
    // pool and all four places are free.
    Step(0.4f);
    EXPECT_EQ(fading->GetNumParticles(), 0u);
    EXPECT_EQ(fading->GetNumFreeParticles(), 4u);
    EXPECT_EQ(holder->GetChildNum(), 2u);  // endless emitters stay
}

// One extra cycle is allowed. With frames of 0.25 a life of 0.5 lasts two frames, and the frame
// after a spent life decides whether to start over or to end, so each change shows up one frame
// after the life reaches 0.
TEST_F(Emitters, ACountedLoopSpendsItsCountAndTheEndOfTheLastCycleEndsTheEmitter) {
    OrvoEmitter* e = AddEmitter(4);
    e->SetEmitterState(OrvoEmitter::EMITTER_ALIVE | OrvoEmitter::EMITTER_LOOP |
                       OrvoEmitter::EMITTER_LOOP_COUNTED);
    e->SetEmitterLife(0.5f);
    e->SetEmitterDelay(0.2f);
    e->SetEmitterLoopCount(1);
    e->SetParticleLife(0.1f);

    // The first cycle does not wait for the delay: the particle comes out in this very frame.
    Step(0.25f);
    EXPECT_EQ(e->GetNumParticles(), 1u);
    Step(0.25f);
    // The life is used up, but the loop count is not touched until the next update.
    EXPECT_FLOAT_EQ(e->GetRemainingLife(), 0.0f);
    Step(0.25f);  // a new cycle after the delay
    // Starting the cycle takes the count from 1 to 0 and refills the life, then the delay of 0.2
    // begins. The life does not run down meanwhile.
    EXPECT_EQ(e->GetEmitterLoopCount(), 0);
    EXPECT_FLOAT_EQ(e->GetRemainingLife(), 0.5f);
    EXPECT_TRUE((e->GetEmitterState() & OrvoEmitter::EMITTER_DELAYING) != 0);
    Step(0.25f);
    EXPECT_FALSE((e->GetEmitterState() & OrvoEmitter::EMITTER_DELAYING) != 0);
    EXPECT_FLOAT_EQ(e->GetRemainingLife(), 0.5f);  // the delay used this frame
    // Two frames spend the second life of 0.5. The emitter is still in the tree afterwards,
    // because its end is noticed in the following update.
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(holder->GetChildNum(), 1u);
    Step(0.25f);  // loop count 0: the looping bit no longer starts a cycle
    EXPECT_EQ(holder->GetChildNum(), 0u);
}

TEST_F(Emitters, EmitterAffectorsSeeTheCycleFractionAndEndlessEmittersZero) {
    // The name has to be registered before an emitter can create an affector by it. The factory is
    // a singleton shared by all emitters, so both of them find the probe.
    OrvoEmitterAffectorFactory::GetSingleton().RegisterPipeline(OrvoString("probe"),
                                                                &ProbeEmitterAffector::Create, nullptr);
    OrvoEmitter* a = AddEmitter(4);
    a->SetEmitterState(OrvoEmitter::EMITTER_ALIVE);
    a->SetEmitterLife(1.0f);
    OrvoEmitter* b = AddEmitter(4);
    auto* finite = static_cast<ProbeEmitterAffector*>(a->CreateEmitterAffector(OrvoString("probe")));
    auto* endless = static_cast<ProbeEmitterAffector*>(b->CreateEmitterAffector(OrvoString("probe")));
    ASSERT_TRUE(finite != nullptr && endless != nullptr);
    // The fraction is the life used so far over the full life, with the current frame counted in:
    // 0.25 of 1.0 after the first. An emitter without an end has no such fraction and reports 0.
    for (int i = 0; i < 5; ++i) Step(0.25f);
    // The fifth frame finds the life used up with a particle still alive: it goes on at 1.
    EXPECT_EQ(finite->times, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
    // Both probes belong to their emitters and can be read here because neither emitter has gone:
    // one is endless, the other is held by its living particle.
    EXPECT_EQ(endless->times, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
    // That frame also stopped emission for good; a copy made now ends at once.
    EXPECT_FLOAT_EQ(a->GetEmitterRate(), 0.0f);
    EXPECT_FLOAT_EQ(a->GetEmissionAccumulator(), 0.0f);
    // The copy takes over the spent cycle and the affector but no particles, so nothing keeps it
    // alive past its first update.
    OrvoEmitter* copy = new OrvoEmitter(*a);
    EXPECT_EQ(copy->GetNumEmitterAffectors(), 1u);
    *holder << copy;
    Step(0.25f);
    // The two that remain are a, still held by its particle, and b, which is endless.
    EXPECT_EQ(holder->GetChildNum(), 2u);  // the copy deleted itself, emitting nothing
}

// Each emission point, taken before the particle's first move, and its velocity.
struct ShapeCase {
    // One of the emitter's shape values, with the fill bit added where the whole volume is meant
    // and not just the outline.
    uint32_t shape;
    // Gets the emission point and the velocity of one particle and says whether both suit the
    // shape.
    std::function<bool(const OrvoVec3& p, const OrvoVec3& v)> holds;
};

// An absolute tolerance, which suits the small sizes used here, at most 4 units. Points that
// should lie exactly on an edge or face are compared with == instead.
bool Near(float a, float b, float e = 1e-4f) {
    return std::fabs(a - b) <= e;
}

// Every shape gets the size 2, 3, 4, an emission angle of 30 degrees and a speed of 1, and is
// checked on forty random particles. The sizes differ per axis so that a mixed-up axis would be
// noticed, and they count from the centre: x runs from -2 to 2.
TEST_F(Emitters, EveryShapeEmitsOnItsOutlineOrInsideItsVolume) {
    // At speed 1 a direction tilted 30 degrees away from straight up has a height of cos 30, about
    // 0.866, and a sideways part of sin 30, which is 0.5.
    const float c30 = std::cos(30.0f * OrvoMath::M_DEG2RAD);
    const float s30 = std::sin(30.0f * OrvoMath::M_DEG2RAD);
    const uint32_t fill = OrvoEmitter::SHAPE_FILL;
    auto flat = [](const OrvoVec3& p) { return p.y == 0.0f; };
    auto length = [](const OrvoVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    const ShapeCase cases[] = {
        {OrvoEmitter::SHAPE_POINT,
         [&](const OrvoVec3& p, const OrvoVec3& v) {
             // A point leaves the heading around the vertical open, so just the height and the
             // length of the velocity can be foreseen.
             return p == OrvoVec3(0, 0, 0) && Near(v.y, c30) && Near(length(v), 1.0f);
         }},
        {OrvoEmitter::SHAPE_SEGMENT,
         [&](const OrvoVec3& p, const OrvoVec3&) { return std::fabs(p.x) == 2.0f && p.y == 0 && p.z == 0; }},
        {OrvoEmitter::SHAPE_SEGMENT | fill,
         [&](const OrvoVec3& p, const OrvoVec3&) { return std::fabs(p.x) <= 2.0f && p.y == 0 && p.z == 0; }},
        {OrvoEmitter::SHAPE_RECTANGLE,
         [&](const OrvoVec3& p, const OrvoVec3& v) {
             // A point on the outline has one coordinate at its limit and the other within its
             // own. The velocity test below compares cross products: v.x * p.z equal to v.z * p.x
             // means the sideways part lies along the line from the centre, and v.x * p.x >= 0
             // rules out pointing inwards.
             const bool edge = (std::fabs(p.x) == 2.0f && std::fabs(p.z) <= 4.0f) ||
                               (std::fabs(p.z) == 4.0f && std::fabs(p.x) <= 2.0f);
             // Outwards in the plane, lifted by the emission angle.
             return edge && flat(p) && Near(v.y, c30) && Near(v.x * p.z, v.z * p.x, 1e-3f) &&
                    Near(std::sqrt(v.x * v.x + v.z * v.z), s30, 1e-2f) && v.x * p.x >= 0.0f;
         }},
        {OrvoEmitter::SHAPE_RECTANGLE | fill,
         [&](const OrvoVec3& p, const OrvoVec3&) {
             return flat(p) && std::fabs(p.x) <= 2.0f && std::fabs(p.z) <= 4.0f;
         }},
        {OrvoEmitter::SHAPE_ELLIPSE,
         [&](const OrvoVec3& p, const OrvoVec3&) {
             // The ellipse equation with half axes 2 and 4, hence the squares 4 and 16. It gives 1
             // on the outline and less inside.
             return flat(p) && Near(p.x * p.x / 4.0f + p.z * p.z / 16.0f, 1.0f);
         }},
        {OrvoEmitter::SHAPE_ELLIPSE | fill,
         [&](const OrvoVec3& p, const OrvoVec3&) {
             // The extra 0.0001 leaves room for rounding of points that fall on the rim.
             return flat(p) && p.x * p.x / 4.0f + p.z * p.z / 16.0f <= 1.0001f;
         }},
        {OrvoEmitter::SHAPE_BOX,
         [&](const OrvoVec3& p, const OrvoVec3&) {
             const bool inside = std::fabs(p.x) <= 2 && std::fabs(p.y) <= 3 && std::fabs(p.z) <= 4;
             // Being inside is not enough for the unfilled box: at least one coordinate has to sit
             // exactly on a face.
             return inside && (std::fabs(p.x) == 2 || std::fabs(p.y) == 3 || std::fabs(p.z) == 4);
         }},
        {OrvoEmitter::SHAPE_BOX | fill,
         [&](const OrvoVec3& p, const OrvoVec3&) {
             return std::fabs(p.x) <= 2 && std::fabs(p.y) <= 3 && std::fabs(p.z) <= 4;
         }},
        {OrvoEmitter::SHAPE_ELLIPSOID,
         [&](const OrvoVec3& p, const OrvoVec3& v) {
             // Outwards from the centre, whatever the emission angle.
             return Near(p.x * p.x / 4 + p.y * p.y / 9 + p.z * p.z / 16, 1.0f) && Near(p.x, 2 * v.x) &&
                    Near(p.y, 3 * v.y) && Near(p.z, 4 * v.z) && Near(length(v), 1.0f);
         }},
        {OrvoEmitter::SHAPE_ELLIPSOID | fill,
         [&](const OrvoVec3& p, const OrvoVec3&) {
             return std::fabs(p.x) <= 2 && std::fabs(p.y) <= 3 && std::fabs(p.z) <= 4;
         }},
    };
    for (const ShapeCase& c : cases) {
        OrvoEmitter* e = AddEmitter(64);
        e->SetEmitterShape(c.shape);
        e->SetEmitterSize(OrvoVec3(2, 3, 4));
        e->SetEmitterAngle(30.0f);
        e->SetParticleSpeed(1.0f);
        e->SetEmitterRate(78.0f);  // 1 + 78 x 0.5: forty at once
        Step(0.5f);
        // Stops the test on a wrong count, since the loop below would otherwise pass with too few
        // particles or none. The pool of 64 has room for all forty.
        ASSERT_EQ(e->GetNumParticles(), 40u) << "shape " << c.shape;
        for (unsigned int i = 0; i < e->GetNumParticles(); ++i) {
            // After a single frame the previous position is still the place of emission, while the
            // current one already includes the first move.
            const OrvoParticle& p = *e->GetParticle(i);
            EXPECT_TRUE(c.holds(p.GetPositionPrev(), p.GetVelocity()))
                << "shape " << c.shape << " at " << p.GetPositionPrev().x << " " << p.GetPositionPrev().y
                << " " << p.GetPositionPrev().z;
        }
        // Deletes the emitter of this case, so e is not valid beyond this point and the next shape
        // steps alone.
        holder->DeleteAllChildren();
    }
}

TEST_F(Emitters, TheSameSeedReplaysTheSameParticles) {
    auto play = [this]() {
        // Seeding inside play gives both runs the same sequence of random numbers. Any further
        // draw added between here and the end has to happen in both runs alike.
        OrvoSRand(7);
        OrvoEmitter* e = AddEmitter(16);
        e->SetEmitterShape(OrvoEmitter::SHAPE_ELLIPSOID | OrvoEmitter::SHAPE_FILL);
        e->SetEmitterSize(OrvoVec3(1, 1, 1));
        e->SetParticleSpeed(1.0f);
        e->SetParticleSpeedVariation(2.0f);
        e->SetParticleLifeVariation(1.0f);
        // Adds 20 x 0.1 = 2 particles per frame on top of the 1 at the start, so the frames hold
        // 3, 5, 7 and 9, well within the pool of 16.
        e->SetEmitterRate(20.0f);
        std::vector<float> trace;
        for (int frame = 0; frame < 4; ++frame) {
            Step(0.1f);
            for (unsigned int i = 0; i < e->GetNumParticles(); ++i) {
                const OrvoParticle& p = *e->GetParticle(i);
                trace.insert(trace.end(),
                             {p.GetPosition().x, p.GetPosition().y, p.GetPosition().z, p.GetLifeEnd()});
            }
        }
        holder->DeleteAllChildren();
        return trace;
    };
    const std::vector<float> first = play();
    // Four floats are kept per particle and frame: 4 x 24 = 96 values. The size also shows that no
    // particle died on the way, so the comparison below covers them all.
    EXPECT_EQ(first.size(), size_t(4 * (3 + 5 + 7 + 9)));
    // Compares the floats exactly, because equal draws and equal steps must give equal results and
    // not merely close ones.
    EXPECT_EQ(play(), first);
}

// A particle affector that leaves its particles alone.
class IdleParticleAffector : public OrvoParticleAffector {
public:
    explicit IdleParticleAffector(const OrvoEmitter* emitter) : OrvoParticleAffector(emitter) {
        m_strTypeName = "idle";
    }
    // The factory passes the emitter as an untyped pointer, so the cast has to name the type that
    // the creating emitter really has.
    static OrvoParticleAffector* Create(void* emitter) {
        return new IdleParticleAffector(static_cast<const OrvoEmitter*>(emitter));
    }
    void Update(OrvoParticle*, float, float) override {}
};

// An emitter without affectors or trails ages and steps its particles in one pass; one with an
// affector (that does nothing) in two, around the emission. Both give the same particles, bit for
// bit, frame by frame: through deaths and reuse, fading, world space on a moving parent, spin and
// eased size and colour.
TEST_F(Emitters, ParticlesStepAlikeWithAndWithoutAnAffectorThatDoesNothing) {
    OrvoParticleAffectorFactory::GetSingleton().RegisterPipeline(OrvoString("idle"),
                                                                 &IdleParticleAffector::Create, nullptr);
    auto play = [this](bool affected) {
        // Both runs start from the same seed; otherwise their particles would differ for reasons
        // that have nothing to do with the affector.
        OrvoSRand(11);
        OrvoNode* mover = new OrvoNode(OrvoString("mover"));
        *holder << mover;
        OrvoEmitter* e = AddEmitter(24, mover);
        // Adds the world-space bit to the state that the emitter already has. Setting the bit
        // alone would lose the others.
        e->SetEmitterState(e->GetEmitterState() | OrvoEmitter::EMITTER_WORLD_PARTICLES);
        e->SetEmitterShape(OrvoEmitter::SHAPE_BOX | OrvoEmitter::SHAPE_FILL);
        e->SetEmitterSize(OrvoVec3(1, 2, 1));
        e->SetEmitterAngleVariation(90.0f);
        e->SetEmitterRate(40.0f);
        e->SetParticleSpeed(2.0f);
        e->SetParticleSpeedVariation(1.0f);
        // Even the longest stay, 0.35 + 0.2 + 0.15 = 0.7 seconds, is shorter than the 16 frames of
        // 0.05, which make 0.8. Early particles therefore die and their places are used again
        // during the run.
        e->SetParticleLife(0.35f);
        e->SetParticleLifeVariation(0.2f);
        e->SetParticleLifeDelay(0.15f);
        e->SetParticleSpinSpeed(120.0f);
        e->SetParticleSizeStart(OrvoVec3(1, 1, 0));
        e->SetParticleSizeEnd(OrvoVec3(3, 2, 0));
        e->SetParticleSizeInterpolation(&OrvoInterpolateType::LINEAR);
        e->SetParticleColorEnd(OrvoColor(0, 0, 1, 0.5f));
        e->SetParticleColorInterpolation(&OrvoInterpolateType::LINEAR);
        if (affected) {
            EXPECT_NE(e->CreateParticleAffector(OrvoString("idle")), nullptr);
        }
        std::vector<uint32_t> trace;
        // Keeps the bit pattern of each float, so the comparison is stricter than ==: 0 and -0
        // count as different, and a NaN would equal itself.
        auto bits = [&trace](float v) {
            uint32_t b;
            std::memcpy(&b, &v, sizeof b);
            trace.push_back(b);
        };
        for (int frame = 0; frame < 16; ++frame) {
            // Moves the parent before each update, so world-space particles have to be carried
            // against the motion in every frame.
            mover->WTranslate(0.25f, 0.0f, 0.1f);
            Step(0.05f);
            // Puts the count in front of the particles, so a run with one more or one less differs
            // right there.
            trace.push_back(e->GetNumParticles());
            for (unsigned int i = 0; i < e->GetNumParticles(); ++i) {
                const OrvoParticle& p = *e->GetParticle(i);
                for (const OrvoVec3& v : {p.GetPosition(), p.GetPositionPrev(), p.GetSize(), p.GetSizePrev()})
                    for (float c : {v.x, v.y, v.z}) bits(c);
                for (float c : {p.GetColor().r, p.GetColor().g, p.GetColor().b, p.GetColor().a, p.GetSpin(),
                                p.GetLife()})
                    bits(c);
                trace.push_back(p.GetState());
            }
        }
        holder->DeleteAllChildren();
        return trace;
    };
    const std::vector<uint32_t> plain = play(false);
    // Guards against two empty runs passing as equal. A particle adds 12 + 6 + 1 = 19 values and
    // the frames add 16 counts, so more than 640 values takes at least 33 particle records.
    EXPECT_GT(plain.size(), 16u * 40u);
    EXPECT_EQ(play(true), plain);
}

TEST_F(Emitters, WorldSpaceParticlesStayInTheWorldWhileTheEmitterMoves) {
    OrvoNode* mover = new OrvoNode(OrvoString("mover"));
    *holder << mover;
    OrvoEmitter* e = AddEmitter(4, mover);
    e->SetEmitterState(e->GetEmitterState() | OrvoEmitter::EMITTER_WORLD_PARTICLES);
    e->SetEmitterRate(1.5f);  // one particle in each of the first two frames
    Step(0.5f);
    ASSERT_EQ(e->GetNumParticles(), 1u);
    mover->WTranslate(1.0f, 0.0f, 0.0f);
    Step(0.5f);
    ASSERT_EQ(e->GetNumParticles(), 2u);
    // Positions are kept relative to the emitter. When that moves by 1 along x, a particle that
    // stays put in the world reads -1.
    EXPECT_TRUE(e->GetParticle(0)->GetPosition().Compare(OrvoVec3(-1, 0, 0), 1e-6f));
    // Emitted in this frame: not carried.
    EXPECT_EQ(e->GetParticle(1)->GetPosition(), OrvoVec3(0, 0, 0));
}

TEST_F(Emitters, AParticleEmittedOverNoTimeGetsNoInertia) {
    OrvoNode* mover = new OrvoNode(OrvoString("mover"));
    *holder << mover;
    OrvoEmitter* e = AddEmitter(1, mover);
    e->SetEmitterState(e->GetEmitterState() | OrvoEmitter::EMITTER_WORLD_PARTICLES);
    e->SetParticleInertiaFactor(1.0f);
    e->SetParticleLife(-1.0f);  // every particle dies in the next ageing step
    // The first frame reaches 1 + 2 = 3 but the pool holds one, so 2 stay owed. That lets the next
    // frame emit although it adds no time.
    e->SetEmitterRate(4.0f);
    Step(0.5f);
    mover->WTranslate(1.0f, 0.0f, 0.0f);
    Step(0.0f);  // the pool's one particle is replaced while the emitter has moved
    ASSERT_EQ(e->GetNumParticles(), 1u);
    const OrvoVec3& v = e->GetParticle(0)->GetVelocity();
    // Inertia comes from the distance the emitter moved over the time it took. Here that is 1 over
    // 0, which has no usable value, so the velocity has to stay exactly 0 despite the factor of 1.
    EXPECT_EQ(v, OrvoVec3(0, 0, 0));

    Step(0.5f);  // over time the emitter's motion counts: it stood still this frame
    EXPECT_TRUE(std::isfinite(e->GetParticle(0)->GetVelocity().x));
}

// A strength of 2 doubles the emitter position, the starting size and the speed: 1 becomes 2 in
// each.
TEST_F(Emitters, StrengthScalesThePlaceSizeAndSpeedOfEmission) {
    OrvoEmitter* strong = AddEmitter(4);
    strong->SetStrength(2.0f);
    strong->SetEmitterPosition(OrvoVec3(1, 0, 0));
    strong->SetParticleSizeStart(OrvoVec3(1, 1, 0));
    strong->SetParticleSpeed(1.0f);
    OrvoEmitter* faint = AddEmitter(4);
    // Too close to 0 to emit anything, while the rate goes on filling the accumulator.
    faint->SetStrength(0.00005f);
    faint->SetEmitterRate(10.0f);
    Step(0.5f);
    ASSERT_EQ(strong->GetNumParticles(), 1u);
    const OrvoParticle& p = *strong->GetParticle(0);
    EXPECT_EQ(p.GetPositionPrev(), OrvoVec3(2, 0, 0));
    EXPECT_EQ(p.GetVelocity(), OrvoVec3(0, 2, 0));
    EXPECT_EQ(p.GetSize(), OrvoVec3(2, 2, 0));
    EXPECT_EQ(faint->GetNumParticles(), 0u);
    Step(0.5f);
    // 1 + 5 + 5: the two frames are counted in full and nothing has been taken out.
    EXPECT_FLOAT_EQ(faint->GetEmissionAccumulator(), 11.0f);
}

// A rebuild drops all living particles, so setters that change nothing must not cause one. The
// single particle from the first frame shows whether it happened, as a rate of 0 never replaces
// it.
TEST_F(Emitters, OnlyARealChangeOfPoolOrTrailModeRebuildsThePool) {
    OrvoEmitter* e = AddEmitter(8);
    Step(0.1f);
    ASSERT_EQ(e->GetNumParticles(), 1u);
    e->SetMaxParticles(8);
    e->SetParticleTrailState(0x10);  // the mode bits stay 0
    Step(0.1f);
    EXPECT_EQ(e->GetNumParticles(), 1u);
    // The new size takes effect in the next update: the old particle is gone, four places are free
    // and nothing new comes out.
    e->SetMaxParticles(4);
    Step(0.1f);
    EXPECT_EQ(e->GetNumParticles(), 0u);
    EXPECT_EQ(e->GetNumFreeParticles(), 4u);
}

// A refused request returns null, leaves a report and adds nothing to the list, so the update pass
// has no null entry to trip over.
TEST_F(Emitters, UnknownAffectorNamesAndIndexesAreRefusedWithAReport) {
    OrvoEmitter* e = AddEmitter(4);
    EXPECT_EQ(e->CreateEmitterAffector(OrvoString("spinner")), nullptr);
    EXPECT_TRUE(m_reports.Contains("Unknown emitter affector type named 'spinner'"));
    EXPECT_EQ(e->CreateParticleAffector(OrvoString("force_wind")), nullptr);
    EXPECT_TRUE(m_reports.Contains("Unknown particle affector type named 'force_wind'"));
    EXPECT_EQ(e->GetNumEmitterAffectors(), 0u);
    EXPECT_EQ(e->GetNumParticleAffectors(), 0u);
    Step(0.1f);  // nothing null is called

    OrvoEmitterAffector* rotator = e->CreateEmitterAffector(OrvoString("rotator"));
    ASSERT_NE(rotator, nullptr);
    EXPECT_EQ(e->GetEmitterAffector(0), rotator);
    // Empties the collected reports, so that the next check cannot be met by an older message. The
    // same is done again before the particle affector.
    m_reports.Clear();
    // The count itself is the first index out of range, as valid ones end at count - 1.
    EXPECT_EQ(e->GetEmitterAffector(e->GetNumEmitterAffectors()), nullptr);
    EXPECT_TRUE(m_reports.Contains("Index out of bounds."));
    m_reports.Clear();
    EXPECT_EQ(e->GetParticleAffector(0), nullptr);
    EXPECT_TRUE(m_reports.Contains("Index out of bounds."));

    OrvoEmitter* other = AddEmitter(4);
    OrvoParticleAffector* foreign = other->CreateParticleAffector(OrvoString("force_point"));
    // The affector belongs to another emitter, so this call must leave it alone; it is still in
    // that emitter's list afterwards.
    e->DestroyParticleAffector(foreign);
    EXPECT_EQ(other->GetNumParticleAffectors(), 1u);
    e->DestroyEmitterAffector(rotator);
    EXPECT_EQ(e->GetNumEmitterAffectors(), 0u);
    // The object is gone by now; the pointer serves just to ask whether the factory still knows
    // it.
    EXPECT_FALSE(OrvoEmitterAffectorFactory::GetSingleton().IsCreated(rotator));
}

// Affectors are made anew for the copy and filled from the originals, so the checks look at values
// and owners. Changing one emitter's affector later does not go through to the other's.
TEST_F(Emitters, ACopyRebuildsItsAffectorsFromTheirParametersAndBindings) {
    OrvoEmitter* e = AddEmitter(4);
    OrvoEmitterAffector* rotator = e->CreateEmitterAffector(OrvoString("rotator"));
    rotator->SetParameter(OrvoString("world"), OrvoString("yes"));
    rotator->SetParameter(OrvoString("rotation"), OrvoString("0 1 0 90"));
    OrvoParticleAffector* force = e->CreateParticleAffector(OrvoString("force_point"));
    force->SetParameter(OrvoString("strength"), OrvoString("-2"));
    force->SetParameter(OrvoString("position"), OrvoString("1 2 3"));
    OrvoParticleInterpolator* colors =
        static_cast<OrvoParticleInterpolator*>(e->CreateParticleAffector(OrvoString("interpolator")));
    ASSERT_NE(colors->SetInterpolator("color", "color_rgba"), nullptr);
    // Uses up the starting 1 of the accumulator, so the copy takes over 0 and not a fresh 1.
    Step(0.5f);

    OrvoEmitter* copy = new OrvoEmitter(*e);
    *holder << copy;
    ASSERT_EQ(copy->GetNumEmitterAffectors(), 1u);
    ASSERT_EQ(copy->GetNumParticleAffectors(), 2u);
    // Set as "yes" but read back as "true": the text is turned into a value and written out again.
    // The other parameters are therefore compared with what the original returns, not with the
    // text that was set.
    EXPECT_EQ(copy->GetEmitterAffector(0)->GetParameter(OrvoString("world")), OrvoString("true"));
    EXPECT_EQ(copy->GetEmitterAffector(0)->GetParameter(OrvoString("rotation")),
              rotator->GetParameter(OrvoString("rotation")));
    EXPECT_EQ(copy->GetParticleAffector(0)->GetParameter(OrvoString("position")),
              force->GetParameter(OrvoString("position")));
    // Each new affector has to point to the copy. One still pointing to e would be left dangling
    // when e is deleted below.
    EXPECT_EQ(copy->GetParticleAffector(0)->GetEmitter(), copy);
    const OrvoParticleInterpolator* copied =
        static_cast<OrvoParticleInterpolator*>(copy->GetParticleAffector(1));
    // The interpolator itself is shared: both affectors hold the same pointer for "color".
    EXPECT_EQ(copied->GetInterpolator("color").Get(), colors->GetInterpolator("color").Get());
    EXPECT_EQ(copied->GetEmitter(), copy);
    // A fresh start: no particles, the cycle state as it stood.
    EXPECT_EQ(copy->GetNumParticles(), 0u);
    EXPECT_EQ(copy->GetEmissionAccumulator(), e->GetEmissionAccumulator());

    // Deletes the original first, taking its affectors along, so the following step shows that the
    // copy gets on without them. From here on rotator, force and colors are not valid.
    holder->DeleteChild(e);
    Step(0.5f);
    EXPECT_EQ(copy->GetNumParticles(), 0u);  // the accumulator stood at 0 and the rate is 0
}

}  // namespace
}  // namespace scenetest
