// The actors' share of a logic frame (16.7 ms at 60 frames a second): the name lookups that
// commands, the AI and scripts make many times a frame, and the frame update of six field
// players running, turning and charging (without a model or a collision map, so that the
// actors' own work is what is measured).

#include <benchmark/benchmark.h>

#include <vector>

#include "Common/OrvoCoreInit.h"
#include "Object/OrvoNode.h"
#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "match/MapLocation.h"
#include "support/BenchMain.h"

namespace {

// Times two parts of the actors' work: finding an action by name, and updating six players who now
// and then receive commands. Each benchmark builds its own CTeams, which installs a CBenchWorld as
// the actor world, creates the players under one root node and takes everything down again at the
// end. That world reports a live match in its playing phase, and its frame number moves only when
// SixPlayersFrame advances it.
void SetUp() {
    OrvoCore_Init();
}

const orvobench::ProcessSetUp kCore(&SetUp, &OrvoCore_Shutdown);

class CBenchWorld : public CActorWorld {
public:
    int32_t GetModeType() const override { return 1; }
    bool IsLive() const override { return true; }
    int32_t GetMatchPhase() const override { return ACTOR_PHASE_PLAYING; }
    const CPlayerMap& GetPlayers() const override { return m_Players; }
    int32_t GetFrameNumber() const override { return m_Frame; }
    CPlayerMap m_Players;
    int32_t m_Frame = 0;
};

struct CTeams {
    CTeams() {
        SetActorWorld(&m_World);
        m_pRoot = new OrvoNode(OrvoString("World"));
        for (int slot = 0; slot < 6; ++slot) {
            // Slots stand 3 apart in x, from -8 to 7, and even and odd slots face each other at z
            // -4 and 4: slot 3 starts at (1, 0, 4). Team follows the same parity.
            m_Starts[slot].m_Position = OrvoVec3(float(slot * 3 - 8), 0.0f, float(slot % 2 ? 4 : -4));
            CPlayerSetup setup;
            setup.m_pParent = m_pRoot;
            setup.m_Slot = slot;
            setup.m_Team = slot % 2;
            setup.m_pStartPoint = &m_Starts[slot];
            setup.m_Character.m_Attributes[2] = 60.0f;
            setup.m_Character.m_Attributes[6] = 1.0f;
            setup.m_Character.m_Attributes[10] = 3.0f;
            setup.m_strModel = "";
            m_World.m_Players[slot] = new CPlayer(setup);
        }
    }
    ~CTeams() {
        // Players are deleted while their parent node and the actor world still exist; the world
        // pointer is cleared last, before m_World itself goes.
        for (auto& entry : m_World.m_Players) delete entry.second;
        delete m_pRoot;
        SetActorWorld(nullptr);
    }
    CBenchWorld m_World;
    CMapLocation m_Starts[6];
    OrvoNode* m_pRoot = nullptr;
    CGameSettings m_Settings;
};

void FindAction(benchmark::State& state) {
    CTeams teams;
    CPlayer* player = teams.m_World.m_Players[0];
    const char* const names[] = {"Breathing", "GetBall", "Power", "GKIncitant"};
    size_t i = 0;
    // The mask cycles through the four names, so it must change if their number does; the result
    // is the mean over these lookups.
    for (auto _ : state) benchmark::DoNotOptimize(player->FindAction(names[i++ & 3]));
}
BENCHMARK(FindAction);

void SixPlayersFrame(benchmark::State& state) {
    CTeams teams;
    for (auto _ : state) {
        const int32_t frame = ++teams.m_World.m_Frame;
        for (auto& entry : teams.m_World.m_Players) {
            CPlayer* player = entry.second;
            // Each player gets a command every 30 frames, on a frame of its own: slot 2 on frames
            // 2, 32 and 62. No frame carries more than one.
            if (frame % 30 == entry.first) {
                CNetCommand command;
                // The target varies within x -15 to 14 and z -10 to 9; slot 2 on frame 32 gets (9,
                // 0, 8).
                const float point[3] = {float((frame * 7 + entry.first * 5) % 30 - 15), 0.0f,
                                        float((frame * 3 + entry.first) % 20 - 10)};
                // The second argument alternates per player: slot 2 sends 0 on frame 2 and 3 on
                // frame 32.
                command.Set(frame, frame % 60 < 30 ? 0 : 3, entry.first, point, 0);
                player->Inbox().AddControl(command);
            }
            player->Update(1.0f / 60.0f, false, true);
        }
    }
}
BENCHMARK(SixPlayersFrame);

}  // namespace
