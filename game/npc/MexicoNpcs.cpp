/*
 * Gives the Mexico characters their own state and drives them through a table of small named
 * actions. Each action has an entry function that starts a clip and sets its timer or counter, and
 * a step function that watches the ball, the players or the clip and names the action to go to
 * next. The constructors place a character and hang its extra nodes before calling Start(). The
 * actions reach back into the characters for the sand pile, the board state and the ball they
 * hold. The goal picture sits on a shared shader stage rather than on the chief, so it has to be
 * set afresh for each match.
 */
#include "npc/MexicoNpcs.h"

#include <cmath>
#include <cstring>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "match/MatchRandom.h"
#include "npc/NpcFactories.h"
#include "npc/Spectators.h"

namespace {

// The goal board's picture lives in the goal shader, which every goal object shares and which
// outlives a match: "goal1.jpg" shows a goal, "goal0.jpg" none. A stage without the shader shows
// nothing new.
constexpr char kGoalPicture[] = "goal1.jpg", kNoGoalPicture[] = "goal0.jpg";
void ShowGoalBoard(const char* texture) {
    if (OrvoTextureStage* stage = MexicoChief_BoardStage())
        stage->SetTexture(OrvoString(texture), OrvoTexture::TYPE_2D, -1);
}

// A character that belongs to no world counts as not in play.
bool InPlay(const CActor& npc) {
    const CActorWorld* world = npc.World();
    return world != nullptr && world->IsInPlay();
}

}  // namespace

// The distance is flat, so the ball's height plays no part: with a hit radius of 0.5 a ball closer
// than 0.7 over the ground counts, however high it flies.
void Npc_BallContactTest(CMapNpc& npc) {
    CBall* ball = Npc_Ball();
    if (ball != nullptr && InPlay(npc) && npc.FlatDistance(ball->m_Position) < npc.m_fHitRadius + 0.2f)
        ball->AddCollider(&npc);
}

// ---- The chief ----

CMexicoChief::CMexicoChief(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    // The board hangs on the model's "biaopai" node and so moves with it; a model without that
    // node carries the board on the character itself.
    m_pBoard = new OrvoModelNode(OrvoString("Nme_goal"));
    OrvoHierarchy* holder = GetSubHierarchy(OrvoString("biaopai"));
    (holder != nullptr ? holder : static_cast<OrvoHierarchy*>(this))->AddChild(m_pBoard);
    Start();
    // A new match starts with no goal on the board, whatever the last one left on the shader.
    ShowGoalBoard(kNoGoalPicture);
}

// ---- The sand man ----

CSandMan::CSandMan(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    // The configured position also becomes m_Spot, the place PickTarget() measures its first draw
    // against. The configured rotation is in degrees, so 90 becomes about 1.571 radians.
    const CNpcConfig config = HanRiver_ReadConfig(*this, desc, "SANDMAN");
    m_Spot = config.m_Position;
    Translate(m_Spot);
    RotateXYZ(config.m_Rotate * (OrvoMath::PI / 180.0f));
    m_RangeMin = config.m_RangeMin;
    m_RangeMax = config.m_RangeMax;
    m_pSandPile = new OrvoModelNode(OrvoString("bg02_moxige_shadui"));
    // Beside the sand man under his list; one without a list keeps it himself.
    OrvoHierarchy* parent = GetParent();
    (parent != nullptr ? parent : static_cast<OrvoHierarchy*>(this))->AddChild(m_pSandPile);
    // Start() may still move him onto the ground after this copy; Update() copies the matrix
    // again, so the pile follows.
    m_pSandPile->SetMatrix(GetMatrix());
    Start();
}

int CSandMan::Update(float time, bool originOnly, bool descend) {
    // The base update goes first so that the pile gets the matrix he has after this frame's move,
    // not the one before it.
    const int result = CMapCharacter::Update(time, originOnly, descend);
    if (m_pSandPile != nullptr) m_pSandPile->SetMatrix(GetMatrix());
    return result;
}

// The spot has to be saved along with the actor, because PickTarget() accepts or refuses a draw by
// its distance from the spot. With a different spot the same random numbers could lead him
// elsewhere after a restore.
void CSandMan::SaveState() {
    CMapNpc::SaveState();
    m_SavedSpot = m_Spot;
}

void CSandMan::RestoreState() {
    CMapNpc::RestoreState();
    m_Spot = m_SavedSpot;
}

// Draws whole-numbered coordinates from the range. With limits 3 and 8, a random number of 12
// gives 3 + 12 % 5 = 5, and the upper limit itself is never drawn. Limits with a fraction are cut
// toward zero first, so -2.5 counts as -2. Every refused attempt still uses up random numbers,
// which matters to whatever draws after it.
OrvoVec3 CSandMan::PickTarget() {
    for (int32_t attempt = 0; attempt < kNpcDrawLimit; ++attempt) {
        float c[3];
        for (int k = 0; k < 3; ++k) {
            const int32_t lo = int32_t(m_RangeMin[k]), hi = int32_t(m_RangeMax[k]);
            c[k] = float(lo);
            // An empty or reversed range is no range to draw from.
            if (hi > lo) c[k] = float(lo + Match_Random() % (hi - lo));
        }
        // The new spot must lie at least 2 away along x or along z. From (0, 0) a draw of (1, 1)
        // is refused and (1, 2) is taken; height is not compared.
        if (std::fabs(m_Spot.x - c[0]) >= 2.0f || std::fabs(m_Spot.z - c[2]) >= 2.0f) {
            m_Spot = OrvoVec3(c[0], c[1], c[2]);
            break;
        }
    }
    return m_Spot;
}

// A hidden pile is neither updated nor drawn, but it stays in the tree and CSandMan::Update()
// keeps moving it, so it is in the right place when shown again.
void CSandMan::ShowSandPile(bool on) {
    if (m_pSandPile == nullptr) return;
    m_pSandPile->EnableUpdate(on);
    m_pSandPile->EnableRender(on);
}

// ---- The dancer ----

CDanceGuy::CDanceGuy(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    // His goal is the spot he is put on, so HasReachedTarget() holds from the start. The index is
    // -1 because this spot comes from his configuration and not from the spectators' places.
    m_Goal = ConfiguredSpot(HanRiver_ReadConfig(*this, desc, "DanceGuy"));
    m_LocationIndex = -1;
    PlaceAt(m_Goal, true);
    Start();
}

// Gives back the spectator place he may have taken. The spectator manager can already be gone at
// this point, hence the check.
CDanceGuy::~CDanceGuy() {
    if (CSpectatorManager* spectators = CSpectatorManager::Current()) spectators->Release(m_LocationIndex);
}

// Each link from the shader to its first stage may be absent, so each is tested before the next is
// used. The result is a plain pointer that does not keep the shader alive; fetch it anew rather
// than store it.
OrvoTextureStage* MexicoChief_BoardStage() {
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    if (shaders == nullptr) return nullptr;
    const OrvoShaderPtr shader(shaders->Get(OrvoString("goal/goal"), OrvoString()));
    if (shader.IsNull()) return nullptr;
    OrvoTechnique* technique = shader->GetBestTechnique();
    OrvoPass* pass = technique != nullptr && technique->GetNumPasses() > 0 ? technique->GetPass(0) : nullptr;
    return pass != nullptr && pass->GetNumTextureStages() > 0 ? pass->GetTextureStage(0) : nullptr;
}

std::string MexicoChief_BoardPicture() {
    const OrvoTextureStage* stage = MexicoChief_BoardStage();
    return stage != nullptr ? stage->GetTextureName().c_str() : "";
}

// ---- The actions ----

namespace {

CBall* Ball() {
    return Npc_Ball();
}

// Plays the clip and goes to the next action once it has stopped.
#define ONCE_ROW(name, clip, next)                        \
    {                                                     \
        name, [](CNpcAction& a) { a.Play(clip, false); }, \
            [](CNpcAction& a, float) {                    \
                if (a.ClipStopped()) a.Next(next);        \
            },                                            \
            nullptr, nullptr, nullptr                     \
    }

void ChiefStayEntry(CNpcAction& a) {
    // A random number ending in 42 gives 342 steps of waiting. The counter goes down by one per
    // step, so the wait is measured in updates, not seconds.
    a.m_Counter = Match_Random() % 100 + 300;
    a.Play("s_02_chief_standard", true);
}
// The order sets the priority: a ball within 1 beats the board, and the board beats the idle
// gesture. The counter goes down only in steps where neither of the others applies. A chief
// without a manager reads the board as -1 and just waits.
void ChiefStayStep(CNpcAction& a, float) {
    CMexicoChief* chief = a.Npc<CMexicoChief>();
    CBall* ball = Ball();
    if (chief == nullptr) return;
    if (ball != nullptr && (ball->m_Position - chief->m_Position).Length() <= 1.0f) {
        a.Next("MexicoChiefAngry");
        ball->AddCollider(chief);
        return;
    }
    const int32_t board = chief->m_pManager != nullptr ? chief->m_pManager->m_BoardState : -1;
    if (board == 1) {
        a.Next("MexicoChiefGoal");
    } else if (board == 0) {
        a.Next("MexicoChiefNoGoal");
    } else if (--a.m_Counter == 0) {
        a.Next("MexicoChiefEyeCatch");
    }
}
// The goal and no-goal actions share this entry and tell themselves apart by name, so the text
// compared here must match the action table exactly.
void BoardEntry(CNpcAction& a) {
    a.m_fValue = 0.0f;
    // Shown once: back in the stay the chief waits for the next goal check.
    if (CMexicoChief* chief = a.Npc<CMexicoChief>())
        if (chief->m_pManager != nullptr) chief->m_pManager->m_BoardState = -1;
    // The picture changes as the chief starts showing the board.
    ShowGoalBoard(std::strcmp(a.GetName(), "MexicoChiefGoal") == 0 ? kGoalPicture : kNoGoalPicture);
    a.Play(std::strcmp(a.GetName(), "MexicoChiefGoal") == 0 ? "s_02_chief_goal" : "s_02_chief_nogoal", true);
}
// The time must pass 3 seconds, not just reach them: with steps of 0.5 the sum is 3.0 after six
// steps and he goes back after the seventh.
void BoardStep(CNpcAction& a, float dt) {
    a.m_fValue += dt;
    if (a.m_fValue > 3.0f) a.Next("MexicoChiefStay");
}

void SandLayStep(CNpcAction& a, float) {
    CSandMan* sand = a.Npc<CSandMan>();
    const CActorWorld* world = sand != nullptr ? sand->World() : nullptr;
    if (world == nullptr) return;
    for (const auto& entry : world->GetPlayers()) {
        CPlayer* player = entry.second;
        // Players with bit 0x80 set in their command mask cannot set him off.
        if (player == nullptr || (player->m_nCommandMask & 0x80u) != 0) continue;
        // Written as a negated "less than" so that a distance that is not a number also counts as
        // not near.
        if (!((player->m_Position - sand->m_Position).Length() < 1.0f)) continue;
        if (CAction* main = player->GetAction(0)) main->ActionQuitNext("FallOver");
        // The pile goes as he is trampled and comes back in SandLayDownStep(). In between he runs
        // through trample, jump up, angry, move and lay down. Returning here means one player at
        // most is felled per trample.
        sand->ShowSandPile(false);
        a.Next("SandManTrample");
        return;
    }
}
void SandMoveEntry(CNpcAction& a) {
    CSandMan* sand = a.Npc<CSandMan>();
    if (sand == nullptr) return;
    a.Play("s_02_sandman_run", true);
    a.m_Point = sand->PickTarget();
    // The turn still to make is the direction to the target less his heading. A target straight
    // along +x lies at pi/2, so with a heading of pi/4 a turn of pi/4 is left.
    a.m_fValue = Npc_Wrap(std::atan2(a.m_Point.x - sand->m_Position.x, a.m_Point.z - sand->m_Position.z) -
                          sand->m_fHeading);
}
void SandMoveStep(CNpcAction& a, float) {
    CSandMan* sand = a.Npc<CSandMan>();
    if (sand == nullptr) return;
    Npc_TurnBySixths(a, *sand);
    // Arrival is measured over the ground, so the drawn height of the target does not keep him
    // running.
    if (sand->FlatDistance(a.m_Point) < 1.0f) a.Next("SandManLayDown");
}
// The pile appears only once the lying-down clip has stopped; shown earlier, it would cover him
// while he is still moving.
void SandLayDownStep(CNpcAction& a, float) {
    if (!a.ClipStopped()) return;
    a.Next("SandManLay");
    if (CSandMan* sand = a.Npc<CSandMan>()) sand->ShowSandPile(true);
}

// Used by both the dancer and the guitar player: 10 seconds of idling, counted down in m_fValue by
// their step functions.
void EyeCatchEntry(CNpcAction& a) {
    a.m_fValue = 10.0f;
    a.Play("noaction_P", true);
}
void DanceEyeStep(CNpcAction& a, float dt) {
    CMapNpc* guy = a.Npc<CMapNpc>();
    CBall* ball = Ball();
    if (guy == nullptr) return;
    a.m_fValue -= dt;
    if (a.m_fValue <= 0.0f) {
        a.Next("DanceGuyDance");
    } else if (ball != nullptr && ball->m_pHolder == nullptr && ball->m_Velocity.Length() > 0.005f &&
               guy->FlatDistance(ball->m_Position) < 0.7f) {
        ball->AddCollider(guy);
        a.Next("DanceGuyStartMove");
    }
}
void DanceEntry(CNpcAction& a) {
    CMapNpc* guy = a.Npc<CMapNpc>();
    const bool boy = guy != nullptr && guy->m_strGroup.Cmp("Boy") == 0;
    // The clip is not looped, because DanceStep() waits for it to stop. Any group other than "Boy"
    // gets the girl's dance.
    a.Play(boy ? "s_02_danceman_dance" : "s_02_dancegirl_dance", false);
}
void DanceStep(CNpcAction& a, float) {
    CMapNpc* guy = a.Npc<CMapNpc>();
    CBall* ball = Ball();
    if (guy == nullptr) return;
    if (a.ClipStopped()) {
        a.Next("DanceGuyEyeCatch");
    } else if (ball != nullptr && (ball->m_Position - guy->m_Position).Length() < 1.0f) {
        ball->AddCollider(guy);
        a.Next("DanceGuyStartMove");
    }
}

void GuitarEyeStep(CNpcAction& a, float dt) {
    a.m_fValue -= dt;
    if (a.m_fValue <= 0.0f) a.Next("GuitarManPlay");
}

void ScubaSleepEntry(CNpcAction& a) {
    a.Play("noaction_P", true);
}
// The surface the ball is on is looked up as a reaction, and the name found is the action to go
// to. A held ball never wakes him.
void ScubaSleepStep(CNpcAction& a, float) {
    CMapNpc* boy = a.Npc<CMapNpc>();
    const CBall* ball = Ball();
    OrvoString reaction;
    if (boy != nullptr && ball != nullptr && ball->m_pHolder == nullptr &&
        Npc_FindReaction("ScubaBoy", boy->m_strBallSurface, reaction))
        a.Next(reaction.c_str());
}
void DivingEntry(CNpcAction& a) {
    a.m_fValue = 10.0f;
    // Keeps the name of the surface he dived for, so that DivingStep() notices when the ball moves
    // to another.
    if (CMapNpc* boy = a.Npc<CMapNpc>()) a.SetParameter(boy->m_strBallSurface);
    a.Play("noaction_P", true);
}
// The ball has to stay free and on the same surface for the whole 10 seconds. If it leaves after
// 9, he goes back to sleep and the next dive starts again from 10.
void DivingStep(CNpcAction& a, float dt) {
    CMapNpc* boy = a.Npc<CMapNpc>();
    const CBall* ball = Ball();
    if (boy == nullptr) return;
    a.m_fValue -= dt;
    if (boy->m_strBallSurface.Cmp(a.GetParameter().c_str()) != 0 || ball == nullptr ||
        ball->m_pHolder != nullptr)
        a.Next("ScubaBoySleep");
    else if (a.m_fValue <= 0.0f)
        a.Next("ScubaBoyThrowBall");
}
void ScubaThrowEntry(CNpcAction& a) {
    CMapNpc* boy = a.Npc<CMapNpc>();
    CBall* ball = Ball();
    if (boy == nullptr) return;
    a.Play("s_02_scubaboy_throwball", false);
    // ScubaThrowStep() looks for the moment the clip passes 34, so the remembered time must start
    // from zero on every throw.
    boy->m_fClipTimer = 0.0f;
    if (ball == nullptr) return;
    // Moves him by the difference to the ball, ending 1.2 below it: with the ball at height 0.3 he
    // is at -0.9. This is worked out from where the ball lies, before he takes it.
    boy->WTranslate(ball->m_Position.x - boy->m_Position.x, ball->m_Position.y - boy->m_Position.y - 1.2f,
                    ball->m_Position.z - boy->m_Position.z);
    Npc_TakeBall(*boy);
}
void ScubaThrowStep(CNpcAction& a, float) {
    CMapNpc* boy = a.Npc<CMapNpc>();
    if (boy == nullptr) return;
    const float now = a.ClipTime();
    // Without the ball and before any throw there is nothing to do, so he sleeps again. This is
    // also the way out when the entry found no ball.
    if (!Npc_Holds(*boy) && a.m_Counter == 0) {
        a.Next("ScubaBoySleep");
    } else if (boy->m_fClipTimer <= 34.0f && now > 34.0f) {
        if (CBall* ball = Npc_ReleaseBall(*boy)) {
            ball->KickToward(OrvoVec3(0.0f, 0.0f, 0.0f));
            ball->SetKick(100.0f, 0.0f, 0);
            ball->Launch();
        }
        // Marks the throw as done. Otherwise his empty hands would end the action in the next step
        // and cut the rest of the clip short.
        a.m_Counter = 1;
        boy->m_fClipTimer = now;
    } else if (a.ClipStopped()) {
        a.Next("ScubaBoySleep");
        boy->m_BallState = 0;
    } else {
        boy->m_fClipTimer = now;
    }
}

}  // namespace

// Actions are linked by text: a name passed to Next(), or used as a first action in the character
// table, must match a row exactly, and the compiler cannot catch a slip. The three walker rows are
// defined elsewhere and put in here for the dancer.
const CNpcActionRow kMexicoActions[] = {
    ONCE_ROW("MexicoChiefAngry", "s_02_chief_angry", "MexicoChiefStay"),
    ONCE_ROW("MexicoChiefEyeCatch", "s_02_chief_eyecatch", "MexicoChiefStay"),
    {"MexicoChiefGoal", &BoardEntry, &BoardStep, nullptr, nullptr, nullptr},
    {"MexicoChiefNoGoal", &BoardEntry, &BoardStep, nullptr, nullptr, nullptr},
    {"MexicoChiefStay", &ChiefStayEntry, &ChiefStayStep, nullptr, nullptr, nullptr},
    {"SandManLay", [](CNpcAction& a) { a.Play("s_02_sandman_lay", true); }, &SandLayStep, nullptr, nullptr,
     nullptr},
    {"SandManLayDown", [](CNpcAction& a) { a.Play("s_02_sandman_laydown", false); }, &SandLayDownStep,
     nullptr, nullptr, nullptr},
    {"SandManMove", &SandMoveEntry, &SandMoveStep, nullptr, nullptr, nullptr},
    ONCE_ROW("SandManAngry", "s_02_sandman_angry", "SandManMove"),
    ONCE_ROW("SandManJumpUp", "s_02_sandman_jumpup", "SandManAngry"),
    ONCE_ROW("SandManTrample", "s_02_sandman_step_f", "SandManJumpUp"),
    {"DanceGuyEyeCatch", &EyeCatchEntry, &DanceEyeStep, nullptr, nullptr, nullptr},
    kWalkerStartRow,
    kWalkerMoveRow,
    kWalkerStopRow,
    {"DanceGuyDance", &DanceEntry, &DanceStep, nullptr, nullptr, nullptr},
    {"GuitarManEyeCatch", &EyeCatchEntry, &GuitarEyeStep, nullptr, nullptr, nullptr},
    ONCE_ROW("GuitarManPlay", "s_02_guitarman_guitar", "GuitarManEyeCatch"),
    {"ScubaBoyThrowBall", &ScubaThrowEntry, &ScubaThrowStep, nullptr, nullptr, nullptr},
    {"ScubaBoyDiving", &DivingEntry, &DivingStep, nullptr, nullptr, nullptr},
    {"ScubaBoySleep", &ScubaSleepEntry, &ScubaSleepStep, nullptr, nullptr, nullptr},
};
static_assert(sizeof kMexicoActions / sizeof kMexicoActions[0] == kMexicoActionCount, "the table's size");
