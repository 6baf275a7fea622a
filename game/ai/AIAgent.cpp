// The AI agent: its tuning file, its step (wait, item rule, state), and the commands through
// which its states move the player.

#include "ai/AIAgent.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "data/DataTableReader.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"

namespace {

constexpr char kConfigPath[] = "Resource/xml/AIConfig.xml";
constexpr int32_t kUltimateId = 5000;
constexpr int32_t kDashAbility = 1000;
constexpr int32_t kOverheadAbility = 2003;
constexpr float kTiny = 1.0f / 8388608.0f;  // 2^-23

// A tuning value beyond this is a damaged one: no distance, angle, wait or weight of the AI
// comes near it.
constexpr double kTuningLimit = 100000.0;

// An absent key reads as 0, as the file's reader gives it, and so does an empty text; a text
// that is not a number within the limit (it has to begin with one) reads as nothing, and the
// caller keeps the value before, with a report.
std::optional<double> TuningNumber(const char* text) {
    if (text == nullptr) return 0.0;
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    if (end != text && std::isfinite(read) && std::fabs(read) <= kTuningLimit) return read;
    if (end != text || text[0] != '\0') return std::nullopt;
    return 0.0;
}

void Read(CDataRow& row, const char* key, int32_t& value) {
    const char* text = row.Text(key);
    if (const std::optional<double> read = TuningNumber(text))
        value = int32_t(*read);
    else
        row.Report("%s \"%s\" is not a usable number; %d stays", key, text, int(value));
}

void Read(CDataRow& row, const char* key, float& value) {
    const char* text = row.Text(key);
    if (const std::optional<double> read = TuningNumber(text))
        value = float(*read);
    else
        row.Report("%s \"%s\" is not a usable number; %g stays", key, text, double(value));
}

// A value below the least its use allows (a modulus of 0 would divide by zero in every peer's
// decision) is raised to it, with a report when a file gave it.
void AtLeast(CDataRow* row, const char* key, int32_t& value, int32_t least) {
    if (value >= least) return;
    if (row != nullptr)
        row->Report("%s %d is below %d; %d is taken", key, int(value), int(least), int(least));
    value = least;
}

// A wait below nothing would let the agent decide again every frame (a shot every frame); one
// beyond a minute would leave its player standing: either is reported and the built-in value
// taken.
constexpr int32_t kLongestWait = 3600;

void WaitWithin(CDataRow* row, const char* key, int32_t& value, int32_t builtIn) {
    if (value >= 0 && value <= kLongestWait) return;
    if (row != nullptr)
        row->Report("%s %d lies outside 0 to %d frames; %d is taken", key, int(value), int(kLongestWait),
                    int(builtIn));
    value = builtIn;
}

template <class T>
void CheckWait(CDataRow* /*row*/, const char* /*key*/, T& /*value*/, T /*builtIn*/) {}
template <>
void CheckWait<int32_t>(CDataRow* row, const char* key, int32_t& value, int32_t builtIn) {
    if (std::strstr(key, "Wait") != nullptr) WaitWithin(row, key, value, builtIn);
}

// False only for "FALSE" in any case; anything else (an absent key too) is true.
void Read(CDataRow& row, const char* key, bool& value) {
    const char* text = row.Text(key);
    std::string upper(text != nullptr ? text : "");
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    value = upper != "FALSE";
}

OrvoVec3 At(const CAIPoint& p, float y) {
    return OrvoVec3(p.x, y, p.z);
}

}  // namespace

CAIAgent::CAIAgent(CPlayer* player) : m_pPlayer(player) {
    if (m_pPlayer != nullptr) m_pPlayer->m_nUAId = kUltimateId;
    LoadConfig(kDefaultTuning);
    SetStateSet(kDefaultSet);
    ApplyMatchKind();
}

void CAIAgent::SetStateSet(int32_t set) {
    if (AI_StateOf(set, 0) == nullptr) return;
    m_StateSet = set;
    for (int32_t i = 0; i < kSlots; ++i) m_States[i] = AI_StateOf(set, i);
    m_pState = m_States[4];
}

bool CAIAgent::LoadConfig(int32_t id) {
    bool found = false;
    // The entry found is reported on below, so the run it was read from outlives it.
    CDataRows document;
    CDataRow root;
    CDataRows entries;
    CDataRow entry;
    if (document.ParseDocument(kConfigPath, "AIConfig", true, "the AI plays with its built-in tuning") &&
        document.Read(0, root)) {
        root.Children("AIPlayer", entries);
        for (unsigned i = 0; i < entries.Count() && !found; ++i) {
            if (!entries.Read(i, entry) || entry.Decimal("Id") != id) continue;
#define ORVO_AI_TUNING_READ(key, type, def) Read(entry, #key, m_Tuning.key);
            ORVO_AI_TUNING(ORVO_AI_TUNING_READ)
#undef ORVO_AI_TUNING_READ
            found = true;
        }
        // A level without an entry of its own plays with the default one; a file without that
        // leaves the AI its built-in tuning.
        if (!found && id == kDefaultTuning)
            root.Report("has no AIPlayer of Id %d, the default tuning; the AI plays with its built-in one",
                        int(id));
    }
    // The moduli and ranges of the draws: an entry that leaves them out (or gives them below
    // their bounds) would divide by zero in every peer's decision; they are held at their least.
    AITuning& t = m_Tuning;
    CDataRow* row = found ? &entry : nullptr;
    AtLeast(row, "nUseKiciProbability", t.nUseKiciProbability, 1);
    AtLeast(row, "nSelfShootProbability", t.nSelfShootProbability, 1);
    AtLeast(row, "nNobobyDashProbability", t.nNobobyDashProbability, 0);
    AtLeast(row, "nOppTeamUsePushProbability", t.nOppTeamUsePushProbability, 0);
    AtLeast(row, "nTeammateInShootZonePushProbability", t.nTeammateInShootZonePushProbability, 0);
    // Every wait in frames within its bounds (the two ends of the free ball's wait among them).
#define ORVO_AI_TUNING_WAIT(key, type, def) CheckWait<AITuning_##type>(row, #key, t.key, def);
    ORVO_AI_TUNING(ORVO_AI_TUNING_WAIT)
#undef ORVO_AI_TUNING_WAIT
    AtLeast(row, "nNoBodyEnterWaitFramesMax", t.nNoBodyEnterWaitFramesMax, t.nNoBodyEnterWaitFramesMin);
    ApplyMatchKind();
    return found;
}

void CAIAgent::ApplyMatchKind() {
    const CActorWorld* world = ActorWorld();
    if (world == nullptr || world->GetGameType() != GAMETYPE_NO_ITEMS) return;
    m_Tuning.bUseItem = false;
    m_Tuning.bUseDash = false;
    m_Tuning.bUseSA = false;
    m_Tuning.bUseUltimate = false;
}

void CAIAgent::Step(CPlayer& /*player*/, float /*dt*/) {
    Update();
}

void CAIAgent::Wait(int32_t frames) {
    m_bWaiting = true;
    m_WaitCounter = 0;
    m_WaitLength = frames;
}

void CAIAgent::Update() {
    if (m_pState == nullptr || !m_bEnabled) return;
    if (m_bWaiting) {
        if (m_WaitCounter < m_WaitLength) {
            ++m_WaitCounter;
            return;
        }
        m_bWaiting = false;
    }
    ItemRule();
    m_pState->Execute(*this);
}

int32_t CAIAgent::ChangeState(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return 0;
    if (m_pState != nullptr) m_pState->Exit(*this);
    m_pState = m_States[slot];
    return m_pState != nullptr ? m_pState->Enter(*this) : 0;
}

void CAIAgent::ItemRule() {
    CAIControler::GetInstance().m_pCurrent = m_pPlayer;
    if (!HasItem()) return;
    const int32_t id = GetFirstItemId();
    const float fury = GetFury();
    float bound = -1.0f;
    if (id == 6000 || id == 8001) bound = 600.0f;
    if (id == 6008 || id == 8009) bound = 800.0f;
    if (bound < 0.0f || fury < bound || m_pPlayer->GetHeldItemCount() >= 3) UseFirstItem();
}

bool CAIAgent::HasItem() const {
    return m_pPlayer != nullptr && m_pPlayer->GetHeldItemCount() > 0;
}

int32_t CAIAgent::GetFirstItemId() const {
    const CHeldItem* item = HasItem() ? m_pPlayer->GetHeldItem(0) : nullptr;
    return item != nullptr ? item->m_ItemId : 0;
}

CAIPoint CAIAgent::GetPos() const {
    return CAIControler::PosOf(m_pPlayer);
}

float CAIAgent::GetFury() const {
    return m_pPlayer != nullptr ? m_pPlayer->m_fFury : 0.0f;
}

// ---- The commands ----

void CAIAgent::Shoot(const CAIPoint& target) {
    Count(COMMAND_SHOOT);
    m_pPlayer->KickOrAttack(At(target, 0.5f), 1);
}

void CAIAgent::KickToPoint(const CAIPoint& target) {
    Count(COMMAND_KICK_TO_POINT);
    if (m_Tuning.bUseAutoPass) m_pPlayer->KickTo(At(target, 0.8f), 0);
}

void CAIAgent::PassToPlayer(const CPlayer* mate) {
    if (mate == nullptr) return;
    Count(COMMAND_PASS_TO_PLAYER);
    const float slot = float(mate->GetSlot());
    m_pPlayer->KickTo(OrvoVec3(slot, slot, slot), 1);
}

void CAIAgent::DashTo(const CAIPoint& target) {
    if (!m_Tuning.bUseDash) return;
    Count(COMMAND_DASH);
    m_pPlayer->RunTo(At(target, 0.0f), 0);
    m_pPlayer->UseSA(kDashAbility);
}

void CAIAgent::OverHeadKick(const CAIPoint& target) {
    Count(COMMAND_OVERHEAD_KICK);
    m_pPlayer->TurnTo(At(target, 0.5f), 0);
    m_pPlayer->UseSA(kOverheadAbility);
}

void CAIAgent::UseUltimate(const CAIPoint& target) {
    Count(COMMAND_ULTIMATE);
    m_pPlayer->TurnTo(At(target, 0.5f), 0);
    m_pPlayer->PlayerUseUA(At(target, 0.5f), 0);
}

void CAIAgent::MoveTo(const CAIPoint& target) {
    const CAIPoint p = GetPos();
    CAIPoint d{target.x - p.x, target.z - p.z};
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (length > kTiny) d = CAIPoint{d.x / length, d.z / length};
    CAIPoint run{target.x + d.x * 2.0f, target.z + d.z * 2.0f};
    CAIControler::GetInstance().ClipToForbiddenRegions(p, run);
    m_pPlayer->RunTo(At(run, 0.5f), 0);
}

void CAIAgent::ShootWithNoise(const CAIPoint& target) {
    Count(COMMAND_SHOOT_WITH_NOISE);
    CAIPoint t = target;
    if (Match_Random() % m_Tuning.nSelfShootProbability == 0) t = AIJitter(t, 5.0f);
    if (Match_Random() % m_Tuning.nUseKiciProbability == 0) {
        m_pPlayer->m_fCharge = m_pPlayer->GetAttribute(2);
        if (CAction* charge = m_pPlayer->GetAction(2)) charge->Resume();
        m_pPlayer->PassOrKick(At(t, 0.5f), 1);
        return;
    }
    m_pPlayer->KickOrAttack(At(target, 0.5f), 1);
}

void CAIAgent::ChargeAttack(const CAIPoint& at) {
    if (!m_Tuning.bUsePush) return;
    Count(COMMAND_CHARGE_ATTACK);
    m_pPlayer->m_fCharge = float(Match_Random() % 21 + 10);
    if (CAction* main = m_pPlayer->GetAction(0)) main->ActionQuitNext("Attack");
    MatchSound_Play3D("SAA_Dash", At(at, 0.0f));
}

void CAIAgent::UseFirstItem() {
    if (!HasItem()) return;
    Count(COMMAND_USE_ITEM);
    m_pPlayer->UseItem(GetFirstItemId());
}

uint64_t CAIAgent::HashState(uint64_t hash) const {
    hash = MatchHash_I32(hash, m_pPlayer != nullptr ? m_pPlayer->GetSlot() : -1);
    hash = MatchHash_Text(hash, m_pState != nullptr ? m_pState->GetName() : "");
    hash = MatchHash_I32(hash, m_WaitCounter);
    hash = MatchHash_I32(hash, m_WaitLength);
    hash = MatchHash_U32(hash, uint32_t(m_bWaiting) | uint32_t(m_bEnabled) << 1);
    hash = MatchHash_I32(hash, m_Role);
    hash = MatchHash_I32(hash, m_pMarkTarget != nullptr ? m_pMarkTarget->GetSlot() : -1);
    hash = MatchHash_Float(hash, m_ShootPoint.x);
    return MatchHash_Float(hash, m_ShootPoint.z);
}
