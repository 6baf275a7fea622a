// Milliseconds per world step (the Time column: one iteration is one step) for the same pile of 200 unit
// boxes (a 5 x 5 footprint, eight layers resting on each other on a ground plane, gravity 9.8, steps of 1/60
// s) in the second physics engine, in the first one (which pairs shapes but makes no contact joints: its step
// is the pair tests and the integration), and in Bullet, the baseline (Debian's libbullet-dev, found by
// pkg-config and linked here only), whose solver runs the second engine's 20 iterations. Every 60 steps the
// pile is rebuilt, outside the timing, so each engine always steps the same pile.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Physics/OrvoPhyBody.h"
#include "Physics/OrvoPhyMass.h"
#include "Physics/OrvoPhySpace.h"
#include "Physics/OrvoPhyWorld.h"
#include "PhysicsEx/OrvoPhyObjectManager.h"
#include "PhysicsEx/OrvoPhyWorld.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"

namespace {

const int kSide = 5, kLayers = 8;  // 200 boxes
const int kStepsPerPile = 60;
const float kStep = 1.0f / 60.0f;

OrvoVec3 PilePosition(int i) {
    const int layer = i / (kSide * kSide), cell = i % (kSide * kSide);
    return OrvoVec3(1.05f * float(cell % kSide), 0.5f + float(layer), 1.05f * float(cell / kSide));
}

struct SecondEnginePile {
    PhysicsEx::OrvoPhyStdCDProc collider;
    std::unique_ptr<PhysicsEx::OrvoPhyWorld> world;
    SecondEnginePile() {
        for (uint32_t a = 1; a <= 9; ++a)
            for (uint32_t b = a; b <= 9; ++b) {
                OrvoSharedPtr<PhysicsEx::OrvoPhyBaseColFunc> f =
                    PhysicsEx::OrvoPhyStdCDContainer::GetColFuncPtr(a, b);
                if (!f.IsNull()) collider.RegisterColFunc(f);
            }
        Build();
    }
    void Build() {
        world.reset(new PhysicsEx::OrvoPhyWorld());
        world->SetColliderPtr(&collider);
        world->SetGravity(9.8f);
        world->SetStepSize(kStep);
        OrvoMat4 id;
        id.Identity();
        OrvoSharedPtr<PhysicsEx::OrvoPhyObject> ground(new PhysicsEx::OrvoPhyFixityObj("ground"));
        ground->AddBody(PhysicsEx::OrvoPhyPlaneSetting::CreateBody(OrvoVec3(0, 1, 0)), id);
        ground->UpdateMatrix(id);
        world->AddObject(ground, false);
        for (int i = 0; i < kSide * kSide * kLayers; ++i) {
            OrvoSharedPtr<PhysicsEx::OrvoPhyObject> box(new PhysicsEx::OrvoPhyMobileObj("box"));
            box->BeginAddBody(true);
            box->AddBody(PhysicsEx::OrvoPhyBoxSetting::CreateBody(1, 1, 1, 1), id);
            box->SetPosition(PilePosition(i));
            box->EndAddBody();
            world->AddObject(box, false);
        }
    }
    void Step() { world->StepRun(kStep); }
    int Contacts() const { return world->GetStepContactNum(); }
};

struct FirstEnginePile {
    std::unique_ptr<OrvoPhyWorld> world;
    std::unique_ptr<OrvoPhySimpleSpace> space;
    std::unique_ptr<OrvoPhyFixityBody> ground;
    std::vector<std::unique_ptr<OrvoPhyMobileBody>> boxes;
    FirstEnginePile() { Build(); }
    ~FirstEnginePile() { Clear(); }
    void Clear() {
        if (space) space->clean();
        boxes.clear();
        ground.reset();
        space.reset();
        world.reset();
    }
    void Build() {
        Clear();
        world.reset(new OrvoPhyWorld());
        world->SetGravity(9.8f);
        space.reset(new OrvoPhySimpleSpace(world.get()));
        ground.reset(new OrvoPhyFixityBody());
        OrvoSharedPtr<OrvoPhyBaseGeom> plane =
            OrvoPhyGeomCreator::CreatePlane(OrvoVec3(0, 1, 0), OrvoVec3(0, 0, 0));
        ground->AddGeomObj(plane);
        ground->UpdatePos();
        space->add(ground.get());
        for (int i = 0; i < kSide * kSide * kLayers; ++i) {
            boxes.emplace_back(new OrvoPhyMobileBody());
            OrvoPhyMobileBody* b = boxes.back().get();
            b->SetMass(OrvoPhyMassBox(1.0f, 1.0f, 1.0f, 1.0f));
            b->SetPosition(PilePosition(i));
            OrvoSharedPtr<OrvoPhyBaseGeom> shape = OrvoPhyGeomCreator::CreateBox(1, 1, 1, 0);
            b->OrvoPhyBaseBody::AddGeomObj(shape);
            b->UpdatePos();
            space->add(b);
        }
    }
    void Step() {
        world->CollideProc();
        world->StepRun(kStep);
    }
    int Contacts() const { return 0; }  // the first engine makes no contact joints
};

// The second engine's solver sweeps its rows 20 times a step; Bullet's is set to the same.
const int kSolverIterations = 20;

struct BulletPile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btStaticPlaneShape planeShape{btVector3(0, 1, 0), 0};
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    BulletPile() { Build(); }
    ~BulletPile() { Clear(); }
    void Clear() {
        if (world)
            for (auto& b : bodies) world->removeRigidBody(b.get());
        bodies.clear();
        states.clear();
        world.reset();
    }
    void Add(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        states.emplace_back(new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), at)));
        bodies.emplace_back(new btRigidBody(
            btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape, inertia)));
        world->addRigidBody(bodies.back().get());
    }
    void Build() {
        Clear();
        world.reset(new btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &config));
        world->setGravity(btVector3(0, -9.8f, 0));
        world->getSolverInfo().m_numIterations = kSolverIterations;
        Add(&planeShape, 0.0f, btVector3(0, 0, 0));
        for (int i = 0; i < kSide * kSide * kLayers; ++i) {
            const OrvoVec3 p = PilePosition(i);
            Add(&boxShape, 1.0f, btVector3(p.x, p.y, p.z));
        }
    }
    void Step() { world->stepSimulation(kStep, 0); }
    int Contacts() const {
        int n = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        return n;
    }
};

template <class Pile>
void RunPile(benchmark::State& state) {
    OrvoMath::Init();
    Pile pile;
    int steps = 0;
    int64_t contacts = 0;
    for (auto _ : state) {
        if (steps == kStepsPerPile) {
            state.PauseTiming();
            pile.Build();
            steps = 0;
            state.ResumeTiming();
        }
        pile.Step();
        ++steps;
        contacts += pile.Contacts();
    }
    // Contact points per step, to see that the engines solve piles of the same size.
    state.counters["contacts"] = benchmark::Counter(double(contacts), benchmark::Counter::kAvgIterations);
}

void BM_PileSecondEngine(benchmark::State& state) {
    RunPile<SecondEnginePile>(state);
}
void BM_PileFirstEngine(benchmark::State& state) {
    RunPile<FirstEnginePile>(state);
}
BENCHMARK(BM_PileSecondEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PileFirstEngine)->Unit(benchmark::kMillisecond);
void BM_PileBullet(benchmark::State& state) {
    RunPile<BulletPile>(state);
}
BENCHMARK(BM_PileBullet)->Unit(benchmark::kMillisecond);

}  // namespace
