#pragma once

// What every computer-driven character of a match shares: the NPC actor base (a free ball that
// hits it makes an effect and a dropped item box; the ball's flight tests it as an upright
// cylinder), the map NPC built from a map entry (kept on the ground, made to appear for an
// item's target), the manager "MapNPCRoot" that creates a map's NPCs and map tasks by name and
// passes the ball's events on, and the base of the map tasks.
//
// Lockstep: every draw comes from the shared match generator, in the order the code gives;
// nothing here reads a clock. The statistic an item drop reports leaves through one hook that
// the game client installs (none: nothing is sent).
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "Common/OrvoString.h"
#include "actor/Actor.h"
#include "actor/ActorList.h"
#include "actor/Ball.h"
#include "match/MapLocation.h"
#include "system/MatchTask.h"

class CBall;
class CMapNpcManager;
class CStageData;
class CMapNpcInfo;
struct CNpcConfig;

// The ball-reaction tables of the match's ground materials: the action an NPC type starts when the
// ball last bounced on a surface; false when the type has no table or the surface no entry. The
// match installs the lookup (none: no reactions).
typedef bool (*CNpcReactionLookup)(const char* type, const OrvoString& surface, OrvoString& action);
void Npc_SetReactionLookup(CNpcReactionLookup lookup);
bool Npc_FindReaction(const char* type, const OrvoString& surface, OrvoString& action);

// The statistic event of a drop: {actor id 0, value, frame (low 16 bits), kind}.
typedef void (*CNpcStatSender)(int32_t actorId, int32_t value, uint16_t frame, int32_t kind);
void Npc_SetStatSender(CNpcStatSender sender);

// The game's hooks: a drop's statistic goes to the server through the match world (not for a
// replay), and the reactions come from the "MapNPC" tables of the current match mode's ground
// materials. Each match mode installs them as it is made.
void Npc_InstallGameHooks();

class CNpcActor : public CActor, public CBallObstacle {
public:
    static constexpr float kCylinderHeight = 1.2f;
    static constexpr float kHitReach = 1.2f;

    CNpcActor(OrvoNode* parent, const OrvoString& model, const OrvoString& group, const OrvoString& shadow,
              const int32_t emblems[kEmblemSlots], int32_t side, bool hittable, int32_t scatter);
    // A ball still in the actor's hands goes back under the pitch, free, rather than with it.
    ~CNpcActor() override;

    void SnapToGround() override {}
    void ReportStatEvent(int32_t kind, int32_t value);
    virtual void DropItemBox();
    virtual void CheckBallHit();
    virtual void OnBallEvent(int32_t /*value*/) {}
    // The flight's test: the fraction t of the segment from start to end at which the ball's
    // path meets the cylinder; t is always a fraction of that segment.
    bool HitTestSegment(const OrvoVec3& start, const OrvoVec3& end, float& t) const;
    bool HitsBallPath(const OrvoVec3& from, const OrvoVec3& to, float& t) override {
        return HitTestSegment(from, to, t);
    }
    void SaveState() override;
    void RestoreState() override;
    uint64_t HashState(uint64_t hash) const override;

    // Effects raise the actor: a point of the actor's position.
    OrvoVec3 Above(float lift) const { return OrvoVec3(m_Position.x, m_Position.y + lift, m_Position.z); }
    // Horizontal distance to a point.
    float FlatDistance(const OrvoVec3& p) const;
    // Turns the node about y by the angle.
    void Turn(float angle) { RotateY(angle); }
    // A clip started outside an action: from 0, faded in, the actor's current clip.
    void StartClip(const char* clip, bool loop, float fade);
    // The node position (not the logical one).
    OrvoVec3 NodePosition() const;

    float m_fHitRadius = 0.5f;
    OrvoString m_strGroup;
    bool m_bHittable;
    bool m_bHitArmed = true;

protected:
    // The box of the drop: item physics actor at the point with that launch, then the report.
    void LaunchItemBox(int32_t itemId, const OrvoVec3& launch);
    // The ground below a point between two heights, nearest to refY (within 10): the vertical
    // move that puts the node there (0 without a hit).
    float GroundOffset(float x, float z, float low, float high, float refY) const;

private:
    bool m_bSavedHitArmed = true;
    float m_fSavedHitRadius = 0.5f;
};

// How the manager creates one map NPC.
struct CMapNpcDesc {
    CMapNpcManager* m_pManager = nullptr;
    OrvoNode* m_pParent = nullptr;
    OrvoString m_strModel;
    OrvoString m_strGroup;
    OrvoString m_strShadow;
    OrvoString m_strType;
    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Rotation{0.0f, 0.0f, 0.0f};
    OrvoString m_strExternal;
    int32_t m_Side = -1;
    int32_t m_Emblems[kEmblemSlots] = {};
    bool m_bHittable = false;
};

class CMapNpc : public CNpcActor {
public:
    explicit CMapNpc(const CMapNpcDesc& desc);

    int32_t GetType() const override { return ACTORTYPE_MAP_NPC; }
    int Update(float time, bool originOnly, bool descend) override;
    void SnapToGround() override;
    void ResetForKickOff() override { CActor::ResetForKickOff(); }
    virtual void OnBallContact(CActor* /*ball*/) {}
    virtual void CreateGroundProbe();
    virtual void UpdateGroundProbe();
    virtual void UpdateGround(bool grounded);
    virtual void Show() { EnableRender(true); }
    virtual void Appear(const OrvoVec3& position, float heading, CActor* target, int32_t itemId);
    void Disappear(bool endActions);

    // The common update of the kinds: while in play, the pose from the node and the actions.
    void StepInPlay(float time);
    // The shared ball test of the kinds' actions: a free ball moving faster than 0.005 within
    // 0.7 horizontally (the NPC then becomes a contact of the ball).
    bool BallTouches(bool makeContact = true);
    // Turns toward a point by the whole wrapped angle (or a share of it).
    void TurnToward(const OrvoVec3& point, float share = 1.0f);
    // Appends the configuration's drop entries the stage allows (each id ratio times).
    void AddDrops(const std::vector<struct CNpcDropEntry>& drops);
    // A standing character's place from its configuration: the position, with the heading (the
    // rotation about y, in degrees) as the location's angle.
    static CMapLocation ConfiguredSpot(const CNpcConfig& config);

    CMapNpcManager* m_pManager;
    bool m_bGrounded = false;
    OrvoString m_strBallSurface;
    CActor* m_pTarget = nullptr;
    int32_t m_ItemId = 0;
    int32_t m_GroundCounter = 0;
    bool m_bHasProbe = true;
    OrvoVec3 m_ProbeStart{0.0f, -1.0f, 0.0f};
    OrvoVec3 m_ProbeEnd{0.0f, 1.0f, 0.0f};
    OrvoMat4A16 m_WorldCopy;
};

// A map task (the road cars): a match task that knows its manager.
class CMapTask : public CMatchTask {
public:
    struct CCreation {
        CMapNpcManager* m_pManager;
        int32_t m_Id;
        OrvoString m_strName;
    };
    explicit CMapTask(const CCreation& creation)
        : CMatchTask(creation.m_Id, creation.m_strName.c_str()), m_pManager(creation.m_pManager) {}
    virtual const char* GetName() const = 0;

    CMapNpcManager* m_pManager;
};

class CMapNpcManager : public CActorList {
public:
    static constexpr int32_t kTaskGrowth = 16;

    CMapNpcManager();
    // Every task is stopped at once (the task list deletes it); those nobody owns go here.
    ~CMapNpcManager() override;

    // The stage's entries in order; a type the factory does not hold creates nothing.
    void CreateNpcs(const CMapNpcInfo* entries, int32_t count);
    void CreateTasks(const OrvoString* names, int32_t count);
    void StartTasks();
    // Steps the running tasks no game client steps (a match without a client: tools, tests).
    void StepTasks(float dt);
    bool CallNpc(const char* name, const OrvoVec3& position, float heading, CActor* target, bool followCamera,
                 int32_t itemId);
    void BroadcastBallEvent(int32_t value);
    int32_t GetTaskCount() const { return int32_t(m_Tasks.size()); }
    CMapTask* GetTask(int32_t i) const { return m_Tasks[size_t(i)]; }

    // The last goal check's outcome that the Mexico chief has not shown on his board yet: 1 a
    // goal, 0 a ball over the bar, -1 nothing to show. Ball events set it; showing it clears it.
    int32_t m_BoardState = -1;
    OrvoString m_strBallSurface;
    // The passers-by of this match: every one's bit, and the bits of those not walking.
    uint32_t m_PassersAll = 0;
    uint32_t m_PassersWaiting = 0;

private:
    std::vector<CMapTask*> m_Tasks;
    std::vector<bool> m_TaskOwnedByClient;
};

// The shared ball test's parts, for kinds and spectators.
CBall* Npc_Ball();
float Npc_Fps();
// Two boxes overlap on all three axes (touching counts).
bool Npc_BoxesTouch(const OrvoAABB& a, const OrvoAABB& b);
// An angle brought into [-pi, pi].
float Npc_Wrap(float angle);
