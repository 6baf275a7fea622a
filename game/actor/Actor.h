#pragma once

// The base of everything that moves or stands on the pitch during a match: field players,
// goalkeepers, the ball, map characters, spectators, item boxes and item field objects. An
// actor is a model node of the scene (its first base) and an action owner (its second). It adds
// the logical transform taken from the node, the clip that actions play, physical vectors, a
// collision box, the markers drawn over and under it (emblem icons, name label, speech bubble,
// foot arrow, room arrow, team marker, chat icon), timed effects, held and droppable items, the
// state of its scripts and a snapshot that SaveState takes and RestoreState puts back.
//
//   markers: 0 emblem icons, 1 name label, 2 speech bubble, 3 foot arrow, 4 room arrow,
//            5 team marker, 6 chat icon
//
// Every member starts with a defined value, so no uninitialised state reaches a frame. The
// state that decides play enters the frame hash through HashState.
//
// Main thread only. GetJitter draws from the shared match generator.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Common/OrvoString.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoColor.h"
#include "Object/OrvoModelNode.h"
#include "actor/ActionOwner.h"

class CActorSpeechBubble;
class CActorTextMarker;
class CActorWorld;
class CGameEffectNode;
class CScriptRunner;
struct CScriptCommand;
class OrvoAnimationController;

inline constexpr int kTimedEffectModifiers = 5;
inline constexpr int kEmblemSlots = 4;

// A timed effect on an actor: its id, the frames it still lasts (0 or less: until removed) and
// five {kind, value} modifiers (kind -1: none).
struct CTimedEffect {
    struct CModifier {
        int32_t m_Kind = -1;
        float m_fValue = 0.0f;
    };
    int32_t m_Id = 0;
    int32_t m_Frames = -1;
    CModifier m_Modifiers[kTimedEffectModifiers];
};

// One attribute of a field player or keeper: the value in play and the base that timed effects
// and adaptations count in units of; the two flags come from the character record (a keeper
// keeps the defaults).
struct CActorAttribute {
    float m_fValue = 0.0f;
    float m_fBase = 0.0f;
    int32_t m_FlagA = 1;
    int32_t m_FlagB = 0;
};

// Adds (or takes back, when raise is false) an effect's modifiers to the attributes, each in
// units of its base; a modifier whose kind is not below count changes nothing.
void ActorAttributes_ApplyEffect(CActorAttribute* attributes, int count, const CTimedEffect& effect,
                                 bool raise);
// Folds every attribute's value and base into the frame hash, in order.
uint64_t ActorAttributes_Hash(uint64_t hash, const CActorAttribute* attributes, int count);

struct CHeldItem {
    int32_t m_ItemId = 0;
    int32_t m_Count = 3;
};

// The second output of GetJitter.
struct CJitterRecord {
    int32_t m_Words[3] = {};
};

class CActor;

// The child node that marks where a held ball sits: pitched about x, the ball offset ahead.
class CActorAnchor : public OrvoNode {
public:
    explicit CActorAnchor(CActor* actor);
    int Update(float time, bool originOnly, bool descend) override;

    float m_fPitch = 0.0f;
    CActor* m_pActor;
};

class CActor : public OrvoModelNode, public CActionOwner {
public:
    // The emblem ids; entry 2 holds two 16-bit item ids.
    CActor(OrvoNode* parent, const OrvoString& modelName, const OrvoString& text,
           const int32_t emblemIds[kEmblemSlots], int32_t side, const OrvoString& originNode,
           int32_t heldItemLimit, bool dropsAllowed, int32_t jitterMode, int32_t chatIconPosition);
    // Releases the emblem icons, then deletes every marker, the anchor and the script runner.
    ~CActor() override;
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;

    // PreUpdate, the room arrow over the actor, then the model node's update.
    int Update(float time, bool originOnly, bool descend) override;
    CActor* AsActor() override { return this; }

    // ---- The actor's own interface ----
    // Rendering and updating of the node.
    virtual void SetActive(bool active);
    virtual void PreUpdate() {}
    // Kinds used by the actors: 8 an item box spawned an item, 9 an item was picked up.
    virtual void OnEvent(int32_t /*kind*/, int32_t /*value*/) {}
    // Puts the actor on the ground of the stage's collision map.
    virtual void SnapToGround() = 0;
    virtual void ResetForKickOff();
    virtual int32_t UseItem(int32_t /*itemId*/) { return 0; }
    virtual void AddFury(float /*amount*/, int32_t /*id*/) {}
    // The actor's display name (UTF-8).
    virtual const OrvoString& GetActorName() const { return m_strName; }
    virtual void AddTimedEffect(const CTimedEffect& effect);
    virtual void RemoveTimedEffectAt(int32_t index, CTimedEffect* out);
    virtual void RemoveTimedEffectById(int32_t id, CTimedEffect* out);
    virtual bool CanUseItem() const { return m_bMayUseItem; }
    virtual bool TakeItem(const CHeldItem& item);
    virtual bool AddDropItem(int32_t itemId);
    virtual bool PopFirstHeldItem();
    virtual void ClearHeldItems() { m_HeldItems.clear(); }
    virtual void AttachOverlays();
    // Clears the script's control state (players also load and start it).
    virtual void RunScript(const char* file);
    virtual void StopScript();
    virtual void PauseScript();
    virtual void ResumeScript();
    virtual void StepScript() {}
    virtual int32_t ExecuteScriptCommand(const CScriptCommand& /*command*/) { return 0; }
    virtual bool IsReadyForScript() const { return false; }
    // Jitter mode 1: a small random offset (five draws); any other mode draws nothing and gives
    // mode - 1.
    virtual int32_t GetJitter(OrvoVec3* out, CJitterRecord* out2);
    virtual void OnSpawnedRemoved(CActor* actor);
    virtual void HideArrows();
    virtual void ShowChat(const OrvoWString& text, int32_t a, int32_t b);
    // A marker node that goes before the actor: its pointer is cleared.
    virtual void ForgetMarker(const OrvoNode* node);
    // The state that decides play, into the frame hash.
    virtual uint64_t HashState(uint64_t hash) const;

    // ---- The owner part ----
    void SaveState() override;
    void RestoreState() override;

    // ---- Services ----
    // Where each emblem icon goes: from right to left 25 apart, the two halves of entry 2
    // sharing one place; entry 2 always takes a place, the others only when their icon loads
    // (`loads` answers for an id). x is the icon's horizontal offset, 0 for none.
    static void PlaceEmblemIcons(const int32_t ids[kEmblemSlots], bool (*loads)(int32_t id),
                                 float x[kEmblemSlots][2]);
    // The logical transform from the node: the previous one kept, the box thawed.
    void UpdatePositionFromNode();
    // The local box at the position (unless frozen).
    const OrvoAABB& GetWorldBox();
    // The signed angle from the heading to a point, in [-pi, pi].
    float GetAngleTo(const OrvoVec3& point) const;
    static float WrapAngle(float angle);
    // pi/8 with the sign of the angle (0 counts as positive).
    static float TurnStep(float angle);
    void ShowMarker(int32_t kind, bool on);
    // The name label and the speech bubble the actor owns from now on (null: none).
    void SetNameLabel(CActorTextMarker* label);
    void SetSpeechBubble(CActorSpeechBubble* bubble);
    void SetNameText(const OrvoString& text);
    // The actor's tint, kept and given to the node.
    void SetTint(const OrvoColor& colour);
    bool IsMatchLive() const;
    // Per frame: timed effects count down and expire, and whether items may be used now.
    void UpdateTimedEffects();
    const CHeldItem* GetHeldItem(int32_t i) const;
    int32_t GetHeldItemCount() const { return int32_t(m_HeldItems.size()); }
    bool IsHeldItemsFull() const { return int32_t(m_HeldItems.size()) == m_HeldItemLimit; }
    bool HasNoHeldItems() const { return m_HeldItems.empty(); }
    int32_t GetDropItemCount() const { return int32_t(m_DropItems.size()); }
    int32_t CountTimedEffect(int32_t id) const;
    int32_t GetTimedEffectCount() const { return int32_t(m_TimedEffects.size()); }
    const CTimedEffect& GetTimedEffect(int32_t i) const { return m_TimedEffects[size_t(i)]; }
    CActorWorld* World() const;

    // ---- Scripts ----
    bool EvaluateCondition(const OrvoWString& text);
    // While running: with reset, every action finishes at once; the current line comes again.
    void InterruptScript(bool resetActions);
    // While running and interrupted: the script goes on after the interrupted line.
    void SkipInterruptedLine();
    // What every executor does first: passes over the commands of a false branch or loop,
    // takes the command's animation speed, and carries the control words out. True when the
    // command needs nothing more from the executor.
    bool ExecuteScriptControl(const CScriptCommand& command);
    CScriptRunner* GetScriptRunner() const { return m_pScriptRunner.get(); }

    // ---- Members ----
    OrvoString m_strClipName;
    float m_fClipTimer = 0.0f;
    float m_fAnimSpeed = 1.0f;
    std::vector<OrvoVec3> m_Displacements[3];
    OrvoAnimationController* m_pAnimController = nullptr;
    // 0 no ball, 1 at the feet; other values are the ball's and the family's.
    int32_t m_BallState = 0;
    // Player: 0 standing, 1 running, 2 in another action.
    int32_t m_MoveState = 0;
    // The first is the action lock: an action that other code must not break runs.
    uint8_t m_ActionFlags[2] = {};
    OrvoNode* m_pFootArrow = nullptr;
    OrvoVec3 m_Acceleration{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Velocity{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Impulse{0.0f, 0.0f, 0.0f};
    bool m_bAlive = true;
    bool m_bItemActor = false;
    OrvoString m_strName;
    // Set through SetNameLabel and SetSpeechBubble.
    CActorTextMarker* m_pNameLabel = nullptr;
    CActorSpeechBubble* m_pSpeechBubble = nullptr;
    OrvoAABB m_WorldBox;
    OrvoAABB m_LocalBox;
    bool m_bBoxFrozen = false;
    std::vector<CTimedEffect> m_TimedEffects;
    bool m_bMayUseItem = true;
    std::vector<CHeldItem> m_HeldItems;
    int32_t m_HeldItemLimit;
    int32_t m_Counters[2] = {};
    // 0 blue, 1 red, -1 none.
    int32_t m_Side;
    bool m_bGoalFlag = false;
    bool m_bGoalOverNotice = false;
    int32_t m_EmblemIds[kEmblemSlots] = {};
    OrvoNode* m_pEmblemIcons[kEmblemSlots][2] = {};
    bool m_bCommandsEnabled = true;
    OrvoModelNode* m_pRoomArrow = nullptr;
    CGameEffectNode* m_pTeamMarker = nullptr;
    std::unique_ptr<CScriptRunner> m_pScriptRunner;
    std::deque<bool> m_IfStack;
    std::deque<bool> m_WhileStack;
    int32_t m_WhileLoopStart = -1;
    int32_t m_IfSkipDepth = 0;
    int32_t m_WhileSkipDepth = 0;
    std::vector<int32_t> m_DropItems;
    bool m_bReady = true;
    bool m_bDropsAllowed;
    OrvoString m_strSecondText;
    float m_LocalMatrix[16] = {};
    int32_t m_JitterMode;
    std::vector<int32_t> m_Spawned;
    int32_t m_ListNumber = -1;
    int32_t m_ChatIconPosition;
    OrvoNode* m_pChatIcon = nullptr;
    float m_fBallOffset = 0.0f;
    CActorAnchor* m_pAnchor = nullptr;
    OrvoColor m_Tint{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    // The ground probe of the box, the ball, the keeper and the thrown item: a segment from 10
    // below to 10 above the point tested against layer 1; the hit nearest in height (within 10)
    // moves the node by the difference, which is also returned (0 without a hit).
    float SnapPointToGround(const OrvoVec3& point);
    // Deletes a marker node of this actor (its pointer is cleared first).
    void DeleteMarker(OrvoNode*& node);

private:
    struct CSnapshot {
        OrvoString m_strClipName;
        bool m_bAlive = true;
        uint8_t m_ActionFlags[2] = {};
        int32_t m_BallState = 0;
        OrvoVec3 m_Acceleration{0.0f, 0.0f, 0.0f};
        float m_fClipTimer = 0.0f;
        OrvoVec3 m_Velocity{0.0f, 0.0f, 0.0f};
        int32_t m_MoveState = 0;
        OrvoString m_strName;
        bool m_bBoxFrozen = false;
        int32_t m_Counters[2] = {};
        bool m_bGoalFlag = false;
        bool m_bCommandsEnabled = true;
        float m_fAnimSpeed = 1.0f;
        std::vector<OrvoVec3> m_Displacements[3];
        OrvoVec3 m_Impulse{0.0f, 0.0f, 0.0f};
        bool m_bItemActor = false;
        std::vector<CTimedEffect> m_TimedEffects;
        std::vector<CHeldItem> m_HeldItems;
        bool m_bReady = true;
        int32_t m_HeldItemLimit = 3;
        bool m_bGoalOverNotice = false;
        bool m_bDropsAllowed = false;
        int32_t m_JitterMode = 0;
        std::vector<int32_t> m_Spawned;
        OrvoMat4A16 m_NodeMatrix;
        OrvoMat4A16 m_OriginMatrix;
        bool m_bHasOrigin = false;
    };

    void CreateEmblemIcons();
    void CreateSideMarkers();
    OrvoNode* MarkerNode(int32_t kind, int32_t index) const;
    // One term of a condition.
    bool EvaluateTerm(const OrvoWString& term);

    CSnapshot m_Snapshot;
    // The nodes of the name label and the speech bubble, taken while they were whole: a marker
    // that goes tells its node, which is compared without asking the marker.
    OrvoNode* m_pNameLabelNode = nullptr;
    OrvoNode* m_pSpeechBubbleNode = nullptr;
};
