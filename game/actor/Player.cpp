// The field player: construction and destruction, its sides and halves, its markers and speech
// bubble, its save and restore, its frame hash and the small services other code calls.

#include "actor/Player.h"

#include <cstring>

#include "Animation/OrvoAnimation.h"
#include "action/PlayerActionFactory.h"
#include "actor/ActorMarker.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/FaceAnimator.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MapLocation.h"
#include "match/MatchHash.h"
#include "match/MatchRandom.h"
#include "system/FollowEffectNode.h"
#include "system/GameClient.h"
#include "system/GameEffectNode.h"

namespace {

constexpr float kFade = 5.0f;

OrvoString Utf8(const OrvoWString& text) {
    return text.ToString();
}

// Clears the keeper's pointer before the node goes, so that the node's own farewell finds none.
template <class Node>
void DeleteNode(Node*& node) {
    Node* gone = node;
    node = nullptr;
    delete gone;
}

// Switches drawing and updating together, so a hidden node does not go on updating unseen.
void ShowNode(OrvoNode* node, bool on) {
    if (node == nullptr) return;
    node->EnableRender(on);
    node->EnableUpdate(on);
}

}  // namespace

// Builds the player in dependent steps: the character's values first, then markers, overlays and
// the idle clip, then the spawn placement, and after that the items. Statistics and fury bonuses
// are cleared near the end. Moving a step needs care, since later ones read members that earlier
// ones set.
CPlayer::CPlayer(const CPlayerSetup& setup)
    : CActor(setup.m_pParent, setup.m_strModel, setup.m_strShadowEffect, setup.m_EmblemIds, setup.m_Team,
             setup.m_strOriginNode, setup.m_HeldItemMax, setup.m_bBaseFlag, setup.m_JitterMode,
             setup.m_ChatBubbleIndex) {
    const CPlayerCharacter& character = setup.m_Character;
    m_nSlot = setup.m_Slot;
    m_nTeam = setup.m_Team;
    std::memcpy(m_SeatFlags, setup.m_SeatFlags, sizeof m_SeatFlags);
    m_bAI = setup.m_bAI;
    m_AISetup[0] = setup.m_AISetup[0];
    m_AISetup[1] = setup.m_AISetup[1];
    m_nKickKind = 17;
    Rename(Utf8(character.m_strName));

    m_pStartPoint = setup.m_pStartPoint;

    SetFactory(&CPlayerActionFactory::Instance());
    for (int i = 0; i < kPlayerAttributes; ++i) {
        // The record holds these four in percent, so 85 is stored as 0.85. Value and base start
        // equal, meaning no modifier is in effect yet.
        const bool percent = i == 1 || i == 3 || i == 5 || i == 7;
        const float value = character.m_Attributes[i] * (percent ? 0.01f : 1.0f);
        m_Attributes[i].m_fValue = value;
        m_Attributes[i].m_fBase = value;
        m_Attributes[i].m_FlagA = character.m_FlagsA[i];
        m_Attributes[i].m_FlagB = character.m_FlagsB[i];
    }
    m_nPoints = character.m_Points;
    // Only a starting value: the ApplyHalf call further down may flip it.
    m_nPitchSide = setup.m_Team;

    m_LocalBox = OrvoAABB(OrvoVec3(-0.5f, 0.0f, -0.5f), OrvoVec3(0.5f, 1.2f, 0.5f));
    m_nEntryId = setup.m_EntryId;
    m_nGender = character.m_Gender;
    // Read from the attribute table, so this has to stay after the loop that fills it.
    m_fFury = m_Attributes[11].m_fValue;
    m_strDefaultClip = "breathing";
    m_strName = Utf8(character.m_strName);
    m_nCharacterId = character.m_Id;
    // Without settings the least cosine is 0, which accepts a ball up to 90 degrees to either side
    // of the facing.
    m_fTakeCosine = SETTINGS != nullptr ? SETTINGS->GetAZoneAngle() : 0.0f;

    const bool blue = setup.m_Team == 0;
    m_pFootArrow = new CActorMarker<CGameEffectNode>(
        this, OrvoString(blue ? "play_foot_arrow_blue" : "play_foot_arrow_red"), false);
    const OrvoColor labelColour =
        blue ? OrvoColor(0.0f, 0.0f, 1.0f, 1.0f) : OrvoColor(1.0f, 0.0f, 0.0f, 1.0f);
    SetNameLabel(ActorOverlays().CreateNameLabel(*this, m_strName, labelColour, 20.0f, 1.0f));
    SetSpeechBubble(ActorOverlays().CreateSpeechBubble(*this, "256psd01.png", OrvoWString(),
                                                       OrvoColor(0.0f, 0.0f, 0.0f, 1.0f), 20.0f, 1.0f));
    m_Marks.m_pChargeEffect = new CActorMarker<CGameEffectNode>(this, OrvoString("player_jiqi"), false);
    m_p2DEffectRoot = new CActorMarker<OrvoNode>(this, OrvoString("2d_effect_root"));
    // The effect root is added beside the player, under the same parent, and not under the player
    // itself. Without a parent it stays unattached, and the destructor still deletes it.
    if (OrvoHierarchy* parent = GetParent()) parent->AddChild(m_p2DEffectRoot);
    m_Marks.m_pBallPoint = new CFollowEffectNode(&m_Marks.m_pBallPoint, OrvoString("eff_ball_point"), false);
    if (m_Marks.m_pBallPoint != nullptr) m_Marks.m_pBallPoint->EnableRender(false);

    m_pAnimController = CreateAnimation(OrvoString("breathing"));
    if (m_pAnimController != nullptr)
        m_pAnimController->Weight(0.0f).FadeIn(kFade, false).Loop(true).Play(0.0f);
    m_Marks.m_pChargeEffect->TranslateY(0.01f);
    m_Inbox.m_ControlList.clear();

    // Fills the spawn position and heading from the start point, so it must run before the two
    // lines that apply them. The ground snap follows the move because the height depends on where
    // the player stands, and the body shapes are updated last, from the final place.
    ApplyHalf(OrvoString("First"));
    Translate(m_vSpawnPos);
    RotateY(m_fSpawnHeading);
    SnapToGround();
    m_Body.UpdateBodyShapes();

    const CActorWorld* world = World();
    // Without a world the game type counts as 0 and the mode as MODE_NONE, so neither practice nor
    // carried items are handed out.
    const int32_t gameType = world != nullptr ? world->GetGameType() : 0;
    m_nUAId = gameType == GAMETYPE_NO_ITEMS ? 0 : character.m_UltimateId;
    if (gameType != GAMETYPE_NO_ITEMS) {
        const int32_t mode = world != nullptr ? world->GetModeType() : MODE_NONE;
        if (mode == MODE_PRACTICE) {
            for (int i = 0; i < 3; ++i) TakeRandomPracticeItem();
        } else if (mode == MODE_NORMAL) {
            // An id of 0 marks an empty carried slot and is skipped. Carried items pass their slot
            // 0 to 2 as the second value, while seat and practice items pass 3.
            for (int i = 0; i < 3; ++i)
                if (character.m_CarriedItems[i] != 0) TakeItem(CHeldItem{character.m_CarriedItems[i], i});
        }
        for (int i = 0; i < 3; ++i) TakeItem(CHeldItem{setup.m_SeatItems[i], 3});
    }

    m_FuryBonuses.clear();
    // Reset after the items are taken, so the match starts from zero counts whatever taking them
    // may have recorded.
    m_Stats = CStats();
    m_Counters[0] = m_Counters[1] = 0;

    AttachOverlays();
    for (int kind : {0, 1, 3, 5, 6}) ShowMarker(kind, true);
}

CPlayer::~CPlayer() {
    // The animator and the agent are destroyed explicitly, while the player's other members still
    // exist; left to the unique_ptr members, that would happen after the marks are gone.
    m_pFaceAnimator.reset();
    // The arrows go before the 2D effect root, because deleting the root takes arrows with it.
    for (int i = 0; i < 5; ++i) m_Marks.DeleteArrow(i);
    DeleteNode(m_Marks.m_pMaxFuryEffect);
    DeleteNode(m_Marks.m_pIndicator);
    DeleteNode(m_Marks.m_pChargeEffect);
    DeleteNode(m_p2DEffectRoot);
    DeleteNode(m_Marks.m_pBallPoint);
    m_pAI.reset();
    ReleaseAvatar();
}

void CPlayer::ForgetMarker(const OrvoNode* node) {
    CActor::ForgetMarker(node);
    // A null node has to stop here: it would equal each pointer that is already cleared, and a
    // null effect root would then wipe the arrow pointers.
    if (node == nullptr) return;
    if (m_Marks.m_pMaxFuryEffect == node) m_Marks.m_pMaxFuryEffect = nullptr;
    if (m_Marks.m_pChargeEffect == node) m_Marks.m_pChargeEffect = nullptr;
    if (m_Marks.m_pIndicator == node) m_Marks.m_pIndicator = nullptr;
    if (m_p2DEffectRoot == node) {
        m_p2DEffectRoot = nullptr;
        // The arrows went with it.
        for (int i = 0; i < 4; ++i) m_Marks.m_pArrows[i] = nullptr;
    }
    for (CGameEffectNode*& arrow : m_Marks.m_pArrows)
        if (arrow == node) arrow = nullptr;
}

bool CPlayer::ApplyHalf(const OrvoString& half) {
    // Without a start point the spawn position and heading keep their earlier values.
    if (m_pStartPoint != nullptr) {
        m_vSpawnPos = m_pStartPoint->m_Position;
        m_fSpawnHeading = m_pStartPoint->GetAngle();
    }
    const bool swaps = half.Cmp("Half") != 0;
    // Flips side 0 to 1 and 1 to 0, relative to the current side. Each swapping call changes it
    // again, so two in a row bring the player back to where it began.
    if (swaps) m_nPitchSide = (m_nPitchSide + 1) % 2;
    return swaps;
}

void CPlayer::SetAttributeBase(int32_t i, float base) {
    if (i < 0 || i >= kPlayerAttributes) return;
    CActorAttribute& attribute = m_Attributes[i];
    // Modifiers count in units of the base; without a base none can have raised the value.
    attribute.m_fValue = attribute.m_fBase != 0.0f ? attribute.m_fValue / attribute.m_fBase * base : base;
    attribute.m_fBase = base;
}

void CPlayer::SetAgent(CPlayerAgent* agent) {
    // Resetting a unique_ptr to the pointer it already holds would delete the agent and leave a
    // dangling pointer.
    if (agent == m_pAI.get()) return;
    m_pAI.reset(agent);
}

void CPlayer::SetTeamMarker(const OrvoString& effectName) {
    if (m_pTeamMarker == nullptr) return;
    // The parent is read before the old marker is deleted, since the new one is hung in the same
    // place. A marker that is missing or has no parent is not replaced.
    OrvoHierarchy* parent = m_pTeamMarker->GetParent();
    if (parent == nullptr) return;
    CGameEffectNode* old = m_pTeamMarker;
    // Cleared before the delete, so that nothing running during the node's destruction finds the
    // dying marker here.
    m_pTeamMarker = nullptr;
    delete old;
    m_pTeamMarker = new CActorMarker<CGameEffectNode>(this, effectName, false);
    m_pTeamMarker->TranslateY(0.01f);
    parent->AddChild(m_pTeamMarker);
}

void CPlayer::ShowTeamMarker(bool on) {
    ShowNode(m_pTeamMarker, on);
}

int32_t CPlayer::LevelTierOf(int32_t level) {
    if (level < 1 || level > 40) return 9;
    // Five levels make a tier: 1 to 5 give 1, 6 gives 2 and 40 gives 8. Tier 9 stands for a level
    // outside 1 to 40.
    return (level - 1) / 5 + 1;
}

int32_t CPlayer::GetLevelTier() const {
    // Without a client the level is 0, which ends up as tier 9.
    const int32_t level = GAMECLIENT != nullptr ? int32_t(GAMECLIENT->GetLevel(m_nPoints)) : 0;
    return LevelTierOf(level);
}

void CPlayer::TakeRandomPracticeItem() {
    // The remainder is below 13, so the highest id is 6012.
    TakeItem(CHeldItem{6000 + Match_Random() % 13, 3});
}

float CPlayer::DistanceSquaredTo(float x, float z) const {
    const float dx = x - m_Position.x, dz = z - m_Position.z;
    // Left squared to spare the root, so compare it with a squared range: offsets of 3 and 4 give
    // 25. Height is ignored.
    return dx * dx + dz * dz;
}

// ---- Save and restore ----

void CPlayer::SaveState() {
    // Copies the player's own fields, then lets the base save its part. RestoreState mirrors this
    // list line by line; a field added to one has to be added to the other.
    CSavedCopy& s = m_Saved;
    s.m_vSpawnPos = m_vSpawnPos;
    std::memcpy(s.m_SeatFlags, m_SeatFlags, sizeof s.m_SeatFlags);
    s.m_fSpawnHeading = m_fSpawnHeading;
    s.m_fCharge = m_fCharge;
    s.m_fSpeed = m_fSpeed;
    s.m_fSpeedScale = m_fSpeedScale;
    s.m_fLookHeading = m_fLookHeading;
    s.m_fBallStep = m_fBallStep;
    s.m_fFury = m_fFury;
    s.m_vRunTarget[0] = m_vRunTarget[0];
    s.m_vRunTarget[1] = m_vRunTarget[1];
    s.m_bShowBallPoint = m_Marks.m_bShowBallPoint;
    s.m_nStateFlags = m_nStateFlags;
    s.m_nCommandMask = m_nCommandMask;
    s.m_FuryBonuses = m_FuryBonuses;
    s.m_Stats = m_Stats;
    CActor::SaveState();
}

void CPlayer::RestoreState() {
    const CSavedCopy& s = m_Saved;
    m_vSpawnPos = s.m_vSpawnPos;
    std::memcpy(m_SeatFlags, s.m_SeatFlags, sizeof m_SeatFlags);
    m_fSpawnHeading = s.m_fSpawnHeading;
    m_fCharge = s.m_fCharge;
    m_fSpeed = s.m_fSpeed;
    m_fSpeedScale = s.m_fSpeedScale;
    m_fLookHeading = s.m_fLookHeading;
    m_fBallStep = s.m_fBallStep;
    m_fFury = s.m_fFury;
    m_vRunTarget[0] = s.m_vRunTarget[0];
    m_vRunTarget[1] = s.m_vRunTarget[1];
    m_Marks.m_bShowBallPoint = s.m_bShowBallPoint;
    m_nStateFlags = s.m_nStateFlags;
    m_nCommandMask = s.m_nCommandMask;
    m_FuryBonuses = s.m_FuryBonuses;
    m_Stats = s.m_Stats;
    CActor::RestoreState();
}

// ---- Frame hash ----

uint64_t CPlayer::HashState(uint64_t hash) const {
    // Each step feeds the previous hash into the next, so the order of the fields is part of the
    // result, and peers that compare hashes must use the same order.
    hash = CActor::HashState(hash);
    hash = MatchHash_I32(hash, m_nSlot);
    hash = ActorAttributes_Hash(hash, m_Attributes, kPlayerAttributes);
    for (float value :
         {m_fFury, m_fCharge, m_fSpeed, m_fSpeedScale, m_fLookHeading, m_fBallStep, m_fBallOffset,
          m_vRunTarget[0], m_vRunTarget[1], m_Body.m_fBodyRadius, m_vWorldPos.x, m_vWorldPos.y, m_vWorldPos.z,
          m_vSpawnPos.x, m_vSpawnPos.y, m_vSpawnPos.z, m_fSpawnHeading})
        hash = MatchHash_Float(hash, value);
    hash = MatchHash_U32(hash, m_nStateFlags);
    hash = MatchHash_U32(hash, m_nCommandMask);
    hash = MatchHash_I32(hash, m_nPitchSide);
    hash = MatchHash_I32(hash, m_nKickKind);
    hash = MatchHash_I32(hash, m_nUAId);
    hash = MatchHash_I32(hash, m_nGroundTick);
    // Only the length of the waiting item queue enters the hash, not its entries.
    hash = MatchHash_I32(hash, int32_t(m_Inbox.m_ItemControlList.size()));
    // Packs four values into one word: the seat flag byte in bits 0 to 7 and the three booleans in
    // bits 8, 9 and 10. A seat flag of 3 with cheering and attack enabled gives 3 + 512 + 1024 =
    // 1539.
    hash = MatchHash_U32(hash, uint32_t(m_SeatFlags[1]) | uint32_t(m_bJustKicked) << 8 |
                                   uint32_t(m_bCheering) << 9 | uint32_t(m_bAttackEnabled) << 10);
    // The map is walked in key order, so the order in which bonuses were added does not affect the
    // hash.
    for (const auto& bonus : m_FuryBonuses) {
        hash = MatchHash_I32(hash, bonus.first);
        hash = MatchHash_Float(hash, bonus.second.m_fAmount);
        hash = MatchHash_I32(hash, bonus.second.m_Steps);
    }
    for (int32_t count : m_Stats.m_Counts) hash = MatchHash_I32(hash, count);
    hash = MatchHash_Float(hash, m_Stats.m_fKind6Sum);
    hash = MatchHash_I32(hash, m_Stats.m_Kind7Sum);
    return hash;
}
