#pragma once

// The field player of a match: one per player entry of the match setup, built by the stage
// builder under the mode's "World" node and kept in the mode's player map under its slot. Its
// actions come from the player action factory; its action owner answers actor type 1.
//
// A player moves by the root motion of the clips its actions play (the model node follows its
// "Origin" node on x and z): the running action sets the clip's speed from the player's running
// speed and turns the player toward its run target; its body's collision step then keeps it out
// of the walls and on the ground. Commands come only through the frame's records (the inbox's
// AddControl, AddSAControl, AddItemControl), which every peer receives alike, and are carried
// out in the player's own frame update in a fixed order (PlayerUpdate.cpp).
//
//   attributes (effective value, base value, two flags): 0 pass/shot charge threshold and kick
//   power, 1, 3, 5, 7 fractions (the record gives percent), 2 charge maximum, 4 speed with the
//   ball, 6 running speed, 8 ball reach, 9 contact radius, 10 fury per second, 11 starting fury
//
// Records from peers are outside data: control ids outside -1..16 are dropped, and no list
// holds more than a frame's worth of records (the item queue, which waits for items that cannot
// be used yet, at most kMaxQueuedItems).
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Common/OrvoSharedPtr.h"
#include "Math/OrvoMat4.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/Actor.h"
#include "actor/PlayerBody.h"
#include "actor/PlayerParts.h"
#include "system/NetCommand.h"

class CFaceAnimator;
class CFollowEffectNode;
class CMapLocation;
class CPlayer;
class OrvoPhyMap;

inline constexpr int kPlayerAttributes = 12;
inline constexpr int kEquipSlots = 12;
inline constexpr int kSeatFlagBytes = 20;
inline constexpr int kControlIds = 17;

// The character of a player entry: what the seat's character record gives the player.
struct CPlayerCharacter {
    int32_t m_Id = 0;
    OrvoWString m_strName;
    int8_t m_Gender = 0;
    int32_t m_CarriedItems[3] = {};
    int32_t m_UltimateId = 0;
    // Attributes 1, 3, 5 and 7 in percent.
    float m_Attributes[kPlayerAttributes] = {};
    uint8_t m_FlagsA[kPlayerAttributes] = {};
    uint8_t m_FlagsB[kPlayerAttributes] = {};
    uint32_t m_Points = 0;
};

// What the stage builder hands the player's construction.
struct CPlayerSetup {
    OrvoNode* m_pParent = nullptr;
    int32_t m_Slot = 0;
    int32_t m_EntryId = 0;
    uint8_t m_SeatFlags[kSeatFlagBytes] = {};
    // The start point of the slot in the stage data (position and heading, p0).
    const CMapLocation* m_pStartPoint = nullptr;
    int32_t m_Team = 0;
    CPlayerCharacter m_Character;
    int32_t m_EmblemIds[kEmblemSlots] = {};
    int32_t m_SeatItems[3] = {};
    // The seat's computer-controlled flag and the two values of its AI setup.
    bool m_bAI = false;
    int32_t m_AISetup[2] = {1, 1001};
    int32_t m_HeldItemMax = 3;
    OrvoString m_strShadowEffect{"play_shadow"};
    OrvoString m_strOriginNode{"Origin"};
    bool m_bBaseFlag = false;
    int32_t m_JitterMode = 0;
    int32_t m_ChatBubbleIndex = -1;
    // The player figure's model.
    OrvoString m_strModel{"PlayerOrigin"};
};

// A queued displacement: a contact point, a unit direction on the ground plane, a depth and the
// name of what pushes (empty for the map).
struct ActorImpulse {
    OrvoVec3 m_Point{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Direction{0.0f, 0.0f, 0.0f};
    float m_fMagnitude = 0.0f;
    OrvoString m_strSource;
};

// What a kick hands the ball: its power and the deviation of its heading in radians.
struct CKickPower {
    float m_fPower = 0.0f;
    float m_fDeviation = 0.0f;
};

// What steers a computer-controlled player: stepped first in the player's frame.
class CPlayerAgent {
public:
    virtual ~CPlayerAgent() = default;
    virtual void Step(CPlayer& player, float dt) = 0;
    // A disabled agent steers nothing (the keepers then see a computer player as no one's).
    virtual bool IsEnabled() const { return true; }
};

class CPlayer : public CActor {
public:
    // The match statistics.
    enum EStat {
        STAT_GOALS = 0,
        STAT_OWN_GOALS,
        STAT_KIND1,
        STAT_KIND2,
        STAT_KIND3,
        STAT_KIND4,
        STAT_KIND6,
        STAT_COUNT_INTS
    };
    struct CStats {
        int32_t m_Counts[STAT_COUNT_INTS] = {};
        float m_fKind6Sum = 0.0f;
        int32_t m_Kind7Sum = 0;
    };
    typedef void (CPlayer::*Command)(const OrvoVec3& point, uint8_t flag);

    explicit CPlayer(const CPlayerSetup& setup);
    ~CPlayer() override;

    int32_t GetType() const override { return ACTORTYPE_PLAYER; }

    // ---- The actor base's operations, as the player does them ----
    int Update(float time, bool originOnly, bool descend) override;
    void PreUpdate() override;
    void OnEvent(int32_t kind, int32_t value) override;
    // A goal nobody scored went into this player's side's goal: the server, which counts the
    // score from its players' goal records, hears of it through this player as of an own goal,
    // which credits the other side and counts no goal for anyone; nothing shows.
    void ReportGoalAgainst();
    void SnapToGround() override;
    void ResetForKickOff() override;
    void AddFury(float amount, int32_t key) override;
    void AddTimedEffect(const CTimedEffect& effect) override;
    void RemoveTimedEffectAt(int32_t index, CTimedEffect* out) override;
    void RemoveTimedEffectById(int32_t id, CTimedEffect* out) override;
    bool CanUseItem() const override;
    void AttachOverlays() override;
    void RunScript(const char* file) override;
    void StopScript() override;
    void StepScript() override;
    int32_t ExecuteScriptCommand(const CScriptCommand& command) override;
    bool IsReadyForScript() const override;
    void HideArrows() override;
    void ForgetMarker(const OrvoNode* node) override;
    uint64_t HashState(uint64_t hash) const override;
    void SaveState() override;
    void RestoreState() override;

    // ---- Statistics (PlayerStats.cpp) ----
    virtual void RaiseMatchEvent(int32_t kind, int32_t value);

    // ---- Parts ----
    // The records of the frame (AddControl, AddSAControl, AddItemControl).
    CPlayerInbox& Inbox() { return m_Inbox; }
    const CPlayerInbox& Inbox() const { return m_Inbox; }
    CPlayerBubble& Bubble() { return m_Bubble; }
    const CPlayerBubble& Bubble() const { return m_Bubble; }
    CPlayerMarks& Marks() { return m_Marks; }
    const CPlayerMarks& Marks() const { return m_Marks; }
    // The body against the stage (PlayerBody.cpp).
    CPlayerBody& Body() { return m_Body; }
    const CPlayerBody& Body() const { return m_Body; }

    // The command of a control id; null for an id the table does not hold.
    static Command ControlCommand(int32_t id);

    // ---- Commands (PlayerCommands.cpp) ----
    void MoveToward(const OrvoVec3& point, uint8_t flag);
    void AimAt(const OrvoVec3& point, uint8_t flag);
    void StopMove(const OrvoVec3& point, uint8_t flag);
    void StartCharge(const OrvoVec3& point, uint8_t flag);
    void SprintOn(const OrvoVec3& point, uint8_t flag);
    void SprintOff(const OrvoVec3& point, uint8_t flag);
    void Emote(const OrvoVec3& point, uint8_t flag);
    void FillFury(const OrvoVec3& point, uint8_t flag);
    void RunTo(const OrvoVec3& point, uint8_t forced);
    void RunAhead(const OrvoVec3& point, uint8_t flag);
    void TurnTo(const OrvoVec3& point, uint8_t flag);
    // ---- Passes, shots, kicks and attacks (PlayerKickCommands.cpp) ----
    // Releases the charge: a pass toward the point (flag set) or ahead, a shot above the charge
    // threshold (attribute 0), an attack without the ball.
    void PassOrKick(const OrvoVec3& point, uint8_t flag);
    // A shot at the point (flag set) or 10 ahead; an attack without the ball.
    void ShootTo(const OrvoVec3& point, uint8_t flag);
    // A kick to the player whose id the point's x holds (flag set) or to a world point.
    void KickTo(const OrvoVec3& point, uint8_t flag);
    // The computer-controlled team-mate with the ball, whose id the point's x holds, kicks it to
    // this player.
    void CallForPass(const OrvoVec3& point, uint8_t flag);
    // The charged shot aimed at the far side of the goal from its keeper, or an attack.
    void KickOrAttack(const OrvoVec3& point, uint8_t flag);
    // The power and deviation of a kick of a power kind 0-4 (PlayerKickPower.cpp).
    void ComputeKickPower(int32_t kind, CKickPower* out) const;
    // ---- Special abilities, the ultimate and items (PlayerAbilities.cpp) ----
    // The special ability of that id, when the fury pays for it.
    void UseSA(int32_t id);
    // The player's ultimate once the fury is full (control 16; the arguments are not read).
    void PlayerUseUA(const OrvoVec3& point, uint8_t flag);
    // 0 used; 1 no items in this game; 2 none held; 3 not the first held item, a goal pending or
    // an item without a record; 5 refused.
    int32_t UseItem(int32_t itemId) override;
    // A timed fury gain under a key (none when the key has one): the amount on each of the next
    // steps, shown by the item arrows.
    void AddFuryBonus(int32_t key, float amount, int32_t steps);
    bool HasFuryBonus(int32_t key) const { return m_FuryBonuses.count(key) != 0; }
    // ---- Contacts (PlayerContact.cpp) ----
    // The powered contacts of Might, UltraRush, Earthquake and TornadoKick on the players near,
    // the contact flag, and players kept apart.
    void UpdateContacts();
    // The main action's mask from the table, with the state flags' additions.
    void RefreshCommandMask();
    static uint32_t ActionMask(const char* actionName);
    // The ball hangs under the player's "ball" node.
    bool IsBallOnBallNode() const;
    bool IsLocalPlayer() const;
    bool IsAllowed(int32_t kind) const;

    // ---- Player services ----
    bool ApplyHalf(const OrvoString& half);
    // The whistle of the half-time break: the player stands where it is, idle, with no command,
    // ability or item left to run, until the kick-off's reset behind the break's cover.
    void StopForBreak();
    float GetAttribute(int32_t i) const { return m_Attributes[i].m_fValue; }
    void SetAttributeBase(int32_t i, float base);
    // The agent of a computer-controlled player (the player owns it).
    void SetAgent(CPlayerAgent* agent);
    CPlayerAgent* GetAgent() const { return m_pAI.get(); }
    void SetTeamMarker(const OrvoString& effectName);
    void ShowTeamMarker(bool on);
    int32_t GetLevelTier() const;
    static int32_t LevelTierOf(int32_t level);
    void PlaceAt(const OrvoVec3& position, float heading);
    bool DropStartItemBox();
    void TakeRandomPracticeItem();
    void ShowAttributeArrows(int32_t key, uint32_t bits, bool up);
    void UpdateFury(float dt);
    // The player's look from the twelve worn items (PlayerAvatar.cpp).
    void SetAvatar(const int32_t avatar[kEquipSlots]);
    // The skin texture a face item's model name selects by its last digit ("bodyW.dds" for 0 and
    // for anything that is no digit 0-3).
    static const char* SkinTexture(const OrvoString& faceModel);
    // An item's texture: the five digits of its model number plus its texture offset.
    static OrvoString ItemTexture(const OrvoString& model, int32_t textureOffset);
    // The ultimate's id: the local player's equipment item while an item record is applied,
    // else the player's own.
    int32_t GetUAId() const;
    int32_t GetSlot() const { return m_nSlot; }
    int32_t GetTeam() const { return m_nTeam; }
    // The logical position on the ground plane, as commands use it.
    float DistanceSquaredTo(float x, float z) const;

    // ---- Members ----
    const CMapLocation* m_pStartPoint = nullptr;
    OrvoVec3 m_vSpawnPos{0.0f, 0.0f, 0.0f};
    uint8_t m_SeatFlags[kSeatFlagBytes] = {};
    int32_t m_nPitchSide = 0;
    int32_t m_EquipItems[kEquipSlots] = {};
    CActorAttribute m_Attributes[kPlayerAttributes];
    uint32_t m_nStateFlags = 0;
    uint32_t m_nCommandMask = 0x60000;
    struct CFuryBonus {
        float m_fAmount = 0.0f;
        int32_t m_Steps = 0;
    };
    std::map<int32_t, CFuryBonus> m_FuryBonuses;
    OrvoVec3 m_vWorldPos{0.0f, 0.0f, 0.0f};
    OrvoString m_strGround;
    uint32_t m_nPoints = 0;
    std::unique_ptr<CPlayerAgent> m_pAI;
    int32_t m_nEntryId = 0;
    float m_fSpawnHeading = 0.0f;
    float m_fCharge = 0.0f;
    int32_t m_nGender = 0;
    float m_fSpeed = 0.0f;
    float m_fSpeedScale = 1.0f;
    float m_fLookHeading = 0.0f;
    float m_fBallStep = 0.0f;
    float m_fFury = 0.0f;
    int32_t m_nGroundTick = 0;
    float m_vRunTarget[2] = {};
    std::unique_ptr<CFaceAnimator> m_pFaceAnimator;
    int32_t m_nCharacterId = 0;
    int32_t m_nMatchResult = 0;
    int32_t m_nUAId = 0;
    int32_t m_nKickKind = 17;
    CStats m_Stats;
    bool m_bAI = false;
    int32_t m_AISetup[2] = {1, 1001};
    OrvoNode* m_p2DEffectRoot = nullptr;
    // Of the actor: the slot in the player map, the team, the attack-enabled byte, the clip time
    // of the previous frame, the default clip.
    int32_t m_nSlot = 0;
    int32_t m_nTeam = 0;
    bool m_bAttackEnabled = true;
    float m_fPrevClipTime = 0.0f;
    OrvoString m_strDefaultClip{"breathing"};
    // Set when the player's kick launches the ball, cleared at kick-off; the contact step and
    // the ball's take read it.
    bool m_bJustKicked = false;
    // The least cosine between the facing and the direction to a ball the player takes
    // (SETTINGS "AZoneAngle").
    float m_fTakeCosine = 0.0f;
    // The running action plays "cheering" while it is set.
    bool m_bCheering = false;

private:
    // Statistics go to the server in normal and quest matches in play only.
    bool SendsStatRecords() const;
    // The 12-byte record of an event: entry, the value sent, the frame, the kind.
    void SendStatRecord(int32_t kind, int32_t sent);
    struct CSavedCopy {
        OrvoVec3 m_vSpawnPos{0.0f, 0.0f, 0.0f};
        uint8_t m_SeatFlags[kSeatFlagBytes] = {};
        float m_fSpawnHeading = 0.0f;
        float m_fCharge = 0.0f;
        float m_fSpeed = 0.0f;
        float m_fSpeedScale = 1.0f;
        float m_fLookHeading = 0.0f;
        float m_fBallStep = 0.0f;
        float m_fFury = 0.0f;
        float m_vRunTarget[2] = {};
        bool m_bShowBallPoint = false;
        uint32_t m_nStateFlags = 0;
        uint32_t m_nCommandMask = 0x60000;
        std::map<int32_t, CFuryBonus> m_FuryBonuses;
        CStats m_Stats;
    };

    void StepFrameCommands();
    // The charged shot's aim at the goal of the other side (the run target).
    void AimChargedShot();
    // Ability 2006: a kick to the team-mate most nearly ahead, or 5 ahead without one.
    void AutoPass();
    // The script's "TALK": a text by id in the bubble or the mission's say box, and the chat.
    void Talk(const OrvoWString& parameter);
    void StepFuryBonuses();
    void StartClip(const char* clip);
    void ReleaseAvatar();

    CSavedCopy m_Saved;
    CPlayerInbox m_Inbox;
    CPlayerBubble m_Bubble{m_pSpeechBubble};
    CPlayerMarks m_Marks;
    CPlayerBody m_Body{*this};
    // The body moves the player it belongs to.
    friend class CPlayerBody;
};

// Scales a vector on the ground plane to unit length with the engine's table-based reciprocal
// square root; false (and out unchanged) for a vector of length 0 (or too short to measure),
// which has no direction.
bool Player_NormaliseXZ(float x, float z, float& outX, float& outZ);
