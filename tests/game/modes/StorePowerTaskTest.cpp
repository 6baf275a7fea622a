// A script's powered pass in a headless practice on the demo data: the trainee, given the ball
// by its script ("HOLDBALL"), charges its kick as a held pass key would ("POWERPASS x y z
// power") and lets the ball go toward the point once the charge holds the power: a power
// within the trainee's pass power passes, a stronger one kicks, one beyond the trainee's kick
// power is let go at that. Without the powered pass the trainee keeps the ball. Two runs of
// each agree frame by frame.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchMode.h"
#include "modes/GameMode.h"
#include "modes/StageActors.h"
#include "modes/StorePowerTask.h"
#include "system/GameClient.h"
#include "xdbwriter/XdbWriter.h"

namespace {

using modestest::ModesEngineTest;

// The scripts the trainee is given, in the data pack beside the demo's documents: the ball,
// then the powered pass toward a point of the pitch with a power of each band (within the pass
// power, within the kick power, beyond it); or the ball alone.
enum EPower { WITHIN_PASS, WITHIN_KICK, BEYOND_KICK, NO_POWER_PASS };
constexpr float kPowers[] = {18.0f, 40.0f, 120.0f};
const OrvoVec3 kPoint(6.0f, 0.0f, 9.0f);

std::string ScriptPath(EPower power) {
    return "Resource/xml/Test/powerpass" + std::to_string(int(power)) + ".xml";
}

class PowerPass : public ModesEngineTest {
protected:
    void AlterFiles(demo::FileSet& files) override {
        xdbwriter::XdbWriter pack;
        for (const auto& [path, xml] : demo::PackDocuments())
            ASSERT_TRUE(pack.AddDocument(path, xml)) << path;
        for (EPower power : {WITHIN_PASS, WITHIN_KICK, BEYOND_KICK, NO_POWER_PASS}) {
            char pass[160] = "";
            if (power != NO_POWER_PASS)
                std::snprintf(pass, sizeof pass, "<script command=\"POWERPASS\" parameter=\"%g %g %g %g\"/>",
                              double(kPoint.x), double(kPoint.y), double(kPoint.z), double(kPowers[power]));
            ASSERT_TRUE(pack.AddDocument(
                ScriptPath(power),
                std::string("<scripts><script command=\"HOLDBALL\"/>") + pass + "</scripts>\n"));
        }
        files[demo::kDataPack] = pack.Build(xdbwriter::Payload::Deflated);
    }
};

struct CRun {
    bool scripted = false;
    // The trainee's kick attributes and the least kick power of the settings.
    float passPower = 0.0f, kickPower = 0.0f, leastPower = 0.0f;
    // The frames the task charged and the charge it let go at; the frame it went.
    int32_t chargedFrames = 0;
    float charge = 0.0f;
    int32_t released = -1;
    // The main actions seen in the release's first half second.
    std::string actions;
    // Where the trainee stood, and the ball a second after the release.
    OrvoVec3 from, ball;
    bool stillHeld = false;
    float farthest = 0.0f;  // the farthest the ball went in three seconds
    std::vector<uint64_t> hashes;
};

float Across(const OrvoVec3& a, const OrvoVec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

CRun Play(EPower power) {
    CRun run;
    int32_t scriptedAt = -1;
    CHeadlessOptions options;
    options.m_ModeType = MODE_PRACTICE;
    options.m_bLocalInput = true;
    options.m_FrameLimit = 8 * 60;
    options.m_OnFrame = [&run](int32_t, uint64_t hash) { run.hashes.push_back(hash); };
    options.m_BeforeFrame = [&](int32_t frame, GameMode& mode) {
        CStageActors* actors = static_cast<CStageActors*>(mode.m_pStageActors);
        CPlayer* self = actors != nullptr ? actors->m_World.GetLocalPlayer() : nullptr;
        if (self == nullptr || actors->m_pBall == nullptr) return;
        if (!run.scripted && mode.m_bLive && mode.Commands().m_bReceiving && frame >= 30) {
            run.scripted = true;
            scriptedAt = frame;
            run.passPower = self->GetAttribute(0);
            run.kickPower = self->GetAttribute(2);
            run.leastPower = SETTINGS->GetKickPowerMin();
            run.from = self->m_Position;
            self->RunScript(ScriptPath(power).c_str());
            return;
        }
        if (!run.scripted) return;
        if (const CStorePowerTask* task = actors->PowerPassOf(self)) {
            // The task the script made, stepped by the game client among the match's tasks.
            EXPECT_EQ(GAMECLIENT->FindMatchTask("StorePowerTask"), task);
            run.chargedFrames = task->m_Count;
            run.charge = self->m_fCharge;
        } else if (run.released < 0 && run.chargedFrames > 0) {
            run.released = frame;
        }
        if (run.released >= 0 && frame < run.released + 30) {
            const CAction* main = self->GetAction(0);
            const std::string name = main != nullptr ? main->GetName() : "";
            if (run.actions.find(name) == std::string::npos) run.actions += name + " ";
        }
        if (run.released >= 0 && frame == run.released + 60) run.ball = actors->m_pBall->m_Position;
        if (run.released >= 0 && frame < run.released + 180)
            run.farthest = std::max(run.farthest, Across(actors->m_pBall->m_Position, run.from));
        if (frame == scriptedAt + 6 * 60) run.stillHeld = actors->m_pBall->m_pHolder == self;
    };
    const CHeadlessResult result = HeadlessMatch_Play(options);
    EXPECT_TRUE(result.m_bBuilt) << result.m_strBuildFailure;
    return run;
}

TEST_F(PowerPass, TheTraineeStoresThePowerAndPassesTowardThePointAsTheKeysReleaseWould) {
    const struct Case {
        const char* name;
        EPower power;
        const char* family;  // the release's action: a pass ("...Pass") or the kick's run-up
    } cases[] = {
        {"within the pass power: a pass", WITHIN_PASS, "Pass"},
        {"beyond the pass power: a kick", WITHIN_KICK, "KickPrepare"},
        {"beyond the kick power: a kick at the kick power", BEYOND_KICK, "KickPrepare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRun run = Play(c.power);
        ASSERT_TRUE(run.scripted) << "play never began";
        // The powers of the bands, by the trainee's attributes.
        ASSERT_LT(run.leastPower, kPowers[WITHIN_PASS]);
        ASSERT_LT(kPowers[WITHIN_PASS], run.passPower);
        ASSERT_LT(run.passPower, kPowers[WITHIN_KICK]);
        ASSERT_LT(kPowers[WITHIN_KICK], run.kickPower);
        ASSERT_LT(run.kickPower, kPowers[BEYOND_KICK]);
        ASSERT_GE(run.released, 0) << "the pass never went";
        // The charge grew frame by frame from the least kick power and was let go at the power,
        // or at the kick power for one beyond it.
        EXPECT_GT(run.chargedFrames, 1);
        const float stored = std::min(kPowers[c.power], run.kickPower);
        EXPECT_GE(run.charge, stored - 2.0f) << "let go before the power was stored";
        EXPECT_LE(run.charge, stored + 1e-3f);
        EXPECT_NE(run.actions.find(c.family), std::string::npos) << run.actions;
        // The ball left the trainee toward the point and travelled.
        const float gone = Across(run.ball, run.from);
        EXPECT_GT(gone, 1.0f);
        const float dx = run.ball.x - run.from.x, dz = run.ball.z - run.from.z;
        const float ux = kPoint.x - run.from.x, uz = kPoint.z - run.from.z;
        const float cosine = (dx * ux + dz * uz) / (std::hypot(dx, dz) * std::hypot(ux, uz));
        EXPECT_GT(cosine, std::cos(30.0f * 3.14159265f / 180.0f)) << "the ball went off its way";
        EXPECT_GT(run.farthest, 10.0f) << "the ball did not travel";
        // Lockstep: a second run computes the same match.
        const CRun again = Play(c.power);
        ASSERT_EQ(again.hashes.size(), run.hashes.size());
        for (size_t i = 0; i < run.hashes.size(); ++i)
            ASSERT_EQ(again.hashes[i], run.hashes[i]) << "frame " << i + 1;
    }
    // Without it the trainee keeps the ball the script gave it.
    const CRun held = Play(NO_POWER_PASS);
    ASSERT_TRUE(held.scripted);
    EXPECT_TRUE(held.stillHeld);
    EXPECT_LT(held.released, 0);
}

}  // namespace
