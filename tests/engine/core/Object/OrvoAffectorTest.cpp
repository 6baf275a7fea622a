// Emitter and particle affectors: the factories' names, the rotator, the forces, the particle
// interpolator's channels, and the text parameters through which they are configured and
// copied.

#include <cmath>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoInterpolatorManager.h"
#include "engine/core/Object/ParticleFixture.h"

namespace scenetest {
namespace {

// Creates affectors by name on emitters below a shared holder node, sets them up mostly through
// pairs of parameter name and text value, and checks what they do to matrices, velocities and
// particle properties. The fixture supplies an emitter with one live particle, a helper that runs
// a force on a particle by hand and a tolerant vector comparison. The force tests call Update
// directly with a chosen time step, while the rotator and interpolator tests advance the scene
// with Step. Particles come from a Step, so GetParticle(0) has to follow one. Further tests copy
// parameters between affectors and hand curve bindings on through a text.
class Affectors : public ParticleFixture {
protected:
    // An emitter with one resting particle at the origin, emitted by the first frame.
    OrvoEmitter* WithParticle(float strength = 1.0f) {
        OrvoEmitter* e = AddEmitter(4);
        e->SetStrength(strength);
        // A life of 2 seconds outlasts the one-second step below, so the particle is still there
        // when a test asks for it.
        e->SetParticleLife(2.0f);
        e->SetParticleSizeStart(OrvoVec3(1, 1, 0));
        Step(1.0f);
        return e;
    }
    // Position and velocity are overwritten before the update, so nothing of an earlier push
    // remains and one particle can serve several measurements. With a dt of 1 and a particle at
    // rest, the velocity returned is the whole change the force makes in one second.
    static OrvoVec3 Push(OrvoParticleAffector* force, OrvoParticle* p, const OrvoVec3& at, const OrvoVec3& v,
                         float dt) {
        p->SetPosition(at);
        p->SetVelocity(v);
        force->Update(p, dt, 0.0f);
        return p->GetVelocity();
    }
    // The default tolerance suits results that went through a matrix; the table of forces passes a
    // coarser 1e-2.
    static bool Close(const OrvoVec3& a, const OrvoVec3& b, float e = 1e-4f) { return a.Compare(b, e); }
};

TEST_F(Affectors, TheFactoriesMakeTheirAffectorsByName) {
    std::vector<std::string> emitterNames, particleNames;
    // The names are compared as vectors, so their order counts too: each factory has to list its
    // entries sorted by name.
    for (const auto& p : OrvoEmitterAffectorFactory::GetSingleton().GetPipelines())
        emitterNames.push_back(p.first.c_str());
    for (const auto& p : OrvoParticleAffectorFactory::GetSingleton().GetPipelines())
        particleNames.push_back(p.first.c_str());
    EXPECT_EQ(emitterNames, (std::vector<std::string>{"interpolator", "rotator"}));
    EXPECT_EQ(particleNames, (std::vector<std::string>{"force_line", "force_plane", "force_point",
                                                       "force_space", "interpolator"}));
    OrvoEmitter* e = AddEmitter();
    for (const std::string& name : particleNames) {
        OrvoParticleAffector* affector = e->CreateParticleAffector(OrvoString(name.c_str()));
        ASSERT_NE(affector, nullptr) << name;
        // The object reports the same name it was requested by, and the factory recognises it as
        // one it made.
        EXPECT_EQ(std::string(affector->GetTypeName().c_str()), name);
        EXPECT_TRUE(OrvoParticleAffectorFactory::GetSingleton().IsCreated(affector));
    }
}

// The two emitters share offset and rotation and differ only in the world flag, so a difference
// between their matrices comes from the pivot. The direction of the turn is not assumed: it is
// read from the first emitter's matrix, and the second has to agree with it.
TEST_F(Affectors, TheRotatorTurnsTheEmitterAboutTheEmissionFrameOrInTheParentsAxes) {
    OrvoEmitter* own = AddEmitter();
    own->SetEmitterPosition(OrvoVec3(1, 0, 0));
    OrvoEmitterAffector* turning = own->CreateEmitterAffector(OrvoString("rotator"));
    // The text holds the axis as x, y, z and then the angle in degrees, which is the turn made in
    // one second. The two half-second steps below therefore add up to 90 degrees.
    ASSERT_TRUE(turning->SetParameter(OrvoString("rotation"), OrvoString("0 1 0 90")));
    const OrvoRotation& set = static_cast<OrvoEmitterRotateAffector*>(turning)->GetRotation();
    EXPECT_EQ(set.GetAxis(), OrvoVec3(0, 1, 0));
    EXPECT_EQ(set.GetAngle(), 90.0f);
    EXPECT_EQ(turning->GetParameter(OrvoString("world")), OrvoString("false"));

    OrvoEmitter* world = AddEmitter();
    world->SetEmitterPosition(OrvoVec3(1, 0, 0));
    OrvoEmitterAffector* swinging = world->CreateEmitterAffector(OrvoString("rotator"));
    swinging->SetParameter(OrvoString("rotation"), OrvoString("0 1 0 90"));
    swinging->SetParameter(OrvoString("world"), OrvoString("true"));
    Step(0.5f);  // a quarter turn per second
    Step(0.5f);

    // The emission origin stays where it is; a point one unit beyond it swings round it.
    const OrvoMat4A16& m = own->GetMatrix();
    EXPECT_TRUE(Close(m * OrvoVec3(1, 0, 0), OrvoVec3(1, 0, 0)));
    // The point lies one unit along z from the pivot (1, 0, 0). A quarter turn about y lays that
    // unit along x, so the point lands on (2, 0, 0) or (0, 0, 0), and sense becomes 1 or -1.
    const OrvoVec3 beyond = m * OrvoVec3(1, 0, 1);
    const float sense = beyond.x - 1.0f;  // the turn's sense about y
    EXPECT_NEAR(std::fabs(sense), 1.0f, 1e-4f);
    EXPECT_TRUE(Close(beyond, OrvoVec3(1 + sense, 0, 0)));
    // In the parent's axes the same turn is about the node's own origin.
    const OrvoMat4A16& w = world->GetMatrix();
    EXPECT_TRUE(Close(w * OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 0)));
    // With the pivot at the origin, the unit along z ends on (sense, 0, 0); the emitter's own
    // offset of 1 along x does not show in the result.
    EXPECT_TRUE(Close(w * OrvoVec3(0, 0, 1), OrvoVec3(sense, 0, 0)));

    // Copying the parameters keeps the flag.
    OrvoEmitterRotateAffector copy;
    // The copy was constructed directly and belongs to no emitter, which shows that copying needs
    // only the source's parameters.
    copy.CopyParameters(*swinging);
    EXPECT_TRUE(copy.IsWorld());
    EXPECT_EQ(copy.GetRotation().GetAngle(), 90.0f);
    // A parameter name the rotator does not know is answered with false.
    EXPECT_FALSE(copy.SetParameter(OrvoString("speed"), OrvoString("1")));
}

TEST_F(Affectors, TheEmitterInterpolatorOffersNoChannel) {
    OrvoEmitter* e = AddEmitter();
    auto* controller =
        dynamic_cast<OrvoEmitterInterpolator*>(e->CreateEmitterAffector(OrvoString("interpolator")));
    ASSERT_NE(controller, nullptr);
    // A refused channel gives a null result and leaves no entry behind, so the step below has
    // nothing to write and the rate stays at 3.
    EXPECT_EQ(controller->SetInterpolator("EmitterRate", "linear_1d"), nullptr);
    EXPECT_EQ(controller->GetInterpolatorEntryList().size(), 0u);
    e->SetEmitterRate(3.0f);
    Step(0.5f);
    EXPECT_EQ(e->GetEmitterRate(), 3.0f);
}

// One row is one force acting for one second on one particle: its place and velocity before the
// update, and the velocity it must have afterwards.
struct ForceCase {
    const char* type;
    const char* settings;  // name=value pairs
    OrvoVec3 at, velocity;
    // Multiplies the force: a strength of 9.8 with an emitter strength of 2 gives the 19.6 of the
    // second gravity row.
    float emitterStrength;
    OrvoVec3 expected;
};

TEST_F(Affectors, ForcesChangeTheVelocityOfParticles) {
    // Wind with inertia 1 replaces the velocity (0, 5, 0) by (3, 0, 0), and with inertia 0 leaves
    // it alone. The plane pushes away on either side, and a particle lying on it counts as being
    // on the side the direction points to. For the point force, (3, 0, 4) is 5 away, so the unit
    // vector (0.6, 0, 0.8) times -2 gives (-1.2, 0, -1.6). The line ignores the 7 along its own
    // direction and uses the same (3, 0, 4). A particle exactly on the point or line has no
    // direction to be pushed in and keeps its velocity.
    const ForceCase cases[] = {
        {"force_space", "type=gravity;direction=0 -1 0;strength=9.8", {0, 0, 0}, {0, 0, 0}, 1, {0, -9.8f, 0}},
        {"force_space",
         "type=gravity;direction=0 -1 0;strength=9.8",
         {0, 0, 0},
         {0, 0, 0},
         2,
         {0, -19.6f, 0}},
        {"force_space", "type=wind;direction=1 0 0;strength=3;inertia=1", {0, 0, 0}, {0, 5, 0}, 1, {3, 0, 0}},
        {"force_space", "type=wind;direction=1 0 0;strength=3;inertia=0", {0, 0, 0}, {0, 5, 0}, 1, {0, 5, 0}},
        {"force_plane", "direction=0 1 0;strength=2", {0, 1, 0}, {0, 0, 0}, 1, {0, 2, 0}},
        {"force_plane", "direction=0 1 0;strength=2", {0, -1, 0}, {0, 0, 0}, 1, {0, -2, 0}},
        {"force_plane", "direction=0 1 0;strength=2", {0, 0, 0}, {0, 0, 0}, 1, {0, 2, 0}},
        {"force_point", "position=0 0 0;strength=-2", {3, 0, 4}, {0, 0, 0}, 1, {-1.2f, 0, -1.6f}},
        {"force_point", "position=3 0 4;strength=2", {3, 0, 4}, {1, 1, 1}, 1, {1, 1, 1}},
        {"force_line", "position=0 0 0;direction=0 1 0;strength=2", {3, 7, 4}, {0, 0, 0}, 1, {1.2f, 0, 1.6f}},
        {"force_line", "position=0 0 0;direction=0 1 0;strength=2", {0, 5, 0}, {0, 0, 0}, 1, {0, 0, 0}},
    };
    for (const ForceCase& c : cases) {
        OrvoEmitter* e = WithParticle(c.emitterStrength);
        OrvoParticleAffector* force = e->CreateParticleAffector(OrvoString(c.type));
        for (const OrvoString& pair : OrvoStringUtil::Split(OrvoString(c.settings), OrvoString(";"), 0)) {
            const int equals = OrvoString::FindChar(pair.c_str(), '=', 0, -1);
            // For "strength=9.8" this passes "strength" and "9.8". The count given to Mid exceeds
            // what is left, so the value is everything after the sign, spaces included.
            ASSERT_TRUE(force->SetParameter(pair.Left(equals), pair.Mid(equals + 1, pair.Length())));
        }
        const OrvoVec3 v = Push(force, e->GetParticle(0), c.at, c.velocity, 1.0f);
        // The line and point forces use the fast inverse square root.
        EXPECT_TRUE(Close(v, c.expected, 1e-2f))
            << c.type << " " << c.settings << ": " << v.x << " " << v.y << " " << v.z;
        // Each row builds its own emitter, so the affector and strength of one row cannot act in
        // the next.
        holder->DeleteAllChildren();
    }
}

TEST_F(Affectors, WorldForcesAreCarriedIntoTheEmittersSpace) {
    holder->RotateZ(1.5707964f);  // the emitter's x axis points along the world's y axis
    OrvoEmitter* e = WithParticle();
    OrvoParticleForceAffector* world =
        static_cast<OrvoParticleForceAffector*>(e->CreateParticleAffector(OrvoString("force_space")));
    world->SetDirection(OrvoVec3(0, 1, 0));
    world->SetStrength(1.0f);
    world->World(true);
    const OrvoVec3 v = Push(world, e->GetParticle(0), OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 0), 1.0f);
    // Both signs are accepted, because the test is about the axis: a push along the world's y has
    // to arrive on the emitter's x.
    EXPECT_TRUE(Close(v, OrvoVec3(1, 0, 0)) || Close(v, OrvoVec3(-1, 0, 0)));
    // Without the flag the direction is used unchanged in the emitter's space, so the holder's
    // rotation no longer matters.
    world->World(false);
    EXPECT_TRUE(
        Close(Push(world, e->GetParticle(0), OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 0), 1.0f), OrvoVec3(0, 1, 0)));
}

TEST_F(Affectors, ForceParametersReadBackAsTextAndCopy) {
    OrvoEmitter* e = AddEmitter();
    OrvoParticleAffector* force = e->CreateParticleAffector(OrvoString("force_plane"));
    EXPECT_EQ(force->GetParameter(OrvoString("type")), OrvoString("gravity"));
    force->SetParameter(OrvoString("type"), OrvoString("wind"));
    EXPECT_EQ(force->GetParameter(OrvoString("type")), OrvoString("wind"));
    force->SetParameter(OrvoString("type"), OrvoString("Wind"));
    EXPECT_EQ(force->GetParameter(OrvoString("type")), OrvoString("wind"));
    // "yes" is understood as true but reads back as "true": the text returned is built from the
    // stored value and is not the text that was set.
    force->SetParameter(OrvoString("world"), OrvoString("yes"));
    EXPECT_EQ(force->GetParameter(OrvoString("world")), OrvoString("true"));
    force->SetParameter(OrvoString("strength"), OrvoString("2.5"));
    force->SetParameter(OrvoString("inertia"), OrvoString("0.25"));
    force->SetParameter(OrvoString("position"), OrvoString("1 2 3"));
    EXPECT_EQ(force->GetParameter(OrvoString("position")), OrvoString("1 2 3"));

    OrvoParticleAffector* copy = e->CreateParticleAffector(OrvoString("force_point"));
    // Source and target are different kinds of force, a plane and a point. The copy works because
    // the parameters belong to the force class both share.
    copy->CopyParameters(*force);
    const OrvoParticleForceAffector& c = *static_cast<OrvoParticleForceAffector*>(copy);
    EXPECT_TRUE(c.IsWorld());
    EXPECT_EQ(c.GetType(), OrvoParticleForceAffector::FORCETYPE_WIND);
    EXPECT_EQ(c.GetStrength(), 2.5f);
    EXPECT_EQ(c.GetInertiaFactor(), 0.25f);
    EXPECT_EQ(c.GetPosition(), OrvoVec3(1, 2, 3));
    EXPECT_EQ(c.GetDirection(), OrvoVec3(0, 0, 1));  // the source's own default
    // The words for true are matched with their case, so "True" counts as false and even clears a
    // flag that was set.
    force->SetParameter(OrvoString("world"), OrvoString("True"));
    EXPECT_EQ(force->GetParameter(OrvoString("world")), OrvoString("false"));
}

// Builds a curve with keys at 0 and 1, the range onto which a particle's whole life is mapped.
// Both arrays must hold as many floats as the type has dimensions, four for "linear_4d".
OrvoSharedPtr<OrvoInterpolator> Keys(const char* type, const float* from, const float* to) {
    OrvoSharedPtr<OrvoInterpolator> curve =
        OrvoInterpolatorManager::GetSingleton().CreateInterpolator(OrvoString(type));
    curve->AddKeyFrame(0.0f, from);
    curve->AddKeyFrame(1.0f, to);
    return curve;
}

// Both emitters bind a colour curve but only one binds a size curve. The other shows that a
// channel without a curve leaves the particle's start values untouched.
TEST_F(Affectors, TheParticleInterpolatorWritesItsBoundChannelsOverTheLife) {
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    const float small[2] = {2, 2}, large[2] = {4, 6};
    OrvoEmitter* both = AddEmitter();
    both->SetStrength(2.0f);
    OrvoEmitter* colorOnly = AddEmitter();
    for (OrvoEmitter* e : {both, colorOnly}) {
        e->SetParticleLife(2.0f);
        e->SetParticleSizeStart(OrvoVec3(1, 1, 0));
        e->SetParticleSpinStart(30.0f);
        auto* curves =
            static_cast<OrvoParticleInterpolator*>(e->CreateParticleAffector(OrvoString("interpolator")));
        ASSERT_NE(curves->SetInterpolator("color", Keys("linear_4d", red, blue)), nullptr);
        if (e == both) {
            // The channel is named in capitals here and still found, so channel names ignore case.
            ASSERT_NE(curves->SetInterpolator("SIZE", Keys("linear_2d", small, large)), nullptr);
        }
        EXPECT_EQ(curves->SetInterpolator("alpha", "linear_1d"), nullptr);  // no such channel
    }
    Step(1.0f);
    Step(1.0f);  // half of the particles' life
    const OrvoParticle& b = *both->GetParticle(0);
    // Halfway between (2, 2) and (4, 6) lies (3, 4), and the strength of 2 doubles it to (6, 8).
    EXPECT_TRUE(Close(b.GetSize(), OrvoVec3(6, 8, 0)));  // the value times the particle's strength
    EXPECT_TRUE(b.GetColor() == OrvoColor(0.5f, 0, 0.5f, 1));
    const OrvoParticle& c = *colorOnly->GetParticle(0);
    EXPECT_TRUE(c.GetColor() == OrvoColor(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(c.GetSize(), OrvoVec3(1, 1, 0));
    EXPECT_EQ(c.GetSpin(), 30.0f);
    EXPECT_EQ(c.GetTexCoord(), OrvoVec4(0, 0, 1, 1));
}

TEST_F(Affectors, OnlyARegisteredControllerTextHandsItsBindingsOn) {
    const float a[1] = {0}, b[1] = {360};
    OrvoEmitter* e = AddEmitter();
    auto* source =
        static_cast<OrvoParticleInterpolator*>(e->CreateParticleAffector(OrvoString("interpolator")));
    source->SetInterpolator("spin", Keys("linear_1d", a, b));
    auto* target =
        static_cast<OrvoParticleInterpolator*>(e->CreateParticleAffector(OrvoString("interpolator")));

    // The text stands for the living source object, and FindController turns it back into that
    // object.
    const OrvoString text = source->GetParameter(OrvoString("controller"));
    EXPECT_EQ(OrvoParticleInterpolator::FindController(text), source);
    ASSERT_TRUE(target->SetParameter(OrvoString("controller"), text));
    // Both interpolators now hold the same curve object, not two equal ones, so a change to its
    // keys would show in both.
    EXPECT_EQ(target->GetInterpolator("spin").Get(), source->GetInterpolator("spin").Get());
    EXPECT_EQ(target->GetEmitter(), e);

    // Texts that name no living particle interpolator are refused, addresses included.
    OrvoParticleAffector* other = e->CreateParticleAffector(OrvoString("force_point"));
    auto* fresh =
        static_cast<OrvoParticleInterpolator*>(e->CreateParticleAffector(OrvoString("interpolator")));
    // The first text names an affector that is alive but is no interpolator, so being a living
    // object is not enough.
    for (const OrvoString& bad : {OrvoStringConverter::ToString(static_cast<void*>(other)), OrvoString("0"),
                                  OrvoString("0x10"), OrvoString("")}) {
        // Cleared for every text, so that each one has to produce its own report.
        m_reports.Clear();
        fresh->SetParameter(OrvoString("controller"), bad);
        EXPECT_TRUE(m_reports.Contains("No particle interpolator is registered")) << bad.c_str();
        EXPECT_TRUE(fresh->GetInterpolatorEntryList().empty());
    }
    // Destroying the source also ends its registration. The text kept from before then resolves to
    // nothing instead of to a deleted object.
    e->DestroyParticleAffector(source);
    m_reports.Clear();
    fresh->SetParameter(OrvoString("controller"), text);
    EXPECT_TRUE(m_reports.Contains("No particle interpolator is registered"));
    EXPECT_EQ(OrvoParticleInterpolator::FindController(text), nullptr);
}

}  // namespace
}  // namespace scenetest
