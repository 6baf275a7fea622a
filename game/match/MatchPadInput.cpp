// The pad control of the own player: the stick's directions and the kick key become the
// frame's commands.

#include <cmath>

#include "Object/OrvoNode.h"
#include "kernel/input.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "match/MatchSound.h"
#include "state/GameContext.h"
#include "system/InputMap.h"

namespace {

// The pad's directions by the stick's inputs they are bound to (Up 128 ... DownRight 135).
enum EPadCode : uint32_t {
    PAD_KICK = 8195,
    PAD_LEFT = 8205,
    PAD_RIGHT = 8206,
    PAD_UP = 8208,
    PAD_DOWN = 8209,
    PAD_UP_LEFT = 8210,
    PAD_DOWN_LEFT = 8211,
    PAD_UP_RIGHT = 8212,
    PAD_DOWN_RIGHT = 8213,
};

// Each direction's offset in multiples of the input map's first vector F (the screen's right)
// and its second S (up the screen), in the order the directions are read.
const struct {
    uint32_t code;
    float forward;
    float side;
} kDirections[] = {
    {PAD_LEFT, -1, 0},    {PAD_UP, 0, 1},          {PAD_DOWN, 0, -1},    {PAD_RIGHT, 1, 0},
    {PAD_UP_LEFT, -1, 1}, {PAD_DOWN_LEFT, -1, -1}, {PAD_UP_RIGHT, 1, 1}, {PAD_DOWN_RIGHT, 1, -1},
};

// Adds to v in place, so several calls add up: left and right together cancel out, and a diagonal
// is the plain sum of both vectors, not scaled back to the length of one.
void AddOffset(OrvoVec3& v, const CInputMap& map, float forward, float side) {
    for (int i = 0; i < 3; ++i) v[i] += forward * map.m_Forward[i] + side * map.m_Side[i];
}

}  // namespace

// The state lives in the game context and not in the controls object, so the held count, the frame
// counter and the aim carry over from one call to the next.
CPadControlState& MatchMode_PadState() {
    return OrvoGameContext().Part<CPadControlState>();
}

void CMatchControls::HandlePadControl(const int32_t cursor[2]) {
    CMatchPlayer* player = m_Mode.GetLocalPlayer();
    if (player == nullptr || m_pInputMap == nullptr) return;
    const CInputMap& map = *m_pInputMap;
    CPadControlState& pad = MatchMode_PadState();
    // Taken before the chat check, so this call is also made on frames that return early there.
    const int32_t inputFrames = MatchInput_FramesSinceLastRead(pad.m_InputFrame);
    // A copy of the position: the offsets below build the commands' target point in it without
    // moving the player.
    OrvoVec3 v = player->GetPosition();
    CMatchGuiHooks& hooks = m_Mode.Panels().GuiHooks();
    if (hooks.IsChatInputOpen()) return;

    // Directions that went down.
    for (const auto& direction : kDirections) {
        if (!map.IsPressed(direction.code)) continue;
        pad.m_bChanged = true;
        // Only the press that starts a run queues command 0. A further direction just raises the
        // held count, and m_bChanged lets the block below send the new course.
        if (pad.m_bMoving) {
            ++pad.m_HeldCount;
            continue;
        }
        AddOffset(v, map, direction.forward, direction.side);
        pad.m_bMoving = true;
        ++pad.m_HeldCount;
        m_Mode.Commands().QueueCommand(0, v.ToFloatPtr(), 0);
    }
    // Held: at every change and every sixth input frame, the rest of the period kept when a
    // read comes after several.
    if (pad.m_bMoving) {
        bool due = pad.m_bChanged;
        // The counter advances only on frames without a change, since a change is due by itself.
        if (!due) due = (pad.m_FrameCounter += inputFrames) >= kRunPeriod;
        if (due) {
            // All held directions are added to v, which may already contain the offset of a press
            // from the loop above.
            for (const auto& direction : kDirections)
                if (map.GetState(direction.code) != 0) AddOffset(v, map, direction.forward, direction.side);
            // A full period is turned into a change, so the single test below serves both cases.
            // The remainder is kept: with a period of 6, a counter at 4 and 3 new input frames
            // make 7, which queues a command and leaves 1.
            if (pad.m_FrameCounter >= kRunPeriod) {
                pad.m_FrameCounter %= kRunPeriod;
                pad.m_bChanged = true;
            }
            if (pad.m_bChanged) {
                m_Mode.Commands().QueueCommand(7, v.ToFloatPtr(), 1);
                pad.m_bChanged = false;
            }
        }
    }
    // Directions that went up.
    bool endedByLast = false;
    for (const auto& direction : kDirections) {
        if (!map.IsDown(direction.code)) continue;
        // The value before the decrement tells whether this was the last held direction. With two
        // held, the first release reads 2 and the run goes on, its new course sent on a later call
        // through m_bChanged; the second reads 1 and ends the run with command 2.
        const int32_t held = pad.m_HeldCount--;
        pad.m_bChanged = true;
        if (held != 1) continue;
        AddOffset(v, map, direction.forward, direction.side);
        m_Mode.Commands().QueueCommand(2, v.ToFloatPtr(), 0);
        pad.m_bMoving = false;
        if (direction.code == PAD_DOWN_RIGHT) endedByLast = true;
    }
    // Catches a run that the count alone would keep going: if m_HeldCount is still 1 but no
    // direction reads as held, the run is ended here and the count set back to 0, so the next
    // press starts from a clean count.
    if (!endedByLast && pad.m_bMoving) {
        bool anyHeld = false;
        for (const auto& direction : kDirections) anyHeld = anyHeld || map.GetState(direction.code) != 0;
        if (!anyHeld) {
            m_Mode.Commands().QueueCommand(2, v.ToFloatPtr(), 0);
            pad.m_HeldCount = 0;
            pad.m_bMoving = false;
        }
    }

    // Pad aiming.
    if (!m_Mode.m_bInputEnabled) return;
    const OrvoVec3& at = player->GetPosition();
    const float h = player->GetHeading();
    // A point 16 units ahead of the player on the ground plane. Heading 0 points along +z, giving
    // (x, y, z + 16).
    const OrvoVec3 aim(at.x + 16.0f * std::sin(h), at.y, at.z + 16.0f * std::cos(h));
    if (map.IsPressed(PAD_KICK)) {
        MatchSound_Play3DAt("ACA_ClickGround", aim);
        if (m_pAimMarker != nullptr) {
            m_pAimMarker->Identity();
            m_pAimMarker->Translate(at);
            m_pAimMarker->EnableRender(true);
        }
        if (map.GetState(PAD_KICK) != 0) {
            m_LastCursor[0] = float(cursor[0]);
            m_LastCursor[1] = float(cursor[1]);
        }
        // The window is reset on the press, asked on the release and started again after it, so
        // this order must be kept.
        m_KickWindow.Reset(0);
        if (COMMANDSTATE != nullptr && COMMANDSTATE->CanAccept(3)) {
            pad.m_AimDirection[0] = std::sin(h);
            pad.m_AimDirection[1] = 0.0f;
            pad.m_AimDirection[2] = std::cos(h);
            m_Mode.Commands().QueueCommand(3, aim.ToFloatPtr(), 0);
        }
    } else if (map.GetState(PAD_KICK) != 0) {
        ORVO_SAxisPos axes{0, 0, 0}, rotation{0, 0, 0};
        ORVO_GetJoystickAxisPos(axes, false);
        ORVO_GetJoystickAxisPos(rotation, true);
        // When either axis reads -8 the direction is left alone, so the aim keeps its last value.
        if (axes.z != -8 && rotation.z != -8) {
            // The map's yaw plus a quarter turn brings the stick's angle into world directions.
            // With axes.z 0, rotation.z 5 and yaw 0, a is a quarter turn and the aim points along
            // +x.
            const float a = std::atan2(float(axes.z), float(rotation.z)) + map.m_Yaw + 1.5707964f;
            pad.m_AimDirection[0] = std::sin(a);
            pad.m_AimDirection[1] = 0.0f;
            pad.m_AimDirection[2] = std::cos(a);
        }
        // Recomputed on every frame the key is held, from the current position, so the target
        // moves along with a running player.
        for (int i = 0; i < 3; ++i) pad.m_AimTarget[i] = at[i] + 16.0f * pad.m_AimDirection[i];
        if (m_pPlayerArrow != nullptr)
            m_pPlayerArrow->Refresh(OrvoVec3(pad.m_AimTarget[0], pad.m_AimTarget[1], pad.m_AimTarget[2]));
    }
    if (map.IsDown(PAD_KICK)) {
        // Command 10 needs the window ready, the ball held and the command accepted; if one of
        // these fails, command 4 is tried instead. When neither is accepted nothing is queued, but
        // the marker is still hidden and the window started.
        if (m_KickWindow.IsReady(0) && player->GetBallState() == BALLSTATE_HELD && COMMANDSTATE != nullptr &&
            COMMANDSTATE->CanAccept(10))
            m_Mode.Commands().QueueCommand(10, pad.m_AimTarget, 1);
        else if (COMMANDSTATE != nullptr && COMMANDSTATE->CanAccept(4))
            m_Mode.Commands().QueueCommand(4, pad.m_AimTarget, 1);
        if (m_pAimMarker != nullptr) m_pAimMarker->EnableRender(false);
        m_KickWindow.Start(0);
    }
}
