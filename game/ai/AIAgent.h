#pragma once

// The brain of one computer-controlled player. The player steps it first in its frame; while it
// is enabled and not waiting, it runs its current control state (one of five, by who holds the
// ball: the player itself, a team-mate, an opponent, a goalkeeper, nobody), which decides and
// carries its decision out through the player's own commands, exactly as a person's input
// would, then waits a number of frames. Before the state, the item rule uses or keeps the first
// held item. The tuning comes from an "AIPlayer" entry of "Resource/xml/AIConfig.xml".
//
// Lockstep: every draw is of the shared match generator, in the order the states state; the
// agent's waits, state, role, mark target and shoot point enter the frame hash through the
// controller. Main thread only.

#include <cstdint>

#include "actor/Player.h"
#include "ai/AIControler.h"
#include "ai/AITuning.h"

class CAIAgent;

// A control state of an agent (its owner is the agent).
class ControlState {
public:
    virtual ~ControlState() = default;
    virtual const char* GetName() const = 0;
    virtual int32_t Enter(CAIAgent& /*owner*/) { return 1; }
    virtual void Execute(CAIAgent& owner) = 0;
    virtual void Exit(CAIAgent& /*owner*/) {}
    virtual bool OnMessage(CAIAgent& /*owner*/, int32_t /*message*/) { return true; }
};

class CAIAgent : public CPlayerAgent {
public:
    enum ERole : int32_t { ROLE_SUPPORTER = 1, ROLE_MARKER = 2, ROLE_CHASER = 3, ROLE_NONE = 5 };
    static constexpr int32_t kSlots = 5;
    static constexpr int32_t kDefaultSet = 3;
    static constexpr int32_t kDefaultTuning = 1001;

    // Loads tuning 1001 and takes the five states of set 3; the player's ultimate becomes 5000.
    explicit CAIAgent(CPlayer* player);
    ~CAIAgent() override = default;

    void Step(CPlayer& player, float dt) override;
    bool IsEnabled() const override { return m_bEnabled; }

    // The "AIPlayer" entry of that id; false (tuning unchanged) without one. The match kind
    // without items then clears the item, dash, ability and ultimate flags.
    bool LoadConfig(int32_t id);
    // One decision step.
    void Update();
    int32_t ChangeState(int32_t slot);
    // The five states of another set of the state table (0 to 3; others change nothing); the
    // agent starts again in the set's free-ball state, without its Enter.
    void SetStateSet(int32_t set);
    void Wait(int32_t frames);

    bool HasItem() const;
    int32_t GetFirstItemId() const;
    CAIPoint GetPos() const;
    float GetFury() const;
    CPlayer* GetPlayer() const { return m_pPlayer; }

    // ---- The commands ----
    void Shoot(const CAIPoint& target);
    void KickToPoint(const CAIPoint& target);
    void PassToPlayer(const CPlayer* mate);
    void DashTo(const CAIPoint& target);
    void OverHeadKick(const CAIPoint& target);
    void UseUltimate(const CAIPoint& target);
    void MoveTo(const CAIPoint& target);
    void ShootWithNoise(const CAIPoint& target);
    void ChargeAttack(const CAIPoint& at);
    void UseFirstItem();

    uint64_t HashState(uint64_t hash) const;

    // How often each command was given (what a match's statistics count of the AI's
    // repertoire; nothing of play reads them, so they are no part of the frame hash).
    enum ECommand : int32_t {
        COMMAND_SHOOT,
        COMMAND_KICK_TO_POINT,
        COMMAND_PASS_TO_PLAYER,
        COMMAND_DASH,
        COMMAND_OVERHEAD_KICK,
        COMMAND_ULTIMATE,
        COMMAND_SHOOT_WITH_NOISE,
        COMMAND_CHARGE_ATTACK,
        COMMAND_USE_ITEM,
        COMMAND_KINDS
    };
    int32_t GetCommandCount(ECommand command) const { return m_CommandCounts[command]; }

    int32_t m_WaitCounter = 0;
    int32_t m_WaitLength = 0;
    bool m_bWaiting = false;
    AITuning m_Tuning;
    CAIPoint m_ShootPoint;
    bool m_bEnabled = false;
    int32_t m_StateSet = kDefaultSet;
    int32_t m_Role = ROLE_NONE;
    CPlayer* m_pPlayer;
    CPlayer* m_pMarkTarget = nullptr;
    ControlState* m_States[kSlots] = {};
    ControlStateMachine* m_pTeamMachine = nullptr;
    ControlState* m_pState = nullptr;

private:
    int32_t m_CommandCounts[COMMAND_KINDS] = {};

    void ApplyMatchKind();
    void Count(ECommand command) { ++m_CommandCounts[command]; }
    // The first held item is used or kept by the fury rule.
    void ItemRule();
};

// The state of a set and slot of the state table (ControlStateTable.h); null outside it.
ControlState* AI_StateOf(int32_t set, int32_t slot);
