#pragma once

// The player control table: the seventeen operations of the field player that the controls of
// a match frame name by id. The match queues control records on the player they name; the
// player's frame update carries them out in order through this table. Control ids come from
// peers and from replay files, so an id outside 0 to 16 names no operation (like -1, it is
// passed over) and never indexes the table.
//
// Each operation takes the control's point and flag. Before acting, some ask the quest mode's
// command permission: ids 0, 1, 2 and 8 for moving, 10 for a normal shot, 14 for an auto pass;
// ids 4, 7, 9, 11, 12 and 16 ask for kinds of their own inside the operation; the others ask
// nothing.
//
// The table is a template over the player class so that it names the class's own members:
// PlayerControl_Operation<CPlayer>(id).

#include <cstdint>

#include "Math/OrvoVector.h"
#include "data/QuestTables.h"

enum EPlayerControl {
    PLAYERCONTROL_RUN_TOWARD = 0,
    PLAYERCONTROL_FACE_POINT = 1,
    PLAYERCONTROL_STOP_RUNNING = 2,
    PLAYERCONTROL_HOLD_BALL_IN_HANDS = 3,
    PLAYERCONTROL_PASS_OR_KICK = 4,
    PLAYERCONTROL_SPEED_UP = 5,
    PLAYERCONTROL_SPEED_NORMAL = 6,
    PLAYERCONTROL_RUN_TO = 7,
    PLAYERCONTROL_RUN_AHEAD = 8,
    PLAYERCONTROL_TURN_TO = 9,
    PLAYERCONTROL_ATTACK_OR_KICK_AT = 10,
    PLAYERCONTROL_KICK_TO = 11,
    PLAYERCONTROL_KICK_OR_ATTACK = 12,
    PLAYERCONTROL_SAY_QUICK_MESSAGE = 13,
    PLAYERCONTROL_CALL_FOR_BALL = 14,
    PLAYERCONTROL_FILL_FURY = 15,
    PLAYERCONTROL_USE_UA = 16,
    PLAYERCONTROL_COUNT = 17,
    PLAYERCONTROL_NONE = -1,  // a queued control that is passed over
};

// What a control asks before it acts: a quest command kind, or one of these.
inline constexpr int kPlayerControlAsksNothing = -1;
inline constexpr int kPlayerControlAsksItself = -2;  // the operation asks for its own kind

inline constexpr int kPlayerControlPermission[PLAYERCONTROL_COUNT] = {
    QUEST_COMMAND_MOVE,        QUEST_COMMAND_MOVE,         QUEST_COMMAND_MOVE,
    kPlayerControlAsksNothing, kPlayerControlAsksItself,   kPlayerControlAsksNothing,
    kPlayerControlAsksNothing, kPlayerControlAsksItself,   QUEST_COMMAND_MOVE,
    kPlayerControlAsksItself,  QUEST_COMMAND_NORMAL_SHOOT, kPlayerControlAsksItself,
    kPlayerControlAsksItself,  kPlayerControlAsksNothing,  QUEST_COMMAND_AUTO_PASS,
    kPlayerControlAsksNothing, kPlayerControlAsksItself,
};

inline bool PlayerControl_IsKnown(int32_t id) {
    return id >= 0 && id < PLAYERCONTROL_COUNT;
}

// The permission a control asks before it acts; kPlayerControlAsksNothing for unknown ids.
inline int PlayerControl_Permission(int32_t id) {
    return PlayerControl_IsKnown(id) ? kPlayerControlPermission[id] : kPlayerControlAsksNothing;
}

template <class Player>
using PlayerControlOperation = void (Player::*)(const OrvoVec3& point, bool flag);

// The operation of a control id; null for -1 and every other id outside 0 to 16.
template <class Player>
PlayerControlOperation<Player> PlayerControl_Operation(int32_t id) {
    static const PlayerControlOperation<Player> kOperations[PLAYERCONTROL_COUNT] = {
        &Player::RunToward,    &Player::FacePoint,       &Player::StopRunning,    &Player::HoldBallInHands,
        &Player::PassOrKick,   &Player::SpeedUp,         &Player::SpeedNormal,    &Player::RunTo,
        &Player::RunAhead,     &Player::TurnTo,          &Player::AttackOrKickAt, &Player::KickTo,
        &Player::KickOrAttack, &Player::SayQuickMessage, &Player::CallForBall,    &Player::FillFury,
        &Player::PlayerUseUA,
    };
    return PlayerControl_IsKnown(id) ? kOperations[id] : nullptr;
}
