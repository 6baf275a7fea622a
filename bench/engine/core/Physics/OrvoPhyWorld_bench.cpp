// World step time for a hanging chain of N bodies joined by ball joints (one island whose
// system matrix grows with 3N rows), and for the same chain joined by hinges with a stop on
// every link (bounded rows through the pivoting path of the solver).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyBody.h"
#include "Physics/OrvoPhyJoint.h"
#include "Physics/OrvoPhyMass.h"
#include "Physics/OrvoPhyWorld.h"

namespace {

struct Chain {
    std::unique_ptr<OrvoPhyWorld> world;
    std::vector<std::unique_ptr<OrvoPhyMobileBody>> bodies;
    std::vector<std::unique_ptr<OrvoPhyJoint>> joints;

    Chain(int n, bool hinges) : world(new OrvoPhyWorld()) {
        OrvoPhyMobileBody* prev = nullptr;
        for (int i = 0; i < n; ++i) {
            bodies.emplace_back(new OrvoPhyMobileBody());
            OrvoPhyMobileBody* b = bodies.back().get();
            b->SetMass(OrvoPhyMassBox(1.0f, 1.0f, 0.2f, 0.2f));
            b->SetPosition(OrvoVec3(float(i) + 0.5f, 0, 0));
            const OrvoVec3 anchor(float(i), 0, 0);
            if (hinges) {
                OrvoPhyJointHinge* h =
                    OrvoPhyJointCreator::CreateHinge(0, prev, b, anchor, OrvoVec3(0, 0, 1));
                h->SetParam(2, 0.2f);
                h->SetParam(3, -0.2f);
                joints.emplace_back(h);
            } else {
                joints.emplace_back(OrvoPhyJointCreator::CreateSphere(0, prev, b, anchor));
            }
            prev = b;
        }
    }
    ~Chain() {
        joints.clear();
        bodies.clear();
    }
};

void runChain(benchmark::State& state, bool hinges) {
    OrvoMath::Init();
    Chain chain(int(state.range(0)), hinges);
    for (auto _ : state) {
        chain.world->StepRun(1.0f / 60.0f);
        benchmark::DoNotOptimize(chain.bodies.back()->GetPosition());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WorldStepBallChain(benchmark::State& state) {
    runChain(state, false);
}
void BM_WorldStepHingeChainWithStops(benchmark::State& state) {
    runChain(state, true);
}

BENCHMARK(BM_WorldStepBallChain)->RangeMultiplier(2)->Range(4, 64);
BENCHMARK(BM_WorldStepHingeChainWithStops)->RangeMultiplier(2)->Range(4, 64);

}  // namespace
